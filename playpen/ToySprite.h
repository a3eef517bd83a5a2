#pragma once
// The toy base. Every concrete toy sets itself up in InitToy, called once right after it
// is made: with a new unique id, or with -1 before a saved LoadInfo is copied over.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class ToySprite : public OrboSprite, public OrboToy {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override = 0;
};
