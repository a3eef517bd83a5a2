/*
 * Gives four ball-model toys their sphere numbers and poses, while BallModelToy decides when a
 * pose applies. Each constructor hands the base its free spheres, whether the toy follows the hand
 * and the sphere it is held by, then sets the flags and grips. After that the base's Update calls
 * SettlePose once a throw has slowed down, TakeOutPose when the toy is taken out and DropPose when
 * it is let go slowly.
 */
#include "playpen/BallModelKinds.h"

#include "engine/XMath.h"
#include "platform/Chance.h"

namespace {

// The capability flags every ball-model toy shares.
void SetKindFlags(OrboSprite& toy) {
    toy.itsShelvable = true;
    toy.itsBasketable = true;
    toy.itsBuryable = true;
    toy.itsSavedWithHolder = true;
}

} // namespace

// ---- the bone -----------------------------------------------------------------------------

Sprite_Bone::Sprite_Bone() : BallModelToy({3, 0, 4, false, 2, 64, 4, -64}, false, -1) {
    SetKindFlags(*this);
    itsMouthBall = 2;
    itsHandBall = 4;
    SetGrabCursorType(4);
}

void Sprite_Bone::SettlePose() {
    // Drawn into locals so that the random numbers come in a fixed order; C++ leaves the order in
    // which call arguments are evaluated open.
    const int tilt = RandomFlat();
    const int rotation = RandomFlat();
    AimPose(tilt, rotation, rand2(-8, 8));
}

void Sprite_Bone::TakeOutPose() {
    SetXYZRotation(0, 0, -5, true);
}

void Sprite_Bone::DropPose() {
    // Unlike SettlePose, a gentle drop picks no side: tilt and rotation aim at 0 and only the roll
    // varies.
    AimPose(0, 0, rand2(-8, 8));
    AimPreRotationsAtZero();
}

// ---- the stick ----------------------------------------------------------------------------

Sprite_Stic::Sprite_Stic() : BallModelToy({3, 0, 6, false, 0, 64, 6, -64}, false, 3) {
    SetKindFlags(*this);
    itsMouthBall = 0;
    itsHandBall = 6;
    SetRestRotation(0, 0, 64);
    SetGrabCursorType(4);
}

void Sprite_Stic::SettlePose() {
    const int tilt = RandomFlat();
    const int rotation = RandomFlat();
    AimPose(tilt, rotation, rand2(-8, 0));
    // Marks the end of a throw; DropPose makes no such call.
    PlayFoleySound(kFoleyDrop);
}

void Sprite_Stic::TakeOutPose() {
    SetXYZRotation(0, 0, kTakeOutRoll, true);
}

void Sprite_Stic::DropPose() {
    const int tilt = rand2(-8, 8);
    const int rotation = rand2(-8, 8);
    AimPose(tilt, rotation, rand2(-8, 0));
    AimPreRotationsAtZero();
}

// ---- the bottle ---------------------------------------------------------------------------

Sprite_Milk::Sprite_Milk() : BallModelToy({0, 0, 2, false, 1, 64, 2, -64}, true, 0) {
    SetKindFlags(*this);
    itsMouthBall = 3;
    itsHandBall = 1;
    SetRestRotation(0, 0, 64);
    SetGrabCursorType(5);
}

void Sprite_Milk::SettlePose() {
    int tilt, rotation, roll;
    // Reads back the 0, 0, 64 given in the constructor unless another rest rotation was set since,
    // so no random part enters.
    GetRestRotation(tilt, rotation, roll);
    AimPose(tilt, rotation, roll);
}

void Sprite_Milk::TakeOutPose() {
    SettlePose();
}

void Sprite_Milk::DropPose() {
    SettlePose();
    AimSmoother(FudgerId::preRoll, 0);
}

// ---- the tug toy --------------------------------------------------------------------------

Sprite_Tugs::Sprite_Tugs() : BallModelToy({3, 64, 0, true, 0, 0, 4, 128}, true, 4) {
    SetKindFlags(*this);
    itsMouthBall = 13;
    itsHandBall = 16;
    itsTugStretch = true;
    itsMaxStretchDistance = kMaxStretch;
    SetRotationTriple(kTugged, 0, 0, -64);
    SetRotationTriple(kMode1, 64, 0, 0);
    SetGrabCursorType(4);
}

void Sprite_Tugs::LieDown() {
    // The remainder runs from 0 to 10, so the rotation lands between -5 and 5.
    AimPose(0, XRand() % 11 - 5, 0);
}

void Sprite_Tugs::SettlePose() {
    LieDown();
}

void Sprite_Tugs::TakeOutPose() {
    int tilt, rotation, roll;
    GetRestRotation(tilt, rotation, roll);
    AimPose(tilt, rotation, roll);
}

void Sprite_Tugs::DropPose() {
    AimPreRotationsAtZero();
    LieDown();
}
