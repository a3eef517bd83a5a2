#pragma once
// The program's toy kinds as the pets use them: a bowl they eat from, a basket they sit
// in, a wand with its pom-pom, a paint pot and brush, the dirt a digging pet throws up.

#include "playpen/ToySprite.h"

class Sprite_Bowl : public ToySprite {
public:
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

class Sprite_PPom;

class Sprite_Danc : public ToySprite {
public:
    virtual OrboSprite* GetPomPom() { return itsPomPom; }
    void SetPomPom(OrboSprite* pomPom) { itsPomPom = pomPom; }

private:
    XTSmartPtr<OrboSprite*> itsPomPom;
};

class Sprite_PCan : public ToySprite {
public:
    virtual void SetColor(int color) { itsColor = color; }
    int GetColor() const { return itsColor; }

private:
    int itsColor = 0;
};

class Sprite_PBru : public ToySprite {
public:
    virtual void SetColor(int color) { itsColor = color; }
    int GetColor() const { return itsColor; }

private:
    int itsColor = 0;
};
