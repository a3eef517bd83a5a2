// Operations of paired fights, tugging and the plans actNeglected to comfortPet that are
// still to be built: each writes one trace line naming itself the first time a pet calls it, and
// does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Answers the calls for cat fights, nipping, tugging, wrestling and the first group of plans by
// handing the pet and a name literal to PendingBehaviour. Methods that must return an action give
// 0, and the rest return nothing. Control goes straight back to the caller: no method here calls
// another, follows a partner, toy or plan pointer, or passes one on. The two sides of a pair are
// therefore not linked by anything in these bodies, and a handler for one side may run without the
// other.
void PetSprite::DoPetCatFighter(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatFighter");
}

void PetSprite::DoPetCatFightee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatFightee");
}

void PetSprite::DoPetCatFightEnd(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatFightEnd");
}

// The report flag makes no difference, and no pairing data is cleared in this body. A caller
// cannot take its return as a sign that the partner has been released.
void PetSprite::CleanUpAfterCatFighting(vlbool report) {
    PendingBehaviour(this, "CleanUpAfterCatFighting");
}

// The result is 0 whatever the master is doing, and a null master gives the same.
// GetCatFighterAction also returns 0, so the two values cannot tell master from slave.
UAction PetSprite::MapCatFighterMasterToSlave(PetSprite* master) {
    PendingBehaviour(this, "MapCatFighterMasterToSlave");
    return 0;
}

UAction PetSprite::GetCatFighterAction() {
    PendingBehaviour(this, "GetCatFighterAction");
    return 0;
}

void PetSprite::DoPetNipper(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetNipper");
}

void PetSprite::DoPetNippee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetNippee");
}

void PetSprite::DoPetNipToWrestle(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetNipToWrestle");
}

UAction PetSprite::GetNipperAction() {
    PendingBehaviour(this, "GetNipperAction");
    return 0;
}

void PetSprite::CleanUpAfterNipping(vlbool report) {
    PendingBehaviour(this, "CleanUpAfterNipping");
}

// Matches GetNipperAction, which also returns 0, so both sides of a nip receive one and the same
// value.
UAction PetSprite::MapNipperMasterToSlave(PetSprite* master) {
    PendingBehaviour(this, "MapNipperMasterToSlave");
    return 0;
}

void PetSprite::DoPetTugger(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTugger");
}

void PetSprite::DoPetTuggee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTuggee");
}

void PetSprite::DoPetTugEnd(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTugEnd");
}

void PetSprite::DoPetTuggingToSnagging(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTuggingToSnagging");
}

void PetSprite::DoPetStealToyAttempt(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetStealToyAttempt");
}

void PetSprite::DoPetUserTugToyTugging(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetUserTugToyTugging");
}

// The toy pointer is neither stored nor followed, so no role changes hands and the toy's lifetime
// stays wholly the caller's concern.
void PetSprite::TuggeeBecomesTugger(OrboSprite* toy) {
    PendingBehaviour(this, "TuggeeBecomesTugger");
}

void PetSprite::CleanUpAfterTugging(vlbool report) {
    PendingBehaviour(this, "CleanUpAfterTugging");
}

void PetSprite::TuggeeDraw(OrboSprite* toy) {
    PendingBehaviour(this, "TuggeeDraw");
}

void PetSprite::EndUserTugToyTugging() {
    PendingBehaviour(this, "EndUserTugToyTugging");
}

void PetSprite::DoPetWrestler(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetWrestler");
}

void PetSprite::DoPetWrestlee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetWrestlee");
}

void PetSprite::DoPetWrestleSwitch(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetWrestleSwitch");
}

void PetSprite::CleanUpAfterWrestling(vlbool report) {
    PendingBehaviour(this, "CleanUpAfterWrestling");
}

UAction PetSprite::MapWrestlerMasterToSlave(PetSprite* master) {
    PendingBehaviour(this, "MapWrestlerMasterToSlave");
    return 0;
}

// Runs in the opposite direction to MapWrestlerMasterToSlave, yet both give 0. A change to one
// mapping needs the other kept in step, or master and slave would disagree about the action they
// share.
UAction PetSprite::MapWrestlerSlaveToMaster(PetSprite* slave) {
    PendingBehaviour(this, "MapWrestlerSlaveToMaster");
    return 0;
}

UAction PetSprite::GetWrestlerAction() {
    PendingBehaviour(this, "GetWrestlerAction");
    return 0;
}

// The plan is not written, here or in the Plan methods that follow. Whatever it held before the
// call it still holds afterwards, so a caller that reuses one PetPlanType sees the earlier
// contents.
void PetSprite::PlanActNeglected(PetPlanType* plan) {
    PendingBehaviour(this, "PlanActNeglected");
}

void PetSprite::PlanAdoptionKitFaceoff(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAdoptionKitFaceoff");
}

void PetSprite::PlanAffectionToCursor(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAffectionToCursor");
}

void PetSprite::PlanAmbushPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAmbushPet");
}

void PetSprite::PlanBringSpriteToSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanBringSpriteToSprite");
}

void PetSprite::PlanBringToyInShame(PetPlanType* plan) {
    PendingBehaviour(this, "PlanBringToyInShame");
}

void PetSprite::PlanCaptureSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCaptureSprite");
}

void PetSprite::PlanCarryPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCarryPet");
}

void PetSprite::PlanCatFight(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCatFight");
}

void PetSprite::PlanCatMoment(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCatMoment");
}

void PetSprite::PlanChaseSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanChaseSprite");
}

void PetSprite::PlanChewOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanChewOnSprite");
}

void PetSprite::PlanClimbWall(PetPlanType* plan) {
    PendingBehaviour(this, "PlanClimbWall");
}

void PetSprite::PlanComfortPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanComfortPet");
}
