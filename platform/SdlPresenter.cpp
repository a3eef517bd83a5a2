#include "platform/SdlPresenter.h"

#include "platform/ImGuiOverlay.h"
#include "platform/QuitSignals.h"
#include "platform/Trace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

// The window's framebuffer as SDL keeps it. Window events are watched as SDL queues them,
// whoever takes them from the queue: exposure and resizing must reach the presenter, and
// input the overlay.
class SdlWindowSurface final : public WindowSurface {
public:
    explicit SdlWindowSurface(SDL_Window* window)
        : itsWindow(window), itsWindowId(SDL_GetWindowID(window)), itsOverlay(window) {
        SDL_AddEventWatch(&SdlWindowSurface::Watch, this);
    }
    ~SdlWindowSurface() override { SDL_DelEventWatch(&SdlWindowSurface::Watch, this); }

    Framebuffer Pixels() override {
        SDL_Surface* surface = SDL_GetWindowSurface(itsWindow);
        if (!surface)
            return {};
        // SDL makes the framebuffer anew after a resize, possibly at the same address.
        if (itsRemade.exchange(false) || surface != itsFramebuffer || surface->w != itsWidth ||
            surface->h != itsHeight || surface->pixels != itsPixels) {
            ++itsGeneration;
            itsFramebuffer = surface;
            itsWidth = surface->w;
            itsHeight = surface->h;
            itsPixels = surface->pixels;
        }
        const SDL_PixelFormat* format = surface->format;
        Framebuffer framebuffer;
        framebuffer.pixels = static_cast<uint8_t*>(surface->pixels);
        framebuffer.pitch = surface->pitch;
        framebuffer.width = surface->w;
        framebuffer.height = surface->h;
        framebuffer.bytesPerPixel = format->BytesPerPixel;
        framebuffer.xrgb = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 &&
                           format->Gmask == 0xFF00 && format->Bmask == 0xFF;
        framebuffer.generation = itsGeneration;
        return framebuffer;
    }

    uint32_t Native(uint32_t colour) const override {
        return SDL_MapRGB(itsFramebuffer->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                          colour & 0xFF);
    }

    void Show(std::span<const PresentRect> rects) override {
        itsRects.clear();
        for (const PresentRect& r : rects)
            itsRects.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        if (SDL_UpdateWindowSurfaceRects(itsWindow, itsRects.data(),
                                         static_cast<int>(itsRects.size())) != 0)
            TraceLine(TraceCategory::General, "window not updated: %s", SDL_GetError());
    }

    bool TakeExposed() override { return itsExposed.exchange(false); }

    std::optional<PresentRect> OverlayArea() override { return itsOverlay.End(); }
    void DrawOverlay() override { itsOverlay.Draw(itsFramebuffer); }
    bool OverlayUnchanged() override { return itsOverlay.Unchanged(); }

    bool BeginOverlay() { return Pixels().pixels && itsOverlay.Begin(itsFramebuffer); }

private:
    // Called by SDL as each event is queued, on whichever thread queues it.
    static int Watch(void* self, SDL_Event* event) {
        auto* surface = static_cast<SdlWindowSurface*>(self);
        const uint32_t windowId = WindowOf(*event);
        if (windowId != surface->itsWindowId)
            return 0;
        if (event->type == SDL_WINDOWEVENT) {
            const uint8_t what = event->window.event;
            if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN ||
                what == SDL_WINDOWEVENT_RESTORED)
                surface->itsExposed = true;
            else if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED)
                surface->itsRemade = true;
        }
        surface->itsOverlay.Queue(*event);
        return 0;
    }
    // The window an input or window event belongs to; 0 for other events.
    static uint32_t WindowOf(const SDL_Event& event) {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
        }
    }

    SDL_Window* itsWindow;
    uint32_t itsWindowId;
    SDL_Surface* itsFramebuffer = nullptr;
    int itsWidth = 0;
    int itsHeight = 0;
    void* itsPixels = nullptr;
    unsigned itsGeneration = 0;
    std::atomic<bool> itsExposed{false};
    std::atomic<bool> itsRemade{false};
    std::vector<SDL_Rect> itsRects;
    ImGuiOverlay itsOverlay;
};

std::unique_ptr<SdlPresenter> SdlPresenter::Create(const std::string& title, int width, int height,
                                                   std::string* error, const WindowStart& start) {
    // The window's own framebuffer, not a GL texture standing in for it: only changed
    // rectangles then travel to the X server, by shared memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlPresenter> presenter(new SdlPresenter);
    presenter->itsVideo = true;
    // After SDL's own handlers, so that ours stand in front of them and hand the signal on.
    QuitSignalDescriptor();
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (start.place == WindowStart::Place::System) {
        x = SDL_WINDOWPOS_UNDEFINED;
        y = SDL_WINDOWPOS_UNDEFINED;
    } else if (start.place == WindowStart::Place::At) {
        x = start.left;
        y = start.top;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (start.hidden ? SDL_WINDOW_HIDDEN : 0);
    presenter->itsWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!presenter->itsWindow) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    if (!SDL_GetWindowSurface(presenter->itsWindow)) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(presenter->itsWindow, &system) && system.subsystem == SDL_SYSWM_X11)
        presenter->itsDisplay = system.info.x11.display;
    presenter->itsSurface = std::make_unique<SdlWindowSurface>(presenter->itsWindow);
    presenter->itsPresenter = std::make_unique<FramebufferPresenter>(*presenter->itsSurface);
    return presenter;
}

SdlPresenter::~SdlPresenter() {
    if (ThePresenter() == this)
        SetPresenter(nullptr);
    itsPresenter.reset();
    itsSurface.reset();
    if (itsWindow)
        SDL_DestroyWindow(itsWindow);
    if (itsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPresenter::Present(const PresentPicture& picture, std::span<const PresentRect> changed) {
    itsPresenter->Present(picture, changed);
}

namespace {

bool Closes(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

} // namespace

bool SdlPresenter::PumpEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event))
        open = open && !Closes(event);
    return open;
}

bool SdlPresenter::WaitEvents(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    SDL_Event event;
    for (;;) {
        // What SDL already holds, without asking the X server.
        bool open = true;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            open = open && !Closes(event);
        if (!open)
            return false;
        if (steady_clock::now() >= until)
            return true;
        Sleep(until, {});
    }
}

void SdlPresenter::Sleep(std::chrono::steady_clock::time_point until,
                         std::span<const int> descriptors) {
    using namespace std::chrono;
    const auto left = std::max<int64_t>(ceil<milliseconds>(until - steady_clock::now()).count(), 0);
    const int quitSignal = QuitSignalDescriptor();
    if (!itsDisplay || XEventsQueued(itsDisplay, QueuedAlready) == 0) {
        // Asleep on the X connection: the time, anything from the server or a quit signal
        // wakes it. A quiet frame costs this one call and no request.
        std::vector<pollfd> polled;
        if (itsDisplay)
            polled.push_back({ConnectionNumber(itsDisplay), POLLIN, 0});
        if (quitSignal >= 0)
            polled.push_back({quitSignal, POLLIN, 0});
        for (int descriptor : descriptors)
            polled.push_back({descriptor, POLLIN, 0});
        if (poll(polled.data(), polled.size(), static_cast<int>(left)) == 0 && itsDisplay)
            return;
    }
    SDL_PumpEvents();
    if (TakeQuitSignal()) {
        // SDL's own handler, which ours hands the signal on to, has queued its quit event
        // with the pump; without one the event is queued here.
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) <= 0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

bool SdlPresenter::BeginOverlay() {
    return itsSurface->BeginOverlay();
}

} // namespace platform
