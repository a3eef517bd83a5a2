// The goal handlers: the plan each goal chooses for every place its target can be in, and
// the end decisions, driven as sequences of plan results.

#include "tests/pet/MindFixture.h"

#include "pet/PetHandlerLists.h"
#include "platform/Chance.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Calls the goal handlers directly, without stepping the world, and checks what they write into
// the pet's goal slot 0. A test puts the ball in one of the places below, starts a goal, lets its
// handler choose a plan, then ends that plan by hand as a success or failure and reads the next
// choice. The tests move the toys and write the plan results themselves, since no plan is ever
// run. The ball's place, the goal slots and the queue of random results are shared state, so
// places and draws must be set before the handler call that reads them.
enum class Place { Free, Container, Strong, Held, Cursor };

// The results are taken in the order given, so they must be queued before the handler call that
// draws them. Where Draw stands after HandleNew, the draw is meant for the decision at the plan's
// end and not for the choice of the plan.
void Draw(std::initializer_list<int> draws) {
    platform::QueueRandResults(std::vector<int>(draws));
}

// Each goal's own handler, from goal 1, called as the pet's goal cycle calls it: through
// plain functions rather than member pointers, which one sanitized build of the compiler
// dispatched wrongly.
using Handler = void (*)(PetSprite*, PetGoalType*);
// The trailing comma separates the array's elements, so the whole list expands to one initializer.
// A lambda that captures nothing converts to a plain function pointer, which lets the table be
// constexpr.
#define KIBO_HANDLER(Name) [](PetSprite* pet, PetGoalType* goal) { pet->Goal##Name(goal); },
// The table is indexed by goal value minus one, so the list must name the goals in the order of
// their values from 1, with no gap. An entry out of place would run another goal's handler without
// a compile error.
constexpr Handler kHandlers[] = {KIBO_PET_GOALS(KIBO_HANDLER)};
#undef KIBO_HANDLER

// Drives one scene's pet through a fixed cycle: Put and Start prepare, HandleNew chooses a plan,
// End closes it and chooses again. A scene must offer a pet and a rope, the rope serving as the
// container.
template <class Scene>
struct HandlerDriver {
    // Keeps a reference to the scene, so the scene must outlive the driver. The fixtures below
    // meet this by deriving from the scene and holding the driver as a member: bases are built
    // before members and destroyed after them.
    explicit HandlerDriver(Scene& scene) : s(scene) {}

    // Puts the ball where a case asks; every other place is undone first.
    void Put(OrboSprite* toy, Place where) {
        // The parent goes back to the desktop first, so a toy left in the container by an earlier
        // case comes out. The container step has to stay last, or this line would undo it.
        toy->SetParent(GetPenSprite(PenRole::Desktop));
        // Strong means a toy that cannot be grabbed; it still lies on the desktop. Each other
        // place makes the toy grabable again, so the order of the cases does not matter.
        toy->SetGrabable(where != Place::Strong);
        toy->SetGrabbing(where == Place::Cursor ? GetPenSprite(PenRole::Cursor) : nullptr, nullptr);
        // For every place but Held this also empties the pet's mouth, whichever sprite was in it,
        // so a test that wants the pet to carry something else must set that after Put.
        s.pet->SetShiftSprite(where == Place::Held ? toy : nullptr);
        if (where == Place::Container)
            toy->SetParent(s.rope);
    }

    // Slot 0 becomes a new goal as AddGoal leaves it.
    PetGoalType& Start(PetGoalName name, OrboSprite* target, OrboSprite* second,
                       std::array<int, 3> p, int stage = 0, int tries = 0) {
        // All slots are cleared, not just slot 0, so goals of an earlier case cannot take part in
        // the choice. A test that needs a second goal beside this one must therefore write it
        // after Start.
        for (PetGoalType& goal : s.pet->goals)
            goal = PetGoalType();
        PetGoalType& goal = s.pet->goals[0];
        goal.name = name;
        goal.priority = 98;
        goal.target = target;
        goal.second = second;
        goal.p1 = p[0];
        goal.p2 = p[1];
        goal.p3 = p[2];
        // A stage or tries other than 0 lets a case enter a goal part-way. For example, eating
        // with tries 3 goes straight to script 380 without three failures being played first.
        goal.stage = stage;
        goal.tries = tries;
        return goal;
    }

    // The handler of slot 0 for a new goal, with the plan record reset as the goals do.
    void HandleNew() {
        // Stage, tries and the goal's own parameters are kept, because they carry the progress
        // from one plan to the next. The plan record alone is rebuilt, so no argument of the last
        // plan can pass for one the handler just wrote.
        PetGoalType& goal = s.pet->goals[0];
        goal.status = kGoalNew;
        goal.plan = PetPlanType();
        goal.plan.target = goal.target;
        goal.plan.second = goal.second;
        Handle();
    }

    void Handle() {
        // Slot 0 must hold a goal from the handler list, as its name picks the table entry with no
        // range check.
        PetGoalType& goal = s.pet->goals[0];
        kHandlers[goal.name - 1](s.pet, &goal);
    }

    // The plan ends as success says; a goal that starts anew chooses its next plan. Answers
    // that plan's name with the stage, or "done".
    std::string End(bool success) {
        // The reference follows the slot and not the goal. If the handler puts a follow-up goal
        // into slot 0, it then refers to that new goal, which is why the old name is copied before
        // the call and compared after it. A replacement of the same name would not be noticed.
        PetGoalType& goal = s.pet->goals[0];
        goal.status = success ? kGoalPlanSucceeded : kGoalPlanFailed;
        const PetGoalName name = goal.name;
        Handle();
        if (s.pet->goals[0].name != name)
            return "replaced";
        // A handler that wants another plan sets the status back to new and leaves the choice to
        // the next call. With any status other than new or done, the text returned still shows the
        // plan that has just ended.
        if (goal.status == kGoalNew)
            HandleNew();
        return Outcome();
    }

    std::string Outcome() const {
        // Done is tested first, since a finished goal can still hold its last plan in the record.
        // Otherwise the text joins plan and stage: a pick-up in stage 1 reads "pickUpSprite 1".
        const PetGoalType& goal = s.pet->goals[0];
        if (goal.status == kGoalDone)
            return "done";
        return std::string(PetPlanNameText(goal.plan.type)) + " " + std::to_string(goal.stage);
    }

    Scene& s;
};

class GoalHandlers : public ::testing::Test, protected MindScene<> {
protected:
    // Fixes what would otherwise sway the handlers: with meetsFinickiness false, for one, the pet
    // snubs its bowl instead of eating from it. The queue is emptied so that results left by
    // another test are not drawn here.
    GoalHandlers() {
        pet->meetsFinickiness = true;
        pet->kiboInfo.quirk = 0;
        platform::ClearQueuedRandResults();
    }
    // Runs before the driver and the scene are destroyed, so the ball and the pet are still valid
    // here. It frees the ball from mouth, cursor and container, and empties the queue, which lives
    // in the platform and would outlast this test.
    ~GoalHandlers() override {
        drive.Put(ball, Place::Free);
        platform::ClearQueuedRandResults();
    }
    HandlerDriver<MindScene<>> drive{*this};
};

TEST_F(GoalHandlers, EveryGoalChoosesItsPlanByWhereItsTargetIs) {
    // One row is a single first choice: the goal with its place, parameters, stage, tries and
    // draws, then the expected plan, its first three arguments, the stage left behind and whether
    // the goal is marked as not worth resuming.
    struct Case {
        PetGoalName goal;
        Place place;
        std::array<int, 3> p;
        int stage;
        int tries;
        std::vector<int> draws;
        PetPlanName plan; // kPlanNone: the goal is done at once
        std::array<int, 3> a;
        int stageAfter;
        bool noResume;
    };
    using enum Place;
    // Minus one stands for "not given", both in a goal's parameters and in a plan's arguments.
    const std::array<int, 3> none = {-1, -1, -1};
    // Goals that need the toy in the mouth share a pattern. A Strong toy ends the goal, a toy in
    // the container is swatted out with the stage unchanged, a free one is picked up in stage 1,
    // and a held one gets the goal's own plan in stage 2. The rows also show where goals differ:
    // bringing a toy in shame gives up on a toy in the container. Draws sit at the limits: with a
    // free ball, play captures it on 25 and swats it on 24.
    const std::vector<Case> cases = {
        {kGoalActNeglected, Free, none, 0, 0, {}, kPlanActNeglected, none, 0, true},
        {kGoalAdoptionKitFaceoff, Free, none, 0, 0, {}, kPlanAdoptionKitFaceoff, none, 0, false},
        {kGoalAffection, Free, none, 0, 0, {}, kPlanAffectionToCursor, none, 0, true},
        {kGoalBringSpriteToSprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalBringSpriteToSprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalBringSpriteToSprite, Free, none, 0, 0, {}, kPlanPickUpSprite, {0, 0, -1}, 1, false},
        {kGoalBringSpriteToSprite,
         Cursor,
         none,
         0,
         0,
         {},
         kPlanSnagHangFromSprite,
         {0, 0, -1},
         1,
         false},
        {kGoalBringSpriteToSprite, Held, none, 0, 0, {}, kPlanBringSpriteToSprite, none, 2, false},
        {kGoalBringToyInShame, Container, none, 0, 0, {}, kPlanNone, none, 0, true},
        {kGoalBringToyInShame, Cursor, none, 0, 0, {}, kPlanNone, none, 0, true},
        {kGoalBringToyInShame, Free, none, 0, 0, {}, kPlanPickUpSprite, {0, 0, -1}, 0, true},
        {kGoalBringToyInShame, Held, none, 0, 0, {}, kPlanBringToyInShame, none, 1, true},
        {kGoalBurySprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalBurySprite, Held, none, 0, 0, {}, kPlanDig, {1, -1, -1}, 2, false},
        {kGoalBurySprite, Free, none, 0, 0, {}, kPlanPickUpSprite, {0, 0, -1}, 1, false},
        {kGoalBurySprite, Cursor, none, 0, 0, {}, kPlanSnagHangFromSprite, {0, 0, -1}, 1, false},
        {kGoalCarryPet, Free, none, 0, 0, {}, kPlanCarryPet, none, 0, false},
        {kGoalCatFight, Free, {1, -1, -1}, 0, 0, {}, kPlanAmbushPet, {1, -1, -1}, 0, true},
        {kGoalCatFight, Free, {1, 1, -1}, 0, 0, {}, kPlanCatFight, {1, -1, -1}, 1, true},
        {kGoalCatFight, Free, {1, 1, -1}, 2, 0, {}, kPlanMetascript, {337, 0, 0}, 2, true},
        {kGoalChaseSprite, Free, {31, -1, -1}, 0, 0, {}, kPlanChaseSprite, {31, -1, -1}, 0, false},
        {kGoalChewOnSprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalChewOnSprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalChewOnSprite, Free, none, 0, 0, {}, kPlanPickUpSprite, {0, 0, -1}, 1, false},
        {kGoalChewOnSprite, Held, none, 0, 0, {}, kPlanChewOnSprite, none, 2, false},
        {kGoalClimbWall, Free, {0, -1, -1}, 0, 0, {}, kPlanClimbWall, {0, -1, -1}, 0, false},
        {kGoalComfortPet, Free, {1, -1, -1}, 0, 0, {}, kPlanComfortPet, {1, -1, -1}, 0, true},
        {kGoalDefendToy, Free, none, 0, 0, {}, kPlanDefendToy, none, 0, true},
        {kGoalDigUpSprite, Free, none, 0, 0, {}, kPlanDig, {0, -1, -1}, 0, false},
        {kGoalEat, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalEat, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalEat, Free, none, 0, 0, {}, kPlanPickUpSprite, {0, 1, -1}, 1, false},
        {kGoalEat, Cursor, none, 0, 0, {}, kPlanSnagHangFromSprite, {0, 1, -1}, 1, false},
        {kGoalEat, Held, none, 0, 0, {}, kPlanEatCapturedSprite, none, 2, false},
        {kGoalEat, Free, none, 0, 3, {}, kPlanMetascript, {380, 1, 0}, 0, true},
        {kGoalEmotional, Free, {382, 0, -1}, 0, 0, {}, kPlanEmotional, {382, 0, -1}, 0, true},
        {kGoalEnterPetDoor, Free, none, 0, 0, {}, kPlanEnterPetDoor, none, 0, true},
        {kGoalFaceToFace, Free, {0, 32, -1}, 0, 0, {}, kPlanGetFaceToFace, {0, 32, -1}, 0, false},
        {kGoalFaceToFace, Free, {1, 39, -1}, 0, 0, {}, kPlanGetFaceToFace, {1, 39, 20}, 0, false},
        {kGoalFaceToFace, Free, {0, 23, -1}, 0, 0, {}, kPlanGetFaceToFace, {0, 23, 20}, 0, false},
        {kGoalFaceToFace, Free, {0, 23, -1}, 1, 0, {}, kPlanGivingGifts, {0, -1, -1}, 1, true},
        {kGoalFaceToFace, Free, {1, 39, -1}, 1, 0, {}, kPlanNipAtPet, {1, -1, -1}, 1, false},
        {kGoalFollowSprite, Free, {130, 1, 0}, 0, 0, {}, kPlanFollowSprite, {130, 1, 0}, 0, false},
        {kGoalGoToOpenFullscreenArea,
         Free,
         {5, 6, -1},
         0,
         0,
         {},
         kPlanGoToOpenFullscreenArea,
         {5, 6, -1},
         0,
         false},
        {kGoalGreetUser, Free, none, 0, 0, {}, kPlanMetascript, {336, 1, 1}, 0, true},
        {kGoalGroom, Free, none, 0, 0, {}, kPlanMetascript, {337, 0, 0}, 0, true},
        {kGoalFurclump, Free, none, 0, 0, {}, kPlanFurclump, none, 0, false},
        {kGoalIdle, Free, none, 0, 0, {}, kPlanMetascript, {328, 1, 0}, 0, true},
        {kGoalInBasket, Strong, {2, -1, -1}, 0, 0, {}, kPlanNone, none, 0, true},
        {kGoalInBasket, Container, {2, -1, -1}, 0, 0, {}, kPlanSwatSprite, none, 0, true},
        {kGoalInBasket, Free, {2, -1, -1}, 0, 0, {}, kPlanInBasket, {2, -1, -1}, 1, true},
        {kGoalInvestigateSprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalInvestigateSprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalInvestigateSprite, Free, none, 0, 0, {}, kPlanInvestigateSprite, none, 1, false},
        {kGoalLonely, Free, none, 0, 0, {}, kPlanLonely, none, 0, true},
        {kGoalLonely, Free, none, 1, 0, {}, kPlanFollowSprite, {130, 386, 0}, 1, true},
        {kGoalLookAroundAtToys, Free, none, 0, 0, {}, kPlanLookAroundAtToys, none, 0, true},
        {kGoalMarkTerritory, Free, none, 0, 0, {}, kPlanMarkTerritory, none, 0, false},
        {kGoalMountSprite, Free, {1, -1, -1}, 0, 0, {}, kPlanMountSprite, {1, -1, -1}, 0, true},
        {kGoalNudged, Free, none, 0, 0, {}, kPlanNudged, none, 0, true},
        {kGoalPainted, Free, none, 0, 0, {}, kPlanPainted, none, 0, true},
        {kGoalPause, Free, none, 0, 0, {}, kPlanMetascript, {370, 1, 0}, 0, true},
        {kGoalPlayFetch, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalPlayFetch, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalPlayFetch, Free, none, 0, 0, {}, kPlanPlayFetch, none, 1, false},
        {kGoalPlayWithSprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalPlayWithSprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalPlayWithSprite, Free, none, 0, 0, {25}, kPlanCaptureSprite, none, 1, false},
        {kGoalPlayWithSprite, Free, none, 0, 0, {24}, kPlanSwatSprite, none, 1, false},
        {kGoalPlayWithSprite, Cursor, none, 0, 0, {}, kPlanSnagHangFromSprite, none, 1, false},
        {kGoalPlayWithSprite,
         Held,
         none,
         0,
         0,
         {49, 50},
         kPlanPlayWithCapturedSprite,
         {130, -1, -1},
         2,
         false},
        {kGoalPlayWithSprite, Held, none, 0, 0, {50}, kPlanBringSpriteToSprite, none, 3, false},
        {kGoalRideOnSprite, Free, none, 0, 0, {}, kPlanRideOnSprite, none, 0, false},
        {kGoalRideOnSprite, Free, none, 0, 1, {}, kPlanSwatSprite, none, 0, false},
        {kGoalScarePet, Free, {1, -1, -1}, 0, 0, {}, kPlanScarePet, {1, -1, -1}, 0, true},
        {kGoalSharpenClaws, Free, none, 0, 0, {}, kPlanSharpenClaws, none, 0, true},
        {kGoalSitOnSprite, Free, none, 0, 0, {}, kPlanSitOnSprite, none, 0, false},
        {kGoalSleep, Free, {1, -1, 7}, 0, 0, {}, kPlanSleepOnSprite, {355, -1, 7}, 1, true},
        {kGoalSleep, Free, {0, -1, 7}, 2, 0, {}, kPlanMetascript, {356, 0, 0}, 2, true},
        {kGoalSleepTogether, Free, {1, 0, -1}, 0, 0, {}, kPlanSleepTogether, {1, 0, -1}, 0, true},
        {kGoalSniffButt, Free, {1, -1, -1}, 0, 0, {}, kPlanSniffButt, {1, -1, -1}, 0, false},
        {kGoalSnubSprite, Free, none, 0, 0, {}, kPlanSnubSprite, none, 0, true},
        {kGoalSprayed, Free, {362, 1, -1}, 0, 0, {}, kPlanSprayed, {362, 1, -1}, 0, true},
        {kGoalSpraySprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, true},
        {kGoalSpraySprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, true},
        {kGoalSpraySprite, Held, none, 0, 0, {}, kPlanSpraySprite, none, 2, true},
        {kGoalSSBringProp, Free, {1, -1, -1}, 0, 0, {}, kPlanSSBringProp, {1, -1, -1}, 1, false},
        {kGoalSSBringProp, Held, {0, -1, -1}, 0, 0, {}, kPlanSSBringProp, {0, -1, -1}, 1, false},
        {kGoalSSIdle, Free, none, 0, 0, {}, kPlanSSIdle, none, 0, false},
        {kGoalStalkAttackSprite, Free, none, 0, 0, {}, kPlanStalkAttackSprite, none, 0, false},
        {kGoalStealToy, Free, none, 0, 0, {}, kPlanStealToy, none, 0, false},
        {kGoalSuckleSprite, Free, none, 0, 0, {}, kPlanSuckleSprite, none, 0, false},
        {kGoalTossSprite, Free, {0, -1, -1}, 0, 0, {}, kPlanTossSprite, {0, -1, -1}, 2, true},
        {kGoalTossSprite, Free, {1, -1, -1}, 0, 0, {}, kPlanPickUpSprite, {0, 0, -1}, 1, true},
        {kGoalTossSprite, Held, {1, -1, -1}, 0, 0, {}, kPlanTossSprite, {1, -1, -1}, 2, true},
        {kGoalTrainTricks, Free, none, 0, 0, {}, kPlanTrickPreWait, {0, -1, -1}, 0, true},
        {kGoalTrainTricks,
         Free,
         {4, 5, kPlanTrickPerformLeftOrRight},
         1,
         0,
         {},
         kPlanTrickPerformLeftOrRight,
         {4, 5, 0},
         1,
         true},
        {kGoalTrainTricks, Free, {4, 5, kPlanMetascript}, 1, 0, {}, kPlanNone, none, 1, true},
        {kGoalTrainTricks, Free, none, 5, 1, {}, kPlanMetascript, {391, 0, 0}, 5, true},
        {kGoalTugOnSprite, Strong, none, 0, 0, {}, kPlanNone, none, 0, false},
        {kGoalTugOnSprite, Container, none, 0, 0, {}, kPlanSwatSprite, none, 0, false},
        {kGoalTugOnSprite, Free, none, 0, 0, {}, kPlanPickUpSprite, {1, 0, -1}, 1, false},
        {kGoalTugOnSprite, Cursor, none, 0, 0, {}, kPlanTugOnSprite, {0, -1, -1}, 2, false},
        {kGoalWrestlePet, Free, {1, -1, -1}, 0, 0, {}, kPlanAmbushPet, {1, -1, -1}, 0, true},
        {kGoalWrestlePet, Free, {1, 1, -1}, 0, 0, {}, kPlanWrestlePet, {1, -1, -1}, 1, true},
    };
    for (const Case& c : cases) {
        // The place is printed as its position in the enum, so 3 in a failure message means Held
        // and 4 means Cursor.
        SCOPED_TRACE(std::string(PetGoalNameText(c.goal)) + " with the ball " +
                     std::to_string(static_cast<int>(c.place)) + " in stage " +
                     std::to_string(c.stage));
        drive.Put(ball, c.place);
        // The ball is both target and second sprite in every row, so these rows cannot tell
        // whether a handler took one for the other.
        drive.Start(c.goal, ball, ball, c.p, c.stage, c.tries);
        // A row that failed may leave draws behind; without this they would be taken by the next
        // row and make it fail too.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        drive.HandleNew();
        const PetGoalType& goal = pet->goals[0];
        // A result still queued means the handler skipped a random choice that the row expects it
        // to make.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
        EXPECT_EQ(goal.noResume != 0, c.noResume);
        // For a goal that ends at once, the plan arguments and the stage in its row are fillers
        // and are not compared. The noResume mark is checked above, because it counts for these
        // goals too.
        if (c.plan == kPlanNone) {
            EXPECT_EQ(goal.status, kGoalDone);
            continue;
        }
        // Choosing a plan leaves the status at new; the handler does not mark the goal as running.
        EXPECT_EQ(goal.status, kGoalNew);
        EXPECT_EQ(goal.plan.type, c.plan);
        EXPECT_EQ((std::array<int, 3>{goal.plan.a1, goal.plan.a2, goal.plan.a3}), c.a);
        EXPECT_EQ(goal.plan.a4, -1);
        EXPECT_EQ(goal.stage, c.stageAfter);
    }
}

TEST_F(GoalHandlers, GoalsWithoutABallChooseByWhatThePetIs) {
    // Running away: a dog hides behind the shelf a quarter of the time.
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);
    // A draw of 24 is the highest that still falls within a quarter of 100. The shelf's id must
    // then appear in the plan and also in the goal's own p2, where it outlasts the plan record.
    drive.Start(kGoalRunAwayFromSprite, ball, ball, {1, -1, -1});
    Draw({24});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "hideBehindSprite 0");
    EXPECT_EQ(pet->goals[0].plan.a1, 1);
    EXPECT_EQ(pet->goals[0].plan.a2, shelf->GetUniqueID());
    EXPECT_EQ(pet->goals[0].p2, shelf->GetUniqueID());
    // A pet whose target is itself has nothing to run from, so no draw is queued and the goal must
    // end without a plan.
    drive.Start(kGoalRunAwayFromSprite, pet, pet, {1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "done");

    // Sleeping where it stands: settling, or asleep at once.
    drive.Start(kGoalSleep, pet, pet, {0, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "metascript 0");
    EXPECT_EQ(pet->goals[0].plan.a1, 350);
    drive.Start(kGoalSleep, pet, pet, {1, 1, 4});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "metascript 1");
    EXPECT_EQ(
        (std::array<int, 3>{pet->goals[0].plan.a1, pet->goals[0].plan.a2, pet->goals[0].plan.a3}),
        (std::array<int, 3>{354, 0, 4}));

    // Mischief with nothing naughty to do ends at once rather than run no plan.
    for (auto& behavior : pet->kiboInfo.behaviors)
        behavior[4] = 0; // the naughty flag: no record is naughty
    drive.Start(kGoalNaughty, pet, pet, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "done");
    EXPECT_TRUE(pet->goals[0].noResume);
}

// The ball is moved by hand between the plans, as the plans would have moved it. Each success
// starts the goal anew, and the handler looks at the new place: out of the container leads to a
// pick-up, in the mouth to chewing. A success in stage 2 ends the goal.
TEST_F(GoalHandlers, FetchFirstSwatsOutPicksUpThenRunsTheOwnPlan) {
    drive.Put(ball, Place::Container);
    drive.Start(kGoalChewOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "swatSprite 0");
    drive.Put(ball, Place::Free);
    EXPECT_EQ(drive.End(true), "pickUpSprite 1");
    drive.Put(ball, Place::Held);
    EXPECT_EQ(drive.End(true), "chewOnSprite 2");
    EXPECT_EQ(drive.End(true), "done");

    drive.Put(ball, Place::Held);
    // Spraying has no second try: the same failure that would make chewing start again ends this
    // goal at once.
    drive.Start(kGoalSpraySprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.End(false), "done");
}

TEST_F(GoalHandlers, RetryEndsAtTheFourthFailureOrOnceTheToyIsPutAway) {
    drive.Put(ball, Place::Free);
    drive.Start(kGoalChewOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // Each failure raises the count of tries and starts the goal anew with the same pick-up. The
    // stage stays at 1, so only the fourth End shows that the count was kept between the plans.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(drive.End(false), "pickUpSprite 1") << "failure " << i;
    EXPECT_EQ(drive.End(false), "done");

    drive.Start(kGoalChewOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // The ball goes into the container after the plan was chosen. Put there before HandleNew, it
    // would lead to a swat, and the test at the plan's end would not be reached on this first
    // failure.
    drive.Put(ball, Place::Container);
    EXPECT_EQ(drive.End(false), "done");

    // Climbing and sitting retry without the container test; a sit that failed in its
    // first step, and a climb with p1 1, end at once.
    drive.Put(ball, Place::Container);
    drive.Start(kGoalClimbWall, pet, pet, {0, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.End(false), "climbWall 0");
    drive.Start(kGoalClimbWall, pet, pet, {1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.End(false), "done");
    drive.Start(kGoalSitOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // The step index stands for how far the plan had come: 7 is past the first step and earns a
    // retry, 3 is not. It is written again below because End has replaced the plan record while
    // choosing the retry.
    pet->goals[0].plan.stepIndex = 7;
    EXPECT_EQ(drive.End(false), "sitOnSprite 0");
    pet->goals[0].plan.stepIndex = 3;
    EXPECT_EQ(drive.End(false), "done");
}

TEST_F(GoalHandlers, EatingFindsFoodGivesUpAfterThreeFruitlessRoundsAndEndsWithoutFood) {
    // A thing whose value 9 is zero does not count as food, so with the treat's cleared the bowl
    // is the food left to find. The goal starts with the pet itself as target, which means no food
    // is in mind yet.
    treat->SetAdjValue(static_cast<EAdj>(9), 0);
    bowl->SetGrabable(true); // a bowl the user could move: not put away
    drive.Start(kGoalEat, pet, pet, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "eatDrinkFromBowl 3");
    EXPECT_EQ(pet->goals[0].target.Get(), bowl);
    // The handler has to put the found bowl into the plan as well as into the goal, since the
    // plan's target was copied from the goal before the search.
    EXPECT_EQ(pet->goals[0].plan.target.Get(), bowl);

    pet->meetsFinickiness = false;
    // The same bowl now leads to a snub, in stage 4 instead of 3, because the food does not meet
    // the pet's taste.
    drive.Start(kGoalEat, bowl, bowl, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "snubSprite 4");
    EXPECT_TRUE(pet->goals[0].noResume);
    pet->meetsFinickiness = true;

    drive.Put(ball, Place::Free);
    drive.Start(kGoalEat, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // The first two failures pick the ball up again; the third brings tries to 3 and plays script
    // 380 instead. When that script ends, a draw decides: 50 begins another round, 49 gives up.
    EXPECT_EQ(drive.End(false), "pickUpSprite 1");
    EXPECT_EQ(drive.End(false), "pickUpSprite 1");
    EXPECT_EQ(drive.End(false), "metascript 1");
    EXPECT_EQ(pet->goals[0].plan.a1, 380);
    Draw({50});
    EXPECT_EQ(drive.End(true), "pickUpSprite 1"); // not yet: tries start again
    // The new round starts with tries at 1, not 0.
    EXPECT_EQ(pet->goals[0].tries, 1);
    // Starting with tries 3 leads to script 380 directly, so the other side of the draw is tested
    // without repeating the failures.
    drive.Start(kGoalEat, ball, ball, {-1, -1, -1}, 0, 3);
    drive.HandleNew();
    Draw({49});
    EXPECT_EQ(drive.End(true), "done");
    drive.Start(kGoalEat, ball, ball, {-1, -1, -1});
    drive.Put(ball, Place::Held);
    drive.HandleNew();
    EXPECT_EQ(drive.End(true), "done");

    // With neither treat nor bowl counting as food, the search finds nothing and the goal ends
    // instead of running a plan without a target.
    bowl->SetAdjValue(static_cast<EAdj>(9), 0);
    drive.Start(kGoalEat, pet, pet, {-1, -1, -1});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "done");
}

// A wish to eat with no food in mind finds the food that another wish (for a treat, which is
// never merged by kind) already aims at: one goal is left, not two on the same food.
TEST_F(GoalHandlers, EatingFoodAnotherWishAimsAtLeavesOneGoal) {
    treat->SetAdjValue(static_cast<EAdj>(9), 0);
    bowl->SetGrabable(true);
    drive.Start(kGoalEat, pet, pet, {-1, -1, -1});
    // The rival goal sits in slot 2 with an unrelated one between, so the test also shows that
    // removing it leaves its neighbour in place. Both are written after Start, which clears every
    // slot.
    PetGoalType& other = pet->goals[2];
    other.name = kGoalEat;
    other.priority = 60;
    other.target = bowl;
    other.status = kGoalSuspended;
    pet->goals[1].name = kGoalGroom;
    pet->goals[1].priority = 70;
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "eatDrinkFromBowl 3");
    int onTheBowl = 0;
    for (const PetGoalType& goal : pet->goals)
        onTheBowl += goal.name == kGoalEat && goal.target.Get() == bowl;
    EXPECT_EQ(onTheBowl, 1);
    EXPECT_EQ(pet->goals[1].name, kGoalGroom);
    EXPECT_EQ(pet->goals[2].name, kGoalNone);
}

// A screen-saver pet's new wish to bring a prop never picks the prop another such wish is
// after, whatever the draw: the two would be one goal.
TEST_F(GoalHandlers, BringingAPropPassesOverThePropAnotherWishIsAfter) {
    // Eight draws in a row cover different picks of the random choice, so the ball is not missed
    // by luck alone.
    for (int draw = 0; draw < 8; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        drive.Start(kGoalSSBringProp, pet, pet, {0, -1, -1});
        PetGoalType& other = pet->goals[1];
        other.name = kGoalSSBringProp;
        other.priority = 99;
        other.target = ball;
        other.status = kGoalSuspended;
        Draw({draw});
        drive.HandleNew();
        EXPECT_NE(pet->goals[0].target.Get(), ball);
        // A null target would also differ from the ball, so this makes sure that a prop was really
        // found.
        EXPECT_NE(pet->goals[0].target.Get(), nullptr);
    }
}

TEST_F(GoalHandlers, SleepWakesByEnergyAndAlwaysAboveNinety) {
    struct Case {
        const char* what;
        int energy;
        std::vector<int> draws;
        std::string next;
    };
    // The pet counts as tired when its energy is below this answer. Energy 59 is below 60 and lets
    // a draw decide, 49 waking it and 50 not; energy 90 is not, so no draw is made. At 91 it wakes
    // without a draw.
    pet->biorhythmAnswers[kDriveLiveliness] = 60;
    const std::vector<Case> cases = {
        {"above 90 always wakes", 91, {}, "metascript 2"},
        {"at 90 a rested pet stays asleep", 90, {}, "metascript 1"},
        {"tired but not drawn", 59, {50}, "metascript 1"},
        {"tired and drawn", 59, {49}, "metascript 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pet->drives[kDriveEnergy].SetVal(c.energy);
        // The second parameter, 1, skips settling, so each case begins in stage 1, asleep. The
        // draws are queued after HandleNew, so that they are left for the decision on waking.
        drive.Start(kGoalSleep, pet, pet, {0, 1, -1});
        drive.HandleNew();
        platform::QueueRandResults(c.draws);
        EXPECT_EQ(drive.End(true), c.next);
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
    // Goes on with the goal the last case left behind, in which the pet has just woken in stage 2;
    // ending that script ends the sleep. A new last row must therefore also wake the pet.
    EXPECT_EQ(drive.End(true), "done");
    // Settling down moves on to sleep 60 times in 100 for a dog.
    drive.Start(kGoalSleep, pet, pet, {0, -1, -1});
    drive.HandleNew();
    Draw({60});
    EXPECT_EQ(drive.End(true), "metascript 0");
    Draw({59});
    EXPECT_EQ(drive.End(true), "metascript 1");
}

TEST_F(GoalHandlers, PlayTugRideAndTrainEndAsTheirPlansReport) {
    // Play: a swat starts anew, play with the captured toy ends with a throw.
    drive.Put(ball, Place::Free);
    drive.Start(kGoalPlayWithSprite, ball, ball, {-1, -1, -1});
    Draw({0});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "swatSprite 1");
    drive.Put(ball, Place::Held);
    // With the toy in the mouth the first draw decides between playing and bringing it elsewhere,
    // below 50 meaning play. Playing then takes a second draw, so two must be queued.
    Draw({0, 0});
    EXPECT_EQ(drive.End(true), "playWithCapturedSprite 2");
    EXPECT_EQ(drive.End(true), "done");

    // Tug: picking up starts anew; a failed tug goes on while the user still holds the toy.
    drive.Put(ball, Place::Free);
    drive.Start(kGoalTugOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // The toy is in the user's hand when the pick-up ends, so the goal moves on to the tug. A
    // failed tug asks again who holds the toy: the cursor means another tug, a free toy ends the
    // goal.
    drive.Put(ball, Place::Cursor);
    EXPECT_EQ(drive.End(true), "tugOnSprite 2");
    EXPECT_EQ(drive.End(false), "tugOnSprite 2");
    drive.Put(ball, Place::Free);
    EXPECT_EQ(drive.End(false), "done");

    // Ride: half of the first failures swat the toy once.
    drive.Start(kGoalRideOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // A draw below 50 turns the first failure into a swat and counts a try. The failure after that
    // ends the goal with no further draw, so none is queued for it.
    Draw({49});
    EXPECT_EQ(drive.End(false), "swatSprite 0");
    EXPECT_EQ(drive.End(false), "done");
    drive.Start(kGoalRideOnSprite, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    Draw({50});
    EXPECT_EQ(drive.End(false), "done");

    // Training: the trick found, its way to start, again, praise; over once the treat is let go.
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    // Training goes on only while the cursor holds the treat, so the treat must be grabbed before
    // the first wait ends.
    treat->SetGrabbing(cursor, nullptr);
    pet->kiboInfo.trainConfusionLevel = 0;
    drive.Start(kGoalTrainTricks, treat, cursor, {4, 5, kPlanTrickPerformLeftOrRight});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "trickPreWait 0");
    EXPECT_EQ(drive.End(true), "trickPerformLeftOrRight 1");
    // The test plays the trick's part here by writing what it would report: a toy in targetSprite
    // and a 2 in a3, which sends the pet to pick that toy up in stage 3. Success there returns to
    // the trick in stage 1.
    pet->targetSprite = ball;
    pet->goals[0].plan.a3 = 2;
    EXPECT_EQ(drive.End(true), "pickUpSprite 3");
    EXPECT_EQ(pet->goals[0].plan.target.Get(), ball);
    EXPECT_EQ(drive.End(true), "trickPerformLeftOrRight 1");
    pet->targetSprite = ball;
    // A 3 leads to the trick once more in stage 4, with the 3 handed on to the new plan. After
    // that the pet waits for the next command.
    pet->goals[0].plan.a3 = 3;
    EXPECT_EQ(drive.End(true), "trickPerformLeftOrRight 4");
    EXPECT_EQ(pet->goals[0].plan.a3, 3);
    EXPECT_EQ(drive.End(true), "trickPreWait 0");
    EXPECT_EQ(pet->goals[0].plan.a1, 1); // the second wait
    // With a confusion level of 1, a draw of 89 leads from the trick to a script in stage 5, and
    // the level falls back to 0. Training is not over then: the end of that script leads to
    // another wait.
    pet->kiboInfo.trainConfusionLevel = 1;
    EXPECT_EQ(drive.End(true), "trickPerformLeftOrRight 1");
    Draw({89});
    EXPECT_EQ(drive.End(true), "metascript 5");
    EXPECT_EQ(pet->kiboInfo.trainConfusionLevel, 0);
    EXPECT_EQ(pet->pendingTrickAlternative, -1);
    EXPECT_EQ(drive.End(true), "trickPreWait 0");
    EXPECT_EQ(drive.End(true), "trickPerformLeftOrRight 1");
    pet->goals[0].plan.a3 = 0; // the trick found no way to start
    EXPECT_EQ(drive.End(true), "done");
    drive.Start(kGoalTrainTricks, treat, cursor, {4, 5, kPlanTrickPerformLeftOrRight});
    drive.HandleNew();
    // The treat is let go while the wait is under way, so even a wait that succeeds must end the
    // goal.
    treat->SetGrabbing(nullptr, nullptr);
    EXPECT_EQ(drive.End(true), "done");
}

TEST_F(GoalHandlers, FollowUpGoalsTakeSlotZero) {
    drive.Start(kGoalEmotional, pet, pet, {382, 0, -1});
    drive.HandleNew();
    // The handler has already passed 382 and 0 to the plan and then cleared the goal's parameters.
    // The plan can write a follow-up goal there, its name in p1 and its argument in p2, and old
    // values cannot be mistaken for one.
    EXPECT_EQ((std::array<int, 3>{pet->goals[0].p1, pet->goals[0].p2, pet->goals[0].p3}),
              (std::array<int, 3>{-1, -1, -1}));
    pet->goals[0].p1 = kGoalGroom; // written by the plan
    pet->goals[0].p2 = 7;
    EXPECT_EQ(drive.End(true), "replaced");
    // The done goal is replaced (it is not worth resuming); a pause may come first.
    EXPECT_EQ(pet->GetCurrentGoalOf(kGoalEmotional, nullptr, nullptr, 0), nullptr);
    // The goal is looked up by name, target and priority and not read from slot 0, because a pause
    // may stand there first. The 7 written to p2 has become the new goal's p1.
    const PetGoalType* groom = pet->GetCurrentGoalOf(kGoalGroom, pet, pet, 98);
    ASSERT_NE(groom, nullptr);
    EXPECT_EQ(groom->p1, 7);
    EXPECT_EQ(groom->status, kGoalNew);

    drive.Put(ball, Place::Free);
    drive.Start(kGoalStealToy, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // A theft that fails while the toy is free turns into chewing on that toy. The new goal takes
    // slot 0 and pushes the finished one to slot 1.
    EXPECT_EQ(drive.End(false), "replaced");
    EXPECT_EQ(pet->goals[0].name, kGoalChewOnSprite);
    EXPECT_EQ(pet->goals[0].target.Get(), ball);
    EXPECT_EQ(pet->goals[1].name, kGoalStealToy);
    EXPECT_EQ(pet->goals[1].status, kGoalDone);

    drive.Start(kGoalStealToy, ball, ball, {-1, -1, -1});
    drive.HandleNew();
    // With the toy in the user's hand the failed theft has no follow-up, so the goal just ends.
    drive.Put(ball, Place::Cursor);
    EXPECT_EQ(drive.End(false), "done");
}

// Two pets: the fights' roles, and the face-to-face invitations.
class PairedGoals : public ::testing::Test, protected MindScene<> {
protected:
    // The cat chooses no goals of its own, so its slots hold exactly what a test writes there. Its
    // events are emptied so that later counts cover only the invitations sent by the handler under
    // test.
    PairedGoals() {
        cat = world.AddPet<TestBreedSprite>(kTypeCat, "Tom", XTPoint<int>(700, 400));
        cat->goalProcessing = false;
        cat->pushedEvents.clear();
    }
    TestBreedSprite* cat = nullptr;
    HandlerDriver<MindScene<>> drive{*this};
};

TEST_F(PairedGoals, TheSecondOfTwoFightersInOneRoleGivesUp) {
    for (PetGoalName fight : {kGoalCatFight, kGoalWrestlePet}) {
        SCOPED_TRACE(PetGoalNameText(fight));
        // The cat already takes role 1 in the same fight. The pet must give up when it wants role
        // 1 too, and may begin its ambush in role 0.
        cat->goals[0] = PetGoalType();
        cat->goals[0].name = fight;
        cat->goals[0].p1 = 1;
        drive.Start(fight, cat, pet, {1, -1, -1});
        drive.HandleNew();
        EXPECT_EQ(drive.Outcome(), "done");
        drive.Start(fight, cat, pet, {0, -1, -1});
        drive.HandleNew();
        EXPECT_EQ(drive.Outcome(), "ambushPet 0");
        EXPECT_EQ(drive.End(true), "done"); // the ambush came to no contact
    }
    drive.Start(kGoalCatFight, cat, pet, {0, -1, -1});
    drive.HandleNew();
    // A 1 in the plan's second argument reports that the ambush made contact; without it, as in
    // the loop above, a success still ends the goal. The fight then runs at priority 100 instead
    // of 98.
    pet->goals[0].plan.a2 = 1;
    EXPECT_EQ(drive.End(true), "catFight 1");
    EXPECT_EQ(pet->goals[0].priority, 100);
    // A lesser goal waits behind the fight. When the fight ends, the priority returns to 98, the
    // pet grooms with script 337, and the waiting goal must be gone. Wrestling, below, ends
    // without such grooming.
    pet->goals[1].name = kGoalIdle;
    pet->goals[1].priority = 50;
    EXPECT_EQ(drive.End(true), "metascript 2");
    EXPECT_EQ(pet->goals[0].plan.a1, 337);
    EXPECT_EQ(pet->goals[0].priority, 98);
    EXPECT_EQ(pet->goals[1].name, kGoalNone);
    EXPECT_EQ(drive.End(true), "done");

    drive.Start(kGoalWrestlePet, cat, pet, {0, -1, -1});
    drive.HandleNew();
    pet->goals[0].plan.a2 = 1;
    EXPECT_EQ(drive.End(true), "wrestlePet 1");
    EXPECT_EQ(drive.End(true), "done");
}

TEST_F(PairedGoals, FaceToFaceInvitesTheOtherUnlessBothApproach) {
    drive.Start(kGoalFaceToFace, cat, cat, {1, kPlanMaltoscript, 312});
    drive.HandleNew();
    EXPECT_EQ(drive.Outcome(), "getFaceToFace 0");
    // The distance to keep is asked of the script that will be played, here 312, and travels in
    // the plan's third argument.
    EXPECT_EQ(pet->goals[0].plan.a3, pet->GetMaltoDistanceReq(312));
    ASSERT_EQ(cat->pushedEvents.size(), 1u);
    EXPECT_EQ(cat->pushedEvents[0].name, kEventInviteTalk);
    EXPECT_EQ(cat->pushedEvents[0].subject, pet);

    // Face to face: the talk, the listening that goes with it, and familiarity once in 12 hours.
    AttitudeType* attitude = pet->GetAttitudeTowardsSprite(cat, true);
    ASSERT_NE(attitude, nullptr);
    // The last meeting is set back 13 hours, past the limit of 12, so reaching the other pet
    // raises familiarity by 20, from 10 to 30.
    attitude->familiarity = 10;
    attitude->time -= 13 * 3600;
    EXPECT_EQ(drive.End(true), "maltoscript 1");
    EXPECT_EQ(pet->goals[0].plan.a1, 312);
    EXPECT_EQ(pet->goals[0].plan.a2, pet->GetDefaultListenScriptFromTalk(312));
    EXPECT_TRUE(pet->goals[0].noResume);
    EXPECT_EQ(attitude->familiarity, 30);
    // Plays the meeting a second time by setting the stages by hand. It falls within 12 hours of
    // the first, so familiarity must stay at 30 instead of rising to 50.
    pet->goals[0].stage = 0;
    drive.HandleNew();
    pet->goals[0].stage = 1;
    drive.HandleNew();
    EXPECT_EQ(attitude->familiarity, 30);
    EXPECT_EQ(drive.End(true), "done");

    // Both approach: this one gives way and waits without inviting.
    cat->pushedEvents.clear();
    // The cat is already approaching with p1 1. The pet's own goal is changed to match: p1 drops
    // to 0 and its script is forgotten, so that it takes up the cat's talk instead of its own.
    cat->goals[0] = PetGoalType();
    cat->goals[0].name = kGoalFaceToFace;
    cat->goals[0].p1 = 1;
    drive.Start(kGoalFaceToFace, cat, cat, {1, kPlanMaltoscript, 312});
    drive.HandleNew();
    EXPECT_EQ(pet->goals[0].p1, 0);
    EXPECT_EQ(pet->goals[0].p3, -1);
    EXPECT_EQ(pet->goals[0].plan.a1, 0);
    EXPECT_TRUE(cat->pushedEvents.empty());
    // Listening to the other's talk.
    cat->maltoActions[0] = 280;
    pet->goals[0].stage = 1;
    drive.HandleNew();
    EXPECT_EQ(pet->goals[0].plan.a1, 280);
}

} // namespace
