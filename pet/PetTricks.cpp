// The trick plans. The training goal runs each trick plan twice: first to check it (pick the
// prop, say how the trick can start, succeed at once), then to perform it on the plan's
// target (a3 = 3). PlanTrickPreWait is the waiting for the user's gesture before that.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/Sprite_Util.h"

#include <cstdlib>

namespace {

// RunTrickCheck writes one of these three values to a3. The tricks perform their steps only at
// kReady; with any other value they are still in the check.
constexpr int kReady = 3; // a3 of a trick that is performed
constexpr int kSwatOutFirst = 1;
constexpr int kPickUpFirst = 2;

// Normalizing the difference lets angles on either side of the wrap compare as close. The
// tolerance is inclusive: against 64 with tolerance 16, 80 passes and 81 does not.
bool Within(int angle, int of, int tolerance) {
    return std::abs(NormalizeAngleFunc(angle - of)) <= tolerance;
}

} // namespace

// ---- shared by the trick plans ------------------------------------------------------------

void PetSprite::RunTrickCheck(PetPlanType* plan, OrboSprite* prop, bool holdingProp) {
    // Ends the check in a single call: it either fails for want of a prop, or records the prop and
    // what must happen to it first, then reports success without playing anything.
    if (!prop) {
        PlanFailure();
        return;
    }
    plan->target = prop;
    targetSprite = prop;
    // The container is tested first because it outranks holding: a prop inside one must come out
    // before the pet can pick it up, even for a trick that needs it in the mouth.
    if (IsSpriteInContainer1(prop))
        plan->a3 = kSwatOutFirst;
    else if (holdingProp && !AmIAttachedToSprite1(prop))
        plan->a3 = kPickUpFirst;
    else
        plan->a3 = kReady;
    PlanDone(plan);
}

OrboSprite* PetSprite::TrickPropOrFound(PetPlanType* plan, OrboSprite* found) {
    // With -1 in a2 the plan takes the prop that was searched out. Otherwise a2 is a unique id,
    // and an id that yields no OrboSprite gives null, which makes RunTrickCheck fail.
    if (plan->a2 == -1)
        return found;
    return dynamic_cast<OrboSprite*>(GetSpriteByUniqueID(static_cast<int16_t>(plan->a2)));
}

// When this returns true the plan has already been failed, so the caller must only return and not
// touch the steps again.
bool PetSprite::TrickTargetLost(PetPlanType* plan, bool handledProp) {
    OrboSprite* target = plan->target;
    if (!target || IsSpriteInContainer1(target)) {
        PlanFailure();
        return true;
    }
    // Applies only to tricks that handle the prop themselves. The others pass false, so a target
    // held in the user's hand does not end them.
    if (handledProp &&
        (IsSpriteBeingHeldByCursor1(target) || IsSpriteBeingHeldByAPetOrMouse1(target))) {
        DetachSprites();
        PlanFailure();
        return true;
    }
    return false;
}

// The common start of the trick plans. It returns true only when the caller should go on to its
// own steps; on false the check has run, or the target was lost and the plan failed, and the
// caller returns at once.
bool PetSprite::TrickStepsRun(PetPlanType* plan, OrboSprite* (PetSprite::*findProp)(),
                              bool holdingProp, bool handledProp) {
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    if (plan->a3 != kReady) {
        // The check acts only on entering step 0. Tricks without a findProp keep the target the
        // plan came with.
        if (plan->stepIndex == Entered(0))
            RunTrickCheck(
                plan, findProp ? TrickPropOrFound(plan, (this->*findProp)()) : plan->target.Get(),
                holdingProp);
        return false;
    }
    // A step index holds the step and one of four phases, so the remainder is the phase. The
    // target is tested while a step is running, not at the moment it is entered.
    return !(plan->stepIndex % 4 == kPhaseRunning && TrickTargetLost(plan, handledProp));
}

// ---- the tricks ---------------------------------------------------------------------------

void PetSprite::PlanTrickBounceOnSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (!TrickStepsRun(plan, &PetSprite::FindABouncyBallishProp, false, true))
        return;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    // Step 0 has no work when performing, as the prop was settled in the check, so it is marked as
    // succeeded to move the plan along.
    case Entered(0):
        MoveToPhase(plan, kPhaseSucceeded);
        break;
    case Entered(1):
        // The reset comes before the settings, so that this walk starts from defaults and keeps
        // only the changes made here.
        ResetLocomoteVariables0();
        headTrackMode = 1;
        playStartAction = 1;
        allowDiversion = 0;
        LocomoteToSprite1(target);
        break;
    case Entered(2):
        ResetDockingVariables0();
        contactBall = MapFromUBall(20);
        targetPoint = GetSpriteLocation1(target);
        SkidorJumpDockToSprite2(target, 71);
        break;
    case Failed(2):
        // A missed jump normally leads back to the walk in step 1. For a target of size 100 the
        // plan goes to step 4 instead, and so ends as done rather than failed.
        SetupGoToStep(plan, target->GetAdjValue(kAdjSize) == 100 ? Entered(4) : Entered(1));
        return;
    case Entered(3):
        PlayUAction4(plan->a1, false, target, plan->second, true);
        break;
    case Entered(4):
        DetachSprites();
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanTrickFetchSprite(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (!TrickStepsRun(plan, &PetSprite::FindAFetchProp, true, true))
        return;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0):
        MoveToPhase(plan, kPhaseSucceeded);
        break;
    case Entered(1):
        ResetLocomoteVariables0();
        run = 1;
        facingTolerance = 64;
        reachDistance = bodyWidth;
        layerAction = 79;
        // The walk goes to the plan's second sprite, not to the target: the target is the prop
        // being carried there.
        LocomoteToSprite1(plan->second);
        break;
    case Entered(2):
        // If the prop was lost on the way there is nothing to drop, and the plan skips to its
        // normal end.
        if (!AmIAttachedToSprite1(target)) {
            SetupGoToStep(plan, Entered(3));
            return;
        }
        DropSprite2(68, nullptr);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanTrickPerformLeftOrRight(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (!TrickStepsRun(plan, nullptr, false, false))
        return;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0):
        // a2 is the angle to face. For 64, a pet already between 48 and 80 goes straight to the
        // action; any other turns to a random angle in that same range, so the result also meets
        // the test.
        if (Within(GetSpriteRotation1(this), plan->a2, 16)) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        LookAtSprite1(target);
        BounceToRotation1(NormalizeAngleFunc(plan->a2 + rand2(-16, 16)));
        break;
    case Entered(1):
        LookAtSprite1(target);
        PlayUAction4(plan->a1, false, target, plan->second, true);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// The plainest trick: look at the target, play the action in a1 and finish. It needs no prop, so
// the check only has to find that a target exists and is not in a container.
void PetSprite::PlanTrickPerformMetascript(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (!TrickStepsRun(plan, nullptr, false, false))
        return;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0):
        LookAtSprite1(target);
        PlayUAction4(plan->a1, false, target, plan->second, true);
        break;
    case Entered(1):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::PlanTrickToyBalance(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (!TrickStepsRun(plan, &PetSprite::FindABouncyBallishProp, true, true))
        return;
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0):
        MoveToPhase(plan, kPhaseSucceeded);
        break;
    case Entered(1):
        // Lets go of whatever the pet holds before the prop is attached at the ball used for
        // contact in PlanTrickBounceOnSprite. Step 2 detaches it again, so the prop does not stay
        // on the pet after the trick.
        DetachSprites();
        AttachSprite(target, MapFromUBall(20), 0, -1, nullptr, false);
        PlayUAction4(plan->a1, false, target, plan->second, true);
        break;
    case Entered(2):
        DetachSprites();
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Scratch: 0 to 3 the screen rectangle at the start, 4 the wall.
void PetSprite::PlanTrickSlideOnWall(PetPlanType* plan) {
    constexpr EdgeName kUp = 5, kLeftWall = 1, kRightWall = 2;
    constexpr int kFacingTolerance = 50;
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    // The same check as in TrickStepsRun, written out here because the screen comparison has to
    // come before the test for a lost target.
    if (plan->a3 != kReady) {
        if (plan->stepIndex == Entered(0))
            RunTrickCheck(plan, plan->target, false);
        return;
    }
    int* remembered = plan->scratch;
    // A reference into the plan's scratch, so the wall chosen in step 0 is still known when step 2
    // jumps in a later call.
    EdgeName& wall = plan->scratch[4];
    const XTRect<int> screen = GetTheScreenRect();
    if (plan->stepIndex % 4 == kPhaseRunning) {
        // The wall and the walk's goal were worked out from the remembered rectangle, so the plan
        // fails if the screen changes under it.
        if (screen.left != remembered[0] || screen.top != remembered[1] ||
            screen.right != remembered[2] || screen.bottom != remembered[3]) {
            PlanFailure();
            return;
        }
        if (TrickTargetLost(plan, false))
            return;
    }
    const int rotation = GetSpriteRotation1(this);
    // On the way to a side wall, the pet that faces it jumps on; otherwise it turns first.
    auto facingCheck = [&] {
        // Meant for side walls only: the pet faces the left one at 64 and the right one at -64.
        // With tolerance 50, a rotation of 30 is near enough to the left wall to jump, while 0 is
        // not and goes to step 1.
        const int facing = wall == kLeftWall ? 64 : -64;
        SetupGoToStep(plan, Within(rotation, facing, kFacingTolerance) ? Entered(2) : Entered(1));
    };
    const XTPoint<int> at = GetSpriteLocation1(this);
    const int reach = 2 * bodyWidth;
    switch (plan->stepIndex) {
    case Entered(0): {
        remembered[0] = screen.left;
        remembered[1] = screen.top;
        remembered[2] = screen.right;
        remembered[3] = screen.bottom;
        const bool nearLeft = at.x - screen.left <= reach;
        const bool nearRight = screen.right - at.x <= reach;
        // 1 asks for the way up, 3 for the left wall and 4 for the right. With any other value the
        // pet takes a side wall it is both near and facing, or else goes up.
        if (plan->a1 == 1) {
            wall = kUp;
        } else if (plan->a1 == 3 || plan->a1 == 4) {
            wall = plan->a1 == 3 ? kLeftWall : kRightWall;
            if ((wall == kLeftWall && nearLeft) || (wall == kRightWall && nearRight)) {
                facingCheck();
                return;
            }
            // The marker goes two body widths from the wall at the pet's own height. With a body
            // width of 60 and the left edge at 0 that is x = 120; a pet at 100 is already near and
            // skips the walk.
            const int x = wall == kLeftWall ? screen.left + reach : screen.right - reach;
            if (jumpMarker)
                jumpMarker->SetDrawPoint(XTPoint<int>(x, at.y));
            ResetLocomoteVariables0();
            LocomoteToSprite1(jumpMarker.get());
            break;
        } else if (Within(rotation, 64, kFacingTolerance) && nearLeft) {
            wall = kLeftWall;
        } else if (Within(rotation, -64, kFacingTolerance) && nearRight) {
            wall = kRightWall;
        } else {
            wall = kUp;
        }
        // Going up needs a pet that is roughly at rotation 0: up to 49 either way it jumps at
        // once, from 50 it turns first.
        if (wall == kUp)
            SetupGoToStep(plan, std::abs(rotation) > 49 ? Entered(1) : Entered(2));
        else
            facingCheck();
        return;
    }
    // Reached after the walk to a side wall, the one branch of step 0 that does not jump to
    // another step. The facing is judged again because walking may have turned the pet.
    case Succeeded(0):
        facingCheck();
        return;
    case Entered(1):
        BounceToRotation1(0);
        break;
    case Entered(2):
        JumpToEdgeAndClimb2(wall, true);
        break;
    case Entered(3):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Scratch: 0 the angle to turn to, 1 how often the waiting action ended without a gesture.
// Trailing words: the gesture and the unique id of the sprite pointed at (0 none).
void PetSprite::PlanTrickPreWait(PetPlanType* plan) {
    constexpr int kWaitsBeforeGuessing = 4;
    const PetPlanName type = plan->type;
    // Only the first call finds the plan idle, so one tip is shown per plan, however often the
    // steps start over.
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (g_BannerSprite)
            if (const Banner* tip =
                    g_BannerSprite->GetTrainingTip(XRand() % BannerSprite::kTrainingTips))
                SetBannerToDisplayNow(*tip);
    }
    OrboSprite* target = plan->target;
    switch (plan->stepIndex) {
    case Entered(0):
        // Cleared on every approach, so that a gesture from an earlier wait is not taken for a new
        // one: -1 is no gesture, 0 no sprite.
        plan->trailing[0] = -1;
        plan->trailing[1] = 0;
        DetachSprites();
        ResetLocomoteVariables0();
        reachDistance = bodyWidth;
        layerAction = 80;
        LocomoteToSprite1(plan->second);
        break;
    case Succeeded(0):
        plan->scratch[0] = rand2(-20, 20);
        // A pet within 39 of rotation 0 skips the turn. The angle drawn above is used only by step
        // 1.
        if (Within(GetSpriteRotation1(this), 0, 39)) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        break;
    case Entered(1):
        LookAtSprite1(target);
        BounceToRotation1(plan->scratch[0]);
        break;
    // Facing the user exactly is not essential, so a failed turn still leads to the wait.
    case Failed(1):
        SetupGoToStep(plan, Entered(2));
        return;
    case Entered(2):
        LookAtSprite1(target);
        PlayUAction4(plan->a1 != 0 ? 407 : 405, false, target, plan->second, true);
        break;
    case Running(2): {
        // The order of these tests decides what wins: an empty hand ends the plan, a treat at the
        // mouth is eaten before distance or gesture count, and a target over three body widths
        // away restarts the approach.
        OrboSprite* held = g_CursorSprite ? g_CursorSprite->GetHeldSprite() : nullptr;
        if (!held) {
            PlanFailure();
            return;
        }
        const XTPoint<int> nose = GetPetBallLocation2(this, MapFromUBall(10));
        if (GetDistanceFromPointToSprite2(nose, held) <= 9) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
        if (GetDistanceToSprite1(target) > 3 * bodyWidth) {
            SetupGoToStep(plan, Entered(0));
            return;
        }
        // g_CursorSprite cannot be null here, since a null one gives no held sprite and has
        // already failed the plan.
        if (const int gesture = g_CursorSprite->GetGesture(); gesture != -1) {
            // A new gesture in place of the treat counts against the trick done before. This must
            // come before step 4, where GetTrickToDo replaces the pending trick that LearnTrick
            // works on.
            if (plan->a1 > 0)
                LearnTrick(false);
            OrboSprite* pointed = g_CursorSprite->GetPointedSprite();
            plan->trailing[0] = gesture;
            // The id is kept rather than the pointer because the sprite may be gone by step 4,
            // which looks it up again and accepts finding nothing.
            plan->trailing[1] = pointed ? pointed->GetUniqueID() : 0;
            ResetStack(1, 5);
            SetupGoToStep(plan, Entered(3));
            return;
        }
        break;
    }
    case Succeeded(2):
        // Counting from 0, the first three endings replay the wait. The fourth gives up on the
        // user: the previous trick is discouraged, and gesture 0 with no sprite goes straight to
        // step 4.
        if (++plan->scratch[1] < kWaitsBeforeGuessing) {
            SetupGoToStep(plan, Entered(2));
            return;
        }
        if (plan->a1 > 0)
            LearnTrick(false);
        plan->trailing[0] = 0;
        plan->trailing[1] = 0;
        SetupGoToStep(plan, Entered(4));
        return;
    case Entered(3):
        WaitAndWatchSprite3(target, 406, false);
        break;
    case Entered(4): {
        OrboSprite* pointed = plan->trailing[1] != 0
                                  ? dynamic_cast<OrboSprite*>(GetSpriteByUniqueID(
                                        static_cast<int16_t>(plan->trailing[1])))
                                  : nullptr;
        PetPlanName trick = kPlanNone;
        int argument = -1;
        int trickTarget = -1;
        GetTrickToDo(target, plan->trailing[0], pointed, &trick, &argument, &trickTarget);
        if (trick == kPlanNone) {
            PlanFailure(); // nothing to perform: training ends
            return;
        }
        // The choice is passed on through the pet's first goal, so it has to be stored before
        // PlanDone ends this plan.
        goals[0].p1 = argument;
        goals[0].p2 = trickTarget;
        goals[0].p3 = trick;
        PlanDone(plan);
        return;
    }
    case Entered(10):
        EatFromHand0();
        break;
    // If the treat could not be eaten, the pet approaches and waits again; no reward has been
    // given yet.
    case Failed(10):
        SetupGoToStep(plan, Entered(0));
        return;
    case Entered(11):
        // The reward comes only once the treat is eaten. With -1 no trick has been chosen so far,
        // so that treat teaches nothing.
        if (pendingTrickAlternative != -1)
            LearnTrick(true);
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
