// Operations of learning, tricks and mischief that are still to be built: each writes one
// trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Covers naughty plans, trick plans, the search for props and the memory of tricks and general
// behaviours, each call being reported by name through PendingBehaviour. The searches return null,
// and the other queries return null, 0 or false. Learning calls keep nothing, so what a pet is
// rewarded for does not affect a later choice of trick or mischief.
void PetSprite::PlanNaughtyHideAllToys(PetPlanType* plan) {
    PendingBehaviour(this, "PlanNaughtyHideAllToys");
}

void PetSprite::PlanNaughtyMakeAMess(PetPlanType* plan) {
    PendingBehaviour(this, "PlanNaughtyMakeAMess");
}

void PetSprite::PlanNaughtyMetascript(PetPlanType* plan) {
    PendingBehaviour(this, "PlanNaughtyMetascript");
}

void PetSprite::PlanTrickBounceOnSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickBounceOnSprite");
}

void PetSprite::PlanTrickFetchSprite(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickFetchSprite");
}

void PetSprite::PlanTrickPerformLeftOrRight(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickPerformLeftOrRight");
}

void PetSprite::PlanTrickPerformMetascript(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickPerformMetascript");
}

void PetSprite::PlanTrickPreWait(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickPreWait");
}

void PetSprite::PlanTrickSlideOnWall(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickSlideOnWall");
}

void PetSprite::PlanTrickToyBalance(PetPlanType* plan) {
    PendingBehaviour(this, "PlanTrickToyBalance");
}

// Null means that no prop was found, even when one is in the pen, because no sprites are searched.
// The other Find methods give the same answer.
OrboSprite* PetSprite::FindABouncyBallishProp() {
    PendingBehaviour(this, "FindABouncyBallishProp");
    return nullptr;
}

OrboSprite* PetSprite::FindAFetchProp() {
    PendingBehaviour(this, "FindAFetchProp");
    return nullptr;
}

OrboSprite* PetSprite::FindAFoodProp() {
    PendingBehaviour(this, "FindAFoodProp");
    return nullptr;
}

OrboSprite* PetSprite::FindBouncyBallishPropNearSprite(OrboSprite* sprite) {
    PendingBehaviour(this, "FindBouncyBallishPropNearSprite");
    return nullptr;
}

void PetSprite::InitTrickMemory() {
    PendingBehaviour(this, "InitTrickMemory");
}

// plan, argument and target are left unwritten, so a caller must set all three before the call and
// treat unchanged values as "no trick chosen".
void PetSprite::GetTrickToDo(OrboSprite* treat, GestureType gesture, OrboSprite* sprite,
                             PetPlanName* plan, int* argument, int* target) {
    PendingBehaviour(this, "GetTrickToDo");
}

// Draws no random number and gives null for each gesture, so the result needs a test before use.
TrickMemoryType* PetSprite::GetRandomNewTrickForThisGesture(GestureType gesture) {
    PendingBehaviour(this, "GetRandomNewTrickForThisGesture");
    return nullptr;
}

void PetSprite::LearnTrick(vlbool reward) {
    PendingBehaviour(this, "LearnTrick");
}

// The rate is 0 for reward true and false alike; a learning step multiplied by it comes to 0.
int PetSprite::GetCurrentLearningRate(vlbool reward) {
    PendingBehaviour(this, "GetCurrentLearningRate");
    return 0;
}

GestureType PetSprite::GetCurrentGesture() {
    PendingBehaviour(this, "GetCurrentGesture");
    return 0;
}

void PetSprite::InitGeneralBehaviorMemory() {
    PendingBehaviour(this, "InitGeneralBehaviorMemory");
}

// Like GetTrickToDo it leaves its outputs alone: if *first is 7 before the call, it is 7 after it.
void PetSprite::GetNaughtyBehaviorToDo(PetPlanName* plan, int* first, int* second) {
    PendingBehaviour(this, "GetNaughtyBehaviorToDo");
}

void PetSprite::LearnGeneralBehavior(GeneralBehaviorName behavior, vlbool reward, vlbool small) {
    PendingBehaviour(this, "LearnGeneralBehavior");
}

void PetSprite::PrintGeneralBehaviorMemory() {
    PendingBehaviour(this, "PrintGeneralBehaviorMemory");
}

// Neither sprite is read, so who disciplined the pet, and with what, leaves no mark on its
// behaviour memory.
void PetSprite::HandleDisciplined(OrboSprite* thing, OrboSprite* discipliner) {
    PendingBehaviour(this, "HandleDisciplined");
}

// False even for a behaviour just passed to LearnGeneralBehavior with reward false, so a caller
// gets no sign of guilt from it.
vlbool PetSprite::IKnowIShouldntBeDoingThis(GeneralBehaviorName behavior, OrboSprite* sprite) {
    PendingBehaviour(this, "IKnowIShouldntBeDoingThis");
    return false;
}
