// Relationship goals: parents and children by age, indifference by time on the stage, being
// busy with the other already, the candidates of each relationship, the answers to
// invitations, and the petsim scenarios of a greeting and a hungry dog.

#include "tests/pet/MindFixture.h"

#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "tools/petsim/Scenario.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

void Draw(std::initializer_list<int> draws) {
    platform::QueueRandResults(std::vector<int>(draws));
}

// Keeps the candidates on its to-do list instead of drawing one.
struct ListKeeper : TestBreedSprite {
    void AddGoalFromToDoList(vlbool) override {}
};

class RelationshipGoals : public ::testing::Test, protected MindScene<> {
protected:
    RelationshipGoals() {
        cat = world.AddPet<TestBreedSprite>(kTypeCat, "Tom", XTPoint<int>(700, 400));
        cat->goalProcessing = false;
        for (PetSprite* p : {static_cast<PetSprite*>(pet), static_cast<PetSprite*>(cat)}) {
            for (PetGoalType& goal : p->goals)
                goal = PetGoalType();
            p->drives[kDriveAge].SetVal(40);
        }
        platform::ClearQueuedRandResults();
        // Known to each other: no stranger's greeting.
        pet->GetAttitudeTowardsSprite(cat, true)->familiarity = 50;
    }
    ~RelationshipGoals() override { platform::ClearQueuedRandResults(); }

    // The to-do list as "weight goal priority p1 p2 p3".
    static std::vector<std::string> ToDo(const PetSprite* who) {
        std::vector<std::string> list;
        for (int i = 0; i < who->toDoCount; ++i) {
            const ToDoEntry& e = who->toDo[i];
            list.push_back(std::to_string(e.weight) + " " + PetGoalNameText(e.name) + " " +
                           std::to_string(e.priority) + " " + std::to_string(e.p1) + " " +
                           std::to_string(e.p2) + " " + std::to_string(e.p3));
        }
        return list;
    }

    TestBreedSprite* cat = nullptr;
};

TEST_F(RelationshipGoals, AgeMakesParentsAndChildren) {
    struct Case {
        int mine, theirs;
        bool parent, child;
    };
    for (const Case& c : std::vector<Case>{{60, 20, true, false},
                                           {50, 30, true, false},
                                           {30, 50, false, true},
                                           {49, 30, false, false},
                                           {31, 60, false, false}}) {
        SCOPED_TRACE(std::to_string(c.mine) + " meets " + std::to_string(c.theirs));
        pet->drives[kDriveAge].SetVal(c.mine);
        cat->drives[kDriveAge].SetVal(c.theirs);
        EXPECT_EQ(pet->PetSprite::AmIAParentToYou(cat), c.parent);
        EXPECT_EQ(pet->PetSprite::AmIAChildToYou(cat), c.child);
    }
    // The cursor is nobody's parent or child.
    pet->drives[kDriveAge].SetVal(60);
    EXPECT_FALSE(pet->PetSprite::AmIAParentToYou(GetPenSprite(PenRole::Cursor)));

    // Aged 60 meeting 20, an enemy is greeted as a parent greets its child.
    cat->drives[kDriveAge].SetVal(20);
    pet->AddPetRelationshipGoal(cat, nullptr, kRelationshipEnemy, kEventTakenOut, true);
    EXPECT_EQ(pet->goals[0].name, kGoalFaceToFace);
    EXPECT_EQ(pet->goals[0].p3, 310);
    // A child's greeting makes the parent come to it.
    for (PetGoalType& goal : pet->goals)
        goal = PetGoalType();
    cat->GetAttitudeTowardsSprite(pet, true)->familiarity = 50;
    cat->AddPetRelationshipGoal(pet, nullptr, kRelationshipBuddy, kEventTakenOut, true);
    EXPECT_EQ(cat->goals[0].name, kGoalNone);
    EXPECT_EQ(pet->goals[0].name, kGoalFaceToFace);
    EXPECT_EQ(pet->goals[0].target.Get(), cat);
    EXPECT_EQ(pet->goals[0].p3, 310);
}

TEST_F(RelationshipGoals, IndifferenceGrowsWithTimeOnStageButNeverForInvitations) {
    struct Case {
        int frames;
        EventName event;
        int draw;
        bool ignored;
    };
    const std::vector<Case> cases = {
        {0, kEventCameNear, 9, true},     {0, kEventCameNear, 10, false},
        {419, kEventCameNear, 10, false}, {420, kEventCameNear, 29, true},
        {839, kEventCameNear, 30, false}, {840, kEventCameNear, 59, true},
        {840, kEventCameNear, 60, false}, {840, kEventInviteMount, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, event " + std::to_string(c.event));
        for (PetGoalType& goal : pet->goals)
            goal = PetGoalType();
        pet->frameCounter = c.frames;
        pet->drives[kDriveUrge].SetVal(0);
        platform::ClearQueuedRandResults();
        // Invitations draw nothing for indifference; a meeting's neutral candidates draw
        // the talk and the follow style, then the choice.
        if (c.event == kEventInviteMount)
            Draw({});
        else
            Draw({c.draw, 0, 0, 0, 0, 0});
        pet->AddPetRelationshipGoal(cat, nullptr, kRelationshipNeutral, c.event, false);
        EXPECT_EQ(pet->goals[0].name == kGoalNone, c.ignored);
    }
}

TEST_F(RelationshipGoals, BusyWithTheOtherItIgnoresAMeetingButNotANudgeOrAnInvitation) {
    struct Case {
        const char* what;
        PetGoalName busy;
        int priority;
        EventName event;
        bool forced;
        bool involved;
    };
    const std::vector<Case> cases = {
        {"a goal of 75 about the other", kGoalFollowSprite, 75, kEventCameNear, false, true},
        {"a goal of 74 is not", kGoalFollowSprite, 74, kEventCameNear, false, false},
        {"a nudge is not", kGoalNudged, 98, kEventCameNear, false, false},
        {"an invitation passes", kGoalFollowSprite, 98, kEventInviteTalk, false, false},
        {"a forced event passes", kGoalFollowSprite, 98, kEventCameNear, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pet->goals[0] = PetGoalType();
        pet->goals[0].name = c.busy;
        pet->goals[0].priority = c.priority;
        pet->goals[0].second = cat;
        EXPECT_EQ(pet->AlreadyInvolvedWith(cat, c.event, c.forced), c.involved);
    }
    // The other in an alignment goal is busy for anyone.
    pet->goals[0] = PetGoalType();
    cat->goals[0].name = kGoalFaceToFace;
    EXPECT_TRUE(pet->AlreadyInvolvedWith(cat, kEventCameNear, false));
}

TEST_F(RelationshipGoals, EachRelationshipListsItsCandidatesForAMeeting) {
    auto* dog = world.AddPet<ListKeeper>(kTypeDog, "Max", XTPoint<int>(200, 300));
    dog->goalProcessing = false;
    dog->drives[kDriveAge].SetVal(40);
    dog->drives[kDriveUrge].SetVal(80);
    dog->drives[kDriveEnergy].SetVal(80);
    dog->drives[kDriveTrained].SetVal(0);

    // A neutral dog meeting a dog it is not the parent of: mounting, 200, against 80.
    Draw({0, 0}); // the first of the talks; the close follow style
    dog->AddNeutralRelationshipGoal(pet, nullptr, kEventCameNear);
    EXPECT_EQ(ToDo(dog),
              (std::vector<std::string>{"30 faceToFace 98 1 39 -1", "15 wrestlePet 98 1 -1 -1",
                                        "25 faceToFace 98 1 32 282", "10 followSprite 98 260 1 0",
                                        "200 mountSprite 98 1 -1 -1"}));
    // Not for its own young.
    pet->drives[kDriveAge].SetVal(20);
    dog->drives[kDriveAge].SetVal(60);
    Draw({4, 99});
    dog->AddNeutralRelationshipGoal(pet, nullptr, kEventCameNear);
    EXPECT_EQ(ToDo(dog),
              (std::vector<std::string>{"30 faceToFace 98 1 39 -1", "25 faceToFace 98 1 32 294",
                                        "10 followSprite 98 260 25 0"}));
    pet->drives[kDriveAge].SetVal(40);
    dog->drives[kDriveAge].SetVal(40);

    // An enemy dog meeting a dog.
    Draw({0});
    dog->AddEnemyRelationshipGoal(pet, nullptr, kEventCameNear);
    EXPECT_EQ(ToDo(dog),
              (std::vector<std::string>{"25 chaseSprite 98 31 -1 -1", "40 wrestlePet 98 1 -1 -1",
                                        "10 scarePet 98 1 -1 -1", "200 mountSprite 98 1 -1 -1",
                                        "30 faceToFace 98 1 32 290"}));

    // A buddy dog, rested, with no favourite toy: the scene's ball is a prop to toss to the
    // other dog.
    Draw({1, 0, 0});
    dog->AddBuddyRelationshipGoal(pet, nullptr, kEventCameNear);
    EXPECT_EQ(ToDo(dog), (std::vector<std::string>{
                             "40 faceToFace 98 1 32 300", "10 faceToFace 98 1 32 304",
                             "10 faceToFace 98 1 23 -1", "10 tossSprite 98 1 -1 -1",
                             "5 followSprite 98 130 1 1", "5 followSprite 98 260 385 0"}));
    // An event that adds one goal at once.
    dog->AddEnemyRelationshipGoal(pet, nullptr, kEventPutAway);
    EXPECT_EQ(dog->goals[0].name, kGoalEmotional);
    EXPECT_EQ(dog->goals[0].p1, 389);
}

TEST_F(RelationshipGoals, InvitationsAreAnsweredByTheirOwnGoal) {
    struct Case {
        EventName event;
        bool dog;
        PetGoalName goal; // kGoalNone: no answer
        int p1, p2;
    };
    const std::vector<Case> cases = {
        {kEventInviteMount, true, kGoalMountSprite, 0, -1},
        {kEventInviteSniff, true, kGoalSniffButt, 0, -1},
        {kEventInviteSniff, false, kGoalNone, -1, -1},
        {kEventInviteTalk, false, kGoalFaceToFace, 0, kPlanMaltoscript},
        {kEventInviteNip, true, kGoalFaceToFace, 0, kPlanNipAtPet},
        {kEventInviteGifts, false, kGoalFaceToFace, 0, kPlanGivingGifts},
        {kEventInviteScare, false, kGoalScarePet, 0, -1},
        {kEventInviteComfort, false, kGoalComfortPet, 1, -1},
        {kEventInviteFollow, true, kGoalFollowSprite, 130, 1},
        {kEventInviteChase, false, kGoalRunAwayFromSprite, 0, -1},
        {kEventInviteSleepDeep, false, kGoalSleepTogether, 0, 1},
        {kEventPetAct, false, kGoalNone, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.event));
        TestBreedSprite* answering = c.dog ? pet : cat;
        PetSprite* inviter = c.dog ? static_cast<PetSprite*>(cat) : pet;
        for (PetGoalType& goal : answering->goals)
            goal = PetGoalType();
        answering->drives[kDriveEnergy].SetVal(50);
        Draw({0});
        answering->AddDefaultInvitationResponseGoal(inviter, nullptr, c.event);
        platform::ClearQueuedRandResults();
        const PetGoalType& goal = answering->goals[0];
        EXPECT_EQ(goal.name, c.goal);
        if (c.goal == kGoalNone)
            continue;
        EXPECT_EQ(goal.target.Get(), inviter);
        EXPECT_EQ(goal.p1, c.p1);
        EXPECT_EQ(goal.p2, c.p2);
    }
}

TEST_F(RelationshipGoals, ATerrifiedPetLeavesOrRunsAway) {
    Draw({24});
    pet->AddTerrifiedRelationshipGoal(cat, nullptr, kEventCameNear);
    EXPECT_EQ(pet->goals[0].name, kGoalEnterPetDoor);
    for (PetGoalType& goal : pet->goals)
        goal = PetGoalType();
    Draw({25});
    pet->AddTerrifiedRelationshipGoal(cat, nullptr, kEventCameNear);
    EXPECT_EQ(pet->goals[0].name, kGoalRunAwayFromSprite);
    EXPECT_EQ(pet->goals[0].target.Get(), cat);
    EXPECT_EQ(pet->goals[0].p1, 1);
}

// ---- the petsim scenarios ------------------------------------------------------------------

struct ScenarioRun {
    explicit ScenarioRun(const char* name) {
        std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/" + name);
        std::string error;
        std::optional<Scenario> read = ReadScenario(in, &error);
        EXPECT_TRUE(read) << error;
        scenario = *read;
        PetWorldOptions options;
        options.seed = scenario.seed;
        world.emplace(options);
        pets = SetUpScenario(scenario, *world);
    }
    ~ScenarioRun() { platform::ClearQueuedRandResults(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunScenarioCues(scenario, pets, world->Frame());
            world->Step(1);
        }
    }
    Scenario scenario;
    std::optional<PetWorld> world;
    ScenarioPets pets;
};

TEST(RelationshipScenarios, AStrangersGreetingIsMetFaceToFaceAndTheInvitationAnswered) {
    ScenarioRun run("strangers-greet.txt");
    run.Run(3);
    const PetGoalType& dog = run.pets.at("Rex")->goals[0];
    const PetGoalType& cat = run.pets.at("Tom")->goals[0];
    EXPECT_EQ(dog.name, kGoalFaceToFace);
    EXPECT_EQ(dog.priority, 98);
    EXPECT_EQ((std::vector<int>{dog.p1, dog.p2, dog.p3}), (std::vector<int>{1, 32, 312}));
    EXPECT_EQ(cat.name, kGoalFaceToFace);
    EXPECT_EQ((std::vector<int>{cat.p1, cat.p2}), (std::vector<int>{0, 32}));
    EXPECT_FALSE(
        run.world->TraceLinesWith("goal faceToFace stage 0 runs plan getFaceToFace").empty());
}

// The dog reaches the cat first and starts its talk behind a transition; the cat arriving
// the next frame must listen, not talk too, or neither half ever finds the other.
TEST(RelationshipScenarios, TheGreetingTalkPlaysInStepToItsEnd) {
    ScenarioRun run("strangers-greet.txt");
    PetSprite* dog = run.pets.at("Rex");
    PetSprite* cat = run.pets.at("Tom");
    UAction dogFirst = 0, catFirst = 0;
    bool inStep = false;
    for (int i = 0; i < 300; ++i) {
        run.Run(1);
        if (!dogFirst)
            dogFirst = dog->maltoPushed;
        if (!catFirst)
            catFirst = cat->maltoPushed;
        const int d = dog->GetScriptDialogState(), c = cat->GetScriptDialogState();
        inStep |= (d == 1 && c == 2) || (d == 2 && c == 1);
    }
    EXPECT_EQ(dogFirst, 312);
    EXPECT_EQ(catFirst, 313);
    EXPECT_TRUE(inStep);
    EXPECT_TRUE(run.world->TraceLinesWith("goal faceToFace failed").empty());
    EXPECT_FALSE(run.world->TraceLinesWith("state Maltoscript -> ").empty());
}

// Only friends answer an invitation to give gifts: two buddies meet face to face, the one
// that invited brings a toy, and both keep it first in their lists of this exchange.
TEST(RelationshipScenarios, BuddiesMeetFaceToFaceAndOneBringsTheOtherAGift) {
    ScenarioRun run("gifts.txt");
    PetSprite* rex = run.pets.at("Rex");
    PetSprite* fido = run.pets.at("Fido");
    ASSERT_EQ(fido->goals[0].name, kGoalNone);
    run.Run(1);
    EXPECT_EQ(fido->goals[0].name, kGoalFaceToFace) << "the invitation went unanswered";
    EXPECT_EQ((std::vector<int>{fido->goals[0].p1, fido->goals[0].p2}),
              (std::vector<int>{0, kPlanGivingGifts}));
    for (int i = 0; i < 700 && run.world->TraceLinesWith("givingGifts step 13").empty(); ++i)
        run.Run(1);
    ASSERT_FALSE(run.world->TraceLinesWith("chooses Bone as a gift").empty());
    EXPECT_FALSE(run.world->TraceLinesWith("givingGifts step 13").empty())
        << "the answering pet never saw the gift put down";
    EXPECT_EQ(rex->gifts[0].Get(), fido->gifts[0].Get());
    EXPECT_STREQ(rex->gifts[0].Get() ? rex->gifts[0].Get()->GetSName() : "", "Bone");
}

TEST(RelationshipScenarios, AHungryDogGoesToEatFromAFullBowl) {
    ScenarioRun run("hungry-dog.txt");
    PetSprite* dog = run.pets.at("Rex");
    for (int i = 0; i < 200 && dog->goals[0].name != kGoalEat; ++i)
        run.Run(1);
    EXPECT_EQ(dog->goals[0].name, kGoalEat);
    EXPECT_EQ(dog->goals[0].stage, 3);
    EXPECT_EQ(dog->goals[0].plan.type, kPlanEatDrinkFromBowl);
}

} // namespace

// ---- sniffing and mounting between two dogs ----

namespace {

// The frame of the first trace line with text, or -1.
int FirstFrameWith(const PetWorld& world, const std::string& text) {
    const std::vector<std::string> lines = world.TraceLinesWith(text);
    return lines.empty() ? -1 : std::stoi(lines.front().substr(1));
}

std::string About(const PetSprite* pet, const std::string& text) {
    return "pet " + std::to_string(pet->GetUniqueID()) + " " + text;
}

} // namespace

// The sniffer invites the other, goes round to its rear and sniffs; the other stands still
// for it, and its stand ends once the sniffer is done.
TEST(RelationshipScenarios, ADogSniffsAnotherThatStandsStillForIt) {
    ScenarioRun run("sniff.txt");
    PetSprite* rex = run.pets.at("Rex");
    PetSprite* max = run.pets.at("Max");
    run.Run(run.scenario.frames);
    const PetWorld& world = *run.world;
    EXPECT_GE(FirstFrameWith(world, About(max, "goal sniffButt stage 0 runs plan sniffButt (0")), 0)
        << "the invitation went unanswered";
    const int stands = FirstFrameWith(world, About(max, "state PerformLocomote -> Contactee"));
    const int sniffs = FirstFrameWith(world, About(rex, "state BlendDock -> Sniffer"));
    const int done = FirstFrameWith(world, About(rex, "goal sniffButt succeeded"));
    ASSERT_GE(stands, 0);
    ASSERT_GE(sniffs, 0) << world.TraceText();
    EXPECT_LT(stands, sniffs);
    EXPECT_GT(done, sniffs);
    EXPECT_GE(FirstFrameWith(world, About(max, "state Contactee -> ")), done);
}

// A mounter that can't reach the other gives up eleven seconds after it set off, and the
// other, never asked to stand, never takes part.
TEST(RelationshipScenarios, AMounterThatCantReachTheOtherGivesUpAfterElevenSeconds) {
    ScenarioRun run("mount-give-up.txt");
    PetSprite* rex = run.pets.at("Rex");
    PetSprite* max = run.pets.at("Max");
    run.Run(run.scenario.frames);
    const PetWorld& world = *run.world;
    const int setOff =
        FirstFrameWith(world, About(rex, "goal mountSprite stage 0 runs plan mountSprite (1"));
    const int gaveUp = FirstFrameWith(world, About(rex, "goal mountSprite failed"));
    ASSERT_GE(setOff, 0) << world.TraceText();
    ASSERT_GE(gaveUp, 0) << world.TraceText();
    // Seconds in the plan are its passes / 14, and the frame it starts in runs it more than
    // once: eleven seconds are a frame or two short of 154 frames.
    EXPECT_GE(gaveUp - setOff, 11 * 14 - 3);
    EXPECT_LE(gaveUp - setOff, 11 * 14);
    EXPECT_TRUE(world.TraceLinesWith(About(rex, "-> Mounter")).empty());
    EXPECT_TRUE(world.TraceLinesWith(About(max, "-> Contactee")).empty());
}
