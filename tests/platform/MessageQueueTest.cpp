// The window thread's queue: the order messages come in and the frame timer, which lets
// one tick wait at most and skips the ticks a busy program missed.

#include "platform/MessageQueue.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

using platform::WindowMessage;

TEST(TickTimer, OneTickWaitsAtMostAndMissedTicksAreSkipped) {
    platform::TickTimer timer;
    timer.Start(30, 1000);
    EXPECT_FALSE(timer.Due(1029));
    EXPECT_EQ(timer.Until(1010), 20u);
    ASSERT_TRUE(timer.Due(1030));
    timer.Take(1030);
    EXPECT_EQ(timer.Until(1030), 30u);
    // Taken late within the period: the next keeps the rhythm.
    ASSERT_TRUE(timer.Due(1075));
    timer.Take(1075);
    EXPECT_EQ(timer.Until(1075), 15u);
    // Four periods late: one tick, and the next a period from now.
    ASSERT_TRUE(timer.Due(1210));
    timer.Take(1210);
    EXPECT_FALSE(timer.Due(1210));
    EXPECT_EQ(timer.Until(1210), 30u);
    // The millisecond clock wraps.
    timer.Start(30, 0xFFFFFFF0u);
    EXPECT_FALSE(timer.Due(0xFFFFFFFFu));
    EXPECT_TRUE(timer.Due(14));
    timer.Stop();
    EXPECT_FALSE(timer.Due(100));
}

TEST(MessageQueue, PostedMessagesComeFirstThenQuitThenEventsThenTheTick) {
    platform::testing::FakeClock clock;
    platform::testing::FakeMainWindow window(clock, {"Kibo II", {0, 0, 100, 100}, false});
    platform::MessageQueue queue(window);
    queue.SetTimer(1003, 30);
    window.At(0, {platform::WM_PAINT, 0, 0});
    window.At(45, {platform::WM_MOVE, 0, 0});
    queue.Post({2144, 1, 0});
    queue.Post({2144, 2, 0});

    WindowMessage m;
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.wparam, 1u);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.wparam, 2u);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, platform::WM_PAINT);
    ASSERT_TRUE(queue.Get(m)); // sleeps to the tick
    EXPECT_EQ(m.message, platform::WM_TIMER);
    EXPECT_EQ(m.wparam, 1003u);
    EXPECT_EQ(clock.preciseMilliseconds, 30u);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, platform::WM_MOVE);
    EXPECT_EQ(clock.preciseMilliseconds, 45u);

    // A busy program: 100 ms pass, one tick waits.
    clock.Advance(100);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, platform::WM_TIMER);
    const uint32_t taken = clock.preciseMilliseconds;
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, platform::WM_TIMER);
    EXPECT_EQ(clock.preciseMilliseconds, taken + 30);

    queue.Post({7, 0, 0});
    queue.PostQuit(0);
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, 7u);
    EXPECT_FALSE(queue.Get(m));
    EXPECT_EQ(m.message, platform::WM_QUIT);
}

TEST(MessageQueue, AReadableDescriptorIsServedOnTheWindowThread) {
    platform::testing::FakeClock clock;
    platform::testing::FakeMainWindow window(clock, {"Kibo II", {0, 0, 100, 100}, false});
    platform::MessageQueue queue(window);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int served = 0;
    queue.Watch(pipeEnds[0], [&] {
        char byte;
        ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1);
        ++served;
        queue.Post({2144, 0, 0});
    });
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
    WindowMessage m;
    ASSERT_TRUE(queue.Get(m));
    EXPECT_EQ(m.message, 2144u);
    EXPECT_EQ(served, 1);
    queue.Unwatch(pipeEnds[0]);
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
    queue.PostQuit(0);
    EXPECT_FALSE(queue.Get(m));
    EXPECT_EQ(served, 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
