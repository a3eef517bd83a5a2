#pragma once
// What the mind asks of the shell and the calendar: the screen-saver and adoption modes, and
// how many whole days lie behind a time stamp of the pet's record.

#include "engine/CShlGlobals.h"
#include "platform/Clock.h"

#include <cstdint>

namespace petshell {

inline bool InScreenSaver() {
    return g_ShlGlobals && g_ShlGlobals->screenSaverRunning;
}

inline bool InAdoptionMode() {
    return g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::Adoption;
}

inline int64_t CalendarNow() {
    return platform::TheClock().CalendarSeconds();
}

// Whole days (truncated) from stamp to now.
inline int64_t WholeDaysSince(int64_t stamp) {
    return (CalendarNow() - stamp) / 86400;
}

} // namespace petshell
