/*
 * Converts a palette-indexed drawing port into a 32-bit picture, can halve it, and wraps it in a
 * drawer that measures and paints one menu row. Both conversions store rows from the top as
 * 0xFFRRGGBB, so the result of the first can feed the second. The drawer owns its picture and
 * paints it in the columns that its own measurement reserved.
 */
#include "playpen/BreedMenuItem.h"

#include "engine/XDrawPort.h"
#include "platform/SystemColors.h"

#include <algorithm>

using platform::MenuCanvas;
using platform::MenuImage;
using platform::MenuItem;
using platform::MenuItemSize;

namespace {

constexpr int kMargin = 3;
constexpr int kTextGap = 8;

// Packs the channels as 0x00RRGGBB: red 255, green 128 and blue 0 give 0xFF8000.
uint32_t Colour(ESysColor which) {
    const platform::SystemColor c = platform::GetSystemColor(which);
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
}

class BreedItemDrawer final : public platform::MenuItemDrawer {
public:
    explicit BreedItemDrawer(MenuImage picture) : itsPicture(std::move(picture)) {}

    MenuItemSize Measure(const MenuItem& item, const MenuCanvas& canvas) override {
        const int text = canvas.TextWidth(platform::MenuLabel(item.text));
        // A 16 pixel check column, a 40 by 30 picture and 50 pixels of text give a width of 16 +
        // 40 + 8 + 50 + 6 = 120 and a height of at least 36.
        return {canvas.CheckWidth() + itsPicture.width + kTextGap + text + 2 * kMargin,
                std::max(canvas.RowHeight(), itsPicture.height + 2 * kMargin)};
    }
    void Draw(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size, bool selected) override {
        // Filled first, since it covers the whole row and would wipe out the picture and text.
        canvas.Fill({0, 0, size.width, size.height}, Colour(selected ? Highlight : Menu));
        const int left = canvas.CheckWidth();
        canvas.Picture(left, (size.height - itsPicture.height) / 2, itsPicture);
        canvas.Text(left + itsPicture.width + kTextGap, (size.height - canvas.TextHeight()) / 2,
                    platform::MenuLabel(item.text), Colour(selected ? HighlightText : MenuText));
    }

private:
    MenuImage itsPicture;
};

} // namespace

MenuImage MenuImageOfPort(XDrawPort& port) {
    MenuImage image;
    const XTRect<int> bounds = port.GetBounds();
    image.width = bounds.Width();
    image.height = bounds.Height();
    const unsigned char* bits = port.GetBits();
    const RGBQuad* palette = XDrawPort::GetPalette();
    if (!bits || !palette || image.width <= 0 || image.height <= 0)
        return {};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = port.PixelRow(bounds.top + y);
        if (!row)
            return {};
        for (int x = 0; x < image.width; ++x) {
            const RGBQuad& c = palette[row[x]];
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        }
    }
    return image;
}

MenuImage HalfSize(const MenuImage& image) {
    MenuImage half;
    // An odd last column or row is dropped: 5 by 3 becomes 2 by 1, which keeps 2 * x + 1 and 2 * y
    // + 1 inside the source.
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.pixels.resize(static_cast<size_t>(half.width) * half.height);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            // The mean of the four pixels, channel by channel.
            uint32_t sum[3] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint32_t p =
                        image.pixels[static_cast<size_t>(2 * y + dy) * image.width + 2 * x + dx];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                }
            // sum[0] is blue and sum[2] red. The mean rounds down: 10, 11, 11 and 11 add up to 43
            // and give 10.
            half.pixels[static_cast<size_t>(y) * half.width + x] =
                0xFF000000u | ((sum[2] / 4) << 16) | ((sum[1] / 4) << 8) | (sum[0] / 4);
        }
    return half;
}

std::unique_ptr<platform::MenuItemDrawer> MakeBreedItemDrawer(MenuImage picture) {
    return std::make_unique<BreedItemDrawer>(std::move(picture));
}
