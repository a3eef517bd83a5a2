/*
 * Answers questions about the desktop, the pointer and recent input through SDL. Each query first
 * asks whether SDL's video subsystem is running and gives a fixed answer if it isn't, so callers
 * need no check of their own. A DisplaySession holds one reference on that subsystem for its
 * lifetime.
 */
#include "platform/Display.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

DisplaySession::DisplaySession() {
    itsOpen = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!itsOpen)
        itsError = SDL_GetError();
}

DisplaySession::~DisplaySession() {
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit here; one too many would take it from another user.
    if (itsOpen)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenSize DesktopSize() {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return {mode.w, mode.h};
    return {1024, 768};
}

PresentRect WorkArea() {
    SDL_Rect usable{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0)
        return {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    const ScreenSize screen = DesktopSize();
    return {0, 0, screen.width, screen.height};
}

int DisplayBitsPerPixel() {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return 24;
}

void GlobalPointer(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetGlobalMouseState(x, y);
}

bool UserActedSince(int x, int y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // Pumping brings waiting input into SDL's queue. SDL_GETEVENT then removes up to eight presses
    // of a kind, so no later poll sees those.
    SDL_PumpEvents();
    SDL_Event events[8];
    if (SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0 ||
        SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0)
        return true;
    int nowX = 0, nowY = 0;
    GlobalPointer(&nowX, &nowY);
    return std::abs(nowX - x) > 1 || std::abs(nowY - y) > 1;
}

PointerState WindowPointer() {
    PointerState state;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return state;
    const Uint32 buttons = SDL_GetMouseState(&state.x, &state.y);
    state.left = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    state.right = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    return state;
}

} // namespace platform
