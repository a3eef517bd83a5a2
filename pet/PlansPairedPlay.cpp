// The plans in which two pets play with each other: sniffing, tossing a toy between two
// dogs, and wrestling. Each fails once the other pet is put away, picked up or out.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanPartners.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Util.h"

#include <cmath>
#include <cstdlib>

using namespace planpartners;

namespace {

// Scratch of tossSprite: the catcher's facing.
constexpr int kFacing = 0;
// The toss action both dogs line up for.
constexpr UAction kTossAction = 400;
// The catcher has docked at its toss point once its plan reaches step 13.
constexpr int kCatcherDocked = 4 * 13;

} // namespace

// The sniffer (a1 1) invites the other and walks round to its rear (1), lines up by a blend
// (2) or closes in nose first (3, 4), and sniffs (5); the sniffed pet (a1 0) only stands
// still for it (10). Step 0 is where a suspended or failed approach starts over, from behind.
void PetSprite::PlanSniffButt(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->target;
    PetSprite* otherPet = PetOf(other);
    const int rear = otherPet ? otherPet->MapFromUBall(18) : -1;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (Answers(plan)) {
            SetupGoToStep(plan, Entered(10));
        } else {
            InvitePet(other, kEventInviteSniff);
            SetupGoToStep(plan, Entered(1));
        }
        return;
    }
    if (InRunningPhase(plan) && FailsStandardCheck(other)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        targetOffset = XTPoint<int>(0, -2 * bodyWidth);
        LocomoteToSprite1(other);
        break;
    case Running(0):
        if (plan->secondsInPlan >= 16) {
            PlanFailure();
            return;
        }
        break;
    case Entered(1):
        ResetLocomoteVariables0();
        gait = 1;
        facingTolerance = 64;
        targetBall = rear;
        LocomoteToSprite1(other);
        break;
    case Running(1):
        if (blendAligned == 1) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Succeeded(1):
        SetupGoToStep(plan, Entered(3));
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        BlendDockToSprite1(pointMarker.get());
        break;
    case Succeeded(2):
        SetupGoToStep(plan, Entered(5));
        return;
    case Failed(2):
        SetupGoToStep(plan, Entered(3));
        return;
    case Entered(3): {
        constexpr int kNoseClose = 49;
        const XTPoint<int> nose = GetBallPoint(MapFromUBall(10));
        const XTPoint<int> tail = otherPet ? otherPet->GetBallPoint(rear) : nose;
        const bool far = std::hypot(nose.x - tail.x, nose.y - tail.y) > kNoseClose;
        SetupGoToStep(plan, Entered(far ? 4 : 5));
        return;
    }
    case Entered(4):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        contactBall = MapFromUBall(10);
        dockBall = rear;
        dockAngle = 0;
        BounceContactDockToSprite2(other, 62);
        break;
    case Failed(4):
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(5):
        SniffButt1(other);
        break;
    case Failed(5):
        SetupGoToStep(plan, Entered(6));
        return;
    case Entered(6):
    case Entered(11):
        PlanDone(plan);
        return;
    case Entered(10):
        BeContactedBySprite4(other, 64, 1, false);
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The dog with the toy (a1 1) takes its place at the left edge facing right (0, 1), works
// out where the toy will leave its mouth and invites the partner (2), waits until the
// partner has docked opposite (3, 4) and tosses (5). The partner (a1 0) works out where its
// mouth must be to catch (10), walks (11) and docks there (12), and catches (13).
void PetSprite::PlanTossSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    OrboSprite* partner = plan->second;
    PetSprite* partnerPet = PetOf(partner);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (Answers(plan)) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (InRunningPhase(plan)) {
        const bool partnerLeft =
            plan->stepIndex >= Entered(4) && !RunsPlan(partner, kPlanTossSprite);
        if (FailsStandardCheck(partner) || partnerLeft || IsSpriteInContainer1(toy) ||
            IsSpriteBeingHeldByCursor1(toy)) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        ResumeAt(plan, 0);
        const XTRect<int> screen = GetTheScreenRect();
        ResetLocomoteVariables0();
        reachDistance = bodyWidth / 2;
        LocomoteToPoint2(screen.left + 50, (screen.top + screen.bottom) / 2);
        break;
    }
    case Entered(1):
        if (std::abs(NormalizeAngleFunc(MyRotation() + 64)) <= 10) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        BounceToRotation1(-64);
        break;
    case Failed(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2): {
        const int holdBall = MapFromUBall(4);
        dockPoint = GetBallPointIfBallAlignsAt(holdBall, MapFromUBall(20), GetBallPoint(holdBall),
                                               kTossAction, MyRotation());
        InvitePet(partner, kEventInviteToss);
        SetupGoToStep(plan, Entered(3));
        return;
    }
    case Entered(3):
    case Entered(4):
        WaitAndWatchSprite3(partner, 1, false);
        break;
    case Running(4): {
        const PetGoalType* goal = partnerPet ? partnerPet->GetCurrentActiveGoal() : nullptr;
        if (goal && goal->plan.stepIndex >= kCatcherDocked) {
            ResetStack(0, 5);
            SetupGoToStep(plan, Entered(5));
            return;
        }
        break;
    }
    case Succeeded(4):
        SetupGoToStep(plan, Entered(4));
        return;
    case Entered(5):
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        TossSpriteWithPet2(toy, partner);
        break;
    case Entered(6):
    case Entered(14):
        PlanDone(plan);
        return;
    case Entered(10): {
        if (!partnerPet) {
            PlanFailure();
            return;
        }
        const int facing = NormalizeAngleFunc(partnerPet->MyRotation() + 128);
        plan->scratch[kFacing] = facing;
        dockPoint = GetBallPointIfBallAlignsAt(MapFromUBall(20), MapFromUBall(4),
                                               partnerPet->dockPoint, kTossAction, facing);
        SetupGoToStep(plan, Entered(11));
        return;
    }
    case Entered(11):
        ResetLocomoteVariables0();
        reachDistance = bodyWidth / 2;
        lookAtSprite = partner;
        LocomoteToPoint2(dockPoint.x, dockPoint.y);
        break;
    case Entered(12):
        jumpMarker->SetDrawPoint(dockPoint, false);
        ResetDockingVariables0();
        mouthBall = MapFromUBall(4);
        contactBall = mouthBall;
        dockAngle = plan->scratch[kFacing];
        LookAtSprite1(partner);
        BounceDockToSprite2(jumpMarker.get(), -1);
        break;
    case Failed(12):
        SetupGoToStep(plan, Entered(12));
        return;
    case Entered(13):
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        TossSpriteWithPet2(nullptr, partner);
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The pet that starts (a1 1) invites the other and leads the wrestle (0); the other follows
// it (10). Either side is done once the wrestle's clean-up has cleared its engaged flag.
void PetSprite::PlanWrestlePet(PetPlanType* plan) {
    RunPairedPlayPlan(
        plan, {&PetSprite::wrestleEngaged, &PetSprite::WrestlePet2, kEventInviteWrestle, true});
}
