// Close contact with another pet: mounting, sniffing, being the partner another pet
// contacts, and two pets tossing a toy between them.

#include "pet/PetSprite.h"

#include "engine/XStage.h"
#include "pet/HuntingHelpers.h"
#include "pet/PairMoves.h"
#include "pet/PenGeometry.h"
#include "pet/PetTrace.h"
#include "playpen/Sprite_Util.h"

using namespace hunting;

namespace {

constexpr int kMovedAway = 15;    // a partner that moves further than this breaks the contact
constexpr int kNoseReach = 30;    // a sniffing nose this near is looked at
constexpr int kContactSteps = 10; // a contact that never matches gives up after these
constexpr int kCloseTrack = 4;    // head-track acuteness while the partner is close
constexpr int kMountValue = 35;   // the mount plan runs on after the partner takes it up
constexpr int kSniffState = 64;
constexpr int kSniffPlan = 53;
constexpr int kWatchValue = 69;

} // namespace

// ---- state 63: mounting -------------------------------------------------------------------------

void PetSprite::DoPetMounter(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    if (enter) {
        stepReported = false;
        stepCount = 0;
        stateLatch = 0;
        PushUAction(318);
        return;
    }
    if (exit) {
        DetachSprites();
        StopAnySocialDiversion();
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    ++stepCount;
    if (stepCount == 2) {
        auto* pet = dynamic_cast<PetSprite*>(target);
        const int grip = pet ? (pet->AmIACat() ? 3 : 49) : -1;
        AttachSprite(target, MapFromUBall(20), 0, grip, nullptr, false);
        mountStart = GetSpriteLocation1(target);
    } else if (stepCount > 2 &&
               pen::RoundedDistance(GetSpriteLocation1(target), mountStart) > kMovedAway) {
        ResetStack(1, 5);
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (IsCued(static_cast<int>(CueType::introDone)))
        stateLatch = 1;
    if (ScriptDone(popped)) {
        DetachSprites();
        SetPlanStepStatus(kPlanStepSucceeded);
    }
}

// ---- state 64: sniffing
// ---------------------------------------------------------------------------

void PetSprite::DoPetSniffer(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        if (target)
            sniffStart = GetSpriteLocation1(target);
        PushLayeredUAction(402, 1, 2);
        PushUAction(1);
        return;
    }
    if (HuntTargetGone(target))
        return;
    auto* pet = dynamic_cast<PetSprite*>(target);
    if (pointMarker) {
        const XTPoint<int> rear =
            pet ? GetPetBallLocation2(pet, pet->MapFromUBall(18)) : GetSpriteLocation1(target);
        pointMarker->SetDrawPoint(rear, false);
        SetHeadTracking(true, pointMarker.get(), 1, kHeadTrackRate, false);
    }
    if (pen::RoundedDistance(GetSpriteLocation1(target), sniffStart) > kMovedAway) {
        ResetStack(1, 5);
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (ScriptDone(popped))
        SetPlanStepStatus(kPlanStepSucceeded);
}

// ---- state 65: the partner of a contact -------------------------------------------------------

void PetSprite::DoPetContactee(vlbool enter, vlbool exit) {
    OrboSprite* partner = targetSprite.Get();
    if (enter) {
        stepReported = false;
        socialDiversionAllowed = false;
        stateLatch = 0;
        stepCount = 0;
        contactRotation = GetFudger(FudgerId::rotation).GetCurVal();
        SetHeadTracking(true, partner, 1, kHeadTrackRate, false);
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    if (HuntTargetGone(partner))
        return;
    // 1. Pushed off the screen or turned: the contact is broken.
    if (!pen::Overlap(GetDrawRect(), GetTheScreenRect()) ||
        GetFudger(FudgerId::rotation).GetCurVal() != contactRotation) {
        PetTraceAbout(this, "contact broken: moved off the screen or turned");
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    // 2. The partner takes up the contact value, and must then keep to it.
    auto* other = dynamic_cast<PetSprite*>(partner);
    int current = -1;
    if (other)
        current = contactPlanMode ? static_cast<int>(other->GetCurrentActiveGoal()->plan.type)
                                  : other->GetCurState();
    if (!stateLatch) {
        if (current == contactValue)
            stateLatch = 1;
    } else if (current != contactValue) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (other && other->GetCurState() == kStateContactee) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (contactPlanMode && stateLatch && contactValue != kMountValue) {
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    // 3.
    int popped = 0;
    if (PopScript(&popped))
        return;
    // 4. The sniffed pet watches the nose that sniffs it.
    if (!contactPlanMode && contactValue == kSniffState && other) {
        const XTPoint<int> nose = GetPetBallLocation2(other, other->MapFromUBall(18));
        const XTPoint<int> own = GetBallPoint(MapFromUBall(10));
        if (pen::RoundedDistance(nose, own) < kNoseReach && pointMarker) {
            pointMarker->SetDrawPoint(nose, false);
            SetHeadTracking(true, pointMarker.get(), 1, kHeadTrackRate, false);
            SetHeadTrackAcuteness(kCloseTrack);
            if (GetLayeredFramesRemaining(2) == 0)
                PushLayeredUAction(402, 1, 2);
        } else {
            SetHeadTracking(true, partner, 1, kHeadTrackRate, false);
            SetHeadTrackAcuteness(kCloseTrack);
        }
    } else if (!contactPlanMode && contactValue == kWatchValue) {
        SetHeadTrackAcuteness(kCloseTrack);
    }
    // 5.
    if (!ScriptDone(popped))
        return;
    if (++stepCount > kContactSteps) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (!contactPlanMode && contactValue == kSniffState &&
        (!other || other->GetCurrentActiveGoal()->plan.type != kSniffPlan)) {
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    PushUAction(stateAction);
    PopScript(&popped);
}

// ---- states 72 to 74: tossing a toy between two pets -------------------------------------------

void PetSprite::DoPetTosser(vlbool enter, vlbool exit) {
    OrboSprite* toy = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        stepCount = 0;
        PushTransitionToNeutralPos(MapFromUNeutral(1));
        return;
    }
    if (HuntTargetGone(toy) || HuntTargetGone(targetSprite2.Get()))
        return;
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    switch (stepCount++) {
    case 0:
        PushUAction(398); // the wind-up
        return;
    case 1:
        // The catcher watches for the toss only once its first watch has played: both start
        // in one frame when the round begins, so the wound-up toss is held until it watches
        // (that first watch always ends; a catcher that gives up is not waited for).
        if (auto* catcher = dynamic_cast<PetSprite*>(targetSprite2.Get());
            catcher && catcher->GetCurState() == kStateTossee && !catcher->stateLatch) {
            --stepCount;
            return;
        }
        // The toss itself, which the partner watches for.
        stateLatch = 1;
        PushUAction(400);
        return;
    case 2:
        if (AmIAttachedToSprite1(toy)) {
            // Nobody caught it: it falls where the toss left it.
            DetachSprites();
            SetPlanStepStatus(kPlanStepFailed);
        } else {
            SetPlanStepStatus(kPlanStepSucceeded);
        }
        return;
    default:
        return;
    }
}

void PetSprite::DoPetTossee(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        SetHeadTracking(true, targetSprite.Get(), 1, kHeadTrackRate, false);
        PushUAction(25);
        return;
    }
    if (HuntTargetGone(targetSprite.Get()) || HuntTargetGone(targetSprite2.Get()))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    auto* tosser = dynamic_cast<PetSprite*>(targetSprite2.Get());
    if (stateLatch && tosser && tosser->GetCurState() == kStateTosser && tosser->stateLatch) {
        LookForward();
        if (tosser->GetStackRemaining() == kCatchAtWordsLeft) {
            NewState(kStateTosseeCatch);
            return;
        }
    }
    if (ScriptDone(popped)) {
        stateLatch = 1;
        PushUAction(25);
        PopScript(&popped);
    }
}

void PetSprite::DoPetTosseeCatch(vlbool enter, vlbool exit) {
    OrboSprite* toy = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        if (!toy)
            return;
        ResetStack(1, 5);
        PushUAction(399);
        PushUAction(397);
        if (auto* tosser = dynamic_cast<PetSprite*>(targetSprite2.Get());
            tosser && tosser->AmIAttachedToSprite1(toy))
            tosser->DetachSprites();
        // Held in the mouth as a picked-up toy is, where the toss back winds up from: the
        // report below ends the catcher's goal, and a goal's end lets go of anything not held
        // so (hung at the paws' sphere, the toy fell as it was caught and the catcher went on
        // to toss nothing back).
        AttachSprite(toy, MapFromUBall(3), 0, -1, nullptr, true);
        toy->SetUsed(this);
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    if (HuntTargetGone(toy))
        return;
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // Caught: now this pet has the toy to toss back.
    NewState(kStateTosser);
}
