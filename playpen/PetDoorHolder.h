#pragma once
// The pet door of the shelf and of the adoption centre, as the pets use it: where they
// leave and come in, whether it is locked or shut, and whether a pet is passing.

#include "engine/XStruct.h"

class DoorSprite;
class PetSprite;

class PetDoorHolder {
public:
    // left, top, right, bottom; pets leave through its centre.
    const XTRect<int>& GetPetDoorRect() const { return itsPetDoorRect; }
    void SetPetDoorRect(const XTRect<int>& r) { itsPetDoorRect = r; }
    vlbool GetLockShut() const { return itsLockShut; }
    vlbool SetLockShut(vlbool b) { return itsLockShut = b; }
    vlbool GetDoorShut() const { return itsDoorShut; }
    virtual vlbool SetDoorShut(vlbool b) { return itsDoorShut = b; }
    // While in use the door is drawn in front of the pet.
    vlbool GetDoorUsed() const { return itsDoorUsed; }
    virtual void SetDoorUsed(vlbool b) { itsDoorUsed = b; }
    // The door's flap; null until the pen area makes one.
    DoorSprite* GetDoorSprite() const { return itsDoorSprite; }
    void SetDoorSprite(DoorSprite* door) { itsDoorSprite = door; }
    // A pet that leaves the stage is taken out of the pet slots.
    virtual void KillPet(PetSprite* pet) { itsLastKilled = pet; }
    PetSprite* GetLastKilledPet() const { return itsLastKilled; }

protected:
    virtual ~PetDoorHolder() = default;

private:
    XTRect<int> itsPetDoorRect;
    vlbool itsLockShut = false;
    vlbool itsDoorShut = false;
    vlbool itsDoorUsed = false;
    PetSprite* itsLastKilled = nullptr;
    DoorSprite* itsDoorSprite = nullptr;
};
