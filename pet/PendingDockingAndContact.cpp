// Operations of docking, carrying, eating and the basket that are still to be built:
// each writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

void PetSprite::DoPetJumpIntoBasket(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetJumpIntoBasket");
}

void PetSprite::DoPetDroppedInBasket(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetDroppedInBasket");
}

void PetSprite::DoPetPeekFromBasket(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPeekFromBasket");
}

void PetSprite::DoPetEndPeekFromBasket(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetEndPeekFromBasket");
}

void PetSprite::DoPetJumpOutOfBasket(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetJumpOutOfBasket");
}

BasketPeekType PetSprite::GetInitialBasketPeekType(OrboSprite* basket) {
    PendingBehaviour(this, "GetInitialBasketPeekType");
    return 0;
}

OrboSprite* PetSprite::GetOtherPetInBasket(OrboSprite* basket) {
    PendingBehaviour(this, "GetOtherPetInBasket");
    return nullptr;
}

void PetSprite::ForcePetInBasket(OrboSprite* basket) {
    PendingBehaviour(this, "ForcePetInBasket");
}

void PetSprite::DoBasketAnimation(vlbool arriving) {
    PendingBehaviour(this, "DoBasketAnimation");
}

void PetSprite::DoBasketClipping(vlbool on) {
    PendingBehaviour(this, "DoBasketClipping");
}

void PetSprite::DoPetBlendDock(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetBlendDock");
}

void PetSprite::DoPetBounceDock(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetBounceDock");
}

void PetSprite::DoPetSkidorJumpDock(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSkidorJumpDock");
}

void PetSprite::DoPetBounceContactDock(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetBounceContactDock");
}

void PetSprite::DoPetCarryPetDock(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCarryPetDock");
}

void PetSprite::DoPetBounceToRotation(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetBounceToRotation");
}

void PetSprite::DoPetPickUpSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPickUpSprite");
}

void PetSprite::DoPetDropSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetDropSprite");
}

void PetSprite::DoPetThrowSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetThrowSprite");
}

void PetSprite::DoPetRegrabSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetRegrabSprite");
}

void PetSprite::DoPetJumpOnAndRideSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetJumpOnAndRideSprite");
}

XTPoint<int> PetSprite::GetBounceDockPoint(OrboSprite* sprite, int ball) {
    PendingBehaviour(this, "GetBounceDockPoint");
    return {};
}

void PetSprite::DoPetEatCapturedSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetEatCapturedSprite");
}

void PetSprite::DoPetEatDrinkFromBowl(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetEatDrinkFromBowl");
}

void PetSprite::DoPetEatFromHand(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetEatFromHand");
}

void PetSprite::IngestSprite(OrboSprite* food) {
    PendingBehaviour(this, "IngestSprite");
}

void PetSprite::PetJustAteSomething(OrboSprite* food) {
    PendingBehaviour(this, "PetJustAteSomething");
}

vlbool PetSprite::MeetFoodFinickinessRequirement(OrboSprite* food) {
    PendingBehaviour(this, "MeetFoodFinickinessRequirement");
    return false;
}
