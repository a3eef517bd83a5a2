// The plans of a pet in screen-saver mode: bringing a prop in from off the screen or taking
// the one it holds away, and idling near the middle of the screen.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XSprite.h"
#include "engine/XStage.h"
#include "orbo/PenLinks.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

#include <algorithm>

namespace {

// 100 in a prop's adjective 3: it stays on the screen.
constexpr EAdj kAdjProp = static_cast<EAdj>(3);
constexpr int kStays = 100;
// Beyond this many pixels past an edge a pet is well out of sight.
constexpr int kFarOff = 1000;
// The backyard keeps a pet that walked off for this many of the shell's counts.
constexpr int kBackyardCount = 20;

int RandomIn(int from, int to) {
    return from + XRand() % std::max(1, to - from);
}

} // namespace

// Sets off to a point far beyond a random edge of the screen.
void PetSprite::WalkOffTheScreen() {
    const XTRect<int> screen = GetTheScreenRect();
    XTPoint<int> away;
    if (PercentChance(50)) {
        away.x = RandomIn(screen.left, screen.right);
        away.y = PercentChance(50) ? screen.top - kFarOff : screen.bottom + kFarOff;
    } else {
        away.x = PercentChance(50) ? screen.left - kFarOff : screen.right + kFarOff;
        away.y = RandomIn(screen.top, screen.bottom);
    }
    ResetLocomoteVariables0();
    PlayStartAt(25);
    LocomoteToPoint2(away.x, away.y);
}

bool PetSprite::IsOffTheScreen() {
    return !stagerect::Overlap(GetDrawRect(), GetTheScreenRect());
}

// a1 1: walk off (0), come back with a new prop or stay in the backyard, carry it to the
// middle (1), drop it (2) and look at it (3). a1 0: walk off with the held prop (9) and give
// it back (10).
void PetSprite::PlanSSBringProp(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a1 == 0) {
            SetupGoToStep(plan, Entered(9));
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        WalkOffTheScreen();
        break;
    case Running(0):
        if (!IsOffTheScreen())
            break;
        if (PercentChance(70)) {
            OrboSprite* prop = GetNewSSProp();
            if (!prop) {
                PlanFailure();
                return;
            }
            plan->target = prop;
            SetupGoToStep(plan, Entered(1));
            return;
        }
        if (g_ShlGlobals)
            g_ShlGlobals->backyardCount = kBackyardCount;
        EnterBackyard(); // the pet and its goals go: nothing of the plan is touched after
        return;
    case Entered(1): {
        const XTPoint<int> centre = GetTheScreenRect().Center();
        ResetLocomoteVariables0();
        LocomoteToPoint2(RandomIn(centre.x - 100, centre.x + 101),
                         RandomIn(centre.y - 100, centre.y + 101));
        break;
    }
    case Entered(2):
        ResumeAt(plan, 3);
        DropSprite2(68, nullptr);
        break;
    case Entered(3):
        PushEvent(kEventNotice, plan->target, GetPenSprite(PenRole::Cursor), -1);
        PlanDone(plan);
        return;
    case Entered(9): {
        OrboSprite* prop = plan->target;
        if (!HoldsSprite(prop) || prop->GetAdjValue(kAdjProp) == kStays) {
            PlanFailure();
            return;
        }
        WalkOffTheScreen();
        break;
    }
    case Running(9):
        if (IsOffTheScreen()) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
        break;
    case Succeeded(9):
        SetupGoToStep(plan, Entered(9));
        return;
    case Entered(10):
        ReturnSSProp();
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 trot to somewhere near the middle, looking at the user; 1 a little display;
// 2 done.
void PetSprite::PlanSSIdle(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0): {
        const XTPoint<int> centre = GetTheScreenRect().Center();
        ResetLocomoteVariables0();
        run = 1;
        LocomoteToPoint2(RandomIn(centre.x - 200, centre.x + 201),
                         RandomIn(centre.y - 100, centre.y + 101));
        break;
    }
    case Running(0):
        LookAtUser();
        break;
    case Entered(1):
        PlayPlanAction(plan, PercentChance(50) ? 386 : 367);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
