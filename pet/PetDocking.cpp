// Docking: putting the mouth (or another sphere) on a point of a sprite, by blending into
// place or by a small bounce; the leap that catches a sprite in the mouth; the contact and
// carrying docks that fail once the target drifts away; and turning on the spot.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "playpen/Sprite_Util.h"

#include <cstdlib>

namespace {

// This margin serves the blend dock twice: IsSafeToAttachSprite uses it before the grab, and
// IsPositionSafeToAttachSprite uses it for the final verdict when nothing is to be attached. The
// leap has its own value, 50.
constexpr int kAttachMargin = 30;
constexpr int kLeapAttachMargin = 50;
constexpr int kContactDrift = 15;
constexpr int kWideContactDrift = 30; // a contact action that reaches further
constexpr UAction kWideContactAction = 198;
constexpr int kScruffDrift = 15;
constexpr int kScruffLift = 20;
constexpr int kPillowKind = 15;
constexpr UAction kGripLayer = 401;
constexpr UAction kBounce = 60;
constexpr UAction kYoungBounce = 61;
constexpr UAction kLeapCatch = 49;
constexpr UAction kLeapMiss = 50;
constexpr UAction kCarryScruff = 62;
constexpr int kCatCarryBall = 36;
constexpr int kDogCarryBall = 54;
// A marker in dockAngle, not an angle, so it must be compared before any arithmetic. State 16
// takes it as "turn towards the target point"; state 18 takes it as "leave the rotation alone".
constexpr int kFaceTarget = -999;
constexpr int kTurnRate = 2000;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

bool Cued(PetSprite& pet, CueType cue) {
    return pet.IsCued(static_cast<int>(cue));
}

bool LayerCued(PetSprite& pet, CueType cue) {
    return pet.IsLayerCued(static_cast<int>(cue));
}

XTPoint<int> Plus(XTPoint<int> p, XTPoint<int> q) {
    return XTPoint<int>(p.x + q.x, p.y + q.y);
}

} // namespace

// ---- shared by the docking, carrying, eating and basket states --------------------------------

void PetSprite::ReportStep(PetPlanStatus status) {
    // The first status of a state wins, and later calls do nothing. Each state here clears
    // stepReported on enter, before its first TargetLost, or the failure of a missing target would
    // be swallowed by the latch of the state before.
    if (stepReported)
        return;
    stepReported = true;
    SetPlanStepStatus(status);
}

// A null check with a side effect: a missing target also fails the plan step. Callers test
// stepReported first, so a target that vanishes after the verdict changes nothing.
bool PetSprite::TargetLost(OrboSprite* sprite) {
    if (sprite)
        return false;
    ReportStep(kPlanStepFailed);
    return true;
}

void PetSprite::HoldDockWithin(XTPoint<int> now, XTPoint<int> start, int drift) {
    // Drift is tested before the script is popped, so a target that has strayed fails the step
    // even on the frame the action ends. The start point stays fixed from enter, so small moves
    // add up: with a drift of 15, two moves of 10 the same way make 20 and fail.
    if (ArePointsTooFarApart(&now, &start, drift)) {
        stateLatch = 1;
        ReportStep(kPlanStepFailed);
        return;
    }
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped)) {
        stateLatch = 1;
        ReportStep(kPlanStepSucceeded);
    }
}

void PetSprite::SetContactSmoother(int value) {
    GetFudger(FudgerId::addGloobsFlower1).SetFudgerNow(value);
}

// The order of the cases matters. A null sprite gives the origin, -1 the sprite's own location,
// and the sphere mapped from 28 the location of jumpMarker, whatever the target is. That number is
// compared through this pet's mapping, before the target is asked for a sphere of its own.
XTPoint<int> PetSprite::GetBounceDockPoint(OrboSprite* sprite, int ball) {
    if (!sprite)
        return {};
    if (ball == -1)
        return GetSpriteLocation1(sprite);
    if (ball == MapFromUBall(28))
        return GetSpriteLocation1(jumpMarker.get());
    if (IsThisAPet(sprite))
        return GetPetBallLocation2(sprite, ball);
    return sprite->GetBallPoint(ball);
}

// ---- state 15: blending into position ---------------------------------------------------------

void PetSprite::DoPetBlendDock(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite;
    if (enter) {
        stepReported = false;
        if (TargetLost(target))
            return;
        targetPoint = GetSpriteLocation1(target);
        if (attachOnDock)
            PushLayeredUAction(kGripLayer, 1, 0);
        PushTransitionToNeutralPos(MapFromUNeutral(1));
        return;
    }
    if (stepReported || TargetLost(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    const bool ended = ScriptDone(popped);
    const bool grab = Cued(*this, CueType::grabObject) || LayerCued(*this, CueType::grabObject);
    // The grab is tried at the cue, in the main script or the layered one, and also when the
    // script ends, so an action that gives no cue can still attach. Both tests are reached only on
    // frames where PopScript returns false.
    if (attachOnDock && (ended || grab) && IsSafeToAttachSprite(target, mouthBall, kAttachMargin)) {
        // A pet is held by a fixed sphere of its own, chosen by whether the carrier is a cat, and
        // is recorded as the carried pet. Any other sprite gets -1 for that sphere and is marked
        // as used by this pet instead.
        if (auto* pet = dynamic_cast<PetSprite*>(target)) {
            AttachSprite(pet, mouthBall, 0, AmIACat() ? kCatCarryBall : kDogCarryBall, nullptr,
                         true);
            SetPetIAmCarrying(pet);
        } else {
            AttachSprite(target, mouthBall, 0, -1, nullptr, true);
            target->SetUsed(this);
        }
    }
    if (!ended)
        return;
    // With attachOnDock set, being near the target is not enough: the pet must have a control
    // sprite or be carrying the target. Without it, a position within the margin also counts as
    // docked.
    const bool docked =
        GetControlSprite() || target == carriedPet.Get() ||
        (!attachOnDock && IsPositionSafeToAttachSprite(target, mouthBall, kAttachMargin));
    ReportStep(docked ? kPlanStepSucceeded : kPlanStepFailed);
}

// ---- state 16: a small bounce into position ----------------------------------------------------

void PetSprite::DoPetBounceDock(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite;
    if (enter) {
        stepReported = false;
        if (TargetLost(target))
            return;
        stateAction = kBounce;
        if (!HandleCallbacks(CallbackType::isAdult, 0) && PercentChance(50))
            stateAction = kYoungBounce;
        // The offset is added here and again in the check at the end, so it cancels out and only
        // movement of the target's point is measured against dockTolerance.
        targetPoint = Plus(GetBounceDockPoint(target, dockBall), dockOffset);
        // Three readings of dockAngle: the marker turns the pet to the point; with a pet as second
        // target it is relative to that pet, so 64 with the other at 32 gives 96; otherwise it is
        // absolute. The sum is normalised before use.
        int angle = dockAngle;
        if (dockAngle == kFaceTarget)
            angle = DirectionTo(targetPoint);
        else if (OrboSprite* other = targetSprite2; IsThisAPet(other))
            angle = dockAngle + GetSpriteRotation1(other);
        angle = NormalizeAngleFunc(angle);
        // Where the body must stand for the mouth to reach the point.
        const int body = MapFromUBall(6);
        const XTPoint<int> p =
            GetBallPointIfBallAlignsAt(mouthBall, body, targetPoint, dockAction, angle);
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, kTurnRate,
                      Verb(EScriptVerb::setFudgerTarget2), 0, angle,
                      Verb(EScriptVerb::alignBallToPtSetup3), body, p.x, p.y,
                      Verb(EScriptVerb::endPos)});
        PushUAction(stateAction);
        dockPoint = p;
        return;
    }
    if (stepReported || TargetLost(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::introDone) && target->GetAdjValue(kAdjKind) == kPillowKind)
        target->SetUsed(this);
    if (!ScriptDone(popped))
        return;
    // The bounce lands where the dock point was: it may have drifted only a little since.
    XTPoint<int> now = Plus(GetBounceDockPoint(target, dockBall), dockOffset);
    const bool held = !ArePointsTooFarApart(&now, &targetPoint, dockTolerance);
    ReportStep(held ? kPlanStepSucceeded : kPlanStepFailed);
}

// ---- state 17: a leap or skid that catches the target in the mouth --------------------------

void PetSprite::DoPetSkidorJumpDock(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite;
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        stateFlag2 = 0; // the leap misses
        if (TargetLost(target))
            return;
        // The aim is targetPoint as it stands: unlike states 15 and 16, this state does not
        // compute it on enter. It and stateAction must be set before the state begins.
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), mouthBall, targetPoint.x,
                      targetPoint.y, Verb(EScriptVerb::endPos)});
        PushUAction(stateAction);
        XBrain& agility = drives[kDriveAgility];
        const bool young = drives[kDriveAge].GetVal() <= 29 && agility.GetVal() <= 74;
        if (stateAction == kLeapCatch) {
            // Two rolls decide a miss. A young pet always passes the first; others pass at 90%
            // below agility 20 and at 10% from there up. Above agility 25 a second roll, less
            // likely as agility grows, can still save the leap. So an older pet at 22 misses one
            // leap in ten, while a young pet at 22 always misses.
            bool miss = young || PercentChance(agility.GetVal() < 20 ? 90 : 10);
            if (miss && agility.GetVal() > 25)
                miss = PercentChance(MapBiorhythmToRange(kDriveAgility, 100, 0));
            if (miss) {
                stateFlag2 = 1;
                PushUAction(kLeapMiss);
                // A young pet learns from every leap it misses.
                if (young)
                    agility.Increment(rand2(1, 3));
            }
        }
        return;
    }
    if (stateLatch || stepReported || TargetLost(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The cue is the only moment to catch. If the leap was decided as a miss, or the target is not
    // attachable within the margin of 50, the script runs on and its end fails the step.
    if (Cued(*this, CueType::grabObject) && !stateFlag2 &&
        IsSafeToAttachSprite(target, mouthBall, kLeapAttachMargin)) {
        AttachSprite(target, mouthBall, 0, -1, nullptr, true);
        target->SetUsed(this);
        stateLatch = 1;
        ReportStep(kPlanStepSucceeded);
        return;
    }
    if (ScriptDone(popped))
        ReportStep(kPlanStepFailed);
}

// ---- state 18: touching the target with a sphere ---------------------------------------------

void PetSprite::DoPetBounceContactDock(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite;
    // Worked out before the exit branch because exit needs it too: the smoother raised to 100 on
    // enter must go back to 0. This relies on contactBall staying the same for the whole state.
    const bool contactSmoother = contactBall == MapFromUBall(22);
    if (exit) {
        if (contactSmoother)
            SetContactSmoother(0);
        GetFudger(FudgerId::rotation).Reset();
        return;
    }
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        if (TargetLost(target))
            return;
        // Drift is later measured on the target's location, not on the sphere being touched, so a
        // target that turns or moves a limb without shifting its location does not break the
        // contact.
        contactStart = GetSpriteLocation1(target);
        contactPoint = GetBounceDockPoint(target, dockBall);
        if (dockAngle != kFaceTarget)
            PushElements({Verb(EScriptVerb::setFudgerRate2), 0, kTurnRate,
                          Verb(EScriptVerb::setFudgerTarget2), 0,
                          NormalizeAngleFunc(dockAngle + GetSpriteRotation1(target))});
        if (contactSmoother)
            SetContactSmoother(100);
        PushElements(
            {Verb(EScriptVerb::alignBallToPtSetup3), contactBall, contactPoint.x, contactPoint.y});
        PushUAction(stateAction);
        return;
    }
    if (stateLatch || stepReported || TargetLost(target))
        return;
    const int drift = stateAction == kWideContactAction ? kWideContactDrift : kContactDrift;
    HoldDockWithin(GetSpriteLocation1(target), contactStart, drift);
}

// ---- state 19: taking a young pet by the scruff ------------------------------------------------

void PetSprite::DoPetCarryPetDock(vlbool enter, vlbool exit) {
    if (exit)
        return;
    // A target that is not a pet becomes null through the cast, so TargetLost fails the step for
    // it just as for a missing one.
    auto* young = dynamic_cast<PetSprite*>(targetSprite.Get());
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        if (TargetLost(young))
            return;
        // Each pet maps its own sphere: the young one's 2, the carrier's 3. The stored point is
        // without the lift, so later checks compare like with like: a scruff at y 200 is aimed at
        // as 180 but still tracked from 200.
        scruffPoint = GetPetBallLocation2(young, young->MapFromUBall(2));
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(3), scruffPoint.x,
                      scruffPoint.y - kScruffLift});
        PushUAction(kCarryScruff);
        return;
    }
    if (stateLatch || stepReported || TargetLost(young))
        return;
    HoldDockWithin(GetPetBallLocation2(young, young->MapFromUBall(2)), scruffPoint, kScruffDrift);
}

// ---- state 20: turning on the spot ------------------------------------------------------------

void PetSprite::DoPetBounceToRotation(vlbool enter, vlbool exit) {
    if (exit) {
        GetFudger(FudgerId::rotation).Reset();
        return;
    }
    if (enter) {
        stepReported = false;
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, kTurnRate,
                      Verb(EScriptVerb::setFudgerTarget2), 0, jumpRotation});
        const bool young = !HandleCallbacks(CallbackType::isAdult, 0) && PercentChance(50);
        PushUAction(young ? kYoungBounce : kBounce);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // The comparison is exact, with no tolerance: stopping one unit short fails the step. The
    // wanted rotation is normalised first, as an unnormalised jumpRotation could name the same
    // heading by another number.
    const bool turned = MyRotation() == NormalizeAngleFunc(jumpRotation);
    ReportStep(turned ? kPlanStepSucceeded : kPlanStepFailed);
}
