// The plans of getting hold of a toy and the game of fetch: picking a toy up the way it
// lies, playing with one already caught, and fetching what the user or another pet throws,
// with a dog's teasing runs and its catches in the air.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/CursorSprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kTooBig = 100;                      // adjective 6: cannot be picked up
constexpr EAdj kAdjFlies = static_cast<EAdj>(28); // 50 and above: the toy flies when thrown
constexpr int kFlies = 50;
constexpr UAction kMouthGrip = 76, kPawGrip = 78;
constexpr int kWalkSeconds = 60; // the longest walk to a toy to pick up

// Scratch of playFetch: the tease flag, the invitation counter, where the toy and the
// thrower were when last looked at.
constexpr int kTease = 0, kCounter = 1, kToyX = 2, kToyY = 3, kThrowerX = 4, kThrowerY = 5;
// Beyond this the thrower is too far off to chase a teasing dog.
constexpr int kFarThrower = 199;
// The held toy shaken this fast makes a dog beg.
constexpr int kShaken = 101;
constexpr int kSlowToy = 5;
constexpr int kCatchFrames = 7; // how far ahead a catch in the air aims

} // namespace

// Steps: 0 walk to it (a still toy the walk aligns with is taken by a blend, step 1); 2 dock
// and 3 pick it up when it lies still, 4 pounce and 5 pick it up from under the paw when it
// rolls; 9 done.
void PetSprite::PlanPickUpSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (!target || target->GetAdjValue(kAdjSize) == kTooBig) {
            PlanFailure();
            return;
        }
    }
    if (InRunningPhase(plan)) {
        OrboSprite* holder = GetSpriteHoldingSprite1(target);
        // A toy the walk never reaches (lying at the screen's edge, where the pet can't
        // stand beside it) would keep the pet walking for ever: it gives up.
        if (IsSpriteInContainer1(target) || (holder && holder != this) ||
            (plan->stepIndex / 4 == 0 && plan->secondsInStep > kWalkSeconds)) {
            PlanFailure();
            return;
        }
    }
    const auto pickUp = [&](UAction grip) {
        ResumeAt(plan, 0);
        ResetPickUpVariables0();
        if (plan->a1 >= 0)
            attachMode = plan->a1;
        PickUpSprite4(target, grip, nullptr, plan->a2 == 1);
    };
    switch (plan->stepIndex) {
    case Entered(0):
        if (HoldsInMouth(target)) {
            SetupGoToStep(plan, Entered(9));
            return;
        }
        if (HoldsSprite(target) && GetShiftBall() == MapFromUBall(20)) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        DetachSprites();
        ResetLocomoteVariables0();
        PlayStartAt(10);
        gait = 1;
        headTrackMode = 1;
        LocomoteToSprite1(target);
        break;
    case Running(0):
        if (blendAligned == 1 && GetSpriteSpeed1(target) == 0) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        break;
    case Succeeded(0):
        SetupGoToStep(plan, Entered(GetSpriteSpeed1(target) < 6 ? 2 : 4));
        return;
    case Entered(1):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        attachOnDock = 1;
        BlendDockToSprite1(target);
        break;
    case Entered(2):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        dockAction = 65;
        BounceDockToSprite2(target, -1);
        break;
    case Entered(3):
        pickUp(67);
        break;
    case Entered(4):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        PounceOnSprite1(target);
        break;
    case Entered(5):
        pickUp(AmIADog() && IsThisADogLieDownNeutral(GetCurNeutralPos()) ? 77 : kMouthGrip);
        break;
    case Succeeded(1):
    case Succeeded(3):
    case Succeeded(5):
        SetupGoToStep(plan, Entered(9));
        return;
    case Failed(1):
    case Failed(2):
    case Failed(4):
        GoBackToStep(plan, 0);
        return;
    case Entered(9):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// a1 the play action. Steps: 0 take the toy in the paws; 1 play; 2 done unless the pet
// knows better.
void PetSprite::PlanPlayWithCapturedSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (HoldsSprite(toy) && GetShiftBall() == MapFromUBall(20)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
    }
    // Once in the paws, losing the toy ends the play; while it is being taken it is not
    // held yet.
    if (InRunningPhase(plan) && plan->stepIndex > Entered(1) && !HoldsSprite(toy)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetPickUpVariables0();
        pickupBall = MapFromUBall(20);
        PickUpSprite4(toy, kPawGrip, nullptr, false);
        break;
    case Entered(1):
        PlayPlanAction(plan, plan->a1);
        break;
    case Entered(2):
        if (KnowsBetter(plan, toy)) {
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

// Target the toy, second who throws it (the cursor or another pet).
// Steps: 0 to 2 wait by the thrower, asking and begging; 3 run after the thrown toy (4 the
// catch on the run, 12 and 13 pounce and pick it up); 5 bring it back; 6 give it; 7 wait
// for the next throw; 8 to 11 a dog's tease: show the toy, snatch it, run off, watch; 14
// to 17 under a flying toy: follow it, wait, leap for it, look after a miss; 18 done.
void PetSprite::PlanPlayFetch(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* toy = plan->target;
    OrboSprite* thrower = plan->second;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kTease] = AmIADog() && PercentChance(20);
        if (!toy || toy->GetAdjValue(kAdjSize) == kTooBig) {
            PlanFailure();
            return;
        }
        LookAtSprite1(toy);
        if (!thrower || GetSpriteHoldingSprite1(toy) != thrower) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
    }
    if (InRunningPhase(plan) && IsSpriteInContainer1(toy)) {
        PlanFailure();
        return;
    }
    OrboSprite* holder = GetSpriteHoldingSprite1(toy);
    const bool throwerHolds = thrower && holder == thrower;
    const bool iHold = HoldsSprite(toy);
    const auto invite = [&] { InvitePet(thrower, kEventInviteFetch); };
    const auto askingAction = [&] { return HandleCallbacks(CallbackType::isAdult, 0) ? 358 : 359; };
    const auto endOrOn = [&](int seconds) {
        if (plan->secondsInPlan > seconds &&
            PercentChance(MapBiorhythmToRange(kDriveIndependence, 3, 8))) {
            PlanDone(plan);
            return true;
        }
        return false;
    };
    const auto rememberPlaces = [&] {
        NoteSpritePlace(plan, toy, kToyX);
        NoteSpritePlace(plan, thrower, kThrowerX);
    };
    switch (plan->stepIndex) {
    case Entered(0):
        if (iHold) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        ResetLocomoteVariables0();
        reachDistance = 2 * bodyWidth;
        LocomoteToSprite1(toy);
        PushUAction(79);
        break;
    case Running(0):
        if (!throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    case Entered(1):
        ResumeAt(plan, 0);
        LookAtSprite1(toy);
        PlayUAction4(askingAction(), true, toy, thrower, true);
        break;
    case Running(1):
        if (!IsLocomotionTargetReached(toy)) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        if (!throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(3));
            return;
        }
        if (AmIADog() && GetSpriteSpeed1(toy) >= kShaken) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Succeeded(1):
        invite();
        if (throwerHolds) {
            ResetStack(1, 5);
            GoBackToStep(plan, 1);
            return;
        }
        break;
    case Entered(2):
        PushDogAction(324);
        break;
    case Running(2):
        if (!throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    case Succeeded(2):
        ResetStack(1, 5);
        GoBackToStep(plan, 0);
        return;
    case Entered(3):
        if (iHold) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        if (toy->GetAdjValue(kAdjFlies) >= kFlies && GetSpriteSpeed1(toy) > 0) {
            SetupGoToStep(plan, Entered(14));
            return;
        }
        ResetLocomoteVariables0();
        runIfTargetMoves = 1;
        maxTargetSpeed = -1;
        gait = 2;
        LocomoteToSprite1(toy);
        break;
    case Running(3):
        if (catchAction != -1) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        if (throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(0));
            return;
        }
        if (holder) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(5));
            return;
        }
        if (GetSpriteSpeed1(toy) < kSlowToy) {
            gait = 0; // the toy has settled: the walk may arrive now
            maxTargetSpeed = kSlowToy;
        }
        break;
    case Succeeded(3):
        SetupGoToStep(plan, Entered(12));
        return;
    case Entered(4):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        SkidorJumpDockToSprite2(toy, catchAction);
        break;
    case Running(4):
        if (throwerHolds) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        break;
    case Succeeded(4):
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        if (endOrOn(15))
            return;
        break;
    case Failed(4):
        ResetStack(1, 5);
        GoBackToStep(plan, 0);
        return;
    case Entered(5):
        ResetLocomoteVariables0();
        needStep = 1;
        facingTolerance = 64;
        reachDistance = bodyWidth;
        LocomoteToSprite1(thrower);
        PushUAction(79);
        break;
    case Succeeded(5):
        if (iHold) {
            if (plan->scratch[kTease] && PercentChance(50)) {
                // The tease measures the thrower's moves from here.
                rememberPlaces();
                SetupGoToStep(plan, Entered(8));
                return;
            }
            break;
        }
        plan->scratch[kCounter] = 0;
        ResetStack(1, 5);
        SetupGoToStep(plan, Entered(7));
        return;
    case Entered(6):
        if (!iHold) {
            SetupGoToStep(plan, Entered(7));
            return;
        }
        if (IsThisAPet(thrower))
            ThrowSprite1(69);
        else
            DropSprite2(68, nullptr);
        break;
    case Succeeded(6):
        if (endOrOn(15))
            return;
        if (plan->scratch[kTease]) {
            rememberPlaces();
            SetupGoToStep(plan, Entered(8));
            return;
        }
        plan->scratch[kCounter] = 0;
        break;
    case Entered(7): {
        NoteSpritePlace(plan, toy, kToyX);
        UAction action = 3;
        if (PercentChance(20))
            action = 367;
        else if (PercentChance(50))
            action = askingAction();
        PlayUAction4(action, true, toy, thrower, true);
        break;
    }
    case Running(7): {
        if (throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(0));
            return;
        }
        const XTPoint<int> was(plan->scratch[kToyX], plan->scratch[kToyY]);
        if (pen::RoundedDistance(GetSpriteLocation1(toy), was) <= bodyWidth)
            break; // not thrown yet
        if (!holder) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        // Another pet fetching it is let be; anyone else has taken it away.
        PetSprite* pet = IsThisAPet(holder) ? dynamic_cast<PetSprite*>(holder) : nullptr;
        const PetGoalType* goal = pet ? pet->GetCurrentActiveGoal() : nullptr;
        if (!goal || goal->name != kGoalPlayFetch) {
            PlanFailure();
            return;
        }
        break;
    }
    case Succeeded(7):
        invite();
        if (++plan->scratch[kCounter] > 1 &&
            PercentChance(MapBiorhythmToRange(kDriveIndependence, 25, 75))) {
            SetupGoToStep(plan, Entered(18));
            return;
        }
        GoBackToStep(plan, 7);
        return;
    case Entered(8):
        PlayDogAction4(329, true, toy, thrower);
        break;
    case Running(8): {
        const bool toyLiesStill = !SpriteMovedSince(plan, toy, kToyX);
        if (!throwerHolds && (iHold || toyLiesStill)) {
            const bool throwerStays = !SpriteMovedSince(plan, thrower, kThrowerX);
            if (throwerStays || GetDistanceToSprite1(thrower) > kFarThrower) {
                if (PercentChance(5)) {
                    SetupGoToStep(plan, Entered(18));
                    return;
                }
                break;
            }
            // The thrower comes for the toy: run off with it, or snatch it first.
            if (iHold) {
                SetupGoToStep(plan, Entered(10));
                return;
            }
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(9));
            return;
        }
        ResetStack(1, 5);
        SetupGoToStep(plan, Entered(0));
        return;
    }
    case Entered(9):
        ResetPickUpVariables0();
        PickUpSprite4(toy, 67, nullptr, false);
        break;
    case Failed(9):
        GoBackToStep(plan, 0);
        return;
    case Entered(10): {
        XTPoint<int> corner = GetSpriteLocation1(this);
        TargetACornerToAvoidSprite(thrower, &corner);
        ResetLocomoteVariables0();
        run = 1;
        lookAtSprite = thrower;
        LocomoteToPoint2(corner.x, corner.y);
        break;
    }
    case Entered(11):
        WaitAndWatchSprite3(thrower, 1, true);
        break;
    case Running(11):
        if (GetDistanceToSprite1(thrower) < 2 * bodyWidth) {
            if (PercentChance(50)) {
                plan->scratch[kTease] = 0; // gives the toy back
                SetupGoToStep(plan, Entered(5));
            } else {
                SetupGoToStep(plan, Entered(10));
            }
            return;
        }
        break;
    case Succeeded(11):
        plan->scratch[kTease] = 0;
        SetupGoToStep(plan, Entered(5));
        return;
    case Entered(12):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        PounceOnSprite1(toy);
        break;
    case Failed(12):
        GoBackToStep(plan, 0);
        return;
    case Entered(13):
        ResetPickUpVariables0();
        PickUpSprite4(toy, kMouthGrip, nullptr, false);
        break;
    case Running(13):
        if (!iHold) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        break;
    case Succeeded(13):
        SetupGoToStep(plan, Entered(5));
        return;
    case Failed(13):
        GoBackToStep(plan, 0);
        return;
    case Entered(14): {
        const XTRect<int> screen = GetTheScreenRect();
        const int low = screen.left + 2 * bodyWidth, high = screen.right - 2 * bodyWidth;
        const int x = low < high ? rand2(low, high) : screen.Center().x;
        const int y = GetSpriteLocation1(toy).y + bodyWidth;
        ResetLocomoteVariables0();
        run = 1;
        allowDiversion = 0;
        lookAtSprite = toy;
        LocomoteToPoint2(x, y);
        break;
    }
    case Running(14):
        if (GetSpriteSpeed1(toy) <= 0) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    case Entered(15):
        WaitAndWatchSprite3(toy, 28, false);
        break;
    case Running(15): {
        if (GetSpriteSpeed1(toy) <= 0) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(3));
            return;
        }
        const XTPoint<int> me = GetSpriteLocation1(this), it = GetSpriteLocation1(toy);
        const int dy = me.y - it.y;
        if (dy < 2 * bodyWidth && std::abs(me.x - it.x) < bodyWidth &&
            GetCurNeutralPos() == MapFromUNeutral(11)) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(16));
            return;
        }
        if (dy > 2 * bodyWidth || dy < 25) {
            SetupGoToStep(plan, Entered(14));
            return;
        }
        if (throwerHolds) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(0));
            return;
        }
        break;
    }
    case Succeeded(15):
        GoBackToStep(plan, 15);
        return;
    case Entered(16): {
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        const XTPoint<int> now = toy->GetHistoryIntPoint(0);
        const XTPoint<int> before = toy->GetHistoryIntPoint(1);
        const XTPoint<int> at = GetSpriteLocation1(toy);
        const XTPoint<int> previous(at.x - (now.x - before.x), at.y - (now.y - before.y));
        targetPoint = GetExtrapolatedFuturePoint(kCatchFrames, at, previous);
        SkidorJumpDockToSprite2(toy, 49);
        break;
    }
    case Running(16):
        if (throwerHolds) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        break;
    case Succeeded(16):
        if (KnowsBetter(plan, toy)) {
            PlanFailure();
            return;
        }
        if (endOrOn(15))
            return;
        SetupGoToStep(plan, Entered(5));
        return;
    case Failed(16):
        SetupGoToStep(plan, Entered(17));
        return;
    case Entered(17):
        WaitAndWatchSprite3(toy, 1, false);
        break;
    case Succeeded(17):
        SetupGoToStep(plan, Entered(14));
        return;
    case Entered(18):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
