// The plans, run step by step through verbs that record their calls and report as each case
// asks: the table of plans, what each asks of the body and sends to other pets, and when it
// succeeds or fails.

#include "engine/KiboInfo.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Step reports go straight to the active plan; the end of a plan is recorded and ends it.
class PlanPet : public TestBreedSprite {
public:
    // The engine runs inside the report, so a body that answers at once can carry the plan through
    // several steps, even to its end, within a single Run.
    void SetPlanStepStatus(PetPlanStatus status) override {
        if (goals[0].plan.type == kPlanNone)
            return; // a report after the plan ended concerns nothing
        goals[0].plan.control = status;
        UpdatePlan(&goals[0].plan);
    }
    void PlanSuccess() override { End("PlanSuccess"); }
    void PlanFailure() override { End("PlanFailure"); }
    void PrintOutGoals() override {}

    // The record as it was when the plan ended.
    PetPlanType ended;

private:
    // The copy has to come before type is cleared, so that ended still holds the plan's type,
    // counters and arguments. Clearing type is what makes Going false and turns later reports and
    // frames into no-ops.
    void End(const char* how) {
        Record(how);
        ended = goals[0].plan;
        goals[0].plan.type = kPlanNone;
    }
};

// The cases' set-up lambdas use the fixture's members, so they are public.
class Plans : public ::testing::Test {
public:
    Plans() {
        pet = world.AddPet<PlanPet>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        other = world.AddPet<PlanPet>(kTypeCat, "Tom", XTPoint<int>(700, 420));
        pet->scriptVerbs = true;
        other->scriptVerbs = true;
        toy = world.AddToy("Ball", XTRect<int>(300, 500, 320, 520), {{0, 3}});
        toy->SetGrabable(true);
        // Sure of every behaviour: the pet never stops because it knows better.
        constexpr int kStrength = 3;
        for (auto& behavior : pet->kiboInfo.behaviors)
            behavior[kStrength] = 100;
    }
    // The queue of draws belongs to the platform and not to the fixture, so draws a test leaves
    // unspent would otherwise be dealt to the next test.
    ~Plans() override { platform::ClearQueuedRandResults(); }

    // A fresh plan as a goal handler leaves it, aimed at target and second.
    PetPlanType& Start(PetPlanName type, int a1, OrboSprite* target, OrboSprite* second) {
        // The goal slot is reused by each Start, so a reference returned earlier now shows the new
        // plan. Verb reports, the other pet's goal and whatever is held in the mouth are left
        // alone and can be set up beforehand.
        PetGoalType& goal = pet->goals[0];
        goal = PetGoalType();
        goal.name = kGoalIdle;
        goal.status = kGoalRunning;
        goal.plan.type = type;
        goal.plan.a1 = a1;
        goal.plan.target = target;
        goal.plan.second = second;
        // Clearing comes last, so calls made during set-up do not count and Called and Count see
        // only this plan.
        pet->calls.clear();
        other->pushedEvents.clear();
        return goal.plan;
    }
    // One frame of the active plan; what the pet called so far.
    const Calls& Run() {
        // Frames after the end do nothing, so a test may run more frames than the plan needs.
        if (Going())
            pet->UpdatePlan(&pet->goals[0].plan);
        return pet->calls;
    }
    bool Going() const { return pet->goals[0].plan.type != kPlanNone; }
    bool Called(const std::string& call) const {
        return std::find(pet->calls.begin(), pet->calls.end(), call) != pet->calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(pet->calls.begin(), pet->calls.end(), call));
    }
    // The other pet's active goal runs plan.
    void OtherRuns(PetPlanName plan) {
        // The tests never update this plan. It stands still, for the pet's own plan to look at
        // when it depends on what the other pet is doing. Passing kPlanNone clears the goal's name
        // as well.
        other->goals[0] = PetGoalType();
        other->goals[0].name = plan == kPlanNone ? kGoalNone : kGoalIdle;
        other->goals[0].status = kGoalRunning;
        other->goals[0].plan.type = plan;
    }
    // Call this before Start for plans that expect to have the toy already. The run over all the
    // plans passes null to empty the mouth between cases.
    void HoldInMouth(OrboSprite* sprite) {
        pet->SetControlSprite(sprite, kShiftOtherCarried, kStackOnBall, pet->MapFromUBall(3), 0);
    }
    OrboSprite* Cursor() { return world.cursor; }
    // ---- plans jumpToCeiling to sitOnSprite ----
    // A crate too big to pick up, and a scratching post, made once.
    OrboSprite* BigObject() {
        // The crate enters the world on the first call and stays for the rest of the test, so
        // later cases in the same test share it.
        if (!crate)
            crate = world.AddToy("Crate", XTRect<int>(500, 300, 640, 420), {{0, 3}, {6, 100}});
        return crate;
    }
    OrboSprite* Post() {
        if (!post)
            post = world.AddToy("Post", XTRect<int>(200, 250, 240, 420), {{0, 3}, {1, 16}});
        return post;
    }
    OrboSprite* crate = nullptr;
    OrboSprite* post = nullptr;

    PetWorld world;
    PlanPet* pet = nullptr;
    PlanPet* other = nullptr;
    OrboSprite* toy = nullptr;
};

// ---- the table of plans -----------------------------------------------------------------------

TEST_F(Plans, TheTableNamesEveryPlanAndTheBehaviourItCarriesOut) {
    // Both the numbers and the names are written out here, so inserting or reordering a plan shows
    // up as a mismatch in the rows it shifts.
    const struct {
        int number;
        const char* name;
        int a4; // -1: left as the goal handler set it
    } table[] = {
        {0, "NOTAPLANNAME", -1},
        {1, "actNeglected", -1},
        {2, "adoptionKitFaceoff", -1},
        {3, "affectionToCursor", 14},
        {4, "ambushPet", -1},
        {5, "bringSpriteToSprite", -1},
        {6, "bringToyInShame", -1},
        {7, "captureSprite", -1},
        {8, "carryPet", 11},
        {9, "catFight", -1},
        {10, "catMoment", -1},
        {11, "chaseSprite", -1},
        {12, "chewOnSprite", 6},
        {13, "climbWall", 16},
        {14, "comfortPet", -1},
        {15, "defendToy", -1},
        {16, "dig", 5},
        {17, "eatCapturedSprite", -1},
        {18, "eatDrinkFromBowl", -1},
        {19, "emotional", -1},
        {20, "enterPetDoor", -1},
        {21, "followSprite", -1},
        {22, "getFaceToFace", -1},
        {23, "givingGifts", -1},
        {24, "goToOpenFullscreenArea", -1},
        {25, "furclump", -1},
        {26, "hideBehindSprite", -1},
        {27, "inBasket", 12},
        {28, "investigateSprite", -1},
        {29, "jumpToCeiling", -1},
        {30, "lonely", -1},
        {31, "lookAroundAtToys", -1},
        {32, "maltoscript", -1},
        {33, "markTerritory", 15},
        {34, "metascript", -1},
        {35, "mountSprite", 10},
        {36, "naughtyHideAllToys", -1},
        {37, "naughtyMetascript", -1},
        {38, "naughtyMakeAMess", -1},
        {39, "nipAtPet", -1},
        {40, "nudged", -1},
        {41, "painted", -1},
        {42, "pickUpSprite", -1},
        {43, "playFetch", 8},
        {44, "playWithCapturedSprite", 13},
        {45, "rideOnSprite", 18},
        {46, "runAwayFromSprite", -1},
        {47, "scarePet", 19},
        {48, "sharpenClaws", -1},
        {49, "sitOnSprite", 17},
        {50, "sleepOnSprite", -1},
        {51, "sleepTogether", -1},
        {52, "snagHangFromSprite", -1},
        {53, "sniffButt", -1},
        {54, "snubSprite", -1},
        {55, "sprayed", -1},
        {56, "spraySprite", -1},
        {57, "ssBringProp", -1},
        {58, "ssIdle", -1},
        {59, "stalkAttackSprite", -1},
        {60, "stealToy", 9},
        {61, "suckleSprite", -1},
        {62, "swatSprite", -1},
        {63, "tossSprite", 20},
        {64, "trickBounceOnSprite", -1},
        {65, "trickFetchSprite", -1},
        {66, "trickPerformLeftOrRight", -1},
        {67, "trickPerformMetascript", -1},
        {68, "trickPreWait", -1},
        {69, "trickSlideOnWall", -1},
        {70, "trickToyBalance", -1},
        {71, "tugOnSprite", -1},
        {72, "wrestlePet", -1},
    };
    // Numbers 0 to 72 make 73 rows, counting the entry for no plan. Without this check a plan
    // added at the end could go untested.
    ASSERT_EQ(std::size(table), 73u);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(PetPlanNameText(row.number), row.name);
        EXPECT_EQ(PlanGeneralBehavior(row.number), row.a4);
    }
    // 73 is one past the last plan, and the lookups must still answer for a number that has no
    // row.
    EXPECT_STREQ(PetPlanNameText(73), "");
    EXPECT_EQ(PlanGeneralBehavior(73), -1);
}

TEST_F(Plans, APlanSetsItsBehaviourWhenItStartsAndOnlyThen) {
    // Verbs that keep running hold the plan in progress, so the second Run is an ordinary frame
    // and not another start.
    pet->defaultVerbReport = kPlanRunning;
    PetPlanType& affection = Start(kPlanAffectionToCursor, -1, Cursor(), Cursor());
    Run();
    EXPECT_EQ(affection.a4, 14);
    affection.a4 = 3; // a later change is the plan's own
    Run();
    EXPECT_EQ(affection.a4, 3);
    // This reuses the goal slot that affection refers to, so affection must not be read as the old
    // plan from here on.
    PetPlanType& neglected = Start(kPlanActNeglected, -1, Cursor(), Cursor());
    neglected.a4 = 7; // a dash: the goal handler's value stays
    Run();
    EXPECT_EQ(neglected.a4, 7);
}

// ---- every plan against a body that answers at once ------------------------------------------

// How to set one plan up against the fixture's pets, toy and cursor.
struct PlanCase {
    const char* what;
    PetPlanName plan;
    // The table exists outside any fixture, so the set-up receives the fixture as an argument. It
    // runs once for each answer and must put back whatever the plan depends on, such as a toy in
    // the mouth.
    std::function<void(Plans&)> setUp; // starts the plan
    EventName invitation;              // what the other pet hears when every step succeeds
};

const PlanCase kPlanCases[] = {
    {"actNeglected", kPlanActNeglected,
     [](Plans& t) {
         // A neglect of 90 lies well above the threshold of 40, so the pet has cause to show it.
         t.pet->kiboInfo.ShowNeglectThreshold = 40;
         t.pet->drives[kDriveNeglect].SetVal(90);
         t.Start(kPlanActNeglected, -1, t.Cursor(), t.Cursor());
     },
     kEventNone},
    {"adoptionKitFaceoff", kPlanAdoptionKitFaceoff,
     [](Plans& t) { t.Start(kPlanAdoptionKitFaceoff, -1, t.toy, nullptr); }, kEventNone},
    {"affectionToCursor", kPlanAffectionToCursor,
     [](Plans& t) { t.Start(kPlanAffectionToCursor, -1, nullptr, nullptr); }, kEventNone},
    {"ambushPet, the attacker caught unawares", kPlanAmbushPet,
     [](Plans& t) {
         t.pet->SetCurrentNeutral(t.pet->MapFromUNeutral(5));
         // Fixed draws settle the outcome. For a dog, 99 leads to the ending in which the other
         // pet hears kEventAmbushed, while 79 would not, as the ambush test further down shows.
         const int draws[] = {99, 99, 99};
         platform::QueueRandResults(draws);
         t.Start(kPlanAmbushPet, 1, t.other, nullptr);
     },
     kEventAmbushed},
    {"ambushPet, the attacked", kPlanAmbushPet,
     [](Plans& t) { t.Start(kPlanAmbushPet, 0, t.other, nullptr); }, kEventNone},
    {"bringSpriteToSprite", kPlanBringSpriteToSprite,
     [](Plans& t) {
         t.HoldInMouth(t.toy);
         t.Start(kPlanBringSpriteToSprite, -1, t.toy, t.Cursor());
     },
     kEventNone},
    {"bringToyInShame", kPlanBringToyInShame,
     [](Plans& t) { t.Start(kPlanBringToyInShame, -1, t.toy, nullptr); }, kEventNone},
    {"captureSprite", kPlanCaptureSprite,
     [](Plans& t) { t.Start(kPlanCaptureSprite, -1, t.toy, nullptr); }, kEventNone},
    {"carryPet (a watch that ends at once never sees the young pet rest)", kPlanCarryPet,
     [](Plans& t) {
         // Neutral 1 is not a resting one, unlike neutral 2 in the carrying test. The young pet is
         // therefore not shown where it is, and no event is expected.
         t.other->SetCurrentNeutral(t.other->MapFromUNeutral(1));
         t.Start(kPlanCarryPet, -1, t.toy, t.other);
     },
     kEventNone},
    {"catFight, the attacker", kPlanCatFight,
     [](Plans& t) {
         t.pet->SetCurrentNeutral(t.pet->MapFromUNeutral(16));
         t.Start(kPlanCatFight, 1, t.other, nullptr);
     },
     kEventInviteCatFight},
    {"catFight, the attacked", kPlanCatFight,
     [](Plans& t) { t.Start(kPlanCatFight, 0, t.other, nullptr); }, kEventNone},
    {"catMoment", kPlanCatMoment, [](Plans& t) { t.Start(kPlanCatMoment, -1, nullptr, nullptr); },
     kEventNone},
    {"chaseSprite, an enemy", kPlanChaseSprite,
     [](Plans& t) { t.Start(kPlanChaseSprite, 31, t.other, nullptr); }, kEventInviteChase},
    {"chaseSprite, a toy", kPlanChaseSprite,
     [](Plans& t) { t.Start(kPlanChaseSprite, 10, t.toy, nullptr); }, kEventNone},
    {"chewOnSprite", kPlanChewOnSprite,
     [](Plans& t) {
         t.HoldInMouth(t.toy);
         t.Start(kPlanChewOnSprite, -1, t.toy, nullptr);
     },
     kEventNone},
    {"climbWall", kPlanClimbWall, [](Plans& t) { t.Start(kPlanClimbWall, 0, nullptr, nullptr); },
     kEventNone},
    {"climbWall, the nearest edge", kPlanClimbWall,
     [](Plans& t) { t.Start(kPlanClimbWall, 1, nullptr, nullptr); }, kEventNone},
    {"comfortPet, asking", kPlanComfortPet,
     [](Plans& t) {
         // The other pet has to be in the comfort plan too, or this one fails after its first
         // step. With a1 at 0 the pet asks and sends the invitation; with 1 it gives comfort and
         // sends nothing.
         t.OtherRuns(kPlanComfortPet);
         t.Start(kPlanComfortPet, 0, nullptr, t.other);
     },
     kEventInviteComfort},
    {"comfortPet, giving", kPlanComfortPet,
     [](Plans& t) {
         t.OtherRuns(kPlanComfortPet);
         t.Start(kPlanComfortPet, 1, nullptr, t.other);
     },
     kEventNone},
    // ---- plans jumpToCeiling to sitOnSprite ----
    {"jumpToCeiling", kPlanJumpToCeiling,
     [](Plans& t) { t.Start(kPlanJumpToCeiling, -1, nullptr, nullptr); }, kEventNone},
    {"lonely", kPlanLonely, [](Plans& t) { t.Start(kPlanLonely, -1, nullptr, nullptr); },
     kEventNone},
    {"lonely, nobody comes", kPlanLonely,
     [](Plans& t) {
         // A cursor that has been idle for 1000 frames stands for an owner who is away, which sets
         // this case apart from the one before it.
         t.world.cursor->SetIdleFrames(1000);
         t.Start(kPlanLonely, -1, nullptr, nullptr);
     },
     kEventNone},
    {"lookAroundAtToys", kPlanLookAroundAtToys,
     [](Plans& t) { t.Start(kPlanLookAroundAtToys, -1, nullptr, nullptr); }, kEventNone},
    {"maltoscript", kPlanMaltoscript,
     [](Plans& t) { t.Start(kPlanMaltoscript, 330, t.other, t.other); }, kEventNone},
    {"markTerritory", kPlanMarkTerritory,
     [](Plans& t) { t.Start(kPlanMarkTerritory, -1, nullptr, nullptr); }, kEventNone},
    {"metascript", kPlanMetascript,
     [](Plans& t) { t.Start(kPlanMetascript, 336, nullptr, nullptr); }, kEventNone},
    {"metascript, making room first", kPlanMetascript,
     [](Plans& t) { t.Start(kPlanMetascript, 336, nullptr, nullptr).a3 = 1; }, kEventNone},
    {"mountSprite, the mounter", kPlanMountSprite,
     [](Plans& t) { t.Start(kPlanMountSprite, 1, t.other, nullptr); }, kEventInviteMount},
    {"mountSprite, the mounted", kPlanMountSprite,
     [](Plans& t) { t.Start(kPlanMountSprite, 0, t.other, nullptr); }, kEventNone},
    {"mountSprite, a big object", kPlanMountSprite,
     [](Plans& t) { t.Start(kPlanMountSprite, 1, t.BigObject(), nullptr); }, kEventNone},
    {"nipAtPet, the biter", kPlanNipAtPet,
     [](Plans& t) { t.Start(kPlanNipAtPet, 1, t.other, nullptr); }, kEventNone},
    {"nipAtPet, the bitten", kPlanNipAtPet,
     [](Plans& t) { t.Start(kPlanNipAtPet, 0, t.other, nullptr); }, kEventNone},
    {"nudged", kPlanNudged, [](Plans& t) { t.Start(kPlanNudged, -1, t.other, t.other); },
     kEventNone},
    {"painted", kPlanPainted, [](Plans& t) { t.Start(kPlanPainted, -1, t.Cursor(), nullptr); },
     kEventNone},
    {"pickUpSprite", kPlanPickUpSprite,
     [](Plans& t) { t.Start(kPlanPickUpSprite, 0, t.toy, nullptr); }, kEventNone},
    {"playFetch, a thrown toy", kPlanPlayFetch,
     [](Plans& t) { t.Start(kPlanPlayFetch, -1, t.toy, t.Cursor()); }, kEventNone},
    {"playFetch, a pet holds the toy", kPlanPlayFetch,
     [](Plans& t) {
         // The toy goes into the other pet's mouth through that pet's own ball mapping. As the
         // holder and the plan's second sprite it is the one invited to fetch; with the cursor as
         // second, no pet is told.
         t.other->SetControlSprite(t.toy, kShiftOtherCarried, kStackOnBall,
                                   t.other->MapFromUBall(3), 0);
         t.Start(kPlanPlayFetch, -1, t.toy, t.other);
     },
     kEventInviteFetch},
    {"playWithCapturedSprite", kPlanPlayWithCapturedSprite,
     [](Plans& t) { t.Start(kPlanPlayWithCapturedSprite, 129, t.toy, nullptr); }, kEventNone},
    {"rideOnSprite", kPlanRideOnSprite,
     [](Plans& t) { t.Start(kPlanRideOnSprite, -1, t.toy, nullptr); }, kEventNone},
    {"runAwayFromSprite", kPlanRunAwayFromSprite,
     [](Plans& t) { t.Start(kPlanRunAwayFromSprite, 1, t.other, nullptr); }, kEventNone},
    {"scarePet, the scarer", kPlanScarePet,
     [](Plans& t) {
         // Both roles start with the other pet already in the scare plan. Only the scarer, with a1
         // at 1, sends the invitation.
         t.OtherRuns(kPlanScarePet);
         t.Start(kPlanScarePet, 1, t.other, t.other);
     },
     kEventInviteScare},
    {"scarePet, the victim", kPlanScarePet,
     [](Plans& t) {
         t.OtherRuns(kPlanScarePet);
         t.Start(kPlanScarePet, 0, t.other, t.other);
     },
     kEventNone},
    {"sharpenClaws", kPlanSharpenClaws,
     [](Plans& t) { t.Start(kPlanSharpenClaws, -1, t.Post(), nullptr); }, kEventNone},
    {"sitOnSprite", kPlanSitOnSprite,
     [](Plans& t) { t.Start(kPlanSitOnSprite, -1, t.BigObject(), nullptr); }, kEventNone},
};

TEST_F(Plans, EveryPlanEndsOrWaitsForTheNextFrameWhenTheBodyAnswersAtOnce) {
    // Some plans may go on waiting however fast the body answers, so the frames are capped and
    // reaching the cap is not a failure.
    constexpr int kFrames = 120;
    for (const PlanCase& c : kPlanCases) {
        for (PetPlanStatus answer : {kPlanStepSucceeded, kPlanStepFailed}) {
            SCOPED_TRACE(std::string(c.what) +
                         (answer == kPlanStepSucceeded ? ", all succeed" : ", all fail"));
            // The trace is cleared for each run, so a chain that was cut off is blamed on the plan
            // and answer that caused it.
            world.ClearTrace();
            pet->defaultVerbReport = answer;
            // The cat fight flag and the held toy could carry over from the case before. They are
            // reset ahead of the set-up because some set-ups put the toy back in the mouth.
            pet->catFightEngaged = false;
            HoldInMouth(nullptr);
            c.setUp(*this);
            for (int frame = 0; frame < kFrames && Going(); ++frame) {
                Run();
                const int index = pet->goals[0].plan.stepIndex;
                // Between frames a live plan must rest in a running phase. Index 5 passes, while
                // 4, 6 or 7 would mean that an entry or a report was left unhandled. A plan that
                // has ended may stop at any index.
                ASSERT_TRUE(!Going() || index % 4 == kPhaseRunning)
                    << "frame " << frame << " left the plan at index " << index;
            }
            // Reaching the engine's cut-off would mean that the plan circles through its steps
            // within one frame when each verb answers at once.
            EXPECT_TRUE(world.TraceLinesWith("left to the next frame").empty());
            // Invitations are checked only when the steps succeed, because a failing step may end
            // the plan before it gets as far as sending one.
            if (answer == kPlanStepSucceeded) {
                const bool told =
                    std::any_of(other->pushedEvents.begin(), other->pushedEvents.end(),
                                [&](const auto& e) { return e.name == c.invitation; });
                EXPECT_EQ(told, c.invitation != kEventNone) << ::testing::PrintToString(pet->calls);
                // A missing invitation is not enough here: no event of any kind may have reached
                // the other pet.
                if (c.invitation == kEventNone) {
                    EXPECT_TRUE(other->pushedEvents.empty());
                }
            }
            platform::ClearQueuedRandResults();
        }
    }
}

// ---- the plans' own limits ----------------------------------------------------------------------

TEST_F(Plans, AffectionToTheCursorGivesUpAfterThirtySecondsWhateverItsStepsDo) {
    pet->defaultVerbReport = kPlanRunning; // the walk never arrives
    PetPlanType& plan = Start(kPlanAffectionToCursor, -1, nullptr, nullptr);
    Run();
    // The plan was started without a target, so it must have chosen the cursor itself.
    EXPECT_EQ(pet->goals[0].plan.target.Get(), Cursor());
    // Seconds are whole, so the limit trips when the count turns to 31, not at 30. At 10 frames a
    // second, for instance, frame 309 would still count as 30 seconds and frame 310 as 31.
    const int lastPatientFrame = 31 * PetSprite::kFramesPerSecond - 1;
    while (plan.framesInPlan < lastPatientFrame)
        Run();
    EXPECT_FALSE(Called("PlanFailure"));
    Run();
    EXPECT_TRUE(Called("PlanFailure"));
    EXPECT_EQ(pet->ended.secondsInPlan, 31);
}

TEST_F(Plans, AnAmbushBetweenTwoCatsAlwaysComesToContact) {
    // The draw decides for a dog: 99 leaves a2 at 0 and sends kEventAmbushed, 79 sets a2 to 1 and
    // sends nothing. For a cat attacking the cat Tom, even 99 gives a2 = 1.
    const struct {
        EType attacker;
        int draw; // every draw of the plan
        int a2;
        bool toldAmbushed;
    } cases[] = {
        {kTypeCat, 99, 1, false},
        {kTypeDog, 99, 0, true},
        {kTypeDog, 79, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attacker == kTypeCat ? "cat" : "dog");
        // Each case gets an attacker of its own, since the species is fixed when the pet is added.
        // A new pet also means that its goal slot and call list need no reset.
        PlanPet* attacker = world.AddPet<PlanPet>(c.attacker, "Ambusher", XTPoint<int>(200, 400));
        attacker->scriptVerbs = true;
        attacker->SetCurrentNeutral(attacker->MapFromUNeutral(5));
        other->pushedEvents.clear();
        // Eight equal draws give the plan the same answer however many of them it takes.
        const std::vector<int> draws(8, c.draw);
        platform::QueueRandResults(draws);
        PetGoalType& goal = attacker->goals[0];
        goal.plan.type = kPlanAmbushPet;
        goal.plan.a1 = 1;
        goal.plan.target = other;
        // One update runs the whole plan, because the verbs report success at once, and so
        // PlanSuccess is the last call recorded.
        attacker->UpdatePlan(&goal.plan);
        EXPECT_EQ(attacker->calls.back(), "PlanSuccess");
        EXPECT_EQ(attacker->ended.a2, c.a2);
        const std::string contact = "BounceContactDockToSprite2 Tom 198";
        // Contact is expected in all three cases; the draw and the species change only a2 and the
        // event.
        EXPECT_NE(std::find(attacker->calls.begin(), attacker->calls.end(), contact),
                  attacker->calls.end());
        EXPECT_EQ(!other->pushedEvents.empty() && other->pushedEvents[0].name == kEventAmbushed,
                  c.toldAmbushed);
        platform::ClearQueuedRandResults();
        // The pet is deleted after the last check that reads it, as goal and the recorded calls go
        // with it.
        world.Delete(attacker);
    }
}

TEST_F(Plans, ChewingGoesOnForAtLeastFortyFiveSecondsFromTheSpot) {
    HoldInMouth(toy);
    pet->biorhythmAnswers[kDriveLiveliness] = 0; // never chooses to chew on past the least
    pet->defaultVerbReport = kPlanStepSucceeded;
    // The queue holds a single report for the first walk, which then stays under way until the
    // test reports for it. Verbs after that fall back to the default success.
    pet->verbReports["LocomoteToPoint2"] = {kPlanRunning};
    PetPlanType& plan = Start(kPlanChewOnSprite, -1, toy, nullptr);
    constexpr int kWalkFrames = 100;
    for (int i = 0; i < kWalkFrames; ++i)
        Run();
    // The call carries its target after the name, so only the beginning is compared; the space
    // keeps out verbs with longer names. A count of one shows that the walk was not started again
    // during the 100 frames.
    EXPECT_EQ(std::count_if(
                  pet->calls.begin(), pet->calls.end(),
                  [](const std::string& call) { return call.rfind("LocomoteToPoint2 ", 0) == 0; }),
              1);
    pet->SetPlanStepStatus(kPlanStepSucceeded);    // the spot is reached
    // The limit is 100 / 4 = 25 frames. A count that still included the walk would be 100 or more.
    EXPECT_LT(plan.framesInPlan, kWalkFrames / 4); // the walk no longer counts
    int frames = 0;
    // The cap keeps a plan that never ends from hanging the test; the assertion after the loop
    // then reports it.
    while (Going() && frames < 2000) {
        Run();
        ++frames;
    }
    ASSERT_TRUE(Called("PlanSuccess")) << ::testing::PrintToString(pet->calls);
    EXPECT_EQ(pet->ended.secondsInPlan, 45);
    // Either of the two chewing actions may be picked each time, so their counts are added. More
    // than one in total shows that the chewing is repeated until the time is up.
    EXPECT_GT(Count("PlayUAction4 136 Ball") + Count("PlayUAction4 137 Ball"), 1);
}

TEST_F(Plans, CarryingGivesUpAfterTheThirdFailedDockAndShowsTheYoungPetWhereItIs) {
    const struct {
        // There is one report for each attempt to dock, taken in order. Two failures are forgiven,
        // and the third attempt decides the outcome.
        std::deque<PetPlanStatus> docks;
        bool givesUp;
    } cases[] = {
        {{kPlanStepFailed, kPlanStepFailed, kPlanStepFailed}, true},
        {{kPlanStepFailed, kPlanStepFailed, kPlanStepSucceeded}, false},
    };
    for (const auto& c : cases) {
        // A verb without a queued report stays running, so the plan stops at any step the case did
        // not foresee.
        pet->defaultVerbReport = kPlanRunning;
        // Three walks to the young pet, then the carry to the toy.
        pet->verbReports["LocomoteToSprite1"] = std::deque<PetPlanStatus>(4, kPlanStepSucceeded);
        // Assigning the queues replaces whatever the case before left unused, such as the fourth
        // walk when the plan gave up.
        pet->verbReports["CarryPetDockToPet1"] = c.docks;
        pet->verbReports["PickUpSprite4"] = {kPlanStepSucceeded};
        pet->verbReports["DropSprite2"] = {kPlanStepSucceeded};
        other->SetCurrentNeutral(other->MapFromUNeutral(2)); // the young pet rests
        Start(kPlanCarryPet, -1, toy, other);
        for (int frame = 0; frame < 10 && Going(); ++frame)
            Run();
        // Both cases make all three attempts, so it is the third failure and not an earlier one
        // that ends the plan.
        EXPECT_EQ(Count("CarryPetDockToPet1 Tom"), 3);
        // The young pet is lifted by the scruff pick-up, not the one from the floor.
        EXPECT_EQ(Count("PickUpSprite4 Tom 85"), c.givesUp ? 0 : 1);
        EXPECT_EQ(Called("PlanFailure"), c.givesUp);
        EXPECT_EQ(Called("PlanSuccess"), !c.givesUp);
        // The young pet must be told first of all, in a notice with the toy as its subject and the
        // cursor as its object.
        const bool shown =
            !other->pushedEvents.empty() && other->pushedEvents[0].name == kEventNotice &&
            other->pushedEvents[0].subject == toy && other->pushedEvents[0].object == Cursor();
        EXPECT_EQ(shown, !c.givesUp);
    }
}

TEST_F(Plans, ComfortFailsOnceTheComforterTurnsAwayExceptDuringTheFirstCry) {
    // The asking pet gets a first step of grace, since the other has had no chance to answer yet.
    // The comforter gets none: its friend must be asking from the start.
    const struct {
        const char* what;
        int a1;
        PetPlanName otherPlan;
        bool failsAtOnce; // in the plan's first step
        bool failsLater;  // once its first step has succeeded
    } cases[] = {
        {"the asking pet cries before the other answers", 0, kPlanFollowSprite, false, true},
        {"the asking pet with a comforter", 0, kPlanComfortPet, false, false},
        {"the comforter whose friend stopped asking", 1, kPlanFollowSprite, true, true},
        {"the comforter of a pet that asks", 1, kPlanComfortPet, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pet->defaultVerbReport = kPlanRunning;
        OtherRuns(c.otherPlan);
        Start(kPlanComfortPet, c.a1, nullptr, other);
        // With the verbs still running, five frames keep the plan in its first step, which is long
        // enough for a check made every frame to fail it.
        for (int i = 0; i < 5; ++i)
            Run();
        EXPECT_EQ(Called("PlanFailure"), c.failsAtOnce);
        if (c.failsAtOnce)
            continue;
        // The report ends the first step and its grace. The extra frame then lets the plan look at
        // the other pet from a later step.
        pet->SetPlanStepStatus(kPlanStepSucceeded);
        Run();
        EXPECT_EQ(Called("PlanFailure"), c.failsLater);
    }
}

} // namespace
