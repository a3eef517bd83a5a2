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
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
};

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
