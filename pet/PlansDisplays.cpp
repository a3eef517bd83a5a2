// Showing feelings: an emotional display (which may leave a follow-up goal for the goal to
// start) and coughing up a clump of fur.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"

#include <cstdlib>

namespace {

constexpr UAction kShameDisplay = 381, kAngerDisplay = 378;
constexpr int kAdultAge = 20; // a cat older than this is fought rather than wrestled
constexpr int kFurclumpMargin = 100;

} // namespace

// Steps: 0 turn away from the target when asked; 1 the display; 2 done.
void PetSprite::PlanEmotional(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    OrboSprite* target = plan->target;
    auto* targetPet = dynamic_cast<PetSprite*>(target);
    switch (plan->stepIndex) {
    case Entered(0): {
        const bool atSelf = target == this;
        const int facing = atSelf || !target
                               ? NormalizeAngleFunc(rand2(-10, 10))
                               : NormalizeAngleFunc(GetAngleBetweenSprites2(this, target) + 128);
        if (plan->a2 == 0 || std::abs(NormalizeAngleFunc(facing - MyRotation())) < 25) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        if (!atSelf && target)
            LookAtSprite1(target);
        BounceToRotation1(facing);
        break;
    }
    case Failed(0):
        GoBackToStep(plan, 0);
        return;
    case Entered(1): {
        PetGoalType& goal = goals[0];
        if (plan->a1 == kShameDisplay && target && !targetPet && PercentChance(75)) {
            goal.p1 = kGoalBringToyInShame;
        } else if (plan->a1 == kAngerDisplay && targetPet) {
            const bool catFight = AmIACat() && targetPet->AmIACat() && PercentChance(80) &&
                                  targetPet->drives[kDriveAge].GetVal() > kAdultAge;
            goal.p1 = catFight ? kGoalCatFight : kGoalWrestlePet;
            goal.p2 = 1;
        } else if (plan->a1 == kAngerDisplay && target && !targetPet && AmIADog() &&
                   PercentChance(MapBiorhythmToRange(kDriveSeriousness, 10, 80))) {
            goal.p1 = kGoalBurySprite;
        }
        PlayPlanAction(plan, plan->a1);
        break;
    }
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 walk to an open spot; 1 and 2 the retching (the clump itself comes up on a cue
// of the body); 3 a look at the target; 4 a shake; 5 done. One time in ten the pet only
// retches and shakes.
void PetSprite::PlanFurclump(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0): {
        const XTRect<int> screen = GetTheScreenRect();
        ResetLocomoteVariables0();
        facingMin = -64;
        facingMax = 64;
        playStartAction = PercentChance(25) ? 1 : 0;
        LocomoteToPoint2(rand2(screen.left + kFurclumpMargin, screen.right - kFurclumpMargin),
                         rand2(screen.top + kFurclumpMargin, screen.bottom - kFurclumpMargin));
        break;
    }
    case Entered(1):
        ResumeAt(plan, 0);
        PlayPlanAction(plan, 340);
        break;
    case Entered(2):
        if (PercentChance(10)) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        ResumeAt(plan, 0);
        PlayPlanAction(plan, 341);
        break;
    case Entered(3):
        WaitAndWatchSprite3(plan->target, 1, false);
        break;
    case Entered(4):
        ResumeAt(plan, 5);
        PlayPlanAction(plan, 337);
        break;
    case Entered(5):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
