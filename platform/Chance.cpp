/*
 * Draws from the queue of scripted results first and from the seeded generator once that is empty.
 * A queued draw returns before the generator's state is touched.
 */
#include "platform/Chance.h"

#include <algorithm>
#include <cstdint>
#include <deque>

namespace {
uint32_t s_holdrand = 1;
std::deque<int> s_queued;
} // namespace

int XRand() {
    if (!s_queued.empty()) {
        const int next = s_queued.front();
        s_queued.pop_front();
        return next;
    }
    // Unsigned overflow wraps at 32 bits, as the generator needs. Seed 1 gives state 2745024 and
    // result 41.
    s_holdrand = s_holdrand * 214013u + 2531011u;
    return static_cast<int>((s_holdrand >> 16) & 0x7FFF);
}

void XSRand(unsigned seed) {
    s_holdrand = seed;
}

namespace platform {

void QueueRandResults(std::span<const int> results) {
    for (int r : results)
        s_queued.push_back(std::clamp(r, 0, XRAND_MAX));
}

void ClearQueuedRandResults() {
    s_queued.clear();
}

int QueuedRandResults() {
    return static_cast<int>(s_queued.size());
}

} // namespace platform
