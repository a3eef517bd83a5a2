#pragma once
// Key presses and mouse clicks on the program's windows, kept as they arrive. The keyboard
// state says only what is down when it is asked; a tap shorter than a frame (a synthetic
// one especially) would be missed. Tools that answer single presses read them from here.

#include "platform/PictureLayout.h"

#include <mutex>
#include <vector>

union SDL_Event;

namespace platform {

struct InputEvent {
    enum class Kind { key, click };
    Kind kind = Kind::key;
    int key = 0;   // the virtual-key number (Keyboard.h) for a key; 0 when it has none
    char text = 0; // the printable character the key types, if any (letters in lower case)
    int x = 0;     // a click: where, in the coordinates given to Take
    int y = 0;
    bool right = false; // a click with the right button
};

class InputLog {
public:
    // Starts watching the events of every window; they are kept until taken.
    InputLog();
    ~InputLog();
    InputLog(const InputLog&) = delete;
    InputLog& operator=(const InputLog&) = delete;

    // The events since the last call, oldest first, with clicks in the coordinates of the
    // picture that the window shows as laid out.
    std::vector<InputEvent> Take(const PictureLayout& layout);

private:
    static int Watch(void* self, SDL_Event* event);

    std::mutex itsLock;
    std::vector<InputEvent> itsEvents;
};

} // namespace platform
