// The four body states of petting: Petting plays the pet's answers to the stroking hand
// step by step and deepens the mode; MayEndPetting waits to see whether the user goes on;
// AfterPetting and UpsetPetting end a bout, content or cross.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"

namespace {

// With fewer actions than this, a pet in mode 2 keeps to the two sounds used while it settles.
constexpr int kFewActions = 3;
// Compared with pettingFrames, which starts again from 0 whenever the Petting state is entered, so
// a pause that passes through MayEndPetting delays sleep.
constexpr int kSleepyFramesMode4 = 280;
constexpr int kSleepyFramesMode5 = 630;
constexpr int kLowScript = 5; // script entries left when the hand's point is taken
constexpr int kFastHand = 9;  // a movement above this is a quick stroke

void BecomeCurrentPet(PetSprite* pet) {
    if (g_ShlGlobals)
        g_ShlGlobals->currentPet = pet;
}

} // namespace

void PetSprite::LeavePettingState() {
    // Whatever takes the pet out of petting, the pointer gets its speed back.
    const int next = GetNextState();
    // Moving between petting states keeps the pointer as it is; only a next state outside the
    // range restores it.
    if (next < kStatePetting || next > kStateUpsetPetting)
        RestorePointerAfterPetting();
}

// Each frame may add a sound, a look or a purr to suit the mode. The next action is chosen by
// ChoosePettingStep only when the script reports its end.
void PetSprite::DoPetPetting(vlbool enter, vlbool exit) {
    const bool dog = AmIADog();
    if (enter) {
        BecomeCurrentPet(this);
        // HandlePetting has cleared these too, but the state is also entered again from
        // MayEndPetting and UpsetPetting. The mode history is not cleared here, so the depth
        // reached carries over.
        recordPettingPoint = false;
        pettingCursorPoint = XTPoint<int>(-1, -1);
        pettingFrames = 0;
        pettingActions = 0;
        if (PercentChance(50))
            MapAndPlayPetSound(XRand() % 5 < 3 ? (dog ? 41 : 25) : 24);
        LookAtUser();
        EyesNormal();
        return;
    }
    if (exit) {
        // Entering the same state again keeps the purr going; any other next state silences it.
        if (GetNextState() != kStatePetting)
            SetPurring(0);
        LeavePettingState();
        return;
    }

    if (pettingEnded)
        return;
    // The pointer is slow while the hand strokes.
    if (petshell::LeftButtonDown())
        SlowPointerForPetting();
    else
        RestorePointerAfterPetting();

    int popped = 0;
    if (PopScript(&popped))
        return;
    ++pettingFrames;

    if (petshell::LeftButtonDown()) {
        // A one percent roll per frame. A silent cat starts to purr, at level 2 if its seriousness
        // is below 51; a purring one stops in a quarter of the cases, about once in 400 frames.
        if (AmIACat() && PercentChance(1)) {
            if (purrLevel == 0)
                SetPurring(drives[kDriveSeriousness].GetVal() < 51 ? 2 : 1);
            else if (PercentChance(25))
                SetPurring(0);
        }
        switch (pettingModes[0]) {
        case 2:
            if (PercentChance(dog ? 10 : 2) && purrLevel == 0) {
                const int neutral = GetCurNeutralPos();
                // In these resting positions, or early in the bout, only sounds 20 and 9 are
                // picked; later the species' own sounds join them.
                const bool settling =
                    neutral == MapFromUNeutral(23) || neutral == MapFromUNeutral(22) ||
                    neutral == MapFromUNeutral(2) || neutral == MapFromUNeutral(4) ||
                    neutral == MapFromUNeutral(12) || pettingActions < kFewActions;
                MapAndPlayPetSound(settling ? PickFrom2(20, 9)
                                            : PickFrom4(dog ? 33 : 21, dog ? 46 : 22, 20, 9));
            }
            if (PercentChance(5)) {
                if (XRand() % 2 == 0)
                    LookAtUser();
                else
                    LookForward();
            }
            if (PercentChance(5)) {
                if (XRand() % 2 == 0)
                    EyesNormal();
                else
                    EyesPleased();
            }
            break;
        case 3:
            if (PercentChance(dog ? 20 : 5))
                MapAndPlayPetSound(PickFrom4(dog ? 39 : 25, dog ? 46 : 25, 23, 9));
            if (PercentChance(5)) {
                switch (XRand() % 3) {
                case 0:
                    LookAtUser();
                    break;
                case 1:
                    LookAtRandomPoint();
                    break;
                default:
                    LookForward();
                    break;
                }
            }
            if (PercentChance(5)) {
                switch (XRand() % 3) {
                case 0:
                    EyesNormal();
                    break;
                case 1:
                    EyesClosed();
                    break;
                default:
                    EyesPleased();
                    break;
                }
            }
            break;
        case 4:
            if (PercentChance(30)) {
                if (dog)
                    MapAndPlayPetSound(PickFrom5(46, 23, 39, 46, 9));
                else if (PercentChance(20))
                    MapAndPlayPetSound(PickFrom2(25, 9));
                // Nested in the 30 percent roll, so past 280 frames the chance of sleep is 0.3
                // times 0.03, just under one percent a frame.
                if (pettingFrames > kSleepyFramesMode4 && PercentChance(3)) {
                    CanGoToSleepAfterPetting();
                    // The goals have just been replaced and the bout closed, so going on could
                    // choose another petting step for a finished bout.
                    return;
                }
            }
            break;
        case 5:
            if (PercentChance(30)) {
                MapAndPlayPetSound(PickFrom5(7, dog ? 46 : 25, dog ? 46 : 25, dog ? 39 : 25, 9));
                // Later but likelier than in mode 4: past 630 frames, 0.3 times 0.10 gives three
                // percent a frame.
                if (pettingFrames > kSleepyFramesMode5 && PercentChance(10)) {
                    CanGoToSleepAfterPetting();
                    return;
                }
            }
            break;
        default:
            break;
        }
    }

    // Taken once per step and late in the script, so the movement read at the next choice covers
    // the end of the action, not all of it.
    if (GetStackRemaining() < kLowScript && recordPettingPoint) {
        pettingCursorPoint = g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
        recordPettingPoint = false;
    }

    // The other pet hears of it at the start and now and then.
    if (pettingFrames == 1 || PercentChance(1))
        if (auto* other = dynamic_cast<OrboPet*>(GetOtherPetSprite(this, kTypeNone)))
            other->PushEvent(kEventOtherPetPetted, this, GetPenSprite(PenRole::Cursor), -1);

    // Bit 0 of popped marks the end of the script; until then the current action plays on.
    if (popped & 1)
        ChoosePettingStep();
}

// Reads the hand first, then decides in order whether the pet is upset, whether the stroke may be
// over and whether the mode deepens. Only after that does it push an action for the mode.
void PetSprite::ChoosePettingStep() {
    drives[kDriveFearfulness].Decrement(1);
    const int movement = GetCursorMovement();
    const PettingRegion region = WhichRegionBeingPet();
    PettingMode mode = pettingModes[0];
    // Only a pet still in mode 2 can object to regions 3 to 5 here; once deeper, it accepts them.
    if (mode == 2 && PercentChance(30) && region >= 3 && region <= 5) {
        PetRegionSwitch(region);
        return;
    }
    const bool stopped = HasUserStoppedPetting();
    // A pause leads to the waiting state in about one step in five. Otherwise the pet plays on,
    // and modes 3 to 5 use their actions for a resting hand.
    if (stopped && PercentChance(20)) {
        NewState(kStateMayEndPetting);
        return;
    }
    recordPettingPoint = true;
    if (IsPetGettingMoreIntimate() && !stopped) {
        SetPettingMode(mode + 1);
        // Half the time a dog passes straight through mode 3, which still leaves its entry in the
        // history.
        if (mode + 1 == 3 && AmIADog() && PercentChance(50))
            SetPettingMode(4);
        LookForward();
    } else {
        // Storing the same mode again is what lets IsPetGettingMoreIntimate count the steps at
        // this depth.
        SetPettingMode(mode);
    }
    mode = pettingModes[0];
    const PettingMode reached = mode;
    // This changes only the local copy. The stored mode can go on deepening under a brush while
    // the pet plays mode 2 actions, and mode 6 does not end the bout as long as the brush is held.
    if (IsUserHoldingBrush())
        mode = 2;
    // Cats have no mode 4 actions of their own and borrow those of mode 5. The stored mode stays
    // 4, and reached keeps it so that the choice below can give 161 instead of 141.
    if (AmIACat() && mode == 4)
        mode = 5;

    switch (mode) {
    case 2:
        PushModeTwoPettingAction(region, movement);
        break;
    case 3:
        if (stopped) {
            LookAtUser();
            PushUAction(139);
        } else {
            PushUAction(movement > kFastHand ? 145 : 144);
        }
        break;
    case 4:
        if (stopped) {
            LookAtUser();
            PushUAction(PickFrom2(140, 175));
        } else {
            PushUAction(PickFrom6(162, 162, 162, 162, 172, 173));
        }
        break;
    case 5:
        if (stopped) {
            LookAtUser();
            PushUAction(140);
        } else if (PercentChance(50)) {
            PushUAction(reached == 5 ? 141 : 161);
        } else {
            PushUAction(162);
        }
        break;
    case 6:
        NewState(kStateAfterPetting);
        return;
    default:
        return;
    }
    ++pettingActions;
    // Starts the pushed action in this same frame instead of waiting for the next one.
    if (!PopScript(nullptr))
        BecomeCurrentPet(this);
}

// The first rule that fits wins: no contact, settling from a resting position, a random lively
// action, then the region and speed of the hand.
void PetSprite::PushModeTwoPettingAction(PettingRegion region, int movement) {
    if (region == 0) {
        PushUAction(1);
        return;
    }
    const bool fast = movement > kFastHand;
    const int neutral = GetCurNeutralPos();
    const int n = pettingActions;
    // Settling into the stroke from where the body rests.
    if (neutral == MapFromUNeutral(23) && n < 5) {
        PushUAction(fast ? 143 : 142);
        return;
    }
    if (neutral == MapFromUNeutral(22) && n < 5) {
        PushUAction(fast ? 145 : 144);
        return;
    }
    if ((neutral == MapFromUNeutral(2) || neutral == MapFromUNeutral(3)) && n <= 4) {
        PushUAction(fast ? 147 : 146);
        return;
    }
    if (neutral == MapFromUNeutral(12) && n < 5) {
        PushUAction(148);
        return;
    }
    if (neutral == MapFromUNeutral(4) && n < 5) {
        PushUAction(149);
        return;
    }
    if (PercentChance(MapBiorhythmToRange(kDriveLiveliness, 3, 8))) {
        PushUAction(163);
        return;
    }
    switch (region) {
    case 1:
        PushUAction(fast ? 151 : 150);
        return;
    case 2:
        PushUAction(fast ? 153 : 152);
        return;
    case 7:
        PushUAction(movement < 10 ? PickFrom2(154, 169) : PickFrom3(155, 170, 171));
        return;
    default:
        break;
    }
    // Regions 3 to 6: a slow hand is welcome, a rough one may not be.
    if (movement < 10) {
        PushUAction(160);
        return;
    }
    if (movement <= 30) {
        PushUAction(159);
        return;
    }
    if (PercentChance(75)) {
        PushUAction(PickFrom2(157, 158));
        return;
    }
    if (GetBadPetReaction() == 4) {
        PushUAction(156);
        return;
    }
    PushUAction(83);
    LookAtUser();
    if (AmIACat())
        PushCatAction(PickFrom2(108, 599));
    else
        PushDogAction(219);
}

void PetSprite::DoPetMayEndPetting(vlbool enter, vlbool exit) {
    if (enter) {
        // Remembered because the mode can fall while the pet waits; the waiting action below keeps
        // to the depth at which the pause began.
        mayEndMode = pettingModes[0];
        LookAtUser();
        const int eyes = XRand() % 100;
        if (eyes < 25)
            EyesNormal();
        else if (eyes < 50)
            EyesWideOpen();
        else
            EyesSad();
        return;
    }
    if (exit) {
        LookForward();
        LeavePettingState();
        return;
    }
    if (pettingEnded)
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (PercentChance(5))
        MapAndPlayPetSound(PickFrom4(2, 20, AmIADog() ? 41 : 25, 22));
    if (!(popped & 1))
        return;
    LookAtUser();
    const PettingRegion region = WhichRegionBeingPet();
    // Without a recorded point GetCursorMovement answers 1, which would pass for a moving hand and
    // restart the stroke.
    const bool recorded = pettingCursorPoint.x != -1 || pettingCursorPoint.y != -1;
    if (recorded && GetCursorMovement() != 0 && region != 0 && petshell::LeftButtonDown()) {
        PetRegionSwitch(region);
        return;
    }
    const PettingMode mode = pettingModes[0];
    // The mode has been worn down below 2 by the rolls below, or was already that low, so the bout
    // ends.
    if (mode < 2) {
        CleanUpAfterPetting();
        return;
    }
    // An independent pet loses interest sooner.
    const int chance = MapBiorhythmToRange(kDriveIndependence, 20, 50);
    // Two rolls for modes above 2: with chance at 20, mode 3 drops in 20 percent plus a tenth of
    // the other 80, or 28 percent. Mode 2 has only the second roll, 10 percent.
    if ((mode != 2 && PercentChance(chance)) || PercentChance(chance / 2))
        SetPettingMode(mode - 1);
    if (mayEndMode <= 2)
        PushUAction(1);
    else
        PushUAction(mayEndMode == 3 ? 139 : 140);
    PopScript(nullptr);
}

// Half the time the pet plays a last action and cleans up when its script ends. Otherwise it goes
// to sleep on entry, and pettingEnded keeps the frame code idle.
void PetSprite::DoPetAfterPetting(vlbool enter, vlbool exit) {
    if (enter) {
        ResetStack(1, 5);
        if (PercentChance(50))
            PushUAction(164);
        else
            CanGoToSleepAfterPetting();
        return;
    }
    if (exit) {
        ResetEyelids();
        LeavePettingState();
        return;
    }
    if (pettingEnded)
        return;
    int popped = 0;
    if (!PopScript(&popped) && (popped & 1))
        CleanUpAfterPetting();
}

void PetSprite::DoPetUpsetPetting(vlbool enter, vlbool exit) {
    // The action was pushed before the state change, so resetting or pushing here would disturb
    // it.
    if (enter)
        return;
    if (exit) {
        ResetEyelids();
        LeavePettingState();
        return;
    }
    if (pettingEnded)
        return;
    int popped = 0;
    if (PopScript(&popped) || !(popped & 1))
        return;
    // PetRegionSwitch sets mode 1 on its way here, so a bout it turned sour ends once the cross
    // action has played.
    if (pettingModes[0] < 3)
        CleanUpAfterPetting();
    else
        NewState(kStatePetting);
}
