// The motion of a thrown object: friction, sub-pixel steps, bounces with their jitter,
// sounds and events, prediction from the position history and clipping to the playpen.
#include "engine/XMath.h"
#include "platform/Chance.h"
#include "tests/orbo/OrboWorld.h"

#include <cmath>

namespace orbotest {
namespace {

// Sets a ball's speed, angle and rectangle by hand, runs single frames of DoPhysics or Update, and
// compares the new position, speed and angle with values worked out from friction 0.85 and the
// bounce percent. Ball gives the tests a toy that keeps half its speed at an edge. Tests that need
// an exact angle set the spin to 0, or a value too small to matter, since a bounce otherwise turns
// the angle at random. The screen is 320 by 240, as the clipping test shows.
class Motion : public OrboWorld {
protected:
    TestToy* Ball(XTRect<int> r = XTRect<int>(100, 100, 120, 120)) {
        TestToy* t = Toy(r);
        t->SetAdjValue(kAdjBounce, 50);
        return t;
    }
};

TEST_F(Motion, FrictionSlowsEachFrameAndStopsBelowHalfAPixel) {
    // The default rectangle is centred on (110, 110), the y that the last check expects unchanged.
    TestToy* ball = Ball();
    ball->SetAdjValue(kAdjBounce, 100); // the edges take no speed here
    ball->SetSpin(0);
    ball->SetVelocity(100.0, 0.0);
    const int start = ball->GetDrawPoint().x;
    ball->DoPhysics();
    EXPECT_EQ(ball->GetDrawPoint().x, start + 85);
    ball->DoPhysics();
    // Friction is applied once a frame: 100 x 0.85 = 85, then 85 x 0.85 = 72.25.
    EXPECT_DOUBLE_EQ(ball->GetSpeed(), 72.25);
    double before = ball->GetSpeed();
    while (ball->GetSpeed() != 0) {
        // Taken ahead of the frame, so after the loop this is the speed that the stopping frame
        // started from.
        before = ball->GetSpeed();
        ball->DoPhysics();
    }
    // It stopped in the first frame whose speed before friction was below 0.5.
    EXPECT_LT(before, 0.5);
    // Dividing by 0.85 gives the speed one frame earlier, which was still at least 0.5, so the
    // ball did not stop a frame late.
    EXPECT_GE(before / 0.85, 0.5);
    EXPECT_EQ(ball->GetDrawPoint().y, 110);
}

TEST_F(Motion, SubPixelStepsKeepTheFraction) {
    TestToy* ball = Ball();
    ball->SetFriction(1.0);
    ball->SetVelocity(0.75, 0.0);
    const int start = ball->GetDrawPoint().x;
    for (int i = 0; i < 8; ++i)
        ball->DoPhysics();
    EXPECT_EQ(ball->GetDrawPoint().x - start, 6); // 8 x 0.75, nothing lost

    // 0.375 a frame: one pixel every second or third frame.
    const int from = ball->GetDrawPoint().x;
    int last = from;
    int still = 0;
    for (int i = 0; i < 16; ++i) {
        // Moves the ball without friction or edges; 16 x 0.375 = 6 pixels in all.
        ball->SmoothPolarOffset(0.375, 0.0);
        const int step = ball->GetDrawPoint().x - last;
        last = ball->GetDrawPoint().x;
        EXPECT_TRUE(step == 0 || step == 1);
        still = step == 0 ? still + 1 : 0;
        // Three steps add up to 1.125 pixels, so a third still frame in a row would mean that a
        // fraction was lost.
        EXPECT_LE(still, 2);
    }
    EXPECT_EQ(last - from, 6);
}

TEST_F(Motion, ABounceOffTheRightEdgeReflectsAndLosesSpeed) {
    TestPet* dog = Pet(kTypeDog);
    // The right side starts at 310 and would move by 85 to 395, well past the edge at 320.
    TestToy* ball = Ball(XTRect<int>(290, 100, 310, 120));
    ball->SetVelocity(100.0, 0.0);
    ball->DoPhysics();
    EXPECT_TRUE(ball->JustBounced());
    EXPECT_EQ(ball->GetDrawRect().right, kWidth); // pushed back inside
    EXPECT_DOUBLE_EQ(ball->GetSpeed(), 85 * 0.5);
    // The jitter may carry the angle past pi, where it wraps to just above -pi, so its size is
    // compared.
    EXPECT_NEAR(std::fabs(ball->GetAngle()), M_PI, 0.5 + 1e-9); // within the spin jitter
    ASSERT_EQ(dog->events.size(), 1u);
    EXPECT_EQ(dog->events[0].event, kEventBounced);
    EXPECT_EQ(dog->events[0].subject, ball);
    EXPECT_EQ(dog->events[0].object, cursor);
    ASSERT_EQ(desktop->sounds.size(), 1u); // material 0, sound 5
    EXPECT_GE(desktop->sounds[0], 27);
    EXPECT_LE(desktop->sounds[0], 29);
}

TEST_F(Motion, ASlowBounceSoundsButTellsNoPetAndNoBouncePercentStops) {
    TestPet* dog = Pet(kTypeDog);
    // The right side would go from 315 to 332. The 8.5 left after this bounce is too slow for an
    // event, while the 42.5 of the previous test is told to the pets.
    TestToy* ball = Ball(XTRect<int>(295, 100, 315, 120));
    ball->SetVelocity(20.0, 0.0); // 17 after friction, 8.5 after the bounce
    ball->DoPhysics();
    EXPECT_TRUE(ball->JustBounced());
    EXPECT_TRUE(dog->events.empty());
    EXPECT_EQ(desktop->sounds.size(), 1u);

    // With 0 percent the bounce leaves 17 x 0 = 0, and the next frame must leave the resting ball
    // against the edge.
    ball->SetAdjValue(kAdjBounce, 0);
    ball->SetDrawRect(XTRect<int>(295, 100, 315, 120), false);
    ball->SetVelocity(20.0, 0.0);
    ball->DoPhysics();
    EXPECT_EQ(ball->GetSpeed(), 0);
    ball->DoPhysics();
    EXPECT_EQ(ball->GetDrawRect().right, kWidth);
}

// Overhanging an edge is not enough for a bounce: after the frame the right side is at 321, still
// one pixel outside, but the ball is moving inwards.
TEST_F(Motion, AnObjectPartlyOutsideButMovingInIsLeftAlone) {
    TestToy* ball = Ball(XTRect<int>(310, 100, 330, 120));
    ball->SetVelocity(10.0, M_PI);
    ball->DoPhysics();
    EXPECT_FALSE(ball->JustBounced());
    EXPECT_DOUBLE_EQ(ball->GetAngle(), M_PI);
    EXPECT_EQ(ball->GetDrawRect().left, 301); // 8.5 truncated to 9, the half owed back
}

TEST_F(Motion, EveryEdgeReflectsItsOwnDirection) {
    struct Case {
        XTRect<int> rect;
        double angle;
        double reflected;
    };
    // Angles grow downwards, as y does. The side edges turn an angle a into pi - a, the top and
    // bottom edges into -a. Each ball starts 2 pixels from its edge and moves 8.5 x cos 45
    // degrees, about 6, so it crosses in one frame.
    const Case cases[] = {
        {{2, 100, 22, 120}, M_PI * 0.75, M_PI * 0.25},     // left
        {{298, 100, 318, 120}, M_PI * 0.25, M_PI * 0.75},  // right
        {{100, 2, 120, 22}, -M_PI * 0.25, M_PI * 0.25},    // top
        {{100, 218, 120, 238}, M_PI * 0.25, -M_PI * 0.25}, // bottom
    };
    for (const Case& c : cases) {
        TestToy* ball = Ball(c.rect);
        ball->SetSpin(0);
        ball->SetVelocity(10.0, c.angle);
        ball->DoPhysics();
        EXPECT_TRUE(ball->JustBounced()) << c.angle;
        EXPECT_NEAR(ball->GetAngle(), c.reflected, 1e-9);
        const XTRect<int> r = ball->GetDrawRect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight);
    }
}

TEST_F(Motion, TheSpinJitterStaysInItsRangeAndATinySpinChangesNothing) {
    TestToy* ball = Ball();
    for (int i = 0; i < 50; ++i) {
        // Put back for each pass, so that the step of 17 pixels crosses the right edge again.
        ball->SetDrawRect(XTRect<int>(295, 100, 315, 120), false);
        ball->SetSpin(0.2);
        ball->SetVelocity(20.0, 0.0);
        ball->DoPhysics();
        // The remainder folds the difference into -pi to pi: an angle of -3.1 counts as about 0.04
        // past pi, not as 6.24 below it. Spin 0.2 allows half of itself to either side.
        const double off = std::remainder(ball->GetAngle() - M_PI, 2 * M_PI);
        EXPECT_GE(off, -0.1 - 1e-9);
        EXPECT_LT(off, 0.1);
    }
    // Below 0.001 there is no range of steps: the reflected angle stays as it is.
    ball->SetDrawRect(XTRect<int>(295, 100, 315, 120), false);
    ball->SetSpin(0.0004);
    ball->SetVelocity(20.0, 0.0);
    ball->DoPhysics();
    EXPECT_TRUE(ball->JustBounced());
    EXPECT_DOUBLE_EQ(ball->GetAngle(), M_PI);
}

TEST_F(Motion, VelocityAsSpeedAndAngleOrAsAVector) {
    TestToy* ball = Ball();
    XTPoint<double> v = ball->SetVelocity(2.0, M_PI / 2);
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 2, 1e-12);
    ball->SetVelocity(XTPoint<int>(3, -4));
    EXPECT_DOUBLE_EQ(ball->GetSpeed(), 5);
    EXPECT_DOUBLE_EQ(ball->GetAngle(), std::atan2(-4.0, 3.0));
    // A zero vector has no direction; the angle becomes 0 instead of keeping the earlier one.
    ball->SetVelocity(XTPoint<int>(0, 0));
    EXPECT_EQ(ball->GetAngle(), 0);
    // Components are taken at single precision.
    ball->SetVelocity(XTPoint<double>(0.1, 0));
    EXPECT_EQ(ball->GetSpeed(), static_cast<double>(0.1f));
    ball->SetVelocity(XTPoint<int>(3, 0));
    ball->AddVelocity(XTPoint<double>(0, 4));
    EXPECT_DOUBLE_EQ(ball->GetSpeed(), 5);
    // Speed 5 at angle pi is (-5, 0), which turns (3, 4) into (-2, 4).
    ball->AddVelocity(5.0, M_PI);
    EXPECT_NEAR(ball->GetVelocity().x, -2, 1e-6);
    EXPECT_NEAR(ball->GetVelocity().y, 4, 1e-6);
}

TEST_F(Motion, TheFuturePointContinuesAStraightLine) {
    TestToy* ball = Ball(XTRect<int>(0, 100, 20, 120));
    ball->SetFriction(1.0);
    ball->SetVelocity(7.0, M_PI / 4);
    for (int i = 0; i < 10; ++i)
        ball->Update(false);
    // Point 0 of the history is the newest and point 1 the one before it, so their difference is
    // the last step.
    const XTPoint<double> now = ball->GetHistoryPoint(0);
    const XTPoint<double> step(now.x - ball->GetHistoryPoint(1).x,
                               now.y - ball->GetHistoryPoint(1).y);
    const XTPoint<int> future = ball->GetFuturePoint(3);
    EXPECT_NEAR(future.x, static_cast<int>(now.x + 3 * step.x), 1);
    EXPECT_NEAR(future.y, static_cast<int>(now.y + 3 * step.y), 1);
    EXPECT_EQ(ball->GetFuturePoint(0),
              XTPoint<int>(static_cast<int>(now.x), static_cast<int>(now.y)));
}

TEST_F(Motion, TheFuturePointOfAWobblyPathTurnsTheShortWayRound) {
    // Moving right with a one-pixel wobble: the steps' angles lie either side of pi.
    TestToy* ball = Ball(XTRect<int>(0, 100, 20, 120));
    // The ball is placed by hand: x runs from 20 to 110 and y swaps between 110 and 111, ending on
    // (110, 111).
    for (int i = 0; i < 10; ++i) {
        ball->SetDrawPoint(XTPoint<int>(20 + 10 * i, 110 + i % 2), false);
        ball->Update(false);
    }
    // Three more steps of the newest one, (10, 1), with hardly any turn.
    const XTPoint<int> future = ball->GetFuturePoint(3);
    EXPECT_NEAR(future.x, 110 + 30, 2);
    EXPECT_NEAR(future.y, 111 + 3, 2);
}

TEST_F(Motion, WildSpeedsAndAnglesNeitherHangNorLeaveTheScreen) {
    TestToy* ball = Ball();
    ball->SetSpeed(std::nan(""));
    ball->DoPhysics();
    EXPECT_EQ(ball->GetSpeed(), 0);
    EXPECT_EQ(ball->GetDrawRect(), XTRect<int>(100, 100, 120, 120));

    // Taking 2 pi from 1e300 leaves the same double, so a loop that folds the angle turn by turn
    // would never end; HUGE_VAL is infinity.
    for (double angle : {1e300, -1e18, HUGE_VAL}) {
        ball->SetVelocity(5.0, angle);
        ball->DoPhysics();
        EXPECT_GE(ball->GetAngle(), -M_PI) << angle;
        EXPECT_LE(ball->GetAngle(), M_PI) << angle;
    }

    // The distance is far beyond a 32-bit int, yet the ball has to end up against the edge.
    ball->SetVelocity(1e12, 0.0);
    ball->DoPhysics();
    EXPECT_EQ(ball->GetDrawRect().right, kWidth);
}

TEST_F(Motion, ClippingKeepsTheObjectOnTheScreenWithItsGrabRectangle) {
    TestToy* ball = Ball(XTRect<int>(310, 230, 350, 270));
    ball->SetGrabRect(XTRect<int>(320, 240, 330, 250));
    ball->ClipToPlaypen();
    // Both rectangles move by (-30, -30), so the grab rectangle keeps its place within the object.
    EXPECT_EQ(ball->GetDrawRect(), XTRect<int>(280, 200, 320, 240));
    EXPECT_EQ(ball->GetGrabRect(), XTRect<int>(290, 210, 300, 220));

    // Larger than the screen: aligned to the left and top edges.
    ball->SetDrawRect(XTRect<int>(-50, -50, 400, 300), false);
    ball->ClipToPlaypen();
    EXPECT_EQ(ball->GetDrawRect(), XTRect<int>(0, 0, 450, 350));

    // Once clipping is off, a rectangle wholly outside the screen stays as it was set.
    ball->SetClipable(false);
    ball->SetDrawRect(XTRect<int>(-50, -50, 0, 0), true);
    EXPECT_EQ(ball->GetDrawRect(), XTRect<int>(-50, -50, 0, 0));
}

} // namespace
} // namespace orbotest
