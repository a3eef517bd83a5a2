#pragma once
// The flap of a pet door, in the supply shelf and in the adoption centre. A click on the
// shut flap opens it away from the playpen; it swings shut by itself once its opening has
// played, unless a pet keeps it open or the user holds the button down on it. Its owner
// (a PetDoorHolder, its parent) makes it and places it, and is told when it shuts and opens;
// it animates in the frame's update of every sprite.

#include "orbo/OrboSprite.h"
#include "playpen/PetDoorHolder.h"

class DoorSprite : public OrboSprite {
public:
    static constexpr const char* kShelfFilmstrip = "\\Art\\Sprites\\Shelf\\ShelfDoor.flm";
    static constexpr const char* kAdoptFilmstrip = "\\Art\\Sprites\\Shelf\\AdoptDoor.flm";
    static constexpr const char* kSoundList = "\\Art\\Sprites\\Shelf\\Sounds_Door.txt";
    static constexpr int kOpeningSounds = 8;
    static constexpr int kPopUpString = 8001;

    // open state
    static constexpr int kShutOrClosing = -1;
    static constexpr int kOpenForward = 0;
    static constexpr int kOpenBack = 1;

    explicit DoorSprite(PetDoorHolder* owner = nullptr) : itsOwner(owner) {}

    // Type 7 whatever is asked, with the filmstrip of its owner (the parent: the adoption
    // centre's art under the adoption centre, else the shelf's), shut and visible, with the
    // door's sounds. An owner not given at construction is the parent.
    void InitOrboSprite(int16_t id, const char* name, XSprite* parent, EType type) override;

    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void GetPopUpText(char* buffer, int size) override;

    // Shut from any state, at once; the owner hears that its door is shut and unused.
    virtual void ShutNow();
    // Swings open forward (angle 0) or back (1) with one of its opening sounds.
    virtual void OpenDoor(EOpenAngle angle, EOpenSpeed speed);
    virtual void SetKeepOpen(vlbool keep) { itsKeepOpen = keep; }
    virtual vlbool GetKeepOpen() const { return itsKeepOpen; }

    int GetOpenState() const { return itsOpenState; }
    void SetOwner(PetDoorHolder* owner) { itsOwner = owner; }

private:
    vlbool HeldDownOnMe() const;

    PetDoorHolder* itsOwner;
    vlbool itsKeepOpen = false;
    int itsOpenState = kShutOrClosing;
};
