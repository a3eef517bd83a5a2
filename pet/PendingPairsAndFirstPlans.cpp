// The plans actNeglected to investigateSprite that are still to be built: each writes one trace
// line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

void PetSprite::PlanActNeglected(PetPlanType* plan) {
    PendingBehaviour(this, "PlanActNeglected");
}

void PetSprite::PlanAdoptionKitFaceoff(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAdoptionKitFaceoff");
}

void PetSprite::PlanAffectionToCursor(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAffectionToCursor");
}

void PetSprite::PlanAmbushPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanAmbushPet");
}

void PetSprite::PlanBringSpriteToSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanBringSpriteToSprite");
}

void PetSprite::PlanBringToyInShame(PetPlanType* plan) {
    PendingBehaviour(this, "PlanBringToyInShame");
}

void PetSprite::PlanCaptureSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCaptureSprite");
}

void PetSprite::PlanCarryPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCarryPet");
}

void PetSprite::PlanCatFight(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCatFight");
}

void PetSprite::PlanCatMoment(PetPlanType* plan) {
    PendingBehaviour(this, "PlanCatMoment");
}

void PetSprite::PlanChaseSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanChaseSprite");
}

void PetSprite::PlanChewOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanChewOnSprite");
}

void PetSprite::PlanClimbWall(PetPlanType* plan) {
    PendingBehaviour(this, "PlanClimbWall");
}

void PetSprite::PlanComfortPet(PetPlanType* plan) {
    PendingBehaviour(this, "PlanComfortPet");
}

void PetSprite::PlanDefendToy(PetPlanType* plan) {
    PendingBehaviour(this, "PlanDefendToy");
}

void PetSprite::PlanDig(PetPlanType* plan) {
    PendingBehaviour(this, "PlanDig");
}

void PetSprite::PlanEatCapturedSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanEatCapturedSprite");
}

void PetSprite::PlanEatDrinkFromBowl(PetPlanType* plan) {
    PendingBehaviour(this, "PlanEatDrinkFromBowl");
}

void PetSprite::PlanEmotional(PetPlanType* plan) {
    PendingBehaviour(this, "PlanEmotional");
}

void PetSprite::PlanEnterPetDoor(PetPlanType* plan) {
    PendingBehaviour(this, "PlanEnterPetDoor");
}

void PetSprite::PlanFollowSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanFollowSprite");
}

void PetSprite::PlanGetFaceToFace(PetPlanType* plan) {
    PendingBehaviour(this, "PlanGetFaceToFace");
}

void PetSprite::PlanGivingGifts(PetPlanType* plan) {
    PendingBehaviour(this, "PlanGivingGifts");
}

void PetSprite::PlanGoToOpenFullscreenArea(PetPlanType* plan) {
    PendingBehaviour(this, "PlanGoToOpenFullscreenArea");
}

void PetSprite::PlanFurclump(PetPlanType* plan) {
    PendingBehaviour(this, "PlanFurclump");
}

void PetSprite::PlanHideBehindSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanHideBehindSprite");
}

void PetSprite::PlanInBasket(PetPlanType* plan) {
    PendingBehaviour(this, "PlanInBasket");
}

void PetSprite::PlanInvestigateSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanInvestigateSprite");
}
