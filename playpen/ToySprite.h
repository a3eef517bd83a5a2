#pragma once
// The toy base. Every toy (the program's kinds and, through them, every module's toy) sets
// itself up in InitToy, called once right after it is made: with a new unique id, or with -1
// before a saved record is copied over. The base adds what every toy shares: the alignment
// of toys drawn as small sphere models to a pet's mouth or paws and to the hand (a pet and
// the user may tug on one toy at once), the frame the shelf shows a toy in, the first event
// banner when the user grabs it, and the count of live toys. Kinds of toys that play their
// own frames build their frame on the helpers at the end.

#include "creature/Cordix.h"
#include "creature/FudgerTable.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class PetSprite;

// How a held 3-D toy follows the pet that holds it.
enum ThreeDAttachMode : int32_t {
    kAttachFollowMode0 = 0, // follows the pet's pose, pre-rotations at the mode-0 triple
    kAttachFollowMode1 = 1, // the same at the mode-1 triple (the default)
    kAttachPaws = 2,        // lies between the pet's two front utility balls
    kAttachSuckling = 3,    // hangs from the pet's snap ball
};

// What AlignToPoints is asked to do; a negative ball, a negative distance or an angle of
// kToysOwnAngle stands for the toy's own value.
struct AlignToyPoints {
    static constexpr int32_t kToysOwnAngle = -129;

    int32_t mayGrow = 0;     // stretched longer than the model
    int32_t mayShrink = 0;   // squeezed shorter than the model
    int32_t firstBall = -1;  // on the first point; the mouth ball
    int32_t secondBall = -1; // on the second point; the hand ball
    int32_t placeFirst = 1;  // moved so that the first ball lies on the first point
    int32_t placeSecond = 0; // moved so that the second ball lies on the second point
    int32_t preRotation = kToysOwnAngle;
    int32_t preRoll = kToysOwnAngle;
    int32_t preTilt = kToysOwnAngle;
    int32_t maxDistance = -1;
};

class ToySprite : public OrboSprite, public OrboToy {
public:
    // The three situations a toy keeps pre-rotation targets for.
    enum RotationTriple : int { kTugged = 0, kMode0 = 1, kMode1 = 2 };
    // The rotation SetXYZRotation leaves as it is.
    static constexpr int kKeepRotation = 666;

    ToySprite();
    ~ToySprite() override;

    // ---- replaced operations of the grabbable object --------------------------------------
    vlbool Update(vlbool force) override;
    void DrawInShelfFrame(XDrawPort* port, int frameSet) override;
    int FindInShelfIndex(int frameSet) override;

    // ---- operations of this class, in slot order ----------------------------------------
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override = 0;
    // A module's per-frame hook; most kinds call it right after the base frame.
    virtual void HandleDownloadedBehavior() {}
    // The alignment of a 3-D toy that is grabbed or was just dropped, once a frame.
    virtual void Update3DToy();
    // Aligns a toy that pet holds: now sets the smoothers at once (false while the pet picks
    // it up), withHead adds the head's turn (the toy is at the pet's mouth), keepRotation
    // leaves the toy's rotation as it is.
    virtual void AlignToPet(PetSprite* pet, vlbool now, vlbool withHead, vlbool keepRotation);
    // The pet on the desktop whose mouth is closest to the toy's mouth ball; the first of
    // equals; null without pets.
    virtual PetSprite* FindClosestPet();
    virtual void PutToyInMouth(PetSprite* pet);
    virtual void PutToyInHand();
    // Turns a toy the user holds towards pet's mouth.
    virtual void AlignHeldToyToPet(PetSprite* pet);
    virtual int GetToyDistFromPetMouth(PetSprite* pet);
    virtual int GetHandDistFromPetMouth(PetSprite* pet);
    virtual int GetHandDistFromHandBall();
    // Turns, stretches and places the toy so that two of its spheres lie on or along first and
    // second. state is the pose of whoever holds the other end; the toy poses its own model.
    // Null params means the constructor's values.
    virtual void AlignToPoints(const BallState* state, const XTPoint<int>& first,
                               const XTPoint<int>& second, const AlignToyPoints* params);
    // The pet tugging on the toy; it reads null once that pet is gone.
    virtual PetSprite* SetTugging(PetSprite* pet);
    virtual PetSprite* GetTugging() const;
    virtual ThreeDAttachMode Set3DAttachMode(ThreeDAttachMode mode) {
        return its3DAttachMode = mode;
    }
    virtual ThreeDAttachMode Get3DAttachMode() const { return its3DAttachMode; }
    // The pet's universal ball the toy snaps to: the bottle's, or the mouth.
    virtual int GetSnapToUBall();

    // ---- plain members ------------------------------------------------------------------
    static int GetToyNum() { return s_ToyNum; }
    int GetMouthBall() const { return itsMouthBall; }
    int GetHandBall() const { return itsHandBall; }
    vlbool GetTugStretch() const { return itsTugStretch; }
    int GetMaxStretchDistance() const { return itsMaxStretchDistance; }
    // The pre-rotation, pre-roll and pre-tilt targets of one situation.
    void SetRotationTriple(RotationTriple which, int preRotation, int preRoll, int preTilt);
    void GetRotationTriple(RotationTriple which, int& preRotation, int& preRoll,
                           int& preTilt) const;
    // Tilt, rotation and roll that the toy returns to when dropped.
    void SetRestRotation(int tilt, int rotation, int roll);
    void GetRestRotation(int& tilt, int& rotation, int& roll) const {
        tilt = itsRestTilt, rotation = itsRestRotation, roll = itsRestRoll;
    }
    // The point of the hand: the newest mouse position.
    static XTPoint<int> GetCursorPoint();
    // The screen point of pet's sphere for the toy's snap ball.
    XTPoint<int> GetPetSnapPoint(PetSprite* pet);

protected:
    // ---- the frame of the kinds that play filmstrips ------------------------------------
    // Shows the next queued frame, unless an event step has just played its own groups.
    void AdvanceFilmstrip();
    // An event step's frames: the queue starts afresh with groups and the first is shown;
    // nothing without a filmstrip.
    void PlayEventGroups(std::initializer_list<const char*> groups);
    // The smoother aims at target.
    void AimSmoother(FudgerId id, int target);
    // A toy drawn as a sphere model: loads folder+name ".crd" into model and ".scp" as its
    // scripts, frees tilt, rotation and roll to a half turn either way, takes the model's
    // default scales and centres the toy's rectangle on the posed model's key sphere.
    void LoadSphereModel(std::unique_ptr<Cordix>& model, const char* folder, const char* name,
                         int spriteSize);
    // What leaves a container goes to the playpen: handed to the desktop when a helper takes
    // it (the hand), else only given the desktop as parent.
    static void LeaveForPlaypen(OrboSprite* sprite, OrboSprite* helper);
    // Edges included, as every drop test of the grabbable objects.
    static vlbool Within(const XTPoint<int>& p, const XTRect<int>& r) {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    }

    int itsMouthBall = -1;
    int itsHandBall = -1;
    vlbool itsTugStretch = false;
    int itsMaxStretchDistance = 1000;

private:
    // The pre-rotation smoothers aim at one situation's triple.
    void AimPreRotations(RotationTriple which);
    // Aims roll and tilt along the line from a to b (a held or suckled toy).
    void AimAlong(const XTPoint<int>& a, const XTPoint<int>& b);

    // Stored array by array: {tugged, mode 0, mode 1}.
    int itsPreRotation[3] = {0, 0, -64};
    int itsPreRoll[3] = {64, 0, 0};
    int itsPreTilt[3] = {12, 0, 0};
    int itsRestTilt = 0;
    int itsRestRotation = 0;
    int itsRestRoll = 0;
    XTSmartPtr<PetSprite*> itsTugging;
    ThreeDAttachMode its3DAttachMode = kAttachFollowMode1;

    static int s_ToyNum;
};
