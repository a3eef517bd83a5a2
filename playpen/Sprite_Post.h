#pragma once
// The scratching post (kind 16): pets read it as a post; taken from the shelf it plays its
// own take-out frames.

#include "playpen/ToySprite.h"

class Sprite_Post : public ToySprite {
public:
    Sprite_Post();
    vlbool Update(vlbool force) override;
    void UpdateTakeOutStuff() override;
};
