// The general body states: held and dropped, making room, the pet door both ways, a pet
// brought back on the screen, paired scripts, snoring, the sprayed fur and the clumps of fur.

#include "creature/FudgerTable.h"
#include "orbo/StageQueries.h"
#include "playpen/CursorSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/PenSprites.h"
#include "tests/pet/BodyBreed.h"
#include "tools/petsim/Scenario.h"

#include <fstream>

namespace {

using Strings = std::vector<std::string>;

class GeneralStates : public BodyStates {
protected:
    GeneralStates() { pet = MakePet(kTypeDog, "Rex", XTPoint<int>(500, 400)); }

    void Hold(PetSprite* who) {
        world.SetMouse({who->GetDrawRect().Center(), false, true});
        world.Step();
        if (who->GetCurState() != kStateHeld) {
            who->SetGrabbing(world.cursor, nullptr);
            who->NewState(kStateHeld);
        }
    }
    void Release(XTPoint<int> at = XTPoint<int>(500, 300)) { world.SetMouse({at, false, false}); }
    int StepUntilState(PetSprite* who, PetState state, int frames) {
        for (int i = 0; i < frames && who->GetCurState() != state; ++i)
            world.Step();
        return who->GetCurState();
    }

    BodyBreed* pet = nullptr;
};

TEST_F(GeneralStates, AHeldPetIsDroppedMakesRoomAndResumesItsGoals) {
    pet->goalProcessing = true;
    Hold(pet);
    EXPECT_FALSE(pet->goalProcessing);
    world.Step(20);
    EXPECT_EQ(pet->GetCurState(), kStateHeld);
    Release();
    EXPECT_EQ(StepUntilState(pet, kStateGimmeSpace, 300), kStateGimmeSpace);
    for (int i = 0; i < 300 && !pet->goalProcessing; ++i)
        world.Step();
    EXPECT_TRUE(pet->goalProcessing);
    const Strings states = StatesOf(pet);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(Strings(states.begin(), states.begin() + 3),
              (Strings{"Held", "Dropped", "GimmeSpace"}));
    const std::vector<double> factors = world.mouseDevice.Factors();
    ASSERT_GE(factors.size(), 2u);
    EXPECT_DOUBLE_EQ(factors.front(), 0.8);
    EXPECT_DOUBLE_EQ(factors.back(), 1.0);
}

TEST_F(GeneralStates, TwoPetsDroppedOnOneAnotherStopRunningAtTheScreensEdge) {
    // Both face right and crowd each other: each runs from the other the same way.
    BodyBreed* other = MakePet(kTypeDog, "Bo", XTPoint<int>(805, 600));
    pet->SetDrawPoint(XTPoint<int>(800, 600), false);
    for (BodyBreed* who : {pet, other}) {
        who->GetFudger(FudgerId::rotation).SetFudgerNow(-64);
        who->goalProcessing = false;
        who->NewState(kStateGimmeSpace);
    }
    ASSERT_TRUE(pet->tooClosePet.Get());
    for (int i = 0; i < 600 && (!pet->goalProcessing || !other->goalProcessing); ++i)
        world.Step();
    for (BodyBreed* who : {pet, other}) {
        SCOPED_TRACE(who->GetSName());
        EXPECT_TRUE(who->goalProcessing);
        EXPECT_LT(who->GetSpriteLocation1(who).x, PetWorldOptions().width);
    }
}

TEST_F(GeneralStates, APetPickedUpAsleepGoesBackToSleepWhenDropped) {
    pet->asleep = true;
    Hold(pet);
    EXPECT_EQ(pet->drowsiness, 100);
    EXPECT_TRUE(pet->Has("UAction 110"));
    world.Step(3);
    Release();
    StepUntilState(pet, kStateDropped, 20);
    EXPECT_TRUE(pet->Has("UAction 113"));
    EXPECT_TRUE(pet->Has("AddGoal sleep 98"));
}

TEST_F(GeneralStates, APetDroppedAtTheDoorGoesOut) {
    const XTPoint<int> door = world.shelf->GetPetDoorRect().Center();
    pet->SetDrawPoint(door, false);
    Hold(pet);
    world.SetMouse({door, false, true});
    world.Step(2);
    Release(door);
    EXPECT_EQ(StepUntilState(pet, kStateEnterPetDoor, 30), kStateEnterPetDoor);
}

TEST_F(GeneralStates, ALockedDoorIsBumpedTheShelfShakesAndTheStepFails) {
    // The shelf away from the playpen's edges, which would stop a nudge towards them.
    world.shelf->SetDrawRect(XTRect<int>(300, 300, 500, 420), false);
    // The shelf's lock follows the setting every frame.
    g_ShlGlobals->wantDoorLocked = true;
    world.shelf->SetLockShut(true);
    pet->goalProcessing = true;
    pet->EnterPetDoor0();
    EXPECT_TRUE(pet->Has("UAction 114"));
    // The nudge is seen in the frame of the bump, before the shelf's friction or the
    // playpen's edge stop it.
    double nudge = 0;
    for (int i = 0; i < 400 && !pet->Has("UAction 54"); ++i)
        world.Step(1, [&](int) { nudge = std::max(nudge, world.shelf->GetSpeed()); });
    ASSERT_TRUE(pet->Has("UAction 54"));
    EXPECT_GT(nudge, 0); // nudged
    EXPECT_EQ(StepUntilStatus(pet, 600), kPlanStepFailed);
    EXPECT_TRUE(pet->goalProcessing);
    EXPECT_TRUE(pet->onStage);
}

TEST_F(GeneralStates, APetBehindALockedAndShutDoorStaysThere) {
    g_ShlGlobals->wantDoorLocked = true;
    world.shelf->SetLockShut(true);
    world.shelf->SetDoorShut(true);
    BodyBreed* waiting = world.MakePetOnly<BodyBreed>(kTypeCat, "Kit");
    waiting->cameOutByItself = true;
    StepUntilState(waiting, kStateWaitBehindPetDoor, 400);
    ASSERT_EQ(waiting->GetCurState(), kStateWaitBehindPetDoor);
    world.Step(200);
    EXPECT_EQ(waiting->GetCurState(), kStateWaitBehindPetDoor);
    EXPECT_FALSE(waiting->onStage);
}

// Out through the door the pet still overlaps the shelf; it must be drawn in front of it.
TEST_F(GeneralStates, APetThroughTheDoorIsDrawnInFrontOfTheShelf) {
    BodyBreed* coming = world.MakePetOnly<BodyBreed>(kTypeCat, "Kit");
    StepUntilState(coming, kStateExitPetDoor, 400);
    ASSERT_EQ(coming->GetCurState(), kStateExitPetDoor);
    for (int i = 0; i < 400 && coming->GetCurState() == kStateExitPetDoor; ++i)
        world.Step();
    ASSERT_NE(coming->GetCurState(), kStateExitPetDoor);
    world.Step(2);
    ASSERT_TRUE(stagerect::Overlap(coming->GetDrawRect(), world.shelf->GetDrawRect()));
    EXPECT_GT(coming->GetStageIndex(), world.shelf->GetStageIndex());
}

// A pet shrinks as it goes through the door, its paws reaching below the door; once it has
// gone, the stage must look as a redraw of it from nothing does.
TEST_F(GeneralStates, APetGoneThroughTheDoorLeavesNothingOnTheWallpaper) {
    // The shelf up in the playpen, so that there is wallpaper just below its door.
    world.shelf->SetDrawRect(XTRect<int>(300, 300, 500, 420), false);
    world.shelf->SetPetDoorRect(XTRect<int>(450, 330, 490, 410));
    pet->SetDrawPoint(XTPoint<int>(470, 450), false);
    world.Step(2);
    pet->goalProcessing = true;
    pet->EnterPetDoor0();
    for (int i = 0; i < 600 && world.Stage().IsOnStage(pet); ++i)
        world.Step();
    ASSERT_FALSE(world.Stage().IsOnStage(pet));
    world.Step();

    XDrawPort& screen = world.Screen();
    const XTRect<int> all = screen.GetBounds();
    std::vector<unsigned char> shown;
    for (int y = all.top; y < all.bottom; ++y)
        shown.insert(shown.end(), screen.PixelRow(y), screen.PixelRow(y) + all.Width());
    world.Stage().InvalidateRect(&all);
    world.Stage().UpdateSprites();
    int left = 0;
    size_t at = 0;
    for (int y = all.top; y < all.bottom; ++y)
        for (int x = 0; x < all.Width(); ++x)
            left += shown[at++] != screen.PixelRow(y)[x];
    EXPECT_EQ(left, 0) << "pixels the pet left behind";
}

TEST_F(GeneralStates, TwoPetsSetUpTogetherBothComeOutLowerIdFirst) {
    BodyBreed* first = world.MakePetOnly<BodyBreed>(kTypeDog, "One");
    BodyBreed* second = world.MakePetOnly<BodyBreed>(kTypeCat, "Two");
    ASSERT_LT(first->GetUniqueID(), second->GetUniqueID());
    int firstOut = -1;
    int secondOut = -1;
    for (int i = 0; i < 2000 && (firstOut < 0 || secondOut < 0); ++i) {
        world.Step();
        // Out in the playpen, each goes on as its goals would take it.
        for (auto [who, out] : {std::pair{first, &firstOut}, std::pair{second, &secondOut}})
            if (*out < 0 && who->goalProcessing) {
                *out = i;
                who->NewState(kStateNone);
            }
    }
    ASSERT_GE(firstOut, 0);
    ASSERT_GE(secondOut, 0);
    EXPECT_LT(firstOut, secondOut);
}

TEST_F(GeneralStates, APetOffTheScreenIsTurnedBackOncePerState) {
    pet->SetDrawPoint(XTPoint<int>(-400, 400), false);
    pet->stateLatch = 0;
    EXPECT_TRUE(pet->IfOffscreenThenAnimateOnscreen());
    EXPECT_FALSE(pet->IfOffscreenThenAnimateOnscreen());
    EXPECT_EQ(world.TraceLinesWith("IS OFFSCREEN").size(), 1u);
    EXPECT_EQ(pet->MyRotation(), -64); // towards the right
    pet->SetDrawPoint(XTPoint<int>(500, 400), false);
    pet->stateLatch = 0;
    EXPECT_FALSE(pet->IfOffscreenThenAnimateOnscreen());
}

TEST_F(GeneralStates, APairedScriptWithoutItsPartnerFailsAfter99Frames) {
    BodyBreed* other = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400));
    pet->PlayMaltoUAction4(11, 11, false, other);
    int failedAt = -1;
    for (int i = 1; i <= 120 && failedAt < 0; ++i) {
        world.Step();
        if (pet->Has("Status 4"))
            failedAt = i;
    }
    EXPECT_EQ(failedAt, 99);
    EXPECT_EQ(pet->Count("Status 4"), 1);
}

TEST_F(GeneralStates, SprayedFurPeaksAtNine) {
    std::vector<int> fuzz;
    for (int step = 0; step < 9; ++step)
        fuzz.push_back(PetSprite::SprayedFuzz(step));
    EXPECT_EQ(fuzz, (std::vector<int>{0, 3, 6, 9, 9, 7, 6, 4, 2}));
}

TEST_F(GeneralStates, NoFifthClumpOfFur) {
    for (int i = 0; i < 4; ++i)
        world.AddToy("Furclump", XTRect<int>(100 + 30 * i, 600, 120 + 30 * i, 620),
                     {{kAdjKind, 3}, {5, 9}});
    pet->goals[0].name = kGoalFurclump;
    pet->goals[0].target = pet;
    pet->furclumpPending = true;
    // An earlier furclump goal, pushed down after its own cough, watches the cursor already.
    pet->goals[1].name = kGoalFurclump;
    pet->goals[1].priority = 99;
    pet->goals[1].target = world.cursor;
    pet->CoughUpFurclump();
    EXPECT_EQ(pet->goals[0].target.Get(), world.cursor);
    EXPECT_FALSE(pet->furclumpPending);
    EXPECT_EQ(pet->goals[1].name, kGoalNone); // one goal, not two

    // Played in another goal, the cough leaves that goal's target alone.
    OrboSprite* ball = world.AddToy("Bouncer", XTRect<int>(300, 600, 320, 620), {{kAdjKind, 0}});
    pet->goals[0].name = kGoalPlayWithSprite;
    pet->goals[0].target = ball;
    pet->CoughUpFurclump();
    EXPECT_EQ(pet->goals[0].target.Get(), ball);
}

// Where the first trace line containing text stands in the trace; -1 when none does.
int TraceIndexOf(const PetWorld& world, const std::string& text) {
    const std::vector<std::string>& trace = world.Trace();
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// The sleep script turns snoring on before its first snore; a pet that comes into the state
// part-way through such a script stays quiet, since it never saw snoring turned on.
TEST_F(GeneralStates, SnoresSoundOnlyAfterTheScriptTurnsSnoringOn) {
    pet->PlayUAction4(352, false, nullptr, nullptr, false);
    EXPECT_EQ(StepUntilStatus(pet, 900), kPlanStepSucceeded);
    const int on = TraceIndexOf(world, "snoring on");
    const int firstSnore = TraceIndexOf(world, "snores (sound");
    ASSERT_GE(on, 0);
    ASSERT_GE(firstSnore, 0);
    EXPECT_LT(on, firstSnore);
    EXPECT_GT(pet->Count("PetSound 13") + pet->Count("PetSound 14") + pet->Count("PetSound 6"), 0);

    pet->calls.clear();
    world.ClearTrace();
    pet->PlayUAction4(352, false, nullptr, nullptr, false);
    for (int i = 0; i < 100 && TraceIndexOf(world, "snoring on") < 0; ++i)
        world.Step();
    ASSERT_GE(TraceIndexOf(world, "snoring on"), 0);
    // The state starts again with the script left playing.
    pet->stateAction = 0;
    pet->NewState(kStateMetascript);
    pet->calls.clear();
    world.ClearTrace();
    EXPECT_EQ(StepUntilStatus(pet, 900), kPlanStepSucceeded);
    EXPECT_LT(TraceIndexOf(world, "snores"), 0);
    EXPECT_EQ(pet->Count("PetSound 13") + pet->Count("PetSound 14"), 0);
}

} // namespace

// ---- the petsim scenarios ------------------------------------------------------------------

namespace {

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
        pets = SetUpScenario(scenario, *world, KIBO_TEST_TOYS_DIR);
    }
    ~ScenarioRun() { platform::ClearQueuedRandResults(); }
    void Run() {
        for (int i = 0; i < scenario.frames; ++i) {
            RunScenarioCues(scenario, pets, world->Frame());
            world->Step(1);
        }
    }
    Scenario scenario;
    std::optional<PetWorld> world;
    ScenarioPets pets;
};

TEST(GeneralStateScenarios, ACatCoughsUpAClumpMadeFromTheFurclumpModule) {
    ScenarioRun run("furclump.txt");
    PetSprite* cat = run.pets.at("Kit");
    cat->furclumpPending = true;
    run.Run();
    const std::vector<std::string> coughs = run.world->TraceLinesWith("coughs up");
    ASSERT_EQ(coughs.size(), 1u);
    EXPECT_NE(coughs[0].find("coughs up Furclump"), std::string::npos) << coughs[0];
    EXPECT_FALSE(cat->furclumpPending);
    // The module's clump: a ball of material 9 that was thrown out of the cat's mouth.
    OrboSprite* clump = Get1OrboByAdj(nullptr, 5, 0, 9, -1);
    ASSERT_NE(clump, nullptr);
    EXPECT_STREQ(clump->GetSName(), "Furclump");
    EXPECT_EQ(clump->GetAdjValue(kAdjKind), 0);
    EXPECT_NE(clump->GetFilmstrip(), nullptr);
    // The world removes what it made; the clump is the cat's.
    DeleteSprite(clump);
}

} // namespace
