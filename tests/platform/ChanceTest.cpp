#include "platform/Chance.h"

#include <gtest/gtest.h>

TEST(Chance, FollowsTheClassicFifteenBitSequence) {
    XSRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(XRand(), value);
}

TEST(Chance, SameSeedSameRunAndStaysWithinRange) {
    XSRand(12345);
    int first[50];
    for (int& value : first) {
        value = XRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, XRAND_MAX);
    }
    XSRand(12345);
    for (int value : first)
        EXPECT_EQ(XRand(), value);
}
