// A short soak: four pets taking turns through the door among thirty toys, a seeded user and
// a spell of screen saver, every rule of the world checked after every frame, for three
// seeds; a seed run twice leaves the same trace. And the world's rules themselves, each
// shown catching the fault it is there for.

#include "tools/petworld/Soak.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "pet/PetSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Dirt.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/SoakChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

SoakOptions ShortSoak(unsigned seed) {
    SoakOptions options;
    options.seed = seed;
    options.frames = 4500;
    options.turnFrames = 150;
    options.toyFolder = KIBO_TEST_TOYS_DIR;
    return options;
}

std::string Report(const Soak& soak) {
    std::string text = "broke at frame " + std::to_string(soak.FramesRun()) + ":\n";
    for (const std::string& line : soak.Breaks())
        text += "  " + line + "\n";
    for (const std::string& line : soak.TraceTail())
        text += line + "\n";
    return text;
}

TEST(Soak, ThreeSeedsKeepEveryRuleAndASeedRepeatsItsTrace) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        uint64_t hash = 0;
        for (int run = 0; run < (seed == 1 ? 2 : 1); ++run) {
            Soak soak(ShortSoak(seed));
            ASSERT_TRUE(soak.Run()) << Report(soak);
            EXPECT_EQ(soak.FramesRun(), ShortSoak(seed).frames);
            // The run did what it is for: pets came and went, the user acted, states ran.
            EXPECT_GE(soak.PairsMet().size(), 2u);
            EXPECT_GE(soak.UserActs().size(), 6u);
            EXPECT_GE(soak.Tally().states.size(), 10u);
            if (run == 1) {
                EXPECT_EQ(soak.TraceHash(), hash) << "the same seed led elsewhere";
            }
            hash = soak.TraceHash();
        }
    }
}

// ---- the rules catch their faults ----

class SoakChecksTest : public ::testing::Test {
protected:
    PetWorld world;
    SoakChecks checks{world};
    TestBreedSprite* dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));

    std::string Broken() {
        std::string text;
        for (const std::string& line : checks.Check())
            text += line + "\n";
        return text;
    }
};

TEST_F(SoakChecksTest, ASoundWorldBreaksNothing) {
    world.Step(5);
    EXPECT_EQ(Broken(), "");
}

TEST(SoakChecks, EachFaultIsNamed) {
    struct Case {
        const char* fault;
        std::function<void(PetWorld&, TestBreedSprite*)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a toy names the dog its holder, but the dog holds nothing",
         [](PetWorld& w, TestBreedSprite* pet) {
             w.AddToy("Ball", XTRect<int>(10, 10, 30, 30), {})->SetGrabbing(pet, nullptr);
         },
         "names pet"},
        {"a heap of dirt with no dig",
         [](PetWorld& w, TestBreedSprite*) {
             auto* heap = new Sprite_Dirt;
             heap->InitToy(GetNewUniqueID(2000), "Dirt", w.desktop);
             w.Adopt(heap);
         },
         "outlasts its dig"},
        {"the pointer slowed while no pet is held, hangs, is stroked or tugs",
         [](PetWorld&, TestBreedSprite*) {
             const float slow = 0.5f;
             g_ShlGlobals->mouseDriver->SetSpeedFactor(&slow);
         },
         "the pointer runs at 0.50"},
        {"a plan control word out of range",
         [](PetWorld&, TestBreedSprite* pet) {
             pet->goals[0].name = kGoalLonely;
             pet->goals[0].priority = 50;
             pet->goals[0].plan.control = static_cast<PetPlanStatus>(9);
         },
         "control word 9"},
        {"a body state's report reaching another step than its verb's",
         [](PetWorld&, TestBreedSprite* pet) {
             pet->goals[0].name = kGoalFollowSprite;
             pet->goals[0].priority = 50;
             pet->goals[0].plan.type = kPlanFollowSprite;
             pet->goals[0].plan.stepIndex = 9;
             pet->chainOrigin = {kPlanFollowSprite, 1};
             pet->SetPlanStepStatus(kPlanStepSucceeded);
         },
         "of followSprite step 1 reached followSprite step 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        PetWorld w;
        SoakChecks soak(w);
        TestBreedSprite* pet = w.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        w.Step(1);
        ASSERT_TRUE(soak.Check().empty());
        c.make(w, pet);
        std::string broken;
        // A slowed pointer is allowed the frame in which a pet lets go.
        for (int frame = 0; frame < 2; ++frame)
            for (const std::string& line : soak.Check())
                broken += line + "\n";
        EXPECT_NE(broken.find(c.says), std::string::npos) << broken;
    }
}

// Over three minutes in one plan step is a stall, unless the pet rests there: held by the
// hand, or stroked (its plan waits for as long as the hand goes on).
TEST(SoakChecks, OnlyAPetAtRestMayStayInOneStep) {
    // A petting state counts as rest only while the hand strokes the pet (its pointer slowed).
    const std::tuple<PetState, bool, bool> cases[] = {{kStateMetascript, false, true},
                                                      {kStateHeld, false, false},
                                                      {kStatePetting, true, false},
                                                      {kStatePetting, false, true}};
    for (const auto& [state, handOnIt, stalls] : cases) {
        SCOPED_TRACE(std::string(PetStateName(state)) + (handOnIt ? " under the hand" : ""));
        PetWorld w;
        SoakChecks soak(w);
        TestBreedSprite* pet = w.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        w.Step(1);
        pet->goals[0].name = kGoalIdle;
        pet->goals[0].priority = 75;
        pet->goals[0].plan.type = kPlanMetascript;
        pet->goals[0].plan.stepIndex = 1;
        pet->goals[0].plan.secondsInStep = SoakChecks::kStepSeconds + 1;
        pet->NewState(state);
        pet->pointerSlowed = handOnIt;
        std::string broken;
        for (const std::string& line : soak.Check())
            broken += line + "\n";
        EXPECT_EQ(broken.find("has been in step") != std::string::npos, stalls) << broken;
    }
}

// Taken up by the hand in the middle of a step, the pet's later states (dropped, tugging at
// what it held) answer to no step: their reports are not counted against the interrupted one.
TEST(SoakChecks, AReportAfterTheHandTookThePetIsNotMisdirected) {
    PetWorld w;
    TestBreedSprite* pet = w.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    w.Step(1);
    pet->goals[0].name = kGoalFollowSprite;
    pet->goals[0].priority = 50;
    pet->goals[0].plan.type = kPlanFollowSprite;
    pet->goals[0].plan.stepIndex = 9;
    pet->chainOrigin = {kPlanFollowSprite, 1};
    pet->NewState(kStateHeld);
    pet->SetPlanStepStatus(kPlanStepFailed);
    EXPECT_EQ(pet->misdirectedReports, 0);
}

TEST_F(SoakChecksTest, AReportWhileGoalProcessingIsOffReachesNoPlan) {
    // A tug turned processing off; a goal added meanwhile has not started its plan, and the
    // body's report from the walk that was interrupted reaches no plan.
    world.Step(1);
    dog->goals[0] = PetGoalType();
    dog->goals[0].name = kGoalEat;
    dog->goals[0].priority = 99;
    dog->chainOrigin = {kPlanBringSpriteToSprite, 1};
    dog->goalProcessing = false;
    dog->SetPlanStepStatus(kPlanStepFailed);
    EXPECT_EQ(dog->misdirectedReports, 0);
    dog->goalProcessing = true;
    dog->SetPlanStepStatus(kPlanStepFailed);
    EXPECT_EQ(dog->misdirectedReports, 1);
}

TEST_F(SoakChecksTest, APetOffTheScreenIsFoundAfterTenSeconds) {
    dog->goalProcessing = false;
    const auto away = [&] { dog->SetDrawRect(XTRect<int>(-400, 100, -300, 200), false); };
    std::string broken;
    for (int frame = 1; frame <= SoakChecks::kOffScreenFrames; ++frame) {
        away();
        for (const std::string& line : checks.Check())
            broken += "f" + std::to_string(frame) + " " + line + "\n";
    }
    EXPECT_EQ(broken.find("f" + std::to_string(SoakChecks::kOffScreenFrames) +
                          " pet 3000 has been off the screen"),
              0u)
        << broken;
}

} // namespace

// ---- the world's mice ----

// A cat on the hunt for a shy mouse: the mouse runs to its hole from the cat that comes near,
// and once it is in the hole the hunt ends instead of stalking it for ever.
TEST(WorldMice, AShyMouseRunsHomeFromAHuntingCatAndTheHuntEnds) {
    PetWorld world;
    TestBreedSprite* cat = world.AddPet(kTypeCat, "Kit", XTPoint<int>(300, 500));
    MouseSprite* mouse = world.AddMouse(1, XTRect<int>(690, 290, 710, 306), 2, true);
    // Sent off to roam far from its hole first, as a mouse out exploring is.
    mouse->SetDrawRect(XTRect<int>(440, 490, 460, 506), false);
    cat->AddGoal(kGoalStalkAttackSprite, 99, mouse, world.cursor, -1, -1, -1);
    const auto hunting = [&] {
        for (const PetGoalType& goal : cat->goals)
            if (goal.name == kGoalStalkAttackSprite)
                return true;
        return false;
    };
    ASSERT_TRUE(hunting());
    int homeAt = -1;
    for (int frame = 0; frame < 600 && homeAt < 0; ++frame) {
        world.Step();
        if (mouse->GetCurState() == MouseSprite::kStateWaitInHole)
            homeAt = frame;
    }
    ASSERT_GE(homeAt, 0) << "the mouse never ran home\n" << world.TraceText();
    EXPECT_EQ(mouse->GetDrawRect().Center(), XTPoint<int>(700, 298));
    for (int frame = 0; frame < 100 && hunting(); ++frame)
        world.Step();
    EXPECT_FALSE(hunting()) << "the hunt goes on for a mouse in its hole\n" << world.TraceText();
}

// ---- the world's shelf ----

// A toy the shelf takes, as the program's toys are.
class ShelvableToy : public WorldToy {
public:
    ShelvableToy() { itsShelvable = true; }
};

// The user puts a toy away and takes it out again: it comes back within reach of the hand and
// the pets, as the program's shelf hands it back.
TEST(WorldShelf, AToyPutAwayAndTakenOutAgainCanBeGrabbed) {
    PetWorld world;
    auto* toy = world.AddToy<ShelvableToy>("Ball", XTRect<int>(300, 400, 320, 420), {});
    world.shelf->AddSprite(toy, world.cursor);
    ASSERT_EQ(toy->GetParent(), world.shelf);
    EXPECT_TRUE(toy->GetGrabable()) << "put into a shelf within reach";
    world.shelf->RemSprite(toy, world.cursor);
    ASSERT_EQ(toy->GetParent(), world.desktop);
    EXPECT_TRUE(toy->GetGrabable());
}
