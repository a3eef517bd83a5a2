// Eating: a captured sprite, a meal or a drink at a bowl, food from the user's hand, and what
// eating does to the pet (fullness, weight, catnip, the urge) and which food it will touch.

#include "pet/PetSprite.h"

#include "orbo/EventName.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "platform/Clock.h"
#include "playpen/CursorSprite.h"
#include "playpen/Sprite_Bowl.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Food adjectives.
constexpr EAdj kAdjMaterialKind = kAdjMaterial;        // what the food is made of
constexpr EAdj kAdjNourishing = static_cast<EAdj>(10); // how fattening
constexpr EAdj kAdjDainty = static_cast<EAdj>(11);     // what a kind-2 finicky pet wants
constexpr EAdj kAdjMedicine = static_cast<EAdj>(13);
constexpr EAdj kAdjStirring = static_cast<EAdj>(14); // rouses the urge
constexpr EAdj kAdjSoft = static_cast<EAdj>(19);
constexpr int32_t kWater = 6;
constexpr int32_t kCatnip = 17;
constexpr int32_t kFull = 100;

// The favourite-food quirks 4 to 8 and the material each favours.
constexpr int32_t kFavouriteMaterials[] = {20, 21, 22, 23, 16};
constexpr int32_t kFirstFoodQuirk = 4;

constexpr UAction kEatCaptured = 134;
constexpr UAction kEat = 342;
constexpr UAction kDrink = 343;
constexpr UAction kGripLayer = 401;
constexpr UAction kStand = 1;
constexpr int kFacingBowl = 64;  // a pet turned further away does not put its head over it
constexpr int kBowlDrift = 2;    // a bowl pushed further ends the meal
constexpr int kHandReach = 20;   // how near the hand's food must be to the nose
constexpr int kPillowInset = 20; // a pillow's sides do not count as on it
constexpr int kCushions = 40;

bool Cued(PetSprite& pet, CueType cue) {
    return pet.IsCued(static_cast<int>(cue));
}

bool IsCatnip(OrboSprite* food) {
    return food->GetAdjValue(kAdjMaterialKind) == kCatnip;
}

} // namespace

// ---- state 32: eating what the pet caught ---------------------------------------------------

void PetSprite::DoPetEatCapturedSprite(vlbool enter, vlbool exit) {
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        PushUAction(kEatCaptured);
        return;
    }
    if (stepReported)
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    auto* held = dynamic_cast<OrboSprite*>(GetControlSprite());
    const int mouth = MapFromUBall(3);
    if (Cued(*this, CueType::grabObject) && held && heldBall != mouth)
        AttachSprite(held, mouth, 0, -1, nullptr, true);
    if (stateLatch)
        return;
    // Nothing in the paws or mouth (or it was destroyed): nothing to eat.
    if (TargetLost(held))
        return;
    if (Cued(*this, CueType::introDone)) {
        stateLatch = 1;
        IngestSprite(held);
        socialDiversionAllowed = true;
        ReportStep(kPlanStepSucceeded);
        return;
    }
    if (ScriptDone(popped))
        ReportStep(kPlanStepFailed);
}

// ---- state 33: a meal or a drink at a bowl ----------------------------------------------------

void PetSprite::DoPetEatDrinkFromBowl(vlbool enter, vlbool exit) {
    auto* bowl = dynamic_cast<Sprite_Bowl*>(targetSprite.Get());
    if (exit) {
        if (drives[kDriveCatnip].GetVal() > 10)
            catnipEaten = true;
        // Only the bowl is let go: whatever else the pet holds stays held.
        if (stateFlag2)
            EndControlSprite();
        stateFlag2 = 0;
        return;
    }
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        stateFlag2 = 0; // the bowl is the control sprite
        if (TargetLost(bowl))
            return;
        const bool drinking = bowl->GetAdjValue(kAdjMaterialKind) == kWater;
        stateAction = drinking ? kDrink : kEat;
        PushUAction(stateAction);
        stepCount = 0;
        // The bowl's rim is drawn over the head of a pet that faces into it.
        if (std::abs(MyRotation()) <= kFacingBowl && !IsCatnip(bowl)) {
            SetControlSprite(bowl, kShiftNeither, kStackAroundHead, MapFromUBall(3), -1);
            stateFlag2 = 1;
        }
        dockPoint = GetSpriteLocation1(bowl);
        return;
    }
    if (stateLatch || stepReported)
        return;
    if (!bowl) {
        // Destroyed under the pet's nose: the control link goes with it.
        stateFlag2 = 0;
        TargetLost(nullptr);
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    const bool drinking = stateAction == kDrink;
    const bool catnip = IsCatnip(bowl);
    if (Cued(*this, CueType::lookAtInterest)) {
        LookForward();
        EyeTrackSprite1(bowl);
    }
    if (Cued(*this, CueType::ateFood)) {
        if (drinking) {
            favouriteFoodFlag = false;
        } else {
            if (catnip || PercentChance(75))
                PetJustAteSomething(bowl);
            bowl->Eat();
            if (bowl->GetFullyEatenSize() >= bowl->GetSize())
                ResetStack(0, 5);
        }
    }
    XTPoint<int> now = GetSpriteLocation1(bowl);
    if (ArePointsTooFarApart(&now, &dockPoint, kBowlDrift)) {
        stateLatch = 1;
        ReportStep(kPlanStepFailed);
        return;
    }
    if (!ScriptDone(popped))
        return;
    ++stepCount;
    bool done = false;
    if (drinking) {
        done = stepCount > 3 && PercentChance(10);
    } else if (bowl->GetFullyEatenSize() >= bowl->GetSize()) {
        done = true;
    } else if (drives[kDriveFood].GetVal() >= kFull) {
        done = PercentChance(MapBiorhythmToRange(kDriveLiveliness, 0, 100));
    }
    if (done) {
        stateLatch = 1;
        ReportStep(kPlanStepSucceeded);
        return;
    }
    PushUAction(stateAction);
}

// ---- state 34: eating from the user's hand ----------------------------------------------------

void PetSprite::DoPetEatFromHand(vlbool enter, vlbool exit) {
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        ResetAllLayeredActions();
        PushLayeredUAction(kGripLayer, 1, 0);
        PushUAction(kStand);
        return;
    }
    if (stateLatch)
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (IsLayerCued(static_cast<int>(CueType::grabObject))) {
        OrboSprite* food = CursorHeldSprite();
        if (food && pen::RoundedDistance(GetSpriteLocation1(food),
                                         GetBallPoint(MapFromUBall(10))) <= kHandReach) {
            AttachSprite(food, MapFromUBall(3), 0, -1, nullptr, true);
            IngestSprite(food);
            ateWhole = true;
            socialDiversionAllowed = true;
            ateFromHand = true;
            if (g_CursorSprite)
                g_CursorSprite->PlayNeutralAnimation();
            stateLatch = 1;
            ReportStep(kPlanStepSucceeded);
            return;
        }
    }
    if (ScriptDone(popped))
        ReportStep(kPlanStepFailed);
}

// ---- what eating does --------------------------------------------------------------------------

void PetSprite::IngestSprite(OrboSprite* food) {
    if (!food)
        return;
    PetJustAteSomething(food);
    if (food->GetAdjValue(kAdjMedicine) == 100)
        PushEvent(kEventApplied, food, this, -1);
    PushEvent(kEventIngested, food, this, -1);
    const int32_t quirk = kiboInfo.quirk;
    const int index = quirk - kFirstFoodQuirk;
    if (index >= 0 && index < static_cast<int>(std::size(kFavouriteMaterials)) &&
        food->GetAdjValue(kAdjMaterialKind) == kFavouriteMaterials[index])
        favouriteFoodFlag = true;
}

void PetSprite::PetJustAteSomething(OrboSprite* food) {
    if (!food)
        return;
    if (food->GetAdjValue(kAdjStirring) == 100)
        drives[kDriveUrge].SetVal(100);
    if (IsCatnip(food)) {
        drives[kDriveCatnip].Increment(10);
        lastCatnip = food;
        return;
    }
    drives[kDriveFood].Increment(MapBiorhythmToRange(kDrive11, 3, 6));
    const int32_t nourishing = food->GetAdjValue(kAdjNourishing);
    int gain = nourishing / std::max(MapBiorhythmToRange(kDrive11, 50, 20), 1);
    // Even a light snack tells on the weight now and then.
    if (gain == 0 && nourishing > 0 && PercentChance(25))
        gain = 1;
    drives[kDriveWeight].Increment(gain);
    kiboInfo.lastFed = platform::TheClock().CalendarSeconds();
}

vlbool PetSprite::MeetFoodFinickinessRequirement(OrboSprite* food) {
    if (!food)
        return false;
    const int32_t material = food->GetAdjValue(kAdjMaterialKind);
    if (drives[kDriveTrained].GetVal() == 100 || material == kWater || material == kCatnip ||
        drives[kDriveFood].GetVal() < kiboInfo.foodFinickinessThreshold)
        return true;
    switch (kiboInfo.foodFinickiness) {
    case 1:
        return material == kiboInfo.favoriteMaterial;
    case 2:
        return food->GetAdjValue(kAdjDainty) > 0;
    case 3: {
        // Only food served on a cushion will do.
        OrboSprite* cushions[kCushions];
        const int n =
            GetNOrboByAdj(nullptr, cushions, kCushions, kAdjSize, 4, 75, kAdjSoft, 4, 75, -1);
        const XTPoint<int> at = food->GetDrawPoint();
        for (int i = 0; i < n; ++i) {
            XTRect<int> r = cushions[i]->GetDrawRect();
            r.left += kPillowInset;
            r.right -= kPillowInset;
            if (pen::Contains(r, at))
                return true;
        }
        return false;
    }
    case 4:
        return drives[kDriveCatnip].GetVal() > 0;
    default:
        return true;
    }
}
