// The plans of a tired pet: sleeping on a bed or cushion, and two pets sleeping side by side.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanPartners.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Util.h"

#include <algorithm>
#include <cstdlib>

using namespace planpartners;

namespace {

// Scratch of sleepTogether: the rotation the first pet turns to before lying down.
constexpr int kTurnTo = 0;

// How long a pet waits for the bed someone holds.
constexpr int kLongestWaitSeconds = 10;

constexpr UAction kDeepSleep = 355, kLightSleep = 353;

} // namespace

// Steps: 0 wait, tired, while someone holds the bed (ten seconds at most); 1 walk to it;
// 2 dock onto it; 3 settle (half the time at once into 4); 4 sleep; 5 done. 6: the bed was
// lifted from under the pet, which tumbles off and waits for it again.
void PetSprite::PlanSleepOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* bed = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (IsHeld(bed)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        if (plan->a3 == 1) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
    }
    if (InRunningPhase(plan)) {
        if (!bed || IsSpriteInContainer1(bed)) {
            PlanFailure();
            return;
        }
        const int step = plan->stepIndex / 4;
        if ((step == 1 || step == 2) && IsHeld(bed)) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        if ((step == 3 || step == 4) && IsHeld(bed)) {
            SetupGoToStep(plan, Entered(6));
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        EyesTired();
        WaitAndWatchSprite3(bed, 1, false);
        break;
    case Succeeded(0):
        if (!IsHeld(bed))
            break;
        if (plan->secondsInStep > kLongestWaitSeconds) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(1):
        ResetLocomoteVariables0();
        PlayStartAt(10);
        LocomoteToSprite1(bed);
        break;
    case Entered(2):
        ResumeAt(plan, 0);
        SetShuffleSprite(bed, kShuffleAboveIfBelow);
        ResetDockingVariables0();
        SetContactSmoother(100);
        mouthBall = MapFromUBall(27);
        dockAngle = MyRotation();
        BounceDockToSprite2(bed, -1);
        break;
    case Failed(2):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(3):
        if (PercentChance(50)) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        ResumeAt(plan, 0);
        PlayPlanAction(plan, 349);
        break;
    case Entered(4):
        ResumeAt(plan, 0);
        PlayPlanAction(plan, plan->a1);
        break;
    case Entered(5):
        PlanDone(plan);
        return;
    case Entered(6):
        SetShuffleSpriteNull();
        ResetStack(2, 5);
        SupressNextAutoTransition();
        PlayPlanAction(plan, 390);
        break;
    case Succeeded(6):
        SetupGoToStep(plan, Entered(0));
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The pet that lies down first (a1 1) walks to a free spot, turns to the front, invites the
// other and sleeps (0 to 3); the one that joins (a1 0) watches, walks up and docks against
// the sleeper's side (10 to 14), giving up once the sleeper has got up. a2 1: deep sleep.
void PetSprite::PlanSleepTogether(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->target;
    const bool deep = plan->a2 == 1;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (Answers(plan)) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (InRunningPhase(plan) && FailsStandardCheck(other)) {
        PlanFailure();
        return;
    }
    // The joiner walks up and docks only while the other still lies there: one that has got
    // up again would be followed about for good.
    if (InRunningPhase(plan) && plan->stepIndex >= Entered(11) && plan->stepIndex < Entered(13) &&
        !RunsPlan(other, kPlanSleepTogether)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        const XTRect<int> screen = GetTheScreenRect();
        const int margin = 2 * bodyWidth;
        const int width = std::max(1, screen.right - screen.left - 2 * margin);
        const int height = std::max(1, screen.bottom - screen.top - 2 * margin);
        ResetLocomoteVariables0();
        PlayStartAt(25);
        LocomoteToPoint2(screen.left + margin + XRand() % width,
                         screen.top + margin + XRand() % height);
        break;
    }
    case Succeeded(0):
        if (std::abs(MyRotation()) <= 31) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        plan->scratch[kTurnTo] = -32 + XRand() % 65;
        break;
    case Entered(1):
        LookForward();
        BounceToRotation1(plan->scratch[kTurnTo]);
        break;
    case Failed(1):
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        InvitePet(other, deep ? kEventInviteSleepDeep : kEventInviteSleepLight);
        PlayPlanAction(plan, deep ? kDeepSleep : kLightSleep);
        break;
    case Entered(3):
    case Entered(14):
        PlanDone(plan);
        return;
    case Entered(10):
        EyesTired();
        PlayUAction4(1, false, other, plan->second, true);
        break;
    case Entered(11):
        ResetLocomoteVariables0();
        allowDiversion = 0;
        playStartAction = 1;
        facingTolerance = 32;
        reachDistance = bodyWidth;
        targetOffset = XTPoint<int>(0, -2 * bodyWidth);
        LocomoteToSprite1(other);
        break;
    case Entered(12): {
        ResumeAt(plan, 10);
        PetSprite* sleeper = PetOf(other);
        if (!sleeper) {
            PlanFailure();
            return;
        }
        // Either this pet's sphere 6 meets the sleeper's 7, or its 7 the sleeper's 6.
        const bool first = PercentChance(50);
        const int mine = MapFromUBall(first ? 6 : 7);
        const int theirs = sleeper->MapFromUBall(first ? 7 : 6);
        const int theirRotation = sleeper->MyRotation();
        jumpMarker->SetDrawPoint(ProjectPointGivenRotation(sleeper->GetBallPoint(theirs),
                                                           theirRotation, first ? 10 : -10, 0,
                                                           false),
                                 false);
        if ((first && theirRotation < 0) || (!first && theirRotation > 0))
            SetShuffleSprite(sleeper, kShuffleAboveIfBelow);
        else
            sleeper->SetShuffleSprite(this, kShuffleAboveIfBelow);
        ResetDockingVariables0();
        mouthBall = mine;
        contactBall = mine;
        dockTolerance = 20;
        dockAngle = -15 + XRand() % 31;
        BounceDockToSprite2(other, MapFromUBall(28));
        break;
    }
    case Failed(12):
        SetupGoToStep(plan, Entered(11));
        return;
    case Entered(13):
        PlayPlanAction(plan, deep ? kDeepSleep : kLightSleep);
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
