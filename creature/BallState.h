#pragma once
// One pose of a creature. The model text fills the head-shot pose; the fields that only
// projection uses (the second frame and its blend, difference frames, the tail simulation,
// the bounds and the stacked sprites) come with the sphere model.

#include <cstdint>

// The species body modifications a pose asks for.
struct BallMods {
    int body = 0;
    int frontLeg = 0;
    int hindLeg = 0;
    int face = 0;
    int headEnlargement = 0;
    int headBalance = 0;
    int ear = 0;
    int footEnlargement = 0;
    int footBalance = 0;
};

struct HeadTrackParams {
    int headRotation = 0;
    int headTilt = 0;
    int headCock = 0;
};

struct BallState {
    static constexpr int kNoAnchor = -2;

    int32_t frame = 0;
    int frameCounter = 0;
    int scaleX = 0;
    int scaleY = 0;
    int scaleZ = 0;
    int masterScale = 0;
    BallMods mods;
    int ballScale = 0;
    int rotation = 0;
    int tilt = 0;
    int roll = 0;
    int afterTilt = 0;
    int afterTiltFixed = 0;
    HeadTrackParams headTrack;
    int leftEyelidTilt = 0;
    int rightEyelidTilt = 0;
    int eyeSizeOffset[2] = {0, 0};
    int rightEyelidHeight = 0;
    int leftEyelidHeight = 0;
    int extraFuzz = 0;
    int eyeTargetX = 0;
    int eyeTargetY = 0;
    int eyeTargetMode = 0;
    int anchorBall = kNoAnchor;

    void Clear() { *this = BallState(); }

    int GetRotation() const { return rotation; }
    int GetTilt() const { return tilt; }
    int GetRoll() const { return roll; }
    void SetRotation(int value) { rotation = value; }
    void SetTilt(int value) { tilt = value; }
    void SetRoll(int value) { roll = value; }

    bool operator==(const BallState&) const = default;
};
