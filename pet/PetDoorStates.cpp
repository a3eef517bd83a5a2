// The pet door: going out through it into the backyard, and coming in: showing behind the
// door, waiting there (scratching and whining) and coming through into the playpen.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "orbo/EventName.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"
#include "playpen/DoorSprite.h"

namespace {

constexpr int kPhotoDialogPetsChanged = 2141;
constexpr int kDoorClipMargin = -32000;
constexpr int kThroughClipMargin = -20;
constexpr int kEarlyFrames = 1260; // the program's first frames, when a pet rather waits
constexpr int kMaxPets = 2;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

CShlGlobals* Shell() {
    return g_ShlGlobals;
}

OrboSprite* PenArea() {
    return pen::ShelfOrAdoption();
}

// Null when there is no door or the door has no sprite, so every caller tests it.
DoorSprite* Flap() {
    PetDoorHolder* door = pen::PetDoor();
    return door ? door->GetDoorSprite() : nullptr;
}

XTPoint<int> DoorCentre() {
    PetDoorHolder* door = pen::PetDoor();
    return door ? door->GetPetDoorRect().Center() : XTPoint<int>();
}

// The pet drawn just below the shelf and the door's flap just above the pet.
void DrawBehindPen(PetSprite* pet) {
    if (OrboSprite* area = PenArea())
        pet->SetShuffleSprite(area, kShuffleBelow);
    if (DoorSprite* flap = Flap())
        flap->SetShuffleSprite(pet, kShuffleAbove);
}

// The flap is held open until a state calls SetKeepOpen(false), so each way through the door has
// to release it: state 10 in its second pass, state 13 on exit.
void OpenFlap(EOpenAngle angle) {
    if (DoorSprite* flap = Flap()) {
        flap->SetKeepOpen(true);
        flap->OpenDoor(angle, 2);
    }
}

} // namespace

void PetSprite::ClipToDoor(bool on, int margin) {
    PetDoorHolder* door = pen::PetDoor();
    const XTRect<int> r = door ? door->GetPetDoorRect() : XTRect<int>();
    // The current and the next pose are both written, so the clip does not change when one gives
    // way to the other. Without a door the rectangle is empty. Turning the clip off still writes
    // the rectangle and margin and only clears the flag.
    for (BallState* pose : {&GetCurBallState(), &GetNextBallState()}) {
        pose->clipFlag = on ? 1 : 0;
        pose->clipDepth = margin;
        pose->clipLeft = r.left;
        pose->clipTop = r.top;
        pose->clipRight = r.right;
        pose->clipBottom = r.bottom;
    }
}

// Carries the pet along when the door moves: a centre going from (300, 200) to (310, 205) shifts
// the draw rectangle by 10 and 5. The new centre is stored so that each move is applied once.
// Every state must set doorCentre before its first call, or the pet jumps by the difference from
// an old value.
void PetSprite::FollowDoor() {
    const XTPoint<int> centre = DoorCentre();
    if (centre == doorCentre)
        return;
    XTRect<int> r = GetDrawRect();
    r.Offset(XTPoint<int>(centre.x - doorCentre.x, centre.y - doorCentre.y));
    SetDrawRect(r, false);
    doorCentre = centre;
}

// ---- state 10: out through the door ---------------------------------------------------------

void PetSprite::DoPetEnterPetDoor(vlbool enter, vlbool exit) {
    PetDoorHolder* door = pen::PetDoor();
    if (exit)
        return;
    if (enter) {
        // Must be read before SetGoalProcessing(false) below. The answer then picks the action and
        // whether the aim lies 20 below or 20 above the door's centre.
        const bool wasHeld = !goalProcessing;
        DetachWithVelocity(75, 90);
        stepCount = 0;
        stateLatch = 0;
        SetGoalProcessing(false);
        if (wasHeld) {
            ResetStack(2, 5);
            SupressNextAutoTransition();
        }
        LookForward();
        const XTPoint<int> centre = DoorCentre();
        // The sign follows the side the pet already faces, for the shorter turn: from 100 it goes
        // 28 to 128 rather than 228 to -128.
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, 2000,
                      Verb(EScriptVerb::setFudgerTarget2), 0, MyRotation() > 0 ? 128 : -128,
                      Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(1), centre.x,
                      centre.y + (wasHeld ? 20 : -20), Verb(EScriptVerb::endPos)});
        // stateAction also serves as the phase of this state: 109 or 114 is the approach, 54 the
        // bump against a locked door, and 17 the passage through it.
        stateAction = wasHeld ? 109 : 114;
        PushUAction(stateAction);
        doorCentre = centre;
        return;
    }
    // Set once the pet no longer overlaps the door. The door is freed and the drawing order
    // released before EnterBackyard. While the program shuts down, the pet simply stays in this
    // state.
    if (stateLatch) {
        // Through: out of the playpen, unless the program is closing.
        if (Shell() && Shell()->shuttingDown)
            return;
        if (door)
            door->SetDoorUsed(false);
        SetShuffleSprite(nullptr, kShuffleNone);
        EnterBackyard();
        return;
    }
    FollowDoor();
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (stateAction == 54) {
        // Bumped the locked door: the step fails.
        stateAction = 0;
        SetGoalProcessing(true);
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    // Only the approach by 114 tests the lock; a pet that was held when the state began goes
    // through a locked door.
    if (stateAction == 114 && door && door->GetLockShut()) {
        ResetStack(2, 5);
        SupressNextAutoTransition();
        stateAction = 54;
        PushUAction(54);
        if (OrboSprite* area = PenArea()) {
            // The pen area itself gets a velocity of length 25 in the direction the pet faces, so
            // the bump jolts it, with a sound from index 1 to 7.
            XTPoint<int> v(0, 0);
            ProjectPoint(v, MyRotation(), 25);
            area->SetVelocity(v);
            area->PlaySoundIndex(XRand() % 7 + 1);
        }
        return;
    }
    // Reached each time a script ends after the approach, so action 17 repeats until the pet is
    // clear of the door. stepCount tells the passes apart: 0 sets up the clip and opens the flap,
    // 1 takes the pet off the stage, and later passes only test the overlap.
    stateAction = 17;
    PushUAction(17);
    if (stepCount == 0) {
        petDoorFlag = true;
        ClipToDoor(true, kDoorClipMargin);
        GetFudger(FudgerId::rotation).SetFudgerNow(128);
        Fudger& tilt = GetFudger(FudgerId::tilt);
        tilt.SetAimTarget(10);
        if (!pen::InAdoptionMode()) {
            for (FudgerId id : {FudgerId::ballScale, FudgerId::masterScale}) {
                Fudger& scale = GetFudger(id);
                scale.SetDefaultAimRate(200, 3, 90, 0);
                scale.SetAimTarget(-30); // the pet shrinks into the door
            }
        }
        OpenFlap(1);
        ++stepCount;
        return;
    }
    if (stepCount == 1) {
        GetFudger(FudgerId::rotation).SetDriftTarget(2);
        if (door)
            door->SetDoorUsed(true);
        DrawBehindPen(this);
        if (DoorSprite* flap = Flap())
            flap->SetKeepOpen(false);
        // The current pet passes to the other one, or to null if there is none, so that it does
        // not stay on a pet that is leaving the stage.
        if (Shell() && Shell()->currentPet == this)
            Shell()->currentPet = dynamic_cast<PetSprite*>(GetOtherPetSprite(this, kTypeNone));
        onStage = false;
        TellPhotoDialog(kPhotoDialogPetsChanged);
        PushEventToAllKibo(kEventPutAway, this, nullptr, nullptr);
    }
    // Runs in the same pass as the step above. An overlap raises stepCount to 2, so leaving the
    // stage is not done twice; no overlap, or no door at all, sets the latch for the next frame.
    if (door && pen::Overlap(GetDrawRect(), door->GetPetDoorRect()))
        ++stepCount;
    else
        stateLatch = 1;
}

// ---- state 11: behind the door --------------------------------------------------------------

void PetSprite::DoPetPreExitPetDoor(vlbool enter, vlbool exit) {
    // Nothing happens on enter, because the setup may have to wait for other pets and is tried
    // again on later frames. It is guarded by doorSetupDone, which this state sets but does not
    // clear, so the flag must be false when the state begins.
    if (enter || exit)
        return;
    PetDoorHolder* door = pen::PetDoor();
    if (!doorSetupDone) {
        // 1. Wait for the pets already at the door; of two set up together the lower id
        // goes first, so that neither waits for the other for ever.
        petDoorFlag = true;
        SetVisible(false);
        OrboSprite* pets[kMaxPets + 1];
        const int n = GetAllPets(nullptr, pets, kMaxPets + 1);
        for (int i = 0; i < n; ++i) {
            auto* other = dynamic_cast<PetSprite*>(pets[i]);
            if (!other || other == this)
                continue;
            const int state = other->GetCurState();
            // A range test, so it depends on the door states having consecutive values from going
            // out to coming through. Pets in any other state are no obstacle.
            if (state < kStateEnterPetDoor || state > kStateExitPetDoor)
                continue;
            // With ids 4 and 7 both waiting for setup, 7 returns and 4 goes on. Once 4 is set up
            // it still blocks 7, until it has left the door states.
            if (state != kStatePreExitPetDoor || other->doorSetupDone ||
                other->GetUniqueID() < GetUniqueID())
                return;
        }
        // 2. Whether to wait behind the door.
        bool wait = false;
        // A pet that did not come by itself never waits. One that did always waits at a locked
        // door, never at an unlocked one in adoption mode, and otherwise by chance.
        if (cameOutByItself && door) {
            if (door->GetLockShut()) {
                wait = true;
            } else if (!pen::InAdoptionMode()) {
                // The flag below is true while the neglect value is under ShowNeglectThreshold.
                // With it, frame 600 gives a 95% chance to wait and frame 1260 gives 75%; without
                // it the chance is 75% on any frame.
                const bool early = Shell() && Shell()->frameCount < kEarlyFrames;
                const bool neglected =
                    drives[kDriveNeglect].GetVal() < kiboInfo.ShowNeglectThreshold;
                wait = PercentChance(neglected ? (early ? 95 : 75) : 75);
            }
        }
        stateFlag = !wait;
        // 3. In place behind the door.
        doorSetupDone = true;
        ClipToDoor(true, kDoorClipMargin);
        if (door)
            door->SetDoorUsed(true);
        DrawBehindPen(this);
        GetFudger(FudgerId::rotation).SetFudgerNow(64);
        const XTPoint<int> centre = DoorCentre();
        // The pet is placed while hidden and shown only after the clip, the drawing order and the
        // position are set, so it never appears for a moment in front of the shelf or at its old
        // place.
        SetDrawPoint(XTPoint<int>(centre.x + 50, centre.y - 20), false);
        SetVisible(true);
        ResetStack(2, 5);
        SupressNextAutoTransition();
        // 4.
        const XTRect<int> r = door ? door->GetPetDoorRect() : XTRect<int>();
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, 2000,
                      Verb(EScriptVerb::setFudgerTarget2), 0, 0});
        // A pet about to come through puts its sphere 7 near the lower left corner of the door,
        // further in for adoption mode; one that will wait puts sphere 10 just under the centre.
        if (stateFlag)
            PushElements({Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(7),
                          r.left + (pen::InAdoptionMode() ? 40 : 10), r.bottom - 10});
        else
            PushElements(
                {Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(10), centre.x, centre.y + 5});
        doorCentre = centre;
        SetHeadTracking(false, nullptr, 0, 2500, false);
        LookAtUser();
        PushUAction(331);
        return;
    }
    // 5.
    FollowDoor();
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The flap opens only for a pet that is coming through, at the cue in its action. A waiting
    // pet leaves it alone and goes on to the next state when the script ends.
    if (stateFlag && IsCued(static_cast<int>(CueType::releaseObject)))
        OpenFlap(0);
    if (ScriptDone(popped))
        NewState(stateFlag ? kStateExitPetDoor : kStateWaitBehindPetDoor);
}

// ---- state 12: waiting behind the door -------------------------------------------------------

void PetSprite::DoPetWaitBehindPetDoor(vlbool enter, vlbool exit) {
    PetDoorHolder* door = pen::PetDoor();
    const bool neglected = drives[kDriveNeglect].GetVal() < kiboInfo.ShowNeglectThreshold;
    OrboSprite* other = GetOtherPetSprite(this, kTypeNone);
    // Used on enter and again whenever the wait goes on. While neglect is under the threshold the
    // pet only performs 116; from the threshold up it performs 115 and a banner is shown. The
    // other pet, if any, hears of it either way.
    const auto callOut = [&] {
        if (neglected) {
            PushUAction(116);
        } else {
            PushUAction(115);
            SetBannerToDisplayNow(PickFrom2(16, 17));
        }
        if (auto* pet = dynamic_cast<PetSprite*>(other))
            pet->PushEvent(kEventWaitingAtDoor, this, nullptr, -1);
    };
    if (enter) {
        stateLatch = 0;
        doorCentre = DoorCentre();
        // Fixed on enter and not updated: it records that the pet came by itself to an unlocked
        // door. Such a pet waits for the door to be opened, while the others react to the lock as
        // well.
        stateFlag2 = !pen::InAdoptionMode() && cameOutByItself && door && !door->GetLockShut();
        callOut();
        stateFlag3 = 0;
        return;
    }
    if (exit) {
        GetCurBallState().clipDepth = GetNextBallState().clipDepth = 100;
        return;
    }
    FollowDoor();
    GetCurBallState().clipDepth = GetNextBallState().clipDepth = 86;
    if (!stateLatch && door) {
        auto* otherPet = dynamic_cast<PetSprite*>(other);
        const bool bothShut = door->GetLockShut() && door->GetDoorShut();
        // If stateFlag2 is clear, unlocking or opening the door is enough: locked and shut keeps
        // the pet waiting, shut but unlocked lets it out. Another pet waiting here too also sends
        // this one through, whatever the door's state, so the two do not block each other. The
        // flap is opened first if it is shut.
        if ((!stateFlag2 && !bothShut) || (otherPet && otherPet->petDoorFlag &&
                                           otherPet->GetCurState() == kStateWaitBehindPetDoor)) {
            if (door->GetDoorShut())
                OpenFlap(0);
            ResetStack(1, 5);
            NewState(kStateExitPetDoor);
            return;
        }
        if (stateFlag2 && !door->GetDoorShut()) {
            ResetStack(0, 5);
            // Opening the door can frighten the pet: the more fearful it is, the likelier it
            // stays. stateFlag3 then makes it turn away when its script ends.
            if (!PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 100))) {
                NewState(kStateExitPetDoor);
                return;
            }
            stateFlag3 = 1;
        }
    }
    if (stateLatch && door && !pen::Overlap(GetDrawRect(), door->GetPetDoorRect())) {
        // Gone back into the backyard.
        door->SetDoorUsed(false);
        SetShuffleSprite(nullptr, kShuffleNone);
        EnterBackyard();
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The sound index is 12 to 19 one time in four, otherwise 8 to 11.
    if (IsCued(static_cast<int>(CueType::swatObject)) && !pen::InAdoptionMode()) {
        // The paw rattles or scrapes the door's own flap: its list holds these sounds.
        if (DoorSprite* flap = Flap())
            flap->PlaySoundIndex(PercentChance(25) ? 12 + XRand() % 8 : 8 + XRand() % 4);
    }
    LookAtCue(static_cast<int>(CueType::lookAtInteractor), targetSprite2.Get());
    LookAtCue(static_cast<int>(CueType::lookAtInterest), targetSprite.Get());
    if (!ScriptDone(popped))
        return;
    const auto turnBack = [&] {
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, 2000,
                      Verb(EScriptVerb::setFudgerTarget2), 0, 32});
    };
    // Once the latch is set, every script that ends brings another 119, until the overlap test
    // above finds the pet clear of the door.
    if (stateLatch) {
        turnBack();
        // On average, of 16 finished scripts 12 call out again, 3 play 117 and leave the turn to
        // the next round, and 1 plays 118 with the turn and 119 at once. A frightened pet always
        // takes that last path.
        PushUAction(119);
    } else if (PercentChance(25) || stateFlag3) {
        stateLatch = 1;
        if (PercentChance(25) || stateFlag3) {
            PushUAction(118);
            turnBack();
            PushUAction(119);
        } else {
            PushUAction(117);
        }
    } else {
        callOut();
    }
    // Takes up what was just pushed within this frame rather than the next.
    PopScript(&popped);
}

// ---- state 13: through the door ---------------------------------------------------------------

void PetSprite::DoPetExitPetDoor(vlbool enter, vlbool exit) {
    PetDoorHolder* door = pen::PetDoor();
    if (enter) {
        // The pet becomes current and is marked on stage before the photo dialog is told, so the
        // dialog finds the new state if it looks at once.
        if (Shell())
            Shell()->currentPet = this;
        onStage = true;
        TellPhotoDialog(kPhotoDialogPetsChanged);
        SetBannerToDisplayNow(0);
        OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
        if (drives[kDriveNeglect].GetVal() < kiboInfo.ShowNeglectThreshold)
            PushEvent(kEventTakenOut, this, cursor, -1);
        OrboSprite* pets[kMaxPets];
        const int n = GetAllPets(g_DesktopSprite, pets, kMaxPets);
        for (int i = 0; i < n; ++i)
            if (pets[i] != this)
                PushEvent(kEventTakenOut, pets[i], cursor, -1);
        stateLatch = 0;
        stepCount = 0;
        doorCentre = DoorCentre();
        const int energy = drives[kDriveEnergy].GetVal();
        // In adoption mode the action stays 333. A tall pet gets 335, or 332 half the time if it
        // is a cat with energy above 50. For a smaller one at energy 60 the odds are 50% for 332,
        // 12.5% for 334 and 37.5% for 333; below 21 it is always 334.
        UAction action = 333;
        if (!pen::InAdoptionMode()) {
            if (GetDrawRect().Height() > 130)
                action = AmIACat() && energy > 50 && PercentChance(50) ? 332 : 335;
            else if (energy > 50 && PercentChance(50))
                action = 332;
            else if (energy < 21 || PercentChance(25))
                action = 334;
        }
        PushUAction(action);
        return;
    }
    if (exit) {
        if (DoorSprite* flap = Flap())
            flap->SetKeepOpen(false);
        if (door)
            door->SetDoorUsed(false);
        // On top: out of the door the pet still overlaps the shelf it came through, and two
        // overlapping sprites keep their order unless asked, so releasing the tie alone left
        // it drawn behind the shelf for as long as it stayed near.
        SetShuffleSprite(nullptr, kShuffleNone);
        SetShouldIZOrderNow(true);
        ClipToDoor(false, 0);
        return;
    }
    FollowDoor();
    // stepCount rises only on frames where PopScript returns false, so the pet is silent at first
    // and later has a 10% chance of a sound on each frame.
    if (stepCount > 5 && PercentChance(10))
        MakeVocalSound(nullptr);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (IsCued(static_cast<int>(CueType::introDone))) {
        // The clip stays on but with a different margin from here to exit, where it is switched
        // off.
        ClipToDoor(true, kThroughClipMargin);
        petDoorFlag = false;
    }
    ++stepCount;
    // No next state is chosen here: goal processing is switched back on, and the pet's goals take
    // over from there.
    if (ScriptDone(popped))
        SetGoalProcessing(true);
}
