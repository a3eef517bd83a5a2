// A port filled with copies of a picture, for backgrounds that must cover any size.
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"

#include <algorithm>
#include <memory>

namespace {

// Pictures are drawn with a border of this index round them, cut away before use.
constexpr unsigned char kCropIndex = 250;

// The smallest rectangle holding every pixel that is not the crop index; empty when the
// picture is nothing but border.
XTRect<int> BorderlessRect(XDrawPort& picture) {
    XTRect<int> bounds = picture.GetBounds();
    int width = bounds.Width();
    int left = width;
    int right = 0;
    int top = bounds.bottom;
    int bottom = bounds.top;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const unsigned char* row = picture.PixelRow(y);
        const unsigned char* first =
            std::find_if(row, row + width, [](unsigned char p) { return p != kCropIndex; });
        if (first == row + width)
            continue;
        const unsigned char* last =
            std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(row),
                         [](unsigned char p) { return p != kCropIndex; })
                .base();
        left = std::min(left, static_cast<int>(first - row));
        right = std::max(right, static_cast<int>(last - row));
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
    if (top >= bottom)
        return XTRect<int>(0, 0, 0, 0);
    return XTRect<int>(bounds.left + left, top, bounds.left + right, bottom);
}

} // namespace

void XDrawPort::InitAndTileBMPPort(const char* path, int minimumWidth, int minimumHeight) {
    std::unique_ptr<XMemory> dib(LoadDIBFile(path, nullptr, true));
    std::unique_ptr<XDrawPort> whole(XMemoryDIBToBitmap(dib.get()));
    dib.reset();
    XTRect<int> kept = whole ? BorderlessRect(*whole) : XTRect<int>(0, 0, 0, 0);
    if (kept.Width() <= 0 || kept.Height() <= 0) {
        XTrace("InitAndTileBMPPort: %s holds nothing but its border", path);
        XTHROW(ErrDataCorruption, path);
    }
    XTRect<int> tileRect(0, 0, kept.Width(), kept.Height());
    XDrawPort tile;
    tile.XInitPort(tileRect, 8, false, true, false);
    whole->XCopyBits(&tile, kept, tileRect);
    whole.reset();

    XInitPort(XTRect<int>(0, 0, std::max(tileRect.right, minimumWidth),
                          std::max(tileRect.bottom, minimumHeight)),
              8, false, true, false);
    // Copies land at buffer positions whatever origin this port was given before.
    for (int top = itsBounds.top; top < itsBounds.bottom; top += tileRect.bottom)
        for (int left = itsBounds.left; left < itsBounds.right; left += tileRect.right)
            tile.XCopyBits(this, tileRect,
                           XTRect<int>(left - itsOrigin.x, top - itsOrigin.y,
                                       left - itsOrigin.x + tileRect.right,
                                       top - itsOrigin.y + tileRect.bottom));
}
