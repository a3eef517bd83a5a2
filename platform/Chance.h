#pragma once
// The program's random generator: the classic 15-bit linear congruential generator
// (seed * 214013 + 2531011, bits 16 to 30), so that every "XRand() % n" draws from
// 0..32767 exactly as the behaviour tables expect, whatever the C library does.
// Every chance decision of the program goes through it; seeding it makes a run repeatable.

#include <span>

constexpr int XRAND_MAX = 32767;

int XRand();
void XSRand(unsigned seed);

namespace platform {

// Scripted draws for tests and scenarios: the next results of XRand, taken in order before
// the generator runs (each kept within 0..XRAND_MAX). The seeded sequence goes on where it
// was once they are used up.
void QueueRandResults(std::span<const int> results);
void ClearQueuedRandResults();
int QueuedRandResults();

} // namespace platform
