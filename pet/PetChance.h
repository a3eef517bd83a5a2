#pragma once
// The mind's chances: a draw of the program's generator below a percentage.

#include "platform/Chance.h"

inline bool PercentChance(int percent) {
    return XRand() % 100 < percent;
}
