// The plans for a toy the user holds out: suckling the milk bottle and tugging at a toy.
// Both walk up, wait with the toy before the mouth and begin once it is close enough.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PlanSteps.h"
#include "playpen/ToySprite.h"

#include <algorithm>

namespace {

// The toy this near the mouth: the suckling or tugging begins.
constexpr int kAtTheMouth = 20;

// One pet at a time pulls at a toy in the hand: two in the mouth at once both took it when
// the hand let go, and the toy was held by two pets.
bool AnotherPetTugs(const PetSprite* self, OrboSprite* toy) {
    auto* held = dynamic_cast<ToySprite*>(toy);
    PetSprite* tugging = held ? held->GetTugging() : nullptr;
    return tugging && tugging != self && tugging->GetCurState() == kStateUserTugToyTugging;
}

// Another pet on the stage suckles now.
bool AnotherPetSuckles(const PetSprite* self) {
    OrboSprite* pets[4] = {};
    const int found = std::min(GetAllPetsOnStage(nullptr, pets, 4), 4);
    for (int i = 0; i < found; ++i) {
        auto* pet = dynamic_cast<PetSprite*>(pets[i]);
        if (!pet || pet == self)
            continue;
        const int state = pet->GetCurState();
        if (state == kStateSucklingStand || state == kStateSucklingOnBack)
            return true;
    }
    return false;
}

} // namespace

// The walk up to a toy the user holds out, the mouth towards it.
void PetSprite::WalkUpToHeldToy(OrboSprite* toy) {
    ResetLocomoteVariables0();
    facingMin = -64;
    facingMax = 64;
    facingTolerance = 64;
    PlayStartAt(50);
    LocomoteToSprite1(toy);
}

// The wait before the mouth: the plan fails once the hand lets go, walks up again once the
// toy moved out of reach, and begins (go to begin) once the toy is at the mouth and free.
bool PetSprite::WaitForToyAtMouth(PetPlanType* plan, OrboSprite* toy, bool free, int begin) {
    if (!IsSpriteBeingHeldByCursor1(toy)) {
        PlanFailure();
        return true;
    }
    if (!IsLocomotionTargetReached(toy)) {
        SetupGoToStep(plan, Entered(0));
        return true;
    }
    auto* held = dynamic_cast<ToySprite*>(toy);
    if (held && held->GetToyDistFromPetMouth(this) < kAtTheMouth && free) {
        SetupGoToStep(plan, Entered(begin));
        return true;
    }
    return false;
}

// Steps: 0 let go of anything and walk up to the bottle; 1 wait for it at the mouth while no
// other pet suckles; 2 suckle; 3 a contented display when full; 4 done.
void PetSprite::PlanSuckleSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* bottle = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan) && IsSpriteInContainer1(bottle)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        DetachSprites();
        WalkUpToHeldToy(bottle);
        break;
    case Entered(1):
        WaitAndWatchSprite3(bottle, 1, false);
        break;
    case Running(1):
        if (WaitForToyAtMouth(plan, bottle, !AnotherPetSuckles(this), 2))
            return;
        break;
    case Succeeded(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        SuckleSprite1(bottle);
        break;
    case Succeeded(2):
        if (drives[kDriveFood].GetVal() <= 94) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        break;
    case Entered(3):
        PlayPlanAction(plan, 337);
        break;
    case Entered(4):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk up to the toy; 1 eye it, mean, until it is at the mouth; 2 tug against the
// hand; 3 done.
void PetSprite::PlanTugOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan) && IsSpriteInContainer1(toy)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        WalkUpToHeldToy(toy);
        break;
    case Entered(1):
        WaitAndWatchSprite3(toy, 196, false);
        EyesMean();
        break;
    case Running(1):
        if (WaitForToyAtMouth(plan, toy, !AnotherPetTugs(this, toy), 2))
            return;
        break;
    case Succeeded(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        UserTugSprite1(toy);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
