#pragma once
// The chew toy (kind 5): chewing on it plays its frames and sound, and the chewer keeps it.

#include "playpen/ToySprite.h"

class Sprite_Chew : public ToySprite {
public:
    Sprite_Chew();
    vlbool Update(vlbool force) override;
    void SetUsed(OrboSprite* user) override;
};
