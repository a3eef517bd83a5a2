// Hunting: the crouch before a stalk, the cat's stalk, the pounce, the pounce that snags a toy
// the user dangles, and hanging from it while the user swings it about.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/HuntingHelpers.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"

#include <cstdlib>

using namespace hunting;

namespace {

constexpr int kOffScreen = 3;     // the screen area of a sprite wholly off the screen
constexpr int kTurnRound = 100;   // a stalked target further round than this: turn first
constexpr int kStalkAhead = 40;   // a target within this of straight ahead ...
constexpr int kCloseEnough = 200; // ... or this near ends the stalk
constexpr int kMouseLead = 50;    // a pounce lands this far ahead of a running mouse
constexpr int kTooBig = 100;      // adjective 6 of a sprite too big to carry
constexpr EAdj kAdjBulk = static_cast<EAdj>(6);
constexpr EAdj kAdjEdible = static_cast<EAdj>(9);

} // namespace

// ---- what the states share -----------------------------------------------------------------

bool PetSprite::HuntTargetGone(OrboSprite* target) {
    // The trace comes before TargetLost and only while stepReported is false, which the hunting
    // states set on entry.
    if (!target && !stepReported)
        PetTraceAbout(this, "the sprite of state %s is gone", PetStateName(GetCurState()));
    return TargetLost(target);
}

int PetSprite::SwatPawBall() {
    return MapFromUBall(swatPaw ? 7 : 6);
}

// The ball that aims the snagging pounce and later takes the toy. A hanging cat is placed by ball
// 6 instead, so the two must not be merged.
int PetSprite::SnagBall() {
    return MapFromUBall(AmIACat() ? 20 : 3);
}

// ---- state 26: the crouch ------------------------------------------------------------------

void PetSprite::DoPetPreStalking(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        // The head follows the target during the crouch. Each later call checks first that the
        // target still exists, as everything after that measures or follows it.
        SetHeadTracking(true, target, 0, kHeadTrackRate, false);
        PushUAction(83);
        PushCatAction(314);
        return;
    }
    if (HuntTargetGone(target))
        return;
    // Near enough already: no need to creep up on it.
    if (GetDistanceToSprite1(target) < 3 * bodyWidth)
        ResetStack(1, 5);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (ScriptDone(popped))
        SetPlanStepStatus(kPlanStepSucceeded);
}

// ---- state 27: the cat's stalk ---------------------------------------------------------------

void PetSprite::DoPetCatStalking(vlbool enter, vlbool exit) {
    // The stalk is a loop of short actions. Whenever one has played out, the angle and distance
    // are measured again and the pet turns round, ends the step, or takes one more action towards
    // the target.
    OrboSprite* target = targetSprite.Get();
    Fudger& rotation = GetFudger(FudgerId::rotation);
    if (enter) {
        stepReported = false;
        SetHeadTracking(true, target, 0, kHeadTrackRate, false);
        // SetupPounce accepts neutral position 12 as it is, so a cat that stalked can pounce
        // without further preparation.
        PushTransitionToNeutralPos(MapFromUNeutral(12));
        stalkAction = -1;
        // Low to the ground: the head may tilt all the way down.
        GetFudger(FudgerId::headTilt).SetLowerLim(0);
        return;
    }
    if (exit) {
        SetTargetSprite(nullptr);
        rotation.Reset();
        if (workingModel)
            GetFudger(FudgerId::headTilt).SetLowerLim(workingModel->Look().headTiltLimits[0]);
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    const XTPoint<int> at = GetSpriteLocation1(target);
    const int direction = DirectionTo(at);
    // The turn still needed, counted from where the pet faces now. Normalizing keeps it the short
    // way round; without that, a target just across the wrap would look far behind.
    const int a = NormalizeAngleFunc(direction - MyRotation());
    const int d = GetDistanceToSprite1(target);
    // Turning comes before the distance test, so even a very near target behind the pet does not
    // end the stalk until the pet has come round.
    if (std::abs(a) > kTurnRound) {
        PushCatAction(259);
        PushCatAction(848);
        return;
    }
    // With a body width of 80, a target 230 away ends the stalk at an angle of 30 but not at 50;
    // at 180 away both do. A target off the screen never does, however near.
    if (GetSpriteScreenArea(target) != kOffScreen &&
        ((std::abs(a) < kStalkAhead && d <= 3 * bodyWidth) || d <= kCloseEnough)) {
        // A fearful cat hesitates half the time. The step stays open, so the same test and the
        // same roll come again after action 258.
        if (drives[kDriveFearfulness].GetVal() >= 80 && PercentChance(50))
            PushCatAction(258);
        else
            SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    // Wholly off the screen, the turn can be made at once, as no one sees the jump.
    if (GetSpriteScreenArea(this) == kOffScreen)
        rotation.SetFudgerNow(direction);
    if (PercentChance(25) && target->GetAdjValue(kAdjEdible) == 100)
        PushLayeredUAction(403, 1, 0);
    // Of all choices, 18 percent play 174 or 175 by the side the target is on, 72 percent are
    // stalking steps, and 10 percent play 22.
    if (PercentChance(90)) {
        if (PercentChance(20)) {
            stalkAction = -1;
            PushCatAction(at.x < GetSpriteLocation1(this).x ? 175 : 174);
        } else {
            // The stalking action is picked once and kept for the steps that follow, until one of
            // the other choices resets it to -1. Action 331 is three times as likely as 105.
            if (stalkAction == -1)
                stalkAction = PickFrom4(105, 331, 331, 331);
            rotation.SetAimRate(100);
            // Spare sprite 0 must be the target before the elements go in, because they name it by
            // the focusSprite1 token. They precede the action they steer.
            SetSpareSprite(0, target);
            PushElements({Verb(EScriptVerb::targetSprite4),
                          static_cast<int32_t>(EScriptSpriteToken::focusSprite1), 5, 5, 3,
                          Verb(EScriptVerb::endPos)});
            PushCatAction(stalkAction);
            PetGetsTiredAndHungry(1, 1);
        }
    } else {
        PushCatAction(22);
        stalkAction = -1;
    }
}

// ---- the pounce ------------------------------------------------------------------------------

void PetSprite::SetupPounce() {
    // Only a cat needs a crouch. From position 13 one action is put in first; from any position
    // other than 12 or 13 a warning is traced and the pounce goes ahead anyway.
    if (!AmIACat() || GetCurNeutralPos() == MapFromUNeutral(12))
        return;
    if (GetCurNeutralPos() == MapFromUNeutral(13))
        PushCatAction(851);
    else
        PetTrace("## WARNING: pet %d pounces without crouching first", GetUniqueID());
}

void PetSprite::DoPetPouncing(vlbool enter, vlbool exit) {
    // The aim is settled wholly on entry and not corrected in flight. Later calls only play the
    // script, try to grab at the cue, and report the result.
    OrboSprite* target = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        // With no target nothing is pushed; the next call ends the step through HuntTargetGone.
        if (!target)
            return;
        XTPoint<int> point = GetSpriteLocation1(target);
        int landing = MapFromUBall(6);
        if (!IsSpriteBeingHeldByCursor1(target)) {
            if (IsThisAMse(target)) {
                // A running mouse is led by a fixed distance along its rotation, where other loose
                // targets are led by their measured speed. A target in the user's hand is not led
                // at all.
                ProjectPoint(point, GetSpriteRotation1(target), kMouseLead);
            } else {
                int frames = 11;
                if (AmIADog()) {
                    const int neutral = GetCurNeutralPos();
                    // The count is how far ahead to predict, and it grows with the time a dog
                    // needs from its position: 17 from position 5, 26 from 9, 29 from 10 and 14
                    // from the rest. A cat uses 11.
                    frames = neutral == MapFromUNeutral(5) ? 17 : 14;
                    if (neutral == MapFromUNeutral(9))
                        frames += 12;
                    else if (neutral == MapFromUNeutral(10))
                        frames += 15;
                    landing = MapFromUBall(20);
                }
                const XTPoint<int> now = target->GetHistoryIntPoint(0);
                const XTPoint<int> before = target->GetHistoryIntPoint(1);
                // Only the last step is taken from the history, then laid back from the present
                // point. With a point of (300, 200) and a step of (6, 0), the previous point is
                // (294, 200).
                const XTPoint<int> previous(point.x - (now.x - before.x),
                                            point.y - (now.y - before.y));
                point = GetExtrapolatedFuturePoint(frames, point, previous);
            }
        }
        const XTRect<int> screen = GetTheScreenRect();
        const bool onScreen = point.x >= screen.left && point.x < screen.right &&
                              point.y >= screen.top && point.y < screen.bottom;
        const int d = pen::RoundedDistance(GetSpriteLocation1(this), point);
        // The limit applies to the predicted landing point, so a near target running away may be
        // out of reach. The step then fails once the crouch is done, unless the pet is holding
        // something.
        if (!onScreen || d > 3 * bodyWidth) {
            // Out of reach: only the crouch.
            PushUAction(1);
            return;
        }
        const int angle = DirectionTo(point);
        // The crouch must be queued before the aiming elements, since they belong to the jump that
        // follows.
        SetupPounce();
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, 2000,
                      Verb(EScriptVerb::setFudgerTarget2), 0, angle,
                      Verb(EScriptVerb::alignBallToPtSetup3), landing, point.x, point.y,
                      Verb(EScriptVerb::endPos)});
        if (AmIADog()) {
            PushUAction(120);
        } else if (d <= kCloseEnough) {
            PushUAction(PickFrom2(121, 122));
        } else {
            const int r = std::abs(MyRotation());
            const int s = std::abs(angle);
            // Action 123 needs both the facing and the direction to lie 33 to 95 off zero, on
            // either side: 50 and -60 qualify, 20 and -60 do not.
            PushUAction(r >= 33 && r <= 95 && s >= 33 && s <= 95 ? 123 : 120);
        }
        PetGetsTiredAndHungry(5, 1);
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    const int grip = MapFromUBall(20);
    // Both are needed: the cue marks the moment of the grab, and the reach test fails when the
    // target has moved from the predicted point.
    if (IsCued(static_cast<int>(CueType::grabObject)) &&
        IsSafeToAttachSprite(target, grip, kAttachMargin)) {
        // Held as the pet's own: the plans that play with or bring a catch look for it there.
        AttachSprite(target, grip, 0, -1, nullptr, true);
        target->SetUsed(this);
    }
    // Success means the pet holds something at the end, whether or not the cue was met in this
    // same call.
    if (ScriptDone(popped))
        SetPlanStepStatus(GetWhatThisSpriteIsHolding1(this) ? kPlanStepSucceeded : kPlanStepFailed);
}

// ---- state 29: the pounce at a dangled toy ---------------------------------------------------

void PetSprite::DoPetSnagPouncing(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        if (!target)
            return;
        SetupPounce();
        // The pounce itself is the transition into position 14. A pet already there first goes to
        // position 1, or there would be no movement left to play.
        if (GetCurNeutralPos() == MapFromUNeutral(14))
            PushTransitionToNeutralPos(MapFromUNeutral(1));
        // Aims at where the toy is on entry, with no prediction. Whether the user has moved it
        // away is tested only after the jump.
        const XTPoint<int> at = GetSpriteLocation1(target);
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), SnagBall(), at.x, at.y,
                      Verb(EScriptVerb::endPos)});
        PushTransitionToNeutralPos(MapFromUNeutral(14));
        PetGetsTiredAndHungry(5, 1);
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (IsSafeToAttachSprite(target, SnagBall(), kAttachMargin))
        NewState(kStateSnagHanging);
    else
        SetPlanStepStatus(kPlanStepFailed);
}

// ---- state 30: hanging from the dangled toy -------------------------------------------------

void PetSprite::SnagHangDraw() {
    // Puts the paw ball half its size below the hand: with the hand at (200, 100) and a size of
    // 12, at (200, 106).
    const int paw = MapFromUBall(AmIACat() ? 6 : 3);
    const int size = GetGloobs() ? GetGloobs()->GetBallSize(GetCurBallState(), paw) : 0;
    const XTPoint<int> hand = HandPoint();
    SetBallPoint(paw, XTPoint<int>(hand.x, hand.y + size / 2));
}

void PetSprite::DoPetSnagHanging(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    Fudger& rotation = GetFudger(FudgerId::rotation);
    if (enter) {
        stepReported = false;
        // The latch is 0 while the pet hangs and 1 once the hang has ended. From then on calls do
        // nothing, so the toy is not attached twice and the result is not reported twice.
        stateLatch = 0;
        SetSpareSprite(0, target);
        PushElements({Verb(EScriptVerb::enableSwing1),
                      static_cast<int32_t>(EScriptSpriteToken::focusSprite1)});
        // Rotation is driven by drift alone during the hang. Exit turns aiming on again and
        // restores the pointer speed, which would otherwise stay changed after the pet has let go.
        rotation.DisableAiming();
        SetPointerSpeed(kHangingSpeed);
        return;
    }
    if (exit) {
        PushElements({Verb(EScriptVerb::throwMe0)});
        GetFudger(FudgerId::tilt).DisableAiming();
        GetFudger(FudgerId::roll).DisableAiming();
        rotation.SetDriftTarget(0);
        rotation.EnableAiming();
        SetPointerSpeed(kFullSpeed);
        if (tugFlag)
            CleanUpAfterTugging(true);
        return;
    }
    if (stateLatch)
        return; // let go: the plan moves on
    if (HuntTargetGone(target)) {
        stateLatch = 1;
        return;
    }
    const XTRect<int> screen = GetTheScreenRect();
    const XTPoint<int> hand = HandPoint();
    const bool offScreen = !(hand.x >= screen.left && hand.x < screen.right &&
                             hand.y >= screen.top && hand.y < screen.bottom);
    const bool contained = IsSpriteInContainer1(target);
    const int paw = MapFromUBall(AmIACat() ? 6 : 3);
    // The hang ends when the toy goes into a container, the left button is up, the hand leaves the
    // screen, or the toy comes within reach of the paw.
    if (contained || !LeftButtonDown() || offScreen ||
        IsSafeToAttachSprite(target, paw, kAttachMargin)) {
        stateLatch = 1;
        // The pet keeps the toy only if it is free: not in a container, not off the screen, not
        // held by anyone else, and not too bulky.
        if (!contained && !offScreen && !IsSpriteBeingHeldByAPetOrMouse1(target) &&
            target->GetAdjValue(kAdjBulk) != kTooBig) {
            AttachSprite(target, SnagBall(), 0, -1, nullptr, false);
            target->SetUsed(this);
        }
        ResetStack(2, 5);
        // During a tug the clean-up is called in place of setting the step status here.
        if (tugFlag)
            CleanUpAfterTugging(true);
        else
            SetPlanStepStatus(contained || offScreen ? kPlanStepFailed : kPlanStepSucceeded);
        return;
    }
    // Runs on every call, before the script is looked at, so the pet follows the hand even in the
    // middle of an action.
    SnagHangDraw();
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // Each finished action gives a one in ten chance of letting go, so after five of them about 59
    // percent still hang. Letting go this way counts as success only when the target is the
    // cursor.
    if (PercentChance(90)) {
        rotation.SetDriftTarget(rand2(-5, 5));
        PushUAction(124);
    } else {
        SetPlanStepStatus(IsPenSprite(target, PenRole::Cursor) ? kPlanStepSucceeded
                                                               : kPlanStepFailed);
    }
}
