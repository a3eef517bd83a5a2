#pragma once
// The two pet mice that live in a hole in the shelf.

#include "engine/StateMachine.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class MouseSprite : public OrboSprite, public StateMachine, public OrboMouse {
public:
    static constexpr int kStateWaitInHole = 1;

    ~MouseSprite() override;

    vlbool GetActive() const override { return itsActive; }
    vlbool SetActive(vlbool b) { return itsActive = b; }
    // Set when the mouse is to snatch a treat instead of the user grabbing it.
    vlbool GetTakeTreat() const { return itsTakeTreat; }
    vlbool SetTakeTreat(vlbool b) override { return itsTakeTreat = b; }

private:
    vlbool itsActive = false;
    vlbool itsTakeTreat = false;
};

extern MouseSprite* g_MouseSprite[2];

// Makes mouse the first (index 0) or second mouse; null frees the place.
void SetMouseSprite(int index, MouseSprite* mouse);
