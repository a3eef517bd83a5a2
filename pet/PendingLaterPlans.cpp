// Operations of the plans jumpToCeiling to wrestlePet that are still to be built: each writes one
// trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Takes the calls that run one step of a plan, from sleeping on a sprite to wrestling a pet, and
// reports each by name through PendingBehaviour. The PetPlanType is not read, written or kept, so
// the plan stands at the same step after the call and still belongs to the caller. No method here
// calls PlanSuccess, PlanFailure or SetPlanStepStatus, so a caller gets no word of an outcome.
void PetSprite::PlanSleepOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSleepOnSprite");
}

void PetSprite::PlanSleepTogether(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSleepTogether");
}

void PetSprite::PlanSnagHangFromSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSnagHangFromSprite");
}

void PetSprite::PlanSniffButt(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSniffButt");
}

void PetSprite::PlanSnubSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSnubSprite");
}

void PetSprite::PlanSprayed(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSprayed");
}

void PetSprite::PlanSpraySprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSpraySprite");
}

void PetSprite::PlanSSBringProp(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSSBringProp");
}

void PetSprite::PlanSSIdle(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSSIdle");
}

void PetSprite::PlanStalkAttackSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanStalkAttackSprite");
}

void PetSprite::PlanStealToy(PetPlanType* plan) {
    PendingBehaviour(this, "PlanStealToy");
}

void PetSprite::PlanSuckleSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSuckleSprite");
}

// Does not call GetSwatMissDistance or DoPetSwatting, so the plan and the swatting methods are not
// tied together here.
void PetSprite::PlanSwatSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSwatSprite");
}

void PetSprite::PlanTossSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTossSprite");
}

void PetSprite::PlanTugOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTugOnSprite");
}

void PetSprite::PlanWrestlePet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanWrestlePet");
}
