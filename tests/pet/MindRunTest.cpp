// A dog left to itself in the headless world for 5,000 frames: with every goal ending after 50
// frames, a new goal arises whenever the list empties, the mind's rules hold after every frame,
// and the same seed gives the same trace.

#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RunResult {
    std::vector<std::string> trace;
    std::vector<std::string> violations;
    int emptyAfterAFrame = 0;
    int goalsDone = 0;
};

RunResult RunDogWithToys() {
    PetWorldOptions options;
    options.seed = 1;
    PetWorld world(options);
    TestBreedSprite* pet = world.AddPet(kTypeDog, "Rex", XTPoint<int>(450, 450));
    pet->InitPetAttitudeMemory(); // a new pet's memory
    pet->EndEveryGoalAfter(50);
    // Toys with the adjectives the toy kinds will give them.
    world.AddToy("Ball", XTRect<int>(600, 500, 640, 540),
                 {{0, 3}, {1, 2}, {2, 1}, {5, 4}, {21, 100}, {22, 80}});
    world.AddToy("Rope", XTRect<int>(250, 520, 330, 550),
                 {{0, 3}, {1, 23}, {2, 1}, {5, 6}, {16, 80}});
    world.AddToy("Bowl", XTRect<int>(750, 600, 830, 640),
                 {{0, 3}, {1, 3}, {5, 17}, {6, 100}, {9, 60}});
    RunResult run;
    world.Step(5000, [&](int) {
        if (pet->goals[0].name == kGoalNone)
            ++run.emptyAfterAFrame;
    });
    run.trace = world.Trace();
    run.violations = world.Violations();
    run.goalsDone = static_cast<int>(world.TraceLinesWith(" is done").size());
    return run;
}

TEST(MindRun, ADogWithToysKeepsFindingGoalsAndTheSameSeedGivesTheSameTrace) {
    const RunResult first = RunDogWithToys();
    EXPECT_EQ(first.emptyAfterAFrame, 0);
    EXPECT_TRUE(first.violations.empty()) << first.violations.front();
    // About one goal every 50 frames, pauses included.
    EXPECT_GT(first.goalsDone, 40);
    const RunResult second = RunDogWithToys();
    EXPECT_TRUE(first.trace == second.trace);
}

} // namespace
