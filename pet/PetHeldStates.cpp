// Picked up and put down: dangling from the hand (or from a parent's mouth), the landing
// after the drop, and making room when the pet lands on another.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "creature/XGloobs.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/XCursor.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kHeadTrackRate = 2500;
constexpr float kHeldPointerSpeed = 0.8f;
constexpr float kFullPointerSpeed = 1.0f;
constexpr int kAsleepInHand = 110;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

// Null without the globals or without a driver, so callers test the result before touching the
// pointer speed.
CMouseDriver* MouseDriver() {
    return g_ShlGlobals ? g_ShlGlobals->mouseDriver : nullptr;
}

void SetPointerSpeed(float factor) {
    if (CMouseDriver* driver = MouseDriver())
        driver->SetSpeedFactor(&factor);
}

// Index 0 and index 1 are subtracted from one another in DoPetDropped to get the last mouse step.
// Without the globals both give the same default point, so the step and the throw speed come out
// as zero.
XTPoint<int> Mouse(int back) {
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[back] : XTPoint<int>();
}

} // namespace

void PetSprite::PushRunAction() {
    PushUAction(HandleCallbacks(CallbackType::isAdult, 0) ? 17 : 18);
}

// ---- state 7: held -------------------------------------------------------------------------

void PetSprite::DoPetHeld(vlbool enter, vlbool exit) {
    // Entry turns goal processing off, and it stays off through the drop and the landing until
    // ResumeAfterHeld turns it on again. Every later call checks for release, steers the rotation,
    // picks an action when the last is done, and then moves the pet to its hanging point, even
    // while an action still plays.
    const int hangBall = MapFromUBall(2);
    const int hangSize = GetGloobs() ? GetGloobs()->GetBallSize(GetCurBallState(), hangBall) : 0;
    PetSprite* carrierPet = carrier.Get();
    Fudger& rotation = GetFudger(FudgerId::rotation);
    if (enter) {
        SetGoalProcessing(false);
        if (g_ShlGlobals)
            g_ShlGlobals->currentPet = this;
        SetShuffleSprite(nullptr, kShuffleNone);
        socialDiversionAllowed = true;
        stateLatch = 0;
        pettedWhileHeld = false;
        drowsiness = 0;
        ResetStack(2, 5);
        SupressNextAutoTransition();
        SetTargetSprite(nullptr);
        if (!carrierPet) {
            if (XCursor::theirCursor) {
                XCursor::theirCursor->JumpCutToCursor(0, false);
                XCursor::theirCursor->PushTransitionToNeutral(GetGrabCursorType());
            }
            SetPointerSpeed(kHeldPointerSpeed);
        }
        // Something held at ball 3 may stay there while the pet dangles; anything held at another
        // ball is thrown off. A carried pet is put down in either case.
        if (heldBall != -1 && heldBall != MapFromUBall(3))
            DetachWithVelocity(50, 666);
        if (carriedPet)
            DetachSprites();
        // A pet lifted out of a container becomes a child of the desktop. The cast gives null for
        // a missing parent or one that is no OrboSprite, and then nothing is removed.
        if (auto* holder = dynamic_cast<OrboSprite*>(GetParent());
            holder && holder != g_DesktopSprite && IsSpriteInContainer1(this)) {
            holder->RemSprite(this, nullptr);
            SetParent(g_DesktopSprite);
        }
        ResetAllLayeredActions();
        // A sleeping pet starts at full drowsiness, after the reset to 0 above. If it is still at
        // 100 when dropped, DoPetDropped lands it asleep.
        if (AreWeAsleep()) {
            PushUAction(kAsleepInHand);
            drowsiness = 100;
        } else {
            PushUAction(101);
        }
        // The script element names its sprite by a token, so spare sprite 0 must hold the carrier
        // before focusSprite1 is pushed. In the hand it is null and the cursor token is used.
        SetSpareSprite(0, carrierPet);
        PushElements({Verb(EScriptVerb::enableSwing1),
                      static_cast<int32_t>(carrierPet ? EScriptSpriteToken::focusSprite1
                                                      : EScriptSpriteToken::cursor)});
        rotation.DisableAiming();
        LookForward();
        stepCount = 0;
        stateFlag = 0;
        heldCounter = 0;
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        if (!carrierPet) {
            if (XCursor::theirCursor)
                XCursor::theirCursor->PushTransitionToNeutral(0);
            if (CMouseDriver* driver = MouseDriver()) {
                driver->SetSpeedFactor(&kFullPointerSpeed);
                driver->Deactivate();
            }
        }
        // DoPetDropped restores the drift and the aiming itself on entry, and the landing begins
        // with tilt and roll as the swing left them. Any other next state gets the fudgers back in
        // order here.
        if (GetNextState() != kStateDropped) {
            rotation.SetDriftTarget(0);
            rotation.EnableAiming();
            GetFudger(FudgerId::tilt).Reset();
            GetFudger(FudgerId::roll).Reset();
        }
        SetSwingSprite(nullptr);
        SetGrabbing(nullptr, nullptr);
        return;
    }

    // 1. Let go.
    const bool rightUp = g_ShlGlobals && !g_ShlGlobals->rightButton[0];
    // The hand lets go on a request or when the right button is up; a carrying pet lets go only on
    // a request, since the button says nothing about it. Without the globals the button counts as
    // not released.
    if (releaseRequest || (!carrierPet && rightUp)) {
        releaseRequest = false;
        ResetStack(2, 5);
        SupressNextAutoTransition();
        NewState(kStateDropped);
        return;
    }
    // 2. Which way the pet hangs.
    const bool nearDoor = !carrierPet && AreWeNearPetDoor();
    // The aim follows the carrier's own rotation with 64 added, so a carrier at 20 gives 84. It is
    // worked out anew each call because the carrier may turn.
    if (carrierPet) {
        rotation.DisableAiming();
        rotation.SetAimTarget(NormalizeAngleFunc(GetSpriteRotation1(carrierPet) + 64));
    } else if (nearDoor) {
        rotation.DisableAiming();
        // Keeping the sign turns the pet on in the direction it already leans: 40 goes to 128, -40
        // to -128, and 0 also to -128. Clearing the latch below makes it pick a new drift once it
        // leaves the door.
        rotation.SetAimTarget(MyRotation() > 0 ? 128 : -128);
        stateLatch = 0;
    } else if (!stateLatch) {
        // The latch makes this one choice last; without it the drift would be drawn again on every
        // call and the pet would jitter between the two directions.
        stateLatch = 1;
        rotation.SetDriftTarget(PercentChance(50) ? rand2(-3, -1) : rand2(1, 3));
    }
    // 3. The next action once the last has played.
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped))
        ChooseHeldAction(nearDoor);
    // 4. Hang from the hand, or from the carrier's mouth.
    XTPoint<int> hangAt;
    if (carrierPet) {
        hangAt = carrierPet->GetBallPoint(carrierPet->MapFromUBall(3));
        if (AmIACat())
            hangAt.y += hangSize / 2;
    } else {
        hangAt = Mouse(0);
        hangAt.y += hangSize / 2;
    }
    // The whole rectangle moves by the gap between the ball and the hanging point. With the ball
    // at (100, 80) and the point at (110, 95) it shifts by (10, 15), which brings the ball onto
    // the point.
    const XTPoint<int> ball = GetBallPoint(hangBall);
    XTRect<int> r = GetDrawRect();
    r.Offset(XTPoint<int>(hangAt.x - ball.x, hangAt.y - ball.y));
    SetDrawRect(r, false);
}

void PetSprite::ChooseHeldAction(bool nearDoor) {
    // The tests below are ordered and roll fresh chances each time, so a choice that fails its
    // roll falls through to the next branch. AmINeverAfraid blocks only the random share of fear;
    // a fear emotion above 50 still counts.
    const bool neverAfraid = AmINeverAfraid();
    const bool afraid =
        GetOverallEmotionValue(kEmotionFear) > 50 ||
        (PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 25)) && !neverAfraid);
    const bool angry = GetOverallEmotionValue(kEmotionAnger) > 50 &&
                       !PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 100));
    // An independent pet counts as lively in nine choices of ten. Its restlessness waits until
    // stepCount passes 10, which is the twelfth choice, since the count starts at 0 and rises
    // after each one.
    const bool lively = drives[kDriveIndependence].GetVal() >= 50 && PercentChance(90);
    bool drowsyChoice = false;
    if (carrier) {
        PushUAction(103);
    } else if ((afraid || (lively && stepCount > 10) || nearDoor) && PercentChance(90) &&
               drowsiness == 0) {
        if (afraid) {
            EyesSad();
            MapAndPlayPetSound(PickFrom3(16, 26, AmIADog() ? 40 : 51));
        } else if (PercentChance(50)) {
            EyesMean();
            MapAndPlayPetSound(15);
        }
        PushUAction(104);
    } else if (!afraid && ((nearDoor && stepCount > 4) || angry) && PercentChance(75) &&
               drowsiness == 0) {
        // At the door a calm, wakeful pet gets here only when the 90 percent roll above fails and
        // the 75 percent roll succeeds, about 7.5 percent of choices. Anger leads here without a
        // door.
        EyesMean();
        MapAndPlayPetSound(PickFrom3(19, 5, AmIADog() ? 42 : 48));
        PushUAction(104);
    } else if (!pettedWhileHeld &&
               ((!lively && stepCount <= 10) || PercentChance(25) || drowsiness != 0)) {
        // Both branches above need a drowsiness of 0, so a drowsy pet in the hand keeps coming
        // here until it is petted or wakes by itself.
        drowsyChoice = true;
        // Only five choices of this branch in a row reach the roll, because any other branch
        // zeroes the counter. The chance falls with the age drive: 10 gives 30 percent, 100 gives
        // none. Two successful rolls take drowsiness from 0 to 100.
        if (++heldCounter == 5) {
            if (PercentChance((100 - drives[kDriveAge].GetVal()) / 3))
                drowsiness = std::min(100, drowsiness + 50);
            heldCounter = 0;
        }
        if (drowsiness == 100) {
            EyesClosed();
            LookForward();
            PushUAction(111);
            // The rolls are nested, so their real shares are smaller than they look: 20 percent
            // for the first sound, 16 for the second, and 6.4 for waking. Waking shows from the
            // next choice on, as action 111 is already pushed.
            if (PercentChance(20)) {
                MapAndPlayPetSound(13);
            } else if (PercentChance(20)) {
                MapAndPlayPetSound(14);
            } else if (PercentChance(10)) {
                EyesTired();
                drowsiness = 0;
            }
        } else if (drowsiness < 50) {
            PushUAction(102);
        } else {
            EyesTired();
            PushUAction(106);
        }
    } else {
        // Struggling.
        OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
        // Petting a drowsy pet leads here and wakes it. The petting is charged to the cursor as
        // fear or anger, fear being likelier the more fearful the pet.
        if (pettedWhileHeld) {
            const bool fear =
                PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 100)) && !neverAfraid;
            AddEmotion(fear ? kEmotionFear : kEmotionAnger, 90, cursor, nullptr);
            MapAndPlayPetSound(PickFrom3(16, 18, 15));
        } else if (PercentChance(30)) {
            MapAndPlayPetSound(15);
        }
        EyesMean();
        PushUAction(105);
        drowsiness = 0;
    }
    if (!drowsyChoice)
        heldCounter = 0;
    ++stepCount;
    // Petting counts for one choice only, even when an earlier branch was taken and paid it no
    // heed.
    pettedWhileHeld = false;
}

// ---- state 8: dropped ----------------------------------------------------------------------

void PetSprite::DoPetDropped(vlbool enter, vlbool exit) {
    Fudger& rotation = GetFudger(FudgerId::rotation);
    if (enter) {
        // Takes up the aiming that the exit of DoPetHeld left off for this state. The landing is
        // picked on entry by the first test that fits; later calls play it out, look for a pillow,
        // and move on to sleep or to making room.
        rotation.SetDriftTarget(0);
        rotation.EnableAiming();
        socialDiversionAllowed = true;
        justDropped = true;
        // 1. At the door the pet goes out.
        if (AreWeNearPetDoor()) {
            rotation.SetFudgerNow(128);
            NewState(kStateEnterPetDoor);
            return;
        }
        // 2. Into a basket.
        if (OrboSprite* basket = GetBasketNearby();
            basket && GetInitialBasketPeekType(basket) != 0) {
            // The target is set before the switch so that the basket state can find it.
            targetSprite = basket;
            NewState(kStateDroppedInBasket);
            return;
        }
        // 3. A cat thrown hard at a side of the screen lands on the wall.
        const XTRect<int> screen = GetTheScreenRect();
        const XTPoint<int> move(Mouse(0).x - Mouse(1).x, Mouse(0).y - Mouse(1).y);
        const int speed = pen::RoundedDistance(Mouse(0), Mouse(1));
        const XTPoint<int> at = GetSpriteLocation1(this);
        const int r = MyRotation();
        // Looks three mouse steps ahead: at x 100 with a step of -50, the pet lands at -50. On a
        // screen starting at 0 that is past the left side, and a cat with a positive rotation goes
        // to the wall. The speed must be 41 to 149.
        const int lands = at.x + 3 * move.x;
        const bool wall = AmIACat() && speed > 40 && speed < 150 &&
                          ((lands < screen.left + bodyWidth && r > 0) ||
                           (lands > screen.right - bodyWidth && r < 0));
        // 4.
        if (!wall)
            PushElements({Verb(EScriptVerb::throwMe0)});
        // 5.
        const bool nearBottom = screen.bottom - at.y < 4 * bodyHeight;
        // 6. The landing.
        if (AmIACat() && std::abs(move.x) >= 31 && !wall) {
            PushCatAction(PickFrom2(523, 385));
            MapAndPlayPetSound(PickFrom4(26, 19, 15, 18));
        } else if (wall) {
            SetSwingSprite(nullptr);
            GetFudger(FudgerId::XTrans).Reset();
            GetFudger(FudgerId::YTrans).Reset();
            // A wall landing rules out a rotation of 0, so below 1 means negative here, which is
            // the right side. The setup elements go in before the actions because they fix where
            // ball 4 and the rotation end up.
            const int side = r < 1 ? screen.right - 4 : screen.left + 4;
            PushElements({Verb(EScriptVerb::alignFudgeBallToPtSetup2), 0, r > 0 ? 64 : -64,
                          Verb(EScriptVerb::alignFudgeBallToPtSetup2), 1, 0,
                          Verb(EScriptVerb::alignFudgeBallToPtSetup2), 2, 0,
                          Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(4), side,
                          at.y + bodyHeight});
            PushCatAction(524);
            PushCatAction(304);
            MapAndPlayPetSound(PickFrom4(26, 19, 15, 18));
        } else if (drives[kDriveFood].GetVal() >= 99 && PercentChance(10)) {
            PushUAction(108);
        } else {
            const bool heavy = drives[kDriveWeight].GetVal() >= 76 &&
                               PercentChance(MapBiorhythmToRange(kDriveWeight, 0, 10));
            const bool sluggishCat =
                AmIACat() && PercentChance(25) && drives[kDriveLiveliness].GetVal() < 20 &&
                drives[kDriveIndependence].GetVal() < 20 && drives[kDriveSeriousness].GetVal() < 20;
            // Within four body heights of the screen's bottom a heavy or sluggish pet does not
            // take this landing and goes on to the tests below.
            if ((heavy || sluggishCat) && !nearBottom) {
                PushUAction(108);
            } else if (drowsiness == 100) {
                PushUAction(113);
                // Index -1 lets the deletion run down to slot 0, so the active goal goes too. A
                // goal of 99 or more would otherwise stay ahead of the sleep goal at 98.
                DeleteAllGoalsBeyondIndex(-1, false);
                AddGoal(kGoalSleep, 98, this, this, 1, 0, 0);
            } else {
                PushUAction(107);
            }
        }
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        drowsiness = 0;
        justDropped = false;
        return;
    }
    justDropped = false;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (IsCued(static_cast<int>(CueType::introDone))) {
        // The result is stored even when there is no pillow, so one from an earlier drop is
        // forgotten. DoPetGimmeSpace reads it to decide on sleep.
        droppedOnPillow = GetPillowWeWereDroppedOn();
        if (OrboSprite* pillow = droppedOnPillow.Get())
            pillow->SetUsed(this);
    }
    if (!ScriptDone(popped))
        return;
    // Drowsiness has to be read before the exit of this state clears it. A sleeping pet does not
    // make room for others.
    if (drowsiness == 100)
        ResumeAfterHeld(true);
    else
        NewState(kStateGimmeSpace);
}

void PetSprite::ResumeAfterHeld(vlbool flag) {
    // Goal processing still off means the pet was held, and turning it on gives control back to
    // the goals. If it is already on, the state ran as a plan step, which is reported done
    // instead.
    if (!flag || goalProcessing)
        SetPlanStepStatus(kPlanStepSucceeded);
    else
        SetGoalProcessing(true);
}

// ---- state 9: making room -------------------------------------------------------------------

vlbool PetSprite::AmITooCloseToSprite(OrboSprite* sprite) {
    if (!sprite || sprite->GetParent() != g_DesktopSprite)
        return false;
    const XTRect<int> mine = GetDrawRect();
    const XTRect<int> theirs = sprite->GetDrawRect();
    // Overlap alone is not enough: with this pet's top at 200, another whose bottom is at 245 is
    // tolerated, while one at 251 is too close.
    return pen::Overlap(mine, theirs) && theirs.bottom > mine.top + 50;
}

void PetSprite::DoPetGimmeSpace(vlbool enter, vlbool exit) {
    // DoPetHeld left goal processing off, so that flag tells a drop from a plan step. The value is
    // taken before anything below can turn processing on.
    const bool wasHeld = !goalProcessing;
    if (enter) {
        tooClosePet = nullptr;
        stateLatch = 0;
        OrboSprite* pets[2];
        const int n = GetAllPets(g_DesktopSprite, pets, 2);
        for (int i = 0; i < n; ++i) {
            if (pets[i] == this || pets[i] == carriedPet.Get())
                continue;
            if (AmITooCloseToSprite(pets[i])) {
                tooClosePet = pets[i];
                break;
            }
        }
        if (OrboSprite* other = tooClosePet.Get()) {
            SetHeadTracking(true, other, 0, kHeadTrackRate, false);
            PushTransitionToNeutralPos(MapFromUNeutral(9));
            return;
        }
        // With no pet in the way and no drop behind it, nothing is pushed, and a later call finds
        // the script done and ends the step.
        if (!wasHeld)
            return;
        OrboSprite* pillow = droppedOnPillow.Get();
        if (pillow && GetCurrentActiveGoal()->priority < 99) {
            // The goal is added before processing resumes, so sleep is already in the list when
            // the goals run. The latch then keeps the end of this state from resuming a second
            // time.
            AddGoal(kGoalSleep, 98, pillow, this, drives[kDriveEnergy].GetVal(),
                    drives[kDriveFood].GetVal(), drives[kDriveEnergy].GetVal());
            droppedOnPillow = nullptr;
            ResumeAfterHeld(true);
            stateLatch = 1;
            return;
        }
        droppedOnPillow = nullptr;
        socialDiversionAllowed = true;
        const int r = MyRotation();
        // A pet landing within 96 of upright needs no righting and at most plays 367. Past that it
        // usually rolls over, with the action picked by screen half and energy, and then plays 59.
        if ((r >= -96 && r <= 96) || PercentChance(25)) {
            if (PercentChance(75))
                PushUAction(367);
        } else {
            const bool rightHalf = GetSpriteLocation1(this).x > GetTheScreenRect().Center().x;
            const bool energetic = drives[kDriveEnergy].GetVal() >= 50;
            PushUAction(energetic ? (rightHalf ? 55 : 56) : (rightHalf ? 57 : 58));
            PushUAction(59);
        }
        return;
    }
    if (exit) {
        if (!tooClosePet)
            StopAnySocialDiversion();
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (OrboSprite* other = tooClosePet.Get()) {
        // Two pets dropped on one another may both run the same way and stay side by side:
        // at the screen's edge the run ends, as it would once apart.
        if (!AmITooCloseToSprite(other) || GetSpriteScreenArea(this) != 1) {
            tooClosePet = nullptr;
        } else {
            // The first action of the new run is popped in the same call, so there is no idle call
            // between two runs. The distance is tested again only when the run has finished.
            PushRunAction();
            PopScript(&popped);
            return;
        }
    }
    // The state may be called again before the switch takes effect; the latch makes the resume
    // happen once.
    if (!stateLatch) {
        stateLatch = 1;
        ResumeAfterHeld(wasHeld);
    }
}
