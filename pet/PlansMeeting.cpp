// Meeting another: defending a toy from the pet that took it, following a sprite, and the
// two sides of getting face to face (the one that approaches and the one that waits).

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Util.h"

#include <cstdlib>

namespace {

constexpr int kSniffDistance = -2;    // a3 of face to face: the sniffing position
constexpr int kStopAtContact = 99;    // a3 above it: the approach ends once in contact
constexpr int kBusyFramesAllowed = 6; // frames the approaching pet may spend on another plan
constexpr int kWatchTries = 4;
// The waiting side turns from a near screen edge unless what follows is this plan.
constexpr int kEdgeTurnExempt = 2;
constexpr int kFollowWatchSeconds = 6;

// Scratch: face to face's counter; follow's duration in seconds.
constexpr int kCounter = 0;
constexpr int kDuration = 0;

// The difference is normalized before its size is taken, so two headings on either side of the
// wrap still count as close. A difference equal to the tolerance passes.
bool Within(int angle, int of, int tolerance) {
    return std::abs(NormalizeAngleFunc(angle - of)) <= tolerance;
}

} // namespace

// Steps: 0 tug of war with the plan's second sprite; 1 done. When there is nobody to tug with, the
// plan ends as done rather than failed.
void PetSprite::PlanDefendToy(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0): {
        // The cast gives null both for an empty second and for a sprite that is no ScriptSprite,
        // so one test covers both.
        auto* taker = dynamic_cast<ScriptSprite*>(plan->second.Get());
        if (!taker || !taker->GetShiftSprite()) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        TugOfWarWithSprite1(plan->second);
        break;
    }
    case Entered(1):
        PlanDone(plan);
        return;
    default:
        break;
    }
    // The type was copied on entry, so this call gets the plan's type as it was before the step
    // ran.
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to the target; 1 watch it while it stays within reach. The plan lasts
// 10 to 20 seconds.
void PetSprite::PlanFollowSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a3 == 1)
            InvitePet(target, kEventInviteFollow);
        // Drawn once and kept in scratch, so going back to the walk does not lengthen the plan.
        // With 12 drawn, the first running frame at 12 seconds or more ends it.
        plan->scratch[kDuration] = rand2(10, 20);
    }
    if (!target) {
        PlanFailure();
        return;
    }
    if (plan->stepIndex % 4 == kPhaseRunning) {
        if (IsSpriteInContainer1(target)) {
            PlanFailure();
            return;
        }
        if (plan->secondsInPlan >= plan->scratch[kDuration]) {
            PlanDone(plan);
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingTolerance = 32;
        // An a1 of -1 keeps the reach left by the reset; any other value, 0 included, replaces it.
        if (plan->a1 != -1)
            reachDistance = plan->a1;
        // Only a walk begun in the plan's first second can get the start action, and then half the
        // time; later walks after a straying target go without it.
        playStartAction = plan->secondsInPlan == 0 && PercentChance(50) ? 1 : 0;
        LocomoteToSprite1(target);
        break;
    case Entered(1):
        // A follow suspended during the watch starts over with the walk, as the target may have
        // moved meanwhile.
        ResumeAt(plan, 0);
        WaitAndWatchSprite3(target, plan->a2, true);
        break;
    case Running(1):
        if (IsLocomotionTargetReached(target) != 1)
            GoBackToStep(plan, 0);
        return;
    case Succeeded(1): {
        auto* pet = dynamic_cast<PetSprite*>(target);
        // True when the target is a pet that is itself at the watching step of a follow plan. Then
        // neither needs to wait and the plan ends at once; otherwise a watch that ended after 4
        // seconds is repeated, and one of 6 is enough.
        const bool together = pet && pet->goals[0].plan.type == kPlanFollowSprite &&
                              pet->goals[0].plan.stepIndex / 4 == 1;
        if (!together && plan->secondsInStep < kFollowWatchSeconds) {
            GoBackToStep(plan, 1);
            return;
        }
        PlanDone(plan);
        return;
    }
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps of the approaching side: 0 walk up; 1 watch until the other stands in contact;
// 5 walk to the spot before its nose; 6 dock there; 7 done. Of the waiting side: 10 come on
// screen; 11 walk near; 12 turn; 13 wait to be contacted; 14 done.
void PetSprite::PlanGetFaceToFace(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        ResetStack(0, 5);
        plan->scratch[kCounter] = 0;
        // An a1 of 0 picks the waiting side, which begins at step 10; any other value leaves the
        // pet on the approaching side.
        if (plan->a1 == 0) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (plan->stepIndex % 4 == kPhaseRunning && FailsStandardCheck(other)) {
        PlanFailure();
        return;
    }
    // The waiting side's jump to step 10 returns before this test, so a null target is caught on
    // the next call. Below here the steps can use the target unchecked.
    if (!other) {
        PlanFailure();
        return;
    }
    auto* otherPet = dynamic_cast<PetSprite*>(other);
    // Shared by both sides: the approaching pet comes within one body width, the waiting one stops
    // at two. The settings follow the reset so that it can't undo them.
    const auto walkUp = [&](int reach) {
        if (GetRelationshipTowardsPet(other) == kRelationshipEnemy)
            EyesMean();
        ResetLocomoteVariables0();
        allowDiversion = 0;
        facingTolerance = 32;
        reachDistance = reach;
        LocomoteToSprite1(other);
    };
    switch (plan->stepIndex) {
    case Entered(0):
        walkUp(bodyWidth);
        break;
    case Entered(1):
        SetHeadTrackAcuteness(4);
        WaitAndWatchSprite3(other, 1, false);
        break;
    // The counter rises only when a watch runs out, in the succeeded phase. After the fourth, the
    // next running frame fails the plan unless the other is a contactee by then.
    case Running(1):
        if (GetPetCurrentState1(other) == kStateContactee) {
            ResetStack(1, 5);
            if (plan->a3 > kStopAtContact)
                PlanDone(plan);
            else
                SetupGoToStep(plan, Entered(5));
        } else if (plan->scratch[kCounter] >= kWatchTries) {
            PlanFailure();
        }
        return;
    case Succeeded(1):
        ++plan->scratch[kCounter];
        GoBackToStep(plan, 1);
        return;
    case Entered(5): {
        XTPoint<int> spot =
            otherPet ? otherPet->GetNosePointIfFacingForward() : GetSpriteLocation1(other);
        // For sniffing, a3 is a marker and not a length, so 10 is used in its place. Otherwise a3
        // itself is the distance ahead of the nose: 40 puts the spot 40 out along the other's
        // rotation.
        ProjectPoint(spot, GetSpriteRotation1(other), plan->a3 == kSniffDistance ? 10 : plan->a3);
        jumpMarker->SetDrawPoint(spot, false);
        ResetLocomoteVariables0();
        allowDiversion = 0;
        facingTolerance = 32;
        SetHeadTrackAcuteness(4);
        LocomoteToSprite1(jumpMarker.get());
        break;
    }
    case Entered(6):
        ResumeAt(plan, 0);
        LookForward();
        EyeTrackSprite1(other);
        ResetDockingVariables0();
        mouthBall = MapFromUBall(10);
        contactBall = MapFromUBall(10);
        if (plan->a3 == kSniffDistance) {
            XTPoint<int> beside = otherPet ? otherPet->GetBallPoint(otherPet->MapFromUBall(16))
                                           : GetSpriteLocation1(other);
            // A rotation of 0 counts as left. With the ball at x 200 that gives 185 and a dock
            // angle of -40; a rotation of 1 gives 215 and 40.
            const bool facesLeft = GetSpriteRotation1(other) < 1;
            beside.x += facesLeft ? -15 : 15;
            dockAngle = facesLeft ? -40 : 40;
            jumpMarker->SetDrawPoint(beside, false);
            SetShuffleSprite(other, kShuffleAboveIfBelow);
        } else {
            // Up to 8 either way of 128, the half turn that also serves in step 12, so the pets
            // don't line up identically each time.
            dockAngle = NormalizeAngleFunc(rand2(120, 136));
        }
        dockTolerance = 20;
        BounceDockToSprite2(other, MapFromUBall(28));
        break;
    // Going back to step 5 works out the spot afresh from where the other stands now.
    case Failed(6):
        GoBackToStep(plan, 5);
        return;
    case Entered(7):
        PlanDone(plan);
        return;
    case Entered(10): {
        XTPoint<int> onscreen;
        if (!GetOnscreenIfNeeded(&onscreen)) {
            SetupGoToStep(plan, Entered(11));
            return;
        }
        ResetLocomoteVariables0();
        LocomoteToPoint2(onscreen.x, onscreen.y);
        break;
    }
    case Entered(11):
        walkUp(2 * bodyWidth);
        break;
    case Entered(12): {
        int facing;
        const XTRect<int> screen = GetTheScreenRect();
        const XTRect<int> r = GetDrawRect();
        // The first match wins. A sniffed pet takes -32 except for a one percent chance of 32 on
        // the right half. Otherwise, with a body width of 100 and a right edge 50 from the
        // screen's, the facing is 64.
        if (plan->a3 == kSniffDistance) {
            facing = r.left > (screen.left + screen.right) / 2 && PercentChance(1) ? 32 : -32;
        } else if (screen.right - r.right < bodyWidth && plan->a2 != kEdgeTurnExempt) {
            facing = 64;
        } else if (r.left - screen.left < bodyWidth && plan->a2 != kEdgeTurnExempt) {
            facing = -64;
        } else {
            facing = NormalizeAngleFunc(GetAngleBetweenSprites2(this, other) + 128);
        }
        // A pet already close enough skips the turn: at rotation 45 a facing of 64 is only 19 off.
        if (Within(facing, MyRotation(), 25)) {
            SetupGoToStep(plan, Entered(13));
            return;
        }
        LookAtSprite1(other);
        SetHeadTrackAcuteness(4);
        BounceToRotation1(facing);
        break;
    }
    case Failed(12):
        GoBackToStep(plan, 12);
        return;
    case Entered(13): {
        AttitudeType* attitude = GetAttitudeTowardsSprite(other, true);
        int waiting = 1;
        // Liking is tested before familiarity, so a pet that is both liked and known gets 240. No
        // attitude at all falls through to the sad eyes and 1.
        if (attitude && attitude->like > 0) {
            waiting = 240;
        } else if (attitude && attitude->familiarity > 0) {
            waiting = 360;
        } else {
            EyesSad();
        }
        plan->scratch[kCounter] = 0;
        BeContactedBySprite4(other, plan->a2, waiting, true);
        break;
    }
    // The counter, cleared on entering this step, now counts frames in which the other pet's first
    // goal has a different plan. The sixth fails the wait; a target that is no pet is never
    // counted.
    case Running(13):
        if (otherPet && otherPet->goals[0].plan.type != kPlanGetFaceToFace &&
            ++plan->scratch[kCounter] >= kBusyFramesAllowed)
            PlanFailure();
        return;
    case Entered(14):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
