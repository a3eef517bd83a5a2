#pragma once
// SDL's events handed to Dear ImGui one frame's worth at a time. The SDL back end of the
// ImGui we build on keeps only the last state of a key within a frame and reads the modifier
// keys as they stand when an event is handed over, not as they stood with the key: a key
// pressed and let go between two frames (as anything typed quickly, or a program driving the
// keyboard, does) would never be seen pressed, and Ctrl+A would lose its Ctrl.

#include <SDL.h>

#include <cstddef>
#include <span>

namespace platform {

// Hands events to the current ImGui context, from the first, until one would hide an
// earlier one in this frame: a second change of one key, or a key pressed after typed text
// (a character then Backspace must stay in that order). Answers how many it took, at least
// one when there are any; the rest are for the next frame.
size_t FeedImGuiFrame(std::span<const SDL_Event> events);

} // namespace platform
