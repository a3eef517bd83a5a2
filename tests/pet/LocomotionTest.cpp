// Walking and climbing: the step a walk takes, when it has arrived, the spin, where the
// screen's edges and corners put a pet, catching a moving toy, and whole walks and climbs
// followed through the trace.

#include "creature/FudgerTable.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"
#include "tests/pet/BodyBreed.h"

#include <cmath>

namespace {

using Strings = std::vector<std::string>;

class Locomotion : public BodyStates {
protected:
    Locomotion() { pet = MakePet(kTypeDog, "Rex", XTPoint<int>(500, 400)); }

    // Sets the rotation at once, without a turn being played. In these tests 64 faces left, -64
    // faces right and 0 lies between them.
    void Face(PetSprite* who, int rotation) {
        who->GetFudger(FudgerId::rotation).SetCurVal(rotation);
    }
    // A toy of 20 by 20 pixels centred on p.
    WorldToy* ToyAt(XTPoint<int> p, const char* name = "Ball") {
        return world.AddToy(name, XTRect<int>(p.x - 10, p.y - 10, p.x + 10, p.y + 10),
                            {{kAdjSize, 3}, {kAdjKind, 2}});
    }
    // The pet counts as standing in a universal neutral, whichever its scripts are in.
    void Settle(BodyBreed* who, int neutral) { who->standingIn = neutral; }

    BodyBreed* pet = nullptr;
};

// ---- the step chooser --------------------------------------------------------------------------

struct StepCase {
    // The defaults describe an ordinary walk: a grown dog on the screen, 200 away from a still
    // target, with no turn to make. A case names only what differs, and its expected result.
    const char* what;
    EType kind = kTypeDog;
    int age = 50;
    int neutral = 1; // universal
    ScreenArea area = 1;
    int distance = 200;
    int gait = 0;
    int run = 0;
    int runIfMoves = 0;
    int aimSpeed = 0;
    int turn = 0;
    std::vector<std::pair<int, int>> drives = {}; // drive, value
    // Decides every chance in the case at once, so a rule that rests on luck is either forced or
    // ruled out.
    bool chancesPass = false;
    int stateFlag = 0;
    UAction action = 0;
    // -1 is what the choice holds when the rule sets no rate, as for the turn from neutral 11, the
    // young pet's walk and the stumble.
    int aimRate = -1;
    PetState next = kStateNone;
};

// The rules are tried in order, so a case also shows what comes before what. Age 25 is the border,
// and it falls differently: a run that was asked for still takes the young action 18 at 25, while
// a run because of distance already takes the adult 17.
TEST_F(Locomotion, TheStepChooserPicksTheFirstRuleThatMatches) {
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 300));
    const StepCase cases[] = {
        {.what = "run at 25 is the young run", .age = 25, .run = 1, .action = 18, .aimRate = 800},
        {.what = "far at 25 is the adult run",
         .age = 25,
         .distance = 400,
         .action = 17,
         .aimRate = 800},
        {.what = "far at 24", .age = 24, .distance = 400, .action = 18, .aimRate = 800},
        {.what = "a moving target", .runIfMoves = 1, .aimSpeed = 5, .action = 17, .aimRate = 800},
        {.what = "runIfTargetMoves runs from 250",
         .distance = 260,
         .runIfMoves = 1,
         .action = 17,
         .aimRate = 800},
        {.what = "far but heavy walks",
         .distance = 400,
         .drives = {{kDriveWeight, 95}},
         .action = 13,
         .aimRate = 600},
        {.what = "near and heavy", .drives = {{kDriveWeight, 95}}, .action = 8, .aimRate = 100},
        {.what = "turn first from neutral 11", .neutral = 11, .turn = 100, .action = 46},
        {.what = "off the screen", .area = 3, .action = 11, .aimRate = 600},
        {.what = "fleeing off the screen", .area = 3, .gait = 8, .action = 19, .aimRate = 800},
        {.what = "gait 3", .gait = 3, .action = 11, .aimRate = 600},
        {.what = "gait 4", .gait = 4, .action = 7, .aimRate = 100},
        {.what = "gait 6", .gait = 6, .action = 5, .aimRate = 100},
        {.what = "gait 7", .gait = 7, .action = 29, .aimRate = 100},
        {.what = "tired", .drives = {{kDriveEnergy, 5}}, .action = 4, .aimRate = 100},
        {.what = "reluctant", .drives = {{kDriveFearfulness, 80}}, .action = 4, .aimRate = 100},
        {.what = "ordinary", .action = 11, .aimRate = 600},
        {.what = "a young pet's walk", .age = 5, .chancesPass = true, .action = 15},
        {.what = "a stumble", .drives = {{kDriveCatnip, 100}}, .chancesPass = true, .action = 275},
        {.what = "spin before a near step",
         .turn = 30,
         .stateFlag = 1,
         .action = 11,
         .aimRate = 600,
         .next = kStateSpinOnAFoot},
        {.what = "no spin right after one", .turn = 30, .action = 11, .aimRate = 600},
        {.what = "a young runner trips",
         .age = 24,
         .neutral = 5,
         .run = 1,
         .chancesPass = true,
         .action = 21,
         .aimRate = 800},
        {.what = "an adult runner skids",
         .age = 30,
         .neutral = 5,
         .run = 1,
         .chancesPass = true,
         .action = 17,
         .aimRate = 800,
         .next = kStateTripAndSkid},
        {.what = "the dog's run",
         .age = 24,
         .distance = 400,
         .chancesPass = true,
         .action = 23,
         .aimRate = 800},
        {.what = "a cat has no such run",
         .kind = kTypeCat,
         .age = 24,
         .distance = 400,
         .chancesPass = true,
         .action = 18,
         .aimRate = 800},
    };
    for (const StepCase& c : cases) {
        BodyBreed* who = c.kind == kTypeCat ? cat : pet;
        // The same two pets serve all the cases, so every drive is reset first and the case's own
        // values come last. Catnip starts at 0 and not at 50, which leaves it to the stumble case.
        for (int d = 0; d < kDriveCount; ++d)
            who->drives[d].SetVal(50);
        who->drives[kDriveCatnip].SetVal(0);
        who->drives[kDriveAge].SetVal(c.age);
        for (auto [drive, value] : c.drives)
            who->drives[drive].SetVal(value);
        who->gait = c.gait;
        who->run = c.run;
        who->runIfTargetMoves = c.runIfMoves;
        who->stateFlag = c.stateFlag;
        who->calls.clear();
        PetSprite::StepContext context;
        context.distance = c.distance;
        context.area = c.area;
        // The table gives universal neutral numbers, while the chooser expects the breed's own, so
        // they are mapped for the pet at hand.
        context.neutral = who->MapFromUNeutral(c.neutral);
        context.aimSpeed = c.aimSpeed;
        context.turn = c.turn;
        // Draws left by the case before go first, so that this case sees only what Chances
        // arranges.
        platform::ClearQueuedRandResults();
        Chances(c.chancesPass);
        const PetSprite::StepChoice choice = who->ChooseLocomotionStep(context);
        EXPECT_EQ(choice.action, c.action) << c.what;
        EXPECT_EQ(choice.aimRate, c.aimRate) << c.what;
        EXPECT_EQ(choice.next, c.next) << c.what;
    }
    // The reluctant walk looks sad and carries its own layer.
    pet->drives[kDriveFearfulness].SetVal(80);
    // The gait and run settings of the last table case would match an earlier rule than the
    // reluctant walk.
    pet->gait = pet->run = pet->runIfTargetMoves = 0;
    pet->ResetAllLayeredActions();
    pet->calls.clear();
    platform::ClearQueuedRandResults();
    Chances(false);
    pet->ChooseLocomotionStep({.distance = 200, .area = 1, .neutral = pet->MapFromUNeutral(1)});
    EXPECT_TRUE(pet->Has("EyesSad"));
    EXPECT_TRUE(pet->Has("Layered 100 layer 1"));
}

// The pet's reference to its toy reads as null once the toy is deleted. The stumble is still
// chosen then, and only its sound has nothing to come from.
TEST_F(Locomotion, AStumbleSoundsTheCatnipToyOnlyWhileItExists) {
    WorldToy* catnip = ToyAt(XTPoint<int>(100, 100), "Catnip");
    pet->lastCatnip = catnip;
    pet->drives[kDriveCatnip].SetVal(100);
    world.Delete(catnip);
    Chances(true);
    const auto choice =
        pet->ChooseLocomotionStep({.distance = 200, .area = 1, .neutral = pet->MapFromUNeutral(1)});
    EXPECT_EQ(choice.action, 275);
    EXPECT_EQ(pet->lastCatnip.Get(), nullptr);
}

// ---- arrival -----------------------------------------------------------------------------------

struct ArrivalCase {
    const char* what;
    // The defaults succeed: the toy is 150 away with a reach of 200, the window covers every
    // direction and the pet faces the toy exactly. Each case spoils or tightens one thing.
    int reach = 200;
    // 1 measures from centre to centre, 0 the gap between the two edges.
    int centre = 1;
    // A minimum above the maximum is a window that runs through the back: 100 to -100 takes in 120
    // and -120 but not 64.
    int facingMin = -128, facingMax = 128;
    int tolerance = 128;
    int rotation = 64; // the toy lies straight to the left: direction 64
    bool reached = true;
};

// Arrival needs the distance, the window and the tolerance together. The tolerance compares the
// pet's rotation with the direction of the toy: rotation 84 against direction 64 is 20 off, which
// a tolerance of 20 allows and 19 does not.
TEST_F(Locomotion, ArrivalWeighsDistanceFacingAndTolerance) {
    const XTPoint<int> at = pet->GetDrawPoint();
    WorldToy* toy = ToyAt(XTPoint<int>(at.x - 150, at.y));
    pet->locoTarget = toy;
    // The gap between the edges is the 150 between the centres, less 10 for half the toy and this
    // half of the pet. For a pet 130 wide that is 75, so a reach of 75 arrives and 74 does not.
    const int petHalf = pet->GetDrawRect().Width() / 2;
    const ArrivalCase cases[] = {
        {.what = "within reach"},
        {.what = "beyond reach", .reach = 100, .reached = false},
        {.what = "edge to edge", .reach = 150 - 10 - petHalf, .centre = 0},
        {.what = "edge to edge, one short",
         .reach = 150 - 10 - petHalf - 1,
         .centre = 0,
         .reached = false},
        {.what = "outside the window", .facingMin = -50, .facingMax = 50, .reached = false},
        {.what = "a window across the back", .facingMin = 100, .facingMax = -100, .rotation = 120},
        {.what = "across the back, the other side",
         .facingMin = 100,
         .facingMax = -100,
         .rotation = -120},
        {.what = "across the back, outside",
         .facingMin = 100,
         .facingMax = -100,
         .rotation = 64,
         .reached = false},
        {.what = "tolerance kept", .tolerance = 20, .rotation = 84},
        {.what = "tolerance exceeded", .tolerance = 19, .rotation = 84, .reached = false},
    };
    for (const ArrivalCase& c : cases) {
        pet->reachDistance = c.reach;
        pet->centreDistance = c.centre;
        pet->facingMin = c.facingMin;
        pet->facingMax = c.facingMax;
        pet->facingTolerance = c.tolerance;
        Face(pet, c.rotation);
        EXPECT_EQ(pet->IsLocomotionTargetReached(toy), c.reached) << c.what;
    }
    // A sprite in the shelf needs the pet turned sideways, whatever the window.
    toy->SetParent(world.shelf);
    pet->facingMin = -128;
    pet->facingMax = 128;
    pet->facingTolerance = 128;
    // Distance, window and tolerance now all allow anything, so the different results at 64 and 0
    // can only come from the rule for the shelf.
    pet->reachDistance = 100000;
    Face(pet, 64);
    EXPECT_TRUE(pet->IsLocomotionTargetReached(toy));
    Face(pet, 0);
    EXPECT_FALSE(pet->IsLocomotionTargetReached(toy));
}

// The toy lies on the pet's own point, so distance never holds the walk up. A top speed of -1 is
// below even that of a toy at rest, and a required step cannot be finished within three frames;
// both leave the status at 0.
TEST_F(Locomotion, AWalkEndsByItsArrivalRules) {
    const XTPoint<int> at = pet->GetDrawPoint();
    struct Case {
        const char* what;
        int maxSpeed;
        int needStep;
        int status; // within 3 frames
    } cases[] = {
        {"already there", 10000, 0, 3},
        {"never by distance", -1, 0, 0},
        {"a step first", 10000, 1, 0},
    };
    for (const Case& c : cases) {
        WorldToy* toy = ToyAt(at);
        // The reset has to come before the fields of the case, since it would put them back to
        // their defaults.
        pet->ResetLocomoteVariables0();
        pet->maxTargetSpeed = c.maxSpeed;
        pet->needStep = c.needStep;
        pet->calls.clear();
        pet->LocomoteToSprite1(toy);
        EXPECT_EQ(StepUntilStatus(pet, 3), c.status) << c.what;
        // The walk is ended before its toy is deleted, because a walk whose target disappears
        // reports a failure.
        pet->NewState(kStateNone);
        world.Delete(toy);
    }
}

TEST_F(Locomotion, AWalkToAPointGoesLocomotePerformLocomoteAndSucceeds) {
    pet->ResetLocomoteVariables0();
    pet->LocomoteToPoint2(300, 420);
    EXPECT_EQ(StepUntilStatus(pet, 400), kPlanStepSucceeded);
    const Strings states = StatesOf(pet);
    ASSERT_GE(states.size(), 2u);
    // Only the first two states are fixed. What follows depends on the steps the walk happens to
    // choose.
    EXPECT_EQ(states[0], "Locomote");
    EXPECT_EQ(states[1], "PerformLocomote");
    EXPECT_LT(std::abs(pet->GetDrawPoint().x - 300), 300);
    EXPECT_FALSE(world.TraceLinesWith("step status 3").empty());
}

TEST_F(Locomotion, AWalkWhoseTargetIsDestroyedFailsOnce) {
    WorldToy* toy = ToyAt(XTPoint<int>(100, 400));
    pet->ResetLocomoteVariables0();
    pet->LocomoteToSprite1(toy);
    world.Step(3);
    world.Delete(toy);
    // Goes on for several frames after the loss, so that a failure reported again on each frame
    // would show in the count.
    world.Step(5);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    EXPECT_EQ(pet->Count("Status 3"), 0);
}

// ---- the spin
// ------------------------------------------------------------------------------------

TEST_F(Locomotion, TheSpinTurnsByItsSizeAndIsNotRepeated) {
    // The sign gives the side and the size the action: up to 64 the smaller turn, 31 or 33, and
    // from 65 the larger one, 32 or 34. A delta of 0 goes with the negative side.
    const std::pair<int, UAction> cases[] = {{0, 33}, {64, 31}, {-64, 33}, {65, 32}, {-65, 34}};
    for (auto [delta, action] : cases) {
        pet->spinDelta = delta;
        pet->calls.clear();
        pet->NewState(kStateSpinOnAFoot);
        EXPECT_EQ(pet->Starting("UAction"), Strings{"UAction " + std::to_string(action)}) << delta;
        // Leaving the state makes the next round enter the spin afresh, which is when the action
        // is started.
        pet->NewState(kStateNone);
    }
    pet->locoTarget = ToyAt(XTPoint<int>(100, 100));
    // The step chooser spins only while this flag is 1. The spin hands back to the walk with the
    // flag at 0, so the next step moves on instead of spinning again.
    pet->stateFlag = 1;
    pet->NewState(kStateSpinOnAFoot);
    for (int i = 0; i < 100 && pet->GetCurState() == kStateSpinOnAFoot; ++i)
        world.Step();
    EXPECT_EQ(pet->GetCurState(), kStatePerformLocomote);
    EXPECT_EQ(pet->stateFlag, 0);
}

// ---- geometry
// ------------------------------------------------------------------------------------

TEST_F(Locomotion, ScreenAreasMeasureAnySpriteWithThePetsSize) {
    // The screen is 1024 by 768; the pet is 130 by 70.
    const std::pair<XTPoint<int>, ScreenArea> cases[] = {
        {{512, 384}, 1}, {{65, 35}, 1},    {{64, 384}, 2}, {{512, 34}, 2},
        {{959, 733}, 2}, {{1023, 767}, 2}, {{-1, 384}, 3}, {{512, 768}, 3},
    };
    // Half the pet is 65 by 35. Centred on (65, 35) it just fits, which is area 1; at x = 64 it
    // sticks out, which is 2; a centre off the screen is 3. On the far side 959 = 1024 - 65
    // already counts as sticking out, so the two borders differ by one.
    for (auto [p, area] : cases) {
        WorldToy* toy = ToyAt(p);
        // The exact point is set again because the areas change from one pixel to the next.
        toy->SetDrawPoint(p, false);
        EXPECT_EQ(pet->GetSpriteScreenArea(toy), area) << p.x << "," << p.y;
        world.Delete(toy);
    }
}

TEST_F(Locomotion, APetNearTheEdgeIsSentBackOnTheScreen) {
    XTPoint<int> p(-1, -1);
    // A pet well on the screen gets false and the point is left alone, so a caller may use it only
    // after true.
    EXPECT_FALSE(pet->GetOnscreenIfNeeded(&p));
    EXPECT_EQ(p, XTPoint<int>(-1, -1));
    const XTRect<int> r = pet->GetDrawRect();
    // Past the right and the bottom margins.
    pet->SetDrawRect(XTRect<int>(1024 - r.Width() + 10, 768 - r.Height() + 5, 1034, 773), false);
    ASSERT_TRUE(pet->GetOnscreenIfNeeded(&p));
    // The way back leads a whole pet size plus the margin of 25 inside the edge: 1024 - 25 - 130 =
    // 869 and 768 - 25 - 70 = 673.
    EXPECT_EQ(p, XTPoint<int>(1024 - 25 - 130, 768 - 25 - 70));
    EXPECT_FALSE(world.TraceLinesWith("NOT ONSCREEN ENOUGH").empty());
    // Past the left and the top margins.
    pet->SetDrawRect(XTRect<int>(10, 10, 10 + r.Width(), 10 + r.Height()), false);
    ASSERT_TRUE(pet->GetOnscreenIfNeeded(&p));
    EXPECT_EQ(p, XTPoint<int>(25 + 130, 25 + 70));
}

TEST_F(Locomotion, TheCornerLiesAcrossTheScreenFromTheSprite) {
    const std::pair<XTPoint<int>, XTPoint<int>> cases[] = {
        {{100, 100}, {1024 - 65, 768 - 70}},
        {{900, 100}, {65, 768 - 70}},
        {{100, 700}, {1024 - 65, 70}},
        {{900, 700}, {65, 70}},
    };
    // One toy in each quarter of the screen. The corner chosen is the opposite one in both
    // directions, half the pet's width from the side and its full height from the top or bottom.
    for (auto [where, corner] : cases) {
        WorldToy* toy = ToyAt(where);
        XTPoint<int> p;
        pet->TargetACornerToAvoidSprite(toy, &p);
        EXPECT_EQ(p, corner) << where.x << "," << where.y;
        world.Delete(toy);
    }
}

TEST_F(Locomotion, AJumpAimsAtTheNearestEdgeAndTurnsToItsWindow) {
    // Below 260 the left edge, 1, is nearest, and beyond 764 = 1024 - 260 it is the right one, 2.
    // Between them the pet goes for the top, 5, and the marker keeps the pet's own x.
    struct Case {
        int x;
        EdgeName edge;
        int markerX;
    } cases[] = {{100, 1, 0}, {259, 1, 0}, {260, 5, 260}, {900, 2, 1024}, {764, 5, 764}};
    for (const Case& c : cases) {
        pet->SetDrawPoint(XTPoint<int>(c.x, 400), false);
        platform::QueueRandResults(std::vector<int>{42});
        EXPECT_EQ(pet->PutUtilityAtClosestEdge(), c.edge) << c.x;
        // The marker's height is the pet's y less the draw and a fixed 150, here 400 - 42 - 150 =
        // 208, so different draws give different landing heights.
        EXPECT_EQ(pet->jumpMarker->GetDrawPoint(), XTPoint<int>(c.markerX, 400 - 42 - 150)) << c.x;
    }
    // Each window reaches 50 to either side of the rotation for the jump: 64 gives 14 to 114, and
    // 0 gives -50 to 50. Edges 6 and 7 turn the pet like 2 and 1 but lead to a jump at a sprite.
    struct Setup {
        EdgeName edge;
        int min, max, rotation;
        PetState next;
    } setups[] = {
        {1, 14, 114, 64, kStateJumpToEdge},   {2, -114, -14, -64, kStateJumpToEdge},
        {5, -50, 50, 0, kStateJumpToEdge},    {6, -114, -14, -64, kStateJumpToSprite},
        {7, 14, 114, 64, kStateJumpToSprite}, {3, 1, 2, 3, kStateHeld},
    };
    for (const Setup& s : setups) {
        pet->jumpEdge = s.edge;
        // Edge 3 has no setup, so these starting values 3, 1, 2 and the held state must come
        // through unchanged.
        pet->jumpRotation = 3;
        int min = 1, max = 2;
        PetState next = kStateHeld;
        pet->SetupForJump(&min, &max, &next);
        EXPECT_EQ(min, s.min) << s.edge;
        EXPECT_EQ(max, s.max) << s.edge;
        EXPECT_EQ(pet->jumpRotation, s.rotation) << s.edge;
        EXPECT_EQ(next, s.next) << s.edge;
    }
}

// All toys but the far one lie right under the pet, and the chance is made to pass. Each toy that
// stays still therefore does so for its one difference: being the target, held, heavy or on the
// shelf.
TEST_F(Locomotion, AWalkingPetKicksOnlyLooseToysOnTheFloor) {
    const XTPoint<int> at = pet->GetDrawRect().Center();
    WorldToy* loose = ToyAt(at, "Loose");
    WorldToy* target = ToyAt(at, "Target");
    WorldToy* held = ToyAt(at, "Held");
    WorldToy* heavy = ToyAt(at, "Heavy");
    WorldToy* shelved = ToyAt(at, "Shelved");
    WorldToy* far = ToyAt(XTPoint<int>(50, 50), "Far");
    held->SetGrabbing(world.cursor, nullptr);
    heavy->SetAdjValue(static_cast<EAdj>(6), 100);
    shelved->SetParent(world.shelf);
    pet->locoTarget = target;
    Chances(true);
    pet->BumpAnyToys();
    EXPECT_GT(loose->GetSpeed(), 0);
    for (WorldToy* still : {target, held, heavy, shelved, far})
        EXPECT_EQ(still->GetSpeed(), 0) << still->GetSName();

    // Behind the shelf nothing is kicked.
    loose->SetSpeed(0);
    // Both are needed: the offset puts the pet behind the shelf in depth, and the shelf is laid
    // over the pet's rectangle.
    pet->SetZOrderOffset(-25000);
    world.shelf->SetDrawRect(pet->GetDrawRect(), false);
    pet->BumpAnyToys();
    EXPECT_EQ(loose->GetSpeed(), 0);
}

// ---- catching
// ------------------------------------------------------------------------------------

TEST_F(Locomotion, LeapsAndSkidsTakeTheirFrames) {
    // The frame count limits how far ahead a catch can be made: the 15 frames of action 42 reach
    // 140 pixels in the next test, the 7 frames of 51 do not.
    const std::pair<UAction, int> frames[] = {{42, 15}, {44, 9}, {52, 9},
                                              {51, 7},  {53, 8}, {43, 10}};
    for (auto [action, n] : frames)
        EXPECT_EQ(pet->GetNumFramesInJumpOrSkid(action), n) << action;
}

TEST_F(Locomotion, ACatchIsALeapAheadOrASkidRoundWithinReach) {
    // A catch starts only from neutral 9. The last check stands the pet in neutral 1 and the same
    // leap that worked before is refused.
    Settle(pet, 9);
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    pet->drives[kDriveAge].SetVal(50);
    Face(pet, 64); // to the left
    UAction a = 0;
    XTPoint<int> p;
    // Ahead and within 15 frames' reach: the adult leap.
    EXPECT_TRUE(pet->ComputeCatchToyStuff(at, XTPoint<int>(at.x - 140, at.y), &a, &p, 0));
    EXPECT_EQ(a, 42);
    EXPECT_EQ(p, XTPoint<int>(at.x - 140, at.y));
    EXPECT_FALSE(pet->ComputeCatchToyStuff(at, XTPoint<int>(at.x - 150, at.y), &a, &p, 0));
    // A forced action keeps its own reach.
    EXPECT_FALSE(pet->ComputeCatchToyStuff(at, XTPoint<int>(at.x - 140, at.y), &a, &p, 51));
    // Behind and above: a skid round, 43 when the agility draw fails.
    Chances(false);
    // The pet faces left and the point is straight above, outside what a leap ahead covers, so the
    // skid is tried instead.
    EXPECT_TRUE(pet->ComputeCatchToyStuff(at, XTPoint<int>(at.x, at.y - 200), &a, &p, 0));
    EXPECT_EQ(a, 43);
    // Not from another neutral.
    Settle(pet, 1);
    EXPECT_FALSE(pet->ComputeCatchToyStuff(at, XTPoint<int>(at.x - 140, at.y), &a, &p, 0));
}

TEST_F(Locomotion, ADogChasingAThrownBallPicksItsCatch) {
    Settle(pet, 9);
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    Face(pet, 64);
    WorldToy* ball = ToyAt(XTPoint<int>(at.x - 130, at.y));
    // The ball rolls towards the dog for a few frames.
    ball->SetFriction(0);
    ball->SetVelocity(XTPoint<int>(4, 0));
    world.Step(3);
    // The world's steps may have moved the pet out of its pose, so neutral and rotation are set
    // again before the check.
    Settle(pet, 9);
    Face(pet, 64);
    pet->locoTarget = ball;
    pet->gait = 2;
    // No walk is running here, so the fields it would keep are filled in by hand. Equal last and
    // previous positions make the pet count as standing still.
    pet->frameCount = 1;
    pet->lastPos = pet->prevPos = pet->GetSpriteLocation1(pet);
    pet->catchAction = -1;
    EXPECT_TRUE(pet->CheckForCustomLocomoteConditions());
    EXPECT_EQ(pet->catchAction, 42);
    // A cat, or any gait but 2, never does.
    pet->gait = 0;
    EXPECT_FALSE(pet->CheckForCustomLocomoteConditions());
}

// Inside a walk at gait 2, a ball rolling at the dog is met with a leap: the walk names the
// catch (the plan acts on it) before it could arrive.
TEST_F(Locomotion, ADogWalkingAtAnOncomingBallPicksItsCatchMidWalk) {
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    // At 360 pixels the ball is far beyond the leap's reach, so the walk has to be under way
    // before a catch becomes possible.
    WorldToy* ball = ToyAt(XTPoint<int>(at.x - 360, at.y));
    ball->SetFriction(0);
    ball->SetVelocity(XTPoint<int>(6, 0));
    world.Step(2);
    Face(pet, 64);  // towards the ball
    Settle(pet, 9); // the running neutral a leap takes off from
    pet->ResetLocomoteVariables0();
    pet->gait = 2;
    pet->LocomoteToSprite1(ball);
    for (int i = 0; i < 200 && world.TraceLinesWith("catch ").empty(); ++i)
        world.Step();
    const Strings catches = world.TraceLinesWith("catch 42 for Ball");
    ASSERT_FALSE(catches.empty());
    EXPECT_EQ(pet->catchAction, 42);
    // Choosing the catch neither leaves the walk nor reports a status. It only sets catchAction,
    // and acting on it is left to the plan.
    EXPECT_EQ(pet->GetCurState(), kStatePerformLocomote);
    EXPECT_EQ(pet->Count("Status 3") + pet->Count("Status 4"), 0);
    const Strings states = StatesOf(pet);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ((Strings{states[0], states[1]}), (Strings{"Locomote", "PerformLocomote"}));
}

TEST_F(Locomotion, ABlendAlignProbeLeavesPoseAndScriptsAsTheyWere) {
    Settle(pet, 5);
    Face(pet, 64);
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    WorldToy* toy = ToyAt(XTPoint<int>(at.x - 40, at.y));
    pet->locoTarget = toy;
    pet->gait = 1;
    pet->mouthBall = pet->MapFromUBall(3);
    // Large starting distances, so whatever the probe finds counts as an improvement.
    pet->alignBestDist = pet->alignBestMouthDist = 10000;
    pet->alignSeen = pet->stateLatch = pet->blendAlignDone = 0;
    // The probe tries out a blend on the pet itself and has to undo it. Script stack, neutral,
    // mouth position and rectangle are noted here, as each would show a different part left
    // behind.
    const int remaining = pet->GetStackRemaining();
    const int32_t neutral = pet->GetCurNeutralPos();
    const XTPoint<int> mouth = pet->GetBallPoint(pet->mouthBall);
    const XTRect<int> rect = pet->GetDrawRect();
    pet->CheckForBlendAlign();
    // Without this the comparisons below would also pass if the probe had returned before doing
    // anything.
    EXPECT_EQ(pet->stateLatch, 1); // the probe ran
    EXPECT_EQ(pet->GetStackRemaining(), remaining);
    EXPECT_EQ(pet->GetCurNeutralPos(), neutral);
    EXPECT_EQ(pet->GetBallPoint(pet->mouthBall), mouth);
    EXPECT_EQ(pet->GetDrawRect(), rect);
    // Any other gait rules it out for the walk.
    pet->gait = 0;
    EXPECT_FALSE(pet->CheckForBlendAlign());
    // The refusal is remembered, so the probe is not tried again later in the same walk.
    EXPECT_EQ(pet->blendAlignDone, 1);
}

// ---- climbing, traced
// ----------------------------------------------------------------------------

TEST_F(Locomotion, ACatAtTheLeftEdgeJumpsCrawlsUpAlongTheTopAndLetsGo) {
    // At x = 150 the pet is closer than 260 to the left side, which makes the closest edge 1.
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(150, 300));
    Face(cat, 64);
    cat->JumpToClosestEdgeAndClimb0();
    EXPECT_EQ(cat->jumpEdge, 1);
    EXPECT_EQ(StepUntilStatus(cat, 3000), kPlanStepSucceeded);
    const Strings states = StatesOf(cat);
    ASSERT_GE(states.size(), 4u);
    // The first three states always come in this order. How many states the crawl then takes is
    // open, so the ceiling is only looked for somewhere in the list.
    EXPECT_EQ(Strings(states.begin(), states.begin() + 3),
              (Strings{"PrepareForJump", "JumpToEdge", "CrawlUpEdge"}));
    EXPECT_NE(std::find(states.begin(), states.end(), "CrawlAlongCeiling"), states.end());
}

// The right edge lies at the stage's right side, so a jump aimed there loses its goal when the
// stage shrinks. The left edge stays where it was and the jump goes on.
TEST_F(Locomotion, AChangedScreenFailsAJumpToTheRightEdgeButNotTheLeft) {
    for (EdgeName edge : {2, 1}) {
        BodyBreed* cat = MakePet(kTypeCat, edge == 2 ? "Right" : "Left", XTPoint<int>(500, 400));
        cat->JumpToEdgeAndClimb2(edge, true);
        world.Step(2); // the crouch ends, the jump starts
        for (int i = 0; i < 20 && cat->GetCurState() != kStateJumpToEdge; ++i)
            world.Step();
        ASSERT_EQ(cat->GetCurState(), kStateJumpToEdge);
        g_ShlGlobals->stageRect.right -= 100;
        world.Step();
        // The stage is shared by both rounds, so its width is restored before the checks; a failed
        // assertion must not leave it narrow.
        g_ShlGlobals->stageRect.right += 100;
        if (edge == 2) {
            EXPECT_EQ(cat->Count("Status 4"), 1);
            EXPECT_TRUE(cat->Has("PetSound 26"));
        } else {
            EXPECT_FALSE(cat->Has("Status 4"));
            EXPECT_FALSE(cat->Has("PetSound 26"));
        }
        cat->NewState(kStateNone);
    }
}

TEST_F(Locomotion, ACatMovesWithItsSeatAndJumpsOffWhenDisturbed) {
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(500, 300));
    // The sprite the cat sits on. Moving it later by 30 pixels, from 440 to 470, is the
    // disturbance.
    WorldToy* seat = world.AddToy("Seat", XTRect<int>(440, 320, 560, 400), {{kAdjKind, 3}});
    cat->SitOnSprite1(seat);
    world.Step();
    const XTPoint<int> before = cat->GetDrawPoint();
    seat->SetDrawRect(XTRect<int>(470, 320, 590, 400), false);
    // With the chances failing the cat jumps off in the same step that carries it along, so one
    // step shows both the shift and the start of the jump.
    Chances(false); // 935: jump off
    world.Step();
    platform::ClearQueuedRandResults();
    // Carried along with the seat (the cat's own pose moves it a little too).
    EXPECT_GT(cat->GetDrawPoint().x, before.x + 15);
    EXPECT_TRUE(cat->Has("PetSound 15"));
    EXPECT_TRUE(cat->Has("CatAction 935"));
    EXPECT_EQ(StepUntilStatus(cat, 400), kPlanStepSucceeded);
}

} // namespace
