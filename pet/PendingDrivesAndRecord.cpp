// Operations of drives, the per-frame handlers and the mind record that are still to be built: each
// writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Answers the per-frame handlers, the social awareness calls and the load and save calls of a pet
// by reporting the method's name through PendingBehaviour. Arguments stop here: ids, frames, costs
// and flags are neither stored nor passed on. The setters and getters therefore share no state,
// and calling them in another order changes no result. The two methods with a result return 0.
void PetSprite::HandleBlinking() {
    PendingBehaviour(this, "HandleBlinking");
}

void PetSprite::HandleMiscEnvironment() {
    PendingBehaviour(this, "HandleMiscEnvironment");
}

void PetSprite::HandleBiorhythms() {
    PendingBehaviour(this, "HandleBiorhythms");
}

void PetSprite::HandleUserTugging() {
    PendingBehaviour(this, "HandleUserTugging");
}

void PetSprite::HandleSpriteDestroyed(OrboSprite* sprite, int16_t id) {
    PendingBehaviour(this, "HandleSpriteDestroyed");
}

void PetSprite::HandleMiscLayering() {
    PendingBehaviour(this, "HandleMiscLayering");
}

void PetSprite::HandlePetNearby(OrboSprite* pet) {
    PendingBehaviour(this, "HandlePetNearby");
}

void PetSprite::HandleCatnipped(vlbool alreadyReacting) {
    PendingBehaviour(this, "HandleCatnipped");
}

void PetSprite::InitSocialAwareness() {
    PendingBehaviour(this, "InitSocialAwareness");
}

void PetSprite::HandleSocialAwareness() {
    PendingBehaviour(this, "HandleSocialAwareness");
}

void PetSprite::StopAnySocialDiversion() {
    PendingBehaviour(this, "StopAnySocialDiversion");
}

void PetSprite::ResumeSocialDiversion() {
    PendingBehaviour(this, "ResumeSocialDiversion");
}

// Does not look up id, so asking for id 5 gives 0 even straight after SetFrameLastNoticed(5,
// 1200). A caller at frame 3000 that subtracts the result gets 3000 - 0 = 3000 frames since the
// last notice.
int32_t PetSprite::GetFrameLastNoticed(int16_t id) {
    PendingBehaviour(this, "GetFrameLastNoticed");
    return 0;
}

void PetSprite::SetFrameLastNoticed(int16_t id, int32_t frame) {
    PendingBehaviour(this, "SetFrameLastNoticed");
}

void PetSprite::GotPlayedWith() {
    PendingBehaviour(this, "GotPlayedWith");
}

// Neither cost is applied to a drive here, so 0, 5 and a negative cost all have the same effect.
void PetSprite::PetGetsTiredAndHungry(int energyCost, int foodCost) {
    PendingBehaviour(this, "PetGetsTiredAndHungry");
}

void PetSprite::LoadPetBiorhythms() {
    PendingBehaviour(this, "LoadPetBiorhythms");
}

void PetSprite::LoadKiboInfo() {
    PendingBehaviour(this, "LoadKiboInfo");
}

// The force flag selects nothing: true and false take the same path.
void PetSprite::SaveKiboInfo(vlbool force) {
    PendingBehaviour(this, "SaveKiboInfo");
}

// Returns nothing, so a caller cannot learn from this call whether a record was written.
void PetSprite::SavePetToDisk() {
    PendingBehaviour(this, "SavePetToDisk");
}

// The ends of the range do not bound the result: a call with from 10 and to 20 still returns 0,
// which lies below both. A caller that divides by the result has to check for zero first.
int PetSprite::MapBiorhythmToRange(PetBiorhythm drive, int from, int to) {
    PendingBehaviour(this, "MapBiorhythmToRange");
    return 0;
}
