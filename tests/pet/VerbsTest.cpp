// The verbs: each stores its values, resets the script stack as it should and enters its
// state; a sprite destroyed since it was stored reads as none, and the queries answer for
// none; the sprite queries, edge targeting, carrying and the defaults plans restore.

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for a real pet in these tests: state entry is visible through GetCurState while the
// two edge helpers are replaced by ones that log to `calls` instead of placing anything. That
// makes a verb's whole effect a set of field values plus an ordered list of strings, which the
// tests compare exactly.
class VerbBreed : public TestBreedSprite {
public:
    // What a verb stores is read here before its body state acts on it: the states are
    // entered (the state number changes) but their handlers do not run.
    void Dispatch(vlbool, vlbool) override {}
    // The fixed answer 2 lets a test tell that JumpToClosestEdgeAndClimb0 keeps the edge returned
    // here: jumpEdge must read 2 afterwards.
    EdgeName PutUtilityAtClosestEdge() override {
        Record("closest edge");
        return 2;
    }
    // The text tells whether a sprite was given but not which one. JumpToEdgeAndClimb2(5, true)
    // gives "jump marker 5", while JumpToSprite2(a, 8) gives "jump marker on sprite 8"; the
    // identity of the sprite is checked through targetSprite instead.
    void PutUtilityAtJumpOnEdge(OrboSprite* sprite, EdgeName edge) override {
        Record(std::string("jump marker ") + (sprite ? "on sprite " : "") + std::to_string(edge));
    }
};

// What a verb leaves in a sprite field: the first sprite, the second, none, or untouched.
enum class Left { a, b, none, same };

// One row of the verb table. Rows are filled by position, so the order of the fields is part of
// the format: a new field belongs at the end with a default, or the existing rows shift their
// values into the wrong place.
struct VerbCase {
    const char* name;
    // Takes both toys whether or not the verb needs them, so that verbs with different parameter
    // lists fit one table. The verb's fixed arguments are written inside the lambda and must agree
    // with the values expected later in the row.
    std::function<void(PetSprite&, OrboSprite* a, OrboSprite* b)> call;
    PetState state;
    // A value of 0 or more adds "reset N" to the expected log. With -1 nothing is added, so a
    // reset that happens anyway fails the row.
    int reset; // the reset type, -1 for none
    // The default `same` is a real expectation, not a skipped check: the field must still hold the
    // third toy that the loop put there.
    Left target = Left::same;
    Left target2 = Left::same;
    // The -7 here has to match the value the loop writes into stateAction before the call; change
    // one without the other and the rows that leave the field alone fail.
    UAction action = -7; // -7: untouched
    int flag = -7;       // -7: untouched
    // Entries expected before the reset entry. Since the logs are compared as ordered lists, a row
    // with an edge entry also states that the marker is placed before the script stack is reset.
    std::vector<std::string> also = {};
};

// googletest builds a new fixture for each test, so pets, toys and goals set up in one test don't
// reach the next. Within a test, whatever is added stays in the same world.
class Verbs : public ::testing::Test {
protected:
    // Clears the log after the pet is added, so that entries made during set-up can't appear in a
    // verb's expected list. Repeated calls add further pets rather than replacing the first, as
    // the tests that loop over species do.
    VerbBreed* Pet(EType kind = kTypeDog) {
        auto* pet = world.AddPet<VerbBreed>(kind, "Rex", XTPoint<int>(400, 400));
        pet->recordPushes = true;
        pet->calls.clear();
        return pet;
    }

    PetWorld world;
};

} // namespace

// Runs the table against a single pet, dirtying the fields before each call. A verb that forgets
// to store something is caught by the leftover value, and so is one that writes a field it should
// leave alone.
TEST_F(Verbs, EachVerbStoresItsValuesAndEntersItsState) {
    using P = PetSprite;
    // Several rows record less obvious placements. LocomoteToSprite1 leaves both target fields
    // alone, as its sprite goes to locoTarget. PlayMaltoUAction4 puts its sprite in the second
    // target and its two actions outside stateAction. BounceDockToSprite2 and WaitAndWatchSprite3
    // store the same sprite twice. PlayUAction4 appears with and without a reset because its last
    // argument decides it.
    const VerbCase cases[] = {
        {"BeContactedBySprite4", [](P& p, auto a, auto) { p.BeContactedBySprite4(a, 64, 1, true); },
         kStateContactee, 0, Left::a, Left::same, 1},
        {"BePaintedBySprite1", [](P& p, auto a, auto) { p.BePaintedBySprite1(a); }, kStatePainted,
         0, Left::a},
        {"BeSprayedBySprite3", [](P& p, auto a, auto) { p.BeSprayedBySprite3(a, 5, true); },
         kStateSprayed, -1, Left::a, Left::same, 5, 1},
        {"BlendDockToSprite1", [](P& p, auto a, auto) { p.BlendDockToSprite1(a); }, kStateBlendDock,
         1, Left::a},
        {"BounceContactDockToSprite2",
         [](P& p, auto a, auto) { p.BounceContactDockToSprite2(a, 198); }, kStateBounceContactDock,
         0, Left::a, Left::same, 198},
        {"BounceDockToSprite2", [](P& p, auto a, auto) { p.BounceDockToSprite2(a, 7); },
         kStateBounceDock, 0, Left::a, Left::a},
        {"BounceDockToSpriteHeldBySprite2",
         [](P& p, auto a, auto b) { p.BounceDockToSpriteHeldBySprite2(a, b); }, kStateBounceDock, 0,
         Left::a, Left::b},
        {"BounceToRotation1", [](P& p, auto, auto) { p.BounceToRotation1(40); },
         kStateBounceToRotation, 0},
        {"CarryPetDockToPet1", [](P& p, auto a, auto) { p.CarryPetDockToPet1(a); },
         kStateCarryPetDock, 0, Left::a},
        {"CatFight2 leading", [](P& p, auto a, auto) { p.CatFight2(a, true); }, kStateCatFighter, 0,
         Left::a},
        {"CatFight2 led", [](P& p, auto a, auto) { p.CatFight2(a, false); }, kStateCatFightee, 0,
         Left::a},
        {"CatMoment0", [](P& p, auto, auto) { p.CatMoment0(); }, kStateCatMoment, 0},
        {"CatStalkSprite1", [](P& p, auto a, auto) { p.CatStalkSprite1(a); }, kStateCatStalking, 0,
         Left::a},
        {"DropSprite2", [](P& p, auto, auto b) { p.DropSprite2(68, b); }, kStateDropSprite, 0,
         Left::same, Left::b, 68},
        {"EatCapturedSprite0", [](P& p, auto, auto) { p.EatCapturedSprite0(); },
         kStateEatCapturedSprite, 0},
        {"EatDrinkFromBowl1", [](P& p, auto a, auto) { p.EatDrinkFromBowl1(a); },
         kStateEatDrinkFromBowl, 0, Left::a},
        {"EatFromHand0", [](P& p, auto, auto) { p.EatFromHand0(); }, kStateEatFromHand, 0},
        {"EnterPetDoor0", [](P& p, auto, auto) { p.EnterPetDoor0(); }, kStateEnterPetDoor, 0},
        {"GimmeSpace0", [](P& p, auto, auto) { p.GimmeSpace0(); }, kStateGimmeSpace, 0},
        {"JumpOnAndRideSprite1", [](P& p, auto a, auto) { p.JumpOnAndRideSprite1(a); },
         kStateJumpOnAndRideSprite, 0, Left::a},
        {"JumpToCeiling1", [](P& p, auto a, auto) { p.JumpToCeiling1(a); }, kStateCatJumpToCeiling,
         0, Left::a},
        {"JumpToClosestEdgeAndClimb0",
         [](P& p, auto, auto) { p.JumpToClosestEdgeAndClimb0(); },
         kStatePrepareForJump,
         0,
         Left::same,
         Left::same,
         -7,
         1,
         {"closest edge"}},
        {"JumpToEdgeAndClimb2",
         [](P& p, auto, auto) { p.JumpToEdgeAndClimb2(5, true); },
         kStatePrepareForJump,
         0,
         Left::same,
         Left::same,
         -7,
         1,
         {"jump marker 5"}},
        {"JumpToSprite2",
         [](P& p, auto a, auto) { p.JumpToSprite2(a, 8); },
         kStatePrepareForJump,
         0,
         Left::a,
         Left::same,
         -7,
         0,
         {"jump marker on sprite 8"}},
        {"LocomoteToPoint2", [](P& p, auto, auto) { p.LocomoteToPoint2(300, 200); }, kStateLocomote,
         0},
        {"LocomoteToSprite1", [](P& p, auto a, auto) { p.LocomoteToSprite1(a); }, kStateLocomote,
         0},
        {"LookAroundAtToys1", [](P& p, auto, auto) { p.LookAroundAtToys1(1); },
         kStateLookAroundAtToys, 0, Left::same, Left::same, 1},
        {"MountSprite1", [](P& p, auto a, auto) { p.MountSprite1(a); }, kStateMounter, 0, Left::a},
        {"NipAtPet2 leading", [](P& p, auto a, auto) { p.NipAtPet2(a, true); }, kStateNipper, 0,
         Left::a},
        {"NipAtPet2 led", [](P& p, auto a, auto) { p.NipAtPet2(a, false); }, kStateNippee, 0,
         Left::a},
        {"PickUpSprite4", [](P& p, auto a, auto b) { p.PickUpSprite4(a, 67, b, true); },
         kStatePickUpSprite, 0, Left::a, Left::b, 67, 1},
        {"PlayUAction4", [](P& p, auto a, auto b) { p.PlayUAction4(3, true, a, b, false); },
         kStateMetascript, -1, Left::a, Left::b, 3, 1},
        {"PlayUAction4 with a reset",
         [](P& p, auto a, auto b) { p.PlayUAction4(3, false, a, b, true); }, kStateMetascript, 0,
         Left::a, Left::b, 3, 0},
        {"PlayMaltoUAction4", [](P& p, auto a, auto) { p.PlayMaltoUAction4(280, 281, true, a); },
         kStateMaltoscript, 0, Left::same, Left::a, -7, 1},
        {"PounceOnSprite1", [](P& p, auto a, auto) { p.PounceOnSprite1(a); }, kStatePouncing, 0,
         Left::a},
        {"PreStalkSprite1", [](P& p, auto a, auto) { p.PreStalkSprite1(a); }, kStatePreStalking, 0,
         Left::a},
        {"RegrabSprite1", [](P& p, auto a, auto) { p.RegrabSprite1(a); }, kStateRegrabSprite, 0,
         Left::a},
        {"RideOnSprite1", [](P& p, auto a, auto) { p.RideOnSprite1(a); }, kStateJumpOnAndRideSprite,
         1, Left::a},
        {"SitOnSprite1", [](P& p, auto a, auto) { p.SitOnSprite1(a); }, kStateSitOnSprite, 0,
         Left::a},
        {"SkidorJumpDockToSprite2", [](P& p, auto a, auto) { p.SkidorJumpDockToSprite2(a, 49); },
         kStateSkidorJumpDock, 1, Left::a, Left::same, 49},
        {"SnagPounceOnSprite1", [](P& p, auto a, auto) { p.SnagPounceOnSprite1(a); },
         kStateSnagPouncing, 0, Left::a},
        {"SniffButt1", [](P& p, auto a, auto) { p.SniffButt1(a); }, kStateSniffer, 0, Left::a},
        {"StealToyFromSprite1", [](P& p, auto a, auto) { p.StealToyFromSprite1(a); },
         kStateStealToyAttempt, 0, Left::a},
        {"SuckleSprite1", [](P& p, auto a, auto) { p.SuckleSprite1(a); }, kStateSucklingStand, 0,
         Left::a},
        {"SwatSprite1", [](P& p, auto a, auto) { p.SwatSprite1(a); }, kStateSwatting, 0, Left::a},
        {"ThrowSprite1", [](P& p, auto, auto) { p.ThrowSprite1(69); }, kStateThrowSprite, 0,
         Left::same, Left::same, 69},
        {"TugOfWarWithSprite1", [](P& p, auto a, auto) { p.TugOfWarWithSprite1(a); }, kStateTuggee,
         0, Left::a},
        {"UserTugSprite1", [](P& p, auto a, auto) { p.UserTugSprite1(a); }, kStateUserTugToyTugging,
         0, Left::a},
        {"WaitAndWatchSprite3", [](P& p, auto a, auto) { p.WaitAndWatchSprite3(a, 25, true); },
         kStateMetascript, 0, Left::a, Left::a, 25, 1},
        {"WrestlePet2 leading", [](P& p, auto a, auto) { p.WrestlePet2(a, true); }, kStateWrestler,
         0, Left::a},
        {"WrestlePet2 led", [](P& p, auto a, auto) { p.WrestlePet2(a, false); }, kStateWrestlee, 0,
         Left::a},
    };
    // The toys a and b are the verb's arguments. The third, c, is never passed to a verb: it is
    // the starting value of both target fields, so an untouched field can be told from one set to
    // null, a or b.
    auto* pet = Pet();
    auto* a = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
    auto* b = world.AddToy("B", XTRect<int>(200, 100, 220, 120), {});
    auto* c = world.AddToy("C", XTRect<int>(300, 100, 320, 120), {});
    // Turns the symbolic expectation into a pointer; what falls through to the end is `same`,
    // meaning c. The verb's name goes into the message because the rows share one loop and a
    // failure would otherwise not say which verb it concerns.
    auto expect = [&](Left left, OrboSprite* got, const char* what, const char* name) {
        OrboSprite* wanted = left == Left::a      ? a
                             : left == Left::b    ? b
                             : left == Left::none ? nullptr
                                                  : c;
        EXPECT_EQ(got, wanted) << name << ": " << what;
    };
    for (const VerbCase& v : cases) {
        // Successive rows can expect the same state, as the two PlayUAction4 rows do with
        // kStateMetascript. Without going back to kStateNone first, a verb that never entered its
        // state would pass on the previous row's result.
        pet->NewState(kStateNone);
        pet->targetSprite = c;
        pet->targetSprite2 = c;
        pet->stateAction = -7;
        pet->stateFlag = -7;
        pet->stateLatch = 9;
        // Comes after the state change and directly before the call, so that the log holds nothing
        // but what the verb itself records.
        pet->calls.clear();
        v.call(*pet, a, b);
        EXPECT_EQ(pet->GetCurState(), v.state) << v.name;
        // For JumpToEdgeAndClimb2 this builds {"jump marker 5", "reset 0"}; for
        // BeSprayedBySprite3, with reset -1 and no extra entries, it stays empty and the pet's log
        // must be empty too.
        std::vector<std::string> expected = v.also;
        if (v.reset >= 0)
            expected.push_back("reset " + std::to_string(v.reset));
        EXPECT_EQ(pet->calls, expected) << v.name;
        expect(v.target, pet->targetSprite, "targetSprite", v.name);
        expect(v.target2, pet->targetSprite2, "targetSprite2", v.name);
        EXPECT_EQ(pet->stateAction, v.action) << v.name;
        EXPECT_EQ(pet->stateFlag, v.flag) << v.name;
    }
}

// Covers the fields that the table has no column for. The calls run one after another on the same
// pet, so the checks for a verb must follow it before a later verb overwrites the field, as
// happens to jumpEdge three times.
TEST_F(Verbs, TheVerbsOwnValuesLandWhereTheirStatesReadThem) {
    auto* pet = Pet();
    auto* a = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
    auto* b = world.AddToy("B", XTRect<int>(200, 100, 220, 120), {});

    // The three values after the sprite go to three places: 64 to contactValue, true to
    // contactPlanMode, and the 1 to stateAction, which the table test checks.
    pet->BeContactedBySprite4(a, 64, 1, true);
    EXPECT_EQ(pet->contactValue, 64);
    EXPECT_TRUE(pet->contactPlanMode);
    pet->BounceDockToSprite2(a, 7);
    EXPECT_EQ(pet->dockBall, 7);
    pet->BounceToRotation1(40);
    EXPECT_EQ(pet->jumpRotation, 40);
    // The three verbs can share a loop because they have the same signature, which lets the braced
    // list deduce a single member pointer type. The latch is set to 9 again in each round, so the
    // 0 has to come from the verb just called.
    for (auto fight : {&PetSprite::CatFight2, &PetSprite::NipAtPet2, &PetSprite::WrestlePet2}) {
        pet->stateLatch = 9;
        (pet->*fight)(a, true);
        EXPECT_EQ(pet->stateLatch, 0);
    }
    // The 2 is what the overridden PutUtilityAtClosestEdge returned, which shows that the verb
    // keeps the helper's choice.
    pet->JumpToClosestEdgeAndClimb0();
    EXPECT_EQ(pet->jumpEdge, 2);
    // Passes false where the table passes true, so between them both values of stateFlag are
    // covered: 0 here, 1 there.
    pet->JumpToEdgeAndClimb2(5, false);
    EXPECT_EQ(pet->jumpEdge, 5);
    EXPECT_EQ(pet->stateFlag, 0);
    pet->JumpToSprite2(a, 8);
    EXPECT_EQ(pet->jumpEdge, 8);
    // Has to come before LocomoteToPoint2: it fills locoTarget, which gives the later null check
    // something to clear. In the opposite order that check would prove nothing.
    pet->LocomoteToSprite1(a);
    EXPECT_EQ(pet->locoTarget.Get(), a);
    pet->LocomoteToPoint2(300, 200);
    EXPECT_EQ(pet->targetPoint, XTPoint<int>(300, 200));
    EXPECT_EQ(pet->locoTarget.Get(), nullptr); // a point wins once given
    pet->PlayMaltoUAction4(280, 281, true, b);
    EXPECT_EQ(pet->maltoActions[0], 280);
    EXPECT_EQ(pet->maltoActions[1], 281);
}

// Both verbs are called on both species. The one for the other species still enters the state,
// stores its sprites and resets the stack; what it leaves out is the pushed action.
TEST_F(Verbs, RawPlaysPushTheirSpeciesActionAndStoreNoAction) {
    for (EType kind : {kTypeCat, kTypeDog}) {
        auto* pet = Pet(kind);
        auto* a = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
        // Starts from 5 so that the 0 checked below shows a write by the verb and not a field that
        // happened to be empty.
        pet->stateAction = 5;
        pet->PlayCatAction4(1400, true, a, nullptr);
        EXPECT_EQ(pet->GetCurState(), kStateMetascript);
        EXPECT_EQ(pet->stateAction, 0);
        EXPECT_EQ(pet->stateFlag, 1);
        EXPECT_EQ(pet->targetSprite.Get(), a);
        // Hands the sprite over in the second position this time, after PlayCatAction4 used the
        // first, so the two target fields can't be swapped unnoticed.
        pet->PlayDogAction4(196, false, nullptr, a);
        EXPECT_EQ(pet->targetSprite2.Get(), a);
        // On a cat, PlayCatAction4 logs "reset 0" and "stored 1400", then PlayDogAction4 logs just
        // "reset 0". On a dog the first call logs just its reset and the second logs "reset 0" and
        // "stored 196". The log isn't cleared between the calls, so the lists hold both.
        const std::vector<std::string> cat = {"reset 0", "stored 1400", "reset 0"};
        const std::vector<std::string> dog = {"reset 0", "reset 0", "stored 196"};
        EXPECT_EQ(pet->calls, kind == kTypeCat ? cat : dog);
    }
}

// The choice turns on a draw with its limit at 90: 89 gives the look at the user, 90 turns the
// head to the cursor itself. The two draws sit on either side of that limit, so moving it by one
// fails a case.
TEST_F(Verbs, WatchingTheCursorMostlyMeansLookingAtTheUser) {
    auto* pet = Pet();
    for (auto [draw, atUser] : {std::pair{89, true}, std::pair{90, false}}) {
        // The same pet serves both rounds, and the first leaves the mode at 2. Without this the
        // second round would read that old value and fail.
        pet->GetNextBallState().eyeTargetMode = 0;
        const int draws[] = {draw};
        platform::QueueRandResults(draws);
        pet->WaitAndWatchSprite3(world.cursor, 1, false);
        EXPECT_EQ(pet->GetNextBallState().eyeTargetMode == 2, atUser) << draw;
        EXPECT_EQ(pet->GetTargetHeadSprite() == world.cursor, !atUser) << draw;
        // Holds for both draws: the chance changes where the pet looks, not which sprite the verb
        // stores as its target.
        EXPECT_EQ(pet->targetSprite.Get(), world.cursor);
    }
    auto* toy = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
    pet->WaitAndWatchSprite3(toy, 1, false); // no chance drawn for anything but the cursor
    EXPECT_EQ(pet->GetTargetHeadSprite(), toy);
    EXPECT_FALSE(pet->GetEyesOnly());
    // Gives the same head target as watching the toy did; the difference between the two verbs is
    // the eyes-only answer, false before this call and true after it.
    pet->EyeTrackSprite1(toy);
    EXPECT_EQ(pet->GetTargetHeadSprite(), toy);
    EXPECT_TRUE(pet->GetEyesOnly());
}

// The rows fix the order of the decision. endPeek wins even when jumpIn is also set; then jumpIn
// wins whatever the peek type; with neither set, the pet's own peekType decides, where 1 starts a
// peek and 2 or 3 end it.
TEST_F(Verbs, TheBasketVerbChoosesTheStateAndHoldsTheGoalAtTheTop) {
    const struct {
        bool jumpIn, endPeek;
        BasketPeekType peek;
        PetState state;
    } cases[] = {
        {true, true, 1, kStateEndPeekFromBasket},   {false, true, 1, kStateEndPeekFromBasket},
        {true, false, 1, kStateJumpIntoBasket},     {true, false, 2, kStateJumpIntoBasket},
        {false, false, 1, kStatePeekFromBasket},    {false, false, 2, kStateEndPeekFromBasket},
        {false, false, 3, kStateEndPeekFromBasket},
    };
    auto* pet = Pet();
    auto* basket =
        world.AddToy<WorldBasket>("Basket", XTRect<int>(300, 300, 380, 360), {{kAdjKind, 1}});
    // The priority that must rise is the one in goal slot 0, so the basket goal is put there
    // before the verb is called.
    pet->goals[0].name = kGoalInBasket;
    for (const auto& c : cases) {
        // Put back to 60 in each round; otherwise the 100 left by the first case would satisfy the
        // check for the later ones.
        pet->goals[0].priority = 60;
        pet->peekType = c.peek;
        pet->InBasket3(basket, c.jumpIn, c.endPeek);
        EXPECT_EQ(pet->GetCurState(), c.state);
        EXPECT_EQ(pet->goals[0].priority, 100);
        EXPECT_EQ(pet->targetSprite.Get(), basket);
    }
}

// The same verb gives the two partners different roles. The pet with the stick attached becomes
// the tosser, the one without it the tossee, so the stick must be attached before either call.
TEST_F(Verbs, ThePetHoldingTheToyTossesItAndTheOtherCatchesWhatItHolds) {
    auto* tosser = Pet();
    auto* catcher = world.AddPet<VerbBreed>(kTypeDog, "Fido", XTPoint<int>(600, 400));
    auto* toy = world.AddToy("Stick", XTRect<int>(380, 380, 400, 400), {});
    tosser->AttachSprite(toy, tosser->MapFromUBall(3), 0, 0, nullptr, true);
    tosser->TossSpriteWithPet2(toy, catcher);
    EXPECT_EQ(tosser->GetCurState(), kStateTosser);
    EXPECT_EQ(tosser->targetSprite.Get(), toy);
    EXPECT_EQ(tosser->targetSprite2.Get(), catcher);
    catcher->TossSpriteWithPet2(toy, tosser);
    EXPECT_EQ(catcher->GetCurState(), kStateTossee);
    EXPECT_EQ(catcher->targetSprite.Get(), toy);
    // With no toy handed over, the target must still end up as the stick that the partner is
    // holding.
    catcher->TossSpriteWithPet2(nullptr, tosser);
    EXPECT_EQ(catcher->targetSprite.Get(), toy);
}

namespace {

// A toy of two spheres: the second pet takes sphere 4 at angle 64 beside a first holder on 2.
class TugToy : public WorldToy {
public:
    // The answer depends on the sphere reported as taken: 2 leads to 4, and any other value,
    // including the -1 for none, leads to 2. The arguments are kept so that a test can see what
    // was asked as well as what came back.
    void GetFreeBallToAttachTo(int kind, int usedBall, int* ball, int* angle) override {
        asked = {kind, usedBall};
        *ball = usedBall == 2 ? 4 : 2;
        *angle = 64;
    }
    // Starts at a pair that neither tested request uses, so "was never asked" can be told from a
    // request with kind 0 and no sphere taken, which is stored as (0, -1).
    std::pair<int, int> asked{-9, -9};
};

} // namespace

TEST_F(Verbs, TuggingAPetsToyAsksTheToyForAFreeSphere) {
    auto* holder = Pet();
    auto* tuggee = world.AddPet<VerbBreed>(kTypeDog, "Fido", XTPoint<int>(600, 400));
    auto* toy =
        world.AddToy<TugToy>("Rope", XTRect<int>(380, 380, 400, 400), {{kAdjOwnFilmstrip, 1}});
    // The first holder's attachment already asks the toy, with (0, -1), and is given sphere 2.
    // That 2 lands in freeBalls[0], and the second pet's request depends on it.
    holder->AttachSprite(toy, holder->MapFromUBall(3), 0, -1, nullptr, true);
    EXPECT_EQ(toy->asked, std::make_pair(0, -1));
    EXPECT_EQ(holder->freeBalls[0], 2);
    // The target is the holding pet, not the toy. The toy is then asked with (1, 2), where 2 is
    // the sphere the holder got, and its answer of sphere 4 and angle 64 ends up in the tuggee's
    // freeBalls.
    tuggee->TugOfWarWithSprite1(holder);
    EXPECT_EQ(toy->asked, std::make_pair(1, 2));
    EXPECT_EQ(tuggee->freeBalls[0], 4);
    EXPECT_EQ(tuggee->freeBalls[1], 64);
    EXPECT_EQ(tuggee->GetCurState(), kStateTuggee);

    // Tugging against the user asks nothing.
    toy->asked = {-9, -9};
    tuggee->TugOfWarWithSprite1(world.cursor);
    EXPECT_EQ(toy->asked, std::make_pair(-9, -9));
}

// Fills the different places where a pet remembers a sprite, destroys that sprite, then reads them
// back. A place that kept a plain pointer would hand out freed memory here instead of null.
TEST_F(Verbs, ASpriteDestroyedSinceItWasStoredReadsAsNone) {
    auto* pet = Pet();
    auto* toy = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
    // Passes the toy as both sprites, so that one call fills targetSprite and targetSprite2.
    pet->PickUpSprite4(toy, 67, toy, false);
    pet->LocomoteToSprite1(toy);
    pet->goals[0].name = kGoalChewOnSprite;
    pet->goals[0].target = toy;
    // Runs before lookAtSprite is set because this reset empties that field; the other way round,
    // the check after the deletion would pass without testing anything.
    pet->ResetLocomoteVariables0();
    pet->lookAtSprite = toy;
    // The local `toy` dangles from here on and must not be used again; the checks below read the
    // pet's own fields.
    world.Delete(toy);
    EXPECT_EQ(pet->targetSprite.Get(), nullptr);
    EXPECT_EQ(pet->targetSprite2.Get(), nullptr);
    EXPECT_EQ(pet->locoTarget.Get(), nullptr);
    EXPECT_EQ(pet->lookAtSprite.Get(), nullptr);
    // A plan handing on its gone target hands on none, which the verbs store as such.
    pet->SwatSprite1(pet->goals[0].target);
    EXPECT_EQ(pet->GetCurState(), kStateSwatting);
    EXPECT_EQ(pet->targetSprite.Get(), nullptr);
}

// Plans pass on whatever target they have, including none, so the queries must accept null. The
// answers are neutral ones: zero, an empty point or rectangle, false, kStateNone or null.
TEST_F(Verbs, QueriesAboutNoneAnswerAsForNothingThere) {
    auto* pet = Pet();
    EXPECT_EQ(pet->GetSpriteLocation1(nullptr), XTPoint<int>());
    EXPECT_EQ(pet->GetSpriteDrawRect1(nullptr), XTRect<int>());
    EXPECT_EQ(pet->GetDistanceToSprite1(nullptr), 0);
    EXPECT_EQ(pet->GetDistanceFromPointToSprite2(XTPoint<int>(5, 5), nullptr), 0);
    EXPECT_EQ(pet->GetAngleBetweenSprites2(nullptr, pet), 0);
    EXPECT_EQ(pet->GetSpriteSpeed1(nullptr), 0);
    EXPECT_EQ(pet->GetSpriteRotation1(nullptr), 0);
    EXPECT_FALSE(pet->IsSpriteBeingHeldByCursor1(nullptr));
    EXPECT_FALSE(pet->IsSpriteBeingHeldByAPetOrMouse1(nullptr));
    EXPECT_FALSE(pet->IsSpriteBeingHeldBySprite2(nullptr, pet));
    EXPECT_EQ(pet->GetSpriteHoldingSprite1(nullptr), nullptr);
    EXPECT_EQ(pet->GetWhatThisSpriteIsHolding1(nullptr), nullptr);
    EXPECT_FALSE(pet->IsSpriteInShelf1(nullptr));
    EXPECT_FALSE(pet->IsSpriteInContainer1(nullptr));
    EXPECT_FALSE(pet->IsSpriteInStrongContainer1(nullptr));
    EXPECT_FALSE(pet->IsSpriteInThisContainer2(nullptr, world.shelf));
    EXPECT_FALSE(pet->AmIAttachedToSprite1(nullptr));
    EXPECT_FALSE(pet->AmIOverlappingWithSprite1(nullptr));
    EXPECT_EQ(pet->GetPetCurrentState1(nullptr), kStateNone);
    EXPECT_EQ(pet->GetPetBiorhythm2(nullptr, kDriveEnergy), 0);
    EXPECT_EQ(pet->GetPetBallLocation2(nullptr, 3), XTPoint<int>());
    PetGoalName goal = kGoalSleep;
    PetPlanName plan = kPlanDig;
    // The four outputs start with real values, so the checks show that the query overwrites them
    // for a null pet instead of returning early and leaving old goals and sprites behind.
    OrboSprite* first = pet;
    OrboSprite* second = pet;
    pet->GetPetGoalInfo5(nullptr, &goal, &plan, &first, &second);
    EXPECT_EQ(goal, kGoalNone);
    EXPECT_EQ(plan, kPlanNone);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(pet->IsSafeToAttachSprite(nullptr, 3, 10));
    EXPECT_FALSE(pet->IsPositionSafeToAttachSprite(nullptr, 3, 10));
    // Edge 8 targets a sprite, and here there is none: the answer is 0 and the point keeps its -1,
    // -1. A caller must test the returned edge before using the point.
    XTPoint<int> point(-1, -1);
    EXPECT_EQ(pet->TryToTargetAnEdge6(8, false, &point, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(point, XTPoint<int>(-1, -1));
}

// Sets up one sprite for each kind of place, then moves one toy from free to held by a pet, held
// by the cursor and free again. The later checks depend on that sequence, so steps can't be
// reordered freely.
TEST_F(Verbs, WhereSpritesAreAndWhatHoldsThem) {
    auto* pet = Pet();
    auto* other = world.AddPet<VerbBreed>(kTypeCat, "Tom", XTPoint<int>(600, 400));
    auto* toy = world.AddToy("A", XTRect<int>(100, 100, 120, 140), {});
    // Leaves its own rectangle far from the shelf on purpose. Once it is parented there, its
    // location must be the shelf's point, and its rectangle keeps the 20 by 20 size but is centred
    // on that point, 10 to each side.
    auto* shelved = world.AddToy("Shelved", XTRect<int>(10, 700, 30, 720), {});
    auto* box = world.AddToy("Box", XTRect<int>(500, 100, 560, 140), {});
    auto* inBox = world.AddToy("In box", XTRect<int>(510, 110, 520, 120), {});
    auto* hole = world.AddToy("Hole", XTRect<int>(700, 100, 740, 120), {{kAdjKind, 11}});
    auto* buried = world.AddToy("Bone", XTRect<int>(705, 105, 715, 115), {});
    // `shelved` is left out on purpose. It counts as strongly contained because it can't be
    // grabbed, whereas `buried` can be grabbed and counts because of its parent, the toy of kind
    // 11. `inBox` can be grabbed and sits in a plain box, so it doesn't count.
    for (OrboSprite* grabbable : {toy, box, inBox, hole, buried})
        grabbable->SetGrabable(true);
    shelved->SetParent(world.shelf);
    inBox->SetParent(box);
    buried->SetParent(hole);

    EXPECT_EQ(pet->GetSpriteLocation1(toy), XTPoint<int>(110, 120));
    EXPECT_EQ(pet->GetSpriteLocation1(shelved), world.shelf->GetDrawPoint());
    const XTPoint<int> shelf = world.shelf->GetDrawPoint();
    EXPECT_EQ(pet->GetSpriteDrawRect1(shelved),
              XTRect<int>(shelf.x - 10, shelf.y - 10, shelf.x + 10, shelf.y + 10));
    // The toy's centre is (110, 120), and the point lies 30 across and 40 down from it, so the
    // distance is exactly 50 and no rounding enters the check.
    EXPECT_EQ(pet->GetDistanceFromPointToSprite2(XTPoint<int>(110 + 30, 120 + 40), toy), 50);
    EXPECT_EQ(pet->GetAngleBetweenSprites2(toy, toy), 0);
    // PtToPtAngle takes pointers, so both points need named variables. The order matters too: the
    // angle runs from the first sprite given to the second.
    XTPoint<int> to(110, 120);
    XTPoint<int> from = pet->GetDrawPoint();
    EXPECT_EQ(pet->GetAngleBetweenSprites2(toy, pet), pet->PtToPtAngle(&to, &from));

    EXPECT_TRUE(pet->IsSpriteInShelf1(shelved));
    // The shelf itself answers true, not just the sprites on it.
    EXPECT_TRUE(pet->IsSpriteInShelf1(world.shelf));
    EXPECT_FALSE(pet->IsSpriteInShelf1(toy));
    EXPECT_TRUE(pet->IsSpriteInContainer1(shelved));
    EXPECT_TRUE(pet->IsSpriteInContainer1(inBox));
    EXPECT_FALSE(pet->IsSpriteInContainer1(toy));
    EXPECT_TRUE(pet->IsSpriteInStrongContainer1(shelved)); // can't be grabbed
    EXPECT_TRUE(pet->IsSpriteInStrongContainer1(buried));
    EXPECT_FALSE(pet->IsSpriteInStrongContainer1(inBox));
    EXPECT_TRUE(pet->IsSpriteInThisContainer2(inBox, box));
    EXPECT_TRUE(pet->IsSpriteInThisContainer2(shelved, world.shelf));
    EXPECT_FALSE(pet->IsSpriteInThisContainer2(toy, box));

    // From here the toy has a pet as its holder. The same question gets different answers from the
    // two pets, because the asking pet leaves itself out when it looks for a holder.
    other->AttachSprite(toy, other->MapFromUBall(3), 0, 0, nullptr, true);
    EXPECT_TRUE(pet->IsSpriteBeingHeldByAPetOrMouse1(toy));
    EXPECT_FALSE(other->IsSpriteBeingHeldByAPetOrMouse1(toy)); // only others count
    EXPECT_TRUE(pet->IsSpriteBeingHeldByThisPetOrMouse2(toy, other));
    EXPECT_TRUE(pet->IsSpriteBeingHeldBySprite2(toy, other));
    EXPECT_FALSE(pet->IsSpriteBeingHeldBySprite2(toy, world.cursor));
    EXPECT_EQ(pet->GetSpriteHoldingSprite1(toy), other);
    EXPECT_EQ(pet->GetWhatThisSpriteIsHolding1(other), toy);
    EXPECT_TRUE(other->AmIAttachedToSprite1(toy));
    EXPECT_FALSE(pet->AmIAttachedToSprite1(toy));

    // The cat has to let go before the cursor takes the toy, or the queries that follow would meet
    // two holders.
    other->DetachSprites();
    toy->SetGrabbing(world.cursor, nullptr);
    EXPECT_TRUE(pet->IsSpriteBeingHeldByCursor1(toy));
    EXPECT_TRUE(pet->IsSpriteBeingHeldByCursor1(world.cursor));
    EXPECT_TRUE(pet->IsSpriteBeingHeldBySprite2(toy, world.cursor));
    EXPECT_EQ(pet->GetWhatThisSpriteIsHolding1(world.cursor), toy);
    // The cursor's last move, rounded: 3-4-5.
    g_ShlGlobals->mousePosition[1] = XTPoint<int>(100, 100);
    // Index 0 is the newest position and index 1 the one before. The move from (100, 100) to (103,
    // 104) has length 5, and a toy held by the cursor reports that as its speed.
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(103, 104);
    EXPECT_EQ(pet->GetSpriteSpeed1(toy), 5);
    // Released first, so that the speed comes from the toy itself again. The 7.9 reads as 7: the
    // fraction is dropped, not rounded to 8.
    toy->SetGrabbing(nullptr, nullptr);
    toy->SetSpeed(7.9);
    EXPECT_EQ(pet->GetSpriteSpeed1(toy), 7);

    other->GetFudger(FudgerId::rotation).SetFudgerNow(40);
    EXPECT_EQ(pet->GetSpriteRotation1(other), 40);
    EXPECT_EQ(pet->GetSpriteRotation1(toy), 0);
    other->NewState(kStateSwatting);
    EXPECT_EQ(pet->GetPetCurrentState1(other), kStateSwatting);
    pet->SetPetBiorhythm3(other, kDriveFood, 77);
    EXPECT_EQ(pet->GetPetBiorhythm2(other, kDriveFood), 77);
    // The query reads the targets from the plan inside goal slot 0. The plan has no second target
    // here, so `second`, which starts as the pet, must come back as null.
    other->goals[0].name = kGoalPlayFetch;
    other->goals[0].plan.type = kPlanPlayFetch;
    other->goals[0].plan.target = toy;
    PetGoalName goal;
    PetPlanName plan;
    OrboSprite* first = nullptr;
    OrboSprite* second = pet;
    pet->GetPetGoalInfo5(other, &goal, &plan, &first, &second);
    EXPECT_EQ(goal, kGoalPlayFetch);
    EXPECT_EQ(plan, kPlanPlayFetch);
    EXPECT_EQ(first, toy);
    EXPECT_EQ(second, nullptr);

    EXPECT_TRUE(pet->AmIOverlappingWithSprite1(pet));
    EXPECT_FALSE(pet->AmIOverlappingWithSprite1(toy));
}

// Works through the edge numbers with exact points and angle limits. The checks move the pet or
// the post between calls, so each expectation belongs to the placement just above it.
TEST_F(Verbs, EdgeTargetsForTheScreenSidesUpAndASprite) {
    auto* pet = Pet();
    pet->SetDrawPoint(XTPoint<int>(400, 300), false);
    // Read back instead of assuming (400, 300), so the expectations follow the point the pet
    // really ends up with.
    const XTPoint<int> here = pet->GetDrawPoint();
    struct Answer {
        EdgeName edge;
        XTPoint<int> point;
        int low, high;
    };
    auto target = [&](EdgeName edge, vlbool flag, OrboSprite* sprite) {
        // The -1 and -999 starting values make an output that wasn't written visible. Edge 3 shows
        // it: the edge is returned as given while the point and both limits stay as they were.
        Answer a{0, XTPoint<int>(-1, -1), -999, -999};
        a.edge = pet->TryToTargetAnEdge6(edge, flag, &a.point, &a.low, &a.high, sprite);
        return a;
    };
    auto same = [](const Answer& a, const Answer& b) {
        return a.edge == b.edge && a.point == b.point && a.low == b.low && a.high == b.high;
    };
    // The side edges keep the pet's height and stand 130 in from the border: x is 130 for edge 1
    // and 1024 - 130 = 894 for edge 2. Their angle ranges mirror each other, 0 to 128 and -128 to
    // 0.
    EXPECT_TRUE(same(target(1, false, nullptr), {1, {130, here.y}, 0, 128}));
    EXPECT_TRUE(same(target(2, false, nullptr), {2, {1024 - 130, here.y}, -128, 0}));
    EXPECT_TRUE(same(target(5, false, nullptr), {5, {here.x, here.y + 250}, -32, 32}));
    EXPECT_TRUE(same(target(3, false, nullptr), {3, {-1, -1}, -999, -999}));
    // Too low to jump up from: the point goes to the top.
    pet->SetDrawPoint(XTPoint<int>(400, 500), false);
    // At a height of 300 the point was 250 further down, at 550. From 500 that would be 750, and
    // the answer is 70 instead.
    const XTPoint<int> low = pet->GetDrawPoint();
    EXPECT_TRUE(same(target(5, false, nullptr), {5, {low.x, 70}, -32, 32}));

    // A sprite with room on both sides: a draw below 50 takes the right.
    auto* post = world.AddToy("Post", XTRect<int>(400, 100, 460, 400), {});
    // Edge 8 is a request and comes back as the side chosen: 7 for the right, 6 for the left. For
    // a post from 400 to 460 the points are x = 590 or x = 270, both 250 below its top, at y =
    // 350.
    const int right[] = {10};
    platform::QueueRandResults(right);
    EXPECT_TRUE(same(target(8, false, post), {7, {460 + 130, 100 + 250}, 0, 128}));
    const int left[] = {60};
    platform::QueueRandResults(left);
    EXPECT_TRUE(same(target(8, false, post), {6, {400 - 130, 100 + 250}, -128, 0}));
    // Near the left edge only the right is free, and the flag closes a sprite at the top.
    post->SetDrawRect(XTRect<int>(100, 10, 160, 300), false);
    // The left point would be at 100 - 130 = -30, off the screen, so the right one at 290 is taken
    // and no draw is queued. With the flag set, the same post, whose top is at 10, is refused.
    EXPECT_TRUE(same(target(8, false, post), {7, {160 + 130, 10 + 250}, 0, 128}));
    EXPECT_TRUE(same(target(8, true, post), {0, {-1, -1}, -999, -999}));
    // No room on either side: nothing written.
    post->SetDrawRect(XTRect<int>(60, 300, 964, 400), false);
    // Both sides fall outside: 60 - 130 = -70 on the left and 964 + 130 = 1094 on the right of a
    // width of 1024. The answer is 0 and the outputs keep their starting values.
    EXPECT_TRUE(same(target(8, false, post), {0, {-1, -1}, -999, -999}));
}

// Carrying is recorded on both pets, and the two sides must change together: carriedPet on the
// mother, carrier and the grabbing sprite on the pup. The checks follow these links through taking
// up, exchanging and letting go.
TEST_F(Verbs, CarryingAPetHoldsItAndLiftsTheHead) {
    auto* mother = Pet();
    auto* pup = world.AddPet<VerbBreed>(kTypeDog, "Pup", XTPoint<int>(600, 400));
    auto* other = world.AddPet<VerbBreed>(kTypeDog, "Kit", XTPoint<int>(700, 400));
    // Has to be read before the first pet is taken up, since carrying replaces the limit with 30
    // and the last check needs the original value.
    const int modelLimit = mother->GetFudger(FudgerId::headTilt).GetLowerLim();
    mother->SetPetIAmCarrying(pup);
    EXPECT_EQ(mother->carriedPet.Get(), pup);
    EXPECT_EQ(pup->carrier.Get(), mother);
    EXPECT_EQ(pup->GetGrabbing(), mother);
    EXPECT_EQ(mother->GetFudger(FudgerId::headTilt).GetLowerLim(), 30);
    // Taking up another lets the first go.
    mother->SetPetIAmCarrying(other);
    EXPECT_EQ(pup->carrier.Get(), nullptr);
    EXPECT_TRUE(pup->releasedByCarrier);
    EXPECT_EQ(pup->GetGrabbing(), nullptr);
    EXPECT_EQ(other->carrier.Get(), mother);
    // Letting go in a detach gives back the model's head limit.
    mother->DetachSprites();
    EXPECT_EQ(mother->carriedPet.Get(), nullptr);
    EXPECT_EQ(other->carrier.Get(), nullptr);
    EXPECT_EQ(mother->GetFudger(FudgerId::headTilt).GetLowerLim(), modelLimit);
}

// Runs for both species because some defaults come from the pet itself: bodyWidth and the balls
// found through MapFromUBall. The three resets run in turn on one pet, so the fields they share
// are made dirty again in between.
TEST_F(Verbs, TheDefaultsPlansRestoreBeforeWalkingDockingAndPickingUp) {
    for (EType kind : {kTypeCat, kTypeDog}) {
        auto* pet = Pet(kind);
        auto* toy = world.AddToy("A", XTRect<int>(100, 100, 120, 120), {});
        // None of the fixed defaults checked below is 5, so a field that the reset misses keeps
        // its 5 and fails.
        pet->reachDistance = pet->facingMin = pet->facingMax = pet->facingTolerance = 5;
        pet->requiredArea = pet->allowDiversion = pet->layeringAllowed = 5;
        pet->maxTargetSpeed = pet->catchAction = pet->targetBall = pet->mouthBall = 5;
        pet->run = pet->runIfTargetMoves = pet->needStep = pet->needOverlap = 5;
        pet->centreDistance = pet->locoSound = pet->gait = pet->blendAligned = 5;
        pet->playStartAction = pet->headTrackMode = pet->layerAction = 5;
        pet->activeLayer = pet->stepAction = 5;
        pet->targetOffset = pet->lastPos = pet->prevPos = XTPoint<int>(5, 5);
        pet->lookAtSprite = toy;
        pet->ResetLocomoteVariables0();
        EXPECT_EQ(pet->reachDistance, pet->bodyWidth);
        EXPECT_EQ(pet->facingMin, -128);
        EXPECT_EQ(pet->facingMax, 128);
        EXPECT_EQ(pet->facingTolerance, 128);
        EXPECT_EQ(pet->requiredArea, 1);
        EXPECT_EQ(pet->allowDiversion, 1);
        EXPECT_EQ(pet->layeringAllowed, 1);
        EXPECT_EQ(pet->maxTargetSpeed, 10000);
        EXPECT_EQ(pet->catchAction, -1);
        EXPECT_EQ(pet->targetBall, -1);
        EXPECT_EQ(pet->mouthBall, pet->MapFromUBall(3));
        // The braced list copies the values when the loop starts, so it must stand after the
        // reset. A failure shows the wrong value but not the field it came from.
        for (int32_t zero :
             {pet->run, pet->runIfTargetMoves, pet->needStep, pet->needOverlap, pet->centreDistance,
              pet->locoSound, pet->gait, pet->blendAligned, pet->playStartAction,
              pet->headTrackMode, pet->layerAction, pet->activeLayer, pet->stepAction})
            EXPECT_EQ(zero, 0);
        for (XTPoint<int> zero : {pet->targetOffset, pet->lastPos, pet->prevPos})
            EXPECT_EQ(zero, XTPoint<int>());
        EXPECT_EQ(pet->lookAtSprite.Get(), nullptr);

        pet->dockAction = pet->attachOnDock = pet->dockTolerance = pet->contactBall = 5;
        // mouthBall is set to 5 a second time because the locomotion reset has just restored it;
        // otherwise the later check couldn't show that the docking reset restores it as well.
        pet->dockBall = pet->dockAngle = pet->rideDrift = pet->mouthBall = 5;
        pet->dockOffset = XTPoint<int>(5, 5);
        // The docking reset also empties the second target sprite, so a plan that needs one has to
        // store it after the reset.
        pet->targetSprite2 = toy;
        pet->ResetDockingVariables0();
        EXPECT_EQ(pet->dockAction, 1);
        EXPECT_EQ(pet->attachOnDock, 0);
        EXPECT_EQ(pet->dockTolerance, 2);
        EXPECT_EQ(pet->contactBall, pet->MapFromUBall(22));
        EXPECT_EQ(pet->dockBall, pet->MapFromUBall(17));
        EXPECT_EQ(pet->dockAngle, -999);
        EXPECT_EQ(pet->dockOffset, XTPoint<int>());
        EXPECT_EQ(pet->rideDrift, 0);
        EXPECT_EQ(pet->mouthBall, pet->MapFromUBall(3));
        EXPECT_EQ(pet->targetSprite2.Get(), nullptr);

        pet->attachMode = 5;
        pet->pickupBall = 5;
        pet->ResetPickUpVariables0();
        EXPECT_EQ(pet->attachMode, 0);
        EXPECT_EQ(pet->pickupBall, pet->MapFromUBall(3));
    }
}
