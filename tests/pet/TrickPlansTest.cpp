// The trick and naughty plans, run step by step through verbs that record their calls and
// report as each case asks, and the prop searches the tricks start from.

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Step reports go straight to the active plan; the end of a plan is recorded and ends it.
class TrickBreed : public TestBreedSprite {
public:
    // A verb that reports during its own call re-enters UpdatePlan from inside it, so one call of
    // Run can carry a plan through several steps, or to its end, before it returns.
    void SetPlanStepStatus(PetPlanStatus status) override {
        goals[0].plan.control = status;
        UpdatePlan(&goals[0].plan);
    }
    // Only the plan's type is cleared. Its other fields and the goal around it stay as the plan
    // left them, so a case can still read a3, a4 or p1 to p3 after the end. RunToTheEnd stops on
    // kPlanNone.
    void PlanSuccess() override {
        Record("PlanSuccess");
        goals[0].plan.type = kPlanNone;
    }
    void PlanFailure() override {
        Record("PlanFailure");
        goals[0].plan.type = kPlanNone;
    }
    void PrintOutGoals() override {}
    OrboSprite* GetFavoriteToy() override { return favourite; }
    // The fixed answer holds for the pet itself; another sprite still gets the real rotation.
    // Being optional, it lets 0 be a scripted rotation and not a sign that nothing is set.
    int GetSpriteRotation1(OrboSprite* sprite) override {
        return sprite == this && rotationAnswer ? *rotationAnswer
                                                : PetSprite::GetSpriteRotation1(sprite);
    }
    OrboSprite* favourite = nullptr;
    std::optional<int> rotationAnswer;
};

// Each pair is an adjective's number and its value. kBall has 21 and 22 at 100 while kBouncy has
// only 22, so the searches can rank one above the other; kPlain has neither.
const Adjectives kBall = {{0, 3}, {21, 100}, {22, 100}};
const Adjectives kBouncy = {{0, 3}, {22, 100}};
const Adjectives kChew = {{0, 3}, {16, 20}};
const Adjectives kPlain = {{0, 3}};

// The cases' set-up lambdas use the fixture's helpers, so they are public.
class TrickPlans : public ::testing::Test {
public:
    // The treat is a grabable toy lying out, so it counts for a prop search or a toy count just as
    // the toys a case makes do. Cases that need an empty desktop move it to limbo or delete it
    // first.
    TrickPlans() {
        pet = world.AddPet<TrickBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        pet->scriptVerbs = true;
        treat = world.AddToy("Treat", XTRect<int>(380, 250, 400, 270), {{0, 3}, {1, 21}, {5, 7}});
        treat->SetGrabable(true);
        banner.GetTips().Append(Banner());
        for (int i = 0; i < BannerSprite::kTrainingTips; ++i)
            banner.SetTrainingTip(i, 0);
    }
    // The queue of random results belongs to the platform code and not to the fixture, so results
    // a test leaves unused would otherwise be drawn by the next test.
    ~TrickPlans() override { platform::ClearQueuedRandResults(); }

    // Overwrites the whole first goal, so nothing of an earlier case's plan carries over, and
    // empties the call record. It does not run the plan. The returned reference points into the
    // pet's goal slot, so it shows what a later Run writes there.
    PetPlanType& Start(PetPlanName type, int a1, int a2, int a3, OrboSprite* target,
                       OrboSprite* second) {
        PetGoalType& goal = pet->goals[0];
        goal = PetGoalType();
        goal.name = kGoalTrainTricks;
        goal.plan.type = type;
        goal.plan.a1 = a1;
        goal.plan.a2 = a2;
        goal.plan.a3 = a3;
        goal.plan.target = target;
        goal.plan.second = second;
        pet->calls.clear();
        return goal.plan;
    }
    // Runs the active plan for a frame; what it called.
    Calls Run() {
        // The result is everything recorded since the record was last cleared, not just this
        // frame's calls. A test that looks at a second frame alone must clear pet->calls in
        // between.
        pet->UpdatePlan(&pet->goals[0].plan);
        return pet->calls;
    }
    // A toy the user could pick up, lying on the desktop; made lists it.
    OrboSprite* Toy(const char* name, const Adjectives& adjectives, int x = 600) {
        // Toys are 20 by 20 with their top at 500, and share one spot unless x is given. They are
        // made grabable because a search passes over a toy that is not, as the "Stuck" case shows.
        OrboSprite* toy = world.AddToy(name, XTRect<int>(x, 500, x + 20, 520), adjectives);
        toy->SetGrabable(true);
        made.push_back(toy);
        return toy;
    }
    // Deletes the toys made since the last call.
    void ClearMade() {
        // A test that deletes one of these toys itself must also empty made before this runs, or
        // the toy would be deleted twice.
        for (OrboSprite* toy : made)
            world.Delete(toy);
        made.clear();
    }
    // Runs the plan, reporting each step's success until it ends (or frames run out).
    Calls RunToTheEnd(int frames = 40) {
        // The first Run starts the opening step, and each report then finishes one step and starts
        // the next. The limit of 40 reports turns a plan that never ends into a failed comparison
        // instead of a hang.
        Run();
        for (int i = 0; i < frames && pet->goals[0].plan.type != kPlanNone; ++i)
            pet->SetPlanStepStatus(kPlanStepSucceeded);
        return pet->calls;
    }
    // The toy goes through Toy first, so it is grabable and listed in made, and only then moves to
    // the shelf.
    OrboSprite* Shelved(const char* name, const Adjectives& adjectives) {
        OrboSprite* toy = Toy(name, adjectives);
        toy->SetParent(world.shelf);
        return toy;
    }
    void Hold(OrboSprite* toy) {
        pet->SetControlSprite(toy, kShiftOtherCarried, kStackOnBall, pet->MapFromUBall(3), 0);
    }

    // Declared first, so it is destroyed after the banner and the lists below. The sprite pointers
    // refer to sprites made through the world; the fixture deletes them only by way of
    // world.Delete.
    PetWorld world;
    BannerSprite banner;
    TrickBreed* pet = nullptr;
    OrboSprite* treat = nullptr;
    std::vector<OrboSprite*> made;
};

// ---- the prop searches ----------------------------------------------------------------------

TEST_F(TrickPlans, PropSearchesPreferTheDesktopThenTheShelf) {
    using Find = OrboSprite* (PetSprite::*)();
    const struct {
        const char* what;
        Find find;
        std::function<OrboSprite*(TrickPlans&)> stage; // sets the stage; the expected answer
    } cases[] = {
        {"bouncy: a ball beats a bouncy toy", &PetSprite::FindABouncyBallishProp,
         [](TrickPlans& t) {
             // The bouncy toy is made before the ball and still loses, so the answer cannot come
             // from taking the first toy made.
             t.Toy("Bouncy", kBouncy, 100);
             return t.Toy("Ball", kBall, 200);
         }},
        {"bouncy: any toy out beats a ball in the shelf", &PetSprite::FindABouncyBallishProp,
         [](TrickPlans& t) {
             t.Shelved("Shelved ball", kBall);
             return t.Toy("Plain", kPlain);
         }},
        {"bouncy: the shelf when nothing lies out", &PetSprite::FindABouncyBallishProp,
         [](TrickPlans& t) { return t.Shelved("Shelved ball", kBall); }},
        {"bouncy: not from a strong container", &PetSprite::FindABouncyBallishProp,
         [](TrickPlans& t) -> OrboSprite* {
             // Undoes the grabable flag that Toy set. The shelf then holds the right kind of toy,
             // but one that can't be taken out, and the search must come back empty.
             t.Shelved("Stuck", kBall)->SetGrabable(false);
             return nullptr;
         }},
        {"fetch: the favourite toy out first", &PetSprite::FindAFetchProp,
         [](TrickPlans& t) {
             t.Toy("Ball", kBall, 100);
             return t.pet->favourite = t.Toy("Favourite", kPlain, 200);
         }},
        {"fetch: a chew toy before any toy", &PetSprite::FindAFetchProp,
         [](TrickPlans& t) { return t.Toy("Chew", kChew); }},
        {"fetch: the favourite wherever it is before the shelf", &PetSprite::FindAFetchProp,
         [](TrickPlans& t) {
             t.Shelved("Shelved", kPlain);
             OrboSprite* favourite = t.Toy("Favourite", kPlain);
             // In limbo the favourite is neither on the desktop nor in the shelf, so only a step
             // that asks for the favourite itself can find it ahead of the shelved toy.
             favourite->SetParent(t.world.limbo);
             return t.pet->favourite = favourite;
         }},
        {"food: edible out before edible in the shelf", &PetSprite::FindAFoodProp,
         [](TrickPlans& t) {
             t.Shelved("Shelved food", {{0, 3}, {9, 100}});
             t.Toy("Half food", {{0, 3}, {9, 60}}, 100);
             return t.Toy("Food", {{0, 3}, {9, 100}}, 200);
         }},
        {"food: fully edible in the shelf before half edible out", &PetSprite::FindAFoodProp,
         [](TrickPlans& t) {
             // Together with the case above, this shows that full edibility outranks place: 100 in
             // the shelf beats 60 on the desktop, while between two toys of 100 the one lying out
             // wins.
             t.Toy("Half food", {{0, 3}, {9, 60}});
             return t.Shelved("Shelved food", {{0, 3}, {9, 100}});
         }},
        {"food: none below 50", &PetSprite::FindAFoodProp,
         [](TrickPlans& t) -> OrboSprite* {
             // One below the limit of 50, so the toy is refused although nothing else is on offer.
             t.Toy("Scrap", {{0, 3}, {9, 49}});
             return nullptr;
         }},
    };
    // Left on the desktop, the treat would be "any toy out" and would win the cases that expect a
    // shelved toy or none.
    treat->SetParent(world.limbo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stage must be set before the search runs, so the two stay in separate statements.
        // The lambda both builds the scene and names the toy the search should return.
        OrboSprite* expected = c.stage(*this);
        EXPECT_EQ((pet->*c.find)(), expected);
        // Cleared before the toys go, since the favourite is often one of them and the pointer
        // would otherwise outlive it into the next case.
        pet->favourite = nullptr;
        ClearMade();
    }
}

TEST_F(TrickPlans, ABouncyPropNearASpriteOverlapsItsGrownRectangle) {
    OrboSprite* near = Toy("Near", kPlain, 640); // 20 right of the ball's right edge
    OrboSprite* far = Toy("Far", kPlain, 641);
    // The ball spans x 600 to 620. Far now starts at 662, a gap of 42, and near is moved below to
    // 639, a gap of 19, so the grown rectangle has to reach the one and miss the other.
    far->SetDrawRect(XTRect<int>(641 + 21, 500, 661 + 21, 520), false);
    OrboSprite* ball = Toy("Ball", kBall, 600);
    near->SetDrawRect(XTRect<int>(639, 500, 659, 520), false);
    EXPECT_EQ(pet->FindBouncyBallishPropNearSprite(ball), near);
    // With near in the hand the answer becomes null. That shows three things at once: a held toy
    // does not count, far is out of reach, and the ball is not its own neighbour.
    near->SetGrabbing(world.cursor, nullptr);
    EXPECT_EQ(pet->FindBouncyBallishPropNearSprite(ball), nullptr);
    EXPECT_EQ(pet->FindBouncyBallishPropNearSprite(nullptr), nullptr);
}

// ---- the check run --------------------------------------------------------------------------

TEST_F(TrickPlans, TheCheckRunPicksThePropAndSaysHowTheTrickCanStart) {
    // Started with a3 at 0, a trick plan only looks for its prop and writes back how it can begin.
    // In these cases 1 goes with a prop in the shelf, 2 with a toy that must first be fetched or
    // picked up, and 3 with a trick that can start at once.
    const struct {
        const char* what;
        PetPlanName plan;
        std::function<OrboSprite*(TrickPlans&)> prop; // the stage; the expected prop
        // When set, the prop's unique ID is passed as a2 and the plan must take that very sprite;
        // otherwise a2 is -1 and the plan searches by itself.
        bool byID;
        int a3; // -1: the plan fails
    } cases[] = {
        {"bounce on a ball out", kPlanTrickBounceOnSprite,
         [](TrickPlans& t) { return t.Toy("Ball", kBall); }, false, 3},
        {"bounce on a ball in the shelf", kPlanTrickBounceOnSprite,
         [](TrickPlans& t) {
             // Out of the way, because a toy lying out beats a ball in the shelf and the treat
             // would be picked instead.
             t.treat->SetParent(t.world.limbo);
             return t.Shelved("Ball", kBall);
         },
         false, 1},
        {"bounce on the sprite pointed at", kPlanTrickBounceOnSprite,
         [](TrickPlans& t) {
             // This ball would win the search, so choosing the plain toy proves that the ID comes
             // first.
             t.Toy("Ball", kBall);
             return t.Toy("Pointed", kPlain, 100);
         },
         true, 3},
        {"bounce with nothing about", kPlanTrickBounceOnSprite,
         [](TrickPlans& t) -> OrboSprite* {
             t.treat->SetParent(t.world.limbo);
             return nullptr;
         },
         false, -1},
        {"fetch a toy lying out", kPlanTrickFetchSprite,
         [](TrickPlans& t) { return t.Toy("Ball", kBall); }, false, 2},
        {"fetch the toy already held", kPlanTrickFetchSprite,
         [](TrickPlans& t) {
             OrboSprite* ball = t.Toy("Ball", kBall);
             // The same ball gives 2 when it lies out and 3 once it is held, since the step of
             // getting it is already done.
             t.Hold(ball);
             return ball;
         },
         false, 3},
        {"balance a ball lying out", kPlanTrickToyBalance,
         [](TrickPlans& t) { return t.Toy("Ball", kBall); }, false, 2},
        {"turn to the treat", kPlanTrickPerformLeftOrRight, [](TrickPlans& t) { return t.treat; },
         false, 3},
        {"an act for the treat", kPlanTrickPerformMetascript, [](TrickPlans& t) { return t.treat; },
         false, 3},
        {"slide on the wall for the treat", kPlanTrickSlideOnWall,
         [](TrickPlans& t) { return t.treat; }, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrboSprite* prop = c.prop(*this);
        // Comes after the stage is set because it needs the prop's ID. The case that expects no
        // prop has byID false, so the null pointer is never followed.
        PetPlanType& plan =
            Start(c.plan, 408, c.byID ? prop->GetUniqueID() : -1, 0, treat, world.cursor);
        // Several cases in a row expect the treat. Without this reset, a plan that set no target
        // at all would pass on the value left by the case before.
        pet->targetSprite = nullptr;
        const Calls calls = Run();
        if (c.a3 == -1) {
            EXPECT_EQ(calls, Calls{"PlanFailure"});
        } else {
            EXPECT_EQ(calls, Calls{"PlanSuccess"}); // no verb: the check only looks
            EXPECT_EQ(pet->targetSprite.Get(), prop);
            EXPECT_EQ(plan.a3, c.a3);
        }
        // Undoes what a stage may have changed: the treat returns to the desktop, and the pet lets
        // go of its toy before that toy is deleted.
        treat->SetParent(world.desktop);
        pet->SetControlSprite(nullptr, kShiftOtherCarried, kStackOnBall, -1, -1);
        ClearMade();
    }
}

// ---- the perform run ------------------------------------------------------------------------

TEST_F(TrickPlans, ThePerformRunCallsItsVerbsInOrder) {
    const struct {
        const char* what;
        PetPlanName plan;
        int a1, a2;
        // The first reports of a verb, by its name. Once a verb's queue is used up it reports in
        // the default way, so a single kPlanStepFailed makes the first jump miss and lets the
        // second land.
        std::map<std::string, std::deque<PetPlanStatus>> reports;
        // Runs after the ball is made and before the plan starts; null when the case needs no
        // extra set-up.
        std::function<void(TrickPlans&, OrboSprite*)> set;
        Calls calls;
    } cases[] = {
        {"bounce",
         kPlanTrickBounceOnSprite,
         437,
         -1,
         {},
         nullptr,
         {"LocomoteToSprite1 Ball", "SkidorJumpDockToSprite2 Ball 71", "PlayUAction4 437 Ball",
          "DetachSprites", "PlanSuccess"}},
        {"bounce: a missed jump walks again",
         kPlanTrickBounceOnSprite,
         437,
         -1,
         {{"SkidorJumpDockToSprite2", {kPlanStepFailed}}},
         nullptr,
         {"LocomoteToSprite1 Ball", "SkidorJumpDockToSprite2 Ball 71", "LocomoteToSprite1 Ball",
          "SkidorJumpDockToSprite2 Ball 71", "PlayUAction4 437 Ball", "DetachSprites",
          "PlanSuccess"}},
        {"bounce: a missed jump onto something too big ends it",
         kPlanTrickBounceOnSprite,
         437,
         -1,
         {{"SkidorJumpDockToSprite2", {kPlanStepFailed}}},
         [](TrickPlans&, OrboSprite* ball) { ball->SetAdjValue(kAdjSize, 100); },
         {"LocomoteToSprite1 Ball", "SkidorJumpDockToSprite2 Ball 71", "DetachSprites",
          "PlanSuccess"}},
        {"fetch: brought and dropped",
         kPlanTrickFetchSprite,
         -1,
         -1,
         {},
         [](TrickPlans& t, OrboSprite* ball) { t.Hold(ball); },
         {"LocomoteToSprite1 Cursor", "DropSprite2 68 none", "PlanSuccess"}},
        {"fetch: nothing to drop",
         kPlanTrickFetchSprite,
         -1,
         -1,
         {},
         nullptr,
         {"LocomoteToSprite1 Cursor", "PlanSuccess"}},
        {"a turn, then the act",
         kPlanTrickPerformLeftOrRight,
         435,
         64,
         {},
         [](TrickPlans&, OrboSprite*) { platform::QueueRandResults(std::vector<int>{16 + 33}); },
         {"LookAtSprite1 Ball", "BounceToRotation1 64", "LookAtSprite1 Ball",
          "PlayUAction4 435 Ball", "PlanSuccess"}},
        {"already turned: the act at once",
         kPlanTrickPerformLeftOrRight,
         430,
         16,
         {},
         nullptr,
         {"LookAtSprite1 Ball", "PlayUAction4 430 Ball", "PlanSuccess"}},
        {"an act",
         kPlanTrickPerformMetascript,
         408,
         -1,
         {},
         nullptr,
         {"LookAtSprite1 Ball", "PlayUAction4 408 Ball", "PlanSuccess"}},
        {"a balance",
         kPlanTrickToyBalance,
         439,
         -1,
         {},
         nullptr,
         {"DetachSprites", "AttachSprite Ball " + std::to_string(0), "PlayUAction4 439 Ball",
          "DetachSprites", "PlanSuccess"}},
        {"a slide straight up",
         kPlanTrickSlideOnWall,
         1,
         -1,
         {},
         nullptr,
         {"JumpToEdgeAndClimb2 5", "PlanSuccess"}},
        {"a slide on the left wall from afar",
         kPlanTrickSlideOnWall,
         3,
         -1,
         {},
         nullptr,
         {"LocomoteToSprite1 Utility 2", "BounceToRotation1 0", "JumpToEdgeAndClimb2 1",
          "PlanSuccess"}},
        {"a wall chosen by the way the pet faces",
         kPlanTrickSlideOnWall,
         0,
         -1,
         {},
         [](TrickPlans& t, OrboSprite*) {
             // With a1 at 0 the plan picks the wall itself. Standing at x 900 and facing -60, the
             // pet climbs with 2 and without a walk, whereas the case above, from x 400 with a1 at
             // 3, walks first and climbs with 1.
             t.world.PlaceOnStage(t.pet, XTPoint<int>(900, 400));
             t.pet->rotationAnswer = -60;
         },
         {"JumpToEdgeAndClimb2 2", "PlanSuccess"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrboSprite* ball = Toy("Ball", kBall);
        if (c.set)
            c.set(*this, ball);
        // Assigned whole, so reports an earlier case queued but did not use are gone.
        pet->verbReports = c.reports;
        // Here a3 is 3, which makes the plan perform instead of look. The ball is the prop, and
        // the cursor as second sprite is where a fetch carries it.
        Start(c.plan, c.a1, c.a2, 3, ball, world.cursor);
        // One call is enough for the whole sequence, because each verb reports within its own call
        // and so drives the plan on to the next step.
        Calls calls = Run();
        // The sphere a balance attaches to is the species' own.
        for (std::string& call : calls)
            if (call.rfind("AttachSprite ", 0) == 0)
                call = "AttachSprite Ball 0";
        EXPECT_EQ(calls, c.calls);
        // The fetch case leaves the pet holding the ball, so it lets go before ClearMade deletes
        // it. Unused random results are dropped too, or the next case would draw them.
        pet->SetControlSprite(nullptr, kShiftOtherCarried, kStackOnBall, -1, -1);
        ClearMade();
        platform::ClearQueuedRandResults();
    }
}

TEST_F(TrickPlans, APerformedTrickFailsWhenItsTargetIsTakenOrShelved) {
    const struct {
        const char* what;
        PetPlanName plan;
        // Acts between two frames, while the plan waits for its first verb to finish.
        std::function<void(TrickPlans&, OrboSprite*)> disturb;
        Calls calls;
    } cases[] = {
        {"the user takes the ball from a bounce",
         kPlanTrickBounceOnSprite,
         [](TrickPlans& t, OrboSprite* ball) { ball->SetGrabbing(t.world.cursor, nullptr); },
         {"DetachSprites", "PlanFailure"}},
        {"the ball is put in the shelf",
         kPlanTrickFetchSprite,
         [](TrickPlans& t, OrboSprite* ball) { ball->SetParent(t.world.shelf); },
         {"PlanFailure"}},
        {"another pet takes the ball from a balance",
         kPlanTrickToyBalance,
         [](TrickPlans& t, OrboSprite* ball) {
             // A pet takes a toy by making it its control sprite, whereas the user takes one
             // through SetGrabbing. The plan has to notice both. The bounce and the balance detach
             // before they fail; the fetch has nothing to undo.
             t.world.AddPet(kTypeCat, "Kit", XTPoint<int>(200, 300))
                 ->SetControlSprite(ball, kShiftOtherCarried, kStackOnBall, 3, 0);
         },
         {"DetachSprites", "PlanFailure"}},
        {"an act goes on while the user holds its target",
         kPlanTrickPerformMetascript,
         [](TrickPlans& t, OrboSprite* ball) { ball->SetGrabbing(t.world.cursor, nullptr); },
         {}},
    };
    // Verbs that stay running hold each plan at its current step. With the usual reports the plan
    // would be over before anything could disturb it.
    pet->defaultVerbReport = kPlanRunning;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrboSprite* ball = Toy("Ball", kBall);
        Start(c.plan, 408, -1, 3, ball, world.cursor);
        Run();
        // Drops the verbs of the first frame, so the comparison sees only how the plan answers the
        // disturbance.
        pet->calls.clear();
        c.disturb(*this, ball);
        EXPECT_EQ(Run(), c.calls);
        // The deleted ball is still listed in made, so ClearMade must not be called later in this
        // test.
        if (c.calls.empty())
            world.Delete(ball);
    }
}

TEST_F(TrickPlans, ASlideEndsWhenTheScreenChanges) {
    pet->defaultVerbReport = kPlanRunning;
    Start(kPlanTrickSlideOnWall, 1, -1, 3, treat, world.cursor);
    EXPECT_EQ(Run(), Calls{"JumpToEdgeAndClimb2 5"});
    pet->calls.clear();
    // A quiet frame with the climb still running calls nothing and does not end the plan. The
    // failure below can therefore only come from the changed stage rectangle.
    EXPECT_EQ(Run(), Calls{});
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, 800, 600);
    EXPECT_EQ(Run(), Calls{"PlanFailure"});
}

// ---- waiting for a gesture -----------------------------------------------------------------

class Waiting : public TrickPlans {
protected:
    // Tricks are indexed by flavour, gesture and alternative, and the last value of an entry is
    // its strength. In both rows the first alternative has 100 and the others 0. Gesture 3 leads
    // to the turn, and gesture 0, used when no gesture came, to the fetch. The pending trick sits
    // under gesture 1, so its strength can be watched apart from the new choice.
    Waiting() {
        treat->SetGrabbing(world.cursor, nullptr);
        pet->kiboInfo.tricks[7][3][0] = {kPlanTrickPerformLeftOrRight, 430, -1, 64, 100};
        pet->kiboInfo.tricks[7][3][1] = {kPlanTrickPerformLeftOrRight, 432, -1, 64, 0};
        pet->kiboInfo.tricks[7][3][2] = {kPlanTrickPerformLeftOrRight, 434, -1, 64, 0};
        pet->kiboInfo.tricks[7][0][0] = {kPlanTrickFetchSprite, -1, -1, -1, 100};
        pet->kiboInfo.tricks[7][0][1] = {kPlanTrickFetchSprite, -1, -1, -1, 0};
        pet->kiboInfo.tricks[7][0][2] = {kPlanTrickFetchSprite, -1, -1, -1, 0};
        Pending(2, 50);
    }
    // A trick the pet chose before, at a strength.
    void Pending(int alternative, int strength) {
        pet->pendingTrickFlavour = 7;
        pet->pendingTrickGesture = 1;
        pet->pendingTrickAlternative = alternative;
        pet->kiboInfo.tricks[7][1][alternative].strength = strength;
    }
    // Reads alternative 2 of gesture 1, which matches the pending trick only as the constructor
    // set it. It deliberately ignores the pet's current pending fields, since the plan moves those
    // on to the newly chosen trick.
    int PendingStrength() const { return pet->kiboInfo.tricks[7][1][2].strength; }
    // The plan waiting at step 2, its action playing.
    void StartWaiting() {
        // Only the waiting action stays running; the verbs before it succeed at once, so a single
        // Run stops exactly there. The assertion below ends just this helper when it fails, not
        // the test that called it.
        pet->verbReports["PlayUAction4"] = {kPlanRunning};
        Start(kPlanTrickPreWait, 1, -1, -1, treat, world.cursor);
        ASSERT_EQ(Run(), (Calls{"DetachSprites", "LocomoteToSprite1 Cursor", "LookAtSprite1 Treat",
                                "PlayUAction4 407 Treat"}));
        pet->calls.clear();
    }
    void TreatAt(XTPoint<int> p) {
        // A 10 by 10 rectangle centred on the point.
        treat->SetDrawRect(XTRect<int>(p.x - 5, p.y - 5, p.x + 5, p.y + 5), false);
    }
};

TEST_F(Waiting, AGestureIsWatchedAndBecomesTheTrickToPerform) {
    StartWaiting();
    world.cursor->SetGesture(3);
    platform::QueueRandResults(std::vector<int>{0}); // the walk: the first alternative
    EXPECT_EQ(Run(), (Calls{"WaitAndWatchSprite3 Treat 406", "PlanSuccess"}));
    // From 50 down to 30: a new gesture takes 20 from the trick chosen before.
    EXPECT_EQ(PendingStrength(), 30); // the trick before was discouraged
    const PetGoalType& goal = pet->goals[0];
    // The chosen entry, {turn, 430, -1, 64, 100}, is handed on through the goal: its action in p1,
    // its rotation in p2 and its plan in p3.
    EXPECT_EQ(goal.p1, 430);
    EXPECT_EQ(goal.p2, 64);
    EXPECT_EQ(goal.p3, kPlanTrickPerformLeftOrRight);
    EXPECT_EQ(pet->pendingTrickGesture, 3);
}

TEST_F(Waiting, TheTreatAtTheNoseIsEatenFromTheHandAndRewarded) {
    StartWaiting();
    // Centres the treat on the pet's ball 10, so there is no distance left between them.
    TreatAt(pet->GetPetBallLocation2(pet, pet->MapFromUBall(10)));
    EXPECT_EQ(Run(), (Calls{"EatFromHand0", "PlanSuccess"}));
    // From 50 up to 80: eating the treat adds 30 to the pending trick, more than a discouragement
    // takes away.
    EXPECT_EQ(PendingStrength(), 80);
}

TEST_F(Waiting, FourPlainWaitsDiscourageAndChooseATrick) {
    // No report is held back here, so each waiting action ends at once and all four waits pass
    // within one Run.
    Start(kPlanTrickPreWait, 1, -1, -1, treat, world.cursor);
    platform::QueueRandResults(std::vector<int>{0});
    const Calls calls = Run();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlayUAction4 407 Treat"), 4);
    EXPECT_EQ(calls.back(), "PlanSuccess");
    EXPECT_EQ(PendingStrength(), 30);
    EXPECT_EQ(pet->goals[0].p3, kPlanTrickFetchSprite); // as for gesture 0
    EXPECT_EQ(pet->pendingTrickGesture, 0);
}

TEST_F(Waiting, TheFirstWaitPlaysItsOwnActionAndDiscouragesNothing) {
    // With a1 at 0 this is the first wait: action 405 is played in place of 407, and the pending
    // strength stays at 50 instead of falling to 30.
    Start(kPlanTrickPreWait, 0, -1, -1, treat, world.cursor);
    platform::QueueRandResults(std::vector<int>{0});
    const Calls calls = Run();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlayUAction4 405 Treat"), 4);
    EXPECT_EQ(PendingStrength(), 50);
}

TEST_F(Waiting, TheHandTooFarRestartsTheWalkAndAnEmptyHandFails) {
    StartWaiting();
    TreatAt(XTPoint<int>(1000, 50));
    // StartWaiting's running report has been used up. Without a new one the restarted plan would
    // run past its action and through the remaining waits.
    pet->verbReports["PlayUAction4"] = {kPlanRunning};
    EXPECT_EQ(Run(), (Calls{"DetachSprites", "LocomoteToSprite1 Cursor", "LookAtSprite1 Treat",
                            "PlayUAction4 407 Treat"}));
    pet->calls.clear();
    // The treat stays where it is but is no longer in the hand, which is enough to fail the plan.
    treat->SetGrabbing(nullptr, nullptr);
    EXPECT_EQ(Run(), Calls{"PlanFailure"});
}

TEST_F(Waiting, ATreatWithoutATrickEndsTraining) {
    treat->SetAdjValue(kAdjMaterial, 46);
    Start(kPlanTrickPreWait, 0, -1, -1, treat, world.cursor);
    // Only the last call is checked, since the plan may call verbs before it gives up.
    const Calls calls = Run();
    EXPECT_EQ(calls.back(), "PlanFailure");
}

// ---- mischief -----------------------------------------------------------------------------------

TEST_F(TrickPlans, HidingAllToysWithNoneOutSucceedsAtOnce) {
    // The treat would otherwise be a toy to hide.
    world.Delete(treat);
    Start(kPlanNaughtyHideAllToys, -1, -1, -1, pet, pet);
    EXPECT_EQ(Run(), Calls{"PlanSuccess"});
}

TEST_F(TrickPlans, AToyDestroyedMidPlanFailsItWithAWarning) {
    const struct {
        PetPlanName plan;
        const char* warning;
    } cases[] = {
        {kPlanNaughtyHideAllToys, "## WARNING: DESTROYED TOY IN PlanNaughtyHideAllToys"},
        {kPlanNaughtyMakeAMess, "## WARNING: DESTROYED TOY IN PlanNaughtyMakeAMess"},
    };
    pet->defaultVerbReport = kPlanRunning;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // A mess takes its toy from the shelf here and hiding takes one lying out, so each plan
        // gets the kind of toy it walks to first.
        OrboSprite* toy =
            c.plan == kPlanNaughtyMakeAMess ? Shelved("Ball", kBall) : Toy("Ball", kBall);
        Start(c.plan, -1, -1, -1, pet, pet);
        const Calls first = Run();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.back(), std::string("LocomoteToSprite1 ") + toy->GetSName());
        pet->calls.clear();
        // Deleted directly and not through ClearMade, which is why made is emptied at the end of
        // the case. Clearing the trace next makes the count cover only the frame that finds the
        // toy gone.
        world.Delete(toy);
        world.ClearTrace();
        EXPECT_EQ(Run(), Calls{"PlanFailure"});
        EXPECT_EQ(world.TraceLinesWith(c.warning).size(), 1u);
        made.clear();
    }
}

TEST_F(TrickPlans, HidingAToyCarriesItBehindTheShelf) {
    // The walks clear of the shelf end where the pet already stands clear of it.
    pet->defaultVerbReport = kPlanRunning;
    Start(kPlanNaughtyHideAllToys, -1, -1, -1, pet, pet);
    // The verbs stay running, so the helper finishes each of them by hand, one report per step.
    const Calls calls = RunToTheEnd();
    const Calls expected = {"LocomoteToSprite1 Treat", "PounceOnSprite1 Treat",
                            "PickUpSprite4 Treat 76",  "LocomoteToSprite1 Shelf",
                            "DropSprite2 68 none",     "PlanSuccess"};
    // Walks to a point are filtered out, so neither their number nor their goals are checked, only
    // the order of the verbs that deal with the treat and the shelf.
    Calls verbs;
    for (const std::string& call : calls)
        if (call.rfind("LocomoteToPoint2", 0) != 0)
            verbs.push_back(call);
    EXPECT_EQ(verbs, expected);
}

TEST_F(TrickPlans, AMessIsMadeOnTheDesktopOrOutOfTheShelf) {
    // The desktop is chosen when fewer than five toys are shelved and more than ten lie out. The
    // second and third case each miss one of these limits by one toy. In the adoption centre the
    // desktop is chosen even with five shelved and one out.
    const struct {
        const char* what;
        int shelved, lyingOut;
        bool adoption;
        bool onDesktop;
    } cases[] = {
        {"few shelved, many out", 4, 11, false, true},
        {"five shelved", 5, 11, false, false},
        {"ten out", 4, 10, false, false},
        {"in the adoption centre", 5, 1, true, true},
    };
    // The treat would count as lying out and turn the case with ten into one with eleven.
    world.Delete(treat);
    pet->defaultVerbReport = kPlanRunning;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.shelved; ++i)
            Shelved("Shelved", kPlain);
        for (int i = 0; i < c.lyingOut; ++i)
            Toy("Out", kPlain, 20 + 40 * i);
        g_ShlGlobals->shellMode = c.adoption ? ShellMode::Adoption : ShellMode::Playpen;
        Start(kPlanNaughtyMakeAMess, -1, -1, -1, pet, pet);
        const Calls calls = Run();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::string("LocomoteToSprite1 ") + (c.onDesktop ? "Out" : "Shelved"));
        EXPECT_EQ(pet->goals[0].plan.a4, 4);
        ClearMade();
    }
    g_ShlGlobals->shellMode = ShellMode::Playpen;
}

// An act may ask for a range of rotations. Action 454 accepts 40 but turns to 30 from 0, 455 turns
// from 100 to 32, and 452 plays at 100 as it is. Action 456 is not one the plan performs, so it
// fails without calling a verb.
TEST_F(TrickPlans, NaughtyActsFaceTheUserFirstWhereTheyAsk) {
    const struct {
        int action;
        int rotation;
        Calls calls;
    } cases[] = {
        {452, 100, {"PlayUAction4 452 Rex", "PlanSuccess"}},
        {454, 40, {"DetachSprites", "PlayUAction4 454 Rex", "PlanSuccess"}},
        {454, 0, {"DetachSprites", "BounceToRotation1 30", "PlayUAction4 454 Rex", "PlanSuccess"}},
        {455,
         100,
         {"DetachSprites", "BounceToRotation1 32", "PlayUAction4 455 Rex", "PlanSuccess"}},
        {456, 0, {"PlanFailure"}},
    };
    pet->InitGeneralBehaviorMemory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The answer stays the same even after BounceToRotation1, so the act that follows shows
        // that the plan goes on when the turn reports and does not measure the rotation again.
        pet->rotationAnswer = c.rotation;
        Start(kPlanNaughtyMetascript, c.action, -1, -1, pet, pet);
        EXPECT_EQ(Run(), c.calls);
    }
    // Action 452 succeeded in the table above, so its failure here comes from the screen saver
    // alone. The flag is shared state and is put back afterwards.
    g_ShlGlobals->screenSaverRunning = true;
    Start(kPlanNaughtyMetascript, 452, -1, -1, pet, pet);
    EXPECT_EQ(Run(), Calls{"PlanFailure"});
    g_ShlGlobals->screenSaverRunning = false;
}

} // namespace
