// Two cats play-fight as a pair: the master (state 75) holds the slave (76) and chooses the
// swipes, the slave answers each with its own and may turn the tables, and the fight ends
// in state 77.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PairMoves.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "playpen/PenSprites.h"

namespace {

// The two cats run separate handlers and cooperate by reading each other's fields. The master's
// stateAction names its current swipe and its stateFlag says that the swipe is still unanswered;
// the slave clears that flag when it takes the swipe. Each handler also checks its partner's
// state, so a role change or departure by one cat is noticed by the other on its own next call.
// The master's wrestleSway and pairDirection set the sway that the slave follows.
constexpr UAction kPairStart = 83;
constexpr UAction kFightEnd = 247;
constexpr int kMasterSway = 5;
constexpr int kFirstActions = 4; // the master always goes on for these
constexpr int kMaxStrikes = 3;   // script ends wholly off the screen before it stops
constexpr int kSwapChance = 25;
constexpr int kShelfShake = 20;
// Moving between these states is still the same fight, so the role handlers clean up on exit only
// when the pet leaves the group.
constexpr std::initializer_list<int> kFamily = {kStateCatFighter, kStateCatFightee,
                                                kStateCatFightEnd};

bool WhollyOffScreen(const PetSprite& pet) {
    return !pen::Overlap(pet.GetDrawRect(), GetTheScreenRect());
}

void FightSound(PetSprite& pet) {
    pet.MapAndPlayPetSound(PickFrom2(26, 18));
}

} // namespace

// ---- the choosers -------------------------------------------------------------------------

UAction PetSprite::GetCatFighterAction() {
    stateFlag = 1;
    // The remainder runs from 0 to 100, so of 101 values 30 give 241, 30 give 242 and 41 give 243.
    const int r = XRand() % 101;
    if (r < 30)
        return 241;
    if (r < 60)
        return 242;
    return 243;
}

// Runs on the slave but clears the master's flag, so each swipe is answered once. Without a master
// or a fresh swipe the result is 0.
UAction PetSprite::MapCatFighterMasterToSlave(PetSprite* master) {
    if (!master || !master->stateFlag)
        return 0;
    master->stateFlag = 0;
    return CatFightAnswer(master->stateAction);
}

// The end state passes true for report; a role that is interrupted passes false.
void PetSprite::CleanUpAfterCatFighting(vlbool report) {
    CleanUpAfterPair(catFightEngaged, report);
}

// ---- state 75: the master -------------------------------------------------------------------

void PetSprite::DoPetCatFighter(vlbool enter, vlbool exit) {
    PetSprite* slave = PairPartner();
    if (enter) {
        catFightEngaged = true;
        socialDiversionAllowed = false;
        stateFlag = 0;
        LookForward();
        // With stateLatch still set from the other role, the opening is skipped: a slave that
        // turned the tables has already attached its partner and must keep that hold.
        if (!stateLatch) {
            ResetStack(2, 5);
            SupressNextAutoTransition();
            if (slave)
                AttachSprite(slave, MapFromUBall(20), 0, slave->MapFromUBall(16), nullptr, true);
            ResetAllLayeredActions();
            FightSound(*this);
        }
        stateLatch = 1;
        stateAction = GetCatFighterAction();
        stepCount = 0;
        pairStrikes = 0;
        pairDirection = rand2(-1, 1);
        PushUAction(kPairStart);
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        // Cleared even on a change of role, because the partner reads this value for its own sway.
        wrestleSway = 0;
        if (LeavingFamily(kFamily))
            CleanUpAfterCatFighting(false);
        return;
    }
    const int slaveState = PairPartnerState();
    // Two masters cannot last: the one that finds its partner leading gives way.
    if (slaveState == kStateCatFighter) {
        // The slave took over: this pet answers from now on.
        ResetStack(2, 5);
        NewState(kStateCatFightee);
        return;
    }
    if (slaveState != kStateCatFightee) {
        NewState(kStateCatFightEnd);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    wrestleSway = kMasterSway;
    if (PercentChance(10)) {
        ResetAllLayeredActions();
        MapAndPlayPetSound(PickFrom3(49, 50, 18));
    }
    if (!ScriptDone(popped))
        return;
    if (WhollyOffScreen(*this))
        ++pairStrikes;
    // stepCount starts at 0 and rises here, so four more swipes follow the opening one even when
    // strikes have piled up. After that each script end is an even chance, and three strikes rule
    // out going on.
    if (stepCount < kFirstActions || (pairStrikes < kMaxStrikes && PercentChance(50))) {
        ++stepCount;
        stateAction = GetCatFighterAction();
        // A direction of 0 is kept, so from then on the slave does not sway until the master state
        // is entered again.
        if (pairDirection != 0)
            pairDirection = rand2(-1, 1);
        PushUAction(stateAction);
        return;
    }
    NewState(kStateCatFightEnd);
}

// ---- state 76: the slave --------------------------------------------------------------------

namespace {

// The first toy on the stage whose location lies within both fighters' rectangles taken
// together; a toy in the shelf comes out and the shelf shakes.
void GrabToyNearby(PetSprite& pet, PetSprite& master) {
    // The union also covers the space between the two cats, so a toy there counts although it
    // touches neither.
    XTRect<int> both = pet.GetDrawRect();
    both.Union(master.GetDrawRect());
    OrboSprite* toys[stagequery::kMaxToys] = {};
    const int count = GetAllToys(nullptr, toys, stagequery::kMaxToys, false);
    for (int i = 0; i < count; ++i) {
        OrboSprite* toy = toys[i];
        if (!toy || !pen::Contains(both, pet.GetSpriteLocation1(toy)))
            continue;
        // A shelf toy is only put on the desktop this time. It can be grabbed on a later call,
        // when its parent is g_DesktopSprite.
        if (pet.IsSpriteInShelf1(toy)) {
            if (auto* shelf = dynamic_cast<OrboSprite*>(toy->GetParent()))
                shelf->RemSprite(toy, nullptr);
            toy->SetParent(g_DesktopSprite);
            if (g_ShelfSprite) {
                g_ShelfSprite->SetVelocity(XTPoint<int>(rand2(-kShelfShake, kShelfShake),
                                                        rand2(-kShelfShake, kShelfShake)));
                g_ShelfSprite->PlaySoundIndex(static_cast<int>(XRand() % 7) + 1);
            }
        } else if (toy->GetParent() == g_DesktopSprite) {
            pet.AttachSprite(toy, pet.MapFromUBall(3), 0, -1, nullptr, false);
            toy->SetUsed(&pet);
        }
        // The first match ends the search, so one call handles at most one toy.
        return;
    }
}

} // namespace

void PetSprite::DoPetCatFightee(vlbool enter, vlbool exit) {
    PetSprite* master = PairPartner();
    if (enter) {
        catFightEngaged = true;
        socialDiversionAllowed = false;
        LookForward();
        if (!stateLatch) {
            ResetStack(2, 5);
            // The slave starts at a fixed turn from the master: a master at 10 puts it at 74.
            if (master)
                GetFudger(FudgerId::rotation)
                    .SetFudgerNow(NormalizeAngleFunc(master->MyRotation() + 64));
            ResetAllLayeredActions();
            FightSound(*this);
        }
        stateLatch = 1;
        stateAction = MapCatFighterMasterToSlave(master);
        PushUAction(stateAction);
        PushUAction(kPairStart);
        return;
    }
    if (exit) {
        if (LeavingFamily(kFamily))
            CleanUpAfterCatFighting(false);
        return;
    }
    // Each call has a one in four chance of flinging a held toy, so toys are not kept for long.
    if (GetControlSprite() && PercentChance(25))
        DetachWithVelocity(300, 666);
    if (!master || master->GetCurState() != kStateCatFighter) {
        NewState(kStateCatFightEnd);
        return;
    }
    // The master's sway times its direction gives -5, 0 or 5 for directions -1, 0 and 1.
    FollowSway(master->wrestleSway * master->pairDirection);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (PercentChance(10)) {
        ResetAllLayeredActions();
        MapAndPlayPetSound(PickFrom3(49, 50, 18));
    }
    if (!ScriptDone(popped))
        return;
    if (!GetControlSprite())
        GrabToyNearby(*this, *master);
    // Asking for the answer uses up the swipe, even when the pet takes over instead of playing it.
    const UAction answer = MapCatFighterMasterToSlave(master);
    if (answer && PercentChance(kSwapChance)) {
        // The tables turn: this pet holds the other now and leads.
        master->DetachSprites();
        AttachSprite(master, MapFromUBall(20), 0, master->MapFromUBall(16), nullptr, true);
        NewState(kStateCatFighter);
        return;
    }
    // With no fresh swipe nothing is queued, and the slave asks again on a later call.
    stateAction = answer;
    if (answer)
        PushUAction(answer);
}

// ---- state 77: the end ----------------------------------------------------------------------

void PetSprite::DoPetCatFightEnd(vlbool enter, vlbool exit) {
    if (enter) {
        DetachSprites();
        ResetStack(2, 5);
        SupressNextAutoTransition();
        PushUAction(kFightEnd);
        ResetAllLayeredActions();
        FightSound(*this);
        return;
    }
    // Cleaning up here as well covers a pet taken out of this state before the ending script has
    // finished.
    if (exit) {
        CleanUpAfterCatFighting(true);
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    CleanUpAfterCatFighting(true);
}
