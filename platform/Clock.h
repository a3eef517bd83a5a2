#pragma once
// Time sources of the program: the millisecond timers that drive the frame tick and the
// calendar clock of time stamps. Tests swap in a manual clock.

#include <cstdint>
#include <optional>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of the precise monotonic timer (wrapping at 32 bits), or nothing when
    // that timer cannot serve.
    virtual std::optional<uint32_t> PreciseMilliseconds() = 0;
    // Milliseconds of the coarse system tick count; always available.
    virtual uint32_t SystemMilliseconds() = 0;
    // Calendar time in seconds since 1970 (UTC).
    virtual int64_t CalendarSeconds() = 0;
};

// The clock in use: the system's unless a test has installed its own.
Clock& TheClock();
// Installs a clock (not owned); null restores the system clock.
void SetClock(Clock* clock);

} // namespace platform
