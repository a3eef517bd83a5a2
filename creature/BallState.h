#pragma once
// One pose of a creature: which recorded frame, how blended with a second frame and with
// difference frames, how rotated, scaled and with the head turned, plus the state that
// scripts and the drawing keep with it (depth carry, clipping, bounds, stacked sprites).

#include <cstdint>

class XTailSimul;

// The tail simulation a pose may own: copied with the pose, and equal when both poses
// have none or both simulations are in the same state.
class TailSimulHolder {
public:
    TailSimulHolder() = default;
    TailSimulHolder(const TailSimulHolder& other);
    TailSimulHolder& operator=(const TailSimulHolder& other);
    ~TailSimulHolder();

    XTailSimul* get() const { return itsSim; }
    XTailSimul* operator->() const { return itsSim; }
    explicit operator bool() const { return itsSim != nullptr; }
    // Takes ownership; null deletes the simulation.
    void reset(XTailSimul* sim = nullptr);
    bool operator==(const TailSimulHolder& other) const;

private:
    XTailSimul* itsSim = nullptr;
};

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

    bool operator==(const BallMods&) const = default;
};

struct HeadTrackParams {
    int headRotation = 0;
    int headTilt = 0;
    int headCock = 0;

    bool operator==(const HeadTrackParams&) const = default;
};

class XSprite;

// The part of a pose that decides whether two poses project alike (with the tail).
struct BallStateCompared {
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
    int eyeEnlargement = 0; // pixels added to each side of both eyes when drawn
    int extraFuzz = 0;
    int eyeTargetX = 0;
    int eyeTargetY = 0;
    int eyeTargetMode = 0;
    int bodyPartSizeOffsets[10] = {};
    int32_t secondFrame = 0;
    int blendPercent = 0; // weight of the first frame; 0 = no blend
    int blendOffsetX = 0;
    int blendOffsetY = 0;
    int blendOffsetZ = 0;
    int anchorBall = kNoAnchor;
    int preRotation = 0;
    int preTilt = 0;
    int preRoll = 0;
    int preFourth = 0;
    struct DiffFrame {
        int32_t a = -1;
        int32_t b = -1;
        int keepLocal = 0;
        bool operator==(const DiffFrame&) const = default;
    } diffFrames[5];

    bool operator==(const BallStateCompared&) const = default;
};

struct BallState : BallStateCompared {
    // Slots 0 to 141 ride on their sphere; the last two are drawn in layers around the
    // head and behind the whole model.
    static constexpr int kStackSlots = 144;
    static constexpr int kHeadStackSlot = 142;
    static constexpr int kBehindStackSlot = 143;

    TailSimulHolder tailSimul;
    // Depth carried from pose to pose while a creature moves through something (a pet
    // door): the anchor sphere's change of depth accumulates here.
    int carryDepth = 0;
    int depthBase = 0;
    // Drawing clipped to a rectangle once the spheres reach the clip depth.
    int clipFlag = 0;
    int clipDepth = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    // Written by every projection; not part of what makes two poses the same.
    struct Bounds {
        int left = 0, top = 0, right = 0, bottom = 0, nearZ = 0, farZ = 0, depth = 0;
        bool operator==(const Bounds&) const = default;
    } bounds;
    XSprite* stacked[kStackSlots] = {};

    void Clear() { *this = BallState(); }
    // Commits the tail's next state (dropping a tail that has settled on its restore
    // frame) and counts the frame.
    void SetForNextFrame();

    int GetRotation() const { return rotation; }
    int GetTilt() const { return tilt; }
    int GetRoll() const { return roll; }
    void SetRotation(int value) { rotation = value; }
    void SetTilt(int value) { tilt = value; }
    void SetRoll(int value) { roll = value; }

    // Equal as poses: the compared part and the tail's state.
    bool SamePose(const BallState& other) const {
        return static_cast<const BallStateCompared&>(*this) == other &&
               tailSimul == other.tailSimul;
    }
};
