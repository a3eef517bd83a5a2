// Relationship goals: what happens between the pet and another pet (or the cursor) becomes
// one goal at once or, for a meeting, a weighted set of candidates drawn from the to-do list.
// The relationship decides the repertoire; age makes parents and children of any two pets.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"

namespace {

int Roll() {
    return XRand() % 100;
}

// Only pets have ages, goals and held toys; a cursor or toy is none of these.
PetSprite* AsPet(OrboSprite* sprite) {
    return sprite && IsThisAPet(sprite) ? dynamic_cast<PetSprite*>(sprite) : nullptr;
}

int AgeOf(PetSprite* pet) {
    return pet->drives[kDriveAge].GetVal();
}

bool IsInvitation(EventName event) {
    // Relies on the invitation events standing together in the enum from kEventInviteFetch to
    // kEventInviteSleepDeep; an event placed between them would skip the involvement and
    // indifference tests below.
    return event >= kEventInviteFetch && event <= kEventInviteSleepDeep;
}

template <size_t N>
int OneOf(const int (&choices)[N]) {
    return choices[XRand() % N];
}

// What the other pet carries in its mouth, or null.
OrboSprite* HeldBy(OrboSprite* other) {
    PetSprite* pet = AsPet(other);
    return pet ? dynamic_cast<OrboSprite*>(pet->GetShiftSprite()) : nullptr;
}

const char* RelationshipText(RelationshipName relation) {
    // The order must follow the values of RelationshipName, with kRelationshipChild as the last
    // index, 5; values outside the table read as "none".
    static const char* const kNames[] = {"neutral",   "buddy",  "enemy",
                                         "terrified", "parent", "child"};
    return relation >= 0 && relation <= kRelationshipChild ? kNames[relation] : "none";
}

constexpr int kIndifferentShortFrames = 420;
constexpr int kIndifferentLongFrames = 840;

} // namespace

int PetSprite::FollowStyle() {
    return Roll() < (AmIACat() ? 50 : 80) ? 1 : 25;
}

vlbool PetSprite::AmIAParentToYou(OrboSprite* other) {
    PetSprite* pet = AsPet(other);
    // Ages from 31 to 49 belong to neither side: 60 and 20 make a parent and child, 40 and 10 do
    // not. AmIAChildToYou is the mirror image, so one pet can't be both to the same other.
    return pet && AgeOf(this) >= 50 && AgeOf(pet) <= 30;
}

vlbool PetSprite::AmIAChildToYou(OrboSprite* other) {
    PetSprite* pet = AsPet(other);
    return pet && AgeOf(this) <= 30 && AgeOf(pet) >= 50;
}

// Settles the relationship first (first meeting, then age, then a chance of turning neutral),
// gives strangers and breed behaviour their turn, and then drops the event if the pet is busy with
// the other or a roll says so. What is left goes to the handler for the relationship; one still at
// kRelationshipNone adds nothing.
void PetSprite::AddPetRelationshipGoal(OrboSprite* other, OrboSprite* second,
                                       RelationshipName relation, EventName event, vlbool forced) {
    if (!other)
        return;
    // At a first meeting the caller read no relationship yet: the attitude record, made by
    // this lookup, holds the one just drawn.
    if (relation == kRelationshipNone && IsThisAPet(other))
        if (const AttitudeType* first = GetAttitudeTowardsSprite(other, false))
            relation = static_cast<RelationshipName>(first->freshRelationship);
    // Age overrides what the attitude says, even an enemy or terrified relationship. It comes
    // before the softening below, so that parents and children can be softened too.
    if (AmIAParentToYou(other))
        relation = kRelationshipParent;
    else if (AmIAChildToYou(other))
        relation = kRelationshipChild;
    // One meeting in five between buddies or family is handled as neutral; enemies and terrified
    // pets are not softened. The age tests inside the neutral handler still hold, so a softened
    // parent does not wrestle its child.
    if (event == kEventCameNear &&
        (relation == kRelationshipBuddy || relation == kRelationshipParent ||
         relation == kRelationshipChild) &&
        Roll() < 20)
        relation = kRelationshipNeutral;
    PetTraceAbout(this, "relationship %s, event %d", RelationshipText(relation), event);

    const AttitudeType* attitude = GetAttitudeTowardsSprite(other, false);
    // Returns before the breed goals and the rolls, so a stranger's greeting is not dropped for
    // indifference.
    if (event == kEventTakenOut && attitude && attitude->familiarity == 0) {
        AddGoal(kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, 312); // a stranger greets
        return;
    }
    // Called before the tests that may end this method, so breed behaviour gets its turn even when
    // the pet is busy with the other or indifferent.
    AddBreedSpecificRelationshipGoal(relation, other, second, event);
    if (AlreadyInvolvedWith(other, event, forced))
        return;
    // The chance of ignoring an event grows with frameCounter: 10 in 100 below 420, 30 below 840,
    // then 60. At 500 a roll of 29 drops the event and a roll of 30 goes on. Invitations and
    // forced events skip the roll.
    const int indifference = frameCounter < kIndifferentShortFrames  ? 10
                             : frameCounter < kIndifferentLongFrames ? 30
                                                                     : 60;
    if (!IsInvitation(event) && !forced && Roll() < indifference)
        return;
    switch (relation) {
    case kRelationshipNeutral:
        AddNeutralRelationshipGoal(other, second, event);
        break;
    case kRelationshipBuddy:
        AddBuddyRelationshipGoal(other, second, event);
        break;
    case kRelationshipEnemy:
        AddEnemyRelationshipGoal(other, second, event);
        break;
    case kRelationshipTerrified:
        AddTerrifiedRelationshipGoal(other, second, event);
        break;
    case kRelationshipParent:
        AddParentRelationshipGoal(other, second, event);
        break;
    case kRelationshipChild:
        AddChildRelationshipGoal(other, second, event);
        break;
    default:
        break;
    }
}

vlbool PetSprite::AlreadyInvolvedWith(OrboSprite* other, EventName event, vlbool forced) {
    if (IsInvitation(event) || forced)
        return false;
    if (PetSprite* pet = AsPet(other); pet && IsPetInAnAlignmentGoal(pet))
        return true;
    // Goals of priority 75 and above count, which takes in the sleep-together goals added at 75 as
    // well as those at 98. A nudge does not count as involvement. Both target and second are
    // compared, since the handlers here put the other pet in either place.
    for (const PetGoalType& goal : goals) {
        if (goal.name != kGoalNone && goal.name != kGoalNudged && goal.priority > 74 &&
            (goal.target == other || goal.second == other))
            return true;
    }
    return false;
}

void PetSprite::AddNeutralRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    ResetToDoList();
    switch (event) {
    case kEventTakenOut:
        AddGoal(kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, 278);
        return;
    case kEventCameNear: {
        const bool dog = AmIADog();
        PetSprite* pet = AsPet(other);
        if (dog && IsThisADog(other)) {
            ToDoListAddGoal(30, kGoalFaceToFace, 98, other, this, 1, kPlanNipAtPet, -1);
            OrboSprite* held = HeldBy(other);
            if (held && held != this && IFeelOKAbout(held))
                ToDoListAddGoal(10, kGoalStealToy, 98, held, other, -1, -1, -1);
        }
        // This handler also serves parents and children, through softened meetings and events
        // their own handlers pass on, so the age tests are repeated here.
        if (!AmIAParentToYou(other) && !AmIAChildToYou(other))
            ToDoListAddGoal(15, kGoalWrestlePet, 98, other, this, 1, -1, -1);
        ToDoListAddGoal(25, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript,
                        OneOf({282, 284, 292, 302, 294}));
        ToDoListAddGoal(10, kGoalFollowSprite, 98, other, other, 2 * bodyWidth, FollowStyle(), 0);
        OrboSprite* balls[stagequery::kMaxToys] = {};
        const int count =
            GetNOrboByAdj(nullptr, balls, stagequery::kMaxToys, 21, 0, 100, 22, 0, 100, -1);
        OrboSprite* ball = count > 0 ? balls[XRand() % count] : nullptr;
        if (ball && IFeelOKAbout(ball) && pet && pet->drives[kDriveTrained].GetVal() == 100)
            ToDoListAddGoal(50, kGoalPlayFetch, 98, ball, other, -1, -1, -1);
        // At 200 this outweighs the other candidates together, whose weights add up to at most 140
        // (30, 10, 15, 25, 10 and 50).
        if (dog && drives[kDriveUrge].GetVal() > 75 && !AmIAParentToYou(other))
            ToDoListAddGoal(200, kGoalMountSprite, 98, other, this, 1, -1, -1);
        AddGoalFromToDoList(false);
        return;
    }
    // The invitations a relationship accepts are the ones its handler lists. A neutral pet leaves
    // out gifts, toss, scare and comfort, which fall to the default and add nothing.
    case kEventInviteFetch:
    case kEventInviteMount:
    case kEventInviteSniff:
    case kEventInviteTalk:
    case kEventInviteNip:
    case kEventInviteFollow:
    case kEventPetAct:
    case kEventInviteChase:
    case kEventInviteSleepLight:
    case kEventInviteSleepDeep:
    case kEventToyStolen:
        AddDefaultInvitationResponseGoal(other, second, event);
        return;
    case kEventOtherPetPetted:
        AddEmotion(kEmotionJealous, 100, other, nullptr);
        return;
    case kEventPetDisciplined:
        // The chance runs from 20 to 100 in 100 with fearfulness, and the fear is aimed at the
        // cursor, not at the other pet.
        if (Roll() < MapBiorhythmToRange(kDriveFearfulness, 20, 100) && !AmINeverAfraid())
            AddEmotion(kEmotionFear, MapBiorhythmToRange(kDriveFearfulness, 75, 100),
                       GetPenSprite(PenRole::Cursor), nullptr);
        return;
    default:
        return;
    }
}

void PetSprite::AddBuddyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    ResetToDoList();
    switch (event) {
    case kEventTakenOut:
        AddGoal(kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, OneOf({280, 300, 314}));
        return;
    case kEventPutAway:
        if (GetCurrentActiveGoal()->priority <= 98)
            AddGoal(kGoalEmotional, 98, this, this, 382, 0, -1);
        return;
    case kEventCameNear: {
        const bool cat = AmIACat();
        ToDoListAddGoal(40, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript,
                        OneOf({280, 300}));
        ToDoListAddGoal(cat ? 60 : 10, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, 304);
        ToDoListAddGoal(10, kGoalFaceToFace, 98, other, other, 1, kPlanGivingGifts, -1);
        if (OrboSprite* favourite = GetFavoriteToy())
            ToDoListAddGoal(30, kGoalBringSpriteToSprite, 98, favourite, other, 1, -1, -1);
        PetSprite* pet = AsPet(other);
        // Tossing is for two dogs, both with an age above 0; the prop is looked up first, whatever
        // the species.
        if (OrboSprite* prop = FindAFetchProp();
            prop && AmIADog() && IsThisADog(other) && pet && AgeOf(this) > 0 && AgeOf(pet) > 0)
            ToDoListAddGoal(10, kGoalTossSprite, 98, prop, other, 1, -1, -1);
        ToDoListAddGoal(5, kGoalFollowSprite, 98, other, other, bodyWidth, FollowStyle(), 1);
        ToDoListAddGoal(5, kGoalFollowSprite, 98, other, other, 2 * bodyWidth, 385, 0);
        if (drives[kDriveEnergy].GetVal() < 75)
            ToDoListAddGoal(10, kGoalSleepTogether, 75, other, other, 1, 0, -1);
        AddGoalFromToDoList(false);
        return;
    }
    // Buddies accept gifts and toss, unlike a neutral pet, but leave invitations to mount, scare,
    // comfort and chase unanswered.
    case kEventInviteFetch:
    case kEventInviteSniff:
    case kEventInviteTalk:
    case kEventInviteNip:
    case kEventInviteGifts:
    case kEventInviteToss:
    case kEventInviteFollow:
    case kEventPetAct:
    case kEventInviteSleepLight:
    case kEventInviteSleepDeep:
    case kEventToyStolen:
        AddDefaultInvitationResponseGoal(other, second, event);
        return;
    case kEventPetDisciplined:
        if (GetCurrentActiveGoal()->priority <= 98)
            AddEmotion(kEmotionAnger, 100, GetPenSprite(PenRole::Cursor), nullptr);
        return;
    default:
        return;
    }
}

void PetSprite::AddEnemyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    ResetToDoList();
    switch (event) {
    case kEventTakenOut:
        AddGoal(kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, OneOf({286, 288}));
        return;
    case kEventPutAway:
    case kEventPetDisciplined:
        if (GetCurrentActiveGoal()->priority <= 98)
            AddGoal(kGoalEmotional, 98, this, this, event == kEventPutAway ? 389 : 388, 1, -1);
        return;
    case kEventCameNear: {
        const bool cat = AmIACat();
        const bool dog = AmIADog();
        PetSprite* pet = AsPet(other);
        // A cat fight needs two cats both older than 20; at exactly 20 there is none.
        if (cat && IsThisACat(other) && pet && AgeOf(this) > 20 && AgeOf(pet) > 20)
            ToDoListAddGoal(100, kGoalCatFight, 98, other, this, 1, -1, -1);
        // A cat chases a dog only when fully trained (100); for other pairings the chase needs no
        // condition.
        if (!(cat && IsThisADog(other)) || drives[kDriveTrained].GetVal() == 100)
            ToDoListAddGoal(25, kGoalChaseSprite, 98, other, other, 31, -1, -1);
        ToDoListAddGoal(40, kGoalWrestlePet, 98, other, this, 1, -1, -1);
        ToDoListAddGoal(10, kGoalScarePet, 98, other, other, 1, -1, -1);
        if (OrboSprite* spray = MyGet1OrboByAdj(nullptr, 15, 0, 100, -1))
            ToDoListAddGoal(10, kGoalSpraySprite, 98, spray, other, -1, -1, -1);
        // Again more than the rest together: a dog's other candidates here add up to at most 165.
        if (dog && drives[kDriveUrge].GetVal() > 75 && !AmIAParentToYou(other))
            ToDoListAddGoal(200, kGoalMountSprite, 98, other, this, 1, -1, -1);
        ToDoListAddGoal(30, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript,
                        OneOf({290, 286, 288}));
        if (dog && IsThisADog(other)) {
            OrboSprite* held = HeldBy(other);
            if (held && held != this && IFeelOKAbout(held))
                ToDoListAddGoal(50, kGoalStealToy, 98, held, other, -1, -1, -1);
        }
        AddGoalFromToDoList(false);
        return;
    }
    // An enemy takes up mounting, talk, scaring, chasing and a stolen toy; friendly invitations
    // such as fetch or sleep fall to the default.
    case kEventInviteMount:
    case kEventInviteTalk:
    case kEventInviteScare:
    case kEventInviteChase:
    case kEventToyStolen:
        AddDefaultInvitationResponseGoal(other, second, event);
        return;
    case kEventOtherPetPetted:
        AddEmotion(kEmotionJealous, 100, other, nullptr);
        return;
    default:
        return;
    }
}

void PetSprite::AddParentRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    ResetToDoList();
    switch (event) {
    case kEventTakenOut:
        AddGoal(kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript, 310);
        return;
    case kEventCameNear: {
        ToDoListAddGoal(30, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript,
                        OneOf({296, 298}));
        if (AmIADog() && IsThisADog(other))
            ToDoListAddGoal(30, kGoalFaceToFace, 98, other, other, 1, kPlanMaltoscript,
                            OneOf({306, 308}));
        OrboSprite* food = FindAFoodProp();
        // The pet offers either food or a toy: the toys are tried when no food is found or the
        // roll goes against it. With neither about, the candidate is left out.
        if (food && Roll() < 50) {
            ToDoListAddGoal(30, kGoalBringSpriteToSprite, 98, food, other, 1, -1, -1);
        } else {
            OrboSprite* toys[stagequery::kMaxToys] = {};
            const int count = GetAllToys(nullptr, toys, stagequery::kMaxToys, true);
            if (count > 0)
                ToDoListAddGoal(30, kGoalBringSpriteToSprite, 98, toys[XRand() % count], other, 1,
                                -1, -1);
        }
        OrboSprite* pillow =
            MyGet1OrboByAdj(GetPenSprite(PenRole::Desktop), kAdjSize, 4, 75, 19, 4, 75, -1);
        // When the search finds no pillow, the parent itself takes its place as the goal's first
        // target.
        ToDoListAddGoal(20, kGoalCarryPet, 98, pillow ? pillow : this, other, -1, -1, -1);
        if (drives[kDriveEnergy].GetVal() < 75)
            ToDoListAddGoal(20, kGoalSleepTogether, 75, other, other, 1, 0, -1);
        AddGoalFromToDoList(false);
        return;
    }
    case kEventInviteComfort:
        AddDefaultInvitationResponseGoal(other, second, event);
        return;
    default:
        // Events without a case of their own are answered as a neutral pet would, by a handler
        // that empties the list again before filling it.
        AddNeutralRelationshipGoal(other, second, event);
        return;
    }
}

void PetSprite::AddChildRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event) {
    ResetToDoList();
    switch (event) {
    case kEventTakenOut:
        // The child's greeting makes the parent come to it.
        if (PetSprite* parent = AsPet(other))
            parent->AddGoal(kGoalFaceToFace, 98, this, this, 1, kPlanMaltoscript, 310);
        return;
    case kEventCameNear:
        // Three times in four a child lets the meeting pass, on top of the indifference already
        // rolled by the caller. The to-do list is not used here.
        if (Roll() < 25)
            AddGoal(kGoalFollowSprite, 98, other, other, 2 * bodyWidth, FollowStyle(), 0);
        return;
    default:
        AddNeutralRelationshipGoal(other, second, event);
        return;
    }
}

void PetSprite::AddTerrifiedRelationshipGoal(OrboSprite* other, OrboSprite*, EventName) {
    ResetToDoList();
    // The event plays no part: whatever happened, the pet flees, one time in four through the pet
    // door. The door is ruled out in the screen saver and in adoption mode, where the pet runs
    // away instead.
    if (Roll() < 25 && !petshell::InScreenSaver() && !petshell::InAdoptionMode())
        AddGoal(kGoalEnterPetDoor, 98, this, this, -1, -1, -1); // out through the pet door
    else
        AddGoal(kGoalRunAwayFromSprite, 98, other, other, 1, -1, -1);
}

// Holds the answers that relationships share; the calling handler has already decided which events
// it accepts. For mounting, talk, nips, gifts, tossing, scaring, fleeing and sleep, the argument
// after the two targets is 0 here, where the relationship handlers pass 1 when the pet starts the
// same goal itself.
void PetSprite::AddDefaultInvitationResponseGoal(OrboSprite* other, OrboSprite* second,
                                                 EventName event) {
    const bool dog = AmIADog();
    switch (event) {
    case kEventInviteFetch:
        if (drives[kDriveTrained].GetVal() == 100 && second)
            AddGoal(kGoalPlayFetch, 98, second, other, -1, -1, -1);
        break;
    case kEventInviteMount:
        AddGoal(kGoalMountSprite, 98, other, this, 0, -1, -1);
        break;
    case kEventInviteSniff:
        if (dog)
            AddGoal(kGoalSniffButt, 98, other, this, 0, -1, -1);
        break;
    case kEventInviteTalk:
        AddGoal(kGoalFaceToFace, 98, other, this, 0, kPlanMaltoscript, -1);
        break;
    case kEventInviteNip:
        if (dog)
            AddGoal(kGoalFaceToFace, 98, other, this, 0, kPlanNipAtPet, -1);
        break;
    case kEventInviteGifts:
        AddGoal(kGoalFaceToFace, 98, other, other, 0, kPlanGivingGifts, -1);
        break;
    case kEventInviteToss:
        if (dog)
            AddGoal(kGoalTossSprite, 98, other, other, 0, -1, -1);
        break;
    case kEventInviteScare:
        AddGoal(kGoalScarePet, 98, other, other, 0, -1, -1);
        break;
    case kEventInviteComfort:
        AddGoal(kGoalComfortPet, 98, other, other, 1, -1, -1);
        break;
    case kEventInviteFollow:
        AddGoal(kGoalFollowSprite, 98, other, this, bodyWidth, FollowStyle(), 0);
        break;
    case kEventInviteChase:
        AddGoal(kGoalRunAwayFromSprite, 98, other, other, 0, -1, -1);
        break;
    case kEventInviteSleepLight:
    case kEventInviteSleepDeep:
        // Both sleeps need energy below 75 and differ in one argument: 1 for deep, 0 for light.
        if (drives[kDriveEnergy].GetVal() < 75)
            AddGoal(kGoalSleepTogether, 75, other, other, 0, event == kEventInviteSleepDeep ? 1 : 0,
                    -1);
        break;
    case kEventToyStolen:
        if (dog && second)
            AddGoal(kGoalDefendToy, 98, second, other, -1, -1, -1);
        break;
    default:
        break;
    }
}
