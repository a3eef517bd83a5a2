#include "playpen/ToyKinds.h"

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
