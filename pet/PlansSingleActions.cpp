// The plans that play one action or one body state and end: a jump at the ceiling, a look
// round at the toys, the two script plans most goals use for a single display, and the pet's
// answers to being nudged or painted.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

#include <cstdlib>

namespace {

// Turns within this of the wanted facing count as facing it already.
constexpr int kFacingSlack = 25;

// The nudge is answered by the side it came from: the angle of the nudger's rotation to the
// pet's picks one of four actions.
UAction NudgedAction(int angle) {
    angle = NormalizeAngleFunc(angle);
    if (angle > -32 && angle < 32)
        return 373;
    if (angle > -96 && angle < -32)
        return 375;
    if (angle > 32 && angle < 96)
        return 376;
    return 374;
}

} // namespace

void PetSprite::PlanJumpToCeiling(PetPlanType* plan) {
    RunOneStepPlan(plan, [&] { JumpToCeiling1(plan->target); });
}

void PetSprite::PlanLookAroundAtToys(PetPlanType* plan) {
    RunOneStepPlan(plan, [&] { LookAroundAtToys1(1); });
}

// a1 the talk action; a2 and a3 its settings, passed on as the goal gave them.
void PetSprite::PlanMaltoscript(PetPlanType* plan) {
    RunOneStepPlan(plan,
                   [&] { PlayMaltoUAction4(plan->a1, plan->a2, plan->a3 != 0, plan->target); });
}

// a1 the action, a2 its flag; a3 1 makes room first (step 2, then back to 0).
void PetSprite::PlanMetascript(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a3 == 1) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        PlayUAction4(plan->a1, plan->a2 == 1, plan->target, plan->second, true);
        break;
    case Entered(1):
        PlanDone(plan);
        return;
    case Entered(2):
        GimmeSpace0();
        break;
    case Succeeded(2):
        GoBackToStep(plan, 0);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// A dog then looks round at the nudger; a cat is done.
void PetSprite::PlanNudged(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0):
        // What it holds in its mouth it keeps; anything else it lets go.
        if (GetShiftBall() != MapFromUBall(3))
            DetachSprites();
        ResetStack(2, 5);
        SupressNextAutoTransition();
        PlayPlanAction(plan, NudgedAction(GetSpriteRotation1(plan->second) - MyRotation()));
        if (AmIACat())
            LookAtSprite1(plan->target);
        break;
    case Succeeded(0):
        if (AmIACat()) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Entered(1):
        LookAtSprite1(plan->target);
        PlayPlanAction(plan, 377);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 turn the side the pet already leans to towards the painter (skipped when it
// nearly does); 1 be painted; 2 done.
void PetSprite::PlanPainted(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0): {
        const int rotation = MyRotation();
        const int facing = rotation < 0 ? rand2(-70, -50) : rand2(50, 70);
        if (std::abs(NormalizeAngleFunc(rotation - facing)) <= kFacingSlack) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        LookAtSprite1(plan->target);
        BounceToRotation1(facing);
        break;
    }
    case Failed(0):
        GoBackToStep(plan, 0);
        return;
    case Entered(1):
        BePaintedBySprite1(plan->target);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
