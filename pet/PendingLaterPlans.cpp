// Operations of the plans jumpToCeiling to wrestlePet that are still to be built: each writes one
// trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

void PetSprite::PlanJumpToCeiling(PetPlanType* plan) {
    PendingBehaviour(this, "PlanJumpToCeiling");
}

void PetSprite::PlanLonely(PetPlanType* plan) {
    PendingBehaviour(this, "PlanLonely");
}

void PetSprite::PlanLookAroundAtToys(PetPlanType* plan) {
    PendingBehaviour(this, "PlanLookAroundAtToys");
}

void PetSprite::PlanMarkTerritory(PetPlanType* plan) {
    PendingBehaviour(this, "PlanMarkTerritory");
}

void PetSprite::PlanMaltoscript(PetPlanType* plan) {
    PendingBehaviour(this, "PlanMaltoscript");
}

void PetSprite::PlanMetascript(PetPlanType* plan) {
    PendingBehaviour(this, "PlanMetascript");
}

void PetSprite::PlanMountSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanMountSprite");
}

void PetSprite::PlanNipAtPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanNipAtPet");
}

void PetSprite::PlanNudged(PetPlanType* plan) {
    PendingBehaviour(this, "PlanNudged");
}

void PetSprite::PlanPainted(PetPlanType* plan) {
    PendingBehaviour(this, "PlanPainted");
}

void PetSprite::PlanPickUpSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanPickUpSprite");
}

void PetSprite::PlanPlayFetch(PetPlanType* plan) {
    PendingBehaviour(this, "PlanPlayFetch");
}

void PetSprite::PlanPlayWithCapturedSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanPlayWithCapturedSprite");
}

void PetSprite::PlanRideOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanRideOnSprite");
}

void PetSprite::PlanRunAwayFromSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanRunAwayFromSprite");
}

void PetSprite::PlanScarePet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanScarePet");
}

void PetSprite::PlanSharpenClawsOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSharpenClawsOnSprite");
}

void PetSprite::PlanSitOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanSitOnSprite");
}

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
