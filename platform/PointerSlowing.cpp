/*
 * Slows the pointer by rewriting SDL's motion events and warping the real pointer to the shortened
 * position. Control turns a speed into a factor; Start notes the window and the pointer's position
 * and adds an event watch, through which SDL hands events to Slow until Stop removes it. A warp
 * can cause a motion report of its own, which Slow recognises by its target and leaves alone.
 */
#include "platform/PointerSlowing.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr double kFullSpeed = 65535.0;

// Video drivers that let a program put the pointer in its window at any time.
bool DriverMovesPointer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

} // namespace

PointerSlowing::~PointerSlowing() {
    Stop();
}

bool PointerSlowing::Open(const std::string&, std::string*) {
    return true;
}

bool PointerSlowing::Close(std::string*) {
    Stop();
    return true;
}

bool PointerSlowing::Control(int code, const void* input, size_t inputSize, void* output,
                             size_t outputSize) {
    switch (code) {
    case MouseSpeedCode::Query:
        if (output && outputSize >= 4)
            std::memset(output, 0, 4);
        return true;
    case MouseSpeedCode::SetSpeed: {
        if (!input || inputSize != 4)
            return false;
        uint32_t speed = 0;
        std::memcpy(&speed, input, 4);
        // 0x8000 gives about 0.5, and 0 holds the pointer still.
        const double factor = speed / kFullSpeed;
        if (factor >= 1.0) {
            Stop();
            return true;
        }
        return Start(factor);
    }
    case MouseSpeedCode::Activate:
        return true;
    case MouseSpeedCode::Deactivate:
        Stop();
        return true;
    default:
        return false;
    }
}

bool PointerSlowing::Start(double factor) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !DriverMovesPointer())
        return false;
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window)
        return false;
    itsFactor = factor;
    // A new speed in the same window changes only the factor, so the exact position and a pending
    // warp are kept.
    if (itsActive && itsWindow == SDL_GetWindowID(window))
        return true;
    itsWindow = SDL_GetWindowID(window);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    itsX = x;
    itsY = y;
    itsAnchored = true;
    itsAwaitingWarp = false;
    if (!itsWatching) {
        SDL_AddEventWatch(&PointerSlowing::Watch, this);
        itsWatching = true;
    }
    itsActive = true;
    return true;
}

void PointerSlowing::Stop() {
    itsActive = false;
    itsFactor = 1.0;
    if (itsWatching) {
        // SDL holds this object's address, so the watch must be gone before the object is.
        SDL_DelEventWatch(&PointerSlowing::Watch, this);
        itsWatching = false;
    }
}

int PointerSlowing::Watch(void* self, SDL_Event* event) {
    auto* device = static_cast<PointerSlowing*>(self);
    if (device->itsActive)
        device->Slow(*event);
    // SDL ignores what an event watch returns.
    return 0;
}

void PointerSlowing::Slow(SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == itsWindow &&
        event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // Back in the window, the pointer goes on from where it comes in.
        itsAnchored = false;
        return;
    }
    if (event.type != SDL_MOUSEMOTION || event.motion.windowID != itsWindow ||
        event.motion.which == SDL_TOUCH_MOUSEID)
        return;
    SDL_MouseMotionEvent& motion = event.motion;
    if (itsAwaitingWarp && motion.x == itsWarpX && motion.y == itsWarpY) {
        itsAwaitingWarp = false;
        return;
    }
    if (!itsAnchored) {
        itsX = motion.x;
        itsY = motion.y;
        itsAnchored = true;
        return;
    }
    // Taken before the update, so that the relative moves add up to the positions reported.
    const int lastX = static_cast<int>(std::lround(itsX));
    const int lastY = static_cast<int>(std::lround(itsY));
    // Moves too small to show gather in the fraction: at 0.25 from 100, three reports of 101 give
    // 100.25, 100.44 and 100.58, and the third rounds to 101.
    itsX += (motion.x - itsX) * itsFactor;
    itsY += (motion.y - itsY) * itsFactor;
    const int x = static_cast<int>(std::lround(itsX));
    const int y = static_cast<int>(std::lround(itsY));
    // Whoever reads this move sees the slowed one.
    motion.xrel = x - lastX;
    motion.yrel = y - lastY;
    const bool moved = x != motion.x || y != motion.y;
    motion.x = x;
    motion.y = y;
    if (!moved)
        return;
    SDL_Window* window = SDL_GetWindowFromID(itsWindow);
    if (!window)
        return;
    // Set before the warp, so that its report is recognised even if it arrives during the call.
    itsAwaitingWarp = true;
    itsWarpX = x;
    itsWarpY = y;
    SDL_WarpMouseInWindow(window, x, y);
}

} // namespace platform
