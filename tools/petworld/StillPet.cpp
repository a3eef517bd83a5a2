#include "tools/petworld/StillPet.h"

namespace {

struct ToyBall {
    int uBall;
    int dogSphere;
    int catSphere;
};

// The spheres of the roles toys are held by: the mouth (3), the bottle snap ball (19) and
// the two front utility balls (20, 21).
constexpr ToyBall kToyBalls[] = {{3, 51, 7}, {19, 63, 55}, {20, 66, 66}, {21, 65, 65}};

} // namespace

void StillPet::PreUpdate() {
    // The frame's grab flags start afresh, but the user can't pick a still pet up.
    SetGrabable(false);
    OrboSprite::PreUpdate();
}

vlbool StillPet::Update(vlbool) {
    ScriptSprite::PopScript();
    return true;
}

int StillPet::MapFromUBall(UBall ball) {
    if (const auto pinned = uBalls.find(ball); pinned != uBalls.end())
        return pinned->second;
    for (const ToyBall& toy : kToyBalls)
        if (toy.uBall == ball)
            return GetAdjValue(kAdjType) == kTypeDog ? toy.dogSphere : toy.catSphere;
    return TestBreedSprite::MapFromUBall(ball);
}

XTPoint<int> StillPet::GetBallPoint(int ball) {
    if (const auto pinned = ballPoints.find(ball); pinned != ballPoints.end())
        return pinned->second;
    return TestBreedSprite::GetBallPoint(ball);
}
