/*
 * Turns platform services into engine values: window sizes worked out once at start-up from the
 * system's frame metrics, midnight of a date in local time, and a key test that stays false unless
 * the debug setting is on.
 */
#include "engine/XSystem.h"

#include "engine/CShlGlobals.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/WindowMetrics.h"

#include <ctime>

namespace {
// Must stay above the sizes below, since initialisation within a file runs from top to bottom.
const platform::WindowFrameMetrics s_metrics = platform::SystemWindowFrameMetrics();
}

const int FRAME_WIDTH = 2 * s_metrics.sizingFrameWidth;
const int FRAME_HEIGHT =
    2 * s_metrics.sizingFrameHeight + s_metrics.menuBarHeight + s_metrics.captionHeight;
const int MIN_TRACK_WIDTH = FRAME_WIDTH + 400;
const int MIN_TRACK_HEIGHT = FRAME_HEIGHT + 350;
const int DEFAULT_WIDTH = FRAME_WIDTH + 624;
const int DEFAULT_HEIGHT = FRAME_HEIGHT + 420;

void XDate::SetDate(int month, int day, int year) {
    std::time_t now = static_cast<std::time_t>(platform::TheClock().CalendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out daylight saving for the new date instead of keeping today's.
    local.tm_isdst = -1;
    if (day > 0)
        local.tm_mday = day;
    if (month > 0)
        local.tm_mon = month - 1;
    if (year > 0)
        local.tm_year = year - 1900;
    // mktime carries days past the month's end, so 31 April becomes 1 May.
    std::time_t converted = std::mktime(&local);
    if (converted != static_cast<std::time_t>(-1)) {
        time = static_cast<int64_t>(converted);
        return;
    }
    // The calendar could not convert it: count days from New Year instead.
    std::tm newYear{};
    newYear.tm_year = local.tm_year;
    newYear.tm_mday = 1;
    newYear.tm_isdst = -1;
    std::time_t start = std::mktime(&newYear);
    int m = month > 0 ? month : local.tm_mon + 1;
    int d = day > 0 ? day : local.tm_mday;
    // Months count as 30 days here: 5 March is 2 * 30 + 4 = 64 days after New Year.
    time = static_cast<int64_t>(start + static_cast<std::time_t>(((m - 1) * 30 + d - 1)) * 86400);
}

vlbool KeyIsPressed(int virtualKey) {
    if (!g_ShlGlobals || !g_ShlGlobals->keypressDebugStuff)
        return false;
    platform::Keyboard& keyboard = platform::TheKeyboard();
    return keyboard.ProgramHasFocus() && keyboard.IsKeyDown(virtualKey);
}

vlbool IsWindowsNT() {
    return true;
}
