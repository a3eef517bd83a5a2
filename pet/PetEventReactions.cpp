// How a pet reacts to what is not a toy: the user and the cursor, other pets and the mice,
// noise, photos, discipline, medicine and paint, and what it ate.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/ReactionAdjectives.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"

#include <algorithm>

using namespace reaction;

namespace {

// Turns events into goals, with one handler for each kind of subject. A handler picks its case by
// the event's name, reads the drives and the goal in slot 0, and then adds a goal, usually at one
// of the priorities below, or changes drives and flags directly. Where old goals would get in the
// way, they are dropped before the new one is added. EventMouse instead puts weighted candidates
// on the to-do list, and EventPet leaves most of its cases to AddPetRelationshipGoal. Names that a
// handler does not know are ignored.
constexpr int kIdleMinute = 840; // frames of a minute without input
constexpr int kReactionPriority = 98;
constexpr int kNeedPriority = 99;
constexpr int kMustGoOnPriority = 100;

} // namespace

// The chance of posing falls as independence rises: 75 percent at 0, 5 + 70 * 50 / 100 = 40 at 50,
// and 5 at 100. A goal of priority 99 or 100 in slot 0 is not disturbed.
void PetSprite::EventCamera(EventType*, int) {
    if (PercentChance(MapBiorhythmToRange(kDriveIndependence, 75, 5)) &&
        goals[0].priority <= kReactionPriority)
        AddGoal(kGoalEmotional, kReactionPriority, this, this, 394, 0, -1);
}

void PetSprite::EventCursor(EventType* event, int) {
    OrboSprite* cursor = event->subject;
    switch (event->name) {
    case kEventDoubleClick: {
        // The user calls the pets.
        GotPlayedWith();
        // The call counts as attention even if no goal follows, because GotPlayedWith runs before
        // the early return below.
        if (socialDiversionAllowed)
            LookAtUser();
        if (targetSprite.Get() == cursor)
            return;
        // A first call adds the goal at 75. Calling a pet that already follows the cursor adds it
        // at 98, so repeated calls press harder.
        const bool following = goals[0].name == kGoalFollowSprite && goals[0].target == cursor;
        // A cat gets the closer value half the time, another pet four times in five.
        const int near = PercentChance(AmIACat() ? 50 : 80) ? 1 : 25;
        AddGoal(kGoalFollowSprite, following ? kReactionPriority : 75, cursor, event->object,
                bodyWidth, near, 0);
        return;
    }
    case kEventUserIdle: {
        const bool dialogOpen = g_ShlGlobals && g_ShlGlobals->openBoxCount > 0;
        // In adoption mode an idle user sends the pet to its door, unless a dialog box is open.
        // This returns before the loneliness count below.
        if (petshell::InShellMode(ShellMode::Adoption) && !dialogOpen) {
            AddGoal(kGoalEnterPetDoor, kNeedPriority, this, this, -1, -1, -1);
            return;
        }
        // A pet feels lonely after a few idle minutes, the more independent the later.
        const int minutes = std::max(1, MapBiorhythmToRange(kDriveIndependence, 2, 15));
        auto* hand = dynamic_cast<CursorSprite*>(cursor);
        const int idle = hand ? hand->GetIdleFrames() : 0;
        // Loneliness strikes only on exact multiples of the waiting time. With independence 50
        // that is 2 + 13 * 50 / 100 = 8 minutes, so idle frames 6720, 13440 and so on. The test
        // for zero is needed because 0 is a multiple too, and it also covers a subject that is not
        // a CursorSprite.
        if (idle <= 0 || idle % (minutes * kIdleMinute) != 0 || petshell::InScreenSaver())
            return;
        // If the other pet is already lonely this one holds back, so the two do not both pester
        // the user.
        if (OrboSprite* other = GetOtherPetSprite(this, kTypeNone)) {
            PetGoalName goal = kGoalNone;
            PetPlanName plan = kPlanNone;
            OrboSprite* planTarget = nullptr;
            OrboSprite* planSecond = nullptr;
            GetPetGoalInfo5(other, &goal, &plan, &planTarget, &planSecond);
            if (goal == kGoalLonely)
                return;
        }
        AddGoal(kGoalLonely, kNeedPriority, cursor, event->object, -1, -1, -1);
        return;
    }
    case kEventFullScreen:
        ResetStack(0, 5);
        AddGoal(kGoalEmotional, kNeedPriority, this, this, 395, 0, -1);
        return;
    // RunDriveChecks raises this event now and then in adoption mode, with the cursor as its
    // subject, which is why it is handled here.
    case kEventGoToBasket: {
        OrboSprite* baskets[stagequery::kMaxToys];
        const int count =
            GetNOrboByAdj(g_DesktopSprite, baskets, stagequery::kMaxToys, kKind, 0, kBasket, -1);
        // Checked before any goal is dropped, so a pet with no basket to go to, or already
        // occupied with one, keeps its goals.
        if (count == 0 || goals[0].name == kGoalInBasket)
            return;
        // Index -1 lies before the first slot, so this takes every goal, slot 0 included.
        DeleteAllGoalsBeyondIndex(-1, false);
        AddGoal(kGoalInBasket, kReactionPriority, baskets[0], this, 0, -1, -1);
        return;
    }
    default:
        return;
    }
}

void PetSprite::EventDisciplineToy(EventType* event, int) {
    if (event->name != kEventApplied)
        return;
    // The pet lets go of what it holds before the punishment is recorded and the reaction is added
    // at the highest priority used here.
    DetachWithVelocity(50, 666);
    HandleDisciplined(event->subject, event->object);
    AddGoal(kGoalSprayed, kMustGoOnPriority, event->subject, event->object, 362, 1, -1);
    if (g_BannerSprite)
        if (const Banner* tip = g_BannerSprite->GetDisciplineTip())
            SetBannerToDisplayNow(*tip);
}

// IngestSprite pushes this event with the food as subject and the eater as object. The food is let
// go first, then flagged for deletion, and only if its edible value is exactly 100; anything else
// survives being eaten.
void PetSprite::EventIngested(EventType* event, int) {
    DetachSprites();
    if (event->subject->GetAdjValue(kEdible) == 100)
        event->subject->SetShouldIBeDeleted(true);
}

void PetSprite::EventLoudNoise(EventType* event, int) {
    OrboSprite* source = event->subject;
    // Within two body widths any pet is startled, for example up to 120 for a body width of 60.
    // Further off, a dog reacts one time in five and otherwise ignores the noise, while a cat
    // always gets a goal to run from the source.
    if (GetDistanceToSprite1(source) <= 2 * bodyWidth)
        AddGoal(kGoalSprayed, kMustGoOnPriority, source, event->object, 390, 0, -1);
    else if (AmIADog() && PercentChance(20))
        AddGoal(kGoalEmotional, kReactionPriority, this, this, 383, 0, -1);
    else if (AmIACat())
        AddGoal(kGoalRunAwayFromSprite, kReactionPriority, source, this, 0, -1, -1);
}

// Medicine that is eaten arrives here too: IngestSprite pushes kEventApplied for food whose
// medicine value is 100.
void PetSprite::EventMedicine(EventType* event, int) {
    if (event->name != kEventApplied)
        return;
    constexpr int32_t kFleaMedicine = 25;
    constexpr int32_t kCure = 24;
    const int32_t kind = event->subject->GetAdjValue(kMaterial);
    if (kind == kFleaMedicine) {
        drives[kDriveFleas].SetVal(0);
        drives[kDriveSickness].Increment(20);
        // Read after the increment, so the dose just given counts towards the limit. A pet pushed
        // past 80 gets the stronger reaction as well as the pose below.
        if (drives[kDriveSickness].GetVal() > 80)
            AddGoal(kGoalSprayed, kMustGoOnPriority, event->subject, event->object, 362, 1, -1);
        DetachSprites();
        AddGoal(kGoalEmotional, kNeedPriority, this, this, 339, 0, -1);
    } else if (kind == kCure) {
        drives[kDriveSickness].SetVal(0);
    }
}

void PetSprite::EventMouse(EventType* event, int) {
    // Only these events set off a reaction; the list keeps the to-do list from being filled by
    // others that concern a mouse.
    switch (event->name) {
    case kEventTakenOut:
    case kEventGrabbed:
    case kEventDropped:
    case kEventWiggled:
    case kEventThrown:
    case kEventBounced:
    case kEventCameNear:
    case kEventHandNear:
    case kEventNotice:
        break;
    default:
        return;
    }
    OrboSprite* mouse = event->subject;
    OrboSprite* by = event->object;
    const bool cat = AmIACat();
    const int lively = drives[kDriveLiveliness].GetVal();
    const int independent = drives[kDriveIndependence].GetVal();
    const int serious = drives[kDriveSeriousness].GetVal();
    // Shyness needs a cat that is sluggish, independent and serious all at once, and even then it
    // fails one time in twenty.
    const bool shy = cat && lively < 25 && independent > 75 && serious > 75 && PercentChance(95);
    // Four cats in five hunt on any given event; one that is lively, independent and serious
    // always does. Other pets never do.
    const bool hunter =
        cat && (PercentChance(80) || (lively > 75 && independent > 75 && serious > 75));
    // A fearfulness of 40 or less never flees. Above that the drive is itself the percentage, so
    // 60 flees six times in ten.
    const bool flee = drives[kDriveFearfulness].GetVal() > 40 &&
                      PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 100));
    // Of snubbing, stalking and playing exactly one gets weight 50, and shyness beats hunting.
    // Fleeing is decided separately and can stand beside it with equal weight. A dog, being
    // neither shy nor a hunter, always has playing as its candidate.
    ToDoListAddGoal(flee ? 50 : 0, kGoalRunAwayFromSprite, kNeedPriority, mouse, this, 0, -1, -1);
    ToDoListAddGoal(shy ? 50 : 0, kGoalSnubSprite, kNeedPriority, mouse, by, -1, -1, -1);
    ToDoListAddGoal(hunter && !shy ? 50 : 0, kGoalStalkAttackSprite, kNeedPriority, mouse, by, -1,
                    -1, -1);
    ToDoListAddGoal(!shy && !hunter ? 50 : 0, kGoalPlayWithSprite, kNeedPriority, mouse, this, -1,
                    -1, -1);
}

void PetSprite::EventOverDisciplined(EventType*, int) {
    // The old goals go first, so the pet does not return to what it was doing once the pose is
    // over.
    DeleteAllGoalsBeyondIndex(-1, false);
    AddGoal(kGoalEmotional, kNeedPriority, this, this, 384, 0, -1);
}

void PetSprite::EventPaint(EventType* event, int strength) {
    // Events whose object is this pet itself are ignored, throws included.
    if (event->object == this)
        return;
    const EventName name = event->name;
    if (name == kEventThrown) {
        DoGenericThrowReaction(event, 75, strength);
        return;
    }
    // Only paint that was applied marks the pet as painted; a hand that comes near with it brings
    // on the same goal without the mark.
    if (name == kEventApplied)
        painted = true;
    if (name == kEventApplied || name == kEventHandNear)
        AddGoal(kGoalPainted, kNeedPriority, event->subject, event->object, -1, -1, -1);
}

void PetSprite::EventPet(EventType* event, int) {
    OrboSprite* other = event->subject;
    OrboSprite* object = event->object;
    const EventName name = event->name;
    // A pet hears of its own events too. Only being taken out and being wiggled mean something to
    // it; the others would have it react to itself.
    if (other == this && name != kEventTakenOut && name != kEventWiggled)
        return;
    // The relationship is the one towards the event's subject, even where the goal is about
    // another sprite, as in kEventPetAct.
    auto relationshipGoal = [&](OrboSprite* pet, OrboSprite* second, vlbool forced) {
        AddPetRelationshipGoal(pet, second, GetRelationshipTowardsPet(other), name, forced);
    };
    switch (name) {
    case kEventTakenOut:
        if (other != this) {
            relationshipGoal(other, nullptr, true);
        } else if (petshell::InShellMode(ShellMode::Adoption) && PercentChance(75)) {
            AddGoal(kGoalInvestigateSprite, 75, GetPenSprite(PenRole::Cursor), this, -1, -1, -1);
        } else {
            AddGoal(kGoalGreetUser, 75, this, this, -1, -1, -1);
        }
        return;
    case kEventPutAway:
    case kEventOtherPetPetted:
    case kEventPetDisciplined:
        relationshipGoal(other, nullptr, true);
        // A pet that leaves the adoption centre is forgotten for good.
        if (name == kEventPutAway && petshell::InShellMode(ShellMode::Adoption))
            CShlGlobals::DeleteAttitudeTowardsUniqueID(other->GetUniqueID(), true, kiboInfo);
        return;
    case kEventWiggled:
        // Also clears the flag when it is another pet that is being wiggled.
        pettedWhileHeld = other == this;
        return;
    case kEventCameNear:
        if (!GetCurrentGoalOf(kGoalInvestigateSprite, nullptr, nullptr, 0))
            HandlePetNearby(other);
        return;
    case kEventInviteFetch: {
        PetGoalName goal = kGoalNone;
        PetPlanName plan = kPlanNone;
        OrboSprite* fetched = nullptr;
        OrboSprite* planSecond = nullptr;
        GetPetGoalInfo5(other, &goal, &plan, &fetched, &planSecond);
        // The invitation counts only while the other pet really has a fetch goal with something to
        // fetch that is not a pet. Otherwise it is dropped.
        if (goal == kGoalPlayFetch && fetched && !IsThisAPet(fetched))
            relationshipGoal(other, fetched, false);
        return;
    }
    case kEventInviteMount:
    case kEventInviteSniff:
    case kEventInviteTalk:
    case kEventInviteNip:
    case kEventInviteGifts:
    case kEventInviteToss:
    case kEventInviteScare:
    case kEventInviteComfort:
    case kEventInviteFollow:
    case kEventInviteChase:
    case kEventInviteSleepLight:
    case kEventInviteSleepDeep:
        relationshipGoal(other, nullptr, false);
        return;
    case kEventPetAct:
        // Here the goal is about the object of the event and whatever that sprite is holding, not
        // about the subject.
        relationshipGoal(object, GetWhatThisSpriteIsHolding1(object), false);
        return;
    case kEventBumped:
        // A goal of priority 100 in slot 0 is not interrupted, so repeated bumps can't restart the
        // nudge or break into a fight.
        if (goals[0].priority != kMustGoOnPriority)
            AddGoal(kGoalNudged, kMustGoOnPriority, other, other, -1, -1, -1);
        return;
    case kEventAmbushed:
        // Differs from an invited wrestle only in the second of the last three values, 0 here and
        // 1 there. Both use priority 100 without looking at what the pet is doing.
        AddGoal(kGoalWrestlePet, kMustGoOnPriority, other, this, 0, 0, -1);
        return;
    case kEventInviteWrestle:
        AddGoal(kGoalWrestlePet, kMustGoOnPriority, other, this, 0, 1, -1);
        return;
    case kEventInviteCatFight:
        AddGoal(kGoalCatFight, kMustGoOnPriority, other, this, 0, 1, -1);
        return;
    case kEventToyStolen:
        // The stolen toy goes along as the second sprite, and the goal is forced, unlike the
        // invitations above.
        relationshipGoal(other, object, true);
        return;
    case kEventWaitingAtDoor:
        AddGoal(kGoalAdoptionKitFaceoff, kReactionPriority, other, object, -1, -1, -1);
        return;
    default:
        return;
    }
}
