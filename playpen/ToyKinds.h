#pragma once
// The program's toy kinds. Those with files of their own are complete; the bowl, the basket,
// the paint pot and the paint brush below keep only what the pets use of them so
// far (their settable values) besides the capability flags every kind's constructor sets.

#include "playpen/Sprite_Ball.h"
#include "playpen/Sprite_Brus.h"
#include "playpen/Sprite_Chew.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_Food.h"
#include "playpen/Sprite_Pill.h"
#include "playpen/Sprite_Post.h"
#include "playpen/ToySprite.h"

class Sprite_Bowl : public ToySprite {
public:
    Sprite_Bowl();
    // 100 when full.
    virtual int GetSize() { return itsSize; }
    void SetSize(int size) { itsSize = size; }
    // What one helping takes; a meal ends when it is at least the size.
    virtual int GetFullyEatenSize() { return itsHelping; }
    void SetFullyEatenSize(int helping) { itsHelping = helping; }
    // Takes one helping, not below 0.
    virtual void Eat();
    // Where a pet docking at angle eats, from the bowl's dock point.
    virtual XTPoint<int> GetEatOffset(int angle);

private:
    int itsSize = 100;
    int itsHelping = 25;
};

class Sprite_Bask : public ToySprite {
public:
    Sprite_Bask();
    // Where a pet sits inside the basket.
    virtual XTPoint<int> GetInBasketPoint() { return itsInside; }
    // The middle of its rim, the target of the deep jump in.
    virtual XTPoint<int> GetCenterLipPoint() { return itsLip; }
    void SetPoints(XTPoint<int> inside, XTPoint<int> lip) {
        itsInside = inside;
        itsLip = lip;
    }

private:
    XTPoint<int> itsInside;
    XTPoint<int> itsLip;
};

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
