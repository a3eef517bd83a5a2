// The plans two pets carry out together or against each other: the ambush, carrying a young
// pet, the cat fight, the chase and comforting. Each tells the other pet by an event, and
// most fail once the other pet is put away, picked up by the user or out.

#include "pet/PetSprite.h"

#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PlanPartners.h"
#include "pet/PlanSteps.h"

namespace {

using namespace planpartners;

// Scratch of carryPet: the failed docks.
constexpr int kFailedDocks = 0;
// The young pet is lifted by a pick-up of its own: the carry dock leaves the mouth just over
// its scruff, where the floor pick-up (67) would reach past it down to the floor.
constexpr UAction kScruffPickUp = 85;

} // namespace

// Steps of the attacker: 0 and 1 creep up, 2 pounce into contact (7 first crouches when the
// pet is not lying in wait), 3 the tumble when the other was caught unawares, 8 done. The
// attacked pet only starts and plays its surprise (10) and is done (11).
void PetSprite::PlanAmbushPet(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        ResetStack(0, 5);
        if (Answers(plan)) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (InRunningPhase(plan) && FailsStandardCheck(target)) {
        PlanFailure();
        return;
    }
    auto creepUp = [&](int tolerance) {
        ResetLocomoteVariables0();
        facingTolerance = tolerance;
        allowDiversion = 0;
        PlayStartInFirstSecond(plan, 50);
        LocomoteToSprite1(target);
        PushUAction(83);
    };
    switch (plan->stepIndex) {
    case Entered(0):
        creepUp(64);
        break;
    case Entered(1):
        creepUp(32);
        break;
    case Entered(2): {
        if (GetCurNeutralPos() != MapFromUNeutral(5)) {
            SetupGoToStep(plan, Entered(7));
            return;
        }
        PetSprite* other = PetOf(target);
        ResetDockingVariables0();
        contactBall = MapFromUBall(20);
        dockBall = other ? other->MapFromUBall(16) : -1;
        dockAngle = -999;
        LookForward();
        BounceContactDockToSprite2(target, 198);
        break;
    }
    case Succeeded(2): {
        PetSprite* other = PetOf(target);
        // Two cats always come to blows.
        const bool bothCats = AmIACat() && other && other->AmIACat();
        if (bothCats || PercentChance(80)) {
            plan->a2 = 1;
            SetupGoToStep(plan, Entered(8));
        } else {
            plan->a2 = 0;
            InvitePet(target, kEventAmbushed);
            SetupGoToStep(plan, Entered(3));
        }
        return;
    }
    case Entered(3):
        PlayPlanAction(plan, 199);
        break;
    case Succeeded(3):
        SetupGoToStep(plan, Entered(8));
        return;
    case Entered(7):
        PlayPlanAction(plan, 35);
        break;
    case Succeeded(7):
        SetupGoToStep(plan, Entered(2));
        return;
    case Entered(8):
    case Entered(11):
        PlanDone(plan);
        return;
    case Entered(10):
        ResetStack(2, 5);
        SupressNextAutoTransition();
        LookAtSprite1(target);
        PlayPlanAction(plan, 201);
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to the young pet; 1 wait until it rests; 2 dock at its scruff (three
// failed docks give up); 3 pick it up; 4 carry it to the target or anywhere; 5 put it down;
// 6 make it notice where it was brought.
void PetSprite::PlanCarryPet(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* young = plan->second;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (InRunningPhase(plan) && FailsStandardCheck(young)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        headTrackMode = 1;
        PlayStartInFirstSecond(plan, 50);
        LocomoteToSprite1(young);
        break;
    case Entered(1):
        WaitAndWatchSprite3(young, 1, true);
        break;
    case Running(1):
        if (PetSprite* other = PetOf(young)) {
            const int32_t neutral = other->GetCurNeutralPos();
            if (neutral == other->MapFromUNeutral(1) || neutral == other->MapFromUNeutral(2) ||
                neutral == other->MapFromUNeutral(23)) {
                ResetStack(0, 5);
                SetupGoToStep(plan, Entered(2));
                return;
            }
        }
        break;
    case Succeeded(1):
        if (plan->secondsInStep > 15) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(1));
        return;
    case Entered(2):
        ResetDockingVariables0();
        CarryPetDockToPet1(young);
        break;
    case Failed(2):
        // Counted over the whole plan: the walk back to the young pet starts it afresh.
        if (++plan->scratch[kFailedDocks] > 2) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(3):
        ResumeAt(plan, 0);
        ResetPickUpVariables0();
        PickUpSprite4(young, kScruffPickUp, nullptr, false);
        break;
    case Succeeded(3):
        if (KnowsBetter(plan, young)) {
            PlanFailure();
            return;
        }
        break;
    case Entered(4): {
        ResumeAt(plan, 0);
        OrboSprite* target = plan->target;
        if (target == this || IsSpriteInContainer1(target) || IsHeld(target))
            plan->target = target = nullptr;
        ResetLocomoteVariables0();
        headTrackMode = 1;
        needStep = 1;
        if (target) {
            reachDistance = bodyWidth / 2;
            LocomoteToSprite1(target);
        } else {
            const XTPoint<int> somewhere = RandomScreenPoint();
            LocomoteToPoint2(somewhere.x, somewhere.y);
        }
        break;
    }
    case Running(4): {
        OrboSprite* target = plan->target;
        if (target && (IsSpriteInContainer1(target) || IsHeld(target))) {
            plan->target = nullptr;
            SetupGoToStep(plan, Entered(4));
            return;
        }
        break;
    }
    case Entered(5):
        ResumeAt(plan, 0);
        DropSprite2(68, nullptr);
        break;
    case Entered(6):
        if (OrboSprite* target = plan->target)
            if (PetSprite* other = PetOf(young))
                other->PushEvent(kEventNotice, target, GetPenSprite(PenRole::Cursor), -1);
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The attacker invites the other cat and leads the fight (0); the other follows it (10).
// Either side is done once the fight's clean-up has cleared its engaged flag.
void PetSprite::PlanCatFight(PetPlanType* plan) {
    RunPairedPlayPlan(
        plan, {&PetSprite::catFightEngaged, &PetSprite::CatFight2, kEventInviteCatFight, false});
}

// Steps: 0 (an enemy's chase) tell the other it is chased and wait until it runs; 1 run
// after it; 2 stand and watch it, failing when it is nearer than a1; 3 success.
void PetSprite::PlanChaseSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    constexpr int kEnemyChase = 31;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a1 != kEnemyChase) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
    }
    if (InRunningPhase(plan) && IsSpriteInContainer1(target)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        InvitePet(target, kEventInviteChase);
        LookAtSprite1(target);
        PlayPlanAction(plan, 357);
        break;
    case Running(0):
        if (PetSprite* other = PetOf(target)) {
            const PetGoalType* goal = other->GetCurrentActiveGoal();
            if (goal && goal->name == kGoalRunAwayFromSprite) {
                ResetStack(1, 5);
                SetupGoToStep(plan, Entered(1));
                return;
            }
        }
        break;
    case Succeeded(0):
        if (plan->secondsInStep > 5) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(1):
        ResetLocomoteVariables0();
        run = 1;
        needStep = 1;
        facingTolerance = 32;
        locoSound = 19;
        LocomoteToSprite1(target);
        PushUAction(83);
        break;
    case Entered(2):
        LookAtSprite1(target);
        PlayPlanAction(plan, 357);
        break;
    case Running(2):
        if (GetDistanceToSprite1(target) < plan->a1) {
            PlanFailure();
            return;
        }
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The comforting pet (a1 1) watches, walks over and watches again (0 to 3); the pet that
// asks (a1 0) cries (10), calls until the other is near (11) and is comforted (12, 13).
void PetSprite::PlanComfortPet(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->second;
    constexpr int kAsks = 0;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a1 == kAsks) {
            InvitePet(other, kEventInviteComfort);
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (InRunningPhase(plan)) {
        // The asking pet's first cry goes on before the other has answered.
        const bool firstCry = plan->stepIndex / 4 == 10;
        if (FailsStandardCheck(other) || (!firstCry && !RunsPlan(other, kPlanComfortPet))) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
    case Entered(2):
        WaitAndWatchSprite3(other, 1, false);
        break;
    case Succeeded(0):
    case Succeeded(2):
        if (PercentChance(50)) {
            SetupGoToStep(plan, plan->stepIndex - kPhaseSucceeded);
            return;
        }
        break;
    case Entered(1):
        ResetLocomoteVariables0();
        allowDiversion = 0;
        facingTolerance = 32;
        reachDistance = bodyWidth / 2;
        LocomoteToSprite1(other);
        break;
    case Entered(3):
    case Entered(13):
        PlanDone(plan);
        return;
    case Entered(10):
        EyesSad();
        PlayUAction4(1, false, other, plan->target, true);
        break;
    case Entered(11):
        PlayPlanAction(plan, 369);
        break;
    case Running(11):
        if (GetDistanceToSprite1(other) < bodyWidth) {
            ResetStack(0, 5);
            SetupGoToStep(plan, Entered(12));
            return;
        }
        break;
    case Succeeded(11):
        SetupGoToStep(plan, Entered(11));
        return;
    case Entered(12):
        WaitAndWatchSprite3(other, 385, false);
        break;
    case Succeeded(12):
        if (PercentChance(50)) {
            SetupGoToStep(plan, Entered(12));
            return;
        }
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
