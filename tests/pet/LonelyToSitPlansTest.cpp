// The plans from jumpToCeiling to sitOnSprite in one- and two-pet scenes: whom a lonely pet
// turns to, where marks are left and found, when mounting and scaring give up, how a nudge
// is answered, how fetch is played, and when running away ends.

#include "tests/pet/DiggingToInvestigatingFixture.h"

#include "engine/CShlGlobals.h"
#include "pet/PlanSteps.h"

#include <set>
#include <string>
#include <vector>

namespace {

class MoodPlans : public ErrandPlans {
public:
    MoodPlans() {
        // Sure of every behaviour: no plan stops because the pet knows better.
        constexpr int kStrength = 3;
        for (ErrandBreed* p : {pet, other})
            for (auto& behavior : p->kiboInfo.behaviors)
                behavior[kStrength] = 100;
    }
    PetPlanType& Plan(ErrandBreed* who = nullptr) { return (who ? who : pet)->goals[0].plan; }
    int Step(ErrandBreed* who = nullptr) { return Plan(who).stepIndex / 4; }
    void RunFor(int frames, ErrandBreed* who = nullptr) {
        for (int i = 0; i < frames && Running(); ++i)
            Run(who);
    }
    bool Called(const std::string& call) const {
        return std::find(pet->calls.begin(), pet->calls.end(), call) != pet->calls.end();
    }
    static void Rotate(PetSprite* p, int rotation) {
        p->GetFudger(FudgerId::rotation).SetFudgerNow(rotation);
    }
    // The other pet's active goal runs plan at step index.
    void OtherRuns(PetPlanName plan, int index = 1, PetGoalName goal = kGoalIdle) {
        other->goals[0] = PetGoalType();
        other->goals[0].name = goal;
        other->goals[0].status = kGoalRunning;
        other->goals[0].plan.type = plan;
        other->goals[0].plan.stepIndex = index;
    }
    // The steps the pet's plan went through, from the engine's trace.
    std::vector<int> StepsTraced(const char* plan) {
        std::vector<int> steps;
        const std::string key = std::string("plan ") + plan + " step ";
        // A step entered within nested passes of one frame is traced by each pass.
        for (const std::string& line : world.TraceLinesWith(key)) {
            const int step = std::stoi(line.substr(line.find(key) + key.size()));
            if (steps.empty() || steps.back() != step)
                steps.push_back(step);
        }
        return steps;
    }
};

// ---- lonely ---------------------------------------------------------------------------------

TEST_F(MoodPlans, ALonelyPetTurnsToTheUserOrToAPetThatCameOutSinceItBegan) {
    const struct {
        const char* what;
        bool otherOutAtStart;
        bool petComesOut;
        int cursorStillFor; // frames since the user last moved the cursor, once the pet sighs
        const char* turnsTo;
    } cases[] = {
        {"the user moves the cursor", true, false, 9, "Cursor"},
        {"the cursor lies still", true, false, 10, nullptr},
        {"a pet comes out", false, true, 1000, "Kit"},
        {"the pet that was out all along", true, false, 1000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ErrandBreed* newcomer = nullptr;
        ErrandBreed* cat = c.otherOutAtStart ? other : nullptr;
        if (!c.otherOutAtStart) {
            world.Delete(other);
            other = nullptr;
        }
        pet->defaultVerbReport = kPlanRunning;
        Rotate(pet, 0); // facing the front: straight to the sigh
        world.cursor->SetIdleFrames(1000);
        Start(kPlanLonely, nullptr, nullptr);
        pet->goals[0].name = kGoalLonely;
        pet->goals[0].status = kGoalRunning;
        Draws({10}); // the facing: within 10 of the front
        RunFor(3);
        ASSERT_EQ(Step(), 1);
        if (c.petComesOut)
            newcomer = AddPet(kTypeCat, "Kit", XTPoint<int>(100, 500));
        world.cursor->SetIdleFrames(c.cursorStillFor);
        Run();
        if (!c.turnsTo) {
            EXPECT_EQ(Step(), 1);
        } else {
            EXPECT_EQ(Step(), 2);
            OrboSprite* expected =
                c.petComesOut ? static_cast<OrboSprite*>(newcomer) : world.cursor;
            EXPECT_EQ(Plan().target.Get(), expected);
            EXPECT_TRUE(Called("PlayUAction4 386 " + std::string(expected->GetSName())));
            Report(kPlanStepSucceeded);
            EXPECT_TRUE(Ended("PlanSuccess"));
            EXPECT_EQ(pet->goals[0].target.Get(), expected); // the lonely goal follows it
        }
        if (newcomer)
            world.Delete(newcomer);
        if (!cat)
            other = AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
        pet->goals[0] = PetGoalType();
    }
}

// ---- markTerritory --------------------------------------------------------------------------

TEST_F(MoodPlans, AMarkOfFullStrengthIsLeftWhereThePetSniffedAndTheNextPetGoesToIt) {
    for (auto& mark : g_ShlGlobals->territoryMarks)
        std::fill(std::begin(mark), std::end(mark), 0);
    pet->defaultVerbReport = kPlanRunning;
    Start(kPlanMarkTerritory, nullptr, nullptr);
    Run();
    ASSERT_EQ(LastCall().rfind("LocomoteToPoint2 ", 0), 0u);
    Draws({9}); // sniffs rand2(1, 10) = 10 seconds
    Report(kPlanStepSucceeded);
    ASSERT_EQ(Step(), 1);
    RunFor(10 * PetSprite::kFramesPerSecond - 1);
    EXPECT_EQ(Step(), 1);
    Run();
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(LastCall(), "PlayUAction4 345 none");
    const XTPoint<int> here = pet->GetSpriteLocation1(pet);
    const int32_t* mark = g_ShlGlobals->territoryMarks[0];
    EXPECT_EQ(XTPoint<int>(mark[0], mark[1]), here);
    EXPECT_EQ(mark[2], 100);

    // The other pet's walk goes to the strongest mark it does not own.
    Start(kPlanMarkTerritory, nullptr, nullptr, {}, other);
    other->defaultVerbReport = kPlanRunning;
    Run(other);
    EXPECT_EQ(other->calls.back(),
              "LocomoteToPoint2 " + std::to_string(here.x) + " " + std::to_string(here.y));
}

// ---- mountSprite ----------------------------------------------------------------------------

TEST_F(MoodPlans, MountingGivesUpElevenSecondsAfterSettingOffOrWhenTheOtherMountsFirst) {
    pet->defaultVerbReport = kPlanRunning; // the walk never arrives
    Start(kPlanMountSprite, other, nullptr, {1});
    RunFor(11 * PetSprite::kFramesPerSecond - 1);
    EXPECT_FALSE(Ended("PlanFailure"));
    ASSERT_EQ(other->pushedEvents.size(), 1u);
    EXPECT_EQ(other->pushedEvents[0].name, kEventInviteMount);
    Run();
    EXPECT_TRUE(Ended("PlanFailure"));
    EXPECT_EQ(Plan().secondsInPlan, 11);

    const struct {
        PetState otherState;
        bool fails;
        const char* next; // the call once the other stands for it
    } cases[] = {
        {kStateMounter, true, ""},
        {kStateContactee, false, "BounceContactDockToSprite2 Tom 62"},
        {kStateNone, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PetStateName(c.otherState));
        other->NewState(kStateNone);
        Start(kPlanMountSprite, other, nullptr, {1});
        Run();
        Report(kPlanStepSucceeded); // arrived: watches
        ASSERT_EQ(LastCall(), "WaitAndWatchSprite3 Tom 1");
        other->NewState(c.otherState);
        Run();
        EXPECT_EQ(Ended("PlanFailure"), c.fails);
        if (*c.next) {
            EXPECT_EQ(LastCall(), c.next);
        }
    }
    other->NewState(kStateNone);
}

TEST_F(MoodPlans, DocksThatKeepFailingEndTheMountAfterTheThird) {
    pet->defaultVerbReport = kPlanStepSucceeded;
    pet->verbReports["BounceContactDockToSprite2"] = {kPlanStepFailed, kPlanStepFailed,
                                                      kPlanStepFailed};
    pet->verbReports["WaitAndWatchSprite3"] = std::deque<PetPlanStatus>(10, kPlanRunning);
    Start(kPlanMountSprite, other, nullptr, {1});
    other->NewState(kStateContactee);
    for (int frame = 0; frame < 20 && Running(); ++frame)
        Run();
    EXPECT_EQ(std::count(pet->calls.begin(), pet->calls.end(), "BounceContactDockToSprite2 Tom 62"),
              3);
    EXPECT_TRUE(Ended("PlanFailure"));
    other->NewState(kStateNone);
}

// ---- nudged ---------------------------------------------------------------------------------

TEST_F(MoodPlans, ANudgeIsAnsweredByTheSideItCameFrom) {
    const struct {
        int nudger, pet;
        int action;
    } cases[] = {
        {0, 0, 373},    {31, 0, 373},     {-31, 0, 373},    {32, 0, 374},  {-32, 0, 374},
        {40, 0, 376},   {95, 0, 376},     {-40, 0, 375},    {-95, 0, 375}, {100, 0, 374},
        {-100, 0, 374}, {100, -100, 375}, {-100, 100, 376}, // 200 is -56 once normalised
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nudger) + " against " + std::to_string(c.pet));
        pet->defaultVerbReport = kPlanRunning;
        Rotate(other, c.nudger);
        Rotate(pet, c.pet);
        Start(kPlanNudged, other, other);
        Run();
        EXPECT_EQ(LastCall(), "PlayUAction4 " + std::to_string(c.action) + " Tom");
    }
}

// ---- playFetch ------------------------------------------------------------------------------

TEST_F(MoodPlans, ADogCatchesAFlyingBallUnderneathIt) {
    constexpr EAdj kFlies = static_cast<EAdj>(28);
    toy->SetAdjValue(kFlies, 60);
    toy->SetSpeed(12);
    pet->defaultVerbReport = kPlanRunning;
    const XTPoint<int> me = pet->GetSpriteLocation1(pet);
    world.ClearTrace();
    Start(kPlanPlayFetch, toy, world.cursor);
    Draws({99}); // no tease
    Run();
    EXPECT_EQ(Step(), 14);
    Report(kPlanStepSucceeded); // under the ball
    EXPECT_EQ(LastCall(), "WaitAndWatchSprite3 Toy 28");
    // High above: keeps following it.
    toy->SetDrawPoint(XTPoint<int>(me.x + 20, me.y - 300), false);
    Run();
    EXPECT_EQ(Step(), 14);
    Report(kPlanStepSucceeded);
    // Within reach, and the dog stands ready: the leap.
    toy->SetDrawPoint(XTPoint<int>(me.x + 20, me.y - 100), false);
    pet->SetCurrentNeutral(pet->MapFromUNeutral(11));
    Run();
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(LastCall(), "SkidorJumpDockToSprite2 Toy 49");
    const std::vector<int> steps = StepsTraced("playFetch");
    EXPECT_EQ(steps, (std::vector<int>{14, 15, 14, 15, 16}));
}

TEST_F(MoodPlans, OnlyADogTeasesAndATeasingDogRunsOffOrGivesTheToyBack) {
    for (const EType kind : {kTypeDog, kTypeCat}) {
        ErrandBreed* player = AddPet(kind, "Player", XTPoint<int>(300, 300));
        Start(kPlanPlayFetch, toy, world.cursor, {}, player);
        Draws({0}); // the tease chance, for a dog
        Run(player);
        EXPECT_EQ(player->goals[0].plan.scratch[0], kind == kTypeDog ? 1 : 0);
        world.Delete(player);
    }

    const struct {
        int draw;
        int next;
        bool teases;
    } cases[] = {
        {49, 5, false}, // gives the toy back
        {50, 10, true}, // runs off again
    };
    for (const auto& c : cases) {
        pet->defaultVerbReport = kPlanRunning;
        Hold(toy);
        Start(kPlanPlayFetch, toy, world.cursor);
        Draws({0});
        Run();
        Jump(11); // watching the user from its corner
        ASSERT_EQ(LastCall(), "WaitAndWatchSprite3 Cursor 1");
        world.cursor->SetDrawPoint(pet->GetSpriteLocation1(pet), false); // the user comes
        Draws({c.draw});
        Run();
        EXPECT_EQ(Step(), c.next);
        EXPECT_EQ(Plan().scratch[0], c.teases ? 1 : 0);
        Hold(nullptr);
    }
}

TEST_F(MoodPlans, FetchEndsOnlyByTheIndependenceChances) {
    const struct {
        int independence; // every mapped chance of drive 7
        bool ends;
    } cases[] = {{0, false}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.independence);
        pet->defaultVerbReport = kPlanStepSucceeded;
        pet->biorhythmAnswers[kDriveIndependence] = c.independence;
        Start(kPlanPlayFetch, toy, world.cursor);
        Draws({99}); // no tease
        RunFor(20 * PetSprite::kFramesPerSecond);
        EXPECT_EQ(Ended("PlanSuccess"), c.ends) << ::testing::PrintToString(pet->calls);
        EXPECT_FALSE(Ended("PlanFailure"));
        pet->goals[0] = PetGoalType();
    }
}

// ---- runAwayFromSprite ----------------------------------------------------------------------

TEST_F(MoodPlans, RunningAwayEndsAfterTenSecondsUnlessStillChased) {
    const struct {
        const char* what;
        bool fromToy;
        PetGoalName otherGoal;
        bool ends;
    } cases[] = {
        {"from a toy", true, kGoalIdle, true},
        {"from a pet gone on to something else", false, kGoalIdle, true},
        {"from a pet still chasing", false, kGoalChaseSprite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pet->defaultVerbReport = kPlanRunning;
        OtherRuns(kPlanChaseSprite, 1, c.otherGoal);
        Start(kPlanRunAwayFromSprite, c.fromToy ? toy : other, nullptr, {0});
        while (Running() && Plan().framesInPlan < 11 * PetSprite::kFramesPerSecond - 1)
            Run();
        EXPECT_FALSE(Ended("PlanSuccess"));
        Run();
        EXPECT_EQ(Ended("PlanSuccess"), c.ends);
        pet->goals[0] = PetGoalType();
    }
}

// ---- scarePet -------------------------------------------------------------------------------

TEST_F(MoodPlans, AScareFailsWhenTheVictimTurnsRoundOrStandsHigher) {
    const XTPoint<int> me = pet->GetSpriteLocation1(pet);
    const struct {
        const char* what;
        int step;           // the step the scarer is in
        int victimRotation; // as the creep begins
        int victimAbove;    // how far above the scarer the victim stands
        bool fails;
    } cases[] = {
        {"the victim turned round", 2, 60, -50, true},
        {"the victim faces the front", 2, 20, -50, false},
        {"the victim stands higher during the creep", 2, 0, 10, true},
        {"the victim stands higher at the last rush", 3, 0, 10, true},
        {"the victim lies lower at the last rush", 3, 0, -10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pet->defaultVerbReport = kPlanRunning;
        OtherRuns(kPlanScarePet, Entered(12) + 1);
        Rotate(other, c.victimRotation);
        other->SetDrawPoint(XTPoint<int>(me.x + 200, me.y - c.victimAbove), false);
        Start(kPlanScarePet, other, other, {1});
        Run();
        Jump(c.step);
        if (!Ended("PlanFailure"))
            Run();
        EXPECT_EQ(Ended("PlanFailure"), c.fails);
        pet->goals[0] = PetGoalType();
    }
}

} // namespace

TEST_F(MoodPlans, AWalkToPickUpAToyItNeverReachesGivesUpAfterAMinute) {
    toy->SetDrawPoint(XTPoint<int>(1010, 650)); // at the screen's edge
    PetPlanType& plan = Start(kPlanPickUpSprite, toy, nullptr);
    Run();
    ASSERT_EQ(Step(), 0);
    RunFor(60 * PetSprite::kFramesPerSecond);
    EXPECT_TRUE(Running());
    for (int frame = 0; frame < 2 * PetSprite::kFramesPerSecond && Running(); ++frame)
        Run();
    EXPECT_TRUE(Ended("PlanFailure"));
    EXPECT_EQ(plan.secondsInStep, 61);
}

// The scarer's hiding place lies in the screen's edge band, where a pet stands only partly on
// the screen; walking there whole, it used to circle the point for good. On either side of
// the screen it arrives, and goes on to watch its victim.
TEST(ScareInTheWorld, TheScarerArrivesAtItsPlaceByTheTopEdge) {
    constexpr int kPlaceX = 0; // the plan's scratch: the place by the top edge
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left" : "right");
        PetWorld world;
        TestBreedSprite* scarer = world.AddPet(kTypeCat, "Kit", XTPoint<int>(300, 500));
        TestBreedSprite* victim = world.AddPet(kTypeCat, "Mia", XTPoint<int>(700, 500));
        victim->AddGoal(kGoalScarePet, 99, scarer, scarer, 0, -1, -1);
        scarer->AddGoal(kGoalScarePet, 99, victim, victim, 1, -1, -1);
        PetPlanType& plan = scarer->goals[0].plan;
        ASSERT_EQ(plan.type, kPlanScarePet);
        // The side is drawn as the walk sets off: set off again until it is this one.
        const int width = PetWorldOptions().width;
        for (int i = 0; i < 64 && (plan.scratch[kPlaceX] < width / 2) != left; ++i)
            scarer->SetupGoToStep(&plan, Entered(0));
        ASSERT_EQ(plan.scratch[kPlaceX] < width / 2, left);
        for (int frame = 0; frame < 1500 && plan.type == kPlanScarePet && plan.stepIndex < 4;
             ++frame)
            world.Step();
        EXPECT_EQ(plan.type, kPlanScarePet);
        EXPECT_GE(plan.stepIndex, Entered(1));
    }
}

// A roused dog standing behind another, which stands for it, walks the last step to its back,
// faces it, docks and mounts it (its walk used to require it to face away from the other).
TEST(MountInTheWorld, ADogBehindTheOtherMountsIt) {
    PetWorld world;
    TestBreedSprite* rex = world.AddPet(kTypeDog, "Rex", XTPoint<int>(430, 380));
    TestBreedSprite* bo = world.AddPet(kTypeDog, "Bo", XTPoint<int>(430, 500));
    rex->drives[kDriveUrge].SetVal(100);
    rex->AddGoal(kGoalMountSprite, 99, bo, rex, 1, -1, -1);
    bool mounted = false;
    for (int frame = 0; frame < 300 && !mounted; ++frame) {
        world.Step();
        mounted = rex->GetCurState() == kStateMounter;
    }
    EXPECT_TRUE(mounted);
}
