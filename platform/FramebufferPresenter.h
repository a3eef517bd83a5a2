#pragma once
// Showing the picture through a window's own framebuffer: only the changed rectangles are
// converted into it and sent to the screen, and a frame where nothing changed sends nothing.
// Exposure, a new window size, scale or picture size and a new palette repaint the whole
// window. An overlay (menus and dialogs) is drawn over the picture: its area is sent in every
// frame where it or the picture beneath it changed, and repainted from the picture in the
// frame it goes.
//
// The window side is an interface so that tests can watch what would reach the screen
// (testing/FakeWindowSurface.h); SdlPresenter.h gives SDL's.

#include "platform/PictureLayout.h"
#include "platform/Presenter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A window's framebuffer, top row first.
struct Framebuffer {
    uint8_t* pixels = nullptr;
    int pitch = 0; // bytes from one row to the next
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;   // 2, 3 or 4
    bool xrgb = false;       // 4-byte pixels that hold 0x00RRGGBB as they are
    unsigned generation = 0; // changes whenever the framebuffer is made anew
};

class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // The framebuffer for the window as it is now; no pixels when there is none.
    virtual Framebuffer Pixels() = 0;
    // A colour (0x00RRGGBB) as a pixel of the framebuffer.
    virtual uint32_t Native(uint32_t colour) const = 0;
    // Sends these rectangles of the framebuffer (window pixels) to the screen.
    virtual void Show(std::span<const PresentRect> rects) = 0;
    // Whether the window was uncovered since the last call, losing what it showed.
    virtual bool TakeExposed() = 0;
    // The window area the overlay covers this frame, when it shows anything.
    virtual std::optional<PresentRect> OverlayArea() = 0;
    // Draws the overlay over the framebuffer.
    virtual void DrawOverlay() = 0;
    // The overlay draws this frame exactly what it drew the last: where the picture beneath
    // it did not change either, it is left on the screen as it is.
    virtual bool OverlayUnchanged() { return false; }
};

class FramebufferPresenter final : public Presenter {
public:
    explicit FramebufferPresenter(WindowSurface& surface) : itsSurface(surface) {}
    void Present(const PresentPicture& picture, std::span<const PresentRect> changed) override;
    // The next showing repaints the whole window.
    void RepaintWhole() { itsWhole = true; }
    // Where the picture sat in the window at the last showing.
    PictureLayout Layout() const { return itsLayout; }

private:
    bool TakeNewColours(const PresentPicture& picture, const Framebuffer& framebuffer);
    // The part of the picture that falls inside the window, in picture pixels.
    PresentRect VisiblePicture() const;
    PresentRect ToWindow(const PresentRect& pictureRect) const;
    void ConvertPicture(const PresentPicture& picture, const PresentRect& pictureRect);
    void WriteRow(uint8_t* out, const PresentPicture& picture, int y, int left, int right) const;
    // Repaints a window area from the picture and returns the area painted, which is
    // rounded out to whole scaled pixels.
    PresentRect PaintWindow(const PresentPicture& picture, PresentRect area);
    void FillBlack(const PresentRect& area);

    WindowSurface& itsSurface;
    bool itsWhole = true;
    Framebuffer itsFramebuffer;
    unsigned itsGeneration = 0;
    PictureLayout itsLayout;
    int itsPictureWidth = 0;
    int itsPictureHeight = 0;
    std::array<uint32_t, 256> itsColours{};
    std::array<uint32_t, 256> itsNative{}; // itsColours as framebuffer pixels
    std::optional<PresentRect> itsOverlay;
    std::vector<PresentRect> itsShown;
};

} // namespace platform
