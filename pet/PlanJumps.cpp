// Jumps back within a plan, kept from turning into a loop inside one frame.

#include "pet/PetSprite.h"

#include "pet/PlanSteps.h"

void PetSprite::GoBackToStep(PetPlanType* plan, int step) {
    const bool again =
        backJumpFrame == frameCounter && backJumpPlan == plan->type && backJumpStep == step;
    backJumpFrame = frameCounter;
    backJumpPlan = plan->type;
    backJumpStep = step;
    if (!again) {
        SetupGoToStep(plan, Entered(step));
        return;
    }
    // The step's verb was answered at once twice this frame: its entry runs next frame. Left
    // at running, neither this pass nor the handler's common tail moves the plan on.
    if (plan->stepIndex / 4 != step) {
        plan->framesInStep = 0;
        plan->secondsInStep = 0;
    }
    plan->stepIndex = Running(step);
    plan->control = kPlanGoToPending;
    plan->pendingStep = -1;
}
