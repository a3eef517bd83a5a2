#pragma once
// The ball (kind 0): rolls with a frame group for its direction and speed while it moves
// freely on the floor, and stops rolling when it comes to rest.

#include "playpen/ToySprite.h"

class Sprite_Ball : public ToySprite {
public:
    // A ball faster than this plays the fast roll.
    static constexpr double kFastRoll = 5.0;
    // A bounce at more than this stops the running roll.
    static constexpr double kBounceStopsRoll = 3.0;

    Sprite_Ball();
    vlbool Update(vlbool force) override;

    // The roll group for a direction of travel (radians, screen down positive).
    static const char* RollGroup(double angle, bool fast);

private:
    void Roll();
};
