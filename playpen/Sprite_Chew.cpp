/*
 * Plays a used animation with its sound on demand, and otherwise runs the common toy update.
 */
#include "playpen/Sprite_Chew.h"

#include "engine/Xflmstrp.h"

Sprite_Chew::Sprite_Chew() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

vlbool Sprite_Chew::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    AdvanceFilmstrip();
    return true;
}

void Sprite_Chew::SetUsed(OrboSprite*) {
    Filmstrip* strip = GetFilmstrip();
    // Use during a running animation is ignored, sound included; without a filmstrip the sound
    // plays each time.
    if (strip && !strip->GetDone())
        return;
    if (strip)
        strip->PushGroup("UsedA");
    PlayFoleySound(kFoleyAction);
}
