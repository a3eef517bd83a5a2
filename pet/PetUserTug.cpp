// A pet tugs against the user: it holds one end of the toy in its mouth while the hand pulls
// the other. Whichever way the tug ends, the pointer gets its speed back and the toy its own
// hold, so the hand is never left slowed.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "pet/HuntingHelpers.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "playpen/CursorSprite.h"
#include "playpen/ToySprite.h"

using namespace hunting;

namespace {

constexpr UAction kHold = 179;
constexpr UAction kHoldToo = 180;
constexpr UAction kPull = 177;
constexpr UAction kPullBack = 185;
constexpr UAction kTakesIt = 187; // the user let go: the pet has the toy
constexpr UAction kPulledAway = 183;
constexpr UAction kMeanFace = 401;
constexpr int kGrowlLayerAction = 723;
constexpr PetSoundType kGrowl = 32;
constexpr int kMouthUBall = 3;
constexpr int kHiddenBall = 13; // the end of the toy inside the pet's mouth
constexpr int kPullAway = 50;   // the hand this much further than the toy's end: pulled away
constexpr int kStretchAway = 30;
constexpr int kPullBackReach = 20;
constexpr int kPullBackAimRate = 100;
constexpr float kTugPointerSpeed = 0.3f;

ToySprite* TugToy(PetSprite& pet) {
    return dynamic_cast<ToySprite*>(pet.targetSprite.Get());
}

void ShowHiddenBall(ToySprite* toy, bool show) {
    if (toy && toy->GetGloobs())
        toy->GetGloobs()->ShowOrHideBall(kHiddenBall, show);
}

} // namespace

UAction PetSprite::NextUserTugAction(UAction current, int pull, int stretch) {
    if (pull < 0 && stretch == 0)
        return current == kHold ? kHoldToo : kHold;
    if (pull > kPullBackReach || stretch > 0)
        return current == kPull ? kPullBack : kPull;
    if (current == kHoldToo)
        return kHold;
    if (current == kPullBack)
        return kPull;
    return current;
}

void PetSprite::DoPetUserTugToyTugging(vlbool enter, vlbool exit) {
    ToySprite* toy = TugToy(*this);
    if (enter) {
        stepReported = false;
        stepCount = 0;
        stateFlag = 0;
        userTugEnding = false;
        if (!toy) {
            ReportStep(kPlanStepFailed);
            return;
        }
        userTugRestored = false;
        toy->SetTugging(this);
        userTugSavedMode = toy->Get3DAttachMode();
        toy->Set3DAttachMode(kAttachSuckling);
        // Whatever else was in the mouth is let go, or it would still name the pet its holder.
        if (GetControlSprite() != toy)
            DetachSprites();
        SetControlSprite(toy, kShiftNeither, kStackOnBall, MapFromUBall(kMouthUBall),
                         toy->GetMouthBall());
        ShowHiddenBall(toy, false);
        LookAtSprite1(g_CursorSprite);
        if (!MouseDriver() || MouseDriver()->GetSpeedFactor() != kTugPointerSpeed)
            SetPointerSpeed(kTugPointerSpeed);
        pointerSlowedForTug = true;
        EyesMean();
        ResetLayeredAction(0);
        PushLayeredUAction(kMeanFace, 999, 0);
        stateAction = kHold;
        PushUAction(kHold);
        return;
    }
    if (exit) {
        // Every way out gives the hand and the toy back what the tug took.
        EndUserTugToyTugging();
        return;
    }
    if (!toy) {
        EndUserTugToyTugging();
        ReportStep(kPlanStepFailed);
        return;
    }
    if (stepReported)
        return;
    const XTPoint<int> mouth = GetBallPoint(MapFromUBall(kMouthUBall));
    // The hand's point as the frame driver took it, which the toy's far end follows too.
    const XTPoint<int> hand = ToySprite::GetCursorPoint();
    const XTPoint<int> end =
        toy->GetGloobs() ? toy->GetBallPoint(toy->GetHandBall()) : toy->GetDrawPoint();
    const int pull = pen::RoundedDistance(mouth, hand) - pen::RoundedDistance(mouth, end);
    const int stretch = toy->GetFudger(FudgerId::scaleZ).GetCurVal();
    // 1. Unless the tug is already ending.
    if (!userTugEnding) {
        if (PercentChance(5) && GetLayeredFramesRemaining(2) == 0)
            PushDogLayeredAction(kGrowlLayerAction, 1, 2);
        if (PercentChance(10))
            MapAndPlayPetSound(kGrowl);
        if (!IsSpriteBeingHeldByCursor1(toy)) {
            // The user let go: the toy is the pet's, held as its own toy (hung only at the
            // mouth, the tug goal's end let go of it at once).
            AttachSprite(toy, MapFromUBall(kMouthUBall), 1, -1, nullptr, true);
            stateFlag = 1;
            EndUserTugToyTugging();
            if (stateAction == kHoldToo || (stateAction == kHold && PercentChance(50))) {
                userTugEnding = true;
                ResetStack(2, 5);
                SupressNextAutoTransition();
                PushUAction(kTakesIt);
            } else {
                ReportStep(kPlanStepSucceeded);
                return;
            }
        } else if (pull > kPullAway || stretch > kStretchAway) {
            if (stateAction == kPullBack || (stateAction == kPull && PercentChance(50))) {
                userTugEnding = true;
                ResetStack(2, 5);
                SupressNextAutoTransition();
                PushUAction(kPulledAway);
                EndUserTugToyTugging();
            } else {
                ResetLayeredAction(0);
                PushLayeredUAction(kMeanFace, 999, 0);
                EndUserTugToyTugging();
                ReportStep(kPlanStepSucceeded);
                return;
            }
        }
    }
    // 2.
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (userTugEnding) {
        ReportStep(kPlanStepSucceeded);
        return;
    }
    // 3. The next action, by how hard the hand pulls.
    const UAction next = NextUserTugAction(stateAction, pull, stretch);
    if (next == kPullBack) {
        GetFudger(FudgerId::rotation).SetAimRate(kPullBackAimRate);
        PushElements({Verb(EScriptVerb::targetSprite4),
                      static_cast<int32_t>(EScriptSpriteToken::cursor), 5, 5, 3});
    } else if (stateAction == kPullBack) {
        PushElements({Verb(EScriptVerb::targetSprite4),
                      static_cast<int32_t>(EScriptSpriteToken::NONE), 5, 5, 3});
    }
    stateAction = next;
    PushUAction(next);
    ++stepCount;
    PopScript(&popped);
}

void PetSprite::EndUserTugToyTugging() {
    if (userTugRestored)
        return;
    userTugRestored = true;
    ToySprite* toy = TugToy(*this);
    if (toy) {
        // A toy the pet took when the user let go stays in its mouth.
        if (!stateFlag && GetControlSprite() == toy)
            EndControlSprite();
        if (!stateFlag)
            toy->Set3DAttachMode(static_cast<ThreeDAttachMode>(userTugSavedMode));
        if (toy->GetTugging() == this)
            toy->SetTugging(nullptr);
        ShowHiddenBall(toy, true);
    }
    RestoreUserTugPointer();
    GetFudger(FudgerId::rotation).Reset();
    GetFudger(FudgerId::headRotation).Reset();
    GetFudger(FudgerId::headTilt).Reset();
}
