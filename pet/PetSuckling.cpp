// Suckling the milk bottle the user holds out: standing at it, pulling towards the hand when
// it moves away, and (a cat) taking the bottle the user lets go and suckling on its back.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/XMath.h"
#include "pet/HuntingHelpers.h"
#include "pet/PetChance.h"
#include "playpen/ToySprite.h"

using namespace hunting;

namespace {

constexpr int kPullDistance = 75;  // the hand this far from the mouth: the pet pulls after it
constexpr int kLostDistance = 100; // ... and this far: the bottle is lost
constexpr int kPullOdds = 201;     // a pull now and then all the same
constexpr int kBottleBall = 3;     // the bottle's teat, hidden in the mouth
constexpr int kSuckleUBall = 19;   // the pet's sphere the bottle hangs from
constexpr int kFullEnough = 96;
constexpr int kSucklingSteps = 10;

void ShowSuckleBalls(PetSprite& pet, OrboSprite* bottle, bool show) {
    if (XGloobs* own = pet.GetGloobs())
        own->ShowOrHideBall(pet.MapFromUBall(kSuckleUBall), show);
    if (bottle && bottle->GetGloobs())
        bottle->GetGloobs()->ShowOrHideBall(kBottleBall, show);
}

// The entry and exit both suckling states share; action is the state's suckling action.
void EnterSuckling(PetSprite& pet, ToySprite* toy, UAction action) {
    toy->SetTugging(&pet);
    toy->Set3DAttachMode(kAttachSuckling);
    ShowSuckleBalls(pet, toy, false);
    toy->SetShuffleSprite(&pet, kShuffleAbove);
    pet.LookAtUser();
    pet.PushUAction(action);
}

void LeaveSuckling(PetSprite& pet, ToySprite* toy, bool toBack) {
    if (toy) {
        toy->SetTugging(nullptr);
        toy->Set3DAttachMode(kAttachFollowMode0);
        toy->SetShuffleSprite(&pet, kShuffleAbove);
        if (!toBack) {
            toy->PlayFoleySound(static_cast<EFoleySound>(6));
            ShowSuckleBalls(pet, toy, true);
        }
    } else if (!toBack) {
        ShowSuckleBalls(pet, nullptr, true);
    }
    pet.GetFudger(FudgerId::headCock).Reset();
    pet.ResetEyelids();
}

// Each time an action ends: a little milk every tenth step, and a full pet may stop.
void SucklingStep(PetSprite& pet, OrboSprite* toy, UAction action) {
    ++pet.stepCount;
    if (pet.stepCount % 10 == 0)
        pet.PetJustAteSomething(toy);
    if (pet.drives[kDriveFood].GetVal() >= kFullEnough && pet.stepCount > kSucklingSteps &&
        PercentChance(pet.drives[kDriveLiveliness].GetVal() > 29 ? 20 : 5)) {
        pet.SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    if (PercentChance(80))
        pet.EyesNormal();
    else
        pet.EyesClosed();
    pet.PushUAction(action);
}

} // namespace

void PetSprite::DoPetSucklingStand(vlbool enter, vlbool exit) {
    auto* toy = dynamic_cast<ToySprite*>(bottle.Get());
    if (enter) {
        stepReported = false;
        toBackWithBottle = false;
        stepCount = 0;
        stateLatch = 0;
        bottle = targetSprite.Get();
        toy = dynamic_cast<ToySprite*>(bottle.Get());
        if (toy)
            EnterSuckling(*this, toy, 254);
        return;
    }
    if (exit) {
        LeaveSuckling(*this, toy, toBackWithBottle);
        return;
    }
    if (HuntTargetGone(toy))
        return;
    if (!IsSpriteBeingHeldByCursor1(toy)) {
        if (AmIADog()) {
            SetPlanStepStatus(kPlanStepFailed);
            return;
        }
        // Let go of: the cat takes the bottle and rolls onto its back with it.
        AttachSprite(toy, MapFromUBall(kSuckleUBall), kAttachSuckling, -1, nullptr, false);
        toBackWithBottle = true;
        ResetStack(1, 5);
        NewState(kStateSucklingOnBack);
        return;
    }
    const int d = toy->GetHandDistFromPetMouth(this);
    if (d > kLostDistance) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (!stateLatch && (d > kPullDistance || XRand() % kPullOdds == 0)) {
        stateLatch = 1;
        GetFudger(FudgerId::rotation).SetAimRate(100);
        PushElements({Verb(EScriptVerb::targetSprite4),
                      static_cast<int32_t>(EScriptSpriteToken::cursor), 5, 5, 3,
                      Verb(EScriptVerb::endPos)});
        PushUAction(255);
        toy->PlayFoleySound(static_cast<EFoleySound>(0));
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    stateLatch = 0;
    SucklingStep(*this, toy, 254);
}

void PetSprite::DoPetSucklingOnBack(vlbool enter, vlbool exit) {
    auto* toy = dynamic_cast<ToySprite*>(bottle.Get());
    if (enter) {
        stepReported = false;
        stepCount = 0;
        if (toy)
            EnterSuckling(*this, toy, 256);
        return;
    }
    if (exit) {
        if (toy && AmIAttachedToSprite1(toy))
            DetachSprites();
        LeaveSuckling(*this, toy, false);
        toBackWithBottle = false;
        return;
    }
    if (HuntTargetGone(toy))
        return;
    if (IsSpriteBeingHeldByCursor1(toy)) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    SucklingStep(*this, toy, 256);
}
