// The plans of a pet on the prowl: snagging a toy the user dangles, stalking and pouncing on
// prey, swatting at a toy, and stealing a toy from another pet.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/MouseSprite.h"
#include "playpen/Sprite_Util.h"

namespace {

// Scratch of swatSprite: the re-walk flag and the swatting time in seconds.
constexpr int kRewalk = 0, kSwatSeconds = 1;

constexpr UAction kMouthGrip = 76, kPawGrip = 78, kCrouch = 83;
// The longest stalk, in seconds of the pet's clock.
constexpr int kStalkSeconds = 60;

} // namespace

// Steps: 0 walk up to the dangled toy; 1 a cat stalks it first; 2 leap and hang on; 3 done.
void PetSprite::PlanSnagHangFromSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan)) {
        const int step = plan->stepIndex / 4;
        if (IsSpriteInContainer1(toy) ||
            ((step == 0 || step == 1) && !IsSpriteBeingHeldByCursor1(toy))) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        reachDistance = 2 * bodyWidth;
        if (AmIADog())
            facingTolerance = 32;
        PlayStartAt(50);
        LocomoteToSprite1(toy);
        break;
    case Entered(1):
        if (AmIADog()) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        CatStalkSprite1(toy);
        break;
    case Entered(2):
        ResumeAt(plan, 0);
        SnagPounceOnSprite1(toy);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 slink off to a corner unless the prey is near; 1 crouch; 2 stalk; 3 pounce (a
// miss tries again while the pet has the energy); 4 the catch: done, a victory display (5),
// or for a mouse 9: play with it, carry it about (10 to 12), take it in the paws (13) and
// toss it (14); 6 done.
void PetSprite::PlanStalkAttackSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* prey = plan->target;
    const bool mouse = IsThisAMse(prey);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        ResetStack(0, 5);
    }
    // The slink to the corner ends as soon as the prey comes near.
    auto preyNearOrGone = [&]() {
        if (GetDistanceToSprite1(prey) < 3 * bodyWidth) {
            SetupGoToStep(plan, Entered(2));
            return true;
        }
        if (IsSpriteInContainer1(prey)) {
            PlanFailure();
            return true;
        }
        return false;
    };
    if (InRunningPhase(plan)) {
        const int step = plan->stepIndex / 4;
        // A stalk that never closes in (prey that keeps its distance, or that the pet
        // circles round without ever facing) would hold the pet for ever: it gives up.
        if (IsSpriteInContainer1(prey) || ((step == 4 || step == 5) && !HoldsSprite(prey)) ||
            (step == 2 && plan->secondsInStep > kStalkSeconds)) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        if (PercentChance(50)) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        XTPoint<int> corner;
        TargetACornerToAvoidSprite(prey, &corner);
        ResetLocomoteVariables0();
        facingMin = -96;
        facingMax = 96;
        lookAtSprite = prey;
        PlayStartAt(50);
        LocomoteToPoint2(corner.x, corner.y);
        PushUAction(kCrouch);
        if (preyNearOrGone())
            return;
        break;
    }
    case Running(0):
        if (preyNearOrGone())
            return;
        break;
    case Entered(1):
        PreStalkSprite1(prey);
        break;
    case Entered(2):
        CatStalkSprite1(prey);
        PushUAction(kCrouch);
        break;
    case Entered(3):
        ResumeAt(plan, 2);
        PounceOnSprite1(prey);
        break;
    case Failed(3):
        if (drives[kDriveEnergy].GetVal() < 51 || PercentChance(25)) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(2));
        return;
    case Entered(4): {
        const PetGoalType* goal = GetCurrentActiveGoal();
        if (goal && goal->name == kGoalEat && PercentChance(80)) {
            SetupGoToStep(plan, Entered(6));
            return;
        }
        if (PercentChance(80)) {
            PlayPlanAction(plan, 128);
            break;
        }
        SetupGoToStep(plan, Entered(mouse ? 9 : 5));
        return;
    }
    case Succeeded(4):
        if (mouse) {
            SetupGoToStep(plan, Entered(9));
            return;
        }
        break;
    case Entered(5): {
        constexpr UAction kDisplays[] = {129, 133, 132};
        PlayPlanAction(plan, kDisplays[XRand() % 3]);
        break;
    }
    case Entered(6):
        PlanDone(plan);
        return;
    case Entered(9):
        if (PercentChance(MapBiorhythmToRange(kDriveSeriousness, 60, 90))) {
            SetupGoToStep(plan, Entered(PercentChance(50) ? 10 : 14));
            return;
        }
        PlayPlanAction(plan, 133);
        break;
    case Succeeded(9):
        if (PercentChance(75)) {
            SetupGoToStep(plan, Entered(6));
            return;
        }
        break;
    case Entered(10):
        ResetPickUpVariables0();
        pickupBall = MapFromUBall(3);
        PickUpSprite4(prey, kMouthGrip, nullptr, false);
        break;
    case Succeeded(10):
        if (auto* caught = dynamic_cast<MouseSprite*>(prey))
            caught->SetCaughtBy(this);
        break;
    case Entered(11): {
        const XTPoint<int> somewhere = RandomScreenPoint();
        ResetLocomoteVariables0();
        needStep = 1;
        PlayStartAt(25);
        LocomoteToPoint2(somewhere.x, somewhere.y);
        break;
    }
    case Succeeded(11):
        if (PercentChance(25)) {
            SetupGoToStep(plan, Entered(13));
            return;
        }
        break;
    case Entered(12):
        WaitAndWatchSprite3(GetPenSprite(PenRole::Cursor), 1, false);
        break;
    case Succeeded(12):
        if (PercentChance(50))
            break;
        SetupGoToStep(plan, Entered(PercentChance(50) ? 11 : 6));
        return;
    case Entered(13):
        ResetPickUpVariables0();
        pickupBall = MapFromUBall(20);
        PickUpSprite4(prey, kPawGrip, nullptr, false);
        break;
    case Entered(14):
        ThrowSprite1(70);
        break;
    case Succeeded(14):
        SetupGoToStep(plan, Entered(6));
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk up to the target; 1 swat at it, walking up again whenever it gets away;
// 2 done. The swatting ends after its time whatever the target does.
void PetSprite::PlanSwatSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kRewalk] = 0;
        if (IsSpriteInContainer1(target))
            plan->scratch[kSwatSeconds] = rand2(20, 30);
        else
            plan->scratch[kSwatSeconds] = PercentChance(50) ? rand2(10, 30) : rand2(10, 15);
    }
    if (InRunningPhase(plan)) {
        if (plan->secondsInPlan > plan->scratch[kSwatSeconds]) {
            PlanDone(plan);
            return;
        }
        if (IsThisAMse(target) && IsSpriteInContainer1(target)) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        reachDistance = bodyWidth / 2;
        needStep = plan->scratch[kRewalk];
        LocomoteToSprite1(target);
        plan->scratch[kRewalk] = 0;
        break;
    case Entered(1):
        SwatSprite1(target);
        break;
    case Running(1):
        if (GetDistanceToSprite1(target) > bodyWidth) {
            plan->scratch[kRewalk] = 1;
            SetupGoToStep(plan, Entered(0));
            return;
        }
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 2 walk to the toy the other pet holds, lining up by a blend (3) or docking at it as
// it hangs from the other (5); 6 tug it away; 7 done.
void PetSprite::PlanStealToy(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    OrboSprite* holder = plan->second;
    const int mouth = MapFromUBall(23);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        SetupGoToStep(plan, Entered(2));
        return;
    }
    if (InRunningPhase(plan) && IsSpriteInContainer1(toy)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(2):
        ResetLocomoteVariables0();
        facingTolerance = 64;
        SetContactSmoother(100);
        mouthBall = mouth;
        LocomoteToSprite1(toy);
        break;
    case Running(2):
        if (blendAligned == 1) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    case Succeeded(2):
        SetupGoToStep(plan, Entered(5));
        return;
    case Entered(3):
        ResumeAt(plan, 2);
        ResetDockingVariables0();
        mouthBall = mouth;
        BlendDockToSprite1(pointMarker.get());
        break;
    case Succeeded(3):
        SetupGoToStep(plan, Entered(6));
        return;
    case Failed(3):
        SetupGoToStep(plan, Entered(5));
        return;
    case Entered(5):
        ResumeAt(plan, 2);
        ResetDockingVariables0();
        mouthBall = mouth;
        dockTolerance = 25;
        dockAngle = 128;
        dockBall = -1;
        BounceDockToSpriteHeldBySprite2(toy, holder);
        break;
    case Failed(5):
        SetupGoToStep(plan, Entered(2));
        return;
    case Entered(6):
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        // The plan has no step 0: a suspended steal starts over with the walk.
        ResumeAt(plan, 2);
        StealToyFromSprite1(holder);
        break;
    case Entered(7):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
