// The program's main window on SDL: one window whose framebuffer shows the screen port
// (SdlPresenter), whose events become the window procedure's messages, and whose sleep
// between messages is the presenter's sleep on the X connection.

#include "platform/Cursor.h"
#include "platform/ImGuiDialogs.h"
#include "platform/ImGuiMenus.h"
#include "platform/Keyboard.h"
#include "platform/MainWindow.h"
#include "platform/Menus.h"
#include "platform/SdlPresenter.h"
#include "platform/Trace.h"

#include <SDL.h>

#include <chrono>

namespace platform {
namespace {

// Shows the picture with the menus and the dialog that is up drawn over it.
class MenuPresenter final : public Presenter {
public:
    explicit MenuPresenter(SdlPresenter& presenter) : itsPresenter(presenter) {}
    void Present(const PresentPicture& picture, std::span<const PresentRect> changed) override {
        if ((TheMenuHost() || MainWindowDialogUp()) && itsPresenter.BeginOverlay()) {
            DrawMenus();
            DrawMainWindowDialog();
        }
        itsPresenter.Present(picture, changed);
    }

private:
    SdlPresenter& itsPresenter;
};

// The virtual-key number of a key the program answers (letters, digits, space); 0 for others.
int VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    return key == SDLK_SPACE ? VirtualKey::Space : 0;
}

class SdlMainWindow final : public MainWindow, public MessageSource {
public:
    explicit SdlMainWindow(std::unique_ptr<SdlPresenter> presenter)
        : itsPresenter(std::move(presenter)), itsMenuPresenter(*itsPresenter),
          itsWindow(itsPresenter->Window()), itsWindowId(SDL_GetWindowID(itsWindow)),
          itsCursors(itsWindow) {
        SetPresenter(&itsMenuPresenter);
        SetCursorService(&itsCursors);
    }
    ~SdlMainWindow() override {
        if (TheCursorService() == &itsCursors)
            SetCursorService(nullptr);
        if (ThePresenter() == &itsMenuPresenter)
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
    void Move(const PresentRect& r) override {
        SDL_SetWindowPosition(itsWindow, r.left, r.top);
        SDL_SetWindowSize(itsWindow, std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1));
    }
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
        SDL_SetWindowMinimumSize(itsWindow, std::max(minWidth, 1), std::max(minHeight, 1));
        // SDL takes 0 by 0 as "no largest size".
        SDL_SetWindowMaximumSize(itsWindow, std::max(maxWidth, 0), std::max(maxHeight, 0));
    }
    void CaptureMouse(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }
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
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
            return TranslateButton(event.button, out);
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            return TranslateKey(event.key, out);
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

    // A second press within the double-click time arrives with a click count of 2 (4, ...)
    // and stands for the double click. What the menus take is theirs alone.
    bool TranslateButton(const SDL_MouseButtonEvent& button, WindowMessage& out) const {
        if (button.windowID != itsWindowId || MenusTakeMouse())
            return false;
        const bool left = button.button == SDL_BUTTON_LEFT;
        if (!left && button.button != SDL_BUTTON_RIGHT)
            return false;
        uint32_t message = 0;
        if (button.type == SDL_MOUSEBUTTONUP)
            message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
        else if (button.clicks >= 2 && button.clicks % 2 == 0)
            message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        else
            message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        out = {message, 0, PackPoint(button.x, button.y)};
        return true;
    }
    bool TranslateKey(const SDL_KeyboardEvent& key, WindowMessage& out) const {
        if (key.windowID != itsWindowId || key.repeat)
            return false;
        const int virtualKey = VirtualKeyOf(key.keysym.sym);
        if (!virtualKey)
            return false;
        out = {key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<uint32_t>(virtualKey),
               (key.keysym.mod & KMOD_CTRL) ? kKeyWithControl : 0};
        return true;
    }

    std::unique_ptr<SdlPresenter> itsPresenter;
    MenuPresenter itsMenuPresenter;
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
