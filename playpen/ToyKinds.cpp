/*
 * Sets how four toy kinds may be stored and saved, and works out how a bowl is eaten from. The
 * constructors only set flags that other code acts on; Eat lowers the bowl's contents.
 */
#include "playpen/ToyKinds.h"

#include <algorithm>

Sprite_Bowl::Sprite_Bowl() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

Sprite_Bask::Sprite_Bask() {
    itsShelvable = true;
    itsSavedWithHolder = true;
}

Sprite_PCan::Sprite_PCan() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
    itsShelfCompanionKind = kTakesInKind;
}

Sprite_PBru::Sprite_PBru() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsPaintable = true;
    itsSavedWithHolder = true;
    itsShelfContainerKind = kGoesIntoKind;
}

void Sprite_Bowl::Eat() {
    // A last helping larger than what is left empties the bowl: 3 less 5 gives 0.
    itsSize = std::max(itsSize - itsHelping, 0);
}

XTPoint<int> Sprite_Bowl::GetEatOffset(int angle) {
    // A pet at a quarter turn or more eats as one at +-50.
    if (angle >= 64)
        angle = 50;
    else if (angle < -63)
        angle = -50;
    return XTPoint<int>(-angle / 4, -5);
}
