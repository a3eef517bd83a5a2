// Two pets wrestle: the master (state 66) holds the slave (67) and chooses the holds, the
// slave answers each, and either may try to turn the tables (68), in which the pet that wins
// the switch grabs the other and becomes the master.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PairMoves.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"

namespace {

// Runs a wrestling bout as two state machines, one in each pet, that keep in step by reading each
// other's state and fields every frame. The master picks a hold and raises its stateFlag; the
// slave lowers that flag when it takes the hold and plays the matching answer. The slave may
// instead set switchLeads and enter the switch, where the master follows it. The leader then
// attaches the other pet and becomes master, and the other turns slave once it sees that. A
// partner in an unexpected state ends the bout.
constexpr UAction kPairStart = 83;
constexpr UAction kFirstHold = 202;
constexpr UAction kFirstAnswer = 203;
constexpr UAction kRoll = 206; // the hold in which the pair sways round
constexpr UAction kRollAnswer = 207;
constexpr int kGrunt = 7;
// Moving between these states continues the same bout, so the exit branches clean up only when the
// pet leaves the whole set.
constexpr std::initializer_list<int> kFamily = {kStateWrestler, kStateWrestlee, kStateWrestleSwitch,
                                                kStateNipToWrestle};

bool WhollyOffScreen(const PetSprite& pet) {
    return !pen::Overlap(pet.GetDrawRect(), GetTheScreenRect());
}

bool InUNeutral(PetSprite& pet, UNeutral neutral) {
    return pet.GetCurNeutralPos() == pet.MapFromUNeutral(neutral);
}

// An adult rarely switches, a young pet mostly.
int SwitchChance(PetSprite& pet) {
    return pet.HandleCallbacks(CallbackType::isAdult, 0) ? 25 : 80;
}

} // namespace

// ---- the choosers -------------------------------------------------------------------------

UAction PetSprite::GetWrestlerAction() {
    // Tells the slave that stateAction is about to carry a hold it has not answered yet.
    stateFlag = 1;
    // r runs from 0 to 100. In neutral 17 that gives 204 for 0 to 29, 206 for 30 to 59 and 210 for
    // the other 41 values.
    const int r = XRand() % 101;
    if (InUNeutral(*this, 17)) {
        if (r < 30)
            return 204;
        if (r < 60)
            return 206;
        return 210;
    }
    // Here r = 50 gives 212, r = 64 still gives 214, and 65 to 100 give 227. A neutral other than
    // 17 or 19 yields 0.
    if (InUNeutral(*this, 19)) {
        if (r < 15)
            return 217;
        if (r < 30)
            return 215;
        if (r < 45)
            return 216;
        if (r < 55)
            return 212;
        if (r <= 64)
            return 214;
        return 227;
    }
    return 0;
}

UAction PetSprite::MapWrestlerMasterToSlave(PetSprite* master) {
    if (!master || !master->stateFlag)
        return 0;
    // Each hold is answered once: a second call before the master chooses again returns 0, which
    // the slave's running code takes as a reason to wait.
    master->stateFlag = 0;
    return WrestleAnswer(master->stateAction);
}

UAction PetSprite::MapWrestlerSlaveToMaster(PetSprite* slave) {
    // Unlike the other direction, this leaves stateFlag alone, so it can be asked repeatedly.
    return slave ? WrestleReversalAnswer(slave->stateAction) : 0;
}

void PetSprite::CleanUpAfterWrestling(vlbool report) {
    CleanUpAfterPair(wrestleEngaged, report);
}

// ---- state 66: the master -------------------------------------------------------------------

void PetSprite::DoPetWrestler(vlbool enter, vlbool exit) {
    PetSprite* slave = PairPartner();
    if (enter) {
        wrestleEngaged = true;
        socialDiversionAllowed = false;
        switchLeads = false;
        SetShuffleSprite(nullptr, kShuffleNone);
        // Lowered before the branches because GetWrestlerAction raises it again. The opening hold
        // stays unflagged, as the slave starts with its fixed first answer without asking.
        stateFlag = 0;
        LookForward();
        // With the latch set the pair is already joined, so only a new hold is chosen; otherwise
        // the stack is reset and the slave attached first.
        if (stateLatch) {
            stateAction = GetWrestlerAction();
        } else {
            ResetStack(2, 5);
            if (slave)
                AttachSprite(slave, MapFromUBall(20), 0, slave->MapFromUBall(16), nullptr, true);
            stateAction = kFirstHold;
        }
        stepCount = 0;
        pairStrikes = 0;
        wrestleSway = 0;
        stateLatch = 1;
        // A direction of 0 means the pair does not sway during this hold.
        pairDirection = rand2(-1, 1);
        PushUAction(kPairStart);
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        wrestleSway = 0;
        if (LeavingFamily(kFamily))
            CleanUpAfterWrestling(false);
        return;
    }
    const int slaveState = PairPartnerState();
    // This must come before the test for the slave state, which would otherwise take a switching
    // slave for a lost partner and end the bout.
    if (slaveState == kStateWrestleSwitch) {
        NewState(kStateWrestleSwitch);
        return;
    }
    if (slaveState != kStateWrestlee) {
        CleanUpAfterWrestling(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    const bool rolling = stateAction == kRoll;
    // Cleared every frame because the slave follows this same field: direction -1 with a roll of 4
    // sways both pets by -4, and a frame without a sway must leave 0 behind.
    wrestleSway = 0;
    if (rolling && pairDirection != 0 && PercentChance(50)) {
        wrestleSway = rand2(1, 5) * pairDirection;
        FollowSway(wrestleSway);
    }
    if (PercentChance(rolling ? 10 : 2))
        MapAndPlayPetSound(kGrunt);
    if (!ScriptDone(popped))
        return;
    const bool offScreen = WhollyOffScreen(*this);
    if (offScreen)
        ++pairStrikes;
    // Leaving the screen ends the bout at the end of the current hold. Otherwise the 5 percent
    // chance starts with the third hold, the first to finish with stepCount above 1.
    if (offScreen || (stepCount > 1 && PercentChance(5))) {
        CleanUpAfterWrestling(true);
        return;
    }
    ++stepCount;
    stateAction = GetWrestlerAction();
    pairDirection = rand2(-1, 1);
    PushUAction(stateAction);
}

// ---- state 67: the slave --------------------------------------------------------------------

void PetSprite::DoPetWrestlee(vlbool enter, vlbool exit) {
    PetSprite* master = PairPartner();
    if (enter) {
        wrestleEngaged = true;
        socialDiversionAllowed = false;
        switchLeads = false;
        LookForward();
        if (stateLatch) {
            stateAction = MapWrestlerMasterToSlave(master);
        } else {
            ResetStack(2, 5);
            stateAction = kFirstAnswer;
            // Turns the slave 64 units from the master's heading before its first answer, so a
            // master at 100 puts the slave at 36.
            if (master)
                GetFudger(FudgerId::rotation)
                    .SetFudgerNow(NormalizeAngleFunc(master->MyRotation() - 64));
        }
        stateLatch = 1;
        stepCount = 0;
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterWrestling(false);
        return;
    }
    const int masterState = PairPartnerState();
    // The master may also be in the switch or still on its way in from the nip, so those states do
    // not end the bout.
    if (masterState != kStateWrestler && masterState != kStateWrestleSwitch &&
        masterState != kStateNipToWrestle) {
        CleanUpAfterWrestling(true);
        return;
    }
    FollowSway(master->wrestleSway);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (PercentChance(stateAction == kRollAnswer ? 10 : 2))
        MapAndPlayPetSound(kGrunt);
    if (!ScriptDone(popped))
        return;
    // Without a new hold of the master there is nothing to answer yet.
    const UAction answer = MapWrestlerMasterToSlave(master);
    if (!answer)
        return;
    // stepCount counts the holds already dealt with, so the slave may give up only from its fourth
    // answer on.
    if (stepCount >= 3 && PercentChance(5)) {
        CleanUpAfterWrestling(true);
        return;
    }
    ++stepCount;
    // The hold has already been taken from the master, and its answer is dropped here because the
    // switch chooses its own action. switchLeads is set before the state change so that the switch
    // knows which pet takes over.
    if (PercentChance(SwitchChance(*this))) {
        switchLeads = true;
        NewState(kStateWrestleSwitch);
        return;
    }
    stateAction = answer;
    PushUAction(answer);
}

// ---- state 68: the switch -------------------------------------------------------------------

void PetSprite::DoPetWrestleSwitch(vlbool enter, vlbool exit) {
    PetSprite* other = PairPartner();
    if (enter) {
        wrestleEngaged = true;
        // Withdraws a hold that was still waiting, so it is not answered after the roles have
        // changed.
        stateFlag = 0;
        ResetStack(2, 5);
        UAction action = 0;
        // The neutral position decides the move: 17 and 19 reverse the other pet's current action,
        // 18 chooses by age-dependent chance, 20 has one fixed move, and elsewhere nothing is
        // pushed.
        if (InUNeutral(*this, 17) || InUNeutral(*this, 19))
            action = MapWrestlerSlaveToMaster(other);
        else if (InUNeutral(*this, 18))
            action = PercentChance(SwitchChance(*this)) ? 209 : 226;
        else if (InUNeutral(*this, 20))
            action = 223;
        stateAction = action;
        if (action)
            PushUAction(action);
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterWrestling(false);
        return;
    }
    const int otherState = PairPartnerState();
    if (otherState != kStateWrestler && otherState != kStateWrestlee &&
        otherState != kStateWrestleSwitch && otherState != kStateNipToWrestle) {
        CleanUpAfterWrestling(true);
        return;
    }
    // The pet that does not lead waits here until the leader has become master, then takes the
    // slave's part.
    if (!switchLeads && otherState == kStateWrestler) {
        NewState(kStateWrestlee);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The other pet must let go first, since as the former master it may be holding this one.
    if (switchLeads && IsCued(static_cast<int>(CueType::grabObject))) {
        other->DetachSprites();
        AttachSprite(other, MapFromUBall(20), 0, other->MapFromUBall(16), nullptr, true);
    }
    if (switchLeads && ScriptDone(popped)) {
        // Covers a script that ended without the grab cue. State 66 attaches nothing when entered
        // with its latch set, so the hold has to exist before the change.
        if (GetControlSprite() != other) {
            other->DetachSprites();
            AttachSprite(other, MapFromUBall(20), 0, other->MapFromUBall(16), nullptr, true);
        }
        NewState(kStateWrestler);
    }
}
