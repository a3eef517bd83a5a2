// Operations of the goal handlers and relationship goals that are still to be built: each writes
// one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Receives the calls that would give a pet a goal from a relationship, and the calls that run a
// goal of a given kind, and reports each by name through PendingBehaviour. AddPetRelationshipGoal
// does not choose among the narrower Add methods by its relation argument; they are separate entry
// points. The handlers take a PetGoalType but leave it unread, so its contents stay as the caller
// set them. The three yes or no questions answer false. Nothing is shared between the methods, so
// no order of calls is required.
void PetSprite::AddPetRelationshipGoal(OrboSprite* other, OrboSprite* second,
                                       RelationshipName relation, EventName event, vlbool forced) {
    PendingBehaviour(this, "AddPetRelationshipGoal");
}

// False whatever the other sprite, the event or the forced flag, so a caller that uses this to
// avoid a duplicate goal goes on to add one each time.
vlbool PetSprite::AlreadyInvolvedWith(OrboSprite* other, EventName event, vlbool forced) {
    PendingBehaviour(this, "AlreadyInvolvedWith");
    return false;
}

// Neither sprite is dereferenced, so second may be null when only one other pet is concerned. The
// same goes for the Add methods that follow.
void PetSprite::AddNeutralRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    PendingBehaviour(this, "AddNeutralRelationshipGoal");
}

void PetSprite::AddBuddyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    PendingBehaviour(this, "AddBuddyRelationshipGoal");
}

void PetSprite::AddEnemyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    PendingBehaviour(this, "AddEnemyRelationshipGoal");
}

void PetSprite::AddParentRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    PendingBehaviour(this, "AddParentRelationshipGoal");
}

void PetSprite::AddChildRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    PendingBehaviour(this, "AddChildRelationshipGoal");
}

// No fear level or distance is tested before the trace, and no entry of the goals list is written.
void PetSprite::AddTerrifiedRelationshipGoal(OrboSprite* other, OrboSprite* second,
                                             EventName event) {
    PendingBehaviour(this, "AddTerrifiedRelationshipGoal");
}

// The event is not examined, so each kind of invitation takes the same path, and neither
// acceptance nor refusal is reported back to the caller.
void PetSprite::AddDefaultInvitationResponseGoal(OrboSprite* other, OrboSprite* second,
                                                 EventName event) {
    PendingBehaviour(this, "AddDefaultInvitationResponseGoal");
}

// Answers false for any argument, even null or this pet itself. Read it as "not known to be a
// parent" and not as proof that the two are unrelated.
vlbool PetSprite::AmIAParentToYou(OrboSprite* other) {
    PendingBehaviour(this, "AmIAParentToYou");
    return false;
}

// AmIAParentToYou is false as well, so two pets that ask both questions about each other get four
// times false, and a caller that tests for family takes its other branch.
vlbool PetSprite::AmIAChildToYou(OrboSprite* other) {
    PendingBehaviour(this, "AmIAChildToYou");
    return false;
}

// The goal is neither stored nor passed to PendingBehaviour, so the caller keeps ownership and may
// clear or reuse it right after the call. This holds for each Goal handler below.
void PetSprite::GoalActNeglected(PetGoalType* goal) {
    PendingBehaviour(this, "GoalActNeglected");
}

void PetSprite::GoalAdoptionKitFaceoff(PetGoalType* goal) {
    PendingBehaviour(this, "GoalAdoptionKitFaceoff");
}

void PetSprite::GoalAffection(PetGoalType* goal) {
    PendingBehaviour(this, "GoalAffection");
}

// No sprite is taken from the goal, so nothing here depends on either of the two sprites still
// existing.
void PetSprite::GoalBringSpriteToSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalBringSpriteToSprite");
}

void PetSprite::GoalBringToyInShame(PetGoalType* goal) {
    PendingBehaviour(this, "GoalBringToyInShame");
}

void PetSprite::GoalBurySprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalBurySprite");
}

void PetSprite::GoalCarryPet(PetGoalType* goal) {
    PendingBehaviour(this, "GoalCarryPet");
}

void PetSprite::GoalCatFight(PetGoalType* goal) {
    PendingBehaviour(this, "GoalCatFight");
}

void PetSprite::GoalChaseSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalChaseSprite");
}

void PetSprite::GoalChewOnSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalChewOnSprite");
}

void PetSprite::GoalClimbWall(PetGoalType* goal) {
    PendingBehaviour(this, "GoalClimbWall");
}

void PetSprite::GoalComfortPet(PetGoalType* goal) {
    PendingBehaviour(this, "GoalComfortPet");
}

void PetSprite::GoalDefendToy(PetGoalType* goal) {
    PendingBehaviour(this, "GoalDefendToy");
}

void PetSprite::GoalDigUpSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalDigUpSprite");
}

// Does not mark the goal as done or failed. A caller that compares the goal before and after the
// call finds the same values.
void PetSprite::GoalEat(PetGoalType* goal) {
    PendingBehaviour(this, "GoalEat");
}

void PetSprite::GoalEmotional(PetGoalType* goal) {
    PendingBehaviour(this, "GoalEmotional");
}

// PetDoor() from pet/PenGeometry.h is not consulted, so adoption mode makes no difference to this
// handler.
void PetSprite::GoalEnterPetDoor(PetGoalType* goal) {
    PendingBehaviour(this, "GoalEnterPetDoor");
}

void PetSprite::GoalFaceToFace(PetGoalType* goal) {
    PendingBehaviour(this, "GoalFaceToFace");
}

void PetSprite::GoalFollowSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalFollowSprite");
}

void PetSprite::GoalGoToOpenFullscreenArea(PetGoalType* goal) {
    PendingBehaviour(this, "GoalGoToOpenFullscreenArea");
}

void PetSprite::GoalGreetUser(PetGoalType* goal) {
    PendingBehaviour(this, "GoalGreetUser");
}

void PetSprite::GoalGroom(PetGoalType* goal) {
    PendingBehaviour(this, "GoalGroom");
}

void PetSprite::GoalFurclump(PetGoalType* goal) {
    PendingBehaviour(this, "GoalFurclump");
}

// Returns at once and keeps no timer, so calling it on each frame neither builds up idle time nor
// ends the idling.
void PetSprite::GoalIdle(PetGoalType* goal) {
    PendingBehaviour(this, "GoalIdle");
}

void PetSprite::GoalInBasket(PetGoalType* goal) {
    PendingBehaviour(this, "GoalInBasket");
}

void PetSprite::GoalInvestigateSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalInvestigateSprite");
}

void PetSprite::GoalLonely(PetGoalType* goal) {
    PendingBehaviour(this, "GoalLonely");
}

void PetSprite::GoalLookAroundAtToys(PetGoalType* goal) {
    PendingBehaviour(this, "GoalLookAroundAtToys");
}

void PetSprite::GoalMarkTerritory(PetGoalType* goal) {
    PendingBehaviour(this, "GoalMarkTerritory");
}

void PetSprite::GoalMountSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalMountSprite");
}

void PetSprite::GoalNaughty(PetGoalType* goal) {
    PendingBehaviour(this, "GoalNaughty");
}

void PetSprite::GoalNudged(PetGoalType* goal) {
    PendingBehaviour(this, "GoalNudged");
}

void PetSprite::GoalPainted(PetGoalType* goal) {
    PendingBehaviour(this, "GoalPainted");
}

void PetSprite::GoalPause(PetGoalType* goal) {
    PendingBehaviour(this, "GoalPause");
}

// Starts no plan: PlanTrickFetchSprite is a separate method, and no call here links the two.
void PetSprite::GoalPlayFetch(PetGoalType* goal) {
    PendingBehaviour(this, "GoalPlayFetch");
}

void PetSprite::GoalPlayWithSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalPlayWithSprite");
}

void PetSprite::GoalRideOnSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalRideOnSprite");
}

void PetSprite::GoalRunAwayFromSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalRunAwayFromSprite");
}

void PetSprite::GoalScarePet(PetGoalType* goal) {
    PendingBehaviour(this, "GoalScarePet");
}

void PetSprite::GoalSharpenClawsOnSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSharpenClawsOnSprite");
}

void PetSprite::GoalSitOnSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSitOnSprite");
}

// Changes neither the pose nor a drive, so the pet is no more rested after the call than before
// it.
void PetSprite::GoalSleep(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSleep");
}

// Passes a longer name than GoalSleep. Were the two literals the same, the trace could not show
// which handler had been reached.
void PetSprite::GoalSleepTogether(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSleepTogether");
}

void PetSprite::GoalSniffButt(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSniffButt");
}

void PetSprite::GoalSnubSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSnubSprite");
}

void PetSprite::GoalSprayed(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSprayed");
}

void PetSprite::GoalSpraySprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSpraySprite");
}

// The literal keeps the SS of the method name, so a search for the text of a trace line leads
// straight to this definition.
void PetSprite::GoalSSBringProp(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSSBringProp");
}

void PetSprite::GoalSSIdle(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSSIdle");
}

// Does not step through DoPetPreStalking, DoPetCatStalking or DoPetPouncing; those are reached
// only by calls made elsewhere.
void PetSprite::GoalStalkAttackSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalStalkAttackSprite");
}

void PetSprite::GoalStealToy(PetGoalType* goal) {
    PendingBehaviour(this, "GoalStealToy");
}

void PetSprite::GoalSuckleSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalSuckleSprite");
}

void PetSprite::GoalTossSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalTossSprite");
}

void PetSprite::GoalTrainTricks(PetGoalType* goal) {
    PendingBehaviour(this, "GoalTrainTricks");
}

void PetSprite::GoalTugOnSprite(PetGoalType* goal) {
    PendingBehaviour(this, "GoalTugOnSprite");
}

// PendingBehaviour gets this pet and the name alone, so the call belongs to the pet that runs the
// goal and a wrestling partner is not passed along.
void PetSprite::GoalWrestlePet(PetGoalType* goal) {
    PendingBehaviour(this, "GoalWrestlePet");
}
