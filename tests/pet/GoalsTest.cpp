// The goal list: where AddGoal places a goal and what it drops, the life of the active goal
// through its handler and plan, the pause between goals, resuming, the re-entry guard, the
// purge of a destroyed sprite and the goal watch window.

#include "tests/pet/MindFixture.h"

#include "pet/DebugWindows.h"
#include "platform/Chance.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Goals = MindTest;

TEST_F(Goals, AddGoalPlacesDropsAndReplacesAsTheListStands) {
    // One row of the table: the list is set to before, added goes through AddGoal, and the list
    // must then read as after. The flag asleep comes last with a default so that a row names it
    // just where sleep matters.
    struct Case {
        const char* what;
        std::vector<Slot> before;
        Slot added;
        std::vector<std::string> after;
        bool asleep = false;
    };
    // Slot 0 holds the active goal and the later slots wait in order of priority. In the first row
    // a running pause at 99 keeps slot 0, and the new 75 meets an idle waiting at the same
    // priority, so it is lowered to 50 and lands in slot 2. In the last row the list gains a goal
    // nobody asked for: the dropped no-resume goal makes way for a pause at 99, with the 98 behind
    // it.
    const std::vector<Case> cases = {
        {"a 75 beside a waiting 75 enters at 50",
         {{kGoalPause, 99, Who::Self, kGoalRunning}, {kGoalIdle, 75}},
         {kGoalPlayFetch, 75, Who::Ball},
         {"pause 99 Rex", "idle 75 Rex", "playFetch 50 Ball"}},
        {"the same goal at equal priority changes nothing",
         {{kGoalChewOnSprite, 98, Who::Ball}},
         {kGoalChewOnSprite, 98, Who::Ball},
         {"chewOnSprite 98 Ball"}},
        {"the same goal at lower priority changes nothing",
         {{kGoalChewOnSprite, 98, Who::Ball}, {kGoalIdle, 75}},
         {kGoalChewOnSprite, 90, Who::Ball},
         {"chewOnSprite 98 Ball", "idle 75 Rex"}},
        {"the same goal at higher priority replaces it, placed by its priority",
         {{kGoalPause, 99}, {kGoalChewOnSprite, 75, Who::Ball}},
         {kGoalChewOnSprite, 98, Who::Ball},
         {"pause 99 Rex", "chewOnSprite 98 Ball"}},
        {"a new eat goal replaces one whose food is no treat, whatever the target",
         {{kGoalEat, 98, Who::Bowl}},
         {kGoalEat, 99, Who::Rope},
         {"eat 99 Rope"}},
        {"an eat goal for a treat stays beside another",
         {{kGoalEat, 98, Who::Treat}},
         {kGoalEat, 99, Who::Bowl},
         {"eat 99 Bowl", "eat 98 Treat"}},
        {"the duplicate scan looks again at a slot after deleting a match",
         {{kGoalEat, 99, Who::Bowl}, {kGoalEat, 98, Who::Treat}},
         {kGoalEat, 100, Who::Treat},
         {"eat 100 Treat"}},
        {"a 99 over a running 99 becomes active",
         {{kGoalPause, 99, Who::Self, kGoalRunning}},
         {kGoalEat, 99, Who::Bowl},
         {"eat 99 Bowl", "pause 99 Rex"}},
        {"asleep, a 99 is not heard",
         {{kGoalSleep, 99}},
         {kGoalEat, 99, Who::Bowl},
         {"sleep 99 Rex"},
         true},
        {"asleep, a 100 is",
         {{kGoalSleep, 99}},
         {kGoalCatFight, 100, Who::Ball},
         {"catFight 100 Ball", "sleep 99 Rex"},
         true},
        {"a waiting slot 9 is lost to a goal of higher priority",
         {{kGoalPause, 99},
          {kGoalEat, 99, Who::Bowl},
          {kGoalSleep, 99},
          {kGoalGroom, 99},
          {kGoalIdle, 75},
          {kGoalChewOnSprite, 75, Who::Ball},
          {kGoalPlayFetch, 75, Who::Ball},
          {kGoalBurySprite, 75, Who::Ball},
          {kGoalClimbWall, 75},
          {kGoalAffection, 75}},
         {kGoalNaughty, 98},
         {"pause 99 Rex", "eat 99 Bowl", "sleep 99 Rex", "groom 99 Rex", "naughty 98 Rex",
          "idle 75 Rex", "chewOnSprite 75 Ball", "playFetch 75 Ball", "burySprite 75 Ball",
          "climbWall 75 Rex"}},
        {"four waiting 50s are trimmed to two, not the oldest two",
         {{kGoalPause, 99}, {kGoalIdle, 50}, {kGoalClimbWall, 50}, {kGoalAffection, 50}},
         {kGoalGroom, 50},
         {"pause 99 Rex", "climbWall 50 Rex", "groom 50 Rex"}},
        {"a no-resume goal is replaced, not pushed down, and a pause comes first",
         {{kGoalLookAroundAtToys, 75, Who::Self, kGoalRunning, true}, {kGoalIdle, 50}},
         {kGoalEat, 98, Who::Bowl},
         {"pause 99 Rex", "eat 98 Bowl", "idle 50 Rex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop below writes just the slots a row names, so the list is emptied first;
        // otherwise goals of the previous row would stay behind in the later slots.
        SetGoals({});
        for (size_t i = 0; i < c.before.size(); ++i) {
            const Slot& slot = c.before[i];
            // The slot is taken by reference and written in place, which puts the goals in the
            // list without passing through the placing rules under test.
            PetGoalType& goal = pet->goals[i];
            goal.name = slot.name;
            goal.priority = slot.priority;
            goal.target = Sprite(slot.target);
            goal.status = slot.status;
            goal.noResume = slot.noResume;
        }
        // Set for every row, also to false, so that a sleeping row can't change how the next one
        // is heard.
        pet->asleep = c.asleep;
        pet->AddGoal(c.added.name, c.added.priority, Sprite(c.added.target), Sprite(c.added.target),
                     -1, -1, -1);
        // The text of a slot is its name, priority and target. Status is not part of it, so
        // suspension is checked in a test of its own.
        EXPECT_EQ(GoalList(), c.after);
    }
}

TEST_F(Goals, AGoalPushedDownIsSuspendedAndAListOfHigherGoalsRefusesWithATraceLine) {
    SetGoals({{kGoalPause, 99, Who::Self, kGoalRunning}});
    // Equal priority is enough to take slot 0 from a goal of 99. The running pause moves down to
    // slot 1 and must be marked suspended there, the status from which a goal is later resumed.
    pet->AddGoal(kGoalEat, 99, bowl, bowl, -1, -1, -1);
    EXPECT_EQ(pet->goals[1].status, kGoalSuspended);

    // All ten slots are taken at 99, so a goal of 98 finds no waiting goal it could displace. This
    // is the opposite of the table row where a 98 pushes out a 75 in slot 9.
    SetGoals({{kGoalPause, 99},
              {kGoalEat, 99, Who::Bowl},
              {kGoalSleep, 99},
              {kGoalGroom, 99},
              {kGoalNaughty, 99},
              {kGoalSprayed, 99},
              {kGoalPainted, 99},
              {kGoalNudged, 99},
              {kGoalFurclump, 99},
              {kGoalActNeglected, 99}});
    // Taken before the call, so the comparison proves that a refusal leaves order, priorities and
    // targets untouched.
    const std::vector<std::string> before = GoalList();
    pet->AddGoal(kGoalIdle, 98, pet, pet, -1, -1, -1);
    EXPECT_EQ(GoalList(), before);
    EXPECT_EQ(world
                  .TraceLinesWith("## WARNING: Cannot add goal idle, all other goals are of higher "
                                  "priority")
                  .size(),
              1u);
}

TEST_F(Goals, ALoweredWishReadsSeventyFiveOnceActive) {
    SetGoals({{kGoalPause, 99, Who::Self, kGoalRunning}, {kGoalIdle, 75}});
    pet->AddGoal(kGoalPlayFetch, 75, ball, ball, -1, -1, -1);
    // Checked with ASSERT because the rest means nothing unless the wish was lowered from 75 to 50
    // on entry.
    ASSERT_EQ(pet->goals[2].priority, 50);
    // Slot 0 is deleted twice because the list closes up: the first call removes the pause, the
    // second the idle that moved into its place. The fetch goal is then at the front, still to be
    // made active by UpdateGoals.
    pet->DeleteGoal(0, false);
    pet->DeleteGoal(0, false);
    pet->goalProcessing = true;
    pet->UpdateGoals();
    EXPECT_EQ(pet->goals[0].name, kGoalPlayFetch);
    EXPECT_EQ(pet->goals[0].priority, 75);
}

TEST_F(Goals, AWishMadeAgainWhileWaitingIsCounted) {
    // The fetch goal stands at 50, as it would after being lowered on entry.
    SetGoals({{kGoalPause, 99, Who::Self, kGoalRunning},
              {kGoalIdle, 75},
              {kGoalPlayFetch, 50, Who::Ball}});
    // Both calls ask for 75 while the stored goal has 50, yet they don't replace it as a plain
    // goal of higher priority would. Each adds one to the count on the waiting goal, giving 2, and
    // the list reads as before.
    pet->AddGoal(kGoalPlayFetch, 75, ball, ball, -1, -1, -1);
    pet->AddGoal(kGoalPlayFetch, 75, ball, ball, -1, -1, -1);
    EXPECT_EQ(GoalList(),
              (std::vector<std::string>{"pause 99 Rex", "idle 75 Rex", "playFetch 50 Ball"}));
    EXPECT_EQ(pet->goals[2].numCurrentPlayRequests, 2);
    EXPECT_EQ(world.TraceLinesWith("---- numCurrentPlayRequests 2").size(), 1u);
}

// A breed that would rather do any new wish than one already waiting.
class EagerBreed : public TestBreedSprite {
public:
    // The arguments are ignored, so the answer is yes whichever two goals are compared.
    vlbool WouldIRatherBeDoing(PetGoalName, OrboSprite*, OrboSprite*, int, PetGoalName, OrboSprite*,
                               OrboSprite*) override {
        return true;
    }
};

TEST(GoalsOfABreed, ABreedMayLetANewWishGoFirst) {
    // The scene is built by hand here because the breed is its template argument, while the
    // fixture of the other tests comes with its own.
    MindScene<EagerBreed> scene;
    scene.SetGoals({{kGoalPause, 99, Who::Self, kGoalRunning},
                    {kGoalIdle, 75},
                    {kGoalGroom, 60},
                    {kGoalAffection, 60}});
    // With the breed's consent the newcomer keeps its 75 and goes ahead of the waiting goals,
    // which are lowered instead: idle from 75 to 60, groom and affection from 60 to 50. The active
    // pause at 99 is not touched.
    scene.pet->AddGoal(kGoalPlayFetch, 75, scene.ball, scene.ball, -1, -1, -1);
    EXPECT_EQ(scene.GoalList(),
              (std::vector<std::string>{"pause 99 Rex", "playFetch 75 Ball", "idle 60 Rex",
                                        "groom 50 Rex", "affection 50 Rex"}));
}

// ---- the life of the active goal ---------------------------------------------------------------

TEST_F(Goals, AGoalStartsRunsEndsAndIsDoneThenAPauseFollows) {
    pet->ScriptPlan(kPlanDig, {{{kPlanStepSucceeded, 3}}});
    pet->ScriptGoal(kGoalIdle, {kPlanDig});
    // Goal processing has to be on before AddGoal, since the checks below expect the goal to be
    // started within that call, before any frame is stepped.
    pet->goalProcessing = true;
    pet->AddGoal(kGoalIdle, 75, pet, pet, 7, -1, -1);
    // This refers to slot 0, not to the idle goal itself. Once the goal is done the same slot
    // holds the pause, so these checks must come before the world is stepped.
    const PetGoalType& active = pet->goals[0];
    EXPECT_TRUE(Called("goal idle new"));
    EXPECT_EQ(active.name, kGoalIdle);
    EXPECT_EQ(active.status, kGoalRunning);
    EXPECT_EQ(active.plan.type, kPlanDig);
    // The 7 given to AddGoal reaches the plan as its first argument, and the goal's target becomes
    // the plan's target.
    EXPECT_EQ(active.plan.a1, 7);
    // Index 1 means that the first step has been entered and is running. Four indexes belong to
    // each step: index 8 is step 2 at phase 0 and index 9 the same step at phase 1.
    EXPECT_EQ(active.plan.stepIndex, 1);
    EXPECT_EQ(active.plan.target.Get(), pet);

    world.Step(5);
    EXPECT_TRUE(Called("goal idle succeeded"));
    EXPECT_EQ(pet->goals[0].name, kGoalPause);
    EXPECT_EQ(pet->goals[0].priority, 99);
    EXPECT_FALSE(world.TraceLinesWith("goal idle is done").empty());
    EXPECT_TRUE(world.Violations().empty());
}

TEST_F(Goals, APauseFollowsADoneGoalUnlessTheNextIsExemptUrgentOrMostlyWhenItInvolvesTheCursor) {
    // The field draws holds the random results queued for the row. The two cursor rows sit on
    // either side of the limit: a draw of 89 passes straight on to the next goal, a draw of 90
    // brings the pause.
    struct Case {
        const char* what;
        Slot next;
        std::vector<int> draws;
        bool pause;
    };
    const std::vector<Case> cases = {
        {"an ordinary goal", {kGoalIdle, 50}, {}, true},
        {"nothing at all", {kGoalNone, 0}, {}, true},
        {"an exempt goal", {kGoalStalkAttackSprite, 50, Who::Ball}, {}, false},
        {"a goal of 99", {kGoalEat, 99, Who::Bowl}, {}, false},
        {"with the cursor, 90 in 100 pass on", {kGoalMarkTerritory, 25, Who::Cursor}, {89}, false},
        {"with the cursor, 10 in 100 pause", {kGoalMarkTerritory, 25, Who::Cursor}, {90}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 0 is already done, so a single UpdateGoals has to end it and decide between a pause
        // and the goal in slot 1.
        SetGoals({{kGoalIdle, 75, Who::Self, kGoalDone}, c.next});
        // For the row with no next goal, slot 1 is put back to a default goal, so that it is a
        // truly empty slot and not one filled in by SetGoals.
        if (c.next.name == kGoalNone)
            pet->goals[1] = PetGoalType();
        // A result left over from an earlier row would be drawn first and decide this one.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        pet->goalProcessing = true;
        pet->UpdateGoals();
        pet->goalProcessing = false;
        EXPECT_EQ(pet->goals[0].name == kGoalPause, c.pause);
        // Proves that the cursor rows did use their queued draw, so their outcome came from it and
        // not from chance.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

TEST_F(Goals, ASuspendedGoalResumesAtItsPendingStep) {
    pet->ScriptPlan(kPlanDig, {{{kPlanStepSucceeded, 1000}}, true});
    SetGoals({{kGoalIdle, 75, Who::Self, kGoalSuspended}});
    PetPlanType& plan = pet->goals[0].plan;
    plan.type = kPlanDig;
    // The two indexes differ on purpose. Step 1 was running at index 5, while the pending step is
    // 8, the start of step 2; ending at 9 shows that the goal resumed from the pending step.
    plan.stepIndex = 5;
    plan.pendingStep = 8;
    pet->goalProcessing = true;
    pet->UpdateGoals();
    EXPECT_EQ(pet->goals[0].status, kGoalRunning);
    EXPECT_EQ(plan.stepIndex, 9); // step 2, entered and running
    EXPECT_TRUE(Called("dig step 2 phase 0"));
    EXPECT_FALSE(Called("goal idle new")); // the handler is not asked again
}

TEST_F(Goals, GoalProcessingSwitchedOnReportsTugsAndToyFightsDropsNoResumeGoalsAndResumes) {
    // A row gives the plan's index before processing is switched on and the one expected after.
    // For a toy plan at index 5, holding the toy moves it to 6 and having lost it to 7, both still
    // within step 1.
    struct Case {
        const char* what;
        PetPlanName plan;
        PlanStepIndex step;
        bool holding;
        bool noResume;
        PlanStepIndex after; // of the active plan; -2: the goal is gone
    };
    const std::vector<Case> cases = {
        {"defending a toy still held", kPlanDefendToy, 5, true, false, 6},
        {"defending a toy lost", kPlanDefendToy, 5, false, false, 7},
        {"stealing a toy still held", kPlanStealToy, 9, true, false, 10},
        {"tugging, waiting at index 65", kPlanTugOnSprite, 65, false, false, 67},
        {"tugging elsewhere resumes", kPlanTugOnSprite, 13, false, false, 13},
        {"a goal not worth resuming", kPlanDig, 5, false, true, -2},
        {"any other resumes its step", kPlanDig, 6, false, false, 5},
    };
    pet->quietPlans = {kPlanDefendToy, kPlanDig}; // only the goals' report moves the step
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Groom waits in slot 1 so that there is a goal to move up when the idle goal is dropped
        // as not worth resuming.
        SetGoals({{kGoalIdle, 98, Who::Self, kGoalRunning, c.noResume}, {kGoalGroom, 75}});
        pet->goals[0].plan.type = c.plan;
        pet->goals[0].plan.stepIndex = c.step;
        pet->goals[0].plan.control = kPlanRunning;
        pet->SetShiftSprite(c.holding ? ball : nullptr);
        // Switched off directly first, because the previous row left processing on and the call
        // below must be a change from off to on.
        pet->goalProcessing = false;
        pet->SetGoalProcessing(true);
        if (c.after == -2) {
            EXPECT_EQ(pet->goals[0].name, kGoalGroom);
        } else {
            EXPECT_EQ(pet->goals[0].name, kGoalIdle);
            EXPECT_EQ(pet->goals[0].plan.stepIndex, c.after);
        }
    }
    pet->SetShiftSprite(nullptr);
}

TEST_F(Goals, AGoalMadeNewAgainEachTimeItsPlanFailsAtOnceEndsTheFrame) {
    // The plan fails the moment it starts, and the handler answers a failure by making the goal
    // new again. Without a bound this would go round for ever inside one AddGoal call.
    pet->ScriptPlan(kPlanDig, {{{kPlanStepFailed, 0}}});
    pet->ScriptGoal(kGoalIdle, {kPlanDig, false, TestBreedSprite::GoalEnd::Done,
                                TestBreedSprite::GoalEnd::NewAgain});
    pet->goalProcessing = true;
    pet->AddGoal(kGoalIdle, 75, pet, pet, -1, -1, -1);
    // Counts over the whole call log, which is not cleared between frames, so the later figure
    // includes the first round.
    const auto starts = [this] {
        return std::count(pet->calls.begin(), pet->calls.end(), "goal idle new");
    };
    const auto first = starts();
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 20);
    EXPECT_FALSE(world.TraceLinesWith("left to the next frame").empty());
    // The next frame goes on where this one stopped, bounded again.
    world.Step(1);
    EXPECT_GT(starts(), first);
    // The second frame may add at most one start more than the first made. With 10 starts at
    // first, the total must stay below 22.
    EXPECT_LT(starts(), 2 * first + 2);
    EXPECT_EQ(pet->goals[0].name, kGoalIdle);
    EXPECT_TRUE(world.Violations().empty());
}

// ---- a destroyed sprite ------------------------------------------------------------------------

TEST_F(Goals, ADestroyedSpriteIsPurgedFromEveryGoalAndEmotionNamingIt) {
    // The ball is named in two different ways: as the target of the first goal and, by the line
    // below, only as the second sprite of the plan in slot 1. The goal for the rope must survive.
    SetGoals(
        {{kGoalChewOnSprite, 98, Who::Ball}, {kGoalIdle, 75}, {kGoalPlayFetch, 50, Who::Rope}});
    pet->goals[1].plan.second = ball;
    // The ball stands once as the first sprite of an emotion and once as the second, so both
    // places have to be searched. The third emotion names neither and has to move up to slot 0.
    pet->AddEmotion(kEmotionFear, 80, ball, GetPenSprite(PenRole::Cursor));
    pet->AddEmotion(kEmotionHappy, 40, GetPenSprite(PenRole::Cursor), ball);
    pet->AddEmotion(kEmotionSad, 40, rope, pet);
    // The notice the sprite sends as it goes is handled at once, while it can still be
    // told apart from every other sprite.
    world.Delete(ball);
    // The sprite is gone after the delete, so the fixture's pointer to it must not be used again.
    ball = nullptr;
    // Asserted because calling back() on an empty container is undefined.
    ASSERT_FALSE(pet->pushedEvents.empty());
    EXPECT_EQ(pet->pushedEvents.back().name, kEventDestroyed);
    EXPECT_EQ(GoalList(), std::vector<std::string>{"playFetch 50 Rope"});
    EXPECT_EQ(pet->emotions[0].name, kEmotionSad);
    EXPECT_EQ(pet->emotions[1].name, kEmotionNone);
    EXPECT_EQ(world.TraceLinesWith("purged 2 goals with newly destroyed sprite").size(), 1u);
    EXPECT_EQ(world.TraceLinesWith("purged 2 emotions with newly destroyed sprite").size(), 1u);
}

// ---- the watch window --------------------------------------------------------------------------

TEST_F(Goals, TheWatchWindowListsThePlanAndEverySlot) {
    // The pet owns the window, and PrintOutGoals writes its lines into it.
    pet->watchWindows[0] = std::make_unique<WatchWindow>();
    SetGoals({{kGoalEat, 99, Who::Bowl}, {kGoalMarkTerritory, 25, Who::Cursor}});
    pet->goals[0].second = GetPenSprite(PenRole::Cursor);
    pet->goals[0].plan.type = kPlanDig;
    pet->goals[0].plan.stepIndex = 9;
    pet->PrintOutGoals();
    const WatchWindow& window = *pet->watchWindows[0];
    // The window counts steps from one: index 9 lies in step 2 counted from zero and is shown as
    // step 3.
    EXPECT_EQ(window.GetLine(0), "Rex: " + std::to_string(pet->GetUniqueID()) + ": dig step 3");
    EXPECT_EQ(window.GetLine(1), "0 (99): eat Bowl with Cursor");
    EXPECT_EQ(window.GetLine(2), "1 (25): markTerritory Cursor with Cursor");
    EXPECT_EQ(window.GetLine(3), std::string(41, ' '));
    EXPECT_EQ(window.GetLine(10), std::string(41, ' '));
    // A value that has no name is given back as its number in text.
    EXPECT_STREQ(PetSprite::GetGoalStringName(57), "57");
    EXPECT_STREQ(PetSprite::GetPlanStringName(73), "73");
}

} // namespace
