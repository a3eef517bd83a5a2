/*
 * Builds a pet door with its lock and keeps both in line with the shell's wantDoorLocked setting.
 * MakeDoorAndLock creates the pair and passes it to AdoptDoorAndLock, which links, stacks and sets
 * it; FollowLockSetting hands on later changes. A missing door or lock is skipped.
 */
#include "playpen/PetDoorHolder.h"

#include "engine/CShlGlobals.h"
#include "engine/XSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/PenSprites.h"

void PetDoorHolder::MakeDoorAndLock(OrboSprite* owner) {
    auto* door = new DoorSprite(this);
    door->InitOrboSprite(GetNewUniqueID(owner->GetUniqueID()), "Door", owner, kTypeOther);
    auto* lock = new LockSprite(this);
    lock->InitOrboSprite(GetNewUniqueID(owner->GetUniqueID()), "Lock", owner, kTypeOther);
    AdoptDoorAndLock(owner, door, lock);
}

// The null test matters: without it, a null owner would match a null g_AdoptSprite and get the
// adoption art.
PetDoorArt PetDoorHolder::ArtOf(const XSprite* owner) {
    return owner && owner == g_AdoptSprite ? PetDoorArt::Adoption : PetDoorArt::Shelf;
}

void PetDoorHolder::AdoptDoorAndLock(OrboSprite* owner, DoorSprite* door, LockSprite* lock) {
    itsOwner = owner;
    itsDoor = door;
    itsLock = lock;
    if (door) {
        door->SetOwner(this);
        door->SetShuffleSprite(owner, kShuffleAbove);
    }
    if (lock) {
        lock->SetOwner(this);
        // The lock goes above the door, or straight above the owner when there is no door.
        lock->SetShuffleSprite(door ? static_cast<XSprite*>(door) : owner, kShuffleAbove);
    }
    itsLockShut = g_ShlGlobals && g_ShlGlobals->wantDoorLocked;
    if (lock) {
        if (itsLockShut)
            lock->LockDoor();
        else
            lock->UnlockDoor();
    }
}

void PetDoorHolder::SetDoorSprite(DoorSprite* door) {
    itsDoor = door;
    if (door)
        door->SetOwner(this);
}

void PetDoorHolder::FollowLockSetting() {
    const vlbool want = g_ShlGlobals && g_ShlGlobals->wantDoorLocked;
    // Only a change is passed on. Each request restarts the bolt from its far end, so asking every
    // frame would keep it from ever arriving.
    if (want != itsLockShut) {
        itsLockShut = want;
        if (itsLock) {
            if (want)
                itsLock->LockDoor();
            else
                itsLock->UnlockDoor();
        }
    }
}

void PetDoorHolder::ReattachDoorAndLock() {
    if (itsDoor && itsOwner)
        itsDoor->SetParent(itsOwner);
    if (itsLock && itsOwner)
        itsLock->SetParent(itsOwner);
    if (itsDoor)
        itsDoor->ShutNow();
}

void PetDoorHolder::OpenDoor(EOpenAngle angle, EOpenSpeed speed) {
    if (!itsDoor)
        return;
    itsDoor->SetKeepOpen(true);
    itsDoor->OpenDoor(angle, speed);
}

void PetDoorHolder::ShutDoor() {
    // Only drops the hold that OpenDoor set; ReattachDoorAndLock is what calls ShutNow.
    if (itsDoor)
        itsDoor->SetKeepOpen(false);
}

vlbool PetDoorHolder::SetDoorShut(vlbool shut) {
    // Runs for opening and shutting alike, and replays the bolt's slide from the unlocked end.
    if (itsLockShut && itsLock)
        itsLock->LockDoor();
    return itsDoorShut = shut;
}

void PetDoorHolder::SetDoorUsed(vlbool used) {
    if (itsDoor) {
        // A door in use gives up its place above the owner and takes it back afterwards.
        if (used)
            itsDoor->SetShuffleSprite(nullptr, kShuffleNone);
        else if (itsOwner)
            itsDoor->SetShuffleSprite(itsOwner, kShuffleAbove);
    }
    itsDoorUsed = used;
}
