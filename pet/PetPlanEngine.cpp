// The engine every plan runs on: the step index (4 x step + phase), the control word that
// moves it, and the jump to another step. A plan re-enters it while a step's verb or the
// body reports at once; a fixed depth keeps such a chain from running away.

#include "pet/PetSprite.h"

#include "pet/CallDepth.h"
#include "pet/PetHandlerLists.h"
#include "pet/PetTrace.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Deeper than any plan goes by design: a step's entry, its report and the next step's
// entry within one frame are a handful of calls.
constexpr int kMaxPlanDepth = 24;
// How often one step may be entered within one outermost plan update: a few retries are
// fine (a trick's waits repeat four times), further entries wait for the next update.
constexpr int kMaxStepEntriesPerPass = 5;

using PlanHandler = void (PetSprite::*)(PetPlanType*);

// The handler of each plan, from plan 1.
#define KIBO_PLAN_HANDLER(Name) &PetSprite::Plan##Name,
constexpr PlanHandler kPlanHandlers[] = {KIBO_PET_PLANS(KIBO_PLAN_HANDLER)};
#undef KIBO_PLAN_HANDLER
constexpr int kLastPlan = static_cast<int>(std::size(kPlanHandlers));
static_assert(kLastPlan == 72);

int StepOf(PlanStepIndex index) {
    return index < 0 ? -1 : index / 4;
}

} // namespace

void PetSprite::UpdatePlan(PetPlanType* plan) {
    if (!plan)
        return;
    if (itsPlanDepth >= kMaxPlanDepth) {
        PetTraceAbout(this, "plan %s left to the next frame at step index %d",
                      PetPlanNameText(plan->type), plan->stepIndex);
        return;
    }
    if (itsPlanDepth == 0)
        BeginPlanPass(plan);
    CallDepth depth(itsPlanDepth);
    const int before = StepOf(plan->stepIndex);

    ++plan->framesInPlan;
    ++plan->framesInStep;
    plan->secondsInPlan = plan->framesInPlan / kFramesPerSecond;
    plan->secondsInStep = plan->framesInStep / kFramesPerSecond;

    switch (plan->control) {
    case kPlanIdle:
        plan->stepIndex = 0;
        if (const int32_t behavior = PlanGeneralBehavior(plan->type); behavior >= 0)
            plan->a4 = behavior;
        break;
    case kPlanGoToPending:
        plan->control = kPlanRunning;
        if (plan->pendingStep == -1) {
            MoveToPhase(plan, kPhaseEntered);
        } else {
            plan->stepIndex = plan->pendingStep;
            plan->framesInStep = 0;
            plan->secondsInStep = 0;
        }
        break;
    case kPlanStepSucceeded:
        MoveToPhase(plan, kPhaseSucceeded);
        break;
    case kPlanStepFailed:
        MoveToPhase(plan, kPhaseFailed);
        break;
    case kPlanAdvance:
        AdvanceToNextStep(plan);
        plan->control = kPlanRunning;
        plan->pendingStep = -1;
        break;
    default:
        break;
    }

    if (plan->stepIndex >= 0 && plan->stepIndex % 4 == kPhaseEntered)
        NoteStepEntered(plan);
    if (plan->type >= 1 && plan->type <= kLastPlan)
        (this->*kPlanHandlers[plan->type - 1])(plan);

    // A step's entry runs exactly once, on the frame the step is reached.
    if (plan->stepIndex >= 0 && plan->stepIndex % 4 == kPhaseEntered)
        MoveToPhase(plan, kPhaseRunning);

    if (StepOf(plan->stepIndex) != before) {
        PetTraceAbout(this, "plan %s step %d", PetPlanNameText(plan->type),
                      StepOf(plan->stepIndex));
        PrintOutGoals();
    }
}

void PetSprite::AdvanceToNextStep(PetPlanType* plan) {
    plan->framesInStep = 0;
    plan->secondsInStep = 0;
    plan->stepIndex = plan->stepIndex - plan->stepIndex % 4 + 4;
}

void PetSprite::MoveToPhase(PetPlanType* plan, PlanStepIndex phase) {
    plan->stepIndex = plan->stepIndex - plan->stepIndex % 4 + phase;
}

void PetSprite::SetupGoToStep(PetPlanType* plan, PlanStepIndex index) {
    if (itsPlanDepth == 0)
        BeginPlanPass(plan);
    if (StepOf(index) != StepOf(plan->stepIndex)) {
        plan->framesInStep = 0;
        plan->secondsInStep = 0;
    }
    plan->stepIndex = index;
    plan->control = kPlanGoToPending;
    plan->pendingStep = -1;
    if (StepEntriesThisPass(plan, StepOf(index)) >= kMaxStepEntriesPerPass) {
        // A step whose body reports at once would be entered again and again within the
        // frame: after a few tries it waits, running, and is entered afresh on the plan's
        // next update.
        MoveToPhase(plan, kPhaseRunning);
        PetTraceAbout(this, "plan %s step %d entered again next frame", PetPlanNameText(plan->type),
                      StepOf(index));
        return;
    }
    UpdatePlan(plan);
}

void PetSprite::BeginPlanPass(const PetPlanType* plan) {
    itsPassPlan = plan;
    itsPassPlanType = plan->type;
    std::fill(std::begin(itsStepEntries), std::end(itsStepEntries), uint8_t{0});
}

void PetSprite::NoteStepEntered(const PetPlanType* plan) {
    if (itsPassPlan != plan || itsPassPlanType != plan->type)
        BeginPlanPass(plan);
    const int step = StepOf(plan->stepIndex);
    if (step >= 0 && step < kPassSteps && itsStepEntries[step] < UINT8_MAX)
        ++itsStepEntries[step];
}

int PetSprite::StepEntriesThisPass(const PetPlanType* plan, int step) const {
    if (itsPassPlan != plan || itsPassPlanType != plan->type || step < 0 || step >= kPassSteps)
        return 0;
    return itsStepEntries[step];
}

void PetSprite::FinishPlanStep(PetPlanType* plan, PetPlanName type) {
    if (plan->type != type)
        return; // the goal was replaced or ended inside the handler
    switch (plan->stepIndex % 4) {
    case kPhaseSucceeded:
        plan->control = kPlanAdvance;
        UpdatePlan(plan);
        break;
    case kPhaseFailed:
        PlanFailure();
        break;
    default:
        break;
    }
}
