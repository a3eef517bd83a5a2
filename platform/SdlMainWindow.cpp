// The program's main window on SDL: one window whose framebuffer shows the screen port
// (SdlPresenter), whose events become the window procedure's messages, and whose sleep
// between messages is the presenter's sleep on the X connection.

#include "platform/Cursor.h"
#include "platform/MainWindow.h"
#include "platform/SdlPresenter.h"
#include "platform/Trace.h"

#include <SDL.h>

#include <chrono>

namespace platform {
namespace {

class SdlMainWindow final : public MainWindow, public MessageSource {
public:
    explicit SdlMainWindow(std::unique_ptr<SdlPresenter> presenter)
        : itsPresenter(std::move(presenter)), itsWindow(itsPresenter->Window()),
          itsWindowId(SDL_GetWindowID(itsWindow)), itsCursors(itsWindow) {
        SetPresenter(itsPresenter.get());
        SetCursorService(&itsCursors);
    }
    ~SdlMainWindow() override {
        if (TheCursorService() == &itsCursors)
            SetCursorService(nullptr);
        if (ThePresenter() == itsPresenter.get())
            SetPresenter(nullptr);
    }

    // ---- MainWindow -----------------------------------------------------------------------
    void Show() override { SDL_ShowWindow(itsWindow); }
    void Hide() override { SDL_HideWindow(itsWindow); }
    void BringToFront() override { SDL_RaiseWindow(itsWindow); }
    void Restore() override { SDL_RestoreWindow(itsWindow); }
    bool IsMinimised() const override {
        return (SDL_GetWindowFlags(itsWindow) & SDL_WINDOW_MINIMIZED) != 0;
    }
    bool IsMaximised() const override {
        return (SDL_GetWindowFlags(itsWindow) & SDL_WINDOW_MAXIMIZED) != 0;
    }
    PresentRect Rect() const override {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(itsWindow, &x, &y);
        SDL_GetWindowSize(itsWindow, &w, &h);
        return {x, y, x + w, y + h};
    }
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
        SDL_SetWindowMinimumSize(itsWindow, std::max(minWidth, 1), std::max(minHeight, 1));
        // SDL takes 0 by 0 as "no largest size".
        SDL_SetWindowMaximumSize(itsWindow, std::max(maxWidth, 0), std::max(maxHeight, 0));
    }
    void Pointer(int* x, int* y) const override {
        // SDL's own record of the pointer, kept from the events: no request to the server.
        SDL_GetMouseState(x, y);
    }
    MessageSource& Events() override { return *this; }

    // ---- MessageSource --------------------------------------------------------------------
    bool Take(WindowMessage& out) override {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            if (Translate(event, out))
                return true;
        return false;
    }
    void Wait(std::optional<uint32_t> milliseconds, std::span<const int> descriptors) override {
        using namespace std::chrono;
        // Without a time limit the sleep still ends now and then, as a wake-up costs nothing.
        const auto until =
            steady_clock::now() + std::chrono::milliseconds(milliseconds.value_or(1000));
        itsPresenter->Sleep(until, descriptors);
    }

private:
    // The messages SDL's events stand for; false for events the window procedure doesn't
    // take (input, which the menus' issue turns into messages, and other windows' events).
    bool Translate(const SDL_Event& event, WindowMessage& out) const {
        // Closing the last window and SIGTERM or SIGINT all arrive as SDL's quit event.
        if (event.type == SDL_QUIT) {
            out = {WM_CLOSE, 0, 0};
            return true;
        }
        if (event.type != SDL_WINDOWEVENT || event.window.windowID != itsWindowId)
            return false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out = {WM_CLOSE, 0, 0};
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out = {WM_MOVE, 0, PackPoint(event.window.data1, event.window.data2)};
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out = {WM_SIZE, IsMaximised() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   PackPoint(event.window.data1, event.window.data2)};
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out = {WM_SIZE, SIZE_MINIMIZED, 0};
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            const PresentRect r = Rect();
            out = {WM_SIZE,
                   event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   PackPoint(r.right - r.left, r.bottom - r.top)};
            return true;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            out = {WM_PAINT, 0, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out = {WM_ACTIVATEAPP, 1, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out = {WM_ACTIVATEAPP, 0, 0};
            return true;
        default:
            return false;
        }
    }

    std::unique_ptr<SdlPresenter> itsPresenter;
    SDL_Window* itsWindow;
    uint32_t itsWindowId;
    SdlCursorService itsCursors;
};

} // namespace

std::unique_ptr<MainWindow> MakeSdlMainWindow(const MainWindowRequest& request,
                                              std::string* error) {
    WindowStart start;
    start.hidden = true;
    if (request.systemPosition) {
        start.place = WindowStart::Place::System;
    } else {
        start.place = WindowStart::Place::At;
        start.left = request.rect.left;
        start.top = request.rect.top;
    }
    auto presenter =
        SdlPresenter::Create(request.title, std::max(request.rect.right - request.rect.left, 1),
                             std::max(request.rect.bottom - request.rect.top, 1), error, start);
    if (!presenter)
        return nullptr;
    TraceLine(TraceCategory::General, "main window \"%s\" made at %d, %d, %d x %d",
              request.title.c_str(), request.rect.left, request.rect.top,
              request.rect.right - request.rect.left, request.rect.bottom - request.rect.top);
    return std::make_unique<SdlMainWindow>(std::move(presenter));
}

} // namespace platform
