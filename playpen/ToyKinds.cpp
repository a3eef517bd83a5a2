#include "playpen/ToyKinds.h"

#include <algorithm>

void Sprite_Bowl::Eat() {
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
