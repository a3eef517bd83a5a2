/*
 * Serves the settable precise count, or no value once preciseTimerServes is cleared.
 */
#include "platform/testing/FakeClock.h"

namespace platform::testing {

std::optional<uint32_t> FakeClock::PreciseMilliseconds() {
    if (!preciseTimerServes)
        return std::nullopt;
    return preciseMilliseconds;
}

} // namespace platform::testing
