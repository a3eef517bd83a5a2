#pragma once
// The lock beside a pet door, as its owner drives it: the owner asks it to lock or unlock
// and reads whether it is locked. It keeps what it was asked, so that the owners can be
// built and tested before the lock draws and animates itself.

#include "orbo/OrboSprite.h"

class LockSprite : public OrboSprite {
public:
    virtual vlbool GetLocked() const { return itsLocked; }
    virtual void UnlockDoor() { itsLocked = false; }
    virtual void LockDoor() { itsLocked = true; }

private:
    vlbool itsLocked = false;
};
