// The plans of close contact between two pets, or a pet and a big object: mounting, nipping
// and giving another pet a scare. Each side runs its own copy of the plan; a1 tells which
// side the pet plays.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"

#include <cstdlib>

namespace {

PetSprite* PetOf(OrboSprite* sprite) {
    return sprite && IsThisAPet(sprite) ? dynamic_cast<PetSprite*>(sprite) : nullptr;
}

// The plan the other pet's active goal runs, and where it stands in it (-1 without one).
const PetPlanType* ActivePlanOf(OrboSprite* sprite) {
    PetSprite* pet = PetOf(sprite);
    const PetGoalType* goal = pet ? pet->GetCurrentActiveGoal() : nullptr;
    return goal ? &goal->plan : nullptr;
}

// Scratch of mountSprite: the watch rounds, the plan second the walk set off, whether the
// dock into contact came off, the failed docks, and the object's widened rectangle.
constexpr int kWatchRounds = 0, kSetOff = 1, kMount = 2, kFailedDocks = 3;
constexpr int kRectLeft = 4, kRectTop = 5, kRectRight = 6, kRectBottom = 7;
constexpr int kMountPatience = 11; // seconds from setting off
constexpr int kObjectMargin = 15;  // the object may sway this much before the mount fails
constexpr int kTooBig = 100;       // adjective 6: only an object this big can be mounted
constexpr int kWideShelf = 200;

// Scratch of scarePet: the top-edge point and the victim's turn.
constexpr int kEdgeX = 0, kEdgeY = 1, kTurnTo = 2;

XTRect<int> RememberedRect(const PetPlanType* plan) {
    return XTRect<int>(plan->scratch[kRectLeft], plan->scratch[kRectTop], plan->scratch[kRectRight],
                       plan->scratch[kRectBottom]);
}

bool Inside(const XTRect<int>& r, const XTRect<int>& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
           r.bottom <= outer.bottom;
}

// A point near the top of the screen, 50 inside the left or right edge at even chance.
XTPoint<int> TopEdgePoint() {
    const XTRect<int> screen = GetTheScreenRect();
    const int x = PercentChance(50) ? screen.right - 50 : screen.left + 50;
    return XTPoint<int>(x, screen.top + 20);
}

} // namespace

// The mounter (a1 1): 0 walk behind the other pet; 1 watch until it stands still for it; 2
// dock into contact; 3 mount; 4 done. The pet being mounted (a1 0): 10 stand for it; 11 its
// answer; 12 done. A big object: 5 walk beside it; 6 jump on it (unless another pet is at
// it already: 8 done); 7 the display.
void PetSprite::PlanMountSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    PetSprite* pet = PetOf(target);
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (!target) {
            PlanFailure();
            return;
        }
        if (!pet) {
            if (target->GetAdjValue(kAdjSize) < kTooBig) {
                PlanFailure();
                return;
            }
            SetupGoToStep(plan, Entered(5));
            return;
        }
        if (plan->a1 == 0) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    if (InRunningPhase(plan)) {
        bool lost = false;
        if (pet) {
            lost = FailsStandardCheck(target);
        } else if (target) {
            lost = (target != g_ShelfSprite && IsSpriteInContainer1(target));
            if (!lost && plan->stepIndex >= Entered(5) &&
                !Inside(GetSpriteDrawRect1(target), RememberedRect(plan))) {
                ResetStack(1, 5);
                lost = true;
            }
        } else {
            lost = true;
        }
        if (lost) {
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        plan->scratch[kWatchRounds] = 0;
        plan->scratch[kSetOff] = plan->secondsInPlan;
        InvitePet(target, kEventInviteMount);
        ResetLocomoteVariables0();
        facingTolerance = 32;
        targetOffset = XTPoint<int>(0, -bodyWidth);
        PlayStartInFirstSecond(plan, 50);
        LocomoteToSprite1(target);
        break;
    case Running(0):
        if (plan->secondsInPlan - plan->scratch[kSetOff] >= kMountPatience) {
            PlanFailure();
            return;
        }
        break;
    case Entered(1):
        WaitAndWatchSprite3(target, 1, false);
        break;
    case Running(1): {
        const PetState state = GetPetCurrentState1(target);
        if (state == kStateContactee) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        // The other started mounting first, or never stood for it.
        if (state == kStateMounter || plan->scratch[kWatchRounds] >= 4) {
            PlanFailure();
            return;
        }
        break;
    }
    case Succeeded(1):
        ++plan->scratch[kWatchRounds];
        GoBackToStep(plan, 1);
        return;
    case Entered(2):
        ResumeAt(plan, 0);
        ResetDockingVariables0();
        dockAngle = 0;
        BounceContactDockToSprite2(target, 62);
        break;
    case Succeeded(2):
        if (KnowsBetter(plan, target)) {
            PlanFailure();
            return;
        }
        plan->scratch[kMount] = 1;
        SetupGoToStep(plan, Entered(3));
        return;
    case Failed(2):
        // Counted apart from the watch rounds, which the walk back clears: otherwise docks
        // that keep failing would send the pet round for ever.
        if (++plan->scratch[kFailedDocks] > 2) {
            PlanFailure();
            return;
        }
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(3):
        ResumeAt(plan, 0);
        if (!plan->scratch[kMount]) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        MountSprite1(target);
        break;
    case Failed(3):
        SetupGoToStep(plan, Entered(4));
        return;
    case Entered(4):
    case Entered(8):
    case Entered(12):
        PlanDone(plan);
        return;
    case Entered(5): {
        XTRect<int> r = GetSpriteDrawRect1(target);
        plan->scratch[kRectLeft] = r.left - kObjectMargin;
        plan->scratch[kRectTop] = r.top - kObjectMargin;
        plan->scratch[kRectRight] = r.right + kObjectMargin;
        plan->scratch[kRectBottom] = r.bottom + kObjectMargin;
        XTPoint<int> mark = GetSpriteLocation1(target);
        mark.x -= 10;
        if (target == g_ShelfSprite && r.Width() > kWideShelf)
            mark.x += rand2(-100, 100);
        mark.y = r.bottom;
        jumpMarker->SetDrawPoint(mark, false);
        ResetLocomoteVariables0();
        facingMin = 64; // facing the object side-on: at least 64 or at most -64
        facingMax = -64;
        facingTolerance = 64;
        PlayStartAt(50);
        lookAtSprite = target;
        LocomoteToSprite1(jumpMarker.get());
        break;
    }
    case Entered(6): {
        // One pet at a time on an object.
        OrboSprite* pets[4] = {};
        const int count = GetAllPetsOnStage(nullptr, pets, 4);
        for (int i = 0; i < count; ++i) {
            const PetPlanType* theirs = pets[i] != this ? ActivePlanOf(pets[i]) : nullptr;
            if (theirs && theirs->type == kPlanMountSprite) {
                SetupGoToStep(plan, Entered(8));
                return;
            }
        }
        SetShuffleSprite(target, kShuffleAboveIfBelow);
        ResetDockingVariables0();
        mouthBall = MapFromUBall(6);
        dockAngle = 128;
        dockTolerance = 10;
        BounceDockToSprite2(jumpMarker.get(), -1);
        break;
    }
    case Failed(6):
        GoBackToStep(plan, 6);
        return;
    case Entered(7):
        PlayUAction4(322, true, target, plan->second, true);
        break;
    case Entered(10):
        BeContactedBySprite4(target, 35, 319, true);
        break;
    case Running(10):
        // The mounter has climbed on: answer it.
        if (pet && pet->GetCurState() == kStateMounter && pet->stateLatch) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(11));
            return;
        }
        break;
    case Succeeded(10):
        SetupGoToStep(plan, Entered(12));
        return;
    case Entered(11): {
        const bool grumbles =
            AmIADog() && XRand() % 100 < MapBiorhythmToRange(kDriveFearfulness, 0, 100);
        PlayUAction4(grumbles ? 321 : 320, false, plan->second, target, true);
        LookAtSprite1(target);
        break;
    }
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The biter (a1 1) leads the nip from step 0, the bitten follows it from step 10; either is
// done once the nip's clean-up has cleared its engaged flag.
void PetSprite::PlanNipAtPet(PetPlanType* plan) {
    RunPairedPlayPlan(plan, {&PetSprite::nipEngaged, &PetSprite::NipAtPet2, std::nullopt, true});
}

// The scarer (a1 1): 0 slip off to the top of the screen; 1 watch until the victim has
// settled; 2 and 3 creep up on it from behind, failing when it turns round or stands
// higher; 4 the scare; 5 off to the top again; 6 done. The victim (a1 0): 10 walk to the
// lower half; 11 turn to the front; 12 settle down; 13 doze; 14 done.
void PetSprite::PlanScarePet(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* other = plan->second ? plan->second.Get() : plan->target.Get();
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (plan->a1 != 1) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
        InvitePet(other, kEventInviteScare);
    }
    if (InRunningPhase(plan)) {
        const PetPlanType* theirs = ActivePlanOf(other);
        if (FailsStandardCheck(other) || !theirs || theirs->type != kPlanScarePet) {
            PlanFailure();
            return;
        }
    }
    // Higher on the screen: nearer the top.
    const auto otherStandsHigher = [&] {
        return GetSpriteLocation1(other).y < GetSpriteLocation1(this).y;
    };
    const auto walkToTopEdge = [&](bool runs) {
        const XTPoint<int> edge = TopEdgePoint();
        plan->scratch[kEdgeX] = edge.x;
        plan->scratch[kEdgeY] = edge.y;
        ResetLocomoteVariables0();
        run = runs ? 1 : 0;
        lookAtSprite = other;
        // The point lies in the screen's edge band, where a pet stands only partly on the
        // screen: a walk that must end wholly on it arrives there only by the luck of its
        // approach, and otherwise circles the point for ever.
        requiredArea = 2;
        LocomoteToPoint2(edge.x, edge.y);
        EyesMean();
    };
    switch (plan->stepIndex) {
    case Entered(0):
        walkToTopEdge(false);
        break;
    case Entered(1):
        WaitAndWatchSprite3(other, 1, false);
        break;
    case Succeeded(1): {
        // The victim has reached its doze.
        const PetPlanType* theirs = ActivePlanOf(other);
        if (theirs && theirs->stepIndex >= Entered(12) && PercentChance(50)) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(2));
            return;
        }
        GoBackToStep(plan, 1);
        return;
    }
    case Entered(2):
        if (std::abs(GetSpriteRotation1(other)) > 50) {
            PlanFailure(); // it has turned round
            return;
        }
        ResetLocomoteVariables0();
        allowDiversion = 0;
        facingTolerance = 32;
        gait = 6;
        reachDistance = bodyWidth;
        LocomoteToSprite1(other);
        break;
    case Running(2):
        if (otherStandsHigher()) {
            PlanFailure();
            return;
        }
        break;
    case Entered(3):
        if (KnowsBetter(plan, other)) {
            PlanFailure();
            return;
        }
        ResetLocomoteVariables0();
        allowDiversion = 0;
        reachDistance = 0;
        facingTolerance = 32;
        gait = 7;
        LocomoteToSprite1(other);
        break;
    case Running(3):
        if (AmIOverlappingWithSprite1(other)) {
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(4));
            return;
        }
        if (otherStandsHigher()) {
            PlanFailure();
            return;
        }
        break;
    case Entered(4):
        PlayUAction4(361, false, other, plan->target, true);
        break;
    case Entered(5):
        walkToTopEdge(true);
        break;
    case Entered(6):
    case Entered(14):
        PlanDone(plan);
        return;
    case Entered(10): {
        const XTRect<int> screen = GetTheScreenRect();
        const int middle = (screen.top + screen.bottom) / 2;
        const XTPoint<int> spot(rand2(screen.left + bodyWidth, screen.right - bodyWidth),
                                rand2(middle, screen.bottom - bodyWidth));
        ResetLocomoteVariables0();
        PlayStartAt(25);
        LocomoteToPoint2(spot.x, spot.y);
        break;
    }
    case Succeeded(10):
        if (std::abs(MyRotation()) > 31) {
            plan->scratch[kTurnTo] = rand2(-32, 32);
            break;
        }
        SetupGoToStep(plan, Entered(12));
        return;
    case Entered(11):
        LookForward();
        BounceToRotation1(plan->scratch[kTurnTo]);
        break;
    case Failed(11):
        GoBackToStep(plan, 11);
        return;
    case Entered(12):
        PlayUAction4(353, false, other, plan->target, true);
        break;
    case Succeeded(12): {
        // Settles on until the scarer has played its scare.
        const PetPlanType* theirs = ActivePlanOf(other);
        if (theirs && theirs->stepIndex < Entered(5)) {
            GoBackToStep(plan, 12);
            return;
        }
        break;
    }
    case Entered(13):
        blinkSound = false;
        WaitAndWatchSprite3(other, 1, false);
        EyesMean();
        break;
    case Succeeded(13):
        if (PercentChance(50)) {
            GoBackToStep(plan, 13);
            return;
        }
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
