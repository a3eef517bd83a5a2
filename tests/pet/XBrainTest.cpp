// A drive by its kind, on a fake clock: plain, stepping toward a centre, a periodic curve
// and a square wave.

#include "pet/XBrain.h"
#include "platform/testing/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// Clock readings below are mostly whole multiples of this: tick 149 is set at 2533 ms and tick 150
// at 2550 ms.
constexpr uint32_t kTickMs = 17;
// A periodicity of 10 comes to 600 ticks, so a unit is 60 ticks and lasts 1020 ms on this clock,
// not an even 1000.
constexpr uint32_t kUnitMs = XBrain::kTicksPerUnit * kTickMs; // one second of the drives

TEST(XBrain, KeepsItsValueWithinZeroToOneHundredAndTheDerivativeFollowsUpdatesOnly) {
    XBrain brain;
    EXPECT_EQ(brain.GetVal(), 50);
    brain.SetVal(150);
    EXPECT_EQ(brain.GetVal(), 100);
    brain.SetVal(-5);
    EXPECT_EQ(brain.GetVal(), 0);
    // No Update has run, so the setters left the previous value at its starting 50 and the result
    // is 0 - 50.
    EXPECT_EQ(brain.GetDerivative(), -50); // the previous value is still the first 50
    brain.Increment(30);
    brain.Decrement(10);
    EXPECT_EQ(brain.GetVal(), 20);
    brain.SetCenterVal(140);
    EXPECT_EQ(brain.GetCenterVal(), 100);
}

TEST(XBrain, CenteringStepsOnePointTowardTheCentrePerRate) {
    platform::testing::FakeClock clock;
    XBrain settled;
    settled.InitBrain(kBrainCentering, 0);
    settled.SetVal(40);
    settled.SetCenterVal(40);
    settled.SetCenteringRate(30);
    // A hundred units pass the rate of 30 more than once, so a step taken while already at the
    // centre would show.
    for (int i = 0; i < 100; ++i, clock.Advance(kUnitMs))
        settled.Update();
    EXPECT_EQ(settled.GetVal(), 40);

    clock.preciseMilliseconds = kTickMs; // just past the first step tick
    XBrain tired;
    tired.InitBrain(kBrainCentering, 0);
    tired.SetVal(100);
    tired.SetCenterVal(0);
    tired.SetCenteringRate(30);
    tired.Update();
    EXPECT_EQ(tired.GetVal(), 99);
    // Update keeps 100 as the previous value before it steps, so this is 99 - 100 and not 99 - 50.
    EXPECT_EQ(tired.GetDerivative(), -1);
    // The clock now reads 29597 ms, tick 1741, which is short of tick 1800. The next advance
    // brings it to tick 1802.
    clock.Advance(29 * kUnitMs);
    tired.Update();
    EXPECT_EQ(tired.GetVal(), 99); // 30 seconds have not passed
    clock.Advance(kUnitMs + kTickMs);
    tired.Update();
    EXPECT_EQ(tired.GetVal(), 98);
}

TEST(XBrain, SquareWaveIsOnForItsDutyShareOfEachPeriod) {
    platform::testing::FakeClock clock;
    XBrain wave;
    wave.InitBrain(kBrainSquareWave, 4);
    wave.SetPeriodicity(10);       // 600 ticks
    wave.SetPeriodicityWeight(25); // on for the first 150
    // The ticks stand on both sides of each edge: 149 and 150 where the duty share ends, 599 and
    // 600 where the period starts over, and 750, which is 600 + 150, where the second share ends.
    const struct {
        uint32_t tick;
        int value;
    } cases[] = {{0, 100}, {149, 100}, {150, 0}, {599, 0}, {600, 100}, {749, 100}, {750, 0}};
    for (const auto& c : cases) {
        clock.preciseMilliseconds = c.tick * kTickMs;
        wave.Update();
        EXPECT_EQ(wave.GetVal(), c.value) << "tick " << c.tick;
    }
}

TEST(XBrain, PeriodicCurvePassesThroughTheValueItIsSetTo) {
    platform::testing::FakeClock clock;
    // Tick 12345 is 345 ticks into a period of 1200, so the curve cannot pass merely by starting
    // at phase zero.
    clock.preciseMilliseconds = 12345 * kTickMs;
    XBrain curve;
    curve.InitBrain(kBrainPeriodic, 3);
    curve.SetPeriodicity(20);
    curve.SetPeriodicityWeight(50);
    // SetVal has to shift the curve in time so that the present tick falls on the wanted value.
    // Rounding may cost one point.
    for (int value : {0, 25, 50, 80, 100}) {
        curve.SetVal(value);
        curve.Update();
        EXPECT_NEAR(curve.GetVal(), value, 1) << value;
    }
    // Half a period later the curve is on the other side of the middle.
    curve.SetVal(80);
    clock.Advance(10 * kUnitMs);
    curve.Update();
    EXPECT_NEAR(curve.GetVal(), 20, 1);
}

TEST(XBrain, APeriodOrShapeOfZeroOrLessLeavesTheValueAlone) {
    platform::testing::FakeClock clock;
    for (auto [type, period, weight] :
         {std::tuple{kBrainPeriodic, 0, 50}, std::tuple{kBrainPeriodic, 10, 0},
          std::tuple{kBrainPeriodic, -3, -1}, std::tuple{kBrainSquareWave, 0, 50}}) {
        XBrain brain;
        brain.InitBrain(type, 0);
        brain.SetPeriodicity(period);
        brain.SetPeriodicityWeight(weight);
        // 37 is neither the starting 50 nor the 0 or 100 of a square wave, so a recomputed value
        // would stand out.
        brain.SetVal(37);
        clock.Advance(1000);
        brain.Update();
        EXPECT_EQ(brain.GetVal(), 37) << type << " " << period << " " << weight;
    }
}

} // namespace
