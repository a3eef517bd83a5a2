#pragma once
// The weighted draw by which a pet picks a trick alternative or a naughty behaviour: r from
// 0 to the sum of the strengths, then the first record whose strength covers what is left.

#include "platform/Chance.h"

#include <algorithm>
#include <cstdint>
#include <span>

// The index of the record drawn; strengths.size() - 1 at most, 0 for an empty span. A
// damaged record may hold any number: each weight counts within 0 to 100, so the sum never
// overflows and the walk always ends on one of the records.
inline int PickByStrength(std::span<const int32_t> strengths) {
    int sum = 0;
    for (int32_t s : strengths)
        sum += std::clamp<int32_t>(s, 0, 100);
    int r = XRand() % (sum + 1);
    const int count = static_cast<int>(strengths.size());
    for (int i = 0; i < count; ++i) {
        const int weight = std::clamp<int32_t>(strengths[i], 0, 100);
        if (weight >= r)
            return i;
        r -= weight;
    }
    return std::max(0, count - 1);
}
