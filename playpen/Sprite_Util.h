#pragma once
// An invisible stage object that stands for a point: each pet has two, one for the point a
// walk or a dock aims at and one marking a jump target.

#include "orbo/OrboSprite.h"

class Sprite_Util : public OrboSprite {
public:
    void InitUtilSprite(int16_t uniqueID, const char* name, XSprite* parent) {
        InitOrboSprite(uniqueID, name, parent, kTypeOther);
    }
    // Nothing to see.
    void Draw(const XTRect<int>&, const XTRect<int>&, XDrawPort*, EStackDraw) override {}
};
