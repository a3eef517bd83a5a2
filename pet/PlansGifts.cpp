// Exchanging gifts: two pets take turns bringing each other toys from the desktop. Each
// keeps the toys given in this exchange, at the same index in both lists, so that neither
// brings one twice.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"
#include "pet/PlanSteps.h"
#include "playpen/DesktopSprite.h"
#include "playpen/Sprite_Util.h"

#include <algorithm>

namespace {

constexpr int kMouthGrip = 76, kDropAction = 68;
constexpr int kGiveAction = 387, kThankAction = 386, kWatchGiftAction = 25, kPleasedAction = 385;

// Scratch: the plan's counter (the length of the gift list), the pet's rotation at the
// start, where the pet stood when it chose its gift.
constexpr int kCount = 0, kRotation = 1, kFromX = 2, kFromY = 3;

// The other's plan stands at these indexes while it brings a toy, and reaches the last
// once it has given it.
constexpr int kBringingFrom = 20, kBringingTo = 39, kGiven = 32;

OrboSprite* Cursor() {
    return GetPenSprite(PenRole::Cursor);
}

bool Given(const PetSprite& pet, int count, OrboSprite* toy) {
    return std::find(pet.gifts, pet.gifts + std::min(count, PetSprite::kGifts), toy) !=
           pet.gifts + std::min(count, PetSprite::kGifts);
}

} // namespace

// Steps of the giver: 0 watch; 1 choose a toy; 2 to 4 walk to it, pounce and take it; 5 to
// 7 bring it to the other and drop it; 8 offer it. Both sides then: 10 watch while the other
// brings one; 11 thank; 12 watch it give; 13 pleased, then give back or end; 18 done.
void PetSprite::PlanGivingGifts(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->second;
    auto* otherPet = dynamic_cast<PetSprite*>(other);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        giftCountdown = 0;
        plan->scratch[kCount] = 0;
        plan->scratch[kRotation] = MyRotation();
        DetachSprites();
        if (plan->a1 == 0) {
            if (otherPet) {
                jumpMarker->SetDrawPoint(otherPet->GetBallPoint(otherPet->MapFromUBall(10)), false);
                otherPet->jumpMarker->SetDrawPoint(GetBallPoint(MapFromUBall(10)), false);
            }
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (!otherPet) {
        PlanFailure();
        return;
    }
    OrboSprite* toy = plan->target;
    const int index = plan->stepIndex;
    if (index % 4 == kPhaseRunning) {
        if (FailsStandardCheck(other) ||
            (index >= 4 && otherPet->goals[0].plan.type != kPlanGivingGifts) ||
            (index >= 8 && index <= 39 &&
             (!toy || IsSpriteInContainer1(toy) || IsSpriteBeingHeldByCursor1(toy)))) {
            PlanFailure();
            return;
        }
    }
    int& count = plan->scratch[kCount];
    switch (index) {
    case Entered(0):
    case Entered(10):
        WaitAndWatchSprite3(other, 1, false);
        break;
    case Entered(1): {
        OrboSprite* toys[stagequery::kMaxToys];
        const int n = GetAllToys(g_DesktopSprite, toys, stagequery::kMaxToys, true);
        OrboSprite* chosen = nullptr;
        for (int i = 0; i < n && !chosen; ++i)
            if (!Given(*this, count, toys[i]))
                chosen = toys[i];
        if (!chosen) {
            SetupGoToStep(plan, Entered(18));
            return;
        }
        plan->target = chosen;
        PetTraceAbout(this, "chooses %s as a gift", chosen->GetSName());
        const XTPoint<int> here = GetSpriteLocation1(this);
        plan->scratch[kFromX] = here.x;
        plan->scratch[kFromY] = here.y;
        SetupGoToStep(plan, Entered(2));
        return;
    }
    case Entered(2):
        ResetLocomoteVariables0();
        playStartAction = 1;
        reachDistance = bodyWidth / 2;
        LocomoteToSprite1(toy);
        break;
    case Entered(3):
        ResetDockingVariables0();
        PounceOnSprite1(toy);
        break;
    case Failed(3):
        GoBackToStep(plan, 2);
        return;
    case Entered(4):
        ResetPickUpVariables0();
        PickUpSprite4(toy, kMouthGrip, nullptr, false);
        break;
    case Entered(5):
        ResetLocomoteVariables0();
        allowDiversion = 0;
        facingTolerance = 32;
        LocomoteToSprite1(jumpMarker.get());
        break;
    case Entered(6):
        ResetDockingVariables0();
        mouthBall = MapFromUBall(10);
        contactBall = MapFromUBall(10);
        dockTolerance = 20;
        dockAngle = plan->scratch[kRotation];
        BounceDockToSprite2(jumpMarker.get(), -1);
        break;
    case Failed(6):
        GoBackToStep(plan, 5);
        return;
    case Entered(7):
        DropSprite2(kDropAction, nullptr);
        break;
    case Entered(8):
        if (count < kGifts) {
            gifts[count] = toy;
            otherPet->gifts[count] = toy;
        }
        ++count;
        PlayUAction4(kGiveAction, false, toy, other, true);
        break;
    case Succeeded(8):
        SetupGoToStep(plan, Entered(10));
        return;
    case Running(10): {
        const int theirs = otherPet->goals[0].plan.stepIndex;
        if (theirs >= kBringingFrom && theirs <= kBringingTo) {
            ResetStack(0, 5);
            SetupGoToStep(plan, Entered(11));
        }
        return;
    }
    case Succeeded(10):
        GoBackToStep(plan, 10);
        return;
    case Entered(11):
        PlayPlanAction(plan, kThankAction);
        break;
    case Entered(12):
        WaitAndWatchSprite3(other, kWatchGiftAction, false);
        break;
    case Running(12):
        if (otherPet->goals[0].plan.stepIndex >= kGiven) {
            ResetStack(0, 5);
            SetupGoToStep(plan, Entered(13));
        }
        return;
    case Succeeded(12):
        GoBackToStep(plan, 12);
        return;
    case Entered(13):
        PlayPlanAction(plan, kPleasedAction);
        break;
    case Succeeded(13):
        if (PercentChance(50)) {
            ++count;
            GoBackToStep(plan, 1);
            return;
        }
        DeleteAllGoalsBeyondIndex(0, false);
        PushEvent(kEventNotice, count > 0 && count <= kGifts ? gifts[count - 1].Get() : toy,
                  Cursor(), -1);
        SetupGoToStep(plan, Entered(18));
        return;
    case Entered(18):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
