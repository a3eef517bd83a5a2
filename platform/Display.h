#pragma once
// What the program asks of the display and the user's input outside its own window.

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The desktop's size in pixels; a common size when no display is open.
ScreenSize DesktopSize();

// The pointer's position on the screen.
void GlobalPointer(int* x, int* y);

// Whether the user pressed a key or a button since the last call, or moved the pointer
// more than one pixel away from (x, y).
bool UserActedSince(int x, int y);

// The pointer over the program's window (window coordinates) and its buttons, as the last
// handled events left them.
struct PointerState {
    int x = 0;
    int y = 0;
    bool left = false;
    bool right = false;
};
PointerState WindowPointer();

} // namespace platform
