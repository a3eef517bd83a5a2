// The plans a pet carries out with a toy in its mouth or paws: bringing it to someone,
// capturing it and chewing on it.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

#include <cstdlib>

namespace {

// Scratch of chewOnSprite: the chosen chewing action (0 none yet), the sphere it holds the
// toy at, the grip that picks it up there, and the rotation the pet turns to.
constexpr int kChewAction = 0, kChewBall = 1, kGrip = 2, kTurnTo = 3;

constexpr UAction kMouthGrip = 76, kPawGrip = 78;

// The facing a chewing pet takes in its quarter of the screen, turned inwards; a point on a
// centre line counts as left or upper.
int ChewingFacing(XTPoint<int> at, const XTRect<int>& screen) {
    const bool left = at.x <= (screen.left + screen.right) / 2;
    const bool upper = at.y <= (screen.top + screen.bottom) / 2;
    if (upper)
        return left ? -32 : 32;
    return left ? -64 : 64;
}

} // namespace

// Steps: 0 take the toy into the mouth (skipped when it is there); 1 walk to whom it is
// for; 2 drop it there; 3 watch them; 4 success.
void PetSprite::PlanBringSpriteToSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (HoldsInMouth(toy)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
    }
    if (InRunningPhase(plan) && plan->stepIndex < Entered(2) && !HoldsSprite(toy)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetPickUpVariables0();
        PickUpSprite4(toy, kMouthGrip, nullptr, false);
        break;
    case Entered(1):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        reachDistance = bodyWidth / 2;
        LocomoteToSprite1(plan->second);
        break;
    case Entered(2):
        ResumeAt(plan, 1);
        if (!HoldsSprite(toy)) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        DropSprite2(68, nullptr);
        break;
    case Entered(3):
        WaitAndWatchSprite3(plan->second, 1, false);
        break;
    case Succeeded(3):
        if (PercentChance(75)) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    case Entered(4):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanCaptureSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        constexpr int kTooBig = 100; // nothing can hold it
        if (!target || target->GetAdjValue(kAdjSize) == kTooBig) {
            PlanFailure();
            return;
        }
    }
    if (InRunningPhase(plan)) {
        OrboSprite* holder = GetSpriteHoldingSprite1(target);
        if (IsSpriteInContainer1(target) || (holder && holder != this)) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        headTrackMode = 1;
        facingTolerance = 64;
        PlayStartAt(10);
        LocomoteToSprite1(target);
        break;
    case Entered(1):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        PounceOnSprite1(target);
        break;
    case Failed(1):
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 carry the toy to a spot; 1 turn inwards; 2 choose how to chew; 3 take the toy
// at the chewing grip; 4 chew (back to 2 for at least 45 seconds from the spot); 5 take it
// back into the mouth.
void PetSprite::PlanChewOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan) && (IsSpriteInContainer1(toy) || !HoldsSprite(toy))) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        ResetLocomoteVariables0();
        PlayStartAt(25);
        const XTPoint<int> spot = RandomScreenPoint();
        LocomoteToPoint2(spot.x, spot.y);
        break;
    }
    case Succeeded(0): {
        // The chewing time counts from the spot.
        plan->framesInPlan = 0;
        plan->secondsInPlan = 0;
        const int facing = ChewingFacing(GetSpriteLocation1(this), GetTheScreenRect());
        if (std::abs(NormalizeAngleFunc(MyRotation() - facing)) <= 31) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        plan->scratch[kTurnTo] = NormalizeAngleFunc(facing - 32 + XRand() % 65);
        break;
    }
    case Entered(1):
        LookForward();
        BounceToRotation1(plan->scratch[kTurnTo]);
        break;
    case Failed(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2): {
        if (plan->scratch[kChewAction] != 0 && PercentChance(90)) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        const int mouth = MapFromUBall(3);
        if (AmIADog() && PercentChance(MapBiorhythmToRange(kDriveLiveliness, 10, 50))) {
            plan->scratch[kChewAction] = 135;
            plan->scratch[kChewBall] = mouth;
        } else {
            const int chance = toy && toy->GetAdjValue(kAdjMaterial) == 4 ? 90 : 50;
            plan->scratch[kChewAction] = PercentChance(chance) ? 137 : 136;
            plan->scratch[kChewBall] = MapFromUBall(20);
        }
        if (HoldsSprite(toy) && GetShiftBall() == plan->scratch[kChewBall]) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        plan->scratch[kGrip] = plan->scratch[kChewBall] == mouth ? kMouthGrip : kPawGrip;
        MoveToPhase(plan, kPhaseSucceeded); // on to the grip
        break;
    }
    case Entered(3):
        ResumeAt(plan, 0);
        ResetPickUpVariables0();
        pickupBall = plan->scratch[kChewBall];
        PickUpSprite4(toy, plan->scratch[kGrip], nullptr, false);
        break;
    case Entered(4):
        ResumeAt(plan, 0);
        PlayUAction4(plan->scratch[kChewAction], false, plan->target, plan->second, false);
        break;
    case Succeeded(4): {
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        constexpr int kLeastChewSeconds = 45;
        if (plan->secondsInPlan < kLeastChewSeconds ||
            PercentChance(MapBiorhythmToRange(kDriveLiveliness, 75, 25))) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        if (HoldsInMouth(toy)) {
            PlanDone(plan);
            return;
        }
        break;
    }
    case Entered(5):
        ResetPickUpVariables0();
        PickUpSprite4(toy, kMouthGrip, nullptr, false);
        break;
    case Succeeded(5):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
