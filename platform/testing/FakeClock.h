/*
 * Backs the Clock interface with public fields, so code under test reads whatever a test has set
 * or advanced.
 */
#pragma once

#include "platform/Clock.h"

namespace platform::testing {

// A clock that moves only when told to; installs itself for its lifetime.
class FakeClock final : public Clock {
public:
    FakeClock() { SetClock(this); }
    ~FakeClock() override { SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::optional<uint32_t> PreciseMilliseconds() override;
    uint32_t SystemMilliseconds() override { return systemMilliseconds; }
    int64_t CalendarSeconds() override { return calendarSeconds; }

    // Moves both millisecond counts by the same step and leaves calendarSeconds alone, which a
    // test sets by itself. The counts are unsigned and wrap to 0 past 4294967295.
    void Advance(uint32_t milliseconds) {
        preciseMilliseconds += milliseconds;
        systemMilliseconds += milliseconds;
    }

    uint32_t preciseMilliseconds = 0;
    uint32_t systemMilliseconds = 0;
    bool preciseTimerServes = true;
    int64_t calendarSeconds = 0;
};

} // namespace platform::testing
