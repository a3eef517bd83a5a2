#include "playpen/Sprite_PPom.h"

#include "engine/Xflmstrp.h"
#include "platform/Chance.h"

Sprite_PPom::Sprite_PPom() {
    SetPhysics(false); // the wand moves it
    SetClipable(false);
    SetCleanUp(false); // it goes where its wand goes
}

vlbool Sprite_PPom::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    Filmstrip* strip = GetFilmstrip();
    if (itsUsed && (!strip || strip->GetDone())) {
        if (strip)
            strip->PushGroup("UsedA");
        if (XRand() % 5 == 0)
            PlayFoleySound(kFoleyDrop);
        itsUsed = 0;
    }
    UpdateFilmstripAndRect();
    return true;
}

vlbool Sprite_PPom::SetVisible(vlbool visible) {
    // The area it leaves or takes is repainted either way.
    Invalidate(nullptr, true);
    return ToySprite::SetVisible(visible);
}

void Sprite_PPom::UpdateGrabbedStuff() {
    PlayFoleySound(kFoleyGrab);
}

void Sprite_PPom::UpdateDroppedStuff() {
    PlayFoleySound(kFoleyDrop);
}

void Sprite_PPom::SetUsed(OrboSprite* user) {
    itsUsed = 1;
    itsLastUser = user;
}
