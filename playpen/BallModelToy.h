#pragma once
// What the toys drawn as small sphere models share (the bone, the stick, the bottle and the
// tug toy): the model text and scripts a set-up loads, the frame in which a thrown toy
// tumbles (its roll kicked at every fast bounce) and settles into a lying pose, dangling
// from the hand or pointing at the nearest mouth, the spheres a pet's mouth or paws take,
// and the frames for which a container is asked to re-place it. A filmstrip serves only
// for the shelf and toy-box pictures.

#include "creature/Cordix.h"
#include "playpen/ToySprite.h"

#include <memory>

class BallModelToy : public ToySprite {
public:
    // Frames a new container re-places its contents for.
    static constexpr int kReplaceFrames = 30;
    // The friction of a thrown toy, and of one that lies still or slides out.
    static constexpr double kThrownFriction = 0.97;
    static constexpr double kSettledFriction = 0.6;

    ~BallModelToy() override;

    vlbool Update(vlbool force) override;
    // The posed spheres, not a filmstrip frame.
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    // A new parent: the toy stops swinging and its container re-places it for a while.
    void AddExtras() override;
    void GetFreeBallToAttachTo(E3DToyAttach kind, int usedBall, int* ball, int* angle) override;
    XTPoint<int> GetHoldPoint() const override;

    // The closing step of a set-up: the model text "<folder><name>.crd" on the frames named
    // name in folder, the scripts "<folder><name>.scp", limits of half a turn either way on
    // the tilt, rotation and roll, the model's own scales, and the first script step.
    void LoadModel(const char* folder, const char* name);
    Cordix* GetCordix() const { return itsCordix.get(); }
    int GetReplaceCountdown() const { return itsReplaceCountdown; }

protected:
    // Which sphere a pet's mouth or paw takes: for any kind of hold but the second one, and
    // for the second one beside a holder on usedBall (any holder when anyUsedBall), or else.
    struct FreeBalls {
        int ball, angle;
        int usedBall;
        bool anyUsedBall;
        int besideBall, besideAngle;
        int elseBall, elseAngle;
    };

    // followsHand: the toy aligns itself to the hand and a tugging pet every frame (the
    // bottle and the tug toy); otherwise it dangles from the hand that takes it. holdBall is
    // the sphere it is held by, or -1 for the grabbable object's own hold point.
    BallModelToy(const FreeBalls& freeBalls, bool followsHand, int holdBall);

    // The poses of the kind: lying still after a throw, just taken out, just put down.
    virtual void SettlePose() = 0;
    virtual void TakeOutPose() = 0;
    virtual void DropPose() = 0;

    // A random lying angle, on one side or the other.
    static int RandomFlat();
    // Aims the tilt, rotation and roll; a value of kKeepRotation leaves one alone.
    void AimPose(int tilt, int rotation, int roll);
    // The three pre-rotation smoothers aim at nothing.
    void AimPreRotationsAtZero();

private:
    // A fast bounce kicks the roll by 16 to 31 either way for one frame.
    void KickRoll();
    // The swing from the cursor when it holds the toy, else from nothing.
    void SwingFromCursorIfHeld();

    std::unique_ptr<Cordix> itsCordix;
    int itsReplaceCountdown = 0;
    FreeBalls itsFreeBalls;
    bool itsFollowsHand;
    int itsHoldBall;
    bool itsRollKicked = false;
};
