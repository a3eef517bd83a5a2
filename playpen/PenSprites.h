#pragma once
// The pen areas: the desktop (the root of the playpen), the put-away space and the supply
// shelf. Objects whose parent is the desktop take physics; objects under the put-away
// space count as put away.

#include "creature/OrboSprite.h"

class DesktopSprite : public OrboSprite {};

class LimboSprite : public OrboSprite {};

class ShelfSprite : public OrboSprite {
public:
    // The shelf is open while its size is above 0.
    int GetSize() const { return itsSize; }
    int SetSize(int size) { return itsSize = size; }
    // The mice may not come out of their hole in the shelf.
    vlbool GetShutToMice() const { return itsShutToMice; }
    vlbool SetShutToMice(vlbool b) { return itsShutToMice = b; }
    // The spot a toy added next asks for (0 or more).
    int GetRequestedSpot() const { return itsRequestedSpot; }
    int SetRequestedSpot(int spot) { return itsRequestedSpot = spot; }

private:
    int itsSize = 0;
    vlbool itsShutToMice = false;
    int itsRequestedSpot = -1;
};

extern DesktopSprite* g_DesktopSprite;
extern LimboSprite* g_LimboSprite;
extern ShelfSprite* g_ShelfSprite;
