#pragma once
// What the mind asks of the shell and the calendar: the shell's mode (the screen saver, the
// adoption centre), the left mouse button, and how many whole days lie behind a time stamp
// of the pet's record. Every pet file asks through these.

#include "engine/CShlGlobals.h"
#include "platform/Clock.h"

#include <cstdint>

namespace petshell {

inline bool InScreenSaver() {
    return g_ShlGlobals && g_ShlGlobals->screenSaverRunning;
}

inline bool InShellMode(int mode) { // a ShellMode value
    return g_ShlGlobals && g_ShlGlobals->shellMode == mode;
}

inline bool InAdoptionMode() {
    return InShellMode(ShellMode::Adoption);
}

// The left button as the frame driver recorded it this frame.
inline bool LeftButtonDown() {
    return g_ShlGlobals && g_ShlGlobals->leftButton[0];
}

inline int64_t CalendarNow() {
    return platform::TheClock().CalendarSeconds();
}

// Whole days (truncated) from stamp to now.
inline int64_t WholeDaysSince(int64_t stamp) {
    return (CalendarNow() - stamp) / 86400;
}

} // namespace petshell
