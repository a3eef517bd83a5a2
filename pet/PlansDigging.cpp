// Digging: burying what the pet carries in a hole, or digging up what lies in one. The pet
// first gets clear of the shelf, digs the hole deeper than 99, drops or takes the sprite,
// then fills the hole to nothing.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/DesktopSprite.h"
#include "playpen/Sprite_Hole.h"

namespace {

constexpr GeneralBehaviorName kDigBehavior = 5;
constexpr int kBury = 1; // a1: bury what the pet carries; 0 digs up
constexpr int kDigStrokeAction = 248, kFillStrokeAction = 249;
constexpr int kDropInHoleAction = 250, kTakeFromHoleAction = 251;
constexpr int kHoleMargin = 100;

// Scratch: the docking angle chosen for the next dig.
constexpr int kDigAngle = 0;

OrboSprite* Shelf() {
    return GetPenSprite(PenRole::Shelf);
}

int DepthOf(OrboSprite* hole) {
    return hole->GetAdjValue(kAdjSize);
}

// A fresh hole somewhere on the floor, away from the screen's edges.
OrboSprite* MakeHole() {
    auto* hole = new Sprite_Hole;
    hole->InitToy(GetNewUniqueID(2000), "Hole", g_DesktopSprite);
    const XTRect<int> screen = GetTheScreenRect();
    hole->SetDrawPoint(XTPoint<int>(rand2(kHoleMargin, screen.Width() - kHoleMargin),
                                    rand2(kHoleMargin, screen.Height() - kHoleMargin)),
                       false);
    return hole;
}

} // namespace

void PetSprite::WalkClearOfShelf() {
    XTPoint<int> corner;
    TargetACornerToAvoidSprite(Shelf(), &corner);
    ResetLocomoteVariables0();
    LocomoteToPoint2(corner.x, corner.y);
}

void PetSprite::GoOnOnceClearOfShelf(PetPlanType* plan, int next) {
    OrboSprite* shelf = Shelf();
    if ((shelf && AmIOverlappingWithSprite1(shelf)) ||
        !pen::Contains(GetTheScreenRect(), GetSpriteLocation1(this)))
        return;
    if (shelf)
        SetShuffleSprite(shelf, kShuffleBelowIfAbove);
    SetShouldIZOrderNow(true);
    ResetStack(0, 5);
    SetupGoToStep(plan, Entered(next));
}

void PetSprite::DockAtHole(OrboSprite* hole, int mouthUBall, int angle, int tolerance) {
    ResetDockingVariables0();
    SetContactSmoother(100);
    mouthBall = MapFromUBall(mouthUBall);
    dockAngle = angle;
    if (tolerance >= 0)
        dockTolerance = tolerance;
    LookAtSprite1(hole);
    BounceDockToSprite2(hole, -1);
}

// Steps: 0 clear of the shelf; 1 walk to the hole; 2 dock; 3 dig until deeper than 99;
// 4 drop the sprite in, or take what lies there; 5 and 6 clear of the shelf and back to the
// hole (where a suspended plan resumes once the digging is done); 7 dock again; 8 fill the
// hole to nothing; 9 done.
void PetSprite::PlanDig(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->a4 = kDigBehavior;
        if (!plan->second) {
            OrboSprite* hole = GetHoleToBuryInto();
            plan->second = hole ? hole : MakeHole();
        }
    }
    OrboSprite* hole = plan->second;
    OrboSprite* target = plan->target;
    if (!hole) {
        PlanFailure(); // the hole was destroyed under the pet
        return;
    }
    const bool burying = plan->a1 == kBury;
    if (burying && plan->stepIndex % 4 == kPhaseRunning && plan->stepIndex / 4 <= 3 &&
        !(target && AmIAttachedToSprite1(target))) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        WalkClearOfShelf();
        break;
    case Running(0):
        GoOnOnceClearOfShelf(plan, 1);
        return;
    case Succeeded(0): // reached the corner still on the shelf
        PlanFailure();
        return;
    case Entered(1):
        ResumeAt(plan, 0);
        ResetLocomoteVariables0();
        if (!burying) {
            allowDiversion = 0;
            gait = 4;
            LookForward();
        }
        facingTolerance = 32;
        facingMin = -96;
        facingMax = 96;
        playStartAction = PercentChance(25) ? 1 : 0;
        LocomoteToSprite1(hole);
        break;
    case Succeeded(1):
        plan->scratch[kDigAngle] = rand2(-64, 64);
        break;
    case Entered(2):
        ResumeAt(plan, 0);
        DockAtHole(hole, 25, plan->scratch[kDigAngle], -1);
        break;
    case Failed(2):
        GoBackToStep(plan, 2);
        return;
    case Entered(3):
        ResumeAt(plan, 0);
        PlayUAction4(kDigStrokeAction, false, target, hole, true);
        break;
    case Succeeded(3):
        if (IKnowIShouldntBeDoingThis(plan->a4, target)) {
            PlanFailure();
            return;
        }
        if (DepthOf(hole) > 99)
            break;
        if (PercentChance(90)) {
            GoBackToStep(plan, 3);
        } else {
            plan->scratch[kDigAngle] = rand2(-64, 64);
            GoBackToStep(plan, 2);
        }
        return;
    case Entered(4):
        ResumeAt(plan, 0);
        if (burying) {
            DropSprite2(kDropInHoleAction, hole);
            break;
        }
        if (OrboSprite* buried = MyGet1OrboByAdj(hole, -1)) {
            plan->target = buried;
            PickUpSprite4(buried, kTakeFromHoleAction, hole, false);
            break;
        }
        SetupGoToStep(plan, Entered(7));
        return;
    case Succeeded(4):
        SetupGoToStep(plan, Entered(7));
        return;
    case Entered(5):
        WalkClearOfShelf();
        break;
    case Running(5):
        GoOnOnceClearOfShelf(plan, 6);
        return;
    case Succeeded(5):
        PlanFailure();
        return;
    case Entered(6):
        ResumeAt(plan, 5);
        ResetLocomoteVariables0();
        facingTolerance = 32;
        LocomoteToSprite1(hole);
        break;
    case Entered(7):
        ResumeAt(plan, 5);
        DockAtHole(hole, 26, NormalizeAngleFunc(MyRotation() + rand2(-64, 64)), 5);
        break;
    case Failed(7):
        GoBackToStep(plan, 7);
        return;
    case Entered(8):
        ResumeAt(plan, 5);
        PlayUAction4(kFillStrokeAction, false, target, hole, true);
        break;
    case Succeeded(8):
        if (DepthOf(hole) >= 1) {
            GoBackToStep(plan, 8);
            return;
        }
        break;
    case Entered(9):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
