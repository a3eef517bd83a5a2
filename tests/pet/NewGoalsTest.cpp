// Where goals come from besides direct additions: the to-do list of a frame's candidates, and
// what a pet with nothing to do decides of its own accord, with the generator's draws scripted.

#include "tests/pet/MindFixture.h"

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "platform/Clock.h"

#include <cstdarg>
#include <functional>
#include <map>
#include <vector>

namespace {

using ToDo = MindTest;

// Entries are given as weight, goal, priority. The highest priority among those with a weight is
// 98, since the 99 has weight 0. All three entries at 98 then stay in their order, including the
// grooming with weight 0, and the 75 goes.
TEST_F(ToDo, ParingDownKeepsEveryEntryOfTheTopPriorityAmongWeightedOnes) {
    pet->ResetToDoList();
    pet->ToDoListAddGoal(1, kGoalIdle, 98, pet, pet, -1, -1, -1);
    pet->ToDoListAddGoal(0, kGoalEat, 99, bowl, bowl, -1, -1, -1); // no weight: not the top
    pet->ToDoListAddGoal(2, kGoalChewOnSprite, 75, ball, ball, -1, -1, -1);
    pet->ToDoListAddGoal(0, kGoalGroom, 98, pet, pet, -1, -1, -1);
    pet->ToDoListAddGoal(3, kGoalPlayFetch, 98, ball, ball, -1, -1, -1);
    EXPECT_EQ(pet->PareDownToDoList(), 3);
    EXPECT_EQ(pet->toDoCount, 3);
    EXPECT_EQ(pet->toDo[0].name, kGoalIdle);
    EXPECT_EQ(pet->toDo[1].name, kGoalGroom);
    EXPECT_EQ(pet->toDo[2].name, kGoalPlayFetch);
    EXPECT_EQ(pet->toDo[2].target.Get(), ball);
    // The slot behind the last kept entry is emptied, its weight set to -1, so nothing of the five
    // original entries is left to be read there.
    EXPECT_EQ(pet->toDo[3].name, kGoalNone);
    EXPECT_EQ(pet->toDo[3].weight, -1);
}

TEST_F(ToDo, AGoalAlreadyInTheListAtThePriorityAsksNothingMoreUnlessForced) {
    struct Case {
        const char* what;
        PetGoalName name;
        int priority;
        Who target;
        bool already;
        std::vector<std::string> after;
    };
    // The list starts with eating at 99. Asking for it at 98 adds nothing; at 100 it replaces the
    // entry instead of standing beside it; a different goal at 98 is placed behind it.
    const std::vector<Case> cases = {
        {"the same goal at least as urgent", kGoalEat, 98, Who::Bowl, true, {"eat 99 Bowl"}},
        {"an entry above the active goal", kGoalEat, 100, Who::Bowl, false, {"eat 100 Bowl"}},
        {"another goal",
         kGoalChewOnSprite,
         98,
         Who::Ball,
         false,
         {"eat 99 Bowl", "chewOnSprite 98 Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGoals({{kGoalEat, 99, Who::Bowl}});
        pet->ResetToDoList();
        pet->ToDoListAddGoal(1, c.name, c.priority, Sprite(c.target), Sprite(c.target), -1, -1, -1);
        EXPECT_EQ(pet->AlreadyDoingSomethingOnToDoList(), c.already);
        pet->AddGoalFromToDoList(false);
        EXPECT_EQ(GoalList(), c.after);
    }
    // Forced, the entry goes to AddGoal all the same, whose duplicate check has the last word.
    SetGoals({{kGoalEat, 99, Who::Bowl}});
    pet->ResetToDoList();
    pet->ToDoListAddGoal(1, kGoalEat, 98, bowl, bowl, -1, -1, -1);
    pet->AddGoalFromToDoList(false);
    // The goal list would look the same either way, so the trace is what shows that AddGoal was
    // not even asked. The forced call below leaves exactly one such line.
    EXPECT_TRUE(world.TraceLinesWith("goal eat at 98 dropped").empty());
    pet->AddGoalFromToDoList(true);
    EXPECT_EQ(world.TraceLinesWith("goal eat at 98 dropped: wanted at 99 in slot 0").size(), 1u);
}

TEST_F(ToDo, WeightsZeroAndThreeAlwaysPickTheSecond) {
    // The weights add up to 3, and both ends of the range are tried. A draw of 0 is the critical
    // one: an inclusive comparison with the first weight would pick the entry that has none.
    for (int draw = 0; draw <= 3; ++draw) {
        SCOPED_TRACE(draw);
        SetGoals({});
        pet->ResetToDoList();
        pet->ToDoListAddGoal(0, kGoalIdle, 98, pet, pet, -1, -1, -1);
        pet->ToDoListAddGoal(3, kGoalGroom, 98, pet, pet, -1, -1, -1);
        platform::QueueRandResults(std::vector<int>{draw});
        pet->AddGoalFromToDoList(true);
        EXPECT_EQ(GoalList(), std::vector<std::string>{"groom 98 Rex"});
        // The pick takes exactly one draw, which later scripts rely on when they line up their
        // numbers.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

TEST_F(ToDo, ATwentySixthEntryIsDropped) {
    pet->ResetToDoList();
    // The loop's counter is stored as p1 to tell the entries apart. The last slot holding 24 shows
    // that the 26th call, with 25, was ignored and did not overwrite an earlier entry.
    for (int i = 0; i < 26; ++i)
        pet->ToDoListAddGoal(1, static_cast<PetGoalName>(i + 1), 75, pet, pet, i, -1, -1);
    EXPECT_EQ(pet->toDoCount, PetSprite::kToDo);
    EXPECT_EQ(pet->toDo[PetSprite::kToDo - 1].p1, 24);
}

// ---- a pet with nothing to do ------------------------------------------------------------------

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Answers the body's object search by its first adjective, as a case sets it.
class PropBreed : public TestBreedSprite {
public:
    // The further adjectives are not looked at, and a kind without an entry counts as nothing
    // found, so by default the pet sees no prop.
    OrboSprite* MyGet1OrboByAdj(OrboSprite*, int adjective, ...) override {
        const auto found = byAdjective.find(adjective);
        return found != byAdjective.end() ? found->second : nullptr;
    }
    std::map<int, OrboSprite*> byAdjective;
};

TEST(NewGoals, WhatAPetDoesOfItsOwnAccord) {
    using Scene = MindScene<PropBreed>;
    constexpr int kDay = 86400;
    struct Case {
        const char* what;
        EType kind;
        std::vector<int> draws; // the first draws; then every draw is 99
        std::function<void(Scene&)> setUp;
        std::vector<std::string> goals;
        int p1 = -1;         // of the first goal, when not -1
        bool notice = false; // the pet only notices the ball (event 17)
    };
    // Toy branch: the branch draw, three draws that keep the order in which the search finds
    // the ball, bowl and rope (the treat is left out), the shelf draw, the third of them
    // picked (the ball), then the notice draw.
    const std::vector<int> toBall = {99, 99, 99, 99, 10, 0, 0, 0, 99, 2};
    // After the ball is picked, one draw decides between noticing and acting: 79 only notices it,
    // 80 goes on. For a dog the next draw then chooses, 59 for chewing and 60 for fetching.
    const std::vector<Case> cases = {
        {"an awake pet with nothing to do looks around at least",
         kTypeDog,
         {},
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex", "idle 50 Rex"}},
        {"a sleeping pet takes nothing up",
         kTypeDog,
         {},
         [](Scene& s) { s.pet->asleep = true; },
         {}},
        {"a screen-saver pet without a toy about fetches a prop",
         kTypeDog,
         {},
         [](Scene&) { g_ShlGlobals->screenSaverRunning = true; },
         {"ssBringProp 99 Rex", "idle 75 Rex"},
         1},
        {"a neglected pet shows it",
         kTypeDog,
         {},
         [](Scene& s) {
             // Neglect of 80 is above the threshold of 50 set below, and the last attention is
             // moved two days back, because the common set-up makes it the present moment.
             s.pet->drives[kDriveNeglect].SetVal(80);
             s.pet->kiboInfo.lastAttention = platform::TheClock().CalendarSeconds() - 2 * kDay;
         },
         {"actNeglected 99 Rex", "idle 75 Rex"}},
        {"a cat new on the stage coughs up its fur on a draw below 5",
         kTypeCat,
         {99, 99, 99, 4},
         [](Scene& s) { s.pet->furclumpPending = true; },
         {"furclump 99 Rex", "lookAroundAtToys 75 Rex", "idle 50 Rex"}},
        {"a cat with no fur pending does not",
         kTypeCat,
         {},
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex", "idle 50 Rex"}},
        {"a dog with an urge mounts something big",
         kTypeDog,
         {},
         [](Scene& s) {
             s.pet->drives[kDriveUrge].SetVal(80);
             s.pet->byAdjective[kAdjSize] = s.rope;
         },
         {"mountSprite 99 Rope", "lookAroundAtToys 75 Rex"}},
        {"a hole found that way means the shelf",
         kTypeDog,
         {},
         [](Scene& s) {
             s.pet->drives[kDriveUrge].SetVal(80);
             // The kind value 11 makes the found sprite a hole, and the goal's target changes from
             // the rope to the shelf; its priority stays 99.
             s.rope->SetAdjValue(kAdjKind, 11);
             s.pet->byAdjective[kAdjSize] = s.rope;
         },
         {"mountSprite 99 Shelf", "lookAroundAtToys 75 Rex"}},
        {"with nothing big about, the urge adds nothing",
         kTypeDog,
         {},
         [](Scene& s) { s.pet->drives[kDriveUrge].SetVal(80); },
         {"lookAroundAtToys 75 Rex"}},
        {"a toy picked is mostly only noticed",
         kTypeDog,
         Concat(toBall, {79}),
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex"},
         -1,
         true},
        {"a dog may chew it",
         kTypeDog,
         Concat(toBall, {80, 59}),
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex", "chewOnSprite 50 Ball"}},
        {"a dog may fetch it",
         kTypeDog,
         Concat(toBall, {80, 60}),
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex", "playFetch 50 Ball"}},
        {"a cat may stalk it",
         kTypeCat,
         Concat(toBall, {80, 100}),
         [](Scene&) {},
         {"lookAroundAtToys 75 Rex", "stalkAttackSprite 50 Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.kind);
        PropBreed& pet = *scene.pet;
        // Gives each case the same quiet pet: just attended to, without neglect or urge, and with
        // the listed drives answering 0. This has to come before setUp, which changes only what
        // its case is about and would otherwise be overwritten.
        pet.kiboInfo.ShowNeglectThreshold = 50;
        pet.kiboInfo.lastAttention = platform::TheClock().CalendarSeconds();
        for (PetBiorhythm drive :
             {kDriveLiveliness, kDriveIndependence, kDriveFearfulness, kDrive10})
            pet.biorhythmAnswers[drive] = 0;
        pet.drives[kDriveUrge].SetVal(0);
        pet.drives[kDriveNeglect].SetVal(0);
        c.setUp(scene);
        std::vector<int> draws = c.draws;
        // Fills the script up to 60 draws with 99, so that chances of the form "below a limit"
        // fail unless the case scripted them, and the outcome does not depend on real random
        // numbers.
        draws.resize(60, 99);
        platform::QueueRandResults(draws);
        pet.GenerateNewGoal();
        // One case turns this global on in its setUp; it is cleared once the goal is made so that
        // later scenes run as in the playpen.
        g_ShlGlobals->screenSaverRunning = false;
        EXPECT_EQ(scene.GoalList(), c.goals);
        const bool noticed =
            std::any_of(pet.pushedEvents.begin(), pet.pushedEvents.end(), [&](const auto& event) {
                // The ball is the subject and the cursor the object, so a notice about another toy
                // does not count. Cases expecting a goal also check that no such event was pushed.
                return event.name == kEventNotice && event.subject == scene.ball &&
                       event.object == GetPenSprite(PenRole::Cursor);
            });
        EXPECT_EQ(noticed, c.notice);
        if (c.p1 != -1) {
            // Reads slot 0, the first goal in the list. The default of -1 means that the case
            // makes no claim about the parameter, not that it must be -1.
            EXPECT_EQ(pet.goals[0].p1, c.p1);
        }
    }
}

} // namespace
