// The plans of getting onto or against things: riding a moving toy, sharpening claws on a
// scratching post or the shelf, and sitting on top of an object.

#include "pet/PetSprite.h"

#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"

#include <algorithm>

namespace {

// Scratch of rideOnSprite: the failed rides.
constexpr int kFailedRides = 0;
constexpr int kTooSlowToRide = 4;

// Scratch of sharpenClaws and sitOnSprite: the target's rectangle as the walk set off, then
// the side or edge chosen and sitOnSprite's jumped flag.
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kEdge = 4, kJumped = 5;
constexpr EdgeName kLeftSide = 6;
constexpr int kScratchingPost = 16; // adjective 1
constexpr int kClawReach = 20;      // the claws rake this far below the top, and at most this
                                    // far above the bottom

void RememberRect(PetPlanType* plan, const XTRect<int>& r) {
    plan->scratch[kLeft] = r.left;
    plan->scratch[kTop] = r.top;
    plan->scratch[kRight] = r.right;
    plan->scratch[kBottom] = r.bottom;
}

XTRect<int> RememberedRect(const PetPlanType* plan) {
    return XTRect<int>(plan->scratch[kLeft], plan->scratch[kTop], plan->scratch[kRight],
                       plan->scratch[kBottom]);
}

} // namespace

// Steps: 0 run to meet the toy until a catch is chosen (a toy that slows down first is not
// worth it); 1 jump on and ride (a failed ride tries again once for sure, then at even
// chance); 2 done.
void PetSprite::PlanRideOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kFailedRides] = 0;
    }
    if (InRunningPhase(plan) && (!target || IsSpriteInContainer1(target) || IsHeld(target))) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        gait = 3;
        maxTargetSpeed = -1;
        LocomoteToSprite1(target);
        break;
    case Running(0):
        if (catchAction != -1) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        if (GetSpriteSpeed1(target) <= kTooSlowToRide) {
            PlanFailure();
            return;
        }
        break;
    case Succeeded(0):
        PlanFailure(); // arrived without a catch: nothing to ride
        return;
    case Entered(1):
        if (KnowsBetter(plan, target)) {
            PlanFailure();
            return;
        }
        ResumeAt(plan, 0);
        RideOnSprite1(target);
        break;
    case Failed(1):
        if (++plan->scratch[kFailedRides] < 2 || PercentChance(50)) {
            GoBackToStep(plan, 0);
            return;
        }
        PlanFailure();
        return;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to one side of the post (or shelf); 1 dock with the front paw at the claw
// point; 2 scratch; 3 notice it and end. A moved post starts it over.
void PetSprite::PlanSharpenClawsOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan)) {
        if (!target || (target != g_ShelfSprite && IsSpriteInContainer1(target))) {
            PlanFailure();
            return;
        }
        const XTRect<int> now = GetSpriteDrawRect1(target), was = RememberedRect(plan);
        if (now.left != was.left || now.right != was.right || now.top != was.top) {
            ResetStack(1, 5);
            GoBackToStep(plan, 0);
            return;
        }
    }
    const bool leftSide = plan->scratch[kEdge] == kLeftSide;
    switch (plan->stepIndex) {
    case Entered(0): {
        const XTRect<int> r = GetSpriteDrawRect1(target);
        RememberRect(plan, r);
        XTPoint<int> point;
        int low = -128, high = 128;
        const EdgeName side = TryToTargetAnEdge6(8, false, &point, &low, &high, target);
        if (side == 0) {
            PlanFailure();
            return;
        }
        plan->scratch[kEdge] = side;
        const int x = side == kLeftSide ? r.left - bodyWidth : r.right + bodyWidth;
        ResetLocomoteVariables0();
        facingMin = low;
        facingMax = high;
        PlayStartAt(50);
        lookAtSprite = target;
        LocomoteToPoint2(x, r.bottom);
        break;
    }
    case Entered(1): {
        SetShuffleSprite(target, kShuffleAboveIfBelow);
        const XTRect<int> r = GetSpriteDrawRect1(target);
        XTPoint<int> claw;
        if (target->GetAdjValue(kAdjKind) == kScratchingPost)
            claw.x = target->GetDrawPoint().x + (leftSide ? -10 : 10);
        else
            claw.x = leftSide ? r.left : r.right;
        claw.y = r.top + kClawReach;
        const int angle = leftSide ? -64 : 64;
        XTPoint<int> at =
            GetBallPointIfBallAlignsAt(MapFromUBall(6), MapFromUBall(4), claw, 66, angle);
        at.y = std::max(at.y, r.bottom - kClawReach);
        jumpMarker->SetDrawPoint(at, false);
        ResetDockingVariables0();
        mouthBall = MapFromUBall(4);
        dockAngle = angle;
        BounceDockToSprite2(jumpMarker.get(), -1);
        break;
    }
    case Failed(1):
        GoBackToStep(plan, 1);
        return;
    case Entered(2):
        PlayUAction4(346, true, target, plan->second, true);
        break;
    case Entered(3):
        PushEvent(kEventNotice, target, g_CursorSprite, -1);
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk below an edge of it; 1 jump up; 2 sit on it; 3 done. A moved object starts
// the walk over.
void PetSprite::PlanSitOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kJumped] = 0;
    }
    if (InRunningPhase(plan) &&
        (!target || (target != g_ShelfSprite && IsSpriteInContainer1(target)))) {
        PlanFailure();
        return;
    }
    const auto rectMoved = [&] { return GetSpriteDrawRect1(target) != RememberedRect(plan); };
    switch (plan->stepIndex) {
    case Entered(0): {
        RememberRect(plan, GetSpriteDrawRect1(target));
        XTPoint<int> point;
        int low = -128, high = 128;
        const EdgeName edge = TryToTargetAnEdge6(8, true, &point, &low, &high, target);
        if (edge == 0) {
            PlanFailure();
            return;
        }
        plan->scratch[kEdge] = edge;
        ResetLocomoteVariables0();
        facingMin = low;
        facingMax = high;
        PlayStartAt(50);
        lookAtSprite = target;
        LocomoteToPoint2(point.x, point.y);
        break;
    }
    case Running(0):
    case Running(1):
        if (rectMoved()) {
            GoBackToStep(plan, 0);
            return;
        }
        break;
    case Entered(1):
        SetShuffleSprite(target, kShuffleAboveIfBelow);
        // Set before the jump: a body that lands at once goes on to sit in this call.
        plan->scratch[kJumped] = 1;
        JumpToSprite2(target, plan->scratch[kEdge]);
        break;
    case Entered(2):
        if (!plan->scratch[kJumped] || KnowsBetter(plan, target)) {
            PlanFailure();
            return;
        }
        plan->scratch[kJumped] = 0;
        SitOnSprite1(target);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
