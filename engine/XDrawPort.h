#pragma once
// The drawing surface of the program: an 8-bit palettised pixel buffer (rows bottom-up,
// padded to 4 bytes), optionally with a deep-colour twin of 32-bit pixels. The screen
// port is such a buffer too, owned by the engine; when the port closes, the presenter turns
// the rectangles changed in it into screen colours and shows them. Its twin is made only
// once deep pixels reach the screen, and from then on holds the screen's colours.
//
// The palette and its inverse tables are class-wide members (XPalette.cpp), the ports
// and their copies XDrawPort.cpp, the shapes and text WDraw.cpp.

#include "engine/XAbstractDraw.h"
#include "engine/XArray.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class XMemory;
namespace platform {
class Font;
struct PresentRect;
} // namespace platform

enum BrushType { kCopyBrush = 0, kOrBrush = 1 };

enum ESysColor {
    ActiveBorder,
    ActiveCaption,
    AppWorkspace,
    Background,
    BtnFace,
    BtnHighlight,
    BtnShadow,
    BtnText,
    CaptionText,
    GrayText,
    Highlight,
    HighlightText,
    InactiveBorder,
    InactiveCaption,
    InactiveCaptionText,
    Menu,
    MenuText,
    Scrollbar,
    Window,
    WindowFrame,
    WindowText,
};

// A solid brush of a caller's colour.
struct XBrush {
    XRGBColor colour;
};

// A font made by GetHFont; owned by the caller.
using XFontHandle = std::shared_ptr<platform::Font>;

class XDrawPort : public XAbstractDraw {
public:
    static constexpr int kTransparentIndex = 253;
    // What MakePictureFromBuffer allocates after a picture's rows.
    static constexpr int kPictureSpareBytes = 4000;
    static constexpr int kCircleTableSize = 8385;

    XDrawPort() = default;
    XDrawPort(const XDrawPort&) = delete;
    XDrawPort& operator=(const XDrawPort&) = delete;
    ~XDrawPort() override;

    // ---- the port --------------------------------------------------------------------
    unsigned char* GetBits() override { return itsPixels.empty() ? nullptr : itsPixels.data(); }
    void CloseBits() override {}
    XTRect<int> GetBounds() const override { return itsBounds; }
    int GetRowBytes() const override { return itsRowBytes; }
    XTPoint<int> GetOrigin() const override { return itsOrigin; }
    virtual void SetOrigin(int x, int y) { itsOrigin = XTPoint<int>(x, y); }
    virtual void SetOrigin(const XTPoint<int>& origin) { itsOrigin = origin; }

    void XInitPort(const XTRect<int>& rect, int depth, vlbool circleLookup, vlbool forceSection,
                   vlbool deepTwin);
    void XInitScreenPort();
    void UpdateScreenDrawPort(const XTRect<int>& rect);

    static vlbool OpenScreenDrawPort();
    static vlbool CloseScreenDrawPort();
    // Shows the screen port's picture again, as it is, with nothing marked changed: what the
    // window draws over it (a dialog) goes on being drawn while no frame runs. False when
    // there is no picture to show.
    static bool ShowScreenAgain();
    // How many times the screen port's picture was shown, by a frame or again.
    static unsigned ScreenShowings();
    static vlbool IsTopDown() { return sTopDown; }
    static void NilDrawPortGlobals();

    int GetDepth() const { return itsDepth; }
    int GetSize() const { return itsSize; }
    vlbool IsScreenPort() const { return itsScreenPort; }
    // The 32-bit twin (0x00RRGGBB), or null.
    uint32_t* GetDeepBits() { return itsDeep.empty() ? nullptr : itsDeep.data(); }
    vlbool HasDeepContent() const { return itsDeepContent; }
    // The offset tables of the circle rasteriser (ports made with circle lookup).
    vlarray_dyn<short>& GetCircleTable(int i) { return itsCircleTables[i]; }

    void XCopyBits(XDrawPort* destination, const XTRect<int>& sourceRect,
                   const XTRect<int>& destinationRect, BrushType brush = kCopyBrush);
    void XCopyBitsTransparent(XDrawPort* destination, const XTRect<int>& sourceRect,
                              const XTRect<int>& destinationRect, int unused = 0);
    void XRemapColor(int from, int to);
    void XRestoreColors();
    void XFillPixel(const XTPoint<int>& point, int size, int index);
    void InitAndTileBMPPort(const char* path, int minimumWidth, int minimumHeight);

    // Pixels of the port in buffer coordinates (bounds-relative, after the origin); the
    // screen port queues a changed rectangle for showing.
    unsigned char* PixelRow(int y);
    void PixelsChanged(const XTRect<int>& rect);

    int GetTextX(const char* text, int style, int size) { return GetTextW(text, style, size); }
    int GetTextY(const char* text, int style, int size) { return GetTextH(text, style, size); }
    int GetTextW(const char* text, int style, int size);
    int GetTextH(const char* text, int style, int size);

    // ---- shapes and text (WDraw.cpp) ---------------------------------------------------
    void XFillRect(const XTRect<int>& rect, int index);
    void XFillRect(const XTRect<int>& rect, XRGBColor colour);
    void XFillRectBRUSH(const XTRect<int>& rect, const XBrush& brush);
    void XFrameRect(const XTRect<int>& rect, int index);
    void XFrameRect(const XTRect<int>& rect, XRGBColor colour);
    void XFill4SystemPoly(const XTPoint<int> points[4], int fillIndex, int outlineIndex);
    void XFillSystemCircle(const XTRect<int>& rect, int fillIndex, int outlineIndex);
    void XLineTo(const XTPoint<int>& end, const XTPoint<int>& start, int index);
    void XPolygon(const XTRect<int>& rect, int unused, XRGBColor colour,
                  const XTPoint<int>* const* series, int pointCount, int seriesNumber,
                  vlbool shadow, int shadowOffset);
    static XFontHandle GetHFont(int style, int size);
    XTRect<int> GetTextRect(const char* text, int style, int size);
    void XDrawText(const char* text, const XTRect<int>& rect, int textIndex, int backIndex,
                   int style, int size, int widthLimit = 0);
    static int CutTextToLength(XFontHandle& font, int style, char* text, int widthLimit);
    // A packed 8-bit bitmap of a rectangle of the port, or null when memory runs out.
    XMemory* MakePictureFromBuffer(const XTRect<int>& rect);
    static void LoadActiveBackgroundAssets();
    void XFillWithDesktopBackground(const XTRect<int>& rect);
    void XFillWithDesktopIcons(const XTRect<int>& rect);

    // ---- the palette (XPalette.cpp) ----------------------------------------------------
    static void CreatePalette();
    static const RGBQuad* GetPalette();
    static XRGBColor IndexToXRGB(int index);
    static int XRGBToIndex(const XRGBColor& colour);
    static int XRGBToRampIndex(const XRGBColor& colour);
    static unsigned char ITableLookup(int code);
    static vlbool IsInColorRamp(int index);
    static unsigned char ColorIndexTranslate(int index);
    static void CreateITable();
    static void FreeITable();
    static void CreateVGAITable();
    static const unsigned char* GetVGATable() {
        return sVGATable.empty() ? nullptr : sVGATable.data();
    }
    int GetSysColorIndex(ESysColor which);
    // The screen colour (0x00RRGGBB) of each palette index.
    static const uint32_t* GetScreenColors() { return sScreenColors; }
    // The 12-bit code of a colour: high four bits of blue, green, red.
    static int ColorCode(const XRGBColor& colour) {
        return ((colour.blue >> 4) << 8) | ((colour.green >> 4) << 4) | (colour.red >> 4);
    }

    static XDrawPort* theirScreenDrawPort;
    static vlbool theirPaletteMade;
    static int theirBaseColorOffset;
    static int theirColorGroupSize;
    static int theirNumColorGroups;
    static int theirTopRampColor;
    static int theirForceWinGInversion;

private:
    void MakeBitmap(const XTRect<int>& rect, bool deepTwin);
    void ConvertToDeep(const XTRect<int>& bufferRect);
    static bool ClipPair(const XDrawPort& source, const XDrawPort& destination,
                         XTRect<int>& sourceRect, XTRect<int>& destinationRect);
    static bool ShowScreen(std::span<const platform::PresentRect> changed);

    vlbool itsScreenPort = false;
    int itsDepth = 8;
    XTRect<int> itsBounds;
    int itsRowBytes = 0;
    XTPoint<int> itsOrigin;
    int itsSize = 0;
    vlbool itsForceSection = false;
    std::vector<unsigned char> itsSavedPixels;
    vlarray_dyn<short> itsCircleTables[8];
    XTRect<int> itsBitmapRect;
    std::vector<unsigned char> itsPixels;
    std::vector<uint32_t> itsDeep;
    vlbool itsDeepContent = false;

    static vlbool sTopDown;
    static vlbool sScreenOpen;
    static unsigned sScreenShowings;
    static std::vector<unsigned char> sITable;
    static std::vector<unsigned char> s_ITableRamp;
    static vlarray<unsigned char, 256> sColorIndexTranslateTable;
    static std::vector<unsigned char> sVGATable;
    static uint32_t sScreenColors[256];
    // Rectangles of the screen port changed since it was opened.
    static std::vector<XTRect<int>> sScreenChanges;

    friend class XScreenPresenter;
};
