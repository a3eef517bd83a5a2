#pragma once
// The pet's second state machine. Only its generic state is ever entered, and that state
// does nothing; it stays because breed modules may rely on it.

#include "engine/StateMachine.h"
#include "pet/PetTypes.h"

class PetSprite;

class GlobalPetStateMachine : public StateMachine {
public:
    static constexpr int kStateTable = 3000;
    static constexpr int kStateNames = 2;

    void Dispatch(vlbool enter, vlbool exit) override;
    virtual void NewState(PetGlobalState state) { BaseNewState(state); }
    virtual void InitPetGlobalState(PetSprite* pet);
    virtual PetGlobalState GetState() { return static_cast<PetGlobalState>(GetCurState()); }

private:
    PetSprite* itsPet = nullptr;
};
