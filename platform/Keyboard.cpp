/*
 * Answers key-state questions from SDL's keyboard state, translating virtual-key numbers to
 * scancodes. Callers reach the keyboard through TheKeyboard, which gives SDL's unless SetKeyboard
 * has installed another.
 */
#include "platform/Keyboard.h"

#include <SDL.h>

namespace platform {
namespace {

// Scancodes name physical positions, so 'A' means the key where a US layout has A. Consecutive
// runs are shifted: 0x65 is Numpad0 + 5 and gives keypad 5.
SDL_Scancode ScancodeOf(int key) {
    using namespace VirtualKey;
    if (key >= 'A' && key <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'A'));
    if (key >= '1' && key <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'));
    // SDL places 0 after 9, both in the main row and on the keypad, so each zero is handled apart
    // from its run.
    if (key == '0')
        return SDL_SCANCODE_0;
    if (key >= F1 && key < F1 + 12)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (key - F1));
    if (key >= Numpad0 + 1 && key <= Numpad0 + 9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (key - Numpad0 - 1));
    switch (key) {
    case Numpad0:
        return SDL_SCANCODE_KP_0;
    case Back:
        return SDL_SCANCODE_BACKSPACE;
    case Tab:
        return SDL_SCANCODE_TAB;
    case Return:
        return SDL_SCANCODE_RETURN;
    case Escape:
        return SDL_SCANCODE_ESCAPE;
    case Space:
        return SDL_SCANCODE_SPACE;
    case PageUp:
        return SDL_SCANCODE_PAGEUP;
    case PageDown:
        return SDL_SCANCODE_PAGEDOWN;
    case End:
        return SDL_SCANCODE_END;
    case Home:
        return SDL_SCANCODE_HOME;
    case Left:
        return SDL_SCANCODE_LEFT;
    case Up:
        return SDL_SCANCODE_UP;
    case Right:
        return SDL_SCANCODE_RIGHT;
    case Down:
        return SDL_SCANCODE_DOWN;
    case Insert:
        return SDL_SCANCODE_INSERT;
    case Delete:
        return SDL_SCANCODE_DELETE;
    case Add:
        return SDL_SCANCODE_KP_PLUS;
    case Subtract:
        return SDL_SCANCODE_KP_MINUS;
    default:
        return SDL_SCANCODE_UNKNOWN;
    }
}

class SdlKeyboard final : public Keyboard {
public:
    // Gives false before SDL's video is started. Shift, Control and Alt stand for either side's
    // key.
    bool IsKeyDown(int virtualKey) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return false;
        // Brings the state up to date; without it a key would look unchanged until someone else
        // pumped. Pumping also runs event watches, such as InputLog's, and belongs on the thread
        // that started SDL's video.
        SDL_PumpEvents();
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        switch (virtualKey) {
        case VirtualKey::Shift:
            return state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT];
        case VirtualKey::Control:
            return state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL];
        case VirtualKey::Alt:
            return state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT];
        default:
            break;
        }
        SDL_Scancode code = ScancodeOf(virtualKey);
        return code != SDL_SCANCODE_UNKNOWN && state[code];
    }
    bool ProgramHasFocus() override {
        // SDL gives null when none of the program's own windows has the focus.
        return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardFocus() != nullptr;
    }
};

SdlKeyboard s_sdlKeyboard;
// Never null, so TheKeyboard can dereference it unchecked. An installed keyboard must outlive its
// use here.
Keyboard* s_keyboard = &s_sdlKeyboard;

} // namespace

Keyboard& TheKeyboard() {
    return *s_keyboard;
}

void SetKeyboard(Keyboard* keyboard) {
    s_keyboard = keyboard ? keyboard : &s_sdlKeyboard;
}

} // namespace platform
