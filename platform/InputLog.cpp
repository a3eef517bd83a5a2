#include "platform/InputLog.h"

#include "platform/Keyboard.h"

#include <SDL.h>

namespace platform {
namespace {

int VirtualKeyOf(SDL_Keycode sym) {
    using namespace VirtualKey;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + static_cast<int>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + static_cast<int>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return F1 + static_cast<int>(sym - SDLK_F1);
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
    return sym > ' ' && sym < 127 ? static_cast<char>(sym) : 0;
}

void WindowSize(Uint32 windowID, int& width, int& height) {
    width = height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowID))
        SDL_GetWindowSize(window, &width, &height);
}

} // namespace

InputLog::InputLog() {
    SDL_AddEventWatch(&InputLog::Watch, this);
}

InputLog::~InputLog() {
    SDL_DelEventWatch(&InputLog::Watch, this);
}

// Called by SDL as each event is queued, on the thread that pumps the events.
int InputLog::Watch(void* self, SDL_Event* event) {
    auto* log = static_cast<InputLog*>(self);
    Raw raw;
    if (event->type == SDL_KEYDOWN) {
        raw.event.key = VirtualKeyOf(event->key.keysym.sym);
        raw.event.text = TextOf(event->key.keysym.sym);
        if (!raw.event.key && !raw.event.text)
            return 0;
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        raw.event.kind = InputEvent::Kind::click;
        raw.event.x = event->button.x;
        raw.event.y = event->button.y;
        raw.event.right = event->button.button == SDL_BUTTON_RIGHT;
        WindowSize(event->button.windowID, raw.windowWidth, raw.windowHeight);
    } else {
        return 0;
    }
    std::lock_guard<std::mutex> hold(log->itsLock);
    log->itsEvents.push_back(raw);
    return 0;
}

std::vector<InputEvent> InputLog::Take(int width, int height) {
    std::vector<Raw> raws;
    {
        std::lock_guard<std::mutex> hold(itsLock);
        raws.swap(itsEvents);
    }
    std::vector<InputEvent> events;
    for (Raw& raw : raws) {
        if (raw.event.kind == InputEvent::Kind::click && raw.windowWidth > 0 &&
            raw.windowHeight > 0) {
            raw.event.x = raw.event.x * width / raw.windowWidth;
            raw.event.y = raw.event.y * height / raw.windowHeight;
        }
        events.push_back(raw.event);
    }
    return events;
}

} // namespace platform
