#pragma once
// The program's window and what shows the picture in it: the changed rectangles are
// converted into the window's own framebuffer and only those are sent (on X11 by shared
// memory), with no GL and nothing sent on a still frame. Dear ImGui draws menus and dialogs
// over the picture through a software renderer on the same framebuffer.

#include "platform/FramebufferPresenter.h"
#include "platform/Presenter.h"

#include <chrono>
#include <memory>
#include <span>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace platform {

class SdlWindowSurface;

// Where a new window goes and whether it shows at once.
struct WindowStart {
    enum class Place { Centred, System, At };
    Place place = Place::Centred;
    int left = 0; // screen coordinates of the client area, for Place::At
    int top = 0;
    bool hidden = false;
};

class SdlPresenter final : public Presenter {
public:
    // A resizable window of the picture's size; null with the reason when SDL can't make one.
    static std::unique_ptr<SdlPresenter> Create(const std::string& title, int width, int height,
                                                std::string* error, const WindowStart& start = {});
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    void Present(const PresentPicture& picture, std::span<const PresentRect> changed) override;
    SDL_Window* Window() const { return itsWindow; }
    // Handles the window's pending events; false once the user closed it.
    bool PumpEvents();
    // Handles the window's events as they come until the time given, asleep in between (a
    // frame loop's wait: one wake-up a frame, and none for the X server when nothing
    // happens); false as soon as the user closed the window.
    bool WaitEvents(std::chrono::steady_clock::time_point until);
    // Sleeps until the time given, an event from the display or a readable descriptor, and
    // then has SDL queue what the display sent; events stay queued for the caller.
    void Sleep(std::chrono::steady_clock::time_point until, std::span<const int> descriptors);
    // Where the picture sits in the window (input maps window points back through it).
    PictureLayout Layout() const { return itsPresenter->Layout(); }
    // Starts a frame of Dear ImGui over the picture: ImGui calls from here to the next
    // Present build the menus and dialogs it shows; a frame without it shows none. False,
    // with no frame begun, when ImGui can't draw in this window.
    bool BeginOverlay();

private:
    SdlPresenter() = default;

    bool itsVideo = false; // SDL's video started for this window
    SDL_Window* itsWindow = nullptr;
    _XDisplay* itsDisplay = nullptr; // the X connection, when the window is on X11
    std::unique_ptr<SdlWindowSurface> itsSurface;
    std::unique_ptr<FramebufferPresenter> itsPresenter;
};

} // namespace platform
