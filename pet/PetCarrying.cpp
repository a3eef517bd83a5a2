// Carrying: picking a sprite up (or eating it on the spot), putting it down where asked,
// throwing it, taking a better grip, and jumping onto a moving sprite to ride it.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"

#include <algorithm>

namespace {

// Each handler queues a script action on entry, and on later calls advances that script and
// watches for its cues. The cues time the attaching and detaching, while the end of the script
// decides the report, so a grab that never took hold shows up as a failed step. The target, the
// optional holder in targetSprite2 and the grip settings are read here and must be set before a
// state is entered. stateLatch and stateFlag are shared by the states but mean different things in
// each.
constexpr int kAttachMargin = 30;
constexpr int kCatCarryBall = 36;
constexpr int kDogCarryBall = 54;
constexpr int32_t kWhole = 100; // adjective 9 of a sprite swallowed whole
constexpr EAdj kAdjEdible = static_cast<EAdj>(9);
constexpr UAction kRegrab = 75;
constexpr UAction kJumpOn = 72;
constexpr UAction kRide = 73;
constexpr UAction kJumpOff = 74;
constexpr int kRideLanding = 25; // how far the ridden sprite may be from the aimed point
constexpr int kRideSlow = 5;     // a ridden sprite slower than this is done
constexpr int kRideSteps = 3;    // rides before the pet thinks of getting off
constexpr int kMaxRideDrift = 5; // the sway of the rotation while riding
constexpr int kThrowSpeed = 50;  // the push a thrown sprite leaves with
constexpr int kMouseThrowSpeed = 80;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

bool Cued(PetSprite& pet, CueType cue) {
    return pet.IsCued(static_cast<int>(cue));
}

} // namespace

// ---- state 21: picking up ------------------------------------------------------------------

void PetSprite::DoPetPickUpSprite(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite;
    if (enter) {
        // stateFlag is left alone here because it is an input: when set, the target is eaten
        // instead of carried.
        stepReported = false;
        stateLatch = 0; // eaten
        if (TargetLost(target))
            return;
        LookForward();
        PushUAction(stateAction);
        return;
    }
    // Once eaten the sprite may go at any time: the step is already as good as done.
    if (!stateLatch && (stepReported || TargetLost(target)))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The latch keeps a second grab cue from touching a sprite that has already been eaten.
    if (!stateLatch && Cued(*this, CueType::grabObject)) {
        // A sprite kept in a holder is taken out and moved to the pickup ball first, so the attach
        // check below sees it there and not at its place in the holder.
        if (OrboSprite* holder = targetSprite2) {
            holder->RemSprite(target, this);
            target->SetDrawPoint(GetBallPoint(pickupBall), false);
        }
        if (IsSafeToAttachSprite(target, pickupBall, kAttachMargin)) {
            // Testing for a pet comes before testing stateFlag, so a pet is carried even when the
            // state was set up for eating.
            if (auto* pet = dynamic_cast<PetSprite*>(target)) {
                AttachSprite(pet, pickupBall, 0, AmIACat() ? kCatCarryBall : kDogCarryBall, nullptr,
                             true);
                SetPetIAmCarrying(pet);
            } else if (stateFlag) {
                // The adjective is read and the latch set before IngestSprite, since the sprite
                // may be gone afterwards.
                ateWhole = target->GetAdjValue(kAdjEdible) == kWhole;
                stateLatch = 1;
                IngestSprite(target);
            } else {
                AttachSprite(target, pickupBall, attachMode, -1, nullptr, true);
                target->SetUsed(this);
            }
        }
    }
    if (!ScriptDone(popped))
        return;
    // Success means something is held, the target was eaten, or the target is the carried pet. A
    // missed cue or a refused attach leaves none of these true when the pet began empty-handed.
    const bool done = GetControlSprite() || stateLatch ||
                      (target && target == static_cast<OrboSprite*>(carriedPet.Get()));
    ReportStep(done ? kPlanStepSucceeded : kPlanStepFailed);
}

// ---- state 22: putting down -----------------------------------------------------------------

void PetSprite::DoPetDropSprite(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        PushUAction(stateAction);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::releaseObject)) {
        // The held sprite must be noted before DetachSprites, after which it can no longer be
        // found as the control sprite.
        auto* held = dynamic_cast<OrboSprite*>(GetControlSprite());
        if (carriedPet)
            SetPetIAmCarrying(nullptr);
        DetachSprites();
        if (OrboSprite* holder = targetSprite2; holder && held)
            holder->AddSprite(held, this);
    }
    // Reaching the end of the script is enough here, so dropping with nothing held also succeeds.
    if (ScriptDone(popped))
        ReportStep(kPlanStepSucceeded);
}

// ---- state 23: throwing ---------------------------------------------------------------------

void PetSprite::DoPetThrowSprite(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        PushUAction(stateAction);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::releaseObject)) {
        auto* held = dynamic_cast<OrboSprite*>(GetControlSprite());
        DetachSprites();
        if (held) {
            // Up and to one side, a mouse further.
            XTPoint<int> v(0, 0);
            // Starting from (0, 0) makes the projected point a plain offset that serves as the
            // velocity. The angle's size is drawn first and its sign second, so a draw of 100
            // throws at 100 or -100.
            ProjectPoint(v, rand2(96, 128) * PickFrom2(1, -1),
                         IsThisAMse(held) ? kMouseThrowSpeed : kThrowSpeed);
            held->SetVelocity(v);
        }
    }
    if (ScriptDone(popped))
        ReportStep(kPlanStepSucceeded);
}

// ---- state 24: a better grip ------------------------------------------------------------------

void PetSprite::DoPetRegrabSprite(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite;
    if (enter) {
        stepReported = false;
        PushUAction(kRegrab);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::grabObject)) {
        // Letting go and taking hold again happen in one call, so the sprite is not left loose
        // between calls. The new grip is at ball 3 instead of pickupBall.
        DetachSprites();
        AttachSprite(target, MapFromUBall(3), attachMode, -1, nullptr, true);
    }
    if (ScriptDone(popped))
        ReportStep(GetControlSprite() ? kPlanStepSucceeded : kPlanStepFailed);
}

// ---- state 25: riding ---------------------------------------------------------------------------

void PetSprite::DoPetJumpOnAndRideSprite(vlbool enter, vlbool exit) {
    Fudger& rotation = GetFudger(FudgerId::rotation);
    OrboSprite* ridden = targetSprite;
    // Leaving must undo the shuffle order, the sway and the disabled aiming, whichever way the
    // ride ended.
    if (exit) {
        SetShuffleSpriteNull();
        rotation.SetDriftTarget(0);
        rotation.EnableAiming();
        return;
    }
    if (enter) {
        stepReported = false;
        stateLatch = 0; // riding
        stateFlag = 0;  // jumping off
        stepCount = 0;
        rideDrift = 0;
        // Aiming is off for the whole ride so that the sway set through the drift target governs
        // the rotation.
        rotation.DisableAiming();
        rotation.SetDriftTarget(0);
        if (TargetLost(ridden))
            return;
        SetShuffleSprite(ridden, kShuffleAboveIfBelow);
        // The jump is aimed at targetPoint as it stands now; later moves of the sprite do not bend
        // it, which is why the landing is checked below.
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(20), targetPoint.x,
                      targetPoint.y});
        PushUAction(kJumpOn);
        return;
    }
    if (stepReported || TargetLost(ridden))
        return;
    if (PercentChance(10))
        MakeVocalSound(nullptr);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::introDone)) {
        XTPoint<int> at = ridden->GetDrawPoint();
        if (ArePointsTooFarApart(&at, &targetPoint, kRideLanding)) {
            // Landed where the sprite no longer is.
            ReportStep(kPlanStepFailed);
            return;
        }
        stateLatch = 1;
        LookAtUser();
    }
    // From this cue on the pet is no longer carried along, so its jump off can move away from the
    // sprite.
    if (Cued(*this, CueType::releaseObject))
        stateLatch = 0;
    if (stateLatch) {
        // Shifts the whole pet so that ball 20 lies on the sprite's draw point. With the ball at
        // (100, 80) and the sprite at (112, 76), the rectangle moves by (12, -4).
        const XTPoint<int> seat = GetBallPoint(MapFromUBall(20));
        const XTPoint<int> to = ridden->GetDrawPoint();
        XTRect<int> r = GetDrawRect();
        r.Offset(XTPoint<int>(to.x - seat.x, to.y - seat.y));
        SetDrawRect(r, false);
    }
    if (!ScriptDone(popped))
        return;
    // With stateFlag set, the script that has just ended was the jump off.
    if (stateFlag) {
        ReportStep(kPlanStepSucceeded);
        return;
    }
    // The jump on is counted too: it makes 1, and three rides after it make 4, the first count
    // above kRideSteps.
    ++stepCount;
    if (GetSpriteSpeed1(ridden) < kRideSlow || stepCount > kRideSteps) {
        // An agile pet usually plays a leap off; otherwise the step ends at once without one.
        if (drives[kDriveAgility].GetVal() > 50 && PercentChance(75)) {
            stateFlag = 1;
            PushUAction(kJumpOff);
        } else {
            ReportStep(kPlanStepSucceeded);
            return;
        }
    }
    if (PercentChance(10))
        LookAtRandomPoint();
    else if (PercentChance(10))
        LookAtUser();
    if (!stateFlag)
        PushUAction(kRide);
    // The sway wanders by single steps and stays within 5 either way.
    if (PercentChance(10))
        rideDrift = std::min(rideDrift + 1, kMaxRideDrift);
    else if (PercentChance(10))
        rideDrift = std::max(rideDrift - 1, -kMaxRideDrift);
    rotation.SetDriftTarget(rideDrift);
    PopScript(&popped);
}
