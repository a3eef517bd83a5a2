// Two reactions the frame runs outside the goals: the user reaching for what the pet holds
// (taking it, or a dog's tug of war), and the pet's own reaction to catnip.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "playpen/PenSprites.h"

namespace {

constexpr UBall kMouthBall = 3;
constexpr int32_t kBasketKind = 1;
constexpr int32_t kMustGoOnPriority = 100;
// The foley moment of a catnip toy being eaten from.
constexpr auto kCatnipFoley = static_cast<EFoleySound>(6);

} // namespace

void PetSprite::HandleUserTugging() {
    if (tugFlag) {
        // Something that must go on even in sleep ends the tug of war.
        if (GetCurrentGoalOf(kGoalNone, nullptr, nullptr, kMustGoOnPriority))
            CleanUpAfterTugging(true);
        return;
    }
    const CShlGlobals* shell = g_ShlGlobals;
    auto* held = dynamic_cast<OrboSprite*>(GetControlSprite());
    if (!shell || !held || IsThisAPet(held))
        return;
    const bool leftWentDown = shell->leftButton[0] && !shell->leftButton[1];
    if (!leftWentDown || !stagerect::Contains(held->GetDrawRect(), shell->mousePosition[0]))
        return;
    auto* parent = dynamic_cast<OrboSprite*>(GetParent());
    const bool inBasket = parent && parent->GetAdjValue(kAdjKind) == kBasketKind;
    if (GetShiftBall() == MapFromUBall(kMouthBall) && AmIADog() && !inBasket) {
        tugFlag = true;
        targetSprite = GetPenSprite(PenRole::Cursor);
        ResetStack(1, 5);
        NewState(kStateTuggee);
        return;
    }
    DetachSprites();
    held->AttachedToGrabbing();
}

void PetSprite::HandleCatnipped(vlbool alreadyReacting) {
    // Without a source (nothing eaten, or it is gone) there is nothing to sound.
    if (OrboSprite* source = lastCatnip.Get())
        source->PlayFoleySound(kCatnipFoley);
    int reaction = kiboInfo.catnipReaction;
    if (AmIADog() && drives[kDriveUrge].GetVal() > 75)
        reaction = 2;
    bool reacts = alreadyReacting;
    switch (reaction) {
    case 1:
        blinkSound = true;
        break;
    case 2:
        if (AmIADog()) {
            OrboSprite* big = MyGet1OrboByAdj(nullptr, kAdjSize, 0, 100, -1);
            const bool screenSaver = g_ShlGlobals && g_ShlGlobals->screenSaverRunning;
            if (big && !screenSaver)
                AddGoal(kGoalMountSprite, 99, big, this, -1, -1, -1);
        }
        reacts = true;
        break;
    case 3:
        DeleteAllGoalsBeyondIndex(-1, false);
        drives[kDriveEnergy].SetVal(0);
        AddGoal(kGoalSleep, 99, this, this, 1, 1, 0);
        break;
    case 4:
        DeleteAllGoalsBeyondIndex(-1, false);
        drives[kDriveSickness].SetVal(100);
        drives[kDriveEnergy].SetVal(25);
        DetachSprites();
        AddGoal(kGoalEmotional, 99, this, this, 339, 0, -1);
        reacts = true;
        break;
    case 5:
        drives[kDrive10].SetVal(100);
        AddGoal(kGoalNaughty, 99, this, this, -1, -1, -1);
        reacts = true;
        break;
    case 6:
        drives[kDriveFleas].SetVal(100);
        break;
    default:
        break;
    }
    if (!reacts)
        AddGoal(kGoalEmotional, 99, this, this, 274, 0, -1);
}
