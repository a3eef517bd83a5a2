#pragma once
// The grooming brush (kind 4): held over pets it plays its brushing frames, once for each
// pet it touches; the pets do the rest. Being used makes whoever holds it drop it.

#include "playpen/ToySprite.h"

class Sprite_Brus : public ToySprite {
public:
    Sprite_Brus();
    vlbool Update(vlbool force) override;

private:
    void Brush();
};
