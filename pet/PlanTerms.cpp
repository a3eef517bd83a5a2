// The small terms the plans are told in, so that each plan reads as its steps.

#include "pet/PetSprite.h"

#include "engine/XStage.h"
#include "pet/PetChance.h"
#include "pet/PlanSteps.h"
#include "playpen/BannerSprite.h"

#include <algorithm>

// Gives the plans their shared checks, small actions and two complete runners. The runners start
// an idle plan by setting its control to running, act on the step and phase packed in stepIndex,
// and hand over to FinishPlanStep unless a branch returns early. In a paired plan both pets run
// the same code in separate lanes: the starter uses steps 0 and 1, the answering pet 10 and 11.
// NoteSpritePlace and SpriteMovedSince work as a pair through the plan's scratch slots.
bool PetSprite::FailsStandardCheck(OrboSprite* sprite) {
    if (!sprite)
        return true;
    if (IsSpriteInContainer1(sprite) || IsSpriteBeingHeldByCursor1(sprite))
        return true;
    auto* pet = dynamic_cast<PetSprite*>(sprite);
    // Something that is not a pet passes at this point; a pet must also be on stage.
    return pet && !pet->onStage;
}

// Sends nothing when other is null or not a pet, so callers need not check first.
void PetSprite::InvitePet(OrboSprite* other, EventName event) {
    if (auto* pet = dynamic_cast<PetSprite*>(other))
        pet->PushEvent(event, this, this, -1);
}

void PetSprite::PlayPlanAction(PetPlanType* plan, UAction action) {
    PlayUAction4(action, false, plan->target, plan->second, true);
}

void PetSprite::PlayStartAt(int percent) {
    playStartAction = PercentChance(percent) ? 1 : 0;
}

void PetSprite::PlayStartInFirstSecond(const PetPlanType* plan, int percent) {
    // The chance is rolled again on each call during the plan's first second; after that the flag
    // is cleared.
    if (plan->secondsInPlan == 0)
        PlayStartAt(percent);
    else
        playStartAction = 0;
}

bool PetSprite::KnowsBetter(const PetPlanType* plan, OrboSprite* about) {
    return IKnowIShouldntBeDoingThis(plan->a4, about);
}

bool PetSprite::HoldsInMouth(OrboSprite* sprite) {
    return HoldsSprite(sprite) && GetShiftBall() == MapFromUBall(3);
}

bool PetSprite::IsHeld(OrboSprite* sprite) {
    return sprite && GetSpriteHoldingSprite1(sprite) != nullptr;
}

XTPoint<int> PetSprite::RandomScreenPoint() {
    const XTRect<int> screen = GetTheScreenRect();
    // At least 1, since a remainder by zero is undefined. For a screen from 0 to 800, x falls
    // between 0 and 799.
    const int width = std::max(1, screen.right - screen.left);
    const int height = std::max(1, screen.bottom - screen.top);
    return XTPoint<int>(screen.left + XRand() % width, screen.top + XRand() % height);
}

void PetSprite::ShowEventBanner(int index) {
    if (!g_BannerSprite)
        return;
    vlvector<Banner>& banners = g_BannerSprite->GetEventBanners();
    if (index >= 0 && index < banners.GetSize())
        SetBannerToDisplayNow(banners[index]);
}

void PetSprite::WalkUpToCursor(OrboSprite* cursor) {
    ResetLocomoteVariables0();
    // Set after the reset so that the reset cannot overwrite it.
    facingTolerance = 64;
    LocomoteToSprite1(cursor);
}

void PetSprite::NuzzleCursor(OrboSprite* cursor) {
    LookForward();
    EyeTrackSprite1(cursor);
    ResetDockingVariables0();
    mouthBall = MapFromUBall(10);
    // Limits how far the head-on approach may turn: a rotation of 100 becomes 64, and -90 becomes
    // -64.
    dockAngle = std::clamp(MyRotation(), -64, 64);
    BounceDockToSprite2(cursor, -1);
}

void PetSprite::NoteSpritePlace(PetPlanType* plan, OrboSprite* sprite, int slot) {
    const XTPoint<int> at = GetSpriteLocation1(sprite);
    // Takes two neighbouring entries, so places noted at slots 0 and 1 would overlap.
    plan->scratch[slot] = at.x;
    plan->scratch[slot + 1] = at.y;
}

bool PetSprite::SpriteMovedSince(const PetPlanType* plan, OrboSprite* sprite, int slot) {
    const XTPoint<int> at = GetSpriteLocation1(sprite);
    // The comparison is exact: a shift of one pixel counts as movement. The slot must be the one
    // the place was noted in.
    return at.x != plan->scratch[slot] || at.y != plan->scratch[slot + 1];
}

void PetSprite::RunPairedPlayPlan(PetPlanType* plan, const PairedPlay& pair) {
    // Read before the play runs, so FinishPlanStep receives the type this pass began with.
    const PetPlanName type = plan->type;
    OrboSprite* target = plan->target;
    // A reference to the pet's own flag, chosen by pair, so a change made during the play is seen
    // at the next entry.
    vlbool& engaged = this->*pair.engaged;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        engaged = true;
        if (plan->a1 != 1) {
            SetupGoToStep(plan, Entered(10));
            return;
        }
    }
    // Checked only in the running phase; entering a step goes ahead without it.
    if (InRunningPhase(plan) && FailsStandardCheck(target)) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        if (pair.invitation && GetCurNeutralPos() != MapFromUNeutral(16)) {
            PlanFailure();
            return;
        }
        // A cleared flag on coming back to this step means the play is over, so the plan moves to
        // its closing step.
        if (!engaged) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        // Set before the play starts, so a plan suspended by it returns to this entry and tests
        // the flag again.
        ResumeAt(plan, 0);
        if (pair.invitation)
            InvitePet(target, *pair.invitation);
        (this->*pair.play)(target, true);
        break;
    case Entered(1):
    case Entered(11):
        PlanDone(plan);
        return;
    case Entered(10):
        if (!engaged) {
            SetupGoToStep(plan, Entered(11));
            return;
        }
        // Without this the answering pet has no return to step 10 arranged here.
        if (pair.followerResumes)
            ResumeAt(plan, 10);
        (this->*pair.play)(target, false);
        break;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

void PetSprite::RunOneStepPlan(PetPlanType* plan, const std::function<void()>& act) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    switch (plan->stepIndex) {
    // act runs only on entry to step 0, not on every frame; a step in another phase goes straight
    // to FinishPlanStep.
    case Entered(0):
        act();
        break;
    case Entered(1):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
