// The plans of the spray bottle: a pet being sprayed, and a pet spraying another with the
// bottle it carries.

#include "pet/PetSprite.h"

#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Util.h"

namespace {

// The quirk that leaves a sprayed pet blinking with a sound.
constexpr int kBlinkingQuirk = 2;

} // namespace

// a1 and a2: the sprayed state's action and whether the fur got wet.
void PetSprite::PlanSprayed(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        blinkSound = kiboInfo.quirk == kBlinkingQuirk;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        BeSprayedBySprite3(plan->target, plan->a1, plan->a2 != 0);
        break;
    case Entered(1):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 carry the bottle to the victim; 1 dock beside it, the nose towards it (the dock
// sets the bottle off); 2 drop the bottle; 3 done.
void PetSprite::PlanSpraySprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* bottle = plan->target;
    OrboSprite* victim = plan->second;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan) && plan->stepIndex < Entered(2) && !HoldsSprite(bottle)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingTolerance = 64;
        LocomoteToSprite1(victim);
        break;
    case Entered(1): {
        ResumeAt(plan, 0);
        XTPoint<int> beside = GetSpriteLocation1(victim);
        beside.x += bodyWidth;
        jumpMarker->SetDrawPoint(beside, false);
        ResetDockingVariables0();
        mouthBall = MapFromUBall(10);
        dockTolerance = 20;
        dockAngle = 32 + XRand() % 33;
        BounceDockToSprite2(jumpMarker.get(), -1);
        break;
    }
    case Failed(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        DropSprite2(68, nullptr);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
