// The stroke scenarios of petsim: the user holds the button on the dog's back and strokes it
// while the cat looks on, or lets the hand rest there.

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "tools/petsim/Scenario.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

class StrokeScenario : public ::testing::Test {
protected:
    void SetUpFrom(const char* name) {
        std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/" + name);
        std::string error;
        std::optional<Scenario> scenario = ReadScenario(in, &error);
        ASSERT_TRUE(scenario) << error;
        PetWorldOptions options;
        options.seed = scenario->seed;
        world.emplace(options);
        SetUpScenario(*scenario, *world);
        dog = dynamic_cast<PetSprite*>(GetOtherPetSprite(nullptr, kTypeDog));
        cat = dynamic_cast<PetSprite*>(GetOtherPetSprite(nullptr, kTypeCat));
        ASSERT_TRUE(dog && cat);
        ASSERT_TRUE(dog->goalProcessing && cat->goalProcessing);
    }
    ~StrokeScenario() override { platform::ClearQueuedRandResults(); }

    // Steps until done says so, at most frames; whether it did.
    bool StepUntil(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1);
            if (done())
                return true;
        }
        return false;
    }
    size_t Lines(const std::string& text) const { return world->TraceLinesWith(text).size(); }
    std::string About(const PetSprite* pet, const std::string& text) const {
        return "pet " + std::to_string(pet->GetUniqueID()) + " " + text;
    }

    std::optional<PetWorld> world;
    PetSprite* dog = nullptr;
    PetSprite* cat = nullptr;
};

TEST_F(StrokeScenario, TheStrokeDeepensUntilTheDogFallsAsleep) {
    SetUpFrom("stroke.txt");
    // The stroke begins, deepens, and the cat and the hand take part.
    ASSERT_TRUE(StepUntil(1500, [this] {
        return dog->GetCurState() == kStatePetting && dog->GetPettingModeHistory(0) == 4;
    }));
    // The dog may be busy with a plan of its own when the hand first strokes it.
    const std::vector<std::string> begun = world->TraceLinesWith(" -> Petting");
    EXPECT_TRUE(std::any_of(begun.begin(), begun.end(), [this](const std::string& line) {
        return line.find(About(dog, "state ")) != std::string::npos;
    }));
    EXPECT_GE(Lines(About(dog, "petting mode 2 -> 3")), 1u);
    EXPECT_GE(Lines(About(cat, "hears event 39 about Rex")), 1u);
    EXPECT_GE(Lines(About(dog, "hand strokes region 1 with cursor sequence 11")), 1u);
    // A goal the stroke does not hold back (a pause at 99) may take the body for a frame,
    // and the pointer gets its speed back until the stroke goes on.
    const std::vector<double> stroked = world->mouseDevice.Factors();
    ASSERT_FALSE(stroked.empty());
    EXPECT_EQ(stroked.back(), 0.6);

    // Long in the deepest stroke, and with the chances forced, the dog falls asleep.
    dog->pettingFrames = 281;
    std::vector<int> yes(400, 0);
    platform::QueueRandResults(yes);
    world->Step(1);
    platform::ClearQueuedRandResults();
    EXPECT_EQ(dog->goals[0].name, kGoalSleep);
    EXPECT_EQ(dog->goals[0].priority, 98);
    EXPECT_EQ(std::vector<int>({dog->goals[0].p1, dog->goals[0].p2, dog->goals[0].p3}),
              std::vector<int>({1, 1, 0}));
    EXPECT_TRUE(dog->sleepAfterPetting);
    std::vector<double> asleep = stroked;
    asleep.push_back(1.0);
    EXPECT_EQ(world->mouseDevice.Factors(), asleep);

    // The hand goes on stroking, but no new stroke begins before the next drive check.
    world->ClearTrace();
    bool strokedWhileSleepy = false;
    size_t factorsWhileSleepy = 0;
    StepUntil(2000, [&] {
        if (!dog->sleepAfterPetting)
            return true;
        for (const std::string& line : world->TraceLinesWith(" -> Petting"))
            strokedWhileSleepy =
                strokedWhileSleepy || line.find(About(dog, "state")) != std::string::npos;
        factorsWhileSleepy = world->mouseDevice.Factors().size();
        return false;
    });
    EXPECT_FALSE(dog->sleepAfterPetting);
    EXPECT_FALSE(strokedWhileSleepy);
    EXPECT_EQ(factorsWhileSleepy, asleep.size());
}

TEST_F(StrokeScenario, ARestingHandLetsThePettingEnd) {
    SetUpFrom("stroke-rest.txt");
    ASSERT_TRUE(StepUntil(300, [this] { return dog->AmIPetting(); }));
    world->Step(300 - world->Frame());
    world->ClearTrace();
    // The mode falls to its lowest, and the petting ends with the pointer at full speed.
    ASSERT_TRUE(StepUntil(900, [this] {
        const std::vector<double> factors = world->mouseDevice.Factors();
        return dog->GetPettingModeHistory(0) < 2 && !factors.empty() && factors.back() == 1.0;
    }));
    EXPECT_GE(Lines(About(dog, "state Petting -> MayEndPetting")), 1u);
    EXPECT_GE(Lines(About(dog, "petting mode 2 -> 1")), 1u);
    EXPECT_EQ(world->mouseDevice.Factors(), (std::vector<double>{0.6, 1.0}));
}

TEST_F(StrokeScenario, ReleasingTheButtonOrAnUrgentGoalGivesThePointerItsSpeed) {
    SetUpFrom("stroke.txt");
    ASSERT_TRUE(StepUntil(300, [this] { return dog->GetCurState() == kStatePetting; }));
    world->Step(1);
    EXPECT_EQ(world->mouseDevice.Factors(), std::vector<double>{0.6});
    // The button goes up mid-stroke.
    MouseFrame up;
    up.position = g_ShlGlobals->mousePosition[0];
    world->ScriptMouse(world->Frame(), up);
    world->Step(1);
    EXPECT_EQ(world->mouseDevice.Factors(), (std::vector<double>{0.6, 1.0}));
    ASSERT_TRUE(StepUntil(300, [this] {
        return dog->GetCurState() == kStatePetting && world->mouseDevice.Factors().size() == 3;
    }));
    // A goal that must go on ends the stroke.
    dog->AddGoal(kGoalSprayed, 100, dog, dog, 362, 1, -1);
    world->Step(1);
    EXPECT_EQ(world->mouseDevice.Factors(), (std::vector<double>{0.6, 1.0, 0.6, 1.0}));
}

} // namespace
