#pragma once
// Everything that holds 8-bit palettised pixels (draw ports, filmstrips, textures) and the
// one program-wide palette that every picture indexes.

#include "engine/XStruct.h"

#include <cstdint>

struct XRGBColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const XRGBColor&) const = default;
};

// A bitmap information header followed by the 256-entry colour table (blue, green, red,
// reserved), whose colours are the program palette.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

struct RGBQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

struct tagBIGBITMAPHEADER {
    BitmapInfoHeader header;
    RGBQuad colors[256];
};

class XAbstractDraw {
public:
    virtual ~XAbstractDraw() = default;

    virtual unsigned char* GetBits() = 0;
    virtual void CloseBits() = 0;
    virtual XTRect<int> GetBounds() const = 0;
    virtual int GetRowBytes() const = 0;
    virtual XTPoint<int> GetOrigin() const { return XTPoint<int>(0, 0); }

    long GetLongRowBytes() const { return GetRowBytes(); }
    long GetHeightBytes() const {
        XTRect<int> bounds = GetBounds();
        return static_cast<long>(GetRowBytes()) * (bounds.bottom - bounds.top);
    }
    static const tagBIGBITMAPHEADER& GetIdealBitmap() { return theirIdealBitmap; }

    // The palette lives in this header's colour table.
    static tagBIGBITMAPHEADER theirIdealBitmap;
};
