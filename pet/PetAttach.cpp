// Holding things: whether a sprite can be taken, hanging it from a sphere of the pet,
// letting it go (with a push, if asked), and carrying another pet.

#include "pet/PetSprite.h"

#include "creature/Cordix.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PairHold.h"
#include "pet/PenGeometry.h"
#include "playpen/MouseSprite.h"
#include "playpen/ToySprite.h"

namespace {

constexpr int kTooBig = 100;
constexpr int kHole = 11;
constexpr int k3DToy = 1;
constexpr int kRandomAngle = 666;
constexpr int kCarryingHeadTilt = 30;
constexpr EAdj kAdj3D = kAdjOwnFilmstrip; // 1 for a toy with a sphere model of its own

bool IsMouseInHole(OrboSprite* s) {
    auto* mouse = dynamic_cast<MouseSprite*>(s);
    return mouse && mouse->GetCurState() == MouseSprite::kStateWaitInHole;
}

// Whether the pet is drawn behind the sprite (earlier in the stage's list).
bool DrawnBehind(const XSprite* pet, const XSprite* other) {
    return other && pet->GetStageIndex() < other->GetStageIndex();
}

} // namespace

vlbool PetSprite::IsSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin) {
    if (!sprite || IsSpriteBeingHeldByAPetOrMouse1(sprite) ||
        sprite->GetAdjValue(kAdjSize) == kTooBig)
        return false;
    if (IsThisAMse(sprite)) {
        if (IsMouseInHole(sprite))
            return false;
    } else if (IsSpriteInContainer1(sprite) ||
               (GetCurState() != kStateSnagPouncing && IsSpriteBeingHeldByCursor1(sprite))) {
        return false;
    }
    return IsPositionSafeToAttachSprite(sprite, sphere, margin);
}

vlbool PetSprite::IsPositionSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin) {
    if (!sprite)
        return false;
    const XTPoint<int> c = GetBallPoint(sphere);
    const XTRect<int> square(c.x - margin, c.y - margin, c.x + margin, c.y + margin);
    XTRect<int> r = GetSpriteDrawRect1(sprite);
    if (r.Width() == 0 || r.Height() == 0)
        r = XTRect<int>(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    return pen::Overlap(square, r);
}

void PetSprite::AttachSprite(OrboSprite* sprite, int petSphere, E3DToyAttach mode, int spriteSphere,
                             OrboSprite* partner, vlbool flag) {
    if (!sprite || IsSpriteInContainer1(sprite) || IsPenSprite(sprite, PenRole::Cursor) ||
        sprite->GetAdjValue(kAdjSize) == kTooBig || sprite->GetAdjValue(kAdjKind) == kHole)
        return;
    // Something the pet can't reach: it lies on the shelf, which is drawn over the pet.
    if (!pen::InAdoptionMode() && g_ShelfSprite && DrawnBehind(this, g_ShelfSprite) &&
        pen::Contains(g_ShelfSprite->GetDrawRect(), sprite->GetDrawPoint()))
        return;
    DetachSprites();
    if (sprite->GetAdjValue(kAdj3D) == k3DToy && spriteSphere == -1) {
        auto* partnerPet = dynamic_cast<PetSprite*>(partner);
        sprite->GetFreeBallToAttachTo(mode, partnerPet ? partnerPet->freeBalls[0] : -1,
                                      &freeBalls[0], &freeBalls[1]);
        spriteSphere = freeBalls[0];
        if (auto* toy = dynamic_cast<ToySprite*>(sprite);
            toy && toy->GetAdjValue(kAdjType) == kTypeToy)
            toy->Set3DAttachMode(petSphere == MapFromUBall(20) ? kAttachFollowMode1
                                                               : kAttachFollowMode0);
    }
    sprite->SetShuffleSpriteNull();
    if (auto* pet = dynamic_cast<PetSprite*>(sprite)) {
        pet->DetachSprites();
    } else if (auto* mouse = dynamic_cast<MouseSprite*>(sprite)) {
        mouse->SetDrive(MouseSprite::kDriveFear, 100);
        mouse->EndControlSprite();
    } else {
        sprite->EndControlSprite();
        sprite->SetGrabbing(this, nullptr);
        sprite->SetSpeed(0);
    }
    SetControlSprite(sprite, flag ? kShiftOtherCarried : kShiftNeither, kStackOnBall, petSphere,
                     spriteSphere);
    // A pet taken hold of where it stands (a pair joined, the tables turned in a fight) glides
    // onto the hold point rather than jumping there.
    if (auto* pet = dynamic_cast<PetSprite*>(sprite); pet && flag)
        pet->EaseIntoNextShift();
    heldBall = petSphere;
}

XTPoint<int> PetSprite::HoldPointFor(ScriptSprite& held) {
    // The wrestle's holds keep the other pet's belly on this one's UB 20 at the reach its size
    // gives. The throw of a reversal (68) carries it where the thrower's frames put it, and a
    // cat fight clinches it where it hangs.
    auto* pet = dynamic_cast<PetSprite*>(&held);
    const int state = GetCurState();
    const bool reach = pet && (state == kStateWrestler || state == kStateNipToWrestle) &&
                       GetShiftBall() == MapFromUBall(20) &&
                       pet->GetShiftBall() == pet->MapFromUBall(16);
    if (pet && reach != static_cast<bool>(holdAtReach)) {
        holdAtReach = reach;
        pet->EaseIntoNextShift();
    }
    if (!reach)
        return OrboSprite::HoldPointFor(held);
    return ScaledHoldPoint(GetBallPoint(MapFromUBall(6)), GetBallPoint(MapFromUBall(7)),
                           GetHoldPoint(), GetNextBallState().masterScale,
                           pet->GetNextBallState().masterScale);
}

namespace {

// Lets go of what the pet holds; a released object that is neither pet nor mouse leaves
// with the speed and angle (radians) given, unless the user has taken it meanwhile.
void Release(PetSprite& pet, double speed, double angle) {
    auto* held = dynamic_cast<OrboSprite*>(pet.EndControlSprite());
    pet.heldBall = -1;
    if (auto* mouse = dynamic_cast<MouseSprite*>(held)) {
        mouse->SetCaught(false);
    } else if (held && !IsThisAPet(held) && held->GetGrabbing() == &pet) {
        held->SetGrabbing(nullptr, &pet);
        held->SetVelocity(speed, angle);
    }
    if (pet.carriedPet)
        pet.SetPetIAmCarrying(nullptr);
}

} // namespace

void PetSprite::DetachSprites() {
    Release(*this, 0, 0);
}

// The angle is in the pet's units (256 a turn, 0 pointing down the screen, 64 to the left),
// turned into the direction a thrown object keeps (radians, 0 pointing right); 666 asks for
// any direction.
void PetSprite::DetachWithVelocity(int speed, int angle) {
    if (angle == kRandomAngle)
        angle = rand2(-128, 127);
    Release(*this, speed, angle * TWO_PI / 256 + HALF_PI);
}

// The carrier's frame puts the hold point on its mouth after the carried pet's own frame has
// hung it there, so the hold point carries the kitten's lower hang too; without it the
// carrier's update would lift the kitten's scruff back into its mouth every frame.
XTPoint<int> PetSprite::GetHoldPoint() const {
    XTPoint<int> p = OrboSprite::GetHoldPoint();
    auto* self = const_cast<PetSprite*>(this);
    const int scruff = self->MapFromUBall(2);
    if (carrier && self->AmIACat() && GetShiftBall() == scruff && GetGloobs())
        p.y -= GetGloobs()->GetBallSize(self->GetCurBallState(), scruff) / 2;
    return p;
}

void PetSprite::SetPetIAmCarrying(PetSprite* pet) {
    if (PetSprite* old = carriedPet) {
        old->carrier = nullptr;
        old->releasedByCarrier = true;
        old->SetGrabbing(nullptr, nullptr);
    }
    Fudger& headTilt = GetFudger(FudgerId::headTilt);
    if (pet) {
        carriedPet = pet;
        pet->carrier = this;
        pet->SetGrabbing(this, nullptr);
        headTilt.SetLowerLim(kCarryingHeadTilt);
    } else {
        carriedPet = nullptr;
        if (workingModel)
            headTilt.SetLowerLim(workingModel->Look().headTiltLimits[0]);
    }
}
