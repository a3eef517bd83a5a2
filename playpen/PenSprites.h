#pragma once
// The pen areas: the desktop (the root of the playpen), the put-away space, the supply
// shelf, the adoption centre, its title and the toy box. Objects whose parent is the
// desktop take physics; objects under the put-away space count as put away. Each names
// itself to the grabbable objects as it is made.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "playpen/DesktopSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/PetDoorHolder.h"
#include "playpen/ShelfSprite.h"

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

extern AdoptSprite* g_AdoptSprite;
extern TitleSprite* g_TitleSprite;
extern ToyBoxSprite* g_ToyBoxSprite;
