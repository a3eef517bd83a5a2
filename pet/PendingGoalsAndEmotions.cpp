// Operations of goals, the to-do list, emotions and attitudes that are still to be built: each
// writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Answers the calls on a pet's attitudes, emotions, goals and to-do list, reporting each by name
// through PendingBehaviour. Nothing added is kept: a goal or emotion passed in is not found again
// by the queries. Those return fixed values, mostly null, zero or false, but two relationship
// queries name an enumerator and GetCurrentActiveGoal hands out a real slot. Output parameters are
// left as the caller set them, so callers must give them a value first.
void PetSprite::InitPetAttitudeMemory() {
    PendingBehaviour(this, "InitPetAttitudeMemory");
}

// The result is null for any sprite, so a caller must test it before reading a field.
// noFamiliarityStep changes nothing.
AttitudeType* PetSprite::GetAttitudeTowardsSprite(OrboSprite* sprite, vlbool noFamiliarityStep) {
    PendingBehaviour(this, "GetAttitudeTowardsSprite");
    return nullptr;
}

// Gives kRelationshipNone, whereas GetFreshPetAttitude gives kRelationshipNeutral for the same
// pet. Code that compares the two sees a difference although no relationship has changed.
RelationshipName PetSprite::GetRelationshipTowardsPet(OrboSprite* pet) {
    PendingBehaviour(this, "GetRelationshipTowardsPet");
    return kRelationshipNone;
}

// Despite its name it allocates nothing, so there is no object for the caller to own or free.
AttitudeType* PetSprite::CreateandGetPetAttitudeDefault(OrboSprite* sprite) {
    PendingBehaviour(this, "CreateandGetPetAttitudeDefault");
    return nullptr;
}

OrboSprite* PetSprite::GetFavoriteToy() {
    PendingBehaviour(this, "GetFavoriteToy");
    return nullptr;
}

// *like is not written: a caller that sets it to 50 beforehand still has 50, and one that leaves
// it unset reads an indeterminate value.
void PetSprite::GetFreshToyAttitude(OrboSprite* toy, int* like) {
    PendingBehaviour(this, "GetFreshToyAttitude");
}

RelationshipName PetSprite::GetFreshPetAttitude(OrboSprite* pet) {
    PendingBehaviour(this, "GetFreshPetAttitude");
    return kRelationshipNeutral;
}

void PetSprite::PrintAttitudes() {
    PendingBehaviour(this, "PrintAttitudes");
}

// Stays false even after SetIKnowOfThisKindOfToy for the same sprite, since that call records
// nothing.
vlbool PetSprite::GetIfIKnowOfThisKindOfToy(OrboSprite* sprite) {
    PendingBehaviour(this, "GetIfIKnowOfThisKindOfToy");
    return false;
}

void PetSprite::SetIKnowOfThisKindOfToy(OrboSprite* sprite) {
    PendingBehaviour(this, "SetIKnowOfThisKindOfToy");
}

void PetSprite::InitEmotions() {
    PendingBehaviour(this, "InitEmotions");
}

void PetSprite::UpdateEmotions() {
    PendingBehaviour(this, "UpdateEmotions");
}

void PetSprite::ClearEmotion(int index) {
    PendingBehaviour(this, "ClearEmotion");
}

// The indexes are not checked against a size because no slot is read or written; from equal to to
// is no special case.
void PetSprite::CopyEmotion(int from, int to) {
    PendingBehaviour(this, "CopyEmotion");
}

void PetSprite::AddEmotion(EmotionName name, int strength, OrboSprite* sprite,
                           OrboSprite* sprite2) {
    PendingBehaviour(this, "AddEmotion");
}

void PetSprite::DeleteEmotion(int index) {
    PendingBehaviour(this, "DeleteEmotion");
}

// Returns 0, which a caller cannot tell apart from an emotion that is present with strength 0.
int PetSprite::GetEmotionValueTowardsSprite(EmotionName name, OrboSprite* sprite) {
    PendingBehaviour(this, "GetEmotionValueTowardsSprite");
    return 0;
}

int PetSprite::GetOverallEmotionValue(EmotionName name) {
    PendingBehaviour(this, "GetOverallEmotionValue");
    return 0;
}

void PetSprite::PrintOutEmotions() {
    PendingBehaviour(this, "PrintOutEmotions");
}

void PetSprite::DeleteAllEmotionsWithSprite(OrboSprite* sprite) {
    PendingBehaviour(this, "DeleteAllEmotionsWithSprite");
}

// False for any sprite, so a caller that needs consent before approaching one is refused.
vlbool PetSprite::IFeelOKAbout(OrboSprite* sprite) {
    PendingBehaviour(this, "IFeelOKAbout");
    return false;
}

void PetSprite::EmotionHappy(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionHappy");
}

void PetSprite::EmotionSad(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionSad");
}

void PetSprite::EmotionAnger(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionAnger");
}

void PetSprite::EmotionFear(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionFear");
}

void PetSprite::EmotionJealous(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionJealous");
}

void PetSprite::EmotionShame(EmotionType* emotion) {
    PendingBehaviour(this, "EmotionShame");
}

// Null means no match, and that is the answer for each name and target. minPriority filters
// nothing, so lowering it to 0 does not help.
PetGoalType* PetSprite::GetCurrentGoalOf(PetGoalName name, OrboSprite* target, OrboSprite* second,
                                         int minPriority) {
    PendingBehaviour(this, "GetCurrentGoalOf");
    return nullptr;
}

PetGoalType* PetSprite::GetCurrentActiveGoal() {
    PendingBehaviour(this, "GetCurrentActiveGoal");
    // Hands out slot 0 without testing whether a goal is in it, so the pointer is not null even
    // when GetCurrentGoalOf finds nothing. It refers to an element of goals, so the caller must
    // not delete it, and should not take a non-null result as a sign of an active goal.
    return &goals[0];
}

// Writes no slot, so GetCurrentActiveGoal gives the same slot 0 before and after the call.
void PetSprite::AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second,
                        int p1, int p2, int p3) {
    PendingBehaviour(this, "AddGoal");
}

void PetSprite::InitGoals() {
    PendingBehaviour(this, "InitGoals");
}

void PetSprite::UpdateGoals() {
    PendingBehaviour(this, "UpdateGoals");
}

void PetSprite::PlanSuccess() {
    PendingBehaviour(this, "PlanSuccess");
}

void PetSprite::PlanFailure() {
    PendingBehaviour(this, "PlanFailure");
}

void PetSprite::SetPlanStepStatus(PetPlanStatus status) {
    PendingBehaviour(this, "SetPlanStepStatus");
}

void PetSprite::ClearGoal(int slot) {
    PendingBehaviour(this, "ClearGoal");
}

void PetSprite::CopyGoal(int from, int to) {
    PendingBehaviour(this, "CopyGoal");
}

void PetSprite::DeleteGoal(int slot, vlbool print) {
    PendingBehaviour(this, "DeleteGoal");
}

void PetSprite::PrintOutGoals() {
    PendingBehaviour(this, "PrintOutGoals");
}

void PetSprite::SetGoalProcessing(vlbool on) {
    PendingBehaviour(this, "SetGoalProcessing");
}

void PetSprite::DeleteAllGoalsWithSprite(OrboSprite* sprite, vlbool force) {
    PendingBehaviour(this, "DeleteAllGoalsWithSprite");
}

void PetSprite::DeleteAllGoalsBeyondIndex(int slot, vlbool force) {
    PendingBehaviour(this, "DeleteAllGoalsBeyondIndex");
}

void PetSprite::TrimGoals(int priority, int keep) {
    PendingBehaviour(this, "TrimGoals");
}

void PetSprite::ResetToDoList() {
    PendingBehaviour(this, "ResetToDoList");
}

// The weight is not added to a total, and AddGoalFromToDoList draws nothing from what is passed
// here.
void PetSprite::ToDoListAddGoal(int weight, PetGoalName name, int priority, OrboSprite* target,
                                OrboSprite* second, int p1, int p2, int p3) {
    PendingBehaviour(this, "ToDoListAddGoal");
}

void PetSprite::AddGoalFromToDoList(vlbool force) {
    PendingBehaviour(this, "AddGoalFromToDoList");
}

int PetSprite::PareDownToDoList() {
    PendingBehaviour(this, "PareDownToDoList");
    return 0;
}

vlbool PetSprite::AlreadyDoingSomethingOnToDoList() {
    PendingBehaviour(this, "AlreadyDoingSomethingOnToDoList");
    return false;
}

// False tells the caller that no pause goal was added, which agrees with the goals being left
// alone.
vlbool PetSprite::MaybeAddPauseGoal() {
    PendingBehaviour(this, "MaybeAddPauseGoal");
    return false;
}

void PetSprite::CleanUpAfterPreviousGoal() {
    PendingBehaviour(this, "CleanUpAfterPreviousGoal");
}

void PetSprite::GenerateNewGoal() {
    PendingBehaviour(this, "GenerateNewGoal");
}

// *priority is passed by pointer so that it can be changed, but it keeps its value: 70 going in is
// 70 coming out, and no goal is filtered away.
void PetSprite::FilterGoal(PetGoalName name, int* priority, OrboSprite* target,
                           OrboSprite* second) {
    PendingBehaviour(this, "FilterGoal");
}
