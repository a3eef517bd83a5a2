#pragma once
// The program's random generator: the classic 15-bit linear congruential generator
// (seed * 214013 + 2531011, bits 16 to 30), so that every "XRand() % n" draws from
// 0..32767 exactly as the behaviour tables expect, whatever the C library does.
// Every chance decision of the program goes through it; seeding it makes a run repeatable.

constexpr int XRAND_MAX = 32767;

int XRand();
void XSRand(unsigned seed);
