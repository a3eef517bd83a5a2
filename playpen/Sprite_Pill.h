#pragma once
// The pillow (kind 15): what is dropped on its lower three quarters bounces it, and pets
// that land on it count it as a pillow; it is never taken in.

#include "playpen/ToySprite.h"

class Sprite_Pill : public ToySprite {
public:
    Sprite_Pill();
    vlbool Update(vlbool force) override;
    void UpdateTakeOutStuff() override;
    void UpdateGrabbedStuff() override;
    EDropped DroppedOn(OrboSprite* s) override;
};
