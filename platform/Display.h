#pragma once
// What the program asks of the display and the user's input outside its own window.

#include "platform/Presenter.h"

#include <string>

namespace platform {

// Keeps the display open from the start of the program's run to its end, so that what is
// asked of it before and after the window exists answers from the real display. Without a
// display the queries give common values.
class DisplaySession {
public:
    DisplaySession();
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;
    bool IsOpen() const { return itsOpen; }
    const std::string& Error() const { return itsError; }

private:
    bool itsOpen = false;
    std::string itsError;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The desktop's size in pixels; a common size when no display is open.
ScreenSize DesktopSize();

// The part of the first display that windows may use: the desktop less its panels.
PresentRect WorkArea();

// Bits per pixel of the desktop's display mode (24 when no display is open).
int DisplayBitsPerPixel();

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
