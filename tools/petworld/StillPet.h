#pragma once
// A pet of the species content that holds its pose: no mind and no grabbing, only its pose
// posed each frame, so that toys can be tried on it. The toys' balls are mapped from the
// species' tables (the mouth, the bottle snap ball and the two front utility balls); a test
// may pin any universal ball to another sphere and any sphere to a screen point.

#include "tools/petworld/TestBreedSprite.h"

#include <map>

class StillPet : public TestBreedSprite {
public:
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    int MapFromUBall(UBall ball) override;
    XTPoint<int> GetBallPoint(int ball) override;

    // Universal ball to sphere, over the species' own.
    std::map<int, int> uBalls;
    // Sphere to where it appears on the screen, over the posed model.
    std::map<int, XTPoint<int>> ballPoints;
};
