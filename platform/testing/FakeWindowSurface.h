#pragma once

#include "platform/FramebufferPresenter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::testing {

// A window framebuffer in memory beside what the screen would show: only the rectangles
// sent reach the screen. Its pixels are 0x00RRGGBB as they are (the usual X11 layout), blue
// first (0x00BBGGRR, 4 bytes) or 16-bit 5-6-5, to try the presenter's conversions. Tests
// expose it, resize it and lay an overlay of one colour over it.
class FakeWindowSurface final : public WindowSurface {
public:
    enum class Layout { xrgb, xbgr, rgb565 };

    FakeWindowSurface(int width, int height, Layout layout = Layout::xrgb) : itsLayout(layout) {
        Resize(width, height);
    }

    // The window takes a new size: its framebuffer is made anew, with nothing on it yet.
    void Resize(int width, int height) {
        itsWidth = width;
        itsHeight = height;
        pixels.assign(static_cast<size_t>(width) * height * Bytes(), 0xAB);
        screen.assign(pixels.size(), 0xAB);
        ++itsGeneration;
    }
    void Expose() { itsExposed = true; }

    Framebuffer Pixels() override {
        Framebuffer framebuffer;
        framebuffer.pixels = pixels.data();
        framebuffer.pitch = itsWidth * Bytes();
        framebuffer.width = itsWidth;
        framebuffer.height = itsHeight;
        framebuffer.bytesPerPixel = Bytes();
        framebuffer.xrgb = itsLayout == Layout::xrgb;
        framebuffer.generation = itsGeneration;
        return framebuffer;
    }
    uint32_t Native(uint32_t colour) const override {
        const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        switch (itsLayout) {
        case Layout::xrgb:
            return colour;
        case Layout::xbgr:
            return (b << 16) | (g << 8) | r;
        case Layout::rgb565:
            return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        }
        return colour;
    }
    void Show(std::span<const PresentRect> rects) override {
        shows.emplace_back(rects.begin(), rects.end());
        for (const PresentRect& r : rects) {
            if (r.Empty() || r.left < 0 || r.top < 0 || r.right > itsWidth || r.bottom > itsHeight)
                ++badRects;
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, itsHeight); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right, itsWidth); ++x)
                    std::memcpy(&screen[Offset(x, y)], &pixels[Offset(x, y)], Bytes());
        }
    }
    bool TakeExposed() override {
        const bool exposed = itsExposed;
        itsExposed = false;
        return exposed;
    }
    std::optional<PresentRect> OverlayArea() override { return overlay; }
    bool OverlayUnchanged() override { return overlayUnchanged; }
    void DrawOverlay() override {
        const uint32_t native = Native(kOverlayColour);
        for (int y = overlay->top; y < overlay->bottom; ++y)
            for (int x = overlay->left; x < overlay->right; ++x)
                std::memcpy(&pixels[Offset(x, y)], &native, Bytes());
    }

    // What the screen shows at a window pixel, as a framebuffer pixel.
    uint32_t ScreenAt(int x, int y) const {
        uint32_t value = 0;
        std::memcpy(&value, &screen[Offset(x, y)], Bytes());
        return value;
    }
    int Width() const { return itsWidth; }
    int Height() const { return itsHeight; }

    static constexpr uint32_t kOverlayColour = 0x0000FE;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> screen;
    std::vector<std::vector<PresentRect>> shows; // the rectangles of each showing
    int badRects = 0;                            // empty ones, or reaching out of the window
    std::optional<PresentRect> overlay;          // what the overlay covers, while it shows
    bool overlayUnchanged = false;               // it draws what it drew in the last frame

private:
    int Bytes() const { return itsLayout == Layout::rgb565 ? 2 : 4; }
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(y) * itsWidth + x) * static_cast<size_t>(Bytes());
    }

    Layout itsLayout;
    int itsWidth = 0;
    int itsHeight = 0;
    unsigned itsGeneration = 0;
    bool itsExposed = false;
};

} // namespace platform::testing
