#pragma once
// The lock beside a pet door. A click toggles it and is remembered as "Want Door Locked";
// its bolt slides one frame per update between the locked picture (the first frame of
// "OpenA") and the unlocked one (the last, which is not drawn), and turns round mid-way
// when toggled again. It is drawn only while its door is shut.

#include "orbo/OrboSprite.h"
#include "playpen/PetDoorHolder.h"

class LockSprite : public OrboSprite {
public:
    static constexpr const char* kShelfFilmstrip = "\\Art\\Sprites\\Shelf\\ShelfLock.flm";
    static constexpr const char* kAdoptFilmstrip = "\\Art\\Sprites\\Shelf\\AdoptLock.flm";
    static constexpr const char* kSoundList = "\\Art\\Sprites\\Shelf\\Sounds_Lock.txt";
    static constexpr int kPopUpString = 8101;

    explicit LockSprite(PetDoorHolder* owner = nullptr) : itsOwner(owner) {}

    // Type 7 whatever is asked, with the lock filmstrip of its owner (the parent) on "LockA",
    // visible, with the lock's sounds. The owner then asks for LockDoor or UnlockDoor.
    void InitOrboSprite(int16_t id, const char* name, XSprite* parent, EType type) override;

    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void GetPopUpText(char* buffer, int size) override;

    virtual vlbool GetLocked() const { return itsLocked; }
    // Both are served at the next update.
    virtual void UnlockDoor() { itsUnlockRequest = true; }
    virtual void LockDoor() { itsLockRequest = true; }

    int GetCurrentFrame() const { return itsCurFrame; }
    int GetFirstFrame() const { return itsFirstFrame; }
    int GetLastFrame() const { return itsLastFrame; }
    void SetOwner(PetDoorHolder* owner) { itsOwner = owner; }

private:
    PetDoorHolder* itsOwner;
    vlbool itsLocked = false;
    vlbool itsUnlockRequest = false;
    vlbool itsLockRequest = false;
    int16_t itsCurFrame = 0;
    int16_t itsFirstFrame = 0;
    int16_t itsLastFrame = 0;
};
