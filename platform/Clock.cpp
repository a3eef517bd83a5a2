/*
 * Reads the system's monotonic and calendar clocks and keeps the pointer to the clock in use,
 * which is never null because SetClock puts the system clock in its place.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {
namespace {

// Added up in 64 bits, then cut to 32, so the count wraps after about 49.7 days.
uint32_t MillisecondsOf(const timespec& t) {
    return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000u +
                                 static_cast<uint64_t>(t.tv_nsec) / 1000000u);
}

class SystemClock final : public Clock {
public:
    std::optional<uint32_t> PreciseMilliseconds() override {
        timespec now{};
        if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
            return std::nullopt;
        return MillisecondsOf(now);
    }
    uint32_t SystemMilliseconds() override {
        timespec now{};
        // This method has no way to report failure, so it falls back to the calendar clock, which
        // can jump when the time is set.
        if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
            clock_gettime(CLOCK_REALTIME, &now);
        return MillisecondsOf(now);
    }
    int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
};

SystemClock s_systemClock;
Clock* s_clock = &s_systemClock;

} // namespace

Clock& TheClock() {
    return *s_clock;
}

void SetClock(Clock* clock) {
    s_clock = clock ? clock : &s_systemClock;
}

} // namespace platform
