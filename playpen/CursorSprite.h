#pragma once
// The hand cursor on the stage: the grabbing object of whatever the user drags, and, for
// the pets, the user: how long the user has been idle, the gesture the user makes and the
// sprite the hand points at.

#include "orbo/OrboSprite.h"

class CursorSprite : public OrboSprite {
public:
    CursorSprite();
    ~CursorSprite() override;

    // Frames without user input.
    int GetIdleFrames() const { return itsIdleFrames; }
    void SetIdleFrames(int frames) { itsIdleFrames = frames; }
    // The user's current gesture, -1 for none.
    int GetGesture() const { return itsGesture; }
    void SetGesture(int gesture) { itsGesture = gesture; }
    OrboSprite* GetPointedSprite() const { return itsPointed; }
    void SetPointedSprite(OrboSprite* s) { itsPointed = s; }

private:
    int itsIdleFrames = 0;
    int itsGesture = -1;
    XTSmartPtr<OrboSprite*> itsPointed;
};

extern CursorSprite* g_CursorSprite;
