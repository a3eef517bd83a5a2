/*
 * Runs the shared frame of the sphere-model toys, leaving the actual poses to three virtual
 * methods. Update first lets ToySprite do its part, then handles tumbling and settling, ends old
 * roll kicks, and last reacts to the toy being taken out, grabbed or dropped. The friction doubles
 * as the memory of a throw: a fast drop sets kThrownFriction, and settling replaces it.
 */
#include "playpen/BallModelToy.h"

#include "engine/XMath.h"
#include "orbo/PenLinks.h"
#include "platform/Chance.h"

#include <string>

// itsCordix starts out null and is handed over for loading in LoadModel, which therefore belongs
// before any use of the model.
BallModelToy::BallModelToy(const FreeBalls& freeBalls, bool followsHand, int holdBall)
    : itsFreeBalls(freeBalls), itsFollowsHand(followsHand), itsHoldBall(holdBall) {}

BallModelToy::~BallModelToy() = default;

void BallModelToy::LoadModel(const char* folder, const char* name) {
    // The creator puts the toy in place.
    LoadSphereModel(itsCordix, folder, name, static_cast<int>(sizeof(*this)));
}

int BallModelToy::RandomFlat() {
    // Picks evenly between an angle near 0 and one near 128, the latter drawn around 120 to 136
    // and then normalized.
    return XRand() % 2 ? rand2(-8, 8) : NormalizeAngleFunc(rand2(120, 136));
}

void BallModelToy::AimPose(int tilt, int rotation, int roll) {
    SetXYZRotation(tilt, rotation, roll, false);
}

void BallModelToy::AimPreRotationsAtZero() {
    for (FudgerId id : {FudgerId::preRotation, FudgerId::preRoll, FudgerId::preTilt})
        AimSmoother(id, 0);
}

void BallModelToy::KickRoll() {
    const int size = 16 + XRand() % 16;
    GetFudger(FudgerId::roll).SetDriftTarget(XRand() % 2 ? size : -size);
    itsRollKicked = true;
}

void BallModelToy::SwingFromCursorIfHeld() {
    // A toy held by anything but the cursor, such as a pet, gets a null swing sprite.
    OrboSprite* holder = GetGrabbing();
    SetSwingSprite(IsPenSprite(holder, PenRole::Cursor) ? holder : nullptr);
}

vlbool BallModelToy::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();

    // Tumbling while fast, lying down once the speed of a throw has gone.
    if (GetSpeed() > kThrowSpeed) {
        if (JustBounced())
            KickRoll();
    } else if (GetFriction() == kThrownFriction) {
        // Changing the friction here makes SettlePose run once per throw, because the test above
        // fails on the next frame.
        SetFriction(kSettledFriction);
        SettlePose();
    }

    // A kick lasts the one frame that follows it.
    for (FudgerId id : {FudgerId::tilt, FudgerId::rotation, FudgerId::roll}) {
        Fudger& smoother = GetFudger(id);
        // The flag spares a fresh kick. A bounce kick set above in frame 1 passes here and is
        // stopped in frame 2; a kick from a throw is set further down, so it passes here in frame
        // 2 and is stopped in frame 3.
        if (smoother.GetFudgerType() == kFudgeDrift && !(id == FudgerId::roll && itsRollKicked))
            smoother.DeactivateFudger();
    }
    itsRollKicked = false;
    PopScriptOnHoldPoint();

    if (itsReplaceCountdown > 0) {
        // Counts down even when the parent is no container, so the 30 updates run out either way.
        --itsReplaceCountdown;
        XSprite* parent = GetParent();
        if (parent && parent->GetIsOrboSprite() && !IsPenSprite(parent, PenRole::Desktop))
            if (auto* holder = dynamic_cast<OrboSprite*>(parent))
                holder->UpdateRects(true);
    }

    if (JustTakeOut()) {
        TakeOutPose();
        // Repeated because the pose has just changed since the earlier call.
        PopScriptOnHoldPoint();
        if (!itsFollowsHand)
            SwingFromCursorIfHeld();
    } else if (!itsFollowsHand && JustGrabbed()) {
        SwingFromCursorIfHeld();
    } else if (JustDropped()) {
        if (itsFollowsHand)
            SetTugging(nullptr);
        SetSwingSprite(nullptr);
        if (GetSpeed() >= kThrowSpeed) {
            SetFriction(kThrownFriction);
            KickRoll();
        } else {
            SetFriction(kSettledFriction);
            DropPose();
        }
    }
    if (itsFollowsHand)
        Update3DToy();
    ClipToPlaypen();
    return true;
}

void BallModelToy::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                        EStackDraw mode) {
    ScriptSprite::Draw(clip, spriteRect, port, mode);
}

void BallModelToy::AddExtras() {
    SetSwingSprite(nullptr);
    itsReplaceCountdown = kReplaceFrames;
}

void BallModelToy::GetFreeBallToAttachTo(E3DToyAttach kind, int usedBall, int* ball, int* angle) {
    const FreeBalls& f = itsFreeBalls;
    int b = f.elseBall;
    int a = f.elseAngle;
    // For the bone, any kind but 1 gives sphere 3 at angle 0. Kind 1 gives sphere 2 at 64 when
    // usedBall is 4, otherwise sphere 4 at -64. With anyUsedBall set, a usedBall of 0 counts as no
    // holder.
    if (kind != 1) {
        b = f.ball;
        a = f.angle;
    } else if (f.anyUsedBall ? usedBall != 0 : usedBall == f.usedBall) {
        b = f.besideBall;
        a = f.besideAngle;
    }
    if (ball)
        *ball = b;
    if (angle)
        *angle = a;
}

XTPoint<int> BallModelToy::GetHoldPoint() const {
    // Sphere 0 is a valid hold sphere, as the bottle shows, so only negative numbers mean none.
    if (itsHoldBall >= 0 && GetShiftBall() < 0)
        return const_cast<BallModelToy*>(this)->GetBallPoint(itsHoldBall);
    return ToySprite::GetHoldPoint();
}
