// Where a script sprite turns, looks and swings: rotation, head and eye targets, head
// tracking, focus rectangles and the pendulum swing under a carrying sprite.

#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Angles in this file count 256 steps to a full turn, so a quarter turn (pi / 2) comes out as 64
// and a half turn as 128.
int Angle256(double radians) {
    return RoundHalfAway(radians * 256.0 / TWO_PI);
}

// The callers divide by 256 for each sine or cosine factor, as the tables hold fixed-point
// integers.
int Sin256(int angle) {
    return theSinTablePtr[NormalizeAngleFunc(angle)];
}
int Cos256(int angle) {
    return theCosTablePtr[NormalizeAngleFunc(angle)];
}

} // namespace

// key indexes the model's own table of key balls. Without a model, ball -1 is passed on to
// GetBallPoint and not caught here.
XTPoint<int> ScriptSprite::KeyBallPoint(int key) {
    Cordix* model = itsGloobs ? itsGloobs->GetMainCordix() : nullptr;
    const int ball = model ? model->Look().keyBalls[key] : -1;
    return GetBallPoint(ball);
}

void ScriptSprite::AimAt(FudgerId id, int target) {
    GetFudger(id).SetAimTarget(target);
}

void ScriptSprite::SetXYZRotation(int x, int y, int z, vlbool now) {
    const struct {
        FudgerId id;
        int value;
    } axes[] = {{FudgerId::tilt, x}, {FudgerId::rotation, y}, {FudgerId::roll, z}};
    for (const auto& axis : axes) {
        // An axis outside -128 to 128 (both ends allowed) is left as it was, so a caller can turn
        // one axis alone by passing, say, 999 for the others.
        if (axis.value < -128 || axis.value > 128)
            continue;
        Fudger& fudger = GetFudger(axis.id);
        if (now) {
            fudger.SetFudgerNow(axis.value);
        } else {
            fudger.EnableAiming();
            fudger.SetAimTarget(axis.value);
        }
    }
}

void ScriptSprite::GetXYZRotation(int& x, int& y, int& z) const {
    x = itsFudgers[static_cast<size_t>(FudgerId::tilt)].GetCurVal();
    y = itsFudgers[static_cast<size_t>(FudgerId::rotation)].GetCurVal();
    z = itsFudgers[static_cast<size_t>(FudgerId::roll)].GetCurVal();
}

// The added 64 makes 0 the angle for a point straight below the key ball in y: atan2 gives -64
// there, and -64 + 64 = 0. A point level with it at smaller x gives 64, which is also the target
// when both points coincide.
void ScriptSprite::SetTargetLocation(const XTPoint<int>& point) {
    const XTPoint<int> p = KeyBallPoint(11);
    int target = 64;
    if (p.x != point.x || p.y != point.y)
        target = NormalizeAngleFunc(Angle256(std::atan2(p.y - point.y, p.x - point.x)) + 64);
    AimAt(FudgerId::rotation, target);
}

void ScriptSprite::SetEyesTarget(const XTPoint<int>* point) {
    itsNextPose.eyeTargetMode = 1;
    if (!point) {
        AimAt(FudgerId::eyeTargetX, 0);
        AimAt(FudgerId::eyeTargetY, 0);
        return;
    }
    const XTPoint<int> h = KeyBallPoint(2);
    int dx = h.x - point->x;
    int dy = h.y - point->y;
    if (itsReverseHeadTrack) {
        dx = -dx;
        dy = -dy;
    }
    // A tenth of the offset, rounded towards zero: a point 50 to the right has dx = -50 and aims
    // the eyes at 5, while offsets below 10 leave them centred.
    AimAt(FudgerId::eyeTargetX, -dx / 10);
    AimAt(FudgerId::eyeTargetY, -dy / 10);
}

void ScriptSprite::SetHeadTarget(const XTPoint<int>* point, int side) {
    if (!point) {
        AimAt(FudgerId::headRotation, 0);
        AimAt(FudgerId::headTilt, 0);
        AimAt(FudgerId::eyeTargetX, 0);
        AimAt(FudgerId::eyeTargetY, 0);
        itsNextPose.eyeTargetMode = 1;
        return;
    }
    SetEyesTarget(point);
    const XTPoint<int> h = KeyBallPoint(2);
    int dx = h.x - point->x;
    int dy = h.y - point->y;
    if (itsReverseHeadTrack) {
        dx = -dx;
        dy = -dy;
    }
    int tilt = 0;
    int e = 0;
    if (dx != 0 || dy != 0) {
        // An acuteness below 1 would divide by nothing; the default stands in for it.
        const int acuteness = itsAcuteness >= 1 ? itsAcuteness : itsDefaultAcuteness;
        const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
        // The integer division comes first, so the reach grows in steps of 6. With acuteness 24, a
        // distance of 100 gives 4 * 6 = 24, anything under 24 gives 0, and the cap of 64 is met
        // from 264 on.
        const int g = std::clamp(static_cast<int>(distance) / acuteness * 6, -64, 64);
        const double theta = std::atan2(double(dy), double(dx));
        tilt = static_cast<int>(std::sin(theta) * g);
        const int across = static_cast<int>(std::cos(theta) * g);
        // The head turns relative to the body, so the body's facing is taken off.
        e = across - itsFacing;
        if (itsHeadTrackMode == 1) {
            e = NormalizeAngleFunc(e);
            // Mirrors the turn for the other side; with side 0 the facing decides. Facing 100 and
            // across 24 give 128 - 100 - 24 = 4 instead of -76.
            if (side < 0 || (side == 0 && std::abs(itsFacing) > 64))
                e = NormalizeAngleFunc(128 - itsFacing - across);
        }
    }
    // In this mode e is not wrapped yet. A turn past 130 would come out on the opposite side once
    // normalised (140 is the same angle as -116), so under the facing tests below the head is held
    // at a limit instead.
    if (itsHeadTrackMode == 0) {
        const Fudger& head = GetFudger(FudgerId::headRotation);
        const int upper = head.GetUpperLim();
        const int lower = head.GetLowerLim();
        if (e > upper && e > 130 && NormalizeAngleFunc(upper - itsFacing) < -64)
            e = upper;
        else if (e < upper && e < -130 && NormalizeAngleFunc(lower - itsFacing) > 64)
            e = lower;
    }
    AimAt(FudgerId::headRotation, NormalizeAngleFunc(e));
    AimAt(FudgerId::headTilt, tilt);
}

void ScriptSprite::SetHeadTracking(vlbool on, XSprite* sprite, int mode, int rate,
                                   vlbool eyesOnly) {
    // Has to come first, since it clears itsEyesOnly, which is set from the argument next.
    // Acuteness and reverse tracking also return to their defaults, so a caller wanting other
    // values sets them after this call.
    ResetHeadEyes();
    itsEyesOnly = eyesOnly;
    itsAcuteness = itsDefaultAcuteness;
    itsReverseHeadTrack = false;
    if (on && sprite) {
        GetFudger(FudgerId::headRotation).SetAimRate(rate);
        GetFudger(FudgerId::headTilt).SetAimRate(rate);
        itsHeadTrackMode = mode;
        // Only the sprite to follow is recorded; no head target is worked out from its position
        // here.
        itsTargetHeadSprite = sprite;
    } else {
        SetHeadTarget(nullptr, 0);
        GetFudger(FudgerId::headRotation).Reset();
        GetFudger(FudgerId::headTilt).Reset();
        itsTargetHeadSprite = nullptr;
    }
    AimAt(FudgerId::headCock, 0);
}

// Unlike SetHeadTracking, this keeps the acuteness, reverse setting and mode of earlier tracking.
void ScriptSprite::SetEyesTracking(XSprite* sprite) {
    ResetEyes();
    itsTargetHeadSprite = sprite;
    itsEyesOnly = true;
}

void ScriptSprite::ResetHeadEyes() {
    itsNextPose.eyeTargetMode = 1;
    itsAcuteness = itsDefaultAcuteness;
    itsNextPose.eyeEnlargement = 0;
    itsEyesOnly = false;
    SetEyesTarget(nullptr);
}

void ScriptSprite::ResetEyes() {
    itsNextPose.eyeTargetMode = 1;
    itsNextPose.eyeEnlargement = 0;
}

void ScriptSprite::MakeFocusRect(XTRect<int>& out, const XTPoint<int>& point, int width, int height,
                                 int depth) {
    // The rectangle's diagonal over depth sets how far it lies from point, so a larger depth
    // brings it closer. A 30 by 40 rectangle at depth 4 gives 50 / 4 = 12.
    const int d = static_cast<int>(std::sqrt(double(width) * width + double(height) * height)) /
                  std::max(depth, 1);
    int t = 0, r = 0, roll = 0;
    GetXYZRotation(t, r, roll);
    // Pushes the centre along the current rotation and tilt; at zero for both it stays on point.
    // Two table factors need 65536, the single one for y needs 256.
    const int x = point.x - d * Sin256(r) * Cos256(t) / 65536;
    const int y = point.y - d * Sin256(t) / 256;
    out = XTRect<int>(x - width / 2, y - height / 2, x + width / 2, y + height / 2);
}

void ScriptSprite::MakeFocusRectBall(XTRect<int>& out, int ball, int width, int height, int depth) {
    MakeFocusRect(out, GetBallPoint(ball), width, height, depth);
}

void ScriptSprite::UpdateSwing() {
    XSprite* swing = itsSwingSprite;
    if (!swing)
        return;
    const XTPoint<int> pivot = swing->GetDrawPoint();
    // The length only ever grows here: a taller draw rect raises it, a shorter one later does not
    // bring it back.
    if (itsLengthFromRect)
        itsSwingLength = std::max(itsSwingLength, GetDrawRect().Height() / 2);
    // The carrier's x drives the roll and its y the tilt, each with its own second-swing flag but
    // sharing length and damping.
    GetFudger(FudgerId::roll)
        .SetSwingTarget(-pivot.x, itsRollSwingSecond != 0, itsSwingLength, itsSwingDamping);
    GetFudger(FudgerId::tilt)
        .SetSwingTarget(-(pivot.y / XGloobs::GetInvSinAfterTilt()), itsTiltSwingSecond != 0,
                        itsSwingLength, itsSwingDamping);
}
