// Tugging a toy: two pets pull at one toy (the tugger, state 53, holds it; the tuggee, 54,
// pulls), or a pet pulls against the user's hand; a tug ends (55), turns into hanging from
// the toy the hand took (51), and a pet may try to steal a toy from another pet's mouth (52).

#include "pet/PetSprite.h"

#include "engine/XCursor.h"
#include "engine/XMath.h"
#include "orbo/EventName.h"
#include "pet/HuntingHelpers.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "playpen/ToySprite.h"

using namespace hunting;

namespace {

constexpr UAction kPairStart = 83;
constexpr UAction kHold = 179; // the tugger's two holds
constexpr UAction kHoldToo = 180;
constexpr UAction kPull = 177; // the tuggee's pull
constexpr UAction kPullHard = 185;
constexpr UAction kTakeOver = 181; // the tugger becomes the tuggee
constexpr UAction kWin = 182;
constexpr UAction kGivenUp = 184;
constexpr UAction kLetGoByPet = 186;
constexpr UAction kLetGoByHand = 187;
constexpr UAction kGetUp = 190;
constexpr UAction kShake = 193; // the tuggee's shakes, which the tugger follows
constexpr UAction kShakeToo = 194;
constexpr UAction kHang = 178;
constexpr UAction kSteal = 188;
constexpr PetSoundType kGrowl = 32;
constexpr int kMouthUBall = 3;
constexpr int kTugToy = 1;     // adjective 2 of a toy with spheres a pet holds
constexpr int kShortPull = 10; // a tug let go within this ends without its end state
constexpr int kYankReach = 30; // the hand dragging the toy further takes it
constexpr int kYankTurn = 90;  // ... or pulling it this far round in the standing neutral
constexpr int kUserTugReach = 20;
constexpr int kUserTugTurn = 60;
constexpr int kTurnStep = 2;
constexpr int kStillMovement = 5; // a pet partner's jiggle the tuggee does not follow
constexpr int kStandingNeutral = 15;
constexpr int kUserTugAimRate = 600;
constexpr float kTugPointerSpeed = 0.3f;
constexpr std::initializer_list<int> kFamily = {kStateTugger, kStateTuggee, kStateTugEnd,
                                                kStateTuggingToSnagging};

bool IsCursor(OrboSprite* sprite) {
    return sprite && IsPenSprite(sprite, PenRole::Cursor);
}

bool HandIsDown() {
    return g_ShlGlobals && (g_ShlGlobals->leftButton[0] || g_ShlGlobals->rightButton[0]);
}

XTPoint<int> HandMovement() {
    if (!g_ShlGlobals)
        return {};
    const XTPoint<int> now = g_ShlGlobals->mousePosition[0];
    const XTPoint<int> before = g_ShlGlobals->mousePosition[1];
    return XTPoint<int>(now.x - before.x, now.y - before.y);
}

// The toy of a tug: what a partner pet holds, or with the hand as partner what this pet holds.
OrboSprite* ToyOfTug(PetSprite& pet, OrboSprite* partner) {
    if (partner && !IsCursor(partner))
        return pet.GetWhatThisSpriteIsHolding1(partner);
    return pet.GetWhatThisSpriteIsHolding1(&pet);
}

void Growl(PetSprite& pet) {
    pet.MapAndPlayPetSound(kGrowl);
}

} // namespace

// ---- state 53: the tugger --------------------------------------------------------------------

void PetSprite::DoPetTugger(vlbool enter, vlbool exit) {
    PetSprite* other = PairPartner();
    if (enter) {
        SetGoalProcessing(false);
        socialDiversionAllowed = false;
        tugFlag = true;
        LookForward();
        SetEyesTracking(other);
        DrawBelowPartner(other);
        PushUAction(kPairStart);
        stateAction = kHold;
        PushUAction(kHold);
        Growl(*this);
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterTugging(false);
        return;
    }
    if (!tugFlag)
        return; // cleaned up: the goals move the pet on
    if (PercentChance(25))
        Growl(*this);
    OrboSprite* toy = GetWhatThisSpriteIsHolding1(this);
    if (toy && toy->GetAdjValue(kAdjOwnFilmstrip) == kTugToy) {
        const int head = GetNextBallState().headTrack.headRotation;
        toy->SetXYZRotation(ToySprite::kKeepRotation, MyRotation() + head + freeBalls[1],
                            ToySprite::kKeepRotation, false);
    }
    const int otherState = PairPartnerState();
    if (otherState == kStateTugger) {
        // The other took the toy: this pet pulls now.
        ResetStack(2, 5);
        PushUAction(kTakeOver);
        NewState(kStateTuggee);
        return;
    }
    if (otherState != kStateTuggee) {
        stateAction = PercentChance(50) ? kLetGoByHand : 1;
        NewState(kStateTugEnd);
        return;
    }
    // The tugger follows the tuggee's shakes at once.
    UAction follow = 0;
    if (other->stateAction == kShake)
        follow = 191;
    else if (other->stateAction == kShakeToo)
        follow = 192;
    if (follow && stateAction != follow) {
        ResetStack(2, 5);
        stateAction = follow;
        PushUAction(follow);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    stateAction = follow ? follow : PickFrom2(kHold, kHoldToo);
    PushUAction(stateAction);
}

// ---- state 54: the tuggee ---------------------------------------------------------------------

void PetSprite::DoPetTuggee(vlbool enter, vlbool exit) {
    OrboSprite* partner = targetSprite.Get();
    const bool withHand = IsCursor(partner);
    if (enter) {
        SetGoalProcessing(false);
        tugFlag = true;
        socialDiversionAllowed = false;
        userTugFlag = withHand;
        if (withHand) {
            pointerSlowedForTug = true;
            SetPointerSpeed(kTugPointerSpeed);
        } else if (partner && std::abs(MyRotation()) > 64) {
            partner->SetShuffleSpriteNull();
            SetShuffleSprite(partner, kShuffleAbove);
        }
        OrboSprite* toy = ToyOfTug(*this, partner);
        tugToy = toy;
        tugStart = tugCurrent = tugDrawPoint = toy ? GetSpriteLocation1(toy) : XTPoint<int>();
        tugRotation = MyRotation();
        LookForward();
        SetEyesTracking(partner);
        if (IsThisADogLieDownNeutral(GetCurNeutralPos())) {
            ResetStack(2, 5);
            SupressNextAutoTransition();
            PushUAction(kGetUp);
        }
        stateAction = kPull;
        PushUAction(kPairStart);
        PushUAction(kPull);
        Growl(*this);
        stateFlag = 0;
        stepCount = 0;
        return;
    }
    if (exit) {
        RestoreUserTugPointer();
        userTugFlag = false;
        if (LeavingFamily(kFamily))
            CleanUpAfterTugging(false);
        return;
    }
    if (!tugFlag)
        return; // cleaned up: the goals move the pet on
    if (PercentChance(25))
        Growl(*this);
    int popped = 0;
    if (PopScript(&popped))
        return;
    OrboSprite* toy = tugToy.Get();
    auto* other = withHand ? nullptr : dynamic_cast<PetSprite*>(partner);
    // 1. Where the toy went since the tug began.
    if (toy)
        tugCurrent = GetSpriteLocation1(toy);
    const int d = pen::RoundedDistance(tugStart, tugCurrent);
    const int a = (tugStart.x == tugCurrent.x && tugStart.y == tugCurrent.y)
                      ? 0
                      : PtToPtAngle(&tugStart, &tugCurrent);
    const int turned = std::abs(NormalizeAngleFunc(tugRotation - a));
    // 2. The partner let go (a partner or toy that is gone has let go too).
    const bool letGo =
        !toy || (withHand ? !HandIsDown() : (!other || other->GetCurState() != kStateTugger));
    if (letGo) {
        if (d <= kShortPull || stateAction == kGivenUp) {
            CleanUpAfterTugging(true);
            return;
        }
        stateAction = withHand ? kLetGoByHand : kLetGoByPet;
        NewState(kStateTugEnd);
        return;
    }
    // 3. The hand yanks the toy away.
    const bool standing = GetCurNeutralPos() == MapFromUNeutral(kStandingNeutral);
    if (withHand && ((turned > kYankTurn && standing) || d > kYankReach)) {
        DetachSprites();
        toy->AttachedToGrabbing();
        if (toy->GetAdjValue(kAdjOwnFilmstrip) == 0 &&
            PercentChance(MapBiorhythmToRange(kDriveSeriousness, 25, 75))) {
            targetSprite = toy;
            NewState(kStateTuggingToSnagging);
            return;
        }
        ResetStack(1, 5);
        CleanUpAfterTugging(true);
        return;
    }
    // 4. Against the hand the pet turns slowly after the pull.
    if (userTugFlag) {
        if (d > kUserTugReach || turned > kUserTugTurn) {
            const int from = NormalizeAngleFunc(tugRotation + 128);
            const int to = NormalizeAngleFunc(a + 128);
            const int step = std::clamp(NormalizeAngleFunc(to - from), -kTurnStep, kTurnStep);
            tugRotation = NormalizeAngleFunc(from + step - 128);
            tugStart = tugCurrent;
        }
        Fudger& rotation = GetFudger(FudgerId::rotation);
        rotation.SetAimRate(kUserTugAimRate);
        rotation.SetAimTarget(tugRotation);
    }
    TuggeeDraw(toy);
    // 5. The next pull, once the last has played.
    if (!ScriptDone(popped))
        return;
    const int giveUp = withHand && stepCount == 0 ? MapBiorhythmToRange(kDriveSeriousness, 75, 20)
                                                  : MapBiorhythmToRange(kDriveSeriousness, 30, 5);
    if (PercentChance(giveUp)) {
        if (withHand) {
            DetachSprites();
            toy->AttachedToGrabbing();
        }
        CleanUpAfterTugging(true);
        return;
    }
    if (other && PercentChance(25)) {
        TuggeeBecomesTugger(toy);
        return;
    }
    if (other && other->stateAction != kHoldToo && PercentChance(50)) {
        stateAction = PickFrom2(kShake, kShakeToo);
    } else {
        stateAction = stateFlag ? kPullHard : kPull;
        stateFlag = 0;
    }
    PushUAction(stateAction);
    if (PopScript(&popped))
        return;
    ++stepCount;
}

void PetSprite::TuggeeBecomesTugger(OrboSprite* toy) {
    if (PetSprite* other = PairPartner())
        other->DetachSprites();
    // Held as the winner's own toy, as a stolen toy is.
    AttachSprite(toy, MapFromUBall(kMouthUBall), 1, -1, nullptr, true);
    Growl(*this);
    ResetStack(2, 5);
    PushUAction(kWin);
    NewState(kStateTugger);
}

void PetSprite::TuggeeDraw(OrboSprite* toy) {
    if (!toy)
        return;
    OrboSprite* partner = targetSprite.Get();
    const bool standing = GetCurNeutralPos() == MapFromUNeutral(kStandingNeutral);
    XTPoint<int> move;
    if (IsCursor(partner)) {
        if (standing) {
            move = HandMovement();
        } else {
            // The hand is drawn along with the toy; where the system refuses, it stays put.
            XTPoint<int> at = GetSpriteLocation1(toy);
            if (XCursor::theirCursor)
                XCursor::theirCursor->SetCursorPosition(&at);
            return;
        }
    } else {
        const XTPoint<int> now = GetSpriteLocation1(toy);
        move = XTPoint<int>(now.x - tugDrawPoint.x, now.y - tugDrawPoint.y);
        auto* other = dynamic_cast<PetSprite*>(partner);
        if (standing && (!other || other->stateAction != kHoldToo) &&
            std::abs(move.x) <= kStillMovement && std::abs(move.y) <= kStillMovement) {
            tugStart = now;
            tugDrawPoint = now;
            return;
        }
        tugDrawPoint = now;
    }
    if (move.x == 0 && move.y == 0)
        return;
    XTRect<int> rect = GetDrawRect();
    rect.Offset(move);
    SetDrawRect(rect, false);
}

// ---- the end and the clean-up ------------------------------------------------------------------

void PetSprite::CleanUpAfterTugging(vlbool report) {
    if (!tugFlag)
        return;
    tugFlag = false;
    freeBalls[0] = -1; // the grip
    freeBalls[1] = 0;  // the toy's offset
    RestoreUserTugPointer();
    if (report) {
        ResetStack(0, 5);
        SetGoalProcessing(true);
    }
}

void PetSprite::DoPetTugEnd(vlbool enter, vlbool exit) {
    if (enter) {
        stateLatch = 0;
        ResetStack(2, 5);
        ResetAllLayeredActions();
        if (stateAction)
            PushUAction(stateAction);
        return;
    }
    if (exit) {
        CleanUpAfterTugging(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    stateLatch = 1;
    CleanUpAfterTugging(true);
}

// ---- state 51: the hand took the toy, and the pet hangs on
// ---------------------------------------

void PetSprite::DoPetTuggingToSnagging(vlbool enter, vlbool exit) {
    if (enter) {
        ResetStack(2, 5);
        PushUAction(kHang);
        return;
    }
    if (exit) {
        if (GetNextState() != kStateSnagHanging)
            CleanUpAfterTugging(false);
        return;
    }
    SnagHangDraw();
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    NewState(kStateSnagHanging);
}

// ---- state 52: stealing a toy from another pet's mouth
// -------------------------------------------

void PetSprite::DoPetStealToyAttempt(vlbool enter, vlbool exit) {
    OrboSprite* other = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        OrboSprite* toy = other ? GetWhatThisSpriteIsHolding1(other) : nullptr;
        stealToy = toy;
        if (!toy) {
            ReportStep(kPlanStepFailed);
            return;
        }
        SetHeadTracking(true, toy, 1, kHeadTrackRate, false);
        PushUAction(kSteal);
        return;
    }
    OrboSprite* toy = stealToy.Get();
    if (!toy || !other) {
        ReportStep(kPlanStepFailed);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    const int mouth = MapFromUBall(kMouthUBall);
    auto* holder = dynamic_cast<PetSprite*>(other);
    if (holder && IsSpriteBeingHeldBySprite2(toy, other) &&
        IsPositionSafeToAttachSprite(toy, mouth, kAttachMargin)) {
        holder->DetachSprites();
        // Held as the thief's own toy: the robbed pet's defence pulls at what the thief holds,
        // and found it holding nothing when the toy only hung at its mouth.
        AttachSprite(toy, mouth, 1, -1, other, true);
        toy->SetUsed(this);
        holder->PushEvent(kEventToyStolen, toy, this, 0);
        NewState(kStateTugger);
        return;
    }
    ReportStep(kPlanStepFailed);
}
