#pragma once
// The pen areas: the desktop (the root of the playpen), the put-away space and the supply
// shelf. Objects whose parent is the desktop take physics; objects under the put-away
// space count as put away. Each names itself to the grabbable objects as it is made.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "playpen/DesktopSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/PetDoorHolder.h"

class PetSprite;

class ShelfSprite : public OrboSprite, public OrboShelf, public PetDoorHolder {
public:
    ShelfSprite();
    ~ShelfSprite() override;

    // The shelf is open while its size is above 0.
    int GetSize() const override { return itsSize; }
    int SetSize(int size) { return itsSize = size; }
    // The mice may not come out of their hole in the shelf.
    vlbool GetShutToMice() const override { return itsShutToMice; }
    vlbool SetShutToMice(vlbool b) { return itsShutToMice = b; }
    // The spot a toy added next asks for (0 or more).
    int GetRequestedSpot() const { return itsRequestedSpot; }
    int SetRequestedSpot(int spot) override { return itsRequestedSpot = spot; }
    // Puts the toys lying in the playpen back into the shelf (the toy box and the menu ask).
    virtual void CleanUpPlaypen() { ++itsCleanUps; }
    int GetCleanUps() const { return itsCleanUps; }
    // Destroys every toy in the shelf (the menu's "Clear Supply Shelf").
    virtual void DestroyAllToys() { ++itsClears; }
    int GetClears() const { return itsClears; }
    // Takes a toy back (a container empties itself onto the shelf): the shelf becomes its parent.
    void AddSprite(OrboSprite* sprite, OrboSprite* from) override;
    // With true the shelf redraws the toys in its spots (one of them changed its picture).
    void UpdateRects(vlbool redrawSpots) override;
    int GetSpotRedraws() const { return itsSpotRedraws; }

    // ---- pets coming out ----
    // The first free name tag becomes the one the next LoadPet fills; false when both are
    // taken.
    virtual vlbool SetPetToLoad();
    // Makes the adopted pet with that id (MakeAdoptedPet) into the name tag to load, the
    // first free one when none was chosen; false when it could not be made.
    virtual vlbool LoadPet(int16_t uniqueId, vlbool cameByItself);
    void KillPet(PetSprite* pet) override;
    // The pet brought out through name tag 0 or 1, or null.
    PetSprite* GetPetInSlot(int tag) const;
    int GetPetToLoad() const { return itsPetToLoad; }

private:
    XTSmartPtr<XSprite*> itsPetSlots[2];
    int itsPetToLoad = -1;
    int itsSpotRedraws = 0;
    int itsCleanUps = 0;
    int itsClears = 0;
    int itsSize = 0;
    vlbool itsShutToMice = false;
    int itsRequestedSpot = -1;
};

// The adoption centre; in adoption mode its pet door serves in place of the shelf's.
class AdoptSprite : public OrboSprite, public PetDoorHolder {
public:
    AdoptSprite();
    ~AdoptSprite() override;
    // Redraws the buttons after a pet was destroyed.
    virtual void InvalidateButtons() { ++itsButtonRedraws; }
    int GetButtonRedraws() const { return itsButtonRedraws; }
    // Makes the breeds' thumbnails on the way into the adoption centre.
    virtual void LoadKiboInfo() { ++itsKiboInfoLoads; }
    // The pets chosen here move on into the playpen on the way out.
    virtual void MovePet() { ++itsPetMoves; }
    // The pet on show is let go at shut-down.
    virtual void NukePet() { ++itsPetNukes; }
    int GetKiboInfoLoads() const { return itsKiboInfoLoads; }
    int GetPetMoves() const { return itsPetMoves; }
    int GetPetNukes() const { return itsPetNukes; }

private:
    int itsButtonRedraws = 0;
    int itsKiboInfoLoads = 0;
    int itsPetMoves = 0;
    int itsPetNukes = 0;
};

// The title shown above the adoption centre.
class TitleSprite : public OrboSprite {
public:
    TitleSprite();
    ~TitleSprite() override;
};

// The toy box: the toys shown on its own screen.
class ToyBoxSprite : public OrboSprite {
public:
    ToyBoxSprite();
    ~ToyBoxSprite() override;
    // The toy on show is let go on the way out.
    virtual void NukeToy() { ++itsToyNukes; }
    int GetToyNukes() const { return itsToyNukes; }

private:
    int itsToyNukes = 0;
};

extern ShelfSprite* g_ShelfSprite;
extern AdoptSprite* g_AdoptSprite;
extern TitleSprite* g_TitleSprite;
extern ToyBoxSprite* g_ToyBoxSprite;
