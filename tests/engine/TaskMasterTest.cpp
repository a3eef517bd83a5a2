/*
 * Exercises the switching of tasks and the weighted random choice of the next one. A chosen task
 * stays pending until a run ends the current task and starts it, with -1 standing for no task.
 * Choices use either the fixed weights passed in or learned weights that fall when a task is
 * picked, and a needed task overrides both once it is offered. Tests that rely on a series of
 * random picks seed the generator first.
 */
#include "engine/XTaskMaster.h"
#include "platform/Chance.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class CountingTasks : public XTaskMaster {
public:
    int DoTask() override {
        calls.push_back({GetCurTask(), Ending()});
        // The ending call for task -1 returns -10, so the 30 expected from the first run shows
        // that Do hands back the result of the new task's call.
        return GetCurTask() * 10;
    }
    std::vector<std::pair<int, bool>> calls;
};

} // namespace

TEST(XTaskMaster, DoSwitchesToTheNextTaskWithAnEndingCall) {
    CountingTasks tasks;
    tasks.NextTask(3);
    EXPECT_TRUE(tasks.TaskEnding());
    EXPECT_EQ(tasks.Do(), 30);
    EXPECT_TRUE(tasks.Switched());
    EXPECT_EQ(tasks.calls, (std::vector<std::pair<int, bool>>{{-1, true}, {3, false}}));
    tasks.SetTaskTime(9);
    EXPECT_EQ(tasks.Do(), 30);
    EXPECT_FALSE(tasks.Switched());
    EXPECT_EQ(tasks.GetTaskTime(), 9);
    EXPECT_EQ(tasks.Do(4), 40);
    EXPECT_EQ(tasks.GetTaskTime(), 0);
    tasks.NextTask(8);
    tasks.SwitchTask();
    EXPECT_EQ(tasks.GetCurTask(), 8);
    EXPECT_EQ(tasks.GetNextTask(), -1);
}

TEST(XTaskMaster, FractionsRoundUp) {
    XTaskMaster tasks;
    // 32767 / 16 is 2047.94, which must come out as 2048; likewise half of 32767 is 16383.5 and
    // becomes 0x4000.
    tasks.SetThreshold(1, 16);
    EXPECT_EQ(tasks.GetThreshold(0x7FFF), 2048);
    tasks.SetDrop(1, 2);
    EXPECT_EQ(tasks.GetDrop(0x7FFF), 0x4000);
    EXPECT_EQ(tasks.GetDrop(100), 50);
}

TEST(XTaskMaster, NeededTaskIsPickedWhateverItsWeight) {
    XTaskMaster tasks;
    tasks.Reset(4);
    tasks.NeedTask(2);
    EXPECT_EQ(tasks.ProbNextTask({{1, 100}, {2, 0}}), 2);
    EXPECT_EQ(tasks.GetNextTask(), 2);
    EXPECT_EQ(tasks.GetNeededTask(), -1);
    EXPECT_EQ(tasks.GetLearnedWeight(1), -1); // nothing learned
    // Not offered: the needed task waits.
    tasks.NeedTask(7);
    EXPECT_NE(tasks.PickNextTask({{1, 1}}), 7);
    EXPECT_EQ(tasks.GetNeededTask(), 7);
    // The range starts at 5 and holds three tasks, 5 to 7, so the waiting task 7 is offered at
    // last.
    EXPECT_EQ(tasks.PickNextTaskRange(5, 3), 7);
}

TEST(XTaskMaster, LearnedWeightsDropForThePickedAndLiftTheRest) {
    XTaskMaster tasks;
    tasks.Reset(4);
    // A lone candidate is returned whatever its weight, so only the learned weight tells the three
    // picks apart: 0x4000, then 1, then 0.
    EXPECT_EQ(tasks.ProbNextTask({{5, 1}}), 5);
    EXPECT_EQ(tasks.GetLearnedWeight(5), 0x4000);
    EXPECT_EQ(tasks.ProbNextTask({{5, 1}}), 5);
    EXPECT_EQ(tasks.GetLearnedWeight(5), 1);
    // Below the threshold: fall back to the fixed weights.
    EXPECT_EQ(tasks.ProbNextTask({{5, 1}}), 5);
    EXPECT_EQ(tasks.GetLearnedWeight(5), 0);

    XTaskMaster pair;
    pair.Reset(2);
    int picked = pair.ProbNextTask({{1, 1}, {2, 1}});
    int other = picked == 1 ? 2 : 1;
    EXPECT_EQ(pair.GetLearnedWeight(picked), 0x4000);
    EXPECT_EQ(pair.GetLearnedWeight(other), 0x7FFF); // lifted, capped at 1.0
}

TEST(XTaskMaster, SeededPicksAreRepeatableAndFollowTheWeights) {
    auto run = [] {
        // Both the seed and the task master start afresh in each run; learned weights carried over
        // would change the second series.
        XSRand(2024);
        XTaskMaster tasks;
        tasks.Reset(3);
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i)
            picks.push_back(tasks.ProbNextTask({{0, 1}, {1, 2}, {2, 4}}));
        return picks;
    };
    EXPECT_EQ(run(), run());

    XSRand(5);
    XTaskMaster fixed;
    std::map<int, int> counts;
    for (int i = 0; i < 7000; ++i)
        ++counts[fixed.PickNextTask({{0, 1}, {1, 0}, {2, 6}})];
    EXPECT_EQ(counts[1], 0);
    // About 6000 of the 7000 picks should be task 2. The margin of 0.02 allows 140 either way,
    // several times the usual random spread of about 30.
    EXPECT_NEAR(counts[2] / 7000.0, 6.0 / 7.0, 0.02);
    EXPECT_EQ(fixed.PickNextTask({{0, 0}}), -1);
    EXPECT_EQ(fixed.PickNextTaskRange(3, 0), -1);
    EXPECT_EQ(fixed.ProbNextTaskRange(3, 0), -1);

    // Over a range the learned weights keep repeats apart.
    XSRand(11);
    XTaskMaster range;
    range.Reset(4);
    int previous = range.ProbNextTaskRange(10, 4);
    int repeats = 0;
    for (int i = 0; i < 200; ++i) {
        int next = range.ProbNextTaskRange(10, 4);
        ASSERT_GE(next, 10);
        ASSERT_LE(next, 13);
        repeats += next == previous;
        previous = next;
    }
    // Even, independent picks among four tasks would repeat about 50 times in 200, so a count
    // under 30 shows the learned weights at work.
    EXPECT_LT(repeats, 30);
}
