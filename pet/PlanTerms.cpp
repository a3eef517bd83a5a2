// The small terms the plans are told in, so that each plan reads as its steps.

#include "pet/PetSprite.h"

bool PetSprite::FailsStandardCheck(OrboSprite* sprite) {
    if (!sprite)
        return true;
    if (IsSpriteInContainer1(sprite) || IsSpriteBeingHeldByCursor1(sprite))
        return true;
    auto* pet = dynamic_cast<PetSprite*>(sprite);
    return pet && !pet->onStage;
}

void PetSprite::InvitePet(OrboSprite* other, EventName event) {
    if (auto* pet = dynamic_cast<PetSprite*>(other))
        pet->PushEvent(event, this, this, -1);
}

void PetSprite::PlayPlanAction(PetPlanType* plan, UAction action) {
    PlayUAction4(action, false, plan->target, plan->second, true);
}
