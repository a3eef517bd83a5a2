// Two pets nip at each other: the nipper (state 69) chooses the nips and flags when the other
// may answer, the nippee (70) answers and may take over, and a nip can turn into a wrestle
// (71), in which the leader grabs the other pet.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "pet/HuntingHelpers.h"
#include "pet/PairMoves.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"

using namespace hunting;

namespace {

constexpr UAction kPairStart = 83;
constexpr UAction kReposition = 62;
constexpr UAction kWaitForNip = 1;
constexpr UAction kGrab = 238;
constexpr UAction kGrabbed = 239;
constexpr int kFacingWindow = 30;
constexpr int kRepositionReach = 25;
constexpr int kGrabDrift = 30;     // the other pet moving further before the grab ends it
constexpr int kHeldTurn = 64;      // the held pet's rotation behind the holder's
constexpr int kHeldTurnFrames = 6; // frames the grab takes to turn it there
constexpr std::initializer_list<int> kFamily = {kStateNipper, kStateNippee, kStateNipToWrestle};

bool ParentAndChild(PetSprite& pet, OrboSprite* other) {
    return pet.AmIAParentToYou(other) || pet.AmIAChildToYou(other);
}

// The frame of its action in which the nipper lets the other answer.
int AnswerFrame(UAction action) {
    switch (action) {
    case 228:
    case 230:
        return 2;
    case kReposition:
    case 232:
    case 234:
    case 236:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// ---- the choosers -------------------------------------------------------------------------

UAction PetSprite::GetNipperAction() {
    PetSprite* other = PairPartner();
    const bool lastWasBite = stateAction == 232 || stateAction == 234 || stateAction == 236;
    if (other) {
        const int away = NormalizeAngleFunc(MyRotation() - other->MyRotation() - 128);
        if (std::abs(away) <= kFacingWindow && !lastWasBite) {
            const int r = XRand() % 101;
            if (r < 10)
                return 236;
            if (r < 20)
                return 232;
            if (r < 30)
                return 234;
            if (r < 65)
                return 228;
            return 230;
        }
    }
    // Not placed for a nip: step round to the front of the other pet first.
    if (other) {
        const int otherRotation = other->MyRotation();
        targetPoint = ProjectPointGivenRotation(GetSpriteLocation1(other), otherRotation,
                                                kRepositionReach, 0, false);
        PushElements({Verb(EScriptVerb::setFudgerRate2), 0, 2000,
                      Verb(EScriptVerb::setFudgerTarget2), 0,
                      NormalizeAngleFunc(otherRotation + rand2(120, 136)),
                      Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(10), targetPoint.x,
                      targetPoint.y});
    }
    return kReposition;
}

UAction PetSprite::MapNipperMasterToSlave(PetSprite* master) {
    // The flag is left set: the nipper clears it when its next nip starts.
    if (!master || !master->stateFlag3)
        return kWaitForNip;
    switch (master->stateAction) {
    case kReposition:
        return PickFrom2(1, 229);
    default:
        return NipAnswer(master->stateAction);
    }
}

void PetSprite::CleanUpAfterNipping(vlbool report) {
    CleanUpAfterPair(nipEngaged, report);
}

// ---- state 69: the nipper -------------------------------------------------------------------

void PetSprite::DoPetNipper(vlbool enter, vlbool exit) {
    PetSprite* other = PairPartner();
    if (enter) {
        nipEngaged = true;
        socialDiversionAllowed = false;
        stateFlag2 = 0;
        stateFlag3 = 0;
        LookForward();
        SetEyesTracking(other);
        DrawBelowPartner(other);
        stateLatch = 1;
        stateAction = GetNipperAction();
        PushUAction(kPairStart);
        PushUAction(stateAction);
        stepCount = 0;
        pairFrames = 0;
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterNipping(false);
        return;
    }
    const int otherState = PairPartnerState();
    if (otherState == kStateNipper) {
        ResetStack(2, 5);
        NewState(kStateNippee);
        return;
    }
    if (otherState != kStateNippee) {
        CleanUpAfterNipping(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    ++pairFrames;
    if (pairFrames == AnswerFrame(stateAction))
        stateFlag3 = 1;
    if (!ScriptDone(popped))
        return;
    ++stepCount;
    if ((stepCount >= 2 && stepCount <= 4 && PercentChance(5)) ||
        (stepCount > 4 && PercentChance(10))) {
        CleanUpAfterNipping(true);
        return;
    }
    if (stepCount <= 2 || ParentAndChild(*this, other) || otherState == kStateNipToWrestle ||
        PercentChance(75)) {
        stateAction = GetNipperAction();
        stateFlag3 = 0;
        pairFrames = 0;
        PushUAction(stateAction);
        return;
    }
    stateFlag2 = 1; // this pet leads into the wrestle
    NewState(kStateNipToWrestle);
}

// ---- state 70: the nippee -------------------------------------------------------------------

void PetSprite::DoPetNippee(vlbool enter, vlbool exit) {
    PetSprite* master = PairPartner();
    if (enter) {
        nipEngaged = true;
        socialDiversionAllowed = false;
        stateFlag2 = 0;
        stateFlag3 = 0;
        LookForward();
        SetEyesTracking(master);
        stateLatch = 1;
        stateAction = MapNipperMasterToSlave(master);
        PushUAction(kPairStart);
        if (stateAction)
            PushUAction(stateAction);
        stepCount = 0;
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterNipping(false);
        return;
    }
    const int masterState = PairPartnerState();
    if (masterState == kStateNipToWrestle) {
        NewState(kStateNipToWrestle);
        return;
    }
    if (masterState != kStateNipper) {
        CleanUpAfterNipping(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (stateAction == kWaitForNip && master->stateFlag3) {
        // The nip came: answer it at once.
        stateAction = MapNipperMasterToSlave(master);
        master->stateFlag3 = 0;
        ResetStack(2, 5);
        if (stateAction)
            PushUAction(stateAction);
        return;
    }
    if (!ScriptDone(popped))
        return;
    ++stepCount;
    if (!ParentAndChild(*this, master) && PercentChance(25)) {
        master->DetachSprites();
        ResetStack(2, 5);
        NewState(kStateNipper);
        return;
    }
    stateAction = MapNipperMasterToSlave(master);
    if (stateAction)
        PushUAction(stateAction);
}

// ---- state 71: from nipping to wrestling ----------------------------------------------------

void PetSprite::DoPetNipToWrestle(vlbool enter, vlbool exit) {
    PetSprite* other = PairPartner();
    const bool leads = stateFlag2 != 0;
    if (enter) {
        // The wrestle takes the pair over: its clean-up now stands for both.
        nipEngaged = false;
        wrestleEngaged = true;
        stateFlag = 0;
        ResetStack(2, 5);
        if (leads && other) {
            grabStart = GetSpriteLocation1(other);
            const XTPoint<int> hold = GetPetBallLocation2(other, other->MapFromUBall(16));
            PushElements(
                {Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(20), hold.x, hold.y});
            stateAction = kGrab;
        } else {
            stateAction = kGrabbed;
        }
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        if (LeavingFamily({kStateNipToWrestle, kStateWrestler, kStateWrestlee}))
            CleanUpAfterWrestling(false);
        return;
    }
    const int otherState = PairPartnerState();
    if (!leads) {
        if (otherState == kStateWrestler) {
            stateLatch = 1;
            NewState(kStateWrestlee);
            return;
        }
        if (otherState != kStateNipToWrestle) {
            CleanUpAfterWrestling(true);
            return;
        }
    } else if (otherState != kStateNipToWrestle && otherState != kStateWrestlee) {
        CleanUpAfterWrestling(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (leads && !stateFlag) {
        if (pen::RoundedDistance(GetSpriteLocation1(other), grabStart) > kGrabDrift) {
            CleanUpAfterWrestling(true);
            return;
        }
        if (IsCued(static_cast<int>(CueType::grabObject))) {
            // Grabbed: the other is turned across in front of this pet, a quarter turn as the
            // wrestle's entry holds it, and held. Facing it (half a turn) its body would lie
            // along this pet's under the raised forepaws, where no hold's frames can put it.
            // The turn is spread over a few frames: made at once it swings the held pet's
            // tail a body length in one frame about the belly the hold pins.
            Fudger& turn = other->GetFudger(FudgerId::rotation);
            turn.SetupAlign(NormalizeAngleFunc(MyRotation() - kHeldTurn));
            turn.AlignOverStepsGo(kHeldTurnFrames);
            AttachSprite(other, MapFromUBall(20), 0, other->MapFromUBall(16), nullptr, true);
            stateFlag = 1;
        }
    }
    if (!ScriptDone(popped))
        return;
    stateLatch = 1;
    NewState(leads ? kStateWrestler : kStateWrestlee);
}
