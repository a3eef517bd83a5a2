#pragma once
// The pet: a grabbable creature with a mind, driven by its body states.

#include "creature/OrboSprite.h"
#include "engine/StateMachine.h"
#include "pet/PetEvents.h"

class PetSprite : public OrboSprite, public StateMachine {
public:
    // The species' sphere for a species-neutral sphere number (3 is the mouth).
    virtual int MapFromUBall(int uBall) = 0;
    // Queues an event for the pet's event handling; value is -1 unless the event says.
    virtual void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                           int16_t value) = 0;

    // Set while the pet is out on the stage (it came out through the pet door).
    vlbool GetOnStage() const { return itsOnStage; }
    vlbool SetOnStage(vlbool b) { return itsOnStage = b; }

private:
    vlbool itsOnStage = false;
};
