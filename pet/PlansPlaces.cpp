// Going somewhere: out through the pet door, to an open area of the full screen, into
// hiding behind the shelf, and into the basket.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/Sprite_Util.h"

namespace {

constexpr int kFearful = 50; // overall fear above it: the pet slinks, sad-eyed
// Serves both ways in PlanHideBehindSprite: the pet takes this z-order offset to hide, and a
// pursuer that has it counts as hiding too.
constexpr int kHidden = pen::kBehindPenBias;
constexpr GeneralBehaviorName kBasketBehavior = 12;

// Scratch: the door plan's fear; the hiding plan's watching action; the basket plan's note
// that the pet was inside already.
constexpr int kScared = 0, kWatchAction = 0, kAlreadyInside = 0;

OrboSprite* Cursor() {
    return GetPenSprite(PenRole::Cursor);
}

} // namespace

// Steps: 0 walk to the door; 1 walk to just below it; 2 go through; 3 done; 4 and 5 a sad
// look when the door would not let the pet through, then failure.
void PetSprite::PlanEnterPetDoor(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    // The idle state marks the first call of a plan, so fear is measured once and the pet keeps
    // the same manner for both walks, even if its fear changes on the way.
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->scratch[kScared] = GetOverallEmotionValue(kEmotionFear) > kFearful;
    }
    // Looked up afresh on each call, so the plan fails at whatever step the door goes missing.
    PetDoorHolder* door = pen::PetDoor();
    if (!door) {
        PlanFailure();
        return;
    }
    XTPoint<int> mark = door->GetPetDoorRect().Center();
    // A step covers four values of stepIndex, one for each phase, so 4 to 7 all divide to 1 and
    // only the second walk aims 50 pixels lower.
    if (plan->stepIndex / 4 == 1)
        mark.y += 50;
    // The pet walks to the marker, not to the door, so the marker has to be in place before the
    // walk starts. The settings follow the reset, which would otherwise undo them.
    const auto walkToDoor = [&](int tolerance) {
        jumpMarker->SetDrawPoint(mark, false);
        ResetLocomoteVariables0();
        facingTolerance = tolerance;
        if (plan->scratch[kScared]) {
            locoSound = 16;
            EyesSad();
        }
        LocomoteToSprite1(jumpMarker.get());
    };
    switch (plan->stepIndex) {
    case Entered(0):
        walkToDoor(128);
        break;
    case Entered(1):
        walkToDoor(32);
        break;
    // Moving the marker on each running call makes the walk follow a door that is being moved.
    case Running(0):
    case Running(1):
        jumpMarker->SetDrawPoint(mark, false);
        return;
    case Entered(2):
        EnterPetDoor0();
        break;
    // Jumps over step 3, which would report success.
    case Failed(2):
        SetupGoToStep(plan, Entered(4));
        return;
    case Entered(3):
        PlanDone(plan);
        return;
    case Entered(4):
        PlayPlanAction(plan, 382);
        break;
    case Entered(5):
        PlanFailure();
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Runs to the point in a1 and a2, then gives one display there, either watching the cursor or
// looking at the user, and ends in success.
void PetSprite::PlanGoToOpenFullscreenArea(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    case Entered(0):
        ResetLocomoteVariables0();
        facingMin = -64;
        facingMax = 64;
        run = 1;
        LocomoteToPoint2(plan->a1, plan->a2);
        break;
    case Entered(1):
        // A frightened or unhappy pet always watches the cursor. With fear at 50 or less and
        // happiness at 50 or more, it still does so three times in four, and looks at the user
        // otherwise.
        if (GetOverallEmotionValue(kEmotionFear) > 50 ||
            GetOverallEmotionValue(kEmotionHappy) < 50 || PercentChance(75)) {
            WaitAndWatchSprite3(Cursor(), 1, false);
        } else {
            LookAtUser();
            EyesNormal();
            PlayPlanAction(plan, 386);
        }
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 run behind the cover; 1 watch the pursuer from there; 2 stay until the hiding
// time is over.
void PetSprite::PlanHideBehindSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        // The hiding time in seconds. Step 2 compares it with the time of the whole plan, so the
        // run to the cover counts towards it.
        plan->a3 = rand2(15, 30);
    }
    OrboSprite* pursuer = plan->target;
    // The plan keeps the cover's id and looks it up on each call; a sprite that is gone, or is of
    // another type, gives null and fails the plan.
    auto* cover = dynamic_cast<OrboSprite*>(GetSpriteByUniqueID(static_cast<int16_t>(plan->a2)));
    if (!cover) {
        PlanFailure();
        return;
    }
    if (plan->stepIndex % 4 == kPhaseRunning) {
        // With the pursuer gone or shut in a container there is nothing left to hide from, which
        // counts as success.
        if (!pursuer || IsSpriteInContainer1(pursuer)) {
            PlanDone(plan);
            return;
        }
        if (pursuer->GetZOrderOffset() == kHidden) { // it hides as well
            PlanFailure();
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        static constexpr UAction kCatWatches[] = {27, 25, 1};
        // Chosen on entering step 0 and kept in scratch, so repeated watches from the same spot
        // use the same action.
        plan->scratch[kWatchAction] = AmIACat() ? kCatWatches[rand2(0, 2)] : 1;
        hidingBehind = cover;
        SetZOrderOffset(kHidden);
        SetShouldIZOrderNow(true);
        ResetLocomoteVariables0();
        gait = 8;
        lookAtSprite = pursuer;
        needOverlap = 1;
        // Sound 27 is for a dog with a1 at 1; all other pets get 16.
        locoSound = AmIADog() && plan->a1 == 1 ? 27 : 16;
        LocomoteToSprite1(cover);
        // The walk's own reset is past: the start of the flight plays first.
        if (plan->type == type && plan->stepIndex / 4 == 0) {
            ResetStack(1, 5);
            PushUAction(82);
        }
        break;
    }
    case Running(0):
        // The special sound lasts only for the start of the flight. Clearing a1 as well keeps it
        // from starting again when step 1 sends the pet back to step 0.
        if (plan->secondsInStep > 1) {
            if (locoSound == 27)
                locoSound = 16;
            plan->a1 = 0;
        }
        return;
    case Entered(1):
        WaitAndWatchSprite3(pursuer, plan->scratch[kWatchAction], false);
        break;
    case Running(1):
        // If the cover no longer overlaps the pet, it has lost its hiding place and runs to the
        // cover again.
        if (!AmIOverlappingWithSprite1(cover))
            GoBackToStep(plan, 0);
        return;
    case Entered(2):
        // Checked only between watches: with a3 at 20, a watch ending at 12 seconds leads to
        // another, and one ending at 23 ends the plan.
        if (plan->secondsInPlan < plan->a3) {
            GoBackToStep(plan, 1);
            return;
        }
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 watch the basket while someone holds it; 1 walk to above it; 2 get in; 3 done.
void PetSprite::PlanInBasket(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    OrboSprite* basket = plan->target;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        plan->a4 = kBasketBehavior;
        // A pet already in the basket skips the walk, and with it the check on whether it knows
        // better. The note changes how step 2 calls InBasket3.
        if (basket && IsSpriteInThisContainer2(this, basket)) {
            plan->scratch[kAlreadyInside] = 1;
            SetupGoToStep(plan, Entered(2));
            return;
        }
        if (basket && GetSpriteHoldingSprite1(basket)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
    }
    if (!basket) {
        PlanFailure();
        return;
    }
    if (plan->stepIndex % 4 == kPhaseRunning) {
        if (IsSpriteInContainer1(basket)) {
            PlanFailure();
            return;
        }
        // A basket picked up during the walk sends the pet back to watching it.
        if (plan->stepIndex / 4 == 1 && GetSpriteHoldingSprite1(basket)) {
            GoBackToStep(plan, 0);
            return;
        }
    }
    switch (plan->stepIndex) {
    case Entered(0):
        WaitAndWatchSprite3(basket, 1, false);
        break;
    case Succeeded(0):
        if (!GetSpriteHoldingSprite1(basket))
            break;
        // When a watch ends with the basket still held, the pet watches again up to 10 seconds in
        // the step and gives up from 11.
        if (plan->secondsInStep < 11) {
            GoBackToStep(plan, 0);
            return;
        }
        PlanFailure();
        return;
    case Entered(1): {
        const XTPoint<int> at = GetSpriteLocation1(basket);
        ResetLocomoteVariables0();
        facingTolerance = 128;
        lookAtSprite = basket;
        LookAtSprite1(basket);
        // The goal is a fixed point 200 pixels above where the basket is now: for a basket at y
        // 500 the pet heads for y 300.
        LocomoteToPoint2(at.x, at.y - 200);
        break;
    }
    case Succeeded(1):
        // Asked once the pet has arrived, so it may walk up to the basket and still decide against
        // getting in.
        if (IKnowIShouldntBeDoingThis(plan->a4, basket)) {
            PlanFailure();
            return;
        }
        break;
    case Entered(2):
        InBasket3(basket, !plan->scratch[kAlreadyInside], plan->a1);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
