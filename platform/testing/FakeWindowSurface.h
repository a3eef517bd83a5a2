#pragma once

#include "platform/FramebufferPresenter.h"

#include <cstring>
#include <optional>
#include <vector>

namespace platform::testing {

// A window framebuffer in memory (0x00RRGGBB pixels) beside what the screen would show:
// only the rectangles sent reach `screen`. Tests expose it, resize it and lay an overlay of
// one colour over it.
class FakeWindowSurface final : public WindowSurface {
public:
    FakeWindowSurface(int width, int height) { Resize(width, height); }

    void Resize(int width, int height) {
        itsWidth = width;
        itsHeight = height;
        pixels.assign(static_cast<size_t>(width) * height, kUnpainted);
        screen.assign(pixels.size(), kUnpainted);
        ++itsGeneration;
    }
    void Expose() { itsExposed = true; }

    Framebuffer Pixels() override {
        Framebuffer framebuffer;
        framebuffer.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        framebuffer.pitch = itsWidth * 4;
        framebuffer.width = itsWidth;
        framebuffer.height = itsHeight;
        framebuffer.xrgb = true;
        framebuffer.generation = itsGeneration;
        return framebuffer;
    }
    uint32_t Native(uint32_t colour) const override { return colour; }
    void Show(std::span<const PresentRect> rects) override {
        shows.emplace_back(rects.begin(), rects.end());
        for (const PresentRect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(&screen[Index(r.left, y)], &pixels[Index(r.left, y)],
                            static_cast<size_t>(r.right - r.left) * 4);
    }
    bool TakeExposed() override {
        const bool exposed = itsExposed;
        itsExposed = false;
        return exposed;
    }
    std::optional<PresentRect> OverlayArea() override { return overlay; }
    void DrawOverlay() override {
        for (int y = overlay->top; y < overlay->bottom; ++y)
            for (int x = overlay->left; x < overlay->right; ++x)
                pixels[Index(x, y)] = kOverlay;
    }

    uint32_t ScreenAt(int x, int y) const { return screen[Index(x, y)]; }
    // The rectangles of the last showing; empty when the last frames sent nothing.
    std::vector<PresentRect> LastShown() const {
        return shows.empty() ? std::vector<PresentRect>{} : shows.back();
    }

    static constexpr uint32_t kUnpainted = 0xDEAD00;
    static constexpr uint32_t kOverlay = 0x0000FE;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> screen;
    std::vector<std::vector<PresentRect>> shows; // one entry per showing
    std::optional<PresentRect> overlay;          // what the overlay covers, while it shows

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * itsWidth + x; }

    int itsWidth = 0;
    int itsHeight = 0;
    unsigned itsGeneration = 0;
    bool itsExposed = false;
};

} // namespace platform::testing
