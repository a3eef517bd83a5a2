#pragma once
// The two pet mice that live in a hole in the shelf.

#include "creature/OrboSprite.h"
#include "engine/StateMachine.h"

class MouseSprite : public OrboSprite, public StateMachine {
public:
    static constexpr int kStateWaitInHole = 1;

    // The mouse drops every reference it holds to a sprite being destroyed.
    virtual void HandleSpriteDestroyed(XSprite* sprite) = 0;

    vlbool GetActive() const { return itsActive; }
    vlbool SetActive(vlbool b) { return itsActive = b; }
    // Set when the mouse is to snatch a treat instead of the user grabbing it.
    vlbool GetTakeTreat() const { return itsTakeTreat; }
    vlbool SetTakeTreat(vlbool b) { return itsTakeTreat = b; }

private:
    vlbool itsActive = false;
    vlbool itsTakeTreat = false;
};

extern MouseSprite* g_MouseSprite[2];
