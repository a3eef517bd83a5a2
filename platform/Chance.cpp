#include "platform/Chance.h"

#include <cstdint>

namespace {
uint32_t s_holdrand = 1;
}

int XRand() {
    s_holdrand = s_holdrand * 214013u + 2531011u;
    return static_cast<int>((s_holdrand >> 16) & 0x7FFF);
}

void XSRand(unsigned seed) {
    s_holdrand = seed;
}
