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
