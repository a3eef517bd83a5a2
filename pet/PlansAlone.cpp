// The plans a pet carries out by itself: a cat's moment and climbing a wall of the screen.

#include "pet/PetSprite.h"

#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

namespace {

// Scratch of climbWall: the edge, then the screen rectangle the climb was planned on.
constexpr int kEdge = 0, kLeft = 1, kTop = 2, kRight = 3, kBottom = 4;

void RememberScreen(PetPlanType* plan) {
    const XTRect<int> screen = GetTheScreenRect();
    plan->scratch[kLeft] = screen.left;
    plan->scratch[kTop] = screen.top;
    plan->scratch[kRight] = screen.right;
    plan->scratch[kBottom] = screen.bottom;
}

bool ScreenChanged(const PetPlanType* plan) {
    const XTRect<int> screen = GetTheScreenRect();
    return screen.left != plan->scratch[kLeft] || screen.top != plan->scratch[kTop] ||
           screen.right != plan->scratch[kRight] || screen.bottom != plan->scratch[kBottom];
}

} // namespace

void PetSprite::PlanCatMoment(PetPlanType* plan) {
    RunOneStepPlan(plan, [this] { CatMoment0(); });
}

// Steps: 0 walk below the chosen edge (left, right or the top); 1 jump up and climb (a1 1:
// the nearest edge at once); 2 done, unless the pet knows better.
void PetSprite::PlanClimbWall(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    const bool nearestAtOnce = plan->a1 == 1;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        // Remembered here as well, so that the climb to the nearest edge checks it too.
        RememberScreen(plan);
        if (nearestAtOnce) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        constexpr EdgeName kEdges[] = {2, 1, 5};
        plan->scratch[kEdge] = kEdges[XRand() % 3];
    }
    if (InRunningPhase(plan) && ScreenChanged(plan)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        RememberScreen(plan);
        XTPoint<int> point;
        int low = -128, high = 128;
        const EdgeName edge =
            TryToTargetAnEdge6(plan->scratch[kEdge], true, &point, &low, &high, nullptr);
        if (edge == 0) {
            PlanFailure();
            return;
        }
        plan->scratch[kEdge] = edge;
        ResetLocomoteVariables0();
        facingMin = low;
        facingMax = high;
        PlayStartAt(50);
        LocomoteToPoint2(point.x, point.y);
        break;
    }
    case Entered(1):
        if (nearestAtOnce)
            JumpToClosestEdgeAndClimb0();
        else
            JumpToEdgeAndClimb2(plan->scratch[kEdge], false);
        break;
    case Entered(2):
        if (KnowsBetter(plan, plan->target)) {
            PlanFailure();
            return;
        }
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
