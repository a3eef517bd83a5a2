/*
 * Passes enter and exit of the generic state to the pet; before InitPetGlobalState supplies one,
 * dispatching does nothing.
 */
#include "pet/GlobalPetStateMachine.h"

#include "pet/PetSprite.h"

void GlobalPetStateMachine::Dispatch(vlbool enter, vlbool exit) {
    if (itsPet && GetCurState() == kGlobalStateGeneric)
        itsPet->DoGSGeneric(enter, exit);
}

void GlobalPetStateMachine::InitPetGlobalState(PetSprite* pet) {
    itsPet = pet;
    LoadStateNames(kStateTable, kStateNames);
}
