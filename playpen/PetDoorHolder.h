#pragma once
// The owner's side of a pet door and its lock, the same on the supply shelf and the
// adoption centre: the owner makes the door and the lock as its children, and keeps the
// flags that pets and the rest of the program read (door shut, door used, lock shut). The
// lock follows the setting "Want Door Locked" at the owner's next frame, wherever the
// setting was changed.

#include "engine/XStruct.h"

#include <cstdint>

class DoorSprite;
class LockSprite;
class OrboSprite;
class XSprite;
class PetSprite;

using EOpenAngle = int32_t; // 0 opens towards the playpen (coming in), 1 away from it
using EOpenSpeed = int32_t; // passed along; the door swings at one speed

// Whose art the door and the lock wear.
enum class PetDoorArt { Shelf, Adoption };

class PetDoorHolder {
public:
    // ---- set-up ------------------------------------------------------------------------
    // Makes the door ("Door") and the lock ("Lock") as children of owner (the sprite side of
    // this holder), with new ids counted from the owner's; the door is drawn just above the
    // owner and the lock just above the door. Lock shut starts as "Want Door Locked".
    void MakeDoorAndLock(OrboSprite* owner);
    // Takes a door and a lock already set up (a test world owns its own sprites).
    void AdoptDoorAndLock(OrboSprite* owner, DoorSprite* door, LockSprite* lock);

    // The art of the door and lock under that owner.
    static PetDoorArt ArtOf(const XSprite* owner);

    // ---- the owner's frame ---------------------------------------------------------------
    // Lock shut follows "Want Door Locked" (the door and the lock animate in the update of
    // every sprite, after their owner's).
    void FollowLockSetting();
    // The door and the lock become the owner's children again and the door shuts at once
    // (the owner came back onto the stage).
    void ReattachDoorAndLock();

    // ---- what pets and the program use -------------------------------------------------------
    // Keeps the door open and opens it (a pet passes through).
    virtual void OpenDoor(EOpenAngle angle, EOpenSpeed speed);
    // Lets the door close by itself.
    virtual void ShutDoor();
    // With the lock shut, the lock runs its locking animation again before the flag is kept.
    virtual vlbool SetDoorShut(vlbool shut);
    vlbool GetDoorShut() const { return itsDoorShut; }
    // While in use the door is drawn in its own place in the stage order, so that a pet can
    // pass in front of it; otherwise just above its owner.
    virtual void SetDoorUsed(vlbool used);
    vlbool GetDoorUsed() const { return itsDoorUsed; }
    vlbool SetLockShut(vlbool shut) { return itsLockShut = shut; }
    vlbool GetLockShut() const { return itsLockShut; }
    DoorSprite* GetDoorSprite() const { return itsDoor; }
    virtual LockSprite* GetLockSprite() const { return itsLock; }
    // The door area (left, top, right, bottom); pets leave through its centre.
    const XTRect<int>& GetDoorRect() const { return itsDoorRect; }
    XTPoint<int> GetDoorPoint() const { return itsDoorRect.Center(); }
    void SetDoorRect(const XTRect<int>& r) { itsDoorRect = r; }
    // The names the pets use for the door area.
    const XTRect<int>& GetPetDoorRect() const { return itsDoorRect; }
    void SetPetDoorRect(const XTRect<int>& r) { itsDoorRect = r; }
    // A pet that leaves the stage is taken out of the owner's pet places.
    virtual void KillPet(PetSprite* pet) { itsLastKilled = pet; }
    PetSprite* GetLastKilledPet() const { return itsLastKilled; }
    OrboSprite* GetDoorOwner() const { return itsOwner; }

    // A flap-only door for worlds without a lock (kept for the pets' tests).
    void SetDoorSprite(DoorSprite* door);

protected:
    virtual ~PetDoorHolder() = default;

private:
    OrboSprite* itsOwner = nullptr;
    DoorSprite* itsDoor = nullptr;
    LockSprite* itsLock = nullptr;
    XTRect<int> itsDoorRect;
    vlbool itsDoorShut = true;
    vlbool itsDoorUsed = false;
    vlbool itsLockShut = false;
    PetSprite* itsLastKilled = nullptr;
};
