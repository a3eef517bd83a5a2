// How a pet reacts to a toy: mostly weighted candidate goals on the to-do list, one of which
// the event pass turns into a goal; a few reactions that leave no choice add their goal at
// once. A weight w at strength s becomes w x s / 100.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/ReactionAdjectives.h"
#include "playpen/ToyKinds.h"

#include <initializer_list>

using namespace reaction;

namespace {

// The events most toy reactions answer actively, beyond the passive ones.
constexpr std::initializer_list<int> kActive = {kEventWiggled, kEventBounced, kEventHandNear,
                                                kEventNotice};
constexpr std::initializer_list<int> kActiveAndThrown = {kEventWiggled, kEventThrown, kEventBounced,
                                                         kEventHandNear, kEventNotice};

constexpr int kActivePriority = 75;
// The to-do list keeps only the highest priority that has a positive weight, so such a candidate
// at 98 shuts out those at 75, however heavy they are. Goals given straight to AddGoal skip that
// contest.
constexpr int kReactionPriority = 98;
constexpr int kNeedPriority = 99;

int Scaled(int weight, int strength) {
    // Integer division rounds towards zero: 30 at strength 50 is 15, but 10 at strength 9 is 0,
    // and an entry of weight 0 is never drawn.
    return weight * strength / 100;
}

bool OneOf(EventName name, std::initializer_list<int> names) {
    for (int n : names)
        if (n == name)
            return true;
    return false;
}

// The events that a bowl, a treat and a rideable toy answer at all.
constexpr std::initializer_list<int> kAnswered = {
    kEventTakenOut, kEventGrabbed,      kEventDropped,  kEventWiggled,  kEventThrown,
    kEventBounced,  kEventLikeTakenOut, kEventCameNear, kEventHandNear, kEventNotice};

} // namespace

void PetSprite::EventBall(EventType* event, int strength) {
    int priority =
        ToyReactionPriority(event, strength, false, {kEventWiggled, kEventThrown, kEventBounced});
    if (!priority)
        return;
    OrboSprite* ball = event->subject;
    OrboSprite* thrower = event->object;
    const EventName name = event->name;
    if (name == kEventBounced) {
        priority = kReactionPriority;
        // Whoever made it bounce joins what the pet already does with the ball.
        if (PetGoalType* goal = GetCurrentGoalOf(kGoalNone, ball, nullptr, 0))
            goal->second = thrower;
    }
    const bool trained = IsTrained();
    // At strength 100 a ball wiggled by the user gives a trained cat fetch 50, play 20 and stalk
    // 10. A thrown or bounced ball gives play no weight, so an untrained dog gets only zeros and
    // this event starts nothing. An entry of weight 0 that survives the paring can still match a
    // goal the pet already has, and so keep the pet at it.
    ToDoListAddGoal(trained && thrower != this ? Scaled(50, strength) : 0, kGoalPlayFetch, priority,
                    ball, thrower, -1, -1, -1);
    ToDoListAddGoal(name == kEventThrown || name == kEventBounced ? 0 : Scaled(20, strength),
                    kGoalPlayWithSprite, priority, ball, this, -1, -1, -1);
    if (AmIACat())
        ToDoListAddGoal(Scaled(trained ? 10 : 30, strength), kGoalStalkAttackSprite, priority, ball,
                        thrower, -1, -1, -1);
}

void PetSprite::EventBasket(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, false, kActive);
    if (!priority)
        return;
    OrboSprite* basket = event->subject;
    // Both outcomes add their goal at once, without a draw. A dog with an urge above 75 asks to
    // mount without weighing up its active goal.
    if (AmIADog() && drives[kDriveUrge].GetVal() > 75) {
        AddGoal(kGoalMountSprite, priority, basket, event->object, -1, -1, -1);
        return;
    }
    const PetGoalType& active = goals[0];
    // The active goal must not outrank the reaction, and the basket must win the comparison with
    // it. Only then is the goal added, at 98 rather than at the priority just tested.
    if (active.priority <= priority &&
        WouldIRatherBeDoing(kGoalInBasket, basket, this, 0, active.name, active.target,
                            active.second))
        AddGoal(kGoalInBasket, kReactionPriority, basket, this, 0, -1, -1);
}

void PetSprite::EventBottle(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, true, kActive);
    if (!priority)
        return;
    OrboSprite* bottle = event->subject;
    OrboSprite* giver = event->object;
    // Any one of three things sets this: age under 26, three drives all at 30 or less, or
    // favourite material 15. The flag then hands the 50 either to suckling or to snubbing and
    // playing.
    const bool young =
        drives[kDriveAge].GetVal() < 26 ||
        (drives[kDriveLiveliness].GetVal() <= 30 && drives[kDriveIndependence].GetVal() <= 30 &&
         drives[kDriveSeriousness].GetVal() <= 30) ||
        kiboInfo.favoriteMaterial == 15;
    if (IsSpriteBeingHeldByCursor1(bottle)) {
        ToDoListAddGoal(young ? 50 : 0, kGoalSuckleSprite, kReactionPriority, bottle, giver, -1, -1,
                        -1);
        // A pet that isn't young and finds the held bottle below its taste gets snub at 98 beside
        // play at the reaction's own priority. If that is lower, the paring drops play.
        if (!MeetFoodFinickinessRequirement(bottle))
            ToDoListAddGoal(young ? 0 : 50, kGoalSnubSprite, kReactionPriority, bottle, giver, -1,
                            -1, -1);
    }
    ToDoListAddGoal(young ? 0 : 50, kGoalPlayWithSprite, priority, bottle, this, -1, -1, -1);
}

void PetSprite::EventBowl(EventType* event, int strength) {
    OrboSprite* bowl = event->subject;
    OrboSprite* user = event->object;
    const EventName name = event->name;
    const int food = drives[kDriveFood].GetVal();
    const bool byCursor = IsPenSprite(user, PenRole::Cursor);
    // Bowls set their own priority instead of asking ToyReactionPriority: food of 95 or more
    // lowers it to 75, anything less gives 98.
    int priority = food > 94 ? kActivePriority : kReactionPriority;
    // While lining up with something the pet only notices a bowl, unless the user offers it.
    if (IsPetInAnAlignmentGoal(this) &&
        (name == kEventCameNear ||
         ((name == kEventGrabbed || name == kEventDropped) && !byCursor) ||
         (name == kEventTakenOut && user == this)))
        priority = kActivePriority;
    // Comes before the filter below, so handling by the cursor counts as play even if the pet
    // doesn't answer the event.
    if (byCursor && name != kEventCameNear && name != kEventLikeTakenOut)
        GotPlayedWith();
    if (!OneOf(name, kAnswered))
        return;
    const bool play = food > 50 && PercentChance(MapBiorhythmToRange(kDriveLiveliness, 10, 100));
    auto* kind = dynamic_cast<Sprite_Bowl*>(bowl);
    const bool empty = kind && kind->GetSize() <= kind->GetFullyEatenSize();
    const bool playOrEmpty = play || empty;
    // A bowl that came near, or that the pet itself dropped, is considered only for eating, so a
    // pet in the mood to play, or an empty bowl, ends the reaction.
    if (name == kEventCameNear || (name == kEventDropped && user == this)) {
        if (playOrEmpty)
            return;
        // A bowl of kind 6 is only for a tired or a hungry pet.
        if (bowl->GetAdjValue(kMaterial) == 6 && !(drives[kDriveEnergy].GetVal() < 40 || food > 95))
            return;
    }
    // Finickiness is checked only for a bowl that came near. A fussy pet is then left with just
    // this entry at weight 0, and nothing comes of it.
    ToDoListAddGoal(playOrEmpty ? 50 : 0, kGoalPlayWithSprite, priority, bowl, this, -1, -1, -1);
    if (name != kEventCameNear || MeetFoodFinickinessRequirement(bowl))
        ToDoListAddGoal(playOrEmpty ? 0 : 50, kGoalEat, priority, bowl, user, -1, -1, -1);
}

void PetSprite::EventChewToy(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, true, kActive);
    if (!priority)
        return;
    // The roll decides whether play competes at all. At strength 80 it then has 20 against 40 for
    // chewing, about one draw in three; a failed roll leaves chewing alone.
    const int play = PercentChance(MapBiorhythmToRange(kDriveLiveliness, 10, 75)) ? 25 : 0;
    ToDoListAddGoal(Scaled(play, strength), kGoalPlayWithSprite, priority, event->subject, this, -1,
                    -1, -1);
    ToDoListAddGoal(Scaled(50, strength), kGoalChewOnSprite, priority, event->subject,
                    event->object, -1, -1, -1);
}

void PetSprite::EventFlyingToy(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, false, kActiveAndThrown);
    if (!priority)
        return;
    OrboSprite* toy = event->subject;
    OrboSprite* thrower = event->object;
    const bool fetch = IsTrained() && thrower != this;
    const int near = PercentChance(AmIACat() ? 50 : 80) ? 1 : 25;
    ToDoListAddGoal(fetch ? Scaled(50, strength) : 0, kGoalPlayFetch, priority, toy, thrower, -1,
                    -1, -1);
    ToDoListAddGoal(fetch ? 0 : Scaled(50, strength), kGoalFollowSprite, priority, toy, thrower,
                    2 * bodyWidth, near, 0);
}

void PetSprite::EventPillow(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, false, kActiveAndThrown);
    if (!priority)
        return;
    OrboSprite* pillow = event->subject;
    OrboSprite* thrower = event->object;
    const int energy = drives[kDriveEnergy].GetVal();
    // Play and fetch need energy above 75 and a lucky roll; otherwise the pillow means sleep. Just
    // one of the three weights is above 0. Energy 60 gives sleep with a first parameter of 0,
    // energy 39 with 1.
    const bool awake = energy > 75 && PercentChance(MapBiorhythmToRange(kDriveLiveliness, 50, 100));
    const bool fetch = event->name == kEventThrown && IsTrained() && thrower != this;
    ToDoListAddGoal(awake && !fetch ? 50 : 0, kGoalPlayWithSprite, priority, pillow, this, -1, -1,
                    -1);
    ToDoListAddGoal(awake && fetch ? 50 : 0, kGoalPlayFetch, priority, pillow, thrower, -1, -1, -1);
    ToDoListAddGoal(awake ? 0 : 50, kGoalSleep, priority, pillow, this, energy < 40 ? 1 : 0, 0, 0);
}

void PetSprite::EventRideableToy(EventType* event, int strength) {
    // Only a gate here: the returned priority is dropped, and the entry gets 98 for a big toy and
    // 75 otherwise.
    if (!ToyReactionPriority(event, strength, false, kActiveAndThrown))
        return;
    OrboSprite* toy = event->subject;
    if (GetSpriteHoldingSprite1(toy))
        return;
    const int agility = drives[kDriveAgility].GetVal();
    // Agility 50 with a rideable value of 95 is enough without training, whereas a value of 10
    // needs a trained pet with agility above 80.
    const bool keen = IsTrained() && agility > 80;
    const bool big = toy->GetAdjValue(kRideable) >= 90 && agility > 20;
    const bool wants = (keen || big) && event->object != this;
    ToDoListAddGoal(wants ? Scaled(50, strength) : 0, kGoalRideOnSprite,
                    big ? kReactionPriority : kActivePriority, toy, event->object, -1, -1, -1);
}

void PetSprite::EventScratchingPost(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, false, kActiveAndThrown);
    if (!priority)
        return;
    OrboSprite* post = event->subject;
    const bool dog = AmIADog();
    // Just one of the four entries below has a weight above 0, so the 10 and the 100 count only
    // against candidates from other events. A dog always marks and thus never sits or sharpens its
    // claws here; a pet already sharpening them is offered sitting instead, unless it marks.
    const bool mark = dog || (IsTrained() && PercentChance(50));
    const bool mount = dog && drives[kDriveUrge].GetVal() > 75;
    const bool sit = PercentChance(50) || goals[0].name == kGoalSharpenClaws;
    ToDoListAddGoal(mark && !mount ? 10 : 0, kGoalPlayWithSprite, priority, post, this, -1, -1, -1);
    ToDoListAddGoal(mark && mount ? 100 : 0, kGoalMountSprite, priority, post, event->object, -1,
                    -1, -1);
    ToDoListAddGoal(!mark && sit ? 50 : 0, kGoalSitOnSprite, priority, post, this, -1, -1, -1);
    ToDoListAddGoal(!mark && !sit ? 50 : 0, kGoalSharpenClaws, priority, post, this, -1, -1, -1);
}

void PetSprite::EventSmellsGoodButCantEatIt(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, true, kActive);
    if (!priority)
        return;
    ToDoListAddGoal(50, kGoalPlayWithSprite, priority, event->subject, this, -1, -1, -1);
}

void PetSprite::EventSwatToy(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, true, kActive);
    if (!priority)
        return;
    OrboSprite* toy = event->subject;
    // A wand weighs four times as much as other swat toys: at strength 50 that is 100 against 25.
    // Without a pom-pom the wand itself is the target.
    if (toy->GetAdjValue(kKind) == kWand) {
        // A wand is played with by its pom-pom.
        auto* wand = dynamic_cast<Sprite_Danc*>(toy);
        OrboSprite* pomPom = wand ? wand->GetPomPom() : nullptr;
        ToDoListAddGoal(Scaled(200, strength), kGoalPlayWithSprite, priority, pomPom ? pomPom : toy,
                        this, -1, -1, -1);
        return;
    }
    ToDoListAddGoal(Scaled(50, strength), kGoalPlayWithSprite, priority, toy, this, -1, -1, -1);
}

void PetSprite::EventTreat(EventType* event, int) {
    OrboSprite* treat = event->subject;
    OrboSprite* giver = event->object;
    const EventName name = event->name;
    if (IsPenSprite(giver, PenRole::Cursor) && name != kEventCameNear && name != kEventLikeTakenOut)
        GotPlayedWith();
    // Treats go straight to AddGoal, with no draw. An untrained pet just eats, at 98, and its
    // finickiness is asked about only for a treat that came near.
    if (!IsTrained()) {
        if (name == kEventCameNear && !MeetFoodFinickinessRequirement(treat))
            return;
        if (OneOf(name, {kEventTakenOut, kEventGrabbed, kEventDropped, kEventWiggled, kEventThrown,
                         kEventBounced, kEventCameNear, kEventHandNear, kEventNotice}))
            AddGoal(kGoalEat, kReactionPriority, treat, giver, -1, -1, -1);
        return;
    }
    if (OneOf(name, {kEventTakenOut, kEventGrabbed, kEventWiggled, kEventHandNear})) {
        // A treat offered in the hand asks for a trick, unless one is already to be eaten.
        if (giver == this)
            return;
        // Each goal is searched, not just the active one. A trainable treat due to be eaten blocks
        // the trick only while it is out of the hand and out of a strong container.
        for (const PetGoalType& goal : goals) {
            OrboSprite* food = goal.target.Get();
            if (goal.name == kGoalEat && IsThisATrainableTreat(food) &&
                !IsSpriteInStrongContainer1(food) && !IsSpriteBeingHeldByCursor1(food))
                return;
        }
        AddGoal(kGoalTrainTricks, kNeedPriority, treat, giver, -1, -1, -1);
        return;
    }
    if (OneOf(name, {kEventDropped, kEventThrown, kEventBounced, kEventCameNear, kEventNotice})) {
        // Without this, a treat dropped while the pet is bringing it to someone would add a goal
        // to eat it at 99.
        if (goals[0].name == kGoalBringSpriteToSprite && goals[0].target.Get() == treat)
            return;
        AddGoal(kGoalEat, kNeedPriority, treat, giver, -1, -1, -1);
    }
}

void PetSprite::EventTugToy(EventType* event, int strength) {
    const int priority = ToyReactionPriority(event, strength, true, kActive);
    if (!priority)
        return;
    OrboSprite* toy = event->subject;
    // For a dog and a toy in the user's hand, the tug at 98 shuts out play whenever the reaction's
    // priority is lower; at equal priority the two share the draw with 50 each.
    if (AmIADog() && IsSpriteBeingHeldByCursor1(toy))
        ToDoListAddGoal(50, kGoalTugOnSprite, kReactionPriority, toy, event->object, -1, -1, -1);
    ToDoListAddGoal(50, kGoalPlayWithSprite, priority, toy, this, -1, -1, -1);
}

void PetSprite::EventUnfamiliarSprite(EventType* event, int) {
    OrboSprite* stranger = event->subject;
    // Fear goes first: above 40 and with a lucky roll the pet flees, which takes the weight from
    // investigating. A pet already investigating something gets no new such goal unless the hand
    // comes near, so both weights can be 0.
    const bool flee = drives[kDriveFearfulness].GetVal() > 40 &&
                      PercentChance(MapBiorhythmToRange(kDriveFearfulness, 0, 20));
    const bool look = !GetCurrentGoalOf(kGoalInvestigateSprite, nullptr, nullptr, 0) ||
                      event->name == kEventHandNear;
    ToDoListAddGoal(flee ? 50 : 0, kGoalRunAwayFromSprite, kActivePriority, stranger, this, 0, -1,
                    -1);
    ToDoListAddGoal(look && !flee ? 50 : 0, kGoalInvestigateSprite, kActivePriority, stranger, this,
                    -1, -1, -1);
}

void PetSprite::DoGenericThrowReaction(EventType* event, int priority, int strength) {
    OrboSprite* toy = event->subject;
    OrboSprite* thrower = event->object;
    // A trained pet fetches what someone else threw, at 98. A cat that won't fetch, being
    // untrained or the thrower itself, stalks at the caller's priority; a dog in that position
    // gets two zeros.
    const bool fetch = IsTrained() && thrower != this;
    ToDoListAddGoal(fetch ? Scaled(50, strength) : 0, kGoalPlayFetch, kReactionPriority, toy,
                    thrower, -1, -1, -1);
    ToDoListAddGoal(AmIACat() && !fetch ? Scaled(50, strength) : 0, kGoalStalkAttackSprite,
                    priority, toy, thrower, -1, -1, -1);
}
