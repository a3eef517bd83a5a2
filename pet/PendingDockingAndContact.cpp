// Operations of docking, carrying, eating, the basket and close contact that are still to be built:
// each writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

void PetSprite::DoPetPreStalking(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPreStalking");
}

void PetSprite::DoPetCatStalking(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatStalking");
}

void PetSprite::DoPetPouncing(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPouncing");
}

void PetSprite::DoPetSnagPouncing(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSnagPouncing");
}

void PetSprite::DoPetSnagHanging(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSnagHanging");
}

void PetSprite::SnagHangDraw() {
    PendingBehaviour(this, "SnagHangDraw");
}

void PetSprite::SetupPounce() {
    PendingBehaviour(this, "SetupPounce");
}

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

void PetSprite::DoPetMounter(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMounter");
}

void PetSprite::DoPetSniffer(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSniffer");
}

void PetSprite::DoPetContactee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetContactee");
}

void PetSprite::DoPetTosser(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTosser");
}

void PetSprite::DoPetTossee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTossee");
}

void PetSprite::DoPetTosseeCatch(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTosseeCatch");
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

void PetSprite::DoPetSucklingStand(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSucklingStand");
}

void PetSprite::DoPetSucklingOnBack(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSucklingOnBack");
}

void PetSprite::DoPetSwatting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSwatting");
}

void PetSprite::DoPetMayEndSwatting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMayEndSwatting");
}

int PetSprite::GetSwatMissDistance() {
    PendingBehaviour(this, "GetSwatMissDistance");
    return 0;
}

TargetHeight PetSprite::GetTargetHeight(OrboSprite* sprite, int sphere) {
    PendingBehaviour(this, "GetTargetHeight");
    return 0;
}
