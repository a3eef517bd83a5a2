// The pet's face: the eyelid presets of its moods, and where its head looks.

#include "pet/PetSprite.h"

#include "engine/XMath.h"

#include <optional>

namespace {

constexpr int kHeadTrackRate = 2500;
// The eye target mode in which the eyes look straight out of the screen, at the user.
constexpr int kEyesAtUser = 2;

// Aims both lids at a closure (0 open, 100 shut) and, when given, a tilt.
void AimLids(PetSprite& pet, int closure, std::optional<int> tilt) {
    pet.GetFudger(FudgerId::rEyelidHeight).SetAimTarget(closure);
    pet.GetFudger(FudgerId::lEyelidHeight).SetAimTarget(closure);
    if (tilt) {
        pet.GetFudger(FudgerId::rEyelidTilt).SetAimTarget(*tilt);
        pet.GetFudger(FudgerId::lEyelidTilt).SetAimTarget(*tilt);
    }
}

} // namespace

void PetSprite::ResetEyelids() {
    for (FudgerId lid : {FudgerId::rEyelidHeight, FudgerId::lEyelidHeight, FudgerId::rEyelidTilt,
                         FudgerId::lEyelidTilt})
        GetFudger(lid).Reset();
    AimLids(*this, 20, 0);
}

void PetSprite::EyesNormal() {
    AimLids(*this, 20, 10);
}

void PetSprite::EyesClosed() {
    AimLids(*this, 100, std::nullopt);
}

void PetSprite::EyesWideOpen() {
    AimLids(*this, 0, std::nullopt);
}

void PetSprite::EyesSad() {
    AimLids(*this, 30, 40);
}

void PetSprite::EyesMean() {
    AimLids(*this, 30, -40);
}

void PetSprite::EyesPleased() {
    AimLids(*this, 65, 20);
}

void PetSprite::EyesTired() {
    AimLids(*this, 70, 10);
}

void PetSprite::LookForward() {
    SetHeadTracking(false, nullptr, 0, kHeadTrackRate, false);
    for (FudgerId head : {FudgerId::headRotation, FudgerId::headTilt, FudgerId::headCock})
        GetFudger(head).SetAimTarget(0);
}

void PetSprite::LookAtUser() {
    SetHeadTracking(false, nullptr, 0, kHeadTrackRate, false);
    GetFudger(FudgerId::headRotation).SetAimTarget(-GetFudger(FudgerId::rotation).GetCurVal());
    GetFudger(FudgerId::headTilt).SetAimTarget(0);
    GetFudger(FudgerId::headCock).SetAimTarget(0);
    GetNextBallState().eyeTargetMode = kEyesAtUser;
}

void PetSprite::LookAtRandomPoint() {
    SetHeadTracking(false, nullptr, 0, kHeadTrackRate, false);
    const XTRect<int> r = GetDrawRect();
    const XTPoint<int> point(rand2(r.left, r.right), rand2(r.top, r.bottom));
    SetHeadTarget(&point, 0);
}

void PetSprite::EyeTrackSprite1(OrboSprite* sprite) {
    SetHeadTracking(true, sprite, 0, kHeadTrackRate, true);
}

void PetSprite::LookAtSprite1(OrboSprite* sprite) {
    SetHeadTracking(true, sprite, 0, kHeadTrackRate, false);
}
