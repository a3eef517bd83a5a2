// The events of a pet: the list and its limits, the destruction notices that never compete
// for it, and one table of the reactions each event and subject draw from the pet.

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "tests/pet/EventBreed.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// What a reaction did, without the pass's own bookkeeping.
Calls WithoutBookkeeping(const Calls& calls) {
    // Drops the calls that frame a pass, so that a case lists only its reaction. The goal draw is
    // matched by its beginning because the line ends in true or false, and rfind from position 0
    // looks only at the start of the text. The kept calls stay in order, and the comparisons
    // depend on that.
    Calls kept;
    for (const std::string& call : calls)
        if (call != "ResetToDoList" && call.rfind("AddGoalFromToDoList", 0) != 0 &&
            call != "PrintOutGoals")
            kept.push_back(call);
    return kept;
}

// Pairs of an adjective and its value. kBall further down holds the same three pairs for the
// table, so the two have to change together if the tests are to speak of the same ball.
const Adjectives kBallAdjectives = {{0, 3}, {21, 100}, {22, 60}};

// Gives each test a fresh world with one dog whose drives sit at 50 and whose training is 0, so a
// test sets only what it is about. Events are pushed first and then answered by one pass through
// Handle; destruction is the exception, as it is answered during the push. The pointers refer to
// sprites of the world and are of use only while it lives.
class Events : public ::testing::Test {
protected:
    Events() {
        pet = world.AddPet<EventBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        for (int d = 0; d < kDriveCount; ++d)
            pet->drives[d].SetVal(50);
        // This comes after the loop, which would otherwise leave training at 50 as well.
        pet->drives[kDriveTrained].SetVal(0);
        pet->calls.clear();
        cursor = world.cursor;
    }
    // Queued draws live outside the fixture, so what one test leaves over would feed the next. The
    // destructor also runs when a failed ASSERT has ended a test early.
    ~Events() override { platform::ClearQueuedRandResults(); }

    // One pass over the events pushed so far.
    Calls Handle() {
        // Cleared first, so the result holds this pass alone. Calls recorded during a push are
        // lost here, which is why the tests about destruction read pet->calls themselves.
        pet->calls.clear();
        pet->HandleEvents();
        return pet->calls;
    }
    int UsedRecords() const {
        // A record whose name is 0 is free. The whole array is counted and not a leading run,
        // since freeing a record can leave a gap in front of one still in use.
        return static_cast<int>(std::count_if(std::begin(pet->events), std::end(pet->events),
                                              [](const EventType& e) { return e.name != 0; }));
    }

    PetWorld world;
    EventBreed* pet = nullptr;
    CursorSprite* cursor = nullptr;
};

// ---- the list -------------------------------------------------------------------------------

TEST_F(Events, AMissingSpriteIsTheCursorAndARepeatCountsOnce) {
    WorldToy* toy = world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {});
    pet->PushEvent(kEventGrabbed, toy, nullptr, -1);
    pet->PushEvent(kEventGrabbed, toy, nullptr, -1);
    // The two pushes before this one agree in event, subject, object and value, so they share a
    // record. This one names nobody and takes the cursor for both sprites, which makes two records
    // in all.
    pet->PushEvent(kEventWiggled, nullptr, nullptr, -1);
    // ASSERT stops the test here on a wrong count, since the next lines read records 0 and 1.
    ASSERT_EQ(UsedRecords(), 2);
    EXPECT_EQ(pet->events[0].object, cursor);
    EXPECT_EQ(pet->events[1].subject, cursor);
    EXPECT_EQ(pet->events[1].object, cursor);
    // The same event with another value is another event.
    pet->PushEvent(kEventGrabbed, toy, nullptr, 7);
    EXPECT_EQ(UsedRecords(), 3);
}

TEST_F(Events, APetAwayFromTheDesktopHearsOnlyDestruction) {
    WorldToy* toy = world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {});
    WorldToy* box = world.AddToy("Box", XTRect<int>(0, 0, 10, 10), {});
    // The pet is held in turn by the shelf, by another toy and by the cursor. The casts give the
    // list one element type, which cannot be deduced from pointers to different classes.
    for (OrboSprite* holder : {static_cast<OrboSprite*>(world.shelf), static_cast<OrboSprite*>(box),
                               static_cast<OrboSprite*>(cursor)}) {
        SCOPED_TRACE(holder->GetSName());
        pet->SetParent(holder);
        pet->calls.clear();
        pet->PushEvent(kEventGrabbed, toy, cursor, -1);
        EXPECT_EQ(UsedRecords(), 0);
        // No pass is run, so the two expected calls have to appear during the push itself. The
        // sprite's id travels as the event's value.
        pet->PushEvent(kEventDestroyed, toy, toy, toy->GetUniqueID());
        EXPECT_EQ(pet->calls, (Calls{"DeleteAllGoalsWithSprite Ball true",
                                     "DeleteAllEmotionsWithSprite Ball"}));
    }
}

TEST_F(Events, The31stEventIsLostButDestructionStillArrives) {
    std::vector<WorldToy*> toys;
    // One toy more than there are records. The toys are different subjects, so no two of the
    // pushes merge as a repeat.
    for (int i = 0; i < 31; ++i)
        toys.push_back(world.AddToy("Toy", XTRect<int>(10 * i, 0, 10 * i + 5, 5), {}));
    // Lines traced while the toys were added are dropped, so the count of messages below covers
    // the pushes only.
    world.ClearTrace();
    for (int i = 0; i < 31; ++i)
        pet->PushEvent(kEventCameNear, toys[i], cursor, -1);
    EXPECT_EQ(UsedRecords(), 30);
    EXPECT_EQ(world.TraceLinesWith("Too many events in one frame, cannot handle them all").size(),
              1u);
    // The newest event is the one refused; it does not push out an older one.
    for (const EventType& e : pet->events)
        EXPECT_NE(e.subject, toys[30]);
    // A destruction notice takes no record: it is handled at once, and frees the records
    // that name the sprite, so the 30 others stay.
    pet->calls.clear();
    pet->PushEvent(kEventDestroyed, toys[3], toys[3], toys[3]->GetUniqueID());
    EXPECT_EQ(pet->calls[0], "DeleteAllGoalsWithSprite Toy true");
    // Each object here is the cursor, so only one record names this toy and the count falls from
    // 30 to 29.
    EXPECT_EQ(UsedRecords(), 29);
    for (const EventType& e : pet->events)
        EXPECT_NE(e.subject, toys[3]);
}

TEST_F(Events, ADestroyedSpriteLeavesNoRecordAsSubjectOrObject) {
    WorldToy* ball = world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {});
    WorldToy* bowl = world.AddToy("Bowl", XTRect<int>(300, 380, 320, 400), {});
    pet->PushEvent(kEventDropped, bowl, ball, -1); // the ball knocked the bowl over
    pet->PushEvent(kEventGrabbed, ball, cursor, -1);
    pet->PushEvent(kEventGrabbed, bowl, cursor, -1);
    // The test pushes no notice itself; deleting through the world brings it. The records are
    // (bowl, ball), (ball, cursor) and (bowl, cursor), so the first goes because of its object and
    // the second because of its subject.
    world.Delete(ball);
    ASSERT_EQ(UsedRecords(), 1);
    // The survivor is still at index 2: records are not moved up to fill a gap.
    EXPECT_EQ(pet->events[2].subject, bowl);
    // The pass that follows writes the goals out once.
    const Calls calls = Handle();
    // The calls are taken unfiltered, because WithoutBookkeeping would drop the very line that is
    // counted.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintOutGoals"), 1);
}

TEST_F(Events, OnePassResetsTheListOnceAndDrawsOneGoal) {
    WorldToy* ball =
        world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {{0, 3}, {21, 100}, {22, 60}});
    WorldToy* post = world.AddToy("Post", XTRect<int>(420, 380, 440, 400), {{0, 3}, {1, 16}});
    pet->PushEvent(kEventGrabbed, ball, cursor, -1);
    pet->PushEvent(kEventGrabbed, post, cursor, -1);
    platform::QueueRandResults(std::vector<int>{99, 99});
    const Calls calls = Handle();
    // The reset has to come before the first event and the draw after the last. A reset between
    // the events would wipe the candidates of the ball, and an earlier draw would leave out those
    // of the post.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ResetToDoList"), 1);
    EXPECT_EQ(calls.front(), "ResetToDoList");
    EXPECT_EQ(calls.back(), "AddGoalFromToDoList false");
    // Both events fed one list. The count can be read after the pass because the breed's
    // AddGoalFromToDoList only records and empties nothing.
    EXPECT_EQ(pet->toDoCount, 6);
    EXPECT_EQ(UsedRecords(), 0);
    // Carried by another pet, the events go by unheard and the list still empties.
    pet->PushEvent(kEventGrabbed, ball, cursor, -1);
    pet->petDoorFlag = true;
    // Even the reset and the draw are left out, so the raw list of calls is empty. The record has
    // to be freed all the same, or a later pass would answer an old event.
    EXPECT_EQ(Handle(), Calls{});
    EXPECT_EQ(UsedRecords(), 0);
}

TEST_F(Events, AFarBounceCountsOnlyRightAfterAnother) {
    WorldToy* ball = world.AddToy("Ball", XTRect<int>(800, 380, 820, 400), kBallAdjectives);
    // If the pet's size or place changed so that the ball counted as near, the rest would say
    // nothing about far bounces, so the test stops here.
    ASSERT_GT(pet->GetDistanceToSprite1(ball), pet->bodyWidth);
    // Each call pushes and handles one bounce without stepping the world, so between two calls
    // giftCountdown changes only through the events.
    const auto bounce = [&] {
        pet->PushEvent(kEventBounced, ball, cursor, -1);
        return WithoutBookkeeping(Handle());
    };
    // From 0 the first bounce is ignored and sets the countdown to 5. The second finds it running,
    // is answered and leaves 0, so the third is a first one again and is ignored.
    pet->giftCountdown = 0;
    EXPECT_EQ(bounce(), Calls{});
    EXPECT_EQ(pet->giftCountdown, 5);
    // Another within the countdown is answered, and starts the count again.
    EXPECT_FALSE(bounce().empty());
    EXPECT_EQ(pet->giftCountdown, 0);
    EXPECT_EQ(bounce(), Calls{});
    // Five frames later the first one is forgotten.
    world.Step(5);
    EXPECT_EQ(pet->giftCountdown, 0);
    EXPECT_EQ(bounce(), Calls{});
}

TEST_F(Events, APetWiggledOverIsPettedWhileHeldOnlyWhenItIsThisPet) {
    auto* other = world.AddPet<EventBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    pet->PushEvent(kEventWiggled, pet, cursor, -1);
    Handle();
    EXPECT_TRUE(pet->pettedWhileHeld);
    // The pass before left the flag set, and this one has to take it away. A wiggle over Tom alone
    // must not leave Rex counted as petted.
    pet->PushEvent(kEventWiggled, other, cursor, -1);
    Handle();
    EXPECT_FALSE(pet->pettedWhileHeld);
}

TEST_F(Events, AFetchInvitationNamesWhatTheOtherPetFetches) {
    auto* other = world.AddPet<EventBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    WorldToy* stick = world.AddToy("Stick", XTRect<int>(500, 380, 520, 400), {{0, 3}});
    // The goal is written straight into slot 0 of Tom, the slot that GetPetGoalInfo5 reads. What
    // he fetches is taken from the plan's target, so the goal's own target can stay empty.
    other->goals[0].name = kGoalPlayFetch;
    other->goals[0].plan.target = stick;
    pet->PushEvent(kEventInviteFetch, other, other, -1);
    EXPECT_EQ(WithoutBookkeeping(Handle()), Calls{"Relationship Tom Stick 1 20"});
    // A pet fetched is no fetch to join.
    other->goals[0].plan.target = pet;
    // Only the plan's target differs from the first invitation: it is now the invited pet itself,
    // and the same event draws nothing.
    pet->PushEvent(kEventInviteFetch, other, other, -1);
    EXPECT_EQ(WithoutBookkeeping(Handle()), Calls{});
}

TEST_F(Events, InTheAdoptionCentreAPetComingOutLooksAtTheUserAndOneGoingInIsForgotten) {
    auto* other = world.AddPet<EventBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    // The mode has to be set before the pass, since it changes the answer to the pet's own coming
    // out. In the table of pet cases the same event leads to greetUser with no draw queued.
    g_ShlGlobals->shellMode = ShellMode::Adoption;
    pet->PushEvent(kEventTakenOut, pet, cursor, -1);
    // The two draws sit on either side of the limit: 74 sends the pet to the cursor, and 75 makes
    // it greet the user. The 75 in the expected lines is the goal's priority and has nothing to do
    // with the draw.
    platform::QueueRandResults(std::vector<int>{74});
    EXPECT_EQ(WithoutBookkeeping(Handle()),
              Calls{"AddGoal investigateSprite 75 Cursor self -1 -1 -1"});
    pet->PushEvent(kEventTakenOut, pet, cursor, -1);
    platform::QueueRandResults(std::vector<int>{75});
    EXPECT_EQ(WithoutBookkeeping(Handle()), Calls{"AddGoal greetUser 75 self self -1 -1 -1"});
    // The attitude towards a pet that goes in is removed for good.
    AttitudeType& attitude = pet->kiboInfo.attitudes[0];
    // This is the pet's stored list in kiboInfo, not the attitude member from which EventBreed
    // answers questions. The entry is filled in by hand so that there is something to remove.
    attitude.uniqueID = other->GetUniqueID();
    attitude.familiarity = 50;
    pet->PushEvent(kEventPutAway, other, cursor, -1);
    EXPECT_EQ(WithoutBookkeeping(Handle()), Calls{"Relationship Tom - 1 2 forced"});
    // The whole list is searched and not just entry 0, so a record that was merely moved to
    // another place would be found too.
    for (const AttitudeType& kept : pet->kiboInfo.attitudes)
        EXPECT_NE(kept.uniqueID, other->GetUniqueID());
}

// With the goal list's own to-do list: the pass draws one goal from the candidates.
TEST(EventPass, AfterThePassOneGoalIsDrawnFromTheCandidates) {
    // AddPet without a breed gives a dog whose to-do list is not the recording one, so the outcome
    // is read from goals[0] and not from calls. The fixture is not used either, which leaves the
    // drive, the attitude and the queue of draws to the test itself.
    PetWorld world;
    auto* dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    // In the table a trained dog gets playFetch at weight 50 and playWithSprite at 0 for such a
    // throw, so training leaves the draw one candidate with any weight.
    dog->drives[kDriveTrained].SetVal(100);
    WorldToy* ball = world.AddToy("Ball", XTRect<int>(420, 380, 440, 400), kBallAdjectives);
    ball->SetGrabable(true); // the user threw it: a ball not put away
    // The ball has to be a known one. The table shows an unfamiliar toy leading to running away or
    // investigating, not to play.
    dog->GetAttitudeTowardsSprite(ball, true)->familiarity = 100;
    dog->PushEvent(kEventThrown, ball, world.cursor, -1);
    platform::QueueRandResults(std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0});
    dog->HandleEvents();
    // No fixture destructor clears the queue in this test, and the pass need not use all eight
    // zeros.
    platform::ClearQueuedRandResults();
    EXPECT_EQ(dog->goals[0].name, kGoalPlayFetch);
    EXPECT_EQ(dog->goals[0].target.Get(), ball);
    EXPECT_EQ(dog->goals[0].second.Get(), world.cursor);
    EXPECT_EQ(dog->goals[0].priority, 75);
}

TEST_F(Events, FortyToysDestroyedInOneFrameAreForgottenEverywhere) {
    pet->recordStates = false;
    std::vector<WorldToy*> toys;
    // Forty is more than the event list holds, so the notices of a single frame could not all
    // arrive if each needed a record.
    for (int i = 0; i < 40; ++i)
        toys.push_back(world.AddToy("Toy", XTRect<int>(10 * i, 10, 10 * i + 8, 18), {{0, 3}}));
    // The pet wants things of them, feels about them, and has events about them pending.
    for (int i = 0; i < PetSprite::kGoals; ++i) {
        // Target, second and plan target of a slot are three different toys: slot 0 has toys 0, 39
        // and 20. The index 20 + i stays within the 40 toys only while kGoals is at most 20.
        pet->goals[i].name = kGoalPlayWithSprite;
        pet->goals[i].target = toys[i];
        pet->goals[i].second = toys[39 - i];
        pet->goals[i].plan.target = toys[20 + i];
    }
    for (int i = 0; i < PetSprite::kEmotions; ++i)
        pet->emotions[i].sprite = toys[i];
    // The subjects all differ, so no push counts as a repeat and the list fills up. With 30
    // records the subjects are toys 0 to 29 and the objects toys 39 down to 10, so each of the 40
    // is named somewhere.
    for (int i = 0; i < PetSprite::kEvents; ++i)
        pet->PushEvent(kEventCameNear, toys[i], toys[39 - i], -1);
    pet->lastCatnip = toys[5];
    pet->calls.clear();
    // The toys are only marked here, and the step below removes them in one frame. After it the
    // pointers in toys must not be used any more.
    for (WorldToy* toy : toys)
        toy->SetShouldIBeDeleted(true);
    world.Step(1);
    EXPECT_EQ(UsedRecords(), 0);
    // The toys share one name, so the same line is counted 40 times. Toys that stand in no goal
    // slot or emotion are announced as well.
    for (const char* forget :
         {"DeleteAllGoalsWithSprite Toy true", "DeleteAllEmotionsWithSprite Toy"})
        EXPECT_EQ(std::count(pet->calls.begin(), pet->calls.end(), forget), 40) << forget;
    // The breed's DeleteAllGoalsWithSprite only writes a line, so the empty references found here
    // do not come from it.
    for (const PetGoalType& goal : pet->goals) {
        EXPECT_EQ(goal.target.Get(), nullptr);
        EXPECT_EQ(goal.second.Get(), nullptr);
        EXPECT_EQ(goal.plan.target.Get(), nullptr);
    }
    for (const EmotionType& emotion : pet->emotions)
        EXPECT_EQ(emotion.sprite.Get(), nullptr);
    EXPECT_EQ(pet->lastCatnip.Get(), nullptr);
    // The frames after handle nothing of them.
    world.Step(2);
    EXPECT_EQ(UsedRecords(), 0);
}

// ---- the reactions --------------------------------------------------------------------------

enum class Who { Cursor, Self, Cat, Toy, Mouse, Bowl, Wand };

// One row of the tables, filled by position: the order of the fields matters, and a new field in
// the middle would shift the values of each row. The last fields have defaults, so rows leave them
// out and the wrappers below change them.
struct ReactionCase {
    const char* what;
    EventName event;
    Who subject;
    Who object;
    Adjectives adjectives; // the toy's
    // Handed out in this order during the pass. The test also fails when one is left over.
    std::vector<int> draws;
    std::map<int, int> drives; // over 50 everywhere and untrained
    // In the order of the calls, with the frame of the pass taken out.
    Calls expected;
    EType kind = kTypeDog;
    // How the pet stands towards the toy.
    bool atEase = true;
    int familiarity = 100;
    int fear = 0;
};

// Like the other wrappers it gets a row by value, changes one trailing field and hands the copy
// back, so wrappers can be nested. A cat row makes the test watch a second pet instead of Rex.
ReactionCase Cat(ReactionCase c) {
    c.kind = kTypeCat;
    return c;
}
// The toy's id goes into uneasy, so IFeelOKAbout answers false for the toy but still true for the
// cursor and Tom.
ReactionCase Uneasy(ReactionCase c) {
    c.atEase = false;
    return c;
}
// At 0 instead of 100 the toy counts as unknown. Grabbing the same chew toy then leads to
// runAwayFromSprite and investigateSprite in place of playing and chewing.
ReactionCase Unfamiliar(ReactionCase c) {
    c.familiarity = 0;
    return c;
}
// A fear of 90, against 0 by default, leaves a grabbed ball without any reaction.
ReactionCase Feared(ReactionCase c) {
    c.fear = 90;
    return c;
}

// The world and the pet come from Events and the row from the parameter interface, so each row
// runs in a world of its own.
class Reactions : public Events, public ::testing::WithParamInterface<ReactionCase> {};

constexpr int kTrainedDrive = kDriveTrained;

// Builds the scene of one row, pushes its event, runs one pass and compares the calls. The steps
// depend on their order: base drives before the row's drives, sprites before the feelings kept by
// their ids, and the scene before the event and the draws.
TEST_P(Reactions, EachEventAndSubjectDrawTheirGoals) {
    const ReactionCase& c = GetParam();
    EventBreed* self = pet;
    // The cat is added beside Rex, who stays in the world but whose calls are not looked at. It
    // gets the same base drives that the fixture gives the dog, so rows for both kinds start
    // alike.
    if (c.kind == kTypeCat) {
        self = world.AddPet<EventBreed>(kTypeCat, "Kit", XTPoint<int>(200, 400));
        for (int d = 0; d < kDriveCount; ++d)
            self->drives[d].SetVal(50);
        self->drives[kDriveTrained].SetVal(0);
    }
    // Set after the base values, so a row names only the drives it changes.
    for (const auto& [drive, value] : c.drives)
        self->drives[drive].SetVal(value);
    auto* other = world.AddPet<EventBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    OrboSprite* toy = nullptr;
    // A toy on either side decides first, which gives the stolen toy case, with Tom as its
    // subject, a toy to steal. Otherwise the subject chooses. A cursor or a pet ends in the
    // default branch, so there is a toy in each scene and its id can be read below.
    switch (c.subject == Who::Toy || c.object == Who::Toy ? Who::Toy : c.subject) {
    case Who::Bowl:
        toy = world.AddToy<WorldBowl>("Bowl", XTRect<int>(420, 380, 440, 400), c.adjectives);
        break;
    case Who::Wand: {
        auto* wand = world.AddToy<WorldWand>("Wand", XTRect<int>(420, 380, 440, 400), c.adjectives);
        // The pom-pom has a name of its own because the expected play goal targets it and not the
        // wand.
        wand->SetPomPom(world.AddToy("PomPom", XTRect<int>(440, 380, 450, 390), {}));
        toy = wand;
        break;
    }
    case Who::Mouse:
        // The row's adjectives are not passed on for a mouse, which is why its row leaves them
        // empty. In the recorded lines it is called "Mouse 1".
        toy = world.AddMouse(0, XTRect<int>(420, 380, 440, 400), 2);
        break;
    default:
        toy = world.AddToy("Toy", XTRect<int>(420, 380, 440, 400), c.adjectives);
        break;
    }
    auto sprite = [&](Who who) -> OrboSprite* {
        switch (who) {
        case Who::Cursor:
            return cursor;
        case Who::Self:
            return self;
        case Who::Cat:
            return other;
        // Covers Toy, Bowl, Wand and Mouse alike, since the switch above has made just one of
        // them.
        default:
            return toy;
        }
    };
    // Feelings are kept by id, so they have to wait until the toy exists. They concern the toy
    // alone: the cursor and Tom keep the defaults, at ease with a familiarity of 100 and no fear.
    if (!c.atEase)
        self->uneasy[toy->GetUniqueID()] = true;
    self->familiarity[toy->GetUniqueID()] = c.familiarity;
    self->fear[toy->GetUniqueID()] = c.fear;
    // Cleared after the scene is built but before the push, because a push can record calls of its
    // own.
    self->calls.clear();
    self->PushEvent(c.event, sprite(c.subject), sprite(c.object), -1);
    // Queued just before the pass, so that making pets and toys cannot use up a draw meant for the
    // reaction.
    platform::QueueRandResults(c.draws);
    self->HandleEvents();
    EXPECT_EQ(WithoutBookkeeping(self->calls), c.expected);
    // A row with a draw too many fails here even if its calls are right. That catches a reaction
    // which has stopped asking for chance.
    EXPECT_EQ(platform::QueuedRandResults(), 0) << "draws left over";
}

const Adjectives kBall = {{0, 3}, {21, 100}, {22, 60}};
const Adjectives kTreat = {{0, 3}, {8, 80}, {9, 100}, {1, 21}};

std::vector<ReactionCase> ToyCases() {
    // Some rows are best read side by side. A pillow gives sleep a weight of 50 at energy 30; for
    // the trained dog at energy 90 sleep falls to 0 and playFetch has the 50. The scratching post
    // gives sharpenClaws 50 for the untrained cat and 0 for the trained one.
    return {
        {"a ball thrown by the user to a trained dog",
         kEventThrown,
         Who::Toy,
         Who::Cursor,
         kBall,
         {},
         {{kTrainedDrive, 100}},
         {"GotPlayedWith", "ToDo 50 playFetch 75 Toy Cursor -1 -1 -1",
          "ToDo 0 playWithSprite 75 Toy self -1 -1 -1"}},
        {"the same ball thrown by the dog itself",
         kEventThrown,
         Who::Toy,
         Who::Self,
         kBall,
         {},
         {{kTrainedDrive, 100}},
         {"ToDo 0 playFetch 75 Toy self -1 -1 -1", "ToDo 0 playWithSprite 75 Toy self -1 -1 -1"}},
        Cat({"a ball grabbed by the user before an untrained cat",
             kEventGrabbed,
             Who::Toy,
             Who::Cursor,
             kBall,
             {},
             {},
             {"GotPlayedWith", "ToDo 0 playFetch 25 Toy Cursor -1 -1 -1",
              "ToDo 20 playWithSprite 25 Toy self -1 -1 -1",
              "ToDo 30 stalkAttackSprite 25 Toy Cursor -1 -1 -1"}}),
        {"a bounce near the pet",
         kEventBounced,
         Who::Toy,
         Who::Cursor,
         kBall,
         {},
         {},
         {"GotPlayedWith", "ToDo 0 playFetch 98 Toy Cursor -1 -1 -1",
          "ToDo 0 playWithSprite 98 Toy self -1 -1 -1"}},
        Uneasy({"a ball the pet does not feel at ease with",
                kEventGrabbed,
                Who::Toy,
                Who::Cursor,
                kBall,
                {},
                {},
                {}}),
        {"the pet grabbed it itself", kEventGrabbed, Who::Toy, Who::Self, kBall, {}, {}, {}},
        {"the pet dropped it itself", kEventDropped, Who::Toy, Who::Self, kBall, {}, {}, {}},
        {"a pillow for a tired pet",
         kEventDropped,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {6, 80}, {19, 90}},
         {},
         {{kDriveEnergy, 30}},
         {"GotPlayedWith", "ToDo 0 playWithSprite 25 Toy self -1 -1 -1",
          "ToDo 0 playFetch 25 Toy Cursor -1 -1 -1", "ToDo 50 sleep 25 Toy self 1 0 0"}},
        {"a pillow thrown to a lively trained dog",
         kEventThrown,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {6, 80}, {19, 90}},
         {0},
         {{kDriveEnergy, 90}, {kTrainedDrive, 100}},
         {"GotPlayedWith", "ToDo 0 playWithSprite 75 Toy self -1 -1 -1",
          "ToDo 50 playFetch 75 Toy Cursor -1 -1 -1", "ToDo 0 sleep 75 Toy self 0 0 0"}},
        {"a basket wiggled at an eager dog",
         kEventWiggled,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {1, 1}},
         {},
         {{kDriveUrge, 80}},
         {"GotPlayedWith", "AddGoal mountSprite 75 Toy Cursor -1 -1 -1"}},
        {"a basket near a pet that would rather sit in it",
         kEventCameNear,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {1, 1}},
         {},
         {},
         {"AddGoal inBasket 98 Toy self 0 -1 -1"}},
        Cat({"a scratching post for a trained cat that marks it",
             kEventCameNear,
             Who::Toy,
             Who::Cursor,
             {{0, 3}, {1, 16}},
             {0, 99},
             {{kTrainedDrive, 100}},
             {"ToDo 10 playWithSprite 25 Toy self -1 -1 -1",
              "ToDo 0 mountSprite 25 Toy Cursor -1 -1 -1",
              "ToDo 0 sitOnSprite 25 Toy self -1 -1 -1",
              "ToDo 0 sharpenClaws 25 Toy self -1 -1 -1"}}),
        Cat({"a scratching post for an untrained cat",
             kEventCameNear,
             Who::Toy,
             Who::Cursor,
             {{0, 3}, {1, 16}},
             {99},
             {},
             {"ToDo 0 playWithSprite 25 Toy self -1 -1 -1",
              "ToDo 0 mountSprite 25 Toy Cursor -1 -1 -1",
              "ToDo 0 sitOnSprite 25 Toy self -1 -1 -1",
              "ToDo 50 sharpenClaws 25 Toy self -1 -1 -1"}}),
        {"a tug toy in the user's hand is thrown: the generic throw",
         kEventThrown,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {1, 23}},
         {},
         {},
         {"GotPlayedWith", "ToDo 0 playFetch 98 Toy Cursor -1 -1 -1",
          "ToDo 0 stalkAttackSprite 75 Toy Cursor -1 -1 -1"}},
        {"a strong chew toy and a weak flying one",
         kEventHandNear,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {16, 95}, {28, 60}},
         {99, 0},
         {},
         {"GotPlayedWith", "ToDo 0 playWithSprite 75 Toy self -1 -1 -1",
          "ToDo 50 chewOnSprite 75 Toy Cursor -1 -1 -1", "GotPlayedWith",
          "ToDo 0 playFetch 75 Toy Cursor -1 -1 -1", "ToDo 10 followSprite 75 Toy Cursor 260 1 0"}},
        {"a wand is played with by its pom-pom",
         kEventWiggled,
         Who::Wand,
         Who::Cursor,
         {{0, 3}, {1, 6}, {23, 95}},
         {},
         {},
         {"GotPlayedWith", "ToDo 200 playWithSprite 75 PomPom self -1 -1 -1"}},
        {"a rideable toy too big for an unfit pet",
         kEventCameNear,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {29, 95}},
         {},
         {{kDriveAgility, 10}},
         {"ToDo 0 rideOnSprite 75 Toy Cursor -1 -1 -1"}},
        {"a trainable treat offered to a trained dog asks for a trick",
         kEventGrabbed,
         Who::Toy,
         Who::Cursor,
         kTreat,
         {},
         {{kTrainedDrive, 100}},
         {"GotPlayedWith", "AddGoal trainTricks 99 Toy Cursor -1 -1 -1"}},
        {"a trainable treat dropped for an untrained dog",
         kEventDropped,
         Who::Toy,
         Who::Cursor,
         kTreat,
         {},
         {},
         {"GotPlayedWith", "AddGoal eat 98 Toy Cursor -1 -1 -1"}},
        {"something that smells good but can't be eaten",
         kEventCameNear,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {8, 50}, {9, 20}},
         {},
         {},
         {"ToDo 50 playWithSprite 25 Toy self -1 -1 -1"}},
        {"a full bowl for a hungry pet",
         kEventHandNear,
         Who::Bowl,
         Who::Cursor,
         {{0, 3}, {1, 3}, {8, 60}},
         {},
         {{kDriveFood, 20}},
         {"GotPlayedWith", "ToDo 0 playWithSprite 98 Bowl self -1 -1 -1",
          "ToDo 50 eat 98 Bowl Cursor -1 -1 -1"}},
        Unfamiliar({"an unfamiliar toy, not played with until it is known",
                    kEventGrabbed,
                    Who::Toy,
                    Who::Cursor,
                    {{0, 3}, {16, 95}},
                    {99},
                    {},
                    {"ToDo 0 runAwayFromSprite 75 Toy self 0 -1 -1",
                     "ToDo 50 investigateSprite 75 Toy self -1 -1 -1"}}),
        {"the same toy once known",
         kEventGrabbed,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {16, 95}},
         {99},
         {},
         {"GotPlayedWith", "ToDo 0 playWithSprite 25 Toy self -1 -1 -1",
          "ToDo 50 chewOnSprite 25 Toy Cursor -1 -1 -1"}},
        {"a toy met for the first time, by a fearful pet",
         kEventStrange,
         Who::Toy,
         Who::Cursor,
         {{0, 3}},
         {0},
         {{kDriveFearfulness, 90}},
         {"ToDo 50 runAwayFromSprite 75 Toy self 0 -1 -1",
          "ToDo 0 investigateSprite 75 Toy self -1 -1 -1"}},
        Feared({"a toy the pet fears", kEventGrabbed, Who::Toy, Who::Cursor, kBall, {}, {}, {}}),
        Cat({"a mouse before a hunting cat",
             kEventCameNear,
             Who::Mouse,
             Who::Cursor,
             {},
             {0},
             {{kDriveFearfulness, 20}},
             {"ToDo 0 runAwayFromSprite 99 Mouse 1 self 0 -1 -1",
              "ToDo 0 snubSprite 99 Mouse 1 Cursor -1 -1 -1",
              "ToDo 50 stalkAttackSprite 99 Mouse 1 Cursor -1 -1 -1",
              "ToDo 0 playWithSprite 99 Mouse 1 self -1 -1 -1"}}),
        {"a discipline spray applied",
         kEventApplied,
         Who::Toy,
         Who::Cursor,
         {{0, 3}, {15, 100}},
         {},
         {},
         {"DetachWithVelocity 50 666", "HandleDisciplined Toy Cursor",
          "AddGoal sprayed 100 Toy Cursor 362 1 -1"}},
        {"flea medicine",
         kEventApplied,
         Who::Toy,
         Who::Cursor,
         {{0, 7}, {13, 100}, {5, 25}},
         {},
         {{kDriveSickness, 70}},
         {"AddGoal sprayed 100 Toy Cursor 362 1 -1", "DetachSprites",
          "AddGoal emotional 99 self self 339 0 -1"}},
        {"a loud noise close by",
         kEventLoudNoise,
         Who::Toy,
         Who::Cursor,
         {{0, 7}},
         {},
         {},
         {"AddGoal sprayed 100 Toy Cursor 390 0 -1"}},
        {"paint on the pet",
         kEventApplied,
         Who::Toy,
         Who::Cursor,
         {{0, 7}, {25, 95}},
         {},
         {},
         {"AddGoal painted 99 Toy Cursor -1 -1 -1"}},
        {"the user double-clicks",
         kEventDoubleClick,
         Who::Cursor,
         Who::Cursor,
         {},
         {99},
         {},
         {"GotPlayedWith", "AddGoal followSprite 75 Cursor Cursor 130 25 0"}},
        {"full screen",
         kEventFullScreen,
         Who::Cursor,
         Who::Cursor,
         {},
         {},
         {},
         {"AddGoal emotional 99 self self 395 0 -1"}},
        {"over-disciplined",
         kEventOverDisciplined,
         Who::Cursor,
         Who::Cursor,
         {},
         {},
         {},
         {"DeleteAllGoalsBeyondIndex -1 false", "AddGoal emotional 99 self self 384 0 -1"}},
        {"a photo",
         kEventPhoto,
         Who::Cursor,
         Who::Cursor,
         {},
         {0},
         {},
         {"AddGoal emotional 98 self self 394 0 -1"}},
        {"a toy put away is forgotten",
         kEventPutAway,
         Who::Toy,
         Who::Cursor,
         kBall,
         {0},
         {},
         {"DeleteAllGoalsWithSprite Toy false", "MaybeAddPauseGoal"}},
    };
}

// Here the subject is Tom or the pet itself. Tom's coming, going or being petted leads to a forced
// relationship goal, while a bump, an ambush or a call to fight sets a goal of priority 100
// directly.
std::vector<ReactionCase> PetCases() {
    // Builds the same text as EventBreed::AddPetRelationshipGoal and has to change with it. The 1
    // is the relation the breed gives by default. The rows write the event as a number, so
    // renumbering the events makes them fail.
    const auto relationship = [](const char* second, int event, bool forced) {
        return "Relationship Tom " + std::string(second) + " 1 " + std::to_string(event) +
               (forced ? " forced" : "");
    };
    // Rows that expect nothing still check something, since a single stray call fails them. The
    // fetch invitation is one of these because Tom has been given no goal to fetch anything.
    std::vector<ReactionCase> cases = {
        {"another pet came out",
         kEventTakenOut,
         Who::Cat,
         Who::Cursor,
         {},
         {},
         {},
         {relationship("-", 1, true)}},
        {"the pet came out itself",
         kEventTakenOut,
         Who::Self,
         Who::Cursor,
         {},
         {},
         {},
         {"AddGoal greetUser 75 self self -1 -1 -1"}},
        {"another pet went in",
         kEventPutAway,
         Who::Cat,
         Who::Cursor,
         {},
         {},
         {},
         {relationship("-", 2, true)}},
        {"another pet is petted",
         kEventOtherPetPetted,
         Who::Cat,
         Who::Cursor,
         {},
         {},
         {},
         {relationship("-", 39, true)}},
        {"another pet was disciplined",
         kEventPetDisciplined,
         Who::Cat,
         Who::Cursor,
         {},
         {},
         {},
         {relationship("-", 40, true)}},
        {"another pet came near",
         kEventCameNear,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {"HandlePetNearby Tom"}},
        {"the pet's own grab is nothing", kEventGrabbed, Who::Self, Who::Cursor, {}, {}, {}, {}},
        {"a pet act with what it holds",
         kEventPetAct,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {relationship("-", 30, false)}},
        {"bumped into",
         kEventBumped,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {"AddGoal nudged 100 Tom Tom -1 -1 -1"}},
        {"ambushed",
         kEventAmbushed,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {"AddGoal wrestlePet 100 Tom self 0 0 -1"}},
        {"asked to wrestle",
         kEventInviteWrestle,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {"AddGoal wrestlePet 100 Tom self 0 1 -1"}},
        {"asked to a cat fight",
         kEventInviteCatFight,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {"AddGoal catFight 100 Tom self 0 1 -1"}},
        {"a toy stolen",
         kEventToyStolen,
         Who::Cat,
         Who::Toy,
         {},
         {},
         {},
         {relationship("Toy", 38, true)}},
        {"a pet waits at the door",
         kEventWaitingAtDoor,
         Who::Cat,
         Who::Cursor,
         {},
         {},
         {},
         {"AddGoal adoptionKitFaceoff 98 Tom Cursor -1 -1 -1"}},
        {"an event a pet does not answer", kEventNotice, Who::Cat, Who::Cursor, {}, {}, {}, {}},
        {"a fetch invitation without a fetch",
         kEventInviteFetch,
         Who::Cat,
         Who::Cat,
         {},
         {},
         {},
         {}},
    };
    // These invitations are answered alike, by an unforced relationship goal that carries the
    // event's own number. Fetching, wrestling and the cat fight are left out, as their reactions
    // differ and have rows above.
    for (EventName invitation :
         {kEventInviteMount, kEventInviteSniff, kEventInviteTalk, kEventInviteNip,
          kEventInviteGifts, kEventInviteToss, kEventInviteScare, kEventInviteComfort,
          kEventInviteFollow, kEventInviteChase, kEventInviteSleepLight, kEventInviteSleepDeep})
        cases.push_back({"an invitation",
                         invitation,
                         Who::Cat,
                         Who::Cat,
                         {},
                         {},
                         {},
                         {relationship("-", invitation, false)}});
    return cases;
}

// The rows are built when the tests are registered, before a fixture exists, so they name sprites
// by Who and hold no pointers. Tests are numbered by position, and a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Toys, Reactions, ::testing::ValuesIn(ToyCases()));
INSTANTIATE_TEST_SUITE_P(Pets, Reactions, ::testing::ValuesIn(PetCases()));

} // namespace
