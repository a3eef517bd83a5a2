// The plans from defendToy to investigateSprite, each where it must hold: digging, begging
// for a bowl taken away, following, waiting face to face, hiding, investigating, and the
// follow-up goals an emotional display leaves.

#include "tests/pet/DiggingToInvestigatingFixture.h"

#include "engine/XSprite.h"
#include "orbo/StageQueries.h"
#include "pet/PetShellState.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Hole.h"
#include "tools/petsim/Scenario.h"

#include <fstream>

namespace {

// ---- digging ------------------------------------------------------------------------------

TEST_F(ErrandPlans, DigMakesAHoleWhenNoneIsThere) {
    // With no second sprite given, the plan has to make the hole itself and leave it in
    // plan.second, all within the first frame.
    PetPlanType& plan = Start(kPlanDig, toy, nullptr, {0});
    Run();
    auto* hole = dynamic_cast<Sprite_Hole*>(plan.second.Get());
    ASSERT_NE(hole, nullptr);
    EXPECT_STREQ(hole->GetSName(), "Hole");
    EXPECT_GE(hole->GetUniqueID(), 2000);
    EXPECT_EQ(hole->GetParent(), g_DesktopSprite);
    const XTPoint<int> at = hole->GetDrawPoint();
    // The hole must keep 100 pixels from the edges of a 1024 by 768 stage, so x lies in 100 to 924
    // and y in 100 to 668.
    EXPECT_GE(at.x, 100);
    EXPECT_LE(at.x, 1024 - 100);
    EXPECT_GE(at.y, 100);
    EXPECT_LE(at.y, 768 - 100);
    EXPECT_EQ(plan.a4, 5);
    world.Delete(hole);
}

TEST_F(ErrandPlans, DigGetsClearOfTheShelfOrFails) {
    Sprite_Hole* hole = world.AddHole(XTRect<int>(500, 600, 540, 620), 10);
    // Clear of the shelf: on to the hole at the next frame.
    Start(kPlanDig, toy, hole, {0});
    // The first frame deals with the shelf and the second starts the walk to the hole, hence two
    // runs before the call is checked.
    Run();
    Run();
    EXPECT_EQ(LastCall(), "LocomoteToSprite1 Hole");
    // Standing on the shelf and reaching the corner still on it: failure.
    world.PlaceOnStage(pet, g_ShelfSprite->GetDrawRect().Center());
    // Without a real overlap the plan would go straight on to the hole and the failure below would
    // not be tried.
    ASSERT_TRUE(pet->AmIOverlappingWithSprite1(g_ShelfSprite));
    Start(kPlanDig, toy, hole, {0});
    Run();
    Run();
    EXPECT_TRUE(Running()) << "still walking off the shelf";
    // The walk is only recorded, so the pet has not moved. Reporting success therefore puts it at
    // the end of its walk while it still overlaps the shelf, and the plan gives up.
    Report(kPlanStepSucceeded);
    EXPECT_TRUE(Ended("PlanFailure"));
}

TEST_F(ErrandPlans, DigDigsPast99AndFillsTo0) {
    Sprite_Hole* hole = world.AddHole(XTRect<int>(500, 600, 540, 620), 10);
    const struct {
        const char* what;
        // Step 3 digs and step 8 fills. The limits are tested from both sides: a depth of 99 plays
        // the digging action again while 100 moves on to the pick-up, and a depth of 1 plays the
        // filling action again while 0 ends the plan.
        int step, depth;
        std::vector<int> draws;
        const char* next;
    } cases[] = {
        {"99 is not deep enough", 3, 99, {0}, "PlayUAction4 248 Toy"},
        {"deeper than 99: the sprite in the hole is taken", 3, 100, {0}, "PickUpSprite4 Toy 251"},
        {"one time in ten a new angle", 3, 50, {90}, "BounceDockToSprite2 Hole -1"},
        {"1 is still to fill", 8, 1, {}, "PlayUAction4 249 Toy"},
        {"filled", 8, 0, {}, "PlanSuccess"},
    };
    // The row with depth 100 expects a sprite inside the hole to be picked up, so the toy is made
    // the hole's child for the whole table.
    toy->SetParent(hole);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kPlanDig, toy, hole, {0});
        Run();
        Jump(c.step);
        // The depth is set after the jump and before the report, because the report is what makes
        // the plan compare it with the limit.
        hole->SetAdjValue(kAdjSize, c.depth);
        Draws(c.draws);
        // Report does not advance the frame counter, so the new frame is counted here.
        ++pet->frameCounter;
        Report(kPlanStepSucceeded);
        EXPECT_EQ(LastCall(), c.next);
    }
    toy->SetParent(g_DesktopSprite);
}

TEST_F(ErrandPlans, BuryingFailsOnceThePetLetsGo) {
    Sprite_Hole* hole = world.AddHole(XTRect<int>(500, 600, 540, 620), 10);
    Hold(toy);
    // An a1 of 1 buries what the pet holds, where the other digging tests pass 0. Two frames pass
    // with the toy held; the frame after the release fails without waiting for a step report.
    Start(kPlanDig, toy, hole, {1});
    Run();
    Run();
    EXPECT_TRUE(Running());
    pet->SetControlSprite(nullptr, kShiftOtherCarried, kStackOnBall, -1, 0);
    Run();
    EXPECT_TRUE(Ended("PlanFailure"));
}

// ---- a bowl taken away ------------------------------------------------------------------------

TEST_F(ErrandPlans, ABowlTakenAwayIsFollowedAndBeggedForTenSecondsARound) {
    auto* bowl = world.AddToy<WorldFoodBowl>("Bowl", XTRect<int>(450, 420, 490, 440), {{0, 3}});
    Start(kPlanEatDrinkFromBowl, bowl, nullptr);
    Run();
    EXPECT_EQ(LastCall(), "LocomoteToSprite1 Bowl");
    // The cursor takes the bowl while the pet is still walking to it. The next frame leaves the
    // ordinary walk for step 9, which has the same verb and target, so the step index is checked
    // as well as the call.
    bowl->SetGrabbing(world.cursor, nullptr);
    pet->calls.clear();
    Run();
    EXPECT_EQ(LastCall(), "LocomoteToSprite1 Bowl") << "after the bowl";
    EXPECT_EQ(pet->goals[0].plan.stepIndex / 4, 9);
    pet->reached = true;
    Report(kPlanStepSucceeded);
    EXPECT_EQ(LastCall(), "PlayUAction4 405 Bowl");
    // A round of begging: repeated while it lasts ten seconds, then given up.
    int frames = 0;
    // A round is 14 frames and one report, and the plan is only looked at between rounds, so
    // frames grows by 14 at a time and the bounds below allow 126, 140 or 154. Report clears the
    // calls first, so the failure found after the loop was recorded by the last report. The limit
    // of 400 stops the loop if the plan does not end.
    while (Running() && frames < 400) {
        for (int i = 0; i < 14; ++i, ++frames)
            Run();
        Report(kPlanStepSucceeded);
    }
    // The step's clock also counts the passes of each report: ten seconds of it are a
    // little fewer frames.
    EXPECT_TRUE(Ended("PlanFailure"));
    EXPECT_GT(pet->goals[0].plan.secondsInStep, 10);
    EXPECT_GE(frames, 9 * 14);
    EXPECT_LE(frames, 11 * 14);
    // The bowl let go: back to the bowl at once.
    Start(kPlanEatDrinkFromBowl, bowl, nullptr);
    // Two frames and a report bring the new plan back to the begging, since the cursor still has
    // the bowl. Only then is the bowl released, and a single frame must return the plan to step 0.
    Run();
    Run();
    Report(kPlanStepSucceeded);
    bowl->SetGrabbing(nullptr, world.cursor);
    pet->calls.clear();
    Run();
    EXPECT_EQ(pet->goals[0].plan.stepIndex / 4, 0);
}

// ---- following --------------------------------------------------------------------------------

TEST_F(ErrandPlans, FollowEndsBetweenTenAndTwentySecondsInAnyStep) {
    // The first draw is added to ten seconds: 0 gives 10, 4 gives 14 and 10 gives 20. The rows
    // with watching set report the walk as done, so that the time limit is also met in a later
    // step.
    const struct {
        int draw, seconds;
        bool watching;
    } cases[] = {{0, 10, false}, {10, 20, true}, {4, 14, true}};
    pet->reached = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Draws({c.draw, 99});
        Start(kPlanFollowSprite, other, other, {-1, 1, 0});
        Run();
        if (c.watching)
            Report(kPlanStepSucceeded);
        // Starts at 1 because one frame has already run above. At 14 frames a second the longest
        // row needs about 280, well inside the limit of 400.
        int frames = 1;
        while (Running() && frames < 400) {
            Run();
            ++frames;
        }
        EXPECT_TRUE(Ended("PlanSuccess"));
        EXPECT_EQ(pet->goals[0].plan.secondsInPlan, c.seconds);
        EXPECT_NEAR(frames, 14 * c.seconds, 2); // a report's passes count as frames too
    }
}

// ---- face to face ----------------------------------------------------------------------------

TEST_F(ErrandPlans, TheWaitingSideFailsAfterSixBusyFrames) {
    // The two passes differ only in the other pet's plan. With no plan it counts as busy and the
    // wait fails on the sixth frame; with the same face to face plan the wait is still going after
    // ten.
    for (const PetPlanName theirs : {kPlanNone, kPlanGetFaceToFace}) {
        SCOPED_TRACE(theirs);
        other->goals[0] = PetGoalType();
        other->goals[0].plan.type = theirs;
        Start(kPlanGetFaceToFace, other, other, {0, 32, 20});
        Run();
        Jump(13);
        // rfind with position 0 can only match at the start, so this checks the beginning of the
        // call and leaves its remaining arguments open.
        EXPECT_EQ(LastCall().rfind("BeContactedBySprite4 Tom 32", 0), 0u);
        int frames = 0;
        while (Running() && frames < 10) {
            Run();
            ++frames;
        }
        if (theirs == kPlanNone) {
            EXPECT_TRUE(Ended("PlanFailure"));
            EXPECT_EQ(frames, 6);
        } else {
            EXPECT_TRUE(Running());
        }
    }
}

// ---- hiding -----------------------------------------------------------------------------------

TEST_F(ErrandPlans, HidingFailsWhenThePursuerHidesAndEndsWhenItIsPutAway) {
    // The hiding place is passed by its unique ID in a2, while target and second are both the
    // pursuer.
    Start(kPlanHideBehindSprite, other, other, {1, g_ShelfSprite->GetUniqueID()});
    Run();
    EXPECT_EQ(LastCall(), "LocomoteToSprite1 " + std::string(g_ShelfSprite->GetSName()));
    EXPECT_EQ(pet->GetZOrderOffset(), -25000);
    EXPECT_EQ(pet->hidingBehind.Get(), g_ShelfSprite);
    // A frame with the pursuer at its ordinary depth keeps the plan running, which ties the
    // failure below to the changed offset alone. The pursuer is then given the same -25000 that
    // the hiding pet has.
    Run();
    EXPECT_TRUE(Running());
    other->SetZOrderOffset(-25000);
    Run();
    EXPECT_TRUE(Ended("PlanFailure"));
}

// ---- investigating ----------------------------------------------------------------------------

TEST_F(ErrandPlans, InvestigateGivesUpAWalkToPounceThatNeverArrives) {
    toy->SetAdjValue(kAdjKind, 3);
    Draws({99});
    Start(kPlanInvestigateSprite, toy, nullptr);
    Run();
    PetPlanType& plan = pet->goals[0].plan;
    // The index is written directly instead of through Jump, so the step counts as already running
    // and its verb is not started again.
    plan.stepIndex = 4 * 2 + kPhaseRunning; // step 2 running: walking up to pounce
    const struct {
        int seconds;
        bool running;
    } cases[] = {{60, true}, {61, false}};
    // Both rows use the same running plan, so the order matters: 60 seconds must leave it alive
    // for 61 to end it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The frame run next brings the step's clock to the seconds.
        plan.framesInStep = c.seconds * PetSprite::kFramesPerSecond - 1;
        // The plan's clock is kept 20 seconds ahead of the step's, as if earlier steps had taken
        // that long.
        plan.framesInPlan = plan.framesInStep + 20 * PetSprite::kFramesPerSecond;
        Run();
        EXPECT_EQ(Running(), c.running);
    }
    EXPECT_TRUE(Ended("PlanFailure"));
}

TEST_F(ErrandPlans, InvestigateOnlyNoticesAToySeenWithinThirteenHours) {
    const int64_t hour = 3600;
    const struct {
        const char* what;
        // Up to the limit the toy is only noticed and the plan succeeds at once; at exactly 13
        // hours it is examined and the pet walks to it. Familiarity rises by 50, from 10 to 60,
        // after 12 1/2 hours but not after one. Kind 12 is noticed even after 20 hours, with the
        // same rise.
        int64_t seenAgo;
        int kind;
        bool examined;
        int familiarity; // after the first frame, from 10
    } cases[] = {
        {"seen an hour ago", hour, 3, false, 10},
        {"seen 12 1/2 hours ago: noticed, and better known", 12 * hour + hour / 2, 3, false, 60},
        {"seen 13 hours ago", 13 * hour, 3, true, 10},
        {"a kind that is only noticed", 20 * hour, 12, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toy->SetAdjValue(kAdjKind, c.kind);
        AttitudeType* attitude = pet->GetAttitudeTowardsSprite(toy, true);
        ASSERT_NE(attitude, nullptr);
        attitude->familiarity = 10;
        // The time is set back from the current calendar time, so the rows do not depend on when
        // the test runs.
        attitude->time = petshell::CalendarNow() - c.seenAgo;
        Draws({99});
        Start(kPlanInvestigateSprite, toy, nullptr);
        Run();
        EXPECT_EQ(Running(), c.examined);
        if (c.examined) {
            EXPECT_EQ(LastCall(), "LocomoteToSprite1 Toy");
            pet->goals[0].plan.type = kPlanNone;
        } else {
            ASSERT_FALSE(pet->pushedEvents.empty());
            EXPECT_EQ(pet->pushedEvents.back().name, kEventNotice);
            EXPECT_EQ(pet->pushedEvents.back().subject, toy);
            EXPECT_EQ(pet->pushedEvents.back().object, world.cursor);
            EXPECT_TRUE(Ended("PlanSuccess"));
        }
        EXPECT_EQ(attitude->familiarity, c.familiarity);
    }
}

// ---- emotional displays -------------------------------------------------------------------------

TEST_F(ErrandPlans, AnEmotionalDisplayLeavesItsFollowUpGoal) {
    ErrandBreed* cat = AddPet(kTypeCat, "Kit", XTPoint<int>(200, 300));
    pet->biorhythmAnswers[kDriveSeriousness] = 50;
    // p1 receives the name of the follow-up goal and p2 is 1 when the anger is at a pet; -1 means
    // nothing was left. The draws sit on either side of each chance: 74 brings the toy and 75 does
    // not, 79 starts a cat fight and 80 a wrestle, 49 buries the toy and 50 does not. A cat fight
    // also needs the other cat to be older than 20.
    const struct {
        const char* what;
        ErrandBreed* who;
        UAction display;
        OrboSprite* at;
        int age;
        std::vector<int> draws;
        int p1, p2;
    } cases[] = {
        {"shame at a toy", pet, 381, toy, 0, {74}, kGoalBringToyInShame, -1},
        {"shame at a toy, the draw missing", pet, 381, toy, 0, {75}, -1, -1},
        {"anger between cats, the other grown", cat, 378, other, 21, {79}, kGoalCatFight, 1},
        {"anger between cats, the other 20", cat, 378, other, 20, {0}, kGoalWrestlePet, 1},
        {"anger between cats, the draw missing", cat, 378, other, 21, {80}, kGoalWrestlePet, 1},
        {"anger of a dog at a cat", pet, 378, other, 30, {0}, kGoalWrestlePet, 1},
        {"a dog angry at a toy", pet, 378, toy, 0, {49}, kGoalBurySprite, -1},
        {"a dog angry at a toy, the draw missing", pet, 378, toy, 0, {50}, -1, -1},
        {"a cat angry at a toy", cat, 378, toy, 0, {0}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other->drives[kDriveAge].SetVal(c.age);
        Draws(c.draws);
        Start(kPlanEmotional, c.at, c.at, {c.display, 0}, c.who);
        Run(c.who);
        EXPECT_EQ(c.who->goals[0].p1, c.p1);
        EXPECT_EQ(c.who->goals[0].p2, c.p2);
        // The display is played whether or not a goal was left behind.
        EXPECT_EQ(c.who->calls.back(),
                  "PlayUAction4 " + std::to_string(c.display) + " " + c.at->GetSName());
    }
}

// ---- the petsim scenario ----------------------------------------------------------------------

TEST(DiggingScenario, ADogDigsAHoleDeeperThan99AndFillsIt) {
    std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/dig-and-bury.txt");
    std::string error;
    std::optional<Scenario> scenario = ReadScenario(in, &error);
    ASSERT_TRUE(scenario) << error;
    PetWorldOptions options;
    // The scenario's own seed makes the run repeatable, which the exact trace lines below rely on.
    options.seed = scenario->seed;
    PetWorld world(options);
    ScenarioPets pets = SetUpScenario(*scenario, world);
    for (int i = 0; i < scenario->frames; ++i) {
        // The cues for a frame must be given before the world steps through it.
        RunScenarioCues(*scenario, pets, world.Frame());
        world.Step(1);
    }
    // Steps 3 and 8 are the digging and the filling. Seeing both in the trace shows that the depth
    // of 0 below is that of a hole dug and filled, not of one left untouched.
    for (const char* line :
         {"plan dig step 3", "plan dig step 7", "plan dig step 8", "goal digUpSprite succeeded"})
        EXPECT_FALSE(world.TraceLinesWith(line).empty()) << line;
    auto* hole = dynamic_cast<Sprite_Hole*>(Get1OrboByAdj(nullptr, kAdjKind, 0, 11, -1));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetDepth(), 0);
    // This test has no fixture whose destructor would empty the queue.
    platform::ClearQueuedRandResults();
}

} // namespace
