// Eating: a sprite the pet has caught, and food or water from a bowl. A bowl someone else
// takes is followed and begged for, a round of begging lasting at most ten seconds.

#include "pet/PetSprite.h"

#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Bowl.h"

namespace {

constexpr int kMouthGrip = 76;
constexpr int kWaterMaterial = 17; // a bowl of water: drunk from above, facing it
constexpr int kBegSeconds = 10;

OrboSprite* Cursor() {
    return GetPenSprite(PenRole::Cursor);
}

} // namespace

// Steps: 0 take the sprite in the mouth; 1 eat it; 2 done. A pet that already holds it in its
// mouth starts at 1.
void PetSprite::PlanEatCapturedSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (HoldsInMouth(plan->target)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetPickUpVariables0();
        PickUpSprite4(plan->target, kMouthGrip, nullptr, true);
        break;
    case Entered(1):
        EatCapturedSprite0();
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to the bowl; 1 dock at its eating side; 2 eat; 3 a last look at the user;
// 9 and 10 follow the bowl someone took and beg for it; 18 done.
void PetSprite::PlanEatDrinkFromBowl(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    OrboSprite* bowl = plan->target;
    // Checked on every call, before the switch, because the steps below use the bowl without
    // testing it again.
    if (!bowl) {
        PlanFailure();
        return;
    }
    // stepIndex packs step and phase as step * 4 + phase, so the division gives the step and the
    // remainder the phase.
    const int step = plan->stepIndex / 4;
    OrboSprite* holder = GetSpriteHoldingSprite1(bowl);
    if (plan->stepIndex % 4 == kPhaseRunning) {
        // The last look (3) is exempt: the eating is over by then, so a bowl put away no longer
        // fails the plan.
        if (step != 3 && IsSpriteInContainer1(bowl)) {
            PlanFailure();
            return;
        }
        // Only the walk, the dock and the meal turn to begging here; steps 9 and 10 test the
        // holder themselves.
        if (step < 3 && holder && holder != this) {
            SetupGoToStep(plan, Entered(9));
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        if (AmIAttachedToSprite1(bowl))
            DetachSprites();
        ResetLocomoteVariables0();
        headTrackMode = 1;
        facingTolerance = 64;
        playStartAction = PercentChance(10) ? 1 : 0;
        LocomoteToSprite1(bowl);
        break;
    case Entered(1): {
        DetachSprites();
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        dockAction = 64;
        mouthBall = MapFromUBall(10);
        LookForward();
        EyeTrackSprite1(bowl);
        const int r = MyRotation();
        if (bowl->GetAdjValue(kAdjMaterial) == kWaterMaterial) {
            SetShuffleSprite(bowl, kShuffleAboveIfBelow);
        } else {
            SetShuffleSprite(bowl, kShuffleBelow);
            // A sideways stance is pulled to 50 or -50: a rotation of 100 docks at 50, -100 at
            // -50, while 30, 150 and exactly 64 stay as they are.
            dockAngle = (r > 64 && r < 128) ? 50 : (r > -128 && r < -64) ? -50 : r;
        }
        // Must follow the choice of dockAngle, since the offset depends on it; -999 means no angle
        // was chosen, so the pet's own rotation serves.
        if (auto* food = dynamic_cast<Sprite_Bowl*>(bowl))
            dockOffset = food->GetEatOffset(dockAngle == -999 ? r : dockAngle);
        BounceDockToSprite2(bowl, -1);
        break;
    }
    case Failed(1):
        GoBackToStep(plan, 0);
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        EatDrinkFromBowl1(bowl);
        break;
    case Succeeded(2):
        if (PercentChance(MapBiorhythmToRange(kDriveLiveliness, 25, 90))) {
            SetupGoToStep(plan, Entered(18));
            return;
        }
        break;
    case Entered(3):
        // The meal is over, so the resume point is the end of the plan rather than the walk to the
        // bowl.
        ResumeAt(plan, 18);
        PlayUAction4(drives[kDriveFood].GetVal() > 95 ? 392 : 344, false, bowl, Cursor(), true);
        break;
    case Succeeded(3):
        SetupGoToStep(plan, Entered(18));
        return;
    case Entered(9):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        LocomoteToSprite1(bowl);
        break;
    case Running(9):
        if (!holder) {
            ResetStack(0, 5);
            GoBackToStep(plan, 0);
        }
        return;
    case Entered(10):
        ResumeAt(plan, 9);
        PlayUAction4(405, false, bowl, holder, true);
        break;
    case Running(10):
        // Distance comes before the holder: a bowl both moved away and let go leads to step 9,
        // which finds no holder and goes on to 0.
        if (IsLocomotionTargetReached(bowl) != 1) {
            GoBackToStep(plan, 9);
        } else if (!holder) {
            ResetStack(0, 5);
            GoBackToStep(plan, 0);
        }
        return;
    case Succeeded(10):
        // Tested only when a begging action ends: at exactly 10 seconds the pet begs again, at 11
        // the plan fails.
        if (plan->secondsInStep > kBegSeconds) {
            PlanFailure();
            return;
        }
        GoBackToStep(plan, 10);
        return;
    case Entered(18):
        PlanDone(plan);
        return;
    default:
        break;
    }
    // Reached only by cases that break; those that chose another step or ended the plan have
    // already returned.
    FinishPlanStep(plan, type);
}
