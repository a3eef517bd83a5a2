#pragma once
// The messages the program's window procedure takes, numbered as the window system it was
// designed for numbers them, so that the program's own messages (2135 to 2146) and the
// system's keep their places. The platform turns the window's events into these.

#include <cstdint>

namespace platform {

enum WindowMessageNumber : uint32_t {
    WM_CREATE = 0x0001,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
};

// The lparam bit of WM_KEYDOWN that says a Control key was down with the key.
constexpr int64_t kKeyWithControl = 1;

// The wparam of WM_MENUSELECT that says every menu closed (with the flags 0xFFFF).
constexpr uint32_t kMenuClosed = 0xFFFF0000;

// The wparam of WM_SIZE.
enum SizeKind : uint32_t {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

struct WindowMessage {
    uint32_t message = 0;
    uint32_t wparam = 0;
    int64_t lparam = 0;
};

// A WM_MOVE or WM_SIZE lparam: two signed 16-bit values, x (or width) in the low half.
constexpr int64_t PackPoint(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}

} // namespace platform
