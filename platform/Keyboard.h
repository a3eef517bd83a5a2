#pragma once
// The keyboard as the developer key commands see it: whether a key (by its virtual-key
// number, as the commands name them) is down right now, and whether the program has the
// keyboard focus.

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool IsKeyDown(int virtualKey) = 0;
    virtual bool ProgramHasFocus() = 0;
};

Keyboard& TheKeyboard();
// Installs a keyboard (not owned); null restores the SDL one.
void SetKeyboard(Keyboard* keyboard);

// Virtual-key numbers used by the program.
namespace VirtualKey {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Alt = 0x12,
              Escape = 0x1B, Space = 0x20, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24,
              Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E,
              Numpad0 = 0x60, Add = 0x6B, Subtract = 0x6D, F1 = 0x70;
}

} // namespace platform
