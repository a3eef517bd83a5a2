// Investigating a sprite: the pet walks up, watches it, may pounce on it and play with it,
// and comes to know it. A sprite seen within the last 13 hours is only noticed. The cursor
// is sniffed at and nuzzled instead.

#include "pet/PetSprite.h"

#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PlanSteps.h"

#include <algorithm>

namespace {

constexpr int64_t kHour = 3600;
constexpr int kSeenWithinHours = 13, kFamiliarityStepHours = 12;
constexpr int kFamiliarityStep = 50;
constexpr int kTooBig = 100; // adjective 6: cannot be picked up
constexpr int kMaxWalkSeconds = 29;
constexpr int kMaxPounceWalkSeconds = 60;

// Scratch: the nuzzle counter; where the cursor stood when the pet reached it.
constexpr int kCounter = 0, kCursorX = 1; // the cursor's place in 1 and 2

OrboSprite* Cursor() {
    return GetPenSprite(PenRole::Cursor);
}

// Kinds that are only noticed, never examined.
bool OnlyNoticed(OrboSprite* sprite) {
    const int kind = sprite->GetAdjValue(kAdjKind);
    return kind == 12 || kind == 23 || kind == 6;
}

} // namespace

// Steps: 0 walk up; 1 watch; 2 to 4 walk closer, pounce and play with it; 5 come to know it
// and end; 6 to 8 the cursor: walk to it, nuzzle it, sniff it.
void PetSprite::PlanInvestigateSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (!target) {
        PlanFailure();
        return;
    }
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kCounter] = 0;
        AttitudeType* attitude = GetAttitudeTowardsSprite(target, true);
        const bool seen =
            attitude && petshell::CalendarNow() - attitude->time < kSeenWithinHours * kHour;
        if (seen || OnlyNoticed(target)) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
    }
    OrboSprite* cursor = Cursor();
    const int step = plan->stepIndex / 4;
    if (plan->stepIndex % 4 == kPhaseRunning) {
        // The walk up to pounce gives up too: a toy at the screen's edge, where the pet
        // can't stand beside it, kept the pet walking for ever.
        if ((target != cursor && IsSpriteInContainer1(target)) ||
            (plan->secondsInPlan > kMaxWalkSeconds && (step == 0 || step == 6)) ||
            (step == 2 && plan->secondsInStep > kMaxPounceWalkSeconds)) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        playStartAction = 1;
        reachDistance = 2 * bodyWidth;
        LocomoteToSprite1(target);
        break;
    case Succeeded(0):
        if (target == cursor) {
            SetupGoToStep(plan, Entered(6));
            return;
        }
        break;
    case Entered(1): {
        if (PercentChance(MapBiorhythmToRange(kDriveFearfulness, 50, 0)) &&
            target->GetAdjValue(kAdjSize) < kTooBig && !GetSpriteHoldingSprite1(target)) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        ResumeAt(plan, 0);
        const UAction watch =
            PercentChance(MapBiorhythmToRange(kDriveFearfulness, 25, 75)) ? 366 : 365;
        WaitAndWatchSprite3(target, watch, true);
        break;
    }
    case Running(1):
        if (IsLocomotionTargetReached(target) != 1) {
            ResetStack(0, 5);
            GoBackToStep(plan, 0);
        }
        return;
    case Succeeded(1):
        if (PercentChance(50) && !GetSpriteHoldingSprite1(target))
            break;
        SetupGoToStep(plan, Entered(5));
        return;
    case Entered(2):
        ResetLocomoteVariables0();
        headTrackMode = 1;
        facingTolerance = 32;
        LocomoteToSprite1(target);
        break;
    case Succeeded(2):
        if (target->GetAdjValue(kAdjSize) == kTooBig) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        break;
    case Entered(3):
        ResumeAt(plan, 0);
        if (GetSpriteHoldingSprite1(target)) {
            GoBackToStep(plan, 0);
            return;
        }
        ResetDockingVariables0();
        PounceOnSprite1(target);
        break;
    case Failed(3):
        GoBackToStep(plan, 2);
        return;
    case Entered(4):
        ResumeAt(plan, 0);
        PlayPlanAction(plan, 129);
        break;
    case Running(4):
        if (!AmIAttachedToSprite1(target))
            SetupGoToStep(plan, Entered(5));
        return;
    case Entered(5): {
        if (AttitudeType* attitude = GetAttitudeTowardsSprite(target, true)) {
            const int64_t now = petshell::CalendarNow();
            if (now - attitude->time > kFamiliarityStepHours * kHour) {
                attitude->familiarity = std::min(100, attitude->familiarity + kFamiliarityStep);
                if (attitude->familiarity == 100 || PercentChance(50))
                    SetIKnowOfThisKindOfToy(target);
            }
            attitude->time = now;
        }
        PushEvent(kEventNotice, target, cursor, -1);
        PlanDone(plan);
        return;
    }
    case Entered(6):
        plan->target = cursor;
        WalkUpToCursor(cursor);
        break;
    case Succeeded(6):
        NoteSpritePlace(plan, cursor, kCursorX);
        break;
    case Entered(7):
        ResumeAt(plan, 6);
        NuzzleCursor(cursor);
        break;
    case Running(7):
        if (SpriteMovedSince(plan, cursor, kCursorX))
            SetupGoToStep(plan, Entered(5));
        return;
    case Failed(7):
        GoBackToStep(plan, 7);
        return;
    case Entered(8):
        if (++plan->scratch[kCounter] > 1) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        LookForward();
        EyeTrackSprite1(cursor);
        PlayUAction4(327, false, cursor, plan->second, true);
        break;
    case Running(8):
        if (SpriteMovedSince(plan, cursor, kCursorX)) {
            ResetStack(0, 5);
            GoBackToStep(plan, 6);
        }
        return;
    case Succeeded(8):
        if (plan->secondsInStep > 9 && PercentChance(50)) {
            SetupGoToStep(plan, Entered(5));
            return;
        }
        GoBackToStep(plan, 8);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
