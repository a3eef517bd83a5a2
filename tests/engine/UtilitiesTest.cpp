/*
 * Checks the engine's small helpers against fixed values: angle arithmetic, clipping, random
 * picks, ticks, dates, key state, window sizes and number parsing. Angles run 256 units to the
 * turn, so 64 is a quarter and 128 a half. Tests that depend on time or keys first construct a
 * fake, then change its fields and watch the engine function's answer follow. The random
 * generator, the TZ variable and g_ShlGlobals are process-wide, so a test that needs one sets it
 * first.
 */
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XSystem.h"
#include "platform/Chance.h"
#include "platform/Keyboard.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeKeyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// The rows pin the edges. DiffAngle adds a turn to a negative difference (5 - 10 + 256 = 251) but
// leaves 300 as it is, while MinDiffAngle takes the short way round (5 - 250 + 256 = 11).
// NormalizeAngleFunc keeps both 128 and -128 and otherwise removes whole turns: 1000 - 4 * 256 =
// -24. Inclination gives the same answer for opposite directions. MapValue takes a percentage and
// drops the fraction toward zero, so half of -7 is -3.
TEST(Angles, ArithmeticMatchesTheTable) {
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"MinDiffAngle(250, 5)", MinDiffAngle(250, 5), 11},
        {"MinDiffAngle(5, 250)", MinDiffAngle(5, 250), -11},
        {"DiffAngle(0, 300)", DiffAngle(0, 300), 300},
        {"DiffAngle(10, 5)", DiffAngle(10, 5), 251},
        {"DiffAngle(300, 44)", DiffAngle(300, 44), 0},
        {"NormalizeAngleFunc(-129)", NormalizeAngleFunc(-129), 127},
        {"NormalizeAngleFunc(129)", NormalizeAngleFunc(129), -127},
        {"NormalizeAngleFunc(384)", NormalizeAngleFunc(384), 128},
        {"NormalizeAngleFunc(-384)", NormalizeAngleFunc(-384), -128},
        {"NormalizeAngleFunc(128)", NormalizeAngleFunc(128), 128},
        {"NormalizeAngleFunc(-128)", NormalizeAngleFunc(-128), -128},
        {"NormalizeAngleFunc(1000)", NormalizeAngleFunc(1000), -24},
        {"ShortestAngle(-129)", ShortestAngle(-129), 127},
        {"ShortestAngle(200)", ShortestAngle(200), -56},
        {"ReflectAngle(30)", ReflectAngle(30), 98},
        {"ReflectAngle(0)", ReflectAngle(0), -128},
        {"ReflectAngle(-30)", ReflectAngle(-30), -98},
        {"Inclination(equal)", Inclination({3, 4}, {3, 4}), 0},
        {"Inclination(vertical)", Inclination({0, 0}, {0, 10}), 64},
        {"Inclination(up)", Inclination({0, 0}, {0, -10}), 64},
        {"Inclination(horizontal)", Inclination({0, 0}, {10, 0}), 0},
        {"Inclination(left)", Inclination({0, 0}, {-10, 0}), 0},
        {"Inclination(diagonal)", Inclination({0, 0}, {10, 10}), 32},
        {"MapValue(10, 20, 50)", MapValue(10, 20, 50), 15},
        {"MapValue(0, -7, 50)", MapValue(0, -7, 50), -3},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row by its
    // text.
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(Angles, SineAndCosineTables) {
    EXPECT_EQ(theCosTablePtr[0], 256);
    EXPECT_EQ(theSinTablePtr[0], 0);
    EXPECT_EQ(theSinTablePtr[64], 256);
    EXPECT_EQ(theCosTablePtr[64], 0);
    EXPECT_EQ(theCosTablePtr[128], -256);
    // The table pointers sit inside their arrays, which is what makes negative indexes down to
    // -128 valid.
    EXPECT_EQ(theCosTablePtr[-128], -256);
    EXPECT_EQ(theSinTablePtr[-64], -256);
    EXPECT_EQ(theCosTablePtr[32], 181); // 256 cos 45 degrees = 181.02
    EXPECT_EQ(theSinTablePtr[-32], -181);
    EXPECT_EQ(theCosTablePtr[66], -13); // -12.56 rounds half away from zero
    // Three entries past 128 exist and hold zero, so an index slightly over the half turn reads a
    // zero.
    for (int spare = 129; spare <= 131; ++spare) {
        EXPECT_EQ(theCosTablePtr[spare], 0);
        EXPECT_EQ(theSinTablePtr[spare], 0);
    }
}

TEST(Angles, ProjectAndNormalize) {
    XTPoint<int> p(100, 100);
    ProjectPoint(p, 0, 10);
    EXPECT_EQ(p, XTPoint<int>(100, 110)); // angle 0 points down
    p = {100, 100};
    ProjectPoint(p, 64, 10);
    EXPECT_EQ(p, XTPoint<int>(90, 100)); // angle 64 points left
    p = {0, 0};
    // 320 - 256 = 64, so the result matches the quarter turn above.
    ProjectPoint(p, 320, 10); // one turn past 64
    EXPECT_EQ(p, XTPoint<int>(-10, 0));
    p = {0, 0};
    ProjectPoint(p, 1000, 10); // far out of range still reads the table safely
    // 1000 comes down to -24. With table values of -142 and 213 the point is 1420 / 256 = 5 and
    // 2130 / 256 = 8.
    EXPECT_EQ(p, (XTPoint<int>(-(10 * theSinTablePtr[-24]) / 256, 10 * theCosTablePtr[-24] / 256)));

    XTPoint<int> v(3, 4);
    NormalizeVector(v, 100);
    EXPECT_EQ(v, XTPoint<int>(59, 80)); // direction 38: 100 * 153 / 256, 100 * 206 / 256
    // A zero vector has no direction, so it must come back unchanged rather than get a length of
    // 100.
    XTPoint<int> zero(0, 0);
    NormalizeVector(zero, 100);
    EXPECT_EQ(zero, XTPoint<int>(0, 0));
}

TEST(ClipRects, ClipsTheDestinationAndMovesTheSourceAlong) {
    // Each edge cut from the destination is cut from the source by the same amount: 10 on the
    // left, 5 at the top, 20 on the right (130 to 110) and 3 at the bottom (108 to 105).
    XTRect<int> bounds(0, 0, 100, 100);
    XTRect<int> destination(-10, -5, 120, 103);
    XTRect<int> source(0, 0, 130, 108);
    ClipRects(bounds, destination, source);
    EXPECT_EQ(destination, XTRect<int>(0, 0, 100, 100));
    EXPECT_EQ(source, XTRect<int>(10, 5, 110, 105));
}

TEST(Chances, RangesAndPicks) {
    EXPECT_EQ(rand2(5, 5), 5);
    // A reversed range gives back the first argument, and so does an exclusive range with no whole
    // number inside it.
    EXPECT_EQ(rand2(7, 3), 7);
    EXPECT_EQ(randNonInclusive2(4, 5), 4);
    // The fixed seed makes the 500 rounds repeat exactly from run to run.
    XSRand(99);
    for (int i = 0; i < 500; ++i) {
        int inclusive = rand2(-2, 2);
        ASSERT_GE(inclusive, -2);
        ASSERT_LE(inclusive, 2);
        int exclusive = randNonInclusive2(0, 4);
        ASSERT_GE(exclusive, 1);
        ASSERT_LE(exclusive, 3);
        int picked = PickFrom6(10, 11, 12, 13, 14, 15);
        ASSERT_GE(picked, 10);
        ASSERT_LE(picked, 15);
    }
    // The picks take the index from rand() as it stands.
    XSRand(1);                           // first draws: 41, 18467, 6334
    // Each pick uses up one draw, so these three calls must stay in this order to meet the listed
    // numbers.
    EXPECT_EQ(PickFrom2(100, 200), 200); // 41 is odd
    EXPECT_EQ(PickFrom3(1, 2, 3), 3);    // 18467 % 3 == 2
    EXPECT_EQ(PickFrom4(1, 2, 3, 4), 3); // 6334 & 3 == 2
}

TEST(Clock, TicksAreSeventeenMillisecondsAndFallBackToTheSystemCount) {
    platform::testing::FakeClock clock;
    // The two counts differ on purpose, so the tick shows which one was read: 1700 / 17 = 100 and
    // 3400 / 17 = 200. Advance moves both, which is why the fallback gives 3434 / 17 = 202.
    clock.preciseMilliseconds = 1700;
    clock.systemMilliseconds = 3400;
    EXPECT_EQ(XGetTicks(), 100u);
    clock.Advance(34);
    EXPECT_EQ(XGetTicks(), 102u);
    clock.preciseTimerServes = false;
    EXPECT_EQ(XGetTicks(), 202u);
    clock.Advance(17);
    EXPECT_EQ(XGetTicks(), 203u);

    // Randomize seeds the generator with the tick.
    Randomize();
    // The clock still stands at tick 203, so seeding with 203 by hand must repeat the same first
    // draw.
    int first = XRand();
    XSRand(203);
    EXPECT_EQ(first, XRand());
}

TEST(XDate, SetDateReplacesTheGivenParts) {
    // Midnight is worked out in local time, so the zone is fixed to make the expected seconds hold
    // on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    platform::testing::FakeClock clock;
    clock.calendarSeconds = 1781568000 + 3600 * 15; // 2026-06-16 15:00 UTC
    XDate date;
    date.SetDate(1, 15, 1998);
    EXPECT_EQ(date.time, 884822400); // 1998-01-15 00:00 UTC
    // A zero part is taken from the clock, not from the date held so far: 1998 is gone after this
    // call. The time of day drops to midnight.
    date.SetDate(0, 0, 0);
    EXPECT_EQ(date.time, 1781568000); // today at midnight
    date.SetDate(0, 1, 0);
    EXPECT_EQ(date.time, 1780272000); // the first of this month
}

TEST(KeyIsPressed, NeedsTheDeveloperSwitchTheFocusAndTheKey) {
    platform::testing::FakeKeyboard keyboard;
    CShlGlobals shell;
    g_ShlGlobals = &shell;
    keyboard.down.insert('G');
    EXPECT_FALSE(KeyIsPressed('G'));
    shell.keypressDebugStuff = true;
    EXPECT_TRUE(KeyIsPressed('G'));
    EXPECT_FALSE(KeyIsPressed('H'));
    keyboard.focused = false;
    EXPECT_FALSE(KeyIsPressed('G'));
    // The global points at a local object, so it must be cleared before that object goes out of
    // scope. Null globals count as a switch that is off.
    g_ShlGlobals = nullptr;
    EXPECT_FALSE(KeyIsPressed('G'));
}

TEST(WindowSizes, DefaultAndSmallestSizesSurroundThePlaypen) {
    EXPECT_EQ(MIN_TRACK_WIDTH - FRAME_WIDTH, 400);
    EXPECT_EQ(MIN_TRACK_HEIGHT - FRAME_HEIGHT, 350);
    EXPECT_EQ(DEFAULT_WIDTH - FRAME_WIDTH, 624);
    EXPECT_EQ(DEFAULT_HEIGHT - FRAME_HEIGHT, 420);
}

TEST(myistrstream, ReadsNumbersFromALine) {
    myistrstream line("12 -7 3.5");
    int a = 0, b = 0;
    double c = 0;
    line >> a >> b >> c;
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -7);
    EXPECT_DOUBLE_EQ(c, 3.5);
}
