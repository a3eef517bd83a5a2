// The plan engine: the step index (4 x step + phase) moved by the control word, entries
// that run once, jumps, and chains of steps that report at once.

#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reports go to the active goal's plan, as the goals will send them.
class PlanBreed : public TestBreedSprite {
public:
    // The report is stored and the engine run in the same call, so it takes effect in the frame
    // that makes it and not in the next one.
    void SetPlanStepStatus(PetPlanStatus status) override {
        goals[0].plan.control = status;
        UpdatePlan(&goals[0].plan);
    }
    void PlanSuccess() override {
        Record("PlanSuccess");
        goals[0].plan.type = kPlanNone; // the goal has ended
    }
    void PlanFailure() override {
        Record("PlanFailure");
        goals[0].plan.type = kPlanNone;
    }
    void PrintOutGoals() override {}
};

class PlanEngine : public ::testing::Test {
protected:
    PlanEngine() {
        pet = world.AddPet<PlanBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        pet->calls.clear();
    }
    // The returned reference points into the pet's live goal slot. It stays readable after the
    // plan has ended, because ending only clears type. A script gives each step's report and the
    // frames it waits; the trailing true lets the script go on past the steps it lists.
    PetPlanType& Start(PetPlanName type, TestBreedSprite::PlanScript script) {
        pet->ScriptPlan(type, script);
        pet->goals[0] = PetGoalType();
        pet->goals[0].plan.type = type;
        return pet->goals[0].plan;
    }
    bool Called(const std::string& call) const {
        return std::find(pet->calls.begin(), pet->calls.end(), call) != pet->calls.end();
    }

    PetWorld world;
    PlanBreed* pet = nullptr;
};

TEST_F(PlanEngine, ControlWordsMoveTheStepIndex) {
    // A plan without a handler shows the engine alone.
    const struct {
        PetPlanStatus control;
        // An index packs step and phase: 4 to 7 are the entry, running, succeeded and failed
        // phases of step 1. Advancing from 6 therefore leads to step 6 / 4 + 1 = 2, entered at 8
        // and left running at 9.
        PlanStepIndex before;
        PlanStepIndex pending;
        PlanStepIndex after;
        PetPlanStatus controlAfter;
    } cases[] = {
        {kPlanIdle, -1, -1, 1, kPlanIdle},          // started: step 0 entered, then running
        {kPlanRunning, 5, -1, 5, kPlanRunning},     // nothing
        {kPlanGoToPending, 6, -1, 5, kPlanRunning}, // the current step again from its entry
        {kPlanGoToPending, 2, 8, 9, kPlanRunning},  // resumes at the pending step
        {kPlanStepSucceeded, 5, -1, 6, kPlanStepSucceeded},
        {kPlanStepFailed, 5, -1, 7, kPlanStepFailed},
        {kPlanAdvance, 6, 12, 9, kPlanRunning}, // the next step, its entry run
    };
    for (const auto& c : cases) {
        PetPlanType plan;
        plan.control = c.control;
        plan.stepIndex = c.before;
        plan.pendingStep = c.pending;
        plan.framesInStep = 27;
        pet->UpdatePlan(&plan);
        EXPECT_EQ(plan.stepIndex, c.after) << "control " << c.control;
        EXPECT_EQ(plan.control, c.controlAfter) << "control " << c.control;
        // One call counts as one frame, even where it enters a step and also moves it on to
        // running.
        EXPECT_EQ(plan.framesInPlan, 1);
        // Advance takes the following step and not the pending one at 12, and it drops that
        // pending step so a later kPlanGoToPending cannot resume there.
        if (c.control == kPlanAdvance) {
            EXPECT_EQ(plan.pendingStep, -1);
        }
    }
}

TEST_F(PlanEngine, AStepIsEnteredOnTheFrameItIsReachedAndThenRuns) {
    PetPlanType& plan = Start(kPlanChaseSprite, {{{kPlanStepSucceeded, 5}}});
    pet->UpdatePlan(&plan);
    EXPECT_EQ(plan.stepIndex, 1);
    EXPECT_TRUE(Called("chaseSprite step 0 phase 0"));
    EXPECT_EQ(plan.control, kPlanRunning);
    // The step's report after five frames ends the plan, the only step being done.
    for (int i = 0; i < 4; ++i)
        pet->UpdatePlan(&plan);
    EXPECT_TRUE(Called("PlanSuccess"));
}

TEST_F(PlanEngine, AStepThatSucceedsAtOnceMovesIntoTheNextStepsEntryInTheSameFrame) {
    // Step 0 reports inside its entry, so one update passes through index 0, then 2 for its
    // success, then 4 for the entry of step 1, and rests at 5. The chain stops there because step
    // 1 reports only after three frames.
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepSucceeded, 0}, {kPlanStepSucceeded, 3}}});
    pet->UpdatePlan(&plan);
    EXPECT_EQ(plan.stepIndex, 5);
    const std::vector<std::string> expected = {"dig step 0 phase 0", "dig step 0 phase 2",
                                               "dig step 1 phase 0"};
    EXPECT_EQ(pet->calls, expected);
}

TEST_F(PlanEngine, AFailedStepFailsThePlan) {
    // The failure is due on the second frame; the update that enters the step already counts as
    // the first.
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepFailed, 2}}});
    pet->UpdatePlan(&plan);
    pet->UpdatePlan(&plan);
    EXPECT_TRUE(Called("PlanFailure"));
}

TEST_F(PlanEngine, AJumpEntersTheStepAfreshWhateverPhaseItNames) {
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepSucceeded, 50}}, true});
    pet->UpdatePlan(&plan);
    pet->calls.clear();
    // Index 10 is 4 x 2 + 2. The phase is dropped and step 2 is entered at 8. The jump runs the
    // engine itself, so the index is already 9 without another UpdatePlan.
    pet->SetupGoToStep(&plan, 10); // step 2 succeeded, as named
    EXPECT_EQ(plan.stepIndex, 9);
    EXPECT_EQ(plan.control, kPlanRunning);
    EXPECT_FALSE(Called("dig step 2 phase 2"));
    EXPECT_TRUE(Called("dig step 2 phase 0"));
}

TEST_F(PlanEngine, SecondsInStepRestartAtANewStepButNotAtAJumpWithinTheStep) {
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepSucceeded, 1000}}, true});
    for (int i = 0; i < 30; ++i)
        pet->UpdatePlan(&plan);
    EXPECT_EQ(plan.secondsInStep, 2);
    pet->SetupGoToStep(&plan, 0); // the same step
    EXPECT_EQ(plan.secondsInStep, 2);
    EXPECT_EQ(plan.framesInStep, 31);
    pet->SetupGoToStep(&plan, 4); // another step
    EXPECT_EQ(plan.framesInStep, 1);
    EXPECT_EQ(plan.secondsInStep, 0);
    // Each jump runs the engine once and so counts as a frame: 30 updates and two jumps make 32.
    // The plan's own count carries on when the step's count restarts.
    EXPECT_EQ(plan.secondsInPlan, 32 / PetSprite::kFramesPerSecond);
}

TEST_F(PlanEngine, ASuspendedPlanResumesAtItsPendingStepOrRestartsItsStep) {
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepSucceeded, 1000}}, true});
    plan.stepIndex = 13;
    plan.control = kPlanGoToPending;
    pet->UpdatePlan(&plan);
    // The index is 13 before and after, since step 3 is entered at 12 and goes straight on to
    // running. Only the recorded entry call shows that the step was started again.
    EXPECT_EQ(plan.stepIndex, 13);
    EXPECT_TRUE(Called("dig step 3 phase 0"));
    pet->calls.clear();
    plan.control = kPlanGoToPending;
    plan.pendingStep = 4;
    pet->UpdatePlan(&plan);
    EXPECT_EQ(plan.stepIndex, 5);
    EXPECT_TRUE(Called("dig step 1 phase 0"));
}

TEST_F(PlanEngine, StepsThatAllReportAtOnceAreLeftToTheNextFrameNotRunAway) {
    // Each step reports after zero frames and the script does not run out, so the chain would
    // never end within one update unless the engine cut it off.
    PetPlanType& plan = Start(kPlanDig, {{{kPlanStepSucceeded, 0}}, true});
    pet->UpdatePlan(&plan);
    const int firstFrame = plan.stepIndex / 4;
    EXPECT_GT(firstFrame, 2);
    EXPECT_FALSE(world.TraceLinesWith("plan dig left to the next frame").empty());
    pet->UpdatePlan(&plan);
    // The next frame continues from the step reached, rather than starting the plan over.
    EXPECT_GT(plan.stepIndex / 4, firstFrame);
}

} // namespace
