// What reaches a pet from the stage: the events of the frame, kept in thirty records and
// handled twice a frame, each sent to the reactions that fit its subject. A destruction
// notice is handled the moment it arrives, so that it is never lost and no record keeps the
// sprite after it is gone.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "pet/ReactionAdjectives.h"

#include <algorithm>

using namespace reaction;

namespace {

constexpr int kPassivePriority = 25;
constexpr int kActivePriority = 75;
constexpr int kGiftCountdownStep = 5;
constexpr int32_t kTrained = 100;

} // namespace

// ---- the list -----------------------------------------------------------------------------

void PetSprite::PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t value) {
    if (event == kEventDestroyed) {
        ForgetDestroyedSprite(subject, value);
        return;
    }
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    if (!subject)
        subject = cursor;
    if (!object)
        object = cursor;
    if (!subject || !object)
        return;
    // A pet in the shelf, in a container or in a hand hears nothing.
    if (!IsPenSprite(GetParent(), PenRole::Desktop))
        return;
    EventType* free = nullptr;
    for (EventType& record : events) {
        if (record.name == kEventNone) {
            if (!free)
                free = &record;
            continue;
        }
        if (record.name == event && record.subject == subject && record.object == object &&
            record.value == value)
            return;
    }
    if (!free) {
        PetTrace("\n### WARNING: Too many events in one frame, cannot handle them all ###\n");
        return;
    }
    *free = EventType{event, subject, object, value};
}

void PetSprite::ClearEventList() {
    for (EventType& record : events)
        record = EventType();
}

void PetSprite::ForgetDestroyedSprite(OrboSprite* sprite, int16_t id) {
    // Records that name the sprite either way would hand a freed sprite to a reaction.
    if (sprite)
        for (EventType& record : events)
            if (record.name != kEventNone && (record.subject == sprite || record.object == sprite))
                record = EventType();
    HandleSpriteDestroyed(sprite, id);
    destructionNoticed = true;
}

// ---- the pass -----------------------------------------------------------------------------

void PetSprite::HandleEvents() {
    bool handledAny = false;
    for (const EventType& record : events) {
        if (record.name == kEventNone)
            continue;
        // Carried or passing the pet door, the pet lets events go by.
        if (carrier || petDoorFlag)
            continue;
        if (!handledAny) {
            handledAny = true;
            ResetToDoList();
        }
        // A reaction may free records (a sprite destroyed meanwhile): work on a copy.
        EventType event = record;
        PetTraceAbout(this, "hears event %d about %s", static_cast<int>(event.name),
                      event.subject->GetSName());
        HandleEvent(&event);
    }
    if (handledAny)
        AddGoalFromToDoList(false);
    ClearEventList();
    if (destructionNoticed) {
        destructionNoticed = false;
        PrintOutGoals();
    }
}

void PetSprite::HandleEvent(EventType* event) {
    const EventName name = event->name;
    OrboSprite* subject = event->subject;
    OrboSprite* object = event->object;

    // Training: the treat dropped or thrown while the pet waits for a trick.
    if ((name == kEventDropped || name == kEventThrown) && goals[0].name == kGoalTrainTricks &&
        goals[0].target.Get() == subject && pendingTrickAlternative != -1) {
        DetachSprites();
        if (GetDistanceToSprite1(subject) <= 2 * bodyWidth)
            LearnTrick(true);
    }

    // Reactions that do not depend on the rest.
    if (subject->GetAdjValue(kDiscipline) == 100)
        EventDisciplineToy(event, 100);
    if (subject->GetAdjValue(kMedicine) == 100)
        EventMedicine(event, 100);
    if (name == kEventLoudNoise)
        EventLoudNoise(event, 100);
    if (name == kEventIngested)
        EventIngested(event, 100);
    if (name == kEventOverDisciplined)
        EventOverDisciplined(event, 100);
    if (subject->GetAdjValue(kPaint) >= 90)
        EventPaint(event, 100);

    // What the pet grabbed or dropped itself.
    if ((name == kEventGrabbed || name == kEventDropped) && object == this)
        return;

    // Something put away may be forgotten.
    if (name == kEventPutAway && !IsThisAPet(subject)) {
        if (petshell::InScreenSaver() ||
            PercentChance(MapBiorhythmToRange(kDriveIndependence, 75, 50))) {
            DeleteAllGoalsWithSprite(subject, false);
            MaybeAddPauseGoal();
        }
        return;
    }

    // A bounce far off counts only when another came shortly before.
    if (name == kEventBounced) {
        const int32_t before = giftCountdown;
        giftCountdown += kGiftCountdownStep;
        if (before <= 0 && GetDistanceToSprite1(subject) > bodyWidth)
            return;
        giftCountdown = 0;
    }

    // What the pet fears it does not react to.
    if (GetEmotionValueTowardsSprite(kEmotionFear, subject) >
        MapBiorhythmToRange(kDriveFearfulness, 75, 40))
        return;

    if (name == kEventPhoto)
        EventCamera(event, 100);
    if (IsPenSprite(subject, PenRole::Cursor))
        EventCursor(event, 100);
    else if (IsThisAPet(subject))
        EventPet(event, 100);
    else if (IsThisAMse(subject))
        EventMouse(event, 100);

    if (subject->GetAdjValue(kAdjType) == kTypeToy) {
        if (!IsThisATrainableTreat(subject) && !petshell::InScreenSaver() && subject != this) {
            bool unfamiliar = name == kEventStrange;
            if (!unfamiliar) {
                const AttitudeType* attitude = GetAttitudeTowardsSprite(subject, false);
                unfamiliar = attitude && attitude->familiarity == 0;
            }
            if (unfamiliar) {
                EventUnfamiliarSprite(event, 100);
                return;
            }
        }
        HandleToyEvent(event);
    }

    // What smells good enough.
    if (subject->GetAdjValue(kSmell) < 40)
        return;
    const int32_t kind = subject->GetAdjValue(kKind);
    if (kind == kBowl)
        EventBowl(event, 100);
    else if (kind == kBottle)
        EventBottle(event, 100);
    else if (subject->GetAdjValue(kEdible) < 100)
        EventSmellsGoodButCantEatIt(event, 100);
}

void PetSprite::HandleToyEvent(EventType* event) {
    OrboSprite* toy = event->subject;
    auto adjective = [toy](EAdj a) { return toy->GetAdjValue(a); };
    if (adjective(kBall) > 50 && adjective(kBounce) > 0)
        EventBall(event, 100);
    if (adjective(kSoftness) > 74 && adjective(kPlush) > 74)
        EventPillow(event, 100);
    const int32_t kind = adjective(kKind);
    if (kind == kBasket)
        EventBasket(event, 100);
    if (kind == kScratchingPost)
        EventScratchingPost(event, 100);
    if (kind == kTugToy)
        EventTugToy(event, 100);
    // A strong match first; a weak one (50 to 89) reacts with a fifth of the strength.
    const bool chew = adjective(kChewable) >= 90;
    const bool swat = adjective(kSwattable) >= 90;
    const bool fly = adjective(kFlying) >= 90;
    const bool ride = adjective(kRideable) >= 90;
    if (chew)
        EventChewToy(event, 100);
    if (swat)
        EventSwatToy(event, 100);
    if (fly)
        EventFlyingToy(event, 100);
    if (ride)
        EventRideableToy(event, 100);
    constexpr int kWeak = 20;
    if (!fly && adjective(kFlying) >= 50)
        EventFlyingToy(event, kWeak);
    if (!chew && adjective(kChewable) >= 50)
        EventChewToy(event, kWeak);
    if (!swat && adjective(kSwattable) >= 50)
        EventSwatToy(event, kWeak);
    if (!ride && adjective(kRideable) >= 50)
        EventRideableToy(event, kWeak);
    if (IsThisATrainableTreat(toy))
        EventTreat(event, 100);
}

int PetSprite::ToyReactionPriority(EventType* event, int strength, vlbool throwReaction,
                                   std::initializer_list<int> activeEvents) {
    if (!IFeelOKAbout(event->subject))
        return 0;
    const EventName name = event->name;
    if (IsPenSprite(event->object, PenRole::Cursor) && name != kEventCameNear &&
        name != kEventLikeTakenOut)
        GotPlayedWith();
    switch (name) {
    case kEventTakenOut:
    case kEventGrabbed:
    case kEventDropped:
    case kEventLikeTakenOut:
    case kEventCameNear:
        return kPassivePriority;
    default:
        break;
    }
    if (std::find(activeEvents.begin(), activeEvents.end(), name) != activeEvents.end())
        return kActivePriority;
    if (throwReaction && name == kEventThrown)
        DoGenericThrowReaction(event, kActivePriority, strength);
    return 0;
}

// ---- small answers --------------------------------------------------------------------------

vlbool PetSprite::IsThisATrainableTreat(OrboSprite* sprite) {
    return sprite && sprite->GetAdjValue(kSmell) > 74 && sprite->GetAdjValue(kKind) != kBowl &&
           sprite->GetAdjValue(kEdible) == 100;
}

vlbool PetSprite::IsTrained() {
    return drives[kDriveTrained].GetVal() == kTrained;
}
