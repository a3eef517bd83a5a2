#pragma once
// The pet: a grabbable creature with a mind, driven by its body states.

#include "engine/StateMachine.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class PetSprite : public OrboSprite, public StateMachine, public OrboPet {
public:
    vlbool GetOnStage() const override { return itsOnStage; }
    vlbool SetOnStage(vlbool b) { return itsOnStage = b; }

private:
    vlbool itsOnStage = false;
};
