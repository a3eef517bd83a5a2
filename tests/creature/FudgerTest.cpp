#include "creature/Fudger.h"
#include "creature/FudgerTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Expected values below are worked from the smoother's formulas frame by frame; the first
// frames of each table are traced in the comments.

namespace {

// Feeds each result back as the next frame's input, as an owner does with its own value.
std::vector<int32_t> Follow(Fudger& fudger, int32_t start, int frames) {
    std::vector<int32_t> out;
    int32_t v = start;
    for (int i = 0; i < frames; ++i)
        out.push_back(v = fudger.Update(v));
    return out;
}

// Feeds the same input every frame, as an owner whose parameter comes from elsewhere.
std::vector<int32_t> Hold(Fudger& fudger, int32_t input, int frames) {
    std::vector<int32_t> out;
    for (int i = 0; i < frames; ++i)
        out.push_back(fudger.Update(input));
    return out;
}

Fudger Aimer(FudgeMode mode, int32_t rate, int32_t steps, int32_t ease, int32_t lookAhead,
             int32_t target) {
    Fudger f;
    f.InitFudger("test", mode);
    f.SetDefaultAimRate(rate, steps, ease, lookAhead);
    f.SetAimTarget(target);
    return f;
}

using Values = std::vector<int32_t>;

} // namespace

TEST(FudgerPassThrough, UpdateIsUnclampedWhileInternalUpdateClamps) {
    Fudger f;
    f.SetLowerLim(-70);
    f.SetUpperLim(70);
    EXPECT_EQ(f.GetFudgerType(), kFudgeNone);
    EXPECT_EQ(f.Update(100), 100);
    EXPECT_EQ(f.InternalUpdate(100), 70);
    EXPECT_EQ(f.InternalUpdate(-90), -70);
    EXPECT_EQ(f.GetCurVal(), -70);
}

TEST(FudgerPassThrough, SetFudgerNowAnswersOnceThenPassesInput) {
    Fudger f;
    f.SetDriftTarget(4);
    f.SetFudgerNow(5);
    EXPECT_EQ(f.GetFudgerType(), kFudgeNone);
    EXPECT_EQ(f.Update(40), 5);
    EXPECT_EQ(f.GetSpeed(), 5 - 40);
    EXPECT_EQ(f.Update(41), 41);
    EXPECT_EQ(f.Update(-3), -3);
}

TEST(FudgerPassThrough, SuspendTwiceResumeOnceRestoresTheDirective) {
    Fudger f;
    f.SetDriftTarget(3);
    f.Suspend();
    f.Suspend();
    EXPECT_EQ(f.GetFudgerType(), kFudgeSuspended);
    EXPECT_EQ(f.Update(10), 10); // suspended: the input, clamped
    f.Resume();
    EXPECT_EQ(f.GetFudgerType(), kFudgeDrift);
    EXPECT_EQ(f.Update(10), 13);
    f.Resume(); // not suspended: nothing changes
    EXPECT_EQ(f.GetFudgerType(), kFudgeDrift);
}

TEST(FudgerAim, LinearAimAcceleratesBrakesAndSettles) {
    // Rate 1000: top speed 10, acceleration 10/3, ease 0.9, no look-ahead.
    // Frame 1: velocity 0 -> 3.33, result 3, velocity 3.0. Frame 2: braking distance 3, the
    // target is beyond 3..6, velocity 6.33, result 9. Frame 11 (from 88, velocity 9):
    // braking distance 9 + 5.67 + 2.33 = 17 reaches 100, brake to 5.67, result 94. Frame 13
    // (96, velocity 1.59): 100 lies within 97.59 +- 3.33, arrived.
    Fudger f = Aimer(kFudgeLinear, 1000, 3, 90, 0, 100);
    EXPECT_EQ(Follow(f, 0, 15),
              (Values{3, 9, 18, 28, 38, 48, 58, 68, 78, 88, 94, 96, 100, 100, 100}));
    EXPECT_EQ(f.GetVelocity(), 0.0);
    EXPECT_EQ(f.GetFudgerType(), kFudgeAim); // keeps holding the target
}

TEST(FudgerAim, LookAheadShortensTheBrakingDistance) {
    // Look-ahead 2 divides the braking distance by 3: from 88 it sees only 17/3 ahead, keeps
    // accelerating, overshoots to 106 and comes back.
    Fudger f = Aimer(kFudgeLinear, 1000, 3, 90, 2, 100);
    EXPECT_EQ(Follow(f, 0, 16),
              (Values{3, 9, 18, 28, 38, 48, 58, 68, 78, 88, 98, 104, 106, 104, 100, 100}));
}

TEST(FudgerAim, SmallRateAccelerationIsRaisedToOne) {
    // Rate 200 over 3 steps would accelerate by 0.67; raised to 1.0. Ease 1 keeps the
    // velocity: 1, then 2 (the top speed), so 1, 3, 5, 7.
    Fudger f = Aimer(kFudgeLinear, 200, 3, 100, 0, 100);
    EXPECT_EQ(Follow(f, 0, 4), (Values{1, 3, 5, 7}));
    // A negative rate is taken as its size.
    Fudger g = Aimer(kFudgeLinear, -200, 3, 100, 0, 100);
    EXPECT_EQ(Follow(g, 0, 4), (Values{1, 3, 5, 7}));
}

TEST(FudgerAim, AngleTurnsTheShortWayThroughZero) {
    // 250 is -6: the target 5 lies 11 ahead. Frame 1: 250 + 3.33 -> 253, normalised -3.
    Fudger f = Aimer(kFudgeAngle, 1000, 3, 90, 0, 5);
    EXPECT_EQ(Follow(f, 250, 5), (Values{-3, 3, 5, 5, 5}));
}

TEST(FudgerAim, AngleAcrossTheHalfTurnBrakesLikeALinearAim) {
    // 88 to -128 is 40 ahead through 128; it must move exactly as a linear aim from 88 to
    // 128 does. Judged on the raw target it would not brake before the wrap and would swing
    // 16 past the target, back and forth across it.
    Fudger angle = Aimer(kFudgeAngle, 1000, 3, 90, 0, -128);
    Fudger linear = Aimer(kFudgeLinear, 1000, 3, 90, 0, 128);
    EXPECT_EQ(Follow(angle, 88, 9), (Values{91, 97, 106, 116, 122, 124, -128, -128, -128}));
    EXPECT_EQ(Follow(linear, 88, 9), (Values{91, 97, 106, 116, 122, 124, 128, 128, 128}));
}

TEST(FudgerAim, TargetOnALimitStopsThereWithoutVelocity) {
    Fudger f = Aimer(kFudgeLinear, 1000, 3, 90, 0, 100);
    f.SetUpperLim(50);
    EXPECT_EQ(Follow(f, 0, 8), (Values{3, 9, 18, 28, 38, 48, 50, 50}));
    EXPECT_EQ(f.GetVelocity(), 0.0);
}

TEST(FudgerAim, DisabledAimingAndUnconfiguredFudgersPassTheInput) {
    Fudger disabled = Aimer(kFudgeLinear, 1000, 3, 90, 0, 100);
    disabled.DisableAiming();
    EXPECT_EQ(Hold(disabled, 7, 3), (Values{7, 7, 7}));
    disabled.EnableAiming();
    EXPECT_EQ(disabled.Update(7), 10);

    // Never given aim rates: no speed, so it stays where it is (and divides by nothing).
    Fudger bare;
    bare.SetAimTarget(100);
    EXPECT_EQ(Hold(bare, 7, 3), (Values{7, 7, 7}));
}

TEST(FudgerAim, ResetRestoresDefaultsAndTheDefaultTarget) {
    Fudger f = Aimer(kFudgeLinear, 1000, 3, 90, 0, 100);
    f.SetAimRate(5000);
    f.SetDefaultAimTarget(100);
    f.SetDriftTarget(1);
    f.Reset();
    EXPECT_EQ(f.GetFudgerType(), kFudgeAim);
    EXPECT_EQ(f.GetTarget(), 100);
    EXPECT_EQ(Follow(f, 0, 3), (Values{3, 9, 18})); // rate 1000 again, not 5000

    f.SetDefaultAimTarget(Fudger::kNoDefaultAimTarget);
    f.Reset();
    EXPECT_EQ(f.GetFudgerType(), kFudgeNone);
}

TEST(FudgerDrift, AddsItsStepEveryFrame) {
    Fudger linear;
    linear.SetDriftTarget(7);
    EXPECT_EQ(Follow(linear, 0, 4), (Values{7, 14, 21, 28}));
    // An angle drifts round the turn: 100 + 50 = 150 is -106.
    Fudger angle;
    angle.InitFudger("angle", kFudgeAngle);
    angle.SetDriftTarget(50);
    EXPECT_EQ(Follow(angle, 100, 4), (Values{-106, -56, -6, 44}));
    // Near the int range it stops at the top instead of wrapping round.
    Fudger big;
    big.SetDriftTarget(1000);
    EXPECT_EQ(big.Update(2147483000), Fudger::kInitialUpperLimit);
}

TEST(FudgerAlign, SpreadsTheDifferenceOverTheSteps) {
    // 0 aligned to 10 over 4 steps: step 2.5, accumulator 2.5, 5, 7.5, 10, truncated 2, 5,
    // 7, 10: shifts 2, 3, 2, 3 on an unchanged input, then the directive ends.
    Fudger f;
    f.SetCurVal(0);
    f.SetupAlign(10);
    f.AlignOverStepsGo(4);
    EXPECT_EQ(f.GetFudgerType(), kFudgeAlign);
    EXPECT_EQ(Hold(f, 0, 5), (Values{2, 3, 2, 3, 0}));
    EXPECT_EQ(f.GetFudgerType(), kFudgeNone);
}

TEST(FudgerAlign, EveryModeLandsOnTheAlignValue) {
    struct Case {
        FudgeMode mode;
        int32_t from, to, steps;
        Values frames;
    };
    const Case cases[] = {
        // Linear: 40 to 0 over 5, -8 a frame.
        {kFudgeLinear, 40, 0, 5, {32, 24, 16, 8, 0, 0}},
        // Angle: 120 to -120 is 16 through 128, 3.2 a frame: 3, 3, 3, 3, 4.
        {kFudgeAngle, 120, -120, 5, {123, 126, -127, -124, -120, -120}},
        // The head rotation's mode takes the difference linearly: -240 over 3.
        {kFudgeAngleLinear, 120, -120, 3, {40, -40, -120, -120, -120, -120}},
    };
    for (const Case& c : cases) {
        Fudger f;
        f.InitFudger("align", c.mode);
        f.SetCurVal(c.from);
        f.SetupAlign(c.to);
        f.AlignOverStepsGo(c.steps);
        EXPECT_EQ(Follow(f, c.from, 6), c.frames) << "mode " << c.mode;
    }
}

TEST(FudgerAlign, SmallDifferencesAndDegenerateStepCounts) {
    // 1 over 10 steps: the summed tenths come to 0.9999..., yet the last step delivers the
    // unit.
    Fudger tenths;
    tenths.SetupAlign(1);
    tenths.AlignOverStepsGo(10);
    EXPECT_EQ(Hold(tenths, 0, 11), (Values{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));

    // No steps: the whole shift at once instead of a division by zero.
    Fudger now;
    now.SetupAlign(-30);
    now.AlignOverStepsGo(0);
    EXPECT_EQ(Hold(now, 0, 2), (Values{-30, 0}));

    // Without a pending setup, going does nothing.
    Fudger idle;
    idle.AlignOverStepsGo(4);
    EXPECT_EQ(idle.GetFudgerType(), kFudgeNone);
}

TEST(FudgerDecay, OffsetsShrinkByTheStepUntilTheyCross) {
    struct Case {
        int32_t offset, step, drift;
        Values frames;
    };
    const Case cases[] = {
        // 10, 7, 4, 1, then 1 - 3 = -2 crosses: done after the fourth frame.
        {10, 3, 0, {60, 57, 54, 51}},
        // From below: -7, -4, -1, then 2 crosses.
        {-7, 3, 0, {43, 46, 49, 50}},
        // A thrown fudger drifts under the decaying offset while it lasts.
        {10, 3, 2, {62, 59, 56, 53}},
    };
    for (const Case& c : cases) {
        Fudger f;
        if (c.drift)
            f.SetDriftTarget(c.drift);
        f.DecayToTarget(999, c.offset, c.step);
        EXPECT_EQ(Hold(f, 50, 4), c.frames) << "offset " << c.offset;
        EXPECT_EQ(f.GetFudgerType(), kFudgeNone) << "offset " << c.offset;
        EXPECT_EQ(f.Update(50), 50);
    }
}

TEST(FudgerDecay, AngleResultsStayWithinOneTurn) {
    Fudger f;
    f.InitFudger("angle", kFudgeAngle);
    f.SetDriftTarget(4);
    f.DecayToTarget(0, 6, 5); // 125 + 6 + 4 = 135 is -121
    EXPECT_EQ(f.Update(125), -121);
}

TEST(FudgerSwing, ShortPendulumSwingsBackThroughRest) {
    // Length 20, damping 0.2, released at 32 (an eighth of a turn). Frame 1: theta = pi/4,
    // pull = sin(pi/4) * 10/20 = 0.354, theta' = 0.785 - 0.177 = 0.609 rad = 24.8 -> 25.
    // With 10/L taken as an integer the pull would be 0 and it would hang at 32.
    Fudger f;
    f.SetSwingTarget(0, false, 20, 0.2f);
    EXPECT_EQ(f.GetFudgerType(), kFudgeSwing);
    EXPECT_EQ(Follow(f, 32, 12), (Values{25, 7, -11, -20, -18, -8, 4, 12, 13, 7, -1, -7}));
}

TEST(FudgerSwing, PivotMovesKickThePendulum) {
    // Length 100 hanging still; the pivot moves 10 to the side before frame 3: theta =
    // atan2(10, 100) = 0.0997, pull = 0.00995, theta' = 0.0947 rad = 3.86 -> 4. The owner
    // renews the pivot every frame, so the displacement counts once.
    Fudger f;
    const int32_t pivots[] = {0, 0, 10, 10, 10, 10, 10, 10};
    Values out;
    int32_t v = 0;
    for (int32_t pivot : pivots) {
        f.SetSwingTarget(pivot, false, 100, 0.2f);
        out.push_back(v = f.Update(v));
    }
    EXPECT_EQ(out, (Values{0, 0, 4, 3, 2, 1, 0, -1}));
}

TEST(FudgerSwing, LightDampingNeverGainsEnergy) {
    // At the least damping a plain step-and-kick pendulum would pump itself over the top;
    // this one keeps within rounding of where it was let go.
    for (int32_t length : {5, 20, 147}) {
        Fudger f;
        f.SetSwingTarget(0, true, length, 0.0f);
        int32_t v = 32;
        int32_t widest = 0;
        for (int i = 0; i < 400; ++i)
            widest = std::max(widest, std::abs(v = f.Update(v)));
        EXPECT_LE(widest, 40) << "length " << length;
    }
}

TEST(FudgerSwing, SetSwingTargetClampsAndKeepsVelocityPerKind) {
    Fudger f;
    f.SetSwingTarget(0, false, 2, 0.0f);
    EXPECT_EQ(f.GetSwingLength(), 5);
    EXPECT_EQ(f.GetSwingDamping(), 0.001f);
    f.SetSwingTarget(0, false, 147, 0.2f);
    EXPECT_EQ(f.GetSwingLength(), 147);
    f.Update(32);
    const float velocity = f.GetSwingVelocity();
    EXPECT_NE(velocity, 0.0f);
    f.SetSwingTarget(0, false, 147, 0.2f); // same kind: the swing goes on
    EXPECT_EQ(f.GetSwingVelocity(), velocity);
    f.SetSwingTarget(0, true, 147, 0.2f); // the other kind starts afresh
    EXPECT_EQ(f.GetFudgerType(), kFudgeSwingSecond);
    EXPECT_EQ(f.GetSwingVelocity(), 0.0f);
}

TEST(FudgerTable, ScriptSpriteFudgersStartAsConfigured) {
    Fudger fudgers[kFudgerCount];
    InitScriptSpriteFudgers(fudgers);

    const Fudger& rotation = fudgers[static_cast<int>(FudgerId::rotation)];
    EXPECT_EQ(rotation.GetFudgerType(), kFudgeNone);
    EXPECT_TRUE(rotation.IsFudgingDegrees());

    Fudger& roll = fudgers[static_cast<int>(FudgerId::roll)];
    EXPECT_EQ(roll.GetFudgerType(), kFudgeAim);
    EXPECT_EQ(roll.GetLowerLim(), -70);
    EXPECT_EQ(roll.GetUpperLim(), 70);
    EXPECT_EQ(roll.Update(100), 70); // aiming at 0 from far outside its limits

    // Rate 5000 (top speed 50, acceleration 16.7) toward 30: 17, then within reach.
    Fudger& eyelid = fudgers[static_cast<int>(FudgerId::rEyelidHeight)];
    EXPECT_EQ(Follow(eyelid, 0, 3), (Values{17, 30, 30}));

    EXPECT_EQ(fudgers[static_cast<int>(FudgerId::headRotation)].GetLowerLim(), -80);
    EXPECT_EQ(fudgers[static_cast<int>(FudgerId::headTilt)].GetUpperLim(), 75);
    EXPECT_EQ(fudgers[static_cast<int>(FudgerId::addGloobsTears14)].GetCurVal(), 0);
    EXPECT_EQ(fudgers[static_cast<int>(FudgerId::morph)].GetFudgerType(), kFudgeNone);
    EXPECT_EQ(GetFudgerSetup(static_cast<int>(FudgerId::preTilt)).initModes, kDrivenInMode2);
    EXPECT_EQ(GetFudgerSetup(static_cast<int>(FudgerId::XTrans)).rate, 4000);
}

TEST(FudgerTable, OperandsSelectFudgersAndSetsByNumberAndName) {
    struct Case {
        int32_t operand;
        std::vector<int32_t> members;
    };
    const Case cases[] = {
        {0, {0}},
        {58, {58}},
        {59, {6, 7}},
        {64, {21, 23}},
        {66, {21, 22, 23, 24}},
        {71, {25, 26, 27, 28}},
        {73, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        auto members = FudgerSetMembers(c.operand);
        EXPECT_EQ(std::vector<int32_t>(members.begin(), members.end()), c.members)
            << "operand " << c.operand;
    }
    EXPECT_EQ(FudgerSetMembers(72).size(), 59u);

    for (int32_t operand = 0; operand < kFudgerOperandCount; ++operand)
        EXPECT_EQ(FindFudgerOperand(FudgerOperandName(operand)), operand);
    EXPECT_EQ(FudgerOperandName(42), "addGloobs0");
    EXPECT_EQ(FudgerOperandName(70), "leftDigitSizes");
    EXPECT_EQ(FindFudgerOperand("allFudgers"), 72);
    EXPECT_EQ(FindFudgerOperand("nose"), -1);
    EXPECT_EQ(FindFudgerOperand(""), -1);
}
