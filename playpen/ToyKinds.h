#pragma once
// The program's toy kinds. Those with files of their own are complete; the paint pot and the
// paint brush below keep only what the pets use of them so far (their settable values) besides
// the capability flags every kind's constructor sets.

#include "playpen/Sprite_Ball.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_Bowl.h"
#include "playpen/Sprite_Brus.h"
#include "playpen/Sprite_Chew.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_Food.h"
#include "playpen/Sprite_Pill.h"
#include "playpen/Sprite_Post.h"
#include "playpen/Sprite_TBox.h"
#include "playpen/ToySprite.h"

class Sprite_PCan : public ToySprite {
public:
    // The shelf puts a brush (kind 13) back into the pot.
    static constexpr int kTakesInKind = 13;
    Sprite_PCan();
    virtual void SetColor(int color) { itsColor = color; }
    int GetColor() const { return itsColor; }

private:
    int itsColor = 0;
};

class Sprite_PBru : public ToySprite {
public:
    static constexpr int kGoesIntoKind = 14;
    Sprite_PBru();
    virtual void SetColor(int color) { itsColor = color; }
    int GetColor() const { return itsColor; }

private:
    int itsColor = 0;
};
