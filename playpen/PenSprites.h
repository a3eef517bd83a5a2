#pragma once
// The pen areas: the desktop (the root of the playpen), the put-away space and the supply
// shelf. Objects whose parent is the desktop take physics; objects under the put-away
// space count as put away. Each names itself to the grabbable objects as it is made.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class DesktopSprite : public OrboSprite {
public:
    DesktopSprite();
    ~DesktopSprite() override;
};

class LimboSprite : public OrboSprite {
public:
    LimboSprite();
    ~LimboSprite() override;
};

class ShelfSprite : public OrboSprite, public OrboShelf {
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

private:
    int itsSize = 0;
    vlbool itsShutToMice = false;
    int itsRequestedSpot = -1;
};

extern DesktopSprite* g_DesktopSprite;
extern LimboSprite* g_LimboSprite;
extern ShelfSprite* g_ShelfSprite;
