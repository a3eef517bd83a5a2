#pragma once
// The pen areas: the desktop (the root of the playpen), the put-away space, the supply
// shelf, the adoption centre, its title and the toy box. Objects whose parent is the
// desktop take physics; objects under the put-away space count as put away. Each names
// itself to the grabbable objects as it is made.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "playpen/AdoptSprite.h"
#include "playpen/DesktopSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/PetDoorHolder.h"
#include "playpen/ShelfSprite.h"
#include "playpen/TitleSprite.h"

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

extern ToyBoxSprite* g_ToyBoxSprite;
