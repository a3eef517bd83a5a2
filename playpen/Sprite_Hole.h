#pragma once
// The hole in the playpen floor that digging pets make and bury toys in. Its depth, 0 to
// 100, is adjective 6.

#include "playpen/ToySprite.h"

class Sprite_Hole : public ToySprite {
public:
    static constexpr int kMaxBuried = 50;
    static constexpr const char* kFilmstrip = "\\Art\\Sprites\\Plunx\\Hole\\Hole.flm";

    Sprite_Hole();
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override;

private:
    int itsFresh = 1;     // until the first update, what is dropped in goes to the shelf
    int itsShowDepth = 1; // the next update shows the frame for the depth
    int itsLastFrame = 0; // frames of "UsedA" minus one
};
