/*
 * Records key presses and mouse clicks through an SDL event watch and hands them over in batches.
 * Watch translates each event into an InputEvent and appends it; Take empties the list and
 * converts the clicks to picture coordinates. The two may run on different threads, so the list is
 * touched only under the lock.
 */
#include "platform/InputLog.h"

#include "platform/Keyboard.h"

#include <SDL.h>

namespace platform {
namespace {

// SDL's letter keycodes are lower-case ASCII, while virtual keys use capitals: SDLK_c gives 'C'.
// Runs that are consecutive in both numberings are shifted, so SDLK_F5 gives F1 + 4; the others
// are matched singly. 0 means no virtual key.
int VirtualKeyOf(SDL_Keycode sym) {
    using namespace VirtualKey;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + static_cast<int>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + static_cast<int>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return F1 + static_cast<int>(sym - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so it has a case of its own below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return Numpad0 + 1 + static_cast<int>(sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_KP_0:
        return Numpad0;
    case SDLK_BACKSPACE:
        return Back;
    case SDLK_TAB:
        return Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Return;
    case SDLK_ESCAPE:
        return Escape;
    case SDLK_SPACE:
        return Space;
    case SDLK_PAGEUP:
        return PageUp;
    case SDLK_PAGEDOWN:
        return PageDown;
    case SDLK_END:
        return End;
    case SDLK_HOME:
        return Home;
    case SDLK_LEFT:
        return Left;
    case SDLK_UP:
        return Up;
    case SDLK_RIGHT:
        return Right;
    case SDLK_DOWN:
        return Down;
    case SDLK_INSERT:
        return Insert;
    case SDLK_DELETE:
        return Delete;
    case SDLK_KP_PLUS:
        return Add;
    case SDLK_KP_MINUS:
        return Subtract;
    default:
        return 0;
    }
}

char TextOf(SDL_Keycode sym) {
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<char>('1' + (sym - SDLK_KP_1));
    switch (sym) {
    case SDLK_KP_0:
        return '0';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_MINUS:
        return '-';
    default:
        break;
    }
    // Keycodes of printable keys are their ASCII codes. Space and Delete (127) fall outside the
    // range and give no text.
    return sym > ' ' && sym < 127 ? static_cast<char>(sym) : 0;
}

} // namespace

// Registers this object's address, so it must stay in place until the destructor removes the same
// callback and pointer pair.
InputLog::InputLog() {
    SDL_AddEventWatch(&InputLog::Watch, this);
}

InputLog::~InputLog() {
    SDL_DelEventWatch(&InputLog::Watch, this);
}

// Called by SDL as each event is queued, on the thread that pumps the events.
int InputLog::Watch(void* self, SDL_Event* event) {
    auto* log = static_cast<InputLog*>(self);
    InputEvent kept;
    if (event->type == SDL_KEYDOWN) {
        kept.key = VirtualKeyOf(event->key.keysym.sym);
        kept.text = TextOf(event->key.keysym.sym);
        // Keys with neither a number nor a character, such as Shift alone, are dropped. A main-row
        // minus is kept: its key is 0 but its text is '-'.
        if (!kept.key && !kept.text)
            return 0;
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        kept.kind = InputEvent::Kind::click;
        kept.x = event->button.x;
        kept.y = event->button.y;
        kept.right = event->button.button == SDL_BUTTON_RIGHT;
    } else {
        return 0;
    }
    std::lock_guard<std::mutex> hold(log->itsLock);
    log->itsEvents.push_back(kept);
    // SDL ignores the result of an event watch, so the event still reaches the queue.
    return 0;
}

// Clicks are stored in window coordinates and converted here, outside the lock, with the layout
// given at the time of taking.
std::vector<InputEvent> InputLog::Take(const PictureLayout& layout) {
    std::vector<InputEvent> events;
    {
        std::lock_guard<std::mutex> hold(itsLock);
        events.swap(itsEvents);
    }
    for (InputEvent& event : events)
        if (event.kind == InputEvent::Kind::click) {
            event.x = layout.PictureX(event.x);
            event.y = layout.PictureY(event.y);
        }
    return events;
}

} // namespace platform
