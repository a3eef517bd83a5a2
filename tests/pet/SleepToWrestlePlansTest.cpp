// The plans from sleepOnSprite to wrestlePet, run step by step against verbs that record
// their calls and report as each case asks: each ends or waits for the next frame when the
// body answers at once, and each keeps the limits it is given.

#include "tests/pet/DiggingToInvestigatingFixture.h"

#include "engine/CShlGlobals.h"
#include "playpen/PenSprites.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The step running: the index a plan stands at between frames.
constexpr int At(int step) {
    // A plan's index packs the step and its phase in one number: index / 4 is the step and index %
    // 4 the phase. At(3) is 12 + kPhaseRunning.
    return 4 * step + kPhaseRunning;
}

// A toy whose distance from a pet's mouth a case sets.
class NearToy : public WorldToy {
public:
    // The answer is the same for whichever pet asks and ignores where the sprites stand, so a case
    // decides whether the toy is at the mouth without moving anything.
    int GetToyDistFromPetMouth(PetSprite*) override { return distance; }
    int distance = 100;
};

// The cases start a plan in the first goal of pet, while other plays the partner whose goal the
// plan looks at. With defaultVerbReport at kPlanRunning a verb stays busy until Report answers for
// it, so Run passes one frame and Report ends the step at a moment the case chooses.
class SleepToWrestle : public ErrandPlans {
public:
    // A case may end with the toy still in the cursor's hand. This body runs before the members
    // and base classes are destroyed, so toy and cursor both still exist when the hold is undone.
    // Only the shared toy is let go here; a case that adds its own toy releases it itself.
    ~SleepToWrestle() override {
        if (toy->GetGrabbing())
            toy->SetGrabbing(nullptr, nullptr);
    }
    void HoldInHand(OrboSprite* sprite) { sprite->SetGrabbing(world.cursor, nullptr); }
    // The other pet's active goal runs plan, at step index.
    void OtherRuns(PetPlanName plan, int index = 1) {
        // Starting from a blank goal keeps the target, priority and plan state of an earlier case
        // from leaking into this one.
        other->goals[0] = PetGoalType();
        // The pause only gives the goal a name, since the cases vary the plan and not the goal.
        // kPlanNone leaves the other pet with no goal at all.
        other->goals[0].name = plan == kPlanNone ? kGoalNone : kGoalPause;
        other->goals[0].plan.type = plan;
        // This is the raw index, not a step: the default 1 lies in step 0, and 4 * 13 + 1 = 53 in
        // step 13.
        other->goals[0].plan.stepIndex = index;
    }
    int Index() const { return pet->goals[0].plan.stepIndex; }
    // The whole text must match, verb and arguments, as in "SuckleSprite1 Bottle". Cases that
    // expect 0 after one that expected 1 depend on the record starting afresh in between.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(pet->calls.begin(), pet->calls.end(), call));
    }
};

// ---- every plan against a body that answers at once ---------------------------------------

struct AtOnceCase {
    const char* what;
    PetPlanName plan;
    // These go to a1, a2, a3 and a4 in that order, so there may be four at most. Those left out
    // keep what Start gave them.
    std::vector<int> args;
    // Sets the scene; answers the plan's target and second sprite.
    std::function<std::pair<OrboSprite*, OrboSprite*>(SleepToWrestle&)> scene;
    // What the other pet hears from the plan when every step succeeds.
    std::vector<EventName> invitations = {};
};

// Each plan runs twice, once with every verb succeeding at once and once with every verb failing
// at once. Verbs that take no time would show a plan that loops within a frame or stops between
// two phases. Ending and still waiting after 60 frames are both accepted.
TEST_F(SleepToWrestle, EveryPlanEndsOrWaitsForTheNextFrameWhenTheBodyAnswersAtOnce) {
    using Scene = std::pair<OrboSprite*, OrboSprite*>;
    const auto toyAlone = [](SleepToWrestle& t) { return Scene(t.toy, nullptr); };
    const auto otherPet = [](SleepToWrestle& t) { return Scene(t.other, t.other); };
    const auto toyInHand = [](SleepToWrestle& t) {
        t.HoldInHand(t.toy);
        return Scene(t.toy, t.world.cursor);
    };
    // The partner already stands at step 13, docked, so the tosser's wait for it at step 4 can
    // end.
    const auto tossingPartner = [](SleepToWrestle& t) {
        t.OtherRuns(kPlanTossSprite, 4 * 13 + 1);
        return Scene(t.toy, t.other);
    };
    const AtOnceCase cases[] = {
        {"sleepOnSprite", kPlanSleepOnSprite, {353, -1, 0}, toyAlone},
        {"sleepOnSprite at once", kPlanSleepOnSprite, {355, -1, 1}, toyAlone},
        {"sleepOnSprite, the bed held", kPlanSleepOnSprite, {353, -1, 0}, toyInHand},
        {"sleepTogether, lying down first",
         kPlanSleepTogether,
         {1, 0},
         otherPet,
         {kEventInviteSleepLight}},
        {"sleepTogether, deep", kPlanSleepTogether, {1, 1}, otherPet, {kEventInviteSleepDeep}},
        {"sleepTogether, joining", kPlanSleepTogether, {0, 0}, otherPet},
        {"snagHangFromSprite", kPlanSnagHangFromSprite, {}, toyInHand},
        {"sniffButt, sniffing", kPlanSniffButt, {1}, otherPet, {kEventInviteSniff}},
        {"sniffButt, sniffed", kPlanSniffButt, {0}, otherPet},
        {"snubSprite", kPlanSnubSprite, {}, toyAlone},
        {"sprayed", kPlanSprayed, {362, 1}, toyAlone},
        {"spraySprite",
         kPlanSpraySprite,
         {},
         [](SleepToWrestle& t) {
             t.Hold(t.toy);
             return Scene(t.toy, t.other);
         }},
        {"ssBringProp, fetching", kPlanSSBringProp, {1}, toyAlone},
        {"ssBringProp, taking away",
         kPlanSSBringProp,
         {0},
         [](SleepToWrestle& t) {
             t.Hold(t.toy);
             return Scene(t.toy, nullptr);
         }},
        {"ssIdle", kPlanSSIdle, {}, toyAlone},
        {"stalkAttackSprite, a toy", kPlanStalkAttackSprite, {}, toyAlone},
        {"stealToy", kPlanStealToy, {}, otherPet},
        {"suckleSprite", kPlanSuckleSprite, {}, toyInHand},
        {"swatSprite", kPlanSwatSprite, {}, toyAlone},
        {"tossSprite, with the toy", kPlanTossSprite, {1}, tossingPartner, {kEventInviteToss}},
        {"tossSprite, catching", kPlanTossSprite, {0}, tossingPartner},
        {"tugOnSprite", kPlanTugOnSprite, {}, toyInHand},
        {"wrestlePet, starting",
         kPlanWrestlePet,
         {1},
         [](SleepToWrestle& t) {
             t.pet->SetCurrentNeutral(t.pet->MapFromUNeutral(16));
             return Scene(t.other, t.other);
         },
         {kEventInviteWrestle}},
        {"wrestlePet, answering", kPlanWrestlePet, {0}, otherPet},
    };
    // Failure goes through the same table as success, so the paths a plan takes after a refused
    // step are held to the same rule.
    for (const PetPlanStatus answer : {kPlanStepSucceeded, kPlanStepFailed}) {
        for (const AtOnceCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (answer == kPlanStepSucceeded ? ", answered well" : ", answered badly"));
            // All cases share one pet, one toy and one partner, so whatever a scene or plan may
            // have changed is put back first: the answer, the reach, the held toy, the hand, the
            // partner's goal and the events it heard.
            pet->defaultVerbReport = answer;
            pet->reached = true;
            pet->wrestleEngaged = false;
            Hold(nullptr);
            if (toy->GetGrabbing())
                toy->SetGrabbing(nullptr, nullptr);
            OtherRuns(kPlanNone);
            other->pushedEvents.clear();
            // The scene comes after the resets, because it may put the toy in the hand or give the
            // partner a plan, which they would undo.
            auto [target, second] = c.scene(*this);
            // An initializer_list can't be built from a vector, so the plan starts with an empty
            // one and its arguments are written through the pointers below, before the first frame
            // runs.
            std::initializer_list<int> none = {};
            PetPlanType& plan = Start(c.plan, target, second, none);
            int32_t* a[] = {&plan.a1, &plan.a2, &plan.a3, &plan.a4};
            for (size_t i = 0; i < c.args.size(); ++i)
                *a[i] = c.args[i];
            // The trace is emptied so that the check after the loop sees this case's lines only.
            world.ClearTrace();
            for (int frame = 0; frame < 60 && Running(); ++frame) {
                Run();
                // Between frames a plan may rest only in the running phase of a step. Any other
                // remainder means the frame stopped halfway through a step's change.
                ASSERT_TRUE(!Running() || Index() % 4 == kPhaseRunning)
                    << "frame " << frame << " left the plan at index " << Index();
            }
            EXPECT_TRUE(world.TraceLinesWith("left to the next frame").empty())
                << world.TraceText();
            // When verbs fail, a plan may give up before it invites anyone, so the invitations are
            // compared for the good answers only.
            if (answer == kPlanStepSucceeded) {
                std::vector<EventName> heard;
                // Only events that name this pet as their subject count. Comparing whole lists
                // also catches an invitation sent twice or out of order.
                for (const auto& e : other->pushedEvents)
                    if (e.subject == pet)
                        heard.push_back(e.name);
                EXPECT_EQ(heard, c.invitations);
            }
            // A plan still waiting after its 60 frames is stopped by hand, and draws it never used
            // are dropped, so that neither reaches the next case.
            pet->goals[0].plan.type = kPlanNone;
            platform::ClearQueuedRandResults();
        }
    }
}

// ---- sleeping on a bed ------------------------------------------------------------------------

TEST_F(SleepToWrestle, ABedLiftedFromUnderASleeperTumblesItOffAndItWaitsForTheBedAgain) {
    // The settling draw: below 50 the pet sleeps at once (step 4), else it settles first (3).
    for (const int settle : {0, 99}) {
        SCOPED_TRACE(settle);
        pet->defaultVerbReport = kPlanRunning;
        Draws({settle});
        // The last argument, 1, skips the walk to the bed: the first frame already lands on step 3
        // or 4. The first argument, 353, is the action played once the pet sleeps.
        Start(kPlanSleepOnSprite, toy, nullptr, {353, -1, 1});
        Run();
        ASSERT_EQ(Index(), At(settle < 50 ? 4 : 3));
        EXPECT_EQ(LastCall(), settle < 50 ? "PlayUAction4 353 Toy" : "PlayUAction4 349 Toy");

        // The bed is taken while the pet lies on it. The next frame must leave the sleeping step
        // for the tumble at step 6, and the end of the tumble leads back to step 0, where the pet
        // watches the bed.
        HoldInHand(toy);
        Run();
        EXPECT_EQ(Index(), At(6));
        EXPECT_EQ(LastCall(), "PlayUAction4 390 Toy");
        Report(kPlanStepSucceeded);
        EXPECT_EQ(Index(), At(0));
        EXPECT_EQ(LastCall(), "WaitAndWatchSprite3 Toy 1");

        // Put down again, the bed is walked to once the watch ends.
        toy->SetGrabbing(nullptr, nullptr);
        Report(kPlanStepSucceeded);
        EXPECT_EQ(Index(), At(1));
        EXPECT_EQ(LastCall(), "LocomoteToSprite1 Toy");
    }
}

TEST_F(SleepToWrestle, APetWaitsTenSecondsAtMostForTheBedSomeoneHolds) {
    pet->defaultVerbReport = kPlanRunning;
    HoldInHand(toy);
    Start(kPlanSleepOnSprite, toy, nullptr, {353, -1, 0});
    Run();
    Run(); // the walk sees the bed held and waits instead
    ASSERT_EQ(Index(), At(0));
    for (int frame = 0; frame < 10 * PetSprite::kFramesPerSecond; ++frame)
        Run();
    // This ends one watch. Exactly ten seconds have passed, which is still allowed, so with the
    // bed still held the plan begins another watch at step 0.
    Report(kPlanStepSucceeded);
    EXPECT_TRUE(Running());
    EXPECT_EQ(Index(), At(0));
    // One more second takes the wait past ten, and the end of this watch fails the plan instead of
    // starting another.
    for (int frame = 0; frame < PetSprite::kFramesPerSecond; ++frame)
        Run();
    Report(kPlanStepSucceeded);
    EXPECT_TRUE(Ended("PlanFailure"));
}

// ---- suckling -----------------------------------------------------------------------------------

TEST_F(SleepToWrestle, OnlyOnePetSucklesAtATime) {
    auto* bottle = world.AddToy<NearToy>("Bottle", XTRect<int>(450, 380, 470, 400), {{0, 3}});
    // The state is noted before any case changes it, so that the later cases can put the other pet
    // back in it.
    const int idle = other->GetCurState();
    struct Case {
        int otherState;
        int distance;
        bool suckles;
    };
    // Two conditions must hold together: the other pet is in neither suckling state, and the
    // bottle is at the mouth. The first two rows break the one, the last row breaks the other.
    const Case cases[] = {
        {kStateSucklingStand, 5, false},
        {kStateSucklingOnBack, 5, false},
        {idle, 5, true},
        {idle, 20, false}, // not yet at the mouth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.otherState) + " at " + std::to_string(c.distance));
        pet->defaultVerbReport = kPlanRunning;
        pet->reached = true;
        other->BaseNewState(c.otherState);
        // If the state did not take, a row could pass or fail for the wrong reason, so it is
        // checked before the plan starts.
        ASSERT_EQ(other->GetCurState(), c.otherState);
        bottle->distance = c.distance;
        HoldInHand(bottle);
        Start(kPlanSuckleSprite, bottle, world.cursor);
        Run();
        Report(kPlanStepSucceeded); // the walk arrived
        ASSERT_EQ(Index(), At(1));
        Run();
        // Step 1 is the wait beside the bottle and step 2 the suckling. A pet that may not suckle
        // yet stays at step 1 and does not fail.
        EXPECT_EQ(Index(), At(c.suckles ? 2 : 1));
        EXPECT_EQ(Count("SuckleSprite1 Bottle"), c.suckles ? 1 : 0);
        bottle->SetGrabbing(nullptr, nullptr);
    }
    // Let go by the hand, the bottle is given up; out of reach, it is walked to again.
    HoldInHand(bottle);
    Start(kPlanSuckleSprite, bottle, world.cursor);
    Run();
    Report(kPlanStepSucceeded);
    // Out of reach while waiting at step 1, the pet goes back to the walk at step 0. The hand then
    // lets go during that walk, and the plan fails once the walk has arrived.
    pet->reached = false;
    Run();
    EXPECT_EQ(Index(), At(0));
    bottle->SetGrabbing(nullptr, nullptr);
    Report(kPlanStepSucceeded);
    Run();
    EXPECT_TRUE(Ended("PlanFailure"));
}

TEST_F(SleepToWrestle, OnlyOnePetTugsAtAToyInTheHandAtATime) {
    auto* rope = world.AddToy<NearToy>("Rope", XTRect<int>(450, 380, 470, 400), {{0, 3}});
    rope->distance = 5;
    const int idle = other->GetCurState();
    for (const bool otherTugs : {true, false}) {
        SCOPED_TRACE(otherTugs ? "the other pet tugs at it" : "nobody tugs at it");
        pet->defaultVerbReport = kPlanRunning;
        pet->reached = true;
        // The rope's record of who tugs it and the other pet's state are set together, so the two
        // agree on whether somebody is tugging.
        rope->SetTugging(otherTugs ? other : nullptr);
        other->BaseNewState(otherTugs ? kStateUserTugToyTugging : idle);
        HoldInHand(rope);
        Start(kPlanTugOnSprite, rope, world.cursor);
        Run();
        Report(kPlanStepSucceeded); // the walk arrived
        ASSERT_EQ(Index(), At(1));
        Run();
        EXPECT_EQ(Index(), At(otherTugs ? 1 : 2));
        EXPECT_EQ(Count("UserTugSprite1 Rope"), otherTugs ? 0 : 1);
        // The rope is put back whole for the second pass: no tugger, the other pet idle, and out
        // of the hand.
        rope->SetTugging(nullptr);
        other->BaseNewState(idle);
        rope->SetGrabbing(nullptr, nullptr);
    }
}

// ---- swatting -----------------------------------------------------------------------------------

TEST_F(SleepToWrestle, AStalkThatNeverClosesInGivesUpAfterAMinute) {
    // The verbs keep running and nothing moves the toy, so the pet never gets near it and only the
    // time limit can end the stalk.
    toy->SetDrawPoint(XTPoint<int>(900, 650));
    Draws({0}); // straight to the stalk
    PetPlanType& plan = Start(kPlanStalkAttackSprite, toy, nullptr);
    Run();
    ASSERT_EQ(Index(), At(2));
    for (int frame = 0; frame < 60 * PetSprite::kFramesPerSecond; ++frame)
        Run();
    EXPECT_TRUE(Running());
    for (int frame = 0; frame < 2 * PetSprite::kFramesPerSecond && Running(); ++frame)
        Run();
    EXPECT_TRUE(Ended("PlanFailure"));
    // The limit is passed, not met: at 60 seconds the plan still runs, and it fails when the count
    // reaches 61.
    EXPECT_EQ(plan.secondsInStep, 61);
}

TEST_F(SleepToWrestle, SwattingEndsAtItsTimeWhileTheTargetKeepsGettingAway) {
    struct Case {
        int pick; // below 50: 10 to 30 seconds, else 10 to 15
        int draw; // the time within the range
        int seconds;
    };
    // The time is 10 plus the draw, wrapped to the size of the range. From 10 to 30 there are 21
    // values, so a draw of 20 gives 30; from 10 to 15 there are 6, so 5 gives 15 and 6 wraps round
    // to 10.
    const Case cases[] = {{0, 0, 10}, {0, 20, 30}, {99, 5, 15}, {99, 6, 10}};
    toy->SetDrawPoint(XTPoint<int>(900, 650));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        pet->defaultVerbReport = kPlanRunning;
        Draws({c.pick, c.draw});
        // The one listed answer lets the first walk arrive. The second walk falls back on
        // kPlanRunning, which leaves the pet on its way when time runs out.
        pet->verbReports["LocomoteToSprite1"] = {kPlanStepSucceeded};
        PetPlanType& plan = Start(kPlanSwatSprite, toy, nullptr);
        Run();
        ASSERT_EQ(Index(), At(1));
        Run(); // the toy is far: the pet walks after it again
        EXPECT_EQ(Index(), At(0));
        EXPECT_EQ(pet->needStep, 1);
        // Forty seconds is more than the longest time a case can draw, 30, so the loop ends by the
        // plan's own limit; the bound only stops a plan that never ends.
        for (int frame = 0; frame < 40 * PetSprite::kFramesPerSecond && Running(); ++frame)
            Run();
        // Running out of time counts as success here, unlike the stalk, which fails at its limit.
        EXPECT_TRUE(Ended("PlanSuccess"));
        // The plan ends at the first second past its limit, so a limit of 30 ends with the count
        // at 31.
        EXPECT_EQ(plan.secondsInPlan, c.seconds + 1);
    }
}

// ---- the screen saver's props -----------------------------------------------------------------

TEST_F(SleepToWrestle, ThirtyInAHundredPetsThatWalkOffStayInTheBackyard) {
    g_ShlGlobals->toyList.SetSize(0); // no prop to fetch: the other seventy fail
    int backyard = 0;
    // Each of the hundred draws is used exactly once, so the share is an exact count and not a
    // matter of luck.
    for (int draw = 0; draw < 100; ++draw) {
        g_ShlGlobals->backyardCount = 0;
        pet->defaultVerbReport = kPlanRunning;
        pet->SetDrawPoint(XTPoint<int>(400, 400));
        Start(kPlanSSBringProp, nullptr, nullptr, {1});
        Run();
        ASSERT_EQ(Index(), At(0));
        EXPECT_TRUE(Running()) << "still on the screen";
        pet->SetDrawPoint(XTPoint<int>(-3000, 400));
        // The draw is queued only now, because it is made once the pet is off the screen; the
        // frame before, on the screen, leaves the plan at step 0.
        Draws({draw});
        Run();
        // A pet that stays in the backyard is marked for deletion instead of failing its plan.
        // Draws 70 to 99 do this, which makes the thirty counted at the end.
        if (pet->GetShouldIBeDeleted()) {
            ++backyard;
            EXPECT_GE(draw, 70);
            EXPECT_EQ(g_ShlGlobals->backyardCount, 20);
            // The same pet serves all hundred draws, so the mark is taken back before the next
            // one.
            pet->SetShouldIBeDeleted(false);
        } else {
            EXPECT_TRUE(Ended("PlanFailure"));
            EXPECT_EQ(g_ShlGlobals->backyardCount, 0);
        }
    }
    EXPECT_EQ(backyard, 30);
}

TEST_F(SleepToWrestle, APropIsTakenOffTheScreenAndGivenBackUnlessItIsMarkedToStay) {
    for (const int stays : {100, 0}) {
        SCOPED_TRACE(stays);
        pet->defaultVerbReport = kPlanRunning;
        pet->SetDrawPoint(XTPoint<int>(400, 400));
        // At 100 the toy is marked to stay and the plan fails in its first frame. At 0 it goes on
        // to step 9, the walk off the screen.
        toy->SetAdjValue(static_cast<EAdj>(3), stays);
        Hold(toy);
        Start(kPlanSSBringProp, toy, nullptr, {0});
        Run();
        if (stays == 100) {
            EXPECT_TRUE(Ended("PlanFailure"));
            continue;
        }
        ASSERT_EQ(Index(), At(9));
        Run();
        EXPECT_EQ(Index(), At(9));
        // Far below the screen, the pet has left it. The walk itself never reports, so it is the
        // position that ends step 9.
        pet->SetDrawPoint(XTPoint<int>(400, 3000));
        Run();
        EXPECT_TRUE(Ended("PlanSuccess"));
        EXPECT_EQ(pet->GetControlSprite(), nullptr) << "given back";
    }
}

// ---- sleeping together --------------------------------------------------------------------------

TEST_F(SleepToWrestle, AJoinerGivesUpOnceTheSleeperHasGotUpUnlessItLiesBesideItAlready) {
    struct Case {
        int step;         // where the joiner is
        PetPlanName then; // what the sleeper's goal runs now
        bool fails;
    };
    // Steps 11 and 12 still depend on the sleeper, and any plan other than sleepTogether ends
    // them. The last two rows differ only in the step: the same change fails the joiner at 12 and
    // leaves it alone at 13, where it already lies beside the other.
    const Case cases[] = {
        {11, kPlanSleepTogether, false}, {11, kPlanGetFaceToFace, true}, {11, kPlanNone, true},
        {12, kPlanMetascript, true},     {13, kPlanMetascript, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + PetPlanNameText(c.then));
        pet->defaultVerbReport = kPlanRunning;
        OtherRuns(kPlanSleepTogether, At(2));
        Start(kPlanSleepTogether, other, other, {0, 0});
        Run();
        Jump(c.step);
        Run();
        // With the sleeper still in its plan the joiner must go on, which shows that a failure
        // after the next change comes from that change alone.
        EXPECT_TRUE(Running());
        OtherRuns(c.then);
        Run();
        EXPECT_EQ(Ended("PlanFailure"), c.fails);
        pet->goals[0].plan.type = kPlanNone;
    }
}

// ---- tossing ------------------------------------------------------------------------------------

TEST_F(SleepToWrestle, ATossFailsOnceThePartnerLeavesTheTossPlan) {
    struct Case {
        int a1;           // 1 the dog with the toy, 0 the partner
        PetPlanName then; // what the partner's goal runs next
        bool fails;
    };
    // Either side fails as soon as the other's goal runs a different plan or none, and the
    // unchanged rows show that it goes on otherwise.
    const Case cases[] = {
        {1, kPlanTossSprite, false}, {1, kPlanChaseSprite, true},   {1, kPlanNone, true},
        {0, kPlanTossSprite, false}, {0, kPlanSleepOnSprite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a1) + " " + PetPlanNameText(c.then));
        pet->defaultVerbReport = kPlanRunning;
        // The partner is in the toss plan but only at step 0, so the dog with the toy has to keep
        // waiting at step 4 and can't toss.
        OtherRuns(kPlanTossSprite);
        if (c.a1 == 1)
            Start(kPlanTossSprite, toy, other, {1});
        else
            Start(kPlanTossSprite, other, other, {0});
        Run();
        // The dog with the toy walks to its place and turns, then waits for the partner.
        if (c.a1 == 1) {
            Report(kPlanStepSucceeded);
            Jump(4);
            ASSERT_EQ(Index(), At(4));
        } else {
            // The partner's half of the plan begins at step 11; the steps before the toss belong
            // to the dog with the toy.
            ASSERT_EQ(Index(), At(11));
        }
        Run();
        EXPECT_TRUE(Running());
        OtherRuns(c.then);
        Run();
        EXPECT_EQ(Ended("PlanFailure"), c.fails);
        pet->goals[0].plan.type = kPlanNone;
    }
}

TEST_F(SleepToWrestle, TheDogWithTheToyTossesOnceThePartnerHasDocked) {
    pet->defaultVerbReport = kPlanRunning;
    // Step 12 is one short of the dock, so being in the right plan is not enough: the dog stays at
    // step 4 until the partner's index falls in step 13.
    OtherRuns(kPlanTossSprite, 4 * 12 + 1);
    Start(kPlanTossSprite, toy, other, {1});
    Run();
    Jump(4);
    Run();
    EXPECT_EQ(Index(), At(4));
    OtherRuns(kPlanTossSprite, 4 * 13 + 1);
    Run();
    EXPECT_EQ(Index(), At(5));
    EXPECT_EQ(LastCall(), "TossSpriteWithPet2 Toy Tom");
}

} // namespace

// ---- a whole round of tossing ---------------------------------------------------------------

namespace {

// A dog sure of every behaviour, so that it never stops because it knows better.
TestBreedSprite* SureDog(PetWorld& world, const char* name, XTPoint<int> where) {
    auto* dog = world.AddPet<TestBreedSprite>(kTypeDog, name, where);
    constexpr int kStrength = 3;
    for (auto& behavior : dog->kiboInfo.behaviors)
        behavior[kStrength] = 100;
    for (int d = 0; d < kDriveCount; ++d)
        dog->drives[d].SetVal(50);
    // This must follow the loop, which has just set every drive to 50, this one included.
    dog->drives[kDriveCatnip].SetVal(0);
    // The pause a goal may take before it starts is a second of scripted display.
    dog->ScriptPlan(kPlanMetascript, {{{kPlanStepSucceeded, PetSprite::kFramesPerSecond}}});
    return dog;
}

// The pet's toss plan reached step (as the plan engine traces each step).
bool Reached(const PetWorld& world, const PetSprite* pet, const std::string& step) {
    // The space at the end keeps one number from matching the start of a longer one: "pet 1 " is
    // not found in a line about pet 12.
    const std::string self = "pet " + std::to_string(pet->GetUniqueID()) + " ";
    const std::string needle = "plan tossSprite step " + step;
    // The search alone would take "step 1" for found in "step 13", so the line must also end with
    // the wanted step.
    for (const std::string& line : world.TraceLinesWith(needle))
        if (line.find(self) != std::string::npos && line.size() >= needle.size() &&
            line.compare(line.size() - needle.size(), needle.size(), needle) == 0)
            return true;
    return false;
}

} // namespace

// The dog with the toy takes its place and invites the other, which docks opposite; only then
// is the toy tossed, the other catches it, and when the tosser's plan ends the partner's ends
// in the same frame.
TEST(TossRound, TheCatcherDocksOppositeBeforeTheTossCatchesItAndTheRoundEndsForBoth) {
    PetWorld world;
    TestBreedSprite* tosser = SureDog(world, "Rex", XTPoint<int>(300, 420));
    TestBreedSprite* catcher = SureDog(world, "Max", XTPoint<int>(700, 400));
    // Friends: each answers the other's invitations.
    for (auto [pet, friendOf] : {std::pair(tosser, catcher), std::pair(catcher, tosser)})
        if (AttitudeType* attitude = pet->GetAttitudeTowardsSprite(friendOf, true))
            attitude->relationship = attitude->freshRelationship = kRelationshipBuddy;
    auto* bone = world.AddToy<WorldBone>("Bone", XTRect<int>(0, 0, 40, 20), {});
    tosser->SetControlSprite(bone, kShiftOtherCarried, kStackOnBall, tosser->MapFromUBall(3), 0);
    ASSERT_TRUE(tosser->HoldsSprite(bone));
    // Only the tosser is given a goal; its 1 makes it the dog with the toy. The catcher has to
    // join through the invitation and its own answer to it.
    tosser->AddGoal(kGoalTossSprite, 98, bone, catcher, 1, -1, -1);
    const auto tossing = [](PetSprite* pet) {
        const PetGoalType* goal = pet->GetCurrentActiveGoal();
        return goal && goal->plan.type == kPlanTossSprite;
    };
    // Here -1 means not seen yet. Each frame number is written once, at the first sighting, and
    // the loop stops when the catcher's end is known or after 2000 frames.
    int tossedAt = -1, catcherDockedAt = -1, tosserEndedAt = -1, catcherEndedAt = -1;
    for (int frame = 0; frame < 2000 && catcherEndedAt < 0; ++frame) {
        world.Step();
        const PetGoalType* goal = tosser->GetCurrentActiveGoal();
        if (tossedAt < 0 && goal && goal->plan.type == kPlanTossSprite &&
            goal->plan.stepIndex / 4 == 5)
            tossedAt = frame;
        goal = catcher->GetCurrentActiveGoal();
        if (catcherDockedAt < 0 && goal && goal->plan.type == kPlanTossSprite &&
            goal->plan.stepIndex / 4 == 13)
            catcherDockedAt = frame;
        // The end counts only after the toss was seen, since before that the tosser may not be in
        // the toss plan yet. The catcher's end waits for its dock in the same way.
        if (tossedAt >= 0 && tosserEndedAt < 0 && !tossing(tosser))
            tosserEndedAt = frame;
        if (catcherDockedAt >= 0 && catcherEndedAt < 0 && !tossing(catcher))
            catcherEndedAt = frame;
    }
    ASSERT_GE(catcherDockedAt, 0) << world.TraceText();
    ASSERT_GE(tossedAt, 0);
    // Within a frame the pets update in drawing order: the catcher may dock and the tosser
    // toss in one frame, the dock first.
    EXPECT_GE(tossedAt, catcherDockedAt) << "the toss waits for the catcher's dock";
    // Frame numbers can't tell two events of one frame apart, but the trace is written in the
    // order things happen, so positions in its text settle which came first.
    const std::string trace = world.TraceText();
    const std::string docked =
        "pet " + std::to_string(catcher->GetUniqueID()) + " plan tossSprite step 13";
    const std::string tossed =
        "pet " + std::to_string(tosser->GetUniqueID()) + " plan tossSprite step 5";
    // A text that is missing gives npos, the largest value there is, which would let a "comes
    // before" check pass. Each one is therefore shown to exist first.
    ASSERT_NE(trace.find(docked), std::string::npos);
    ASSERT_NE(trace.find(tossed), std::string::npos);
    EXPECT_LT(trace.find(docked), trace.find(tossed)) << "the toss waits for the catcher's dock";
    EXPECT_TRUE(Reached(world, tosser, "4")) << "it watched the partner come";
    const std::string caught =
        "pet " + std::to_string(catcher->GetUniqueID()) + " state Tossee -> TosseeCatch";
    ASSERT_NE(trace.find(caught), std::string::npos) << "the catcher, watching, catches the toss";
    EXPECT_LT(trace.find(tossed), trace.find(caught));
    ASSERT_GE(tosserEndedAt, 0);
    // The catcher ends in the tosser's frame, or the next when it updates first.
    EXPECT_GE(catcherEndedAt, tosserEndedAt);
    EXPECT_LE(catcherEndedAt, tosserEndedAt + 1);
}
