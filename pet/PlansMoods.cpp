// The plans of a pet's moods when it is on its own: feeling lonely until someone turns up,
// marking its territory, and running away from what frightens it.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/CursorSprite.h"

#include <cstdlib>

namespace {

// Scratch of lonely: the sad rounds played, and whether another pet was out at the start.
constexpr int kSadRounds = 0, kOtherPetAtStart = 1;
// The user counts as back when the cursor moved within this many frames.
constexpr int kCursorJustMoved = 10;

// Scratch of markTerritory: the point, then the sniffing time in seconds.
constexpr int kPointX = 0, kPointY = 1, kSniffSeconds = 2;
constexpr int kNarrowScreen = 200, kMarkMargin = 100;
constexpr int kFreshMark = 100;

// Scratch of runAwayFromSprite: the watching action.
constexpr int kWatchAction = 0;
constexpr int kPanicLocoSound = 27, kFleeLocoSound = 16;
constexpr int kRunAwaySeconds = 10;

} // namespace

// Steps: 0 turn nearly to the front; 1 sigh sadly until the user moves the cursor or a pet
// comes out; 2 greet whoever came; 3 the lonely goal follows them.
void PetSprite::PlanLonely(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kSadRounds] = 0;
        plan->scratch[kOtherPetAtStart] = GetOtherPetSprite(this, kTypeNone) != nullptr;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        const int facing = rand2(-10, 10);
        if (std::abs(NormalizeAngleFunc(MyRotation() - facing)) <= 25) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        LookForward();
        BounceToRotation1(facing);
        break;
    }
    case Failed(0):
        GoBackToStep(plan, 0);
        return;
    case Entered(1):
        EyesSad();
        PlayPlanAction(plan, 383);
        break;
    case Running(1): {
        OrboSprite* found = nullptr;
        if (g_CursorSprite && g_CursorSprite->GetIdleFrames() < kCursorJustMoved)
            found = g_CursorSprite;
        else if (!plan->scratch[kOtherPetAtStart])
            found = GetOtherPetSprite(this, kTypeNone);
        if (found) {
            plan->target = found;
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    }
    case Succeeded(1):
        if (++plan->scratch[kSadRounds] < 3 || PercentChance(75)) {
            GoBackToStep(plan, 1);
            return;
        }
        PlanFailure();
        return;
    case Entered(2):
        PlayPlanAction(plan, 386);
        if (plan->target == g_CursorSprite)
            LookAtUser();
        else
            LookAtSprite1(plan->target);
        EyesNormal();
        break;
    case Entered(3):
        if (PetGoalType* goal = GetCurrentActiveGoal())
            goal->target = plan->target;
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to the strongest mark (or a fresh spot); 1 sniff about it for 1 to 10
// seconds; 2 leave a mark of full strength; 3 done.
void PetSprite::PlanMarkTerritory(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        XTPoint<int> point;
        if (!GetStrongestTerritoryMarking(&point)) {
            const XTRect<int> screen = GetTheScreenRect();
            if (screen.Width() < kNarrowScreen || screen.Height() < kNarrowScreen)
                point = screen.Center();
            else
                point = XTPoint<int>(rand2(screen.left + kMarkMargin, screen.right - kMarkMargin),
                                     rand2(screen.top + kMarkMargin, screen.bottom - kMarkMargin));
        }
        plan->scratch[kPointX] = point.x;
        plan->scratch[kPointY] = point.y;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        gait = 4;
        allowDiversion = 0;
        PlayStartAt(25);
        LocomoteToPoint2(plan->scratch[kPointX], plan->scratch[kPointY]);
        LookForward();
        break;
    case Entered(1):
        plan->framesInPlan = 0;
        plan->secondsInPlan = 0;
        plan->scratch[kSniffSeconds] = rand2(1, 10);
        ResetLocomoteVariables0();
        gait = 4;
        allowDiversion = 0;
        maxTargetSpeed = -1; // sniffs about the spot: the walk never arrives
        LocomoteToPoint2(plan->scratch[kPointX], plan->scratch[kPointY]);
        break;
    case Running(1):
        if (plan->secondsInPlan >= plan->scratch[kSniffSeconds]) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Entered(2):
        if (KnowsBetter(plan, plan->target)) {
            PlanFailure();
            return;
        }
        SetTerritoryMarking(GetSpriteLocation1(this), kFreshMark);
        PlayUAction4(345, true, plan->target, plan->second, true);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// a1 1 when panicked. Steps: 0 watch (or flee at once when near); 1 run to the corner away
// from it; 2 watch it from there. Done once it is put away, or after ten seconds unless a
// pet still chases.
void PetSprite::PlanRunAwayFromSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan)) {
        bool over = IsSpriteInContainer1(target);
        if (!over && plan->secondsInPlan > kRunAwaySeconds) {
            const PetGoalType* chase = nullptr;
            if (auto* pet = IsThisAPet(target) ? dynamic_cast<PetSprite*>(target) : nullptr)
                chase = pet->GetCurrentActiveGoal();
            over = !chase || chase->name != kGoalChaseSprite;
        }
        if (over) {
            PlanDone(plan);
            return;
        }
    }
    const bool near = target && GetDistanceToSprite1(target) < 2 * bodyWidth;
    switch (plan->stepIndex) {
    case Entered(0): {
        constexpr UAction kCatWatches[] = {27, 26, 1};
        plan->scratch[kWatchAction] = AmIACat() ? kCatWatches[XRand() % 3] : 1;
        if (near || PercentChance(70)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        PlayPlanAction(plan, 364);
        break;
    }
    case Running(0):
        if (near) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(1));
            return;
        }
        break;
    case Entered(1): {
        ResetStack(1, 5);
        XTPoint<int> corner = GetSpriteLocation1(this);
        TargetACornerToAvoidSprite(target, &corner);
        ResetLocomoteVariables0();
        gait = 8;
        lookAtSprite = target;
        locoSound = plan->a1 == 1 && AmIADog() ? kPanicLocoSound : kFleeLocoSound;
        LocomoteToPoint2(corner.x, corner.y);
        PushUAction(82);
        break;
    }
    case Running(1):
        // The first second's panic is over.
        if (plan->secondsInStep > 1) {
            if (locoSound == kPanicLocoSound)
                locoSound = kFleeLocoSound;
            plan->a1 = 0;
        }
        break;
    case Entered(2):
        plan->a1 = 0;
        WaitAndWatchSprite3(target, plan->scratch[kWatchAction], false);
        break;
    case Running(2):
        if (near) {
            ResetStack(1, 5);
            GoBackToStep(plan, 0);
            return;
        }
        break;
    case Succeeded(2):
        GoBackToStep(plan, 2);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
