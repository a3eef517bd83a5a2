// What plays on top of the pet's body every frame: blinks, the posture and purring
// layers, idle fidgets and the overlays after a pick-up; and the depth a pet that hid
// behind the shelf returns to.

#include "pet/PetSprite.h"

#include "creature/FudgerTable.h"
#include "engine/XMath.h"
#include "pet/PetChance.h"
#include "playpen/PenSprites.h"

namespace {

constexpr int32_t kBehindEverything = -25000;
constexpr int kLidClosed = 100;

// Pet sounds of the blink.
constexpr PetSoundType kBlinkSound = 8;
constexpr PetSoundType kFullSound = 3;

// Layered actions.
constexpr UAction kSoftPurr = 490;
constexpr UAction kLoudPurr = 491;
constexpr UAction kFaceFidget = 403;
constexpr UAction kHeadFidget = 404;
constexpr UAction kAfterPickUp = 487;
constexpr UAction kAfterPickUpSecond = 488;

} // namespace

void PetSprite::HandleMiscEnvironment() {
    if (GetZOrderOffset() != kBehindEverything)
        return;
    if (goals[0].plan.type == kPlanHideBehindSprite)
        return;
    if (g_ShelfSprite && stagerect::Overlap(GetDrawRect(), g_ShelfSprite->GetDrawRect()))
        return;
    SetZOrderOffset(0);
}

// The layered actions are pushed as (action, repeat, layer): the layer they test for
// idleness is the one they play on.
void PetSprite::HandleMiscLayering() {
    auto idle = [this](int layer) {
        return layer < GetLayerCount() && GetLayer(layer).baseFrame < 0;
    };

    HandleBlinking();

    if (postureLayerAction != 0 && idle(1))
        PushLayeredUAction(postureLayerAction, 1, 1);

    if (purrLevel != 0 && idle(0))
        PushLayeredUAction(purrLevel == 1 ? kSoftPurr : kLoudPurr, 1, 0);

    if (fidgetCountdown > 0) {
        --fidgetCountdown;
    } else {
        if (idle(0) && PercentChance(25) && drowsiness != 100 && !AreWeAsleep()) {
            if (PercentChance(50))
                PushLayeredUAction(kFaceFidget, 1, 0);
            else if (!GetTiltReset())
                PushLayeredUAction(kHeadFidget, 1, 2);
        }
        fidgetCountdown = 60 + XRand() % 200;
    }

    if (pendingLayer) {
        PushLayeredUAction(kAfterPickUp, 1, rand2(1, 2));
        PushLayeredUAction(kAfterPickUpSecond, 1, 1);
        pendingLayer = false;
    }
}

void PetSprite::HandleBlinking() {
    if (blinkCountdown > 0) {
        --blinkCountdown;
        return;
    }
    Fudger& right = GetFudger(FudgerId::rEyelidHeight);
    Fudger& left = GetFudger(FudgerId::lEyelidHeight);
    if (!eyesClosed) {
        savedLid = right.GetCurVal();
        right.SetFudgerNow(kLidClosed);
        left.SetFudgerNow(kLidClosed);
        eyesClosed = true;
        blinkCountdown = rand2(2, 3);
        return;
    }
    right.SetFudgerNow(savedLid);
    left.SetFudgerNow(savedLid);
    eyesClosed = false;
    blinkCountdown = 30 + XRand() % 100;
    if (blinkSound && !AreWeAsleep()) {
        MapAndPlayPetSound(kBlinkSound);
        if (PercentChance(50))
            blinkCountdown *= 2;
        if (PercentChance(5))
            blinkSound = false;
        return;
    }
    if ((drives[kDriveFood].GetVal() > 97 || drives[kDriveWeight].GetVal() >= 90) &&
        PercentChance(10))
        MapAndPlayPetSound(kFullSound);
}
