/*
 * Drives a pet's plan code by hand, a step at a time. A test loads a plan into goals[0] with
 * Start, advances it with Run and answers the current step through Report, then reads the recorded
 * calls, the plan's clocks and its step index. A finished plan shows as a type of kPlanNone, which
 * is what Running looks at. The queue of random results lives in the platform rather than in the
 * fixture, so it is emptied when a test ends.
 */
#pragma once
// The plans from defendToy to investigateSprite, run step by step: verbs record their calls
// and report as each case asks, step reports go straight to the running plan, and the end
// of a plan is recorded.

#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class ErrandBreed : public TestBreedSprite {
public:
    // UpdatePlan runs at once, so whatever the plan does in answer is already recorded when this
    // returns, without a new frame in frameCounter.
    void SetPlanStepStatus(PetPlanStatus status) override {
        goals[0].plan.control = status;
        UpdatePlan(&goals[0].plan);
    }
    // Only the type is cleared, so a test can still read the clocks and the step index after the
    // end.
    void PlanSuccess() override {
        Record("PlanSuccess");
        goals[0].plan.type = kPlanNone;
    }
    void PlanFailure() override {
        Record("PlanFailure");
        goals[0].plan.type = kPlanNone;
    }
    void PrintOutGoals() override {}
    // While reached is empty, the test in PetSprite decides; a value in it replaces that answer.
    vlbool IsLocomotionTargetReached(OrboSprite* sprite) override {
        return reached ? *reached : PetSprite::IsLocomotionTargetReached(sprite);
    }
    std::optional<bool> reached;
};

class ErrandPlans : public ::testing::Test {
public:
    ErrandPlans() {
        pet = AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        other = AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
        toy = world.AddToy("Toy", XTRect<int>(600, 500, 620, 520), {{0, 3}});
        toy->SetGrabable(true);
    }
    ~ErrandPlans() override { platform::ClearQueuedRandResults(); }

    ErrandBreed* AddPet(EType kind, const char* name, XTPoint<int> where) {
        ErrandBreed* made = world.AddPet<ErrandBreed>(kind, name, where);
        made->scriptVerbs = true;
        made->defaultVerbReport = kPlanRunning;
        return made;
    }
    // args fill a1 to a4 in order and may hold at most four values. The goal is reset first, so
    // nothing is left of an earlier plan, and the plan does not advance until Run or Report.
    PetPlanType& Start(PetPlanName type, OrboSprite* target, OrboSprite* second,
                       std::initializer_list<int> args = {}, ErrandBreed* who = nullptr) {
        ErrandBreed* runner = who ? who : pet;
        PetGoalType& goal = runner->goals[0];
        goal = PetGoalType();
        goal.name = kGoalPause;
        goal.plan.type = type;
        int32_t* a[] = {&goal.plan.a1, &goal.plan.a2, &goal.plan.a3, &goal.plan.a4};
        int i = 0;
        for (int value : args)
            *a[i++] = value;
        goal.plan.target = target;
        goal.plan.second = second;
        runner->calls.clear();
        runner->pushedEvents.clear();
        return goal.plan;
    }
    // One frame of the running plan.
    void Run(ErrandBreed* who = nullptr) {
        ErrandBreed* runner = who ? who : pet;
        ++runner->frameCounter;
        runner->UpdatePlan(&runner->goals[0].plan);
    }
    // The body reports the running step's outcome.
    void Report(PetPlanStatus status, ErrandBreed* who = nullptr) {
        ErrandBreed* runner = who ? who : pet;
        // Cleared first, so that LastCall and Ended see only what this report sets off.
        runner->calls.clear();
        runner->SetPlanStepStatus(status);
    }
    void Jump(int step) {
        pet->calls.clear();
        // A step spans four values of stepIndex, the remainder being its phase: step 3 begins at
        // 12.
        pet->SetupGoToStep(&pet->goals[0].plan, 4 * step);
    }
    bool Ended(const char* how) const {
        return std::find(pet->calls.begin(), pet->calls.end(), how) != pet->calls.end();
    }
    bool Running() const { return pet->goals[0].plan.type != kPlanNone; }
    std::string LastCall() const { return pet->calls.empty() ? "" : pet->calls.back(); }
    void Hold(OrboSprite* sprite) {
        pet->SetControlSprite(sprite, kShiftOtherCarried, kStackOnBall, pet->MapFromUBall(3), 0);
    }
    static void Draws(const std::vector<int>& draws) {
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(draws);
    }

    PetWorld world;
    ErrandBreed* pet = nullptr;
    ErrandBreed* other = nullptr;
    OrboSprite* toy = nullptr;
};
