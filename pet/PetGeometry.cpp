// Geometry on the pet: angles between points, points projected from a rotation, where the
// pet faces relative to a sprite, and where a sphere would be in a pose the pet is not in.

#include "pet/PetSprite.h"

#include "engine/XMath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSamePoint = 32767;
constexpr int kHeadTrackRate = 2500;
constexpr UAction kStandAndLook = 1;
constexpr UBall kNose = 10;

// Which way a pet of rotation r (-128 to 128) faces a sprite in the shelf, and one elsewhere.
PetFacingDirection FacingShelf(int r) {
    if (r >= -63 && r <= 63)
        return 3;
    if (r >= 64 && r <= 96)
        return 2;
    if (r >= -95 && r <= -64)
        return 0;
    return 1;
}

PetFacingDirection FacingElsewhere(int r) {
    if (r >= -31 && r <= 32)
        return 1;
    if (r >= -96 && r <= -32)
        return 2;
    if (r >= 33 && r <= 96)
        return 0;
    return 3;
}

} // namespace

int PetSprite::PtToPtAngle(XTPoint<int>* p, XTPoint<int>* q) {
    if (!p || !q || *p == *q)
        return kSamePoint;
    const double radians =
        std::atan2(static_cast<double>(p->y) - q->y, static_cast<double>(p->x) - q->x);
    return NormalizeAngleFunc(RoundHalfAway(radians * 256.0 / TWO_PI) + 64);
}

XTPoint<int> PetSprite::ProjectPointGivenRotation(XTPoint<int> point, int angle, int forward,
                                                  int sideways, vlbool setFacing) {
    XTPoint<int> moved = point;
    ProjectPoint(moved, angle + 64, forward);
    ProjectPoint(moved, angle, sideways);
    // Facing from the new point back to the start: a pet sent behind another faces its back.
    const int back = PtToPtAngle(&moved, &point);
    if (setFacing) {
        facingMin = back - 32;
        facingMax = back + 32;
    }
    return moved;
}

vlbool PetSprite::ArePointsTooFarApart(XTPoint<int>* p, XTPoint<int>* q, int d) {
    if (!p || !q)
        return false;
    return std::abs(p->x - q->x) > d || std::abs(p->y - q->y) > d;
}

XTPoint<int> PetSprite::GetExtrapolatedFuturePoint(int frames, XTPoint<int> p,
                                                   XTPoint<int> previous) {
    return XTPoint<int>(p.x + frames * (p.x - previous.x), p.y + frames * (p.y - previous.y));
}

void PetSprite::GetOrientationInfo(int sphere, XTPoint<int>* spherePoint, OrboSprite* sprite,
                                   XTPoint<int>* spritePoint, PetFacingDirection* facing,
                                   XTPoint<int>* difference) {
    const XTPoint<int> from = GetBallPoint(sphere);
    const XTPoint<int> to = GetSpriteLocation1(sprite);
    const int r = NormalizeAngleFunc(GetFudger(FudgerId::rotation).GetCurVal());
    if (spherePoint)
        *spherePoint = from;
    if (spritePoint)
        *spritePoint = to;
    if (difference)
        *difference = to - from;
    if (facing)
        *facing = sprite && IsSpriteInShelf1(sprite) ? FacingShelf(r) : FacingElsewhere(r);
}

std::pair<XTPoint<int>, XTPoint<int>> PetSprite::SimulateFrontPose(UAction action,
                                                                   std::optional<int> rotation,
                                                                   int sphereA, int sphereB) {
    SaveEnvironment(false);
    SetHeadTracking(false, nullptr, 0, kHeadTrackRate, false);
    for (FudgerId id : {FudgerId::tilt, FudgerId::roll, FudgerId::headTilt})
        GetFudger(id).SetFudgerNow(0);
    ResetStack(2, 5);
    SupressNextAutoTransition();
    if (rotation)
        GetFudger(FudgerId::rotation).SetFudgerNow(*rotation);
    PushUAction(action);
    // The first pop reads the action's alignment frame, the second poses its first frame.
    ScriptSprite::PopScript();
    ScriptSprite::PopScript();
    const std::pair points(GetBallPoint(sphereA), GetBallPoint(sphereB));
    RestoreEnvironment();
    return points;
}

XTPoint<int> PetSprite::GetNosePointIfFacingForward() {
    const int nose = MapFromUBall(kNose);
    return SimulateFrontPose(kStandAndLook, std::nullopt, nose, nose).first;
}

XTPoint<int> PetSprite::GetBallPointIfBallAlignsAt(int sphereA, int sphereB, XTPoint<int> point,
                                                   UAction action, int rotation) {
    const auto [a, b] = SimulateFrontPose(action, rotation, sphereA, sphereB);
    return XTPoint<int>(point.x + b.x - a.x, point.y + b.y - a.y);
}
