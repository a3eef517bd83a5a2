/*
 * Checks that a seed fixes the run of values XRand gives, and that queued results are handed out
 * ahead of that run without using it up. The seed and the queue outlive a single call, so each
 * test seeds first and the last one leaves the queue empty.
 */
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

TEST(Chance, ScriptedDrawsComeFirstThenTheSeededRunGoesOnWhereItWas) {
    XSRand(1);
    EXPECT_EQ(XRand(), 41);
    // 99999 and -3 lie outside the range on either side and come back as XRAND_MAX and 0.
    const int scripted[] = {7, 99999, -3};
    platform::QueueRandResults(scripted);
    EXPECT_EQ(platform::QueuedRandResults(), 3);
    EXPECT_EQ(XRand(), 7);
    EXPECT_EQ(XRand(), XRAND_MAX); // kept within range
    EXPECT_EQ(XRand(), 0);
    EXPECT_EQ(XRand(), 18467); // the seeded run, not disturbed by the scripted draws
    platform::QueueRandResults(scripted);
    // All three queued values go unused, so the next draw is the third of seed 1, after 41 and
    // 18467.
    platform::ClearQueuedRandResults();
    EXPECT_EQ(XRand(), 6334);
}
