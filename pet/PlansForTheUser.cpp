// The plans a pet turns to the user with: showing that it feels neglected, facing off from
// the adoption kit, coming for affection and bringing a toy back in shame.

#include "pet/PetSprite.h"

#include "orbo/PenLinks.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Scratch of affectionToCursor: where the cursor stood when the pet reached it, and how
// often the pet has begged.
constexpr int kCursorX = 0, kBegs = 2; // the cursor's place in 0 and 1

constexpr int kFrontRotation = 96; // below this size the pet faces the user

} // namespace

void PetSprite::PlanActNeglected(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    // Attention has lifted the neglect: the sulk ends at once.
    if (InRunningPhase(plan) && drives[kDriveNeglect].GetVal() < kiboInfo.ShowNeglectThreshold) {
        ResetStack(0, 5);
        PlanDone(plan);
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        EyesSad();
        if (std::abs(MyRotation()) < kFrontRotation) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        PlayPlanAction(plan, PercentChance(50) ? 57 : 58);
        break;
    case Entered(1):
        ShowEventBanner(PercentChance(50) ? 16 : 17);
        PlayPlanAction(plan, 382);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanAdoptionKitFaceoff(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0): {
        const XTPoint<int> at = GetSpriteLocation1(target);
        ResetLocomoteVariables0();
        facingTolerance = 128;
        lookAtSprite = target;
        LookAtSprite1(target);
        LocomoteToPoint2(at.x + 200, at.y + 100);
        break;
    }
    case Entered(1):
        ResetLocomoteVariables0();
        facingTolerance = 64;
        LocomoteToSprite1(target);
        break;
    case Entered(2):
        PlayPlanAction(plan, 486);
        break;
    case Succeeded(2):
        if (PercentChance(75)) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to the cursor; 1 dock at it; 2 beg (three times at most); 3 the closing act;
// 4 success; 5 the act for a cursor that moved away, then success.
void PetSprite::PlanAffectionToCursor(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->target = cursor;
    }
    constexpr int kPatienceSeconds = 30;
    if (InRunningPhase(plan) && plan->secondsInPlan > kPatienceSeconds) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        WalkUpToCursor(cursor);
        break;
    case Succeeded(0):
        NoteSpritePlace(plan, cursor, kCursorX);
        break;
    case Entered(1):
        ResumeAt(plan, 0);
        NuzzleCursor(cursor);
        break;
    case Running(1):
        if (SpriteMovedSince(plan, cursor, kCursorX)) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        break;
    case Failed(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        if (++plan->scratch[kBegs] > 2) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        LookForward();
        EyeTrackSprite1(cursor);
        PlayPlanAction(plan, 325);
        break;
    case Running(2):
        if (SpriteMovedSince(plan, cursor, kCursorX)) {
            ResetStack(0, 5);
            SetupGoToStep(plan, Entered(5));
            return;
        }
        break;
    case Succeeded(2):
        if (KnowsBetter(plan, plan->target)) {
            PlanFailure();
            return;
        }
        if (!(plan->secondsInStep > 9 && PercentChance(50))) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Entered(3):
        PlayPlanAction(plan, 367);
        break;
    case Entered(4):
        PlanDone(plan);
        return;
    case Entered(5):
        PlayPlanAction(plan, 326);
        break;
    case Succeeded(5):
        SetupGoToStep(plan, Entered(4));
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanBringToyInShame(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    OrboSprite* toy = plan->target;
    if (InRunningPhase(plan) && IsSpriteInContainer1(toy)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        playStartAction = 1;
        locoSound = 16;
        layerAction = 98;
        reachDistance = bodyWidth;
        EyesSad();
        LocomoteToSprite1(GetPenSprite(PenRole::Cursor));
        break;
    case Entered(1):
        ResumeAt(plan, 2);
        DropSprite2(68, nullptr);
        break;
    case Entered(2):
        PlayPlanAction(plan, 381);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
