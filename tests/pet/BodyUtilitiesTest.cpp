// The body utilities in the headless world: angles and facing, eyelid presets, territory,
// holding and letting go, the pet door, the finders of holes, baskets and pillows, goals
// that align two pets, the front-pose simulations, and the screen-saver props.

#include "creature/ScriptActions.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Hole.h"
#include "playpen/Sprite_Util.h"
#include "playpen/ToyKinds.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh world with whatever sprites it asks for. The helpers put a named dog or
// cat and plain toys into it, and the tests then call the pet's methods directly, stepping the
// world where an effect needs a frame to show.
class BodyUtilities : public ::testing::Test {
protected:
    TestBreedSprite* Pet(EType kind = kTypeDog, XTPoint<int> where = XTPoint<int>(400, 400)) {
        return world.AddPet(kind, kind == kTypeCat ? "Tom" : "Rex", where);
    }
    // The toy is made grabable here so that a test about taking, holding or letting go can hand it
    // straight to a pet.
    ToySprite* Toy(const XTRect<int>& rect, const Adjectives& adjectives = {}) {
        ToySprite* toy = world.AddToy("Toy", rect, adjectives);
        toy->SetGrabable(true);
        return toy;
    }

    PetWorld world;
};

// A hole that holds what a test puts in it.
class FilledHole : public Sprite_Hole {
public:
    // Sets the count directly, so a test can have a filled hole without burying a real toy first.
    void Hold(int count) { itsAddSize = count; }
};

} // namespace

// ---- geometry ------------------------------------------------------------------------------

TEST_F(BodyUtilities, PtToPtAngleRoundsHalvesAwayFromZeroAndTurnsRightInto64) {
    // The angle is the direction from p to q, with 256 units to a turn: 0 is down the screen, 64
    // left, 128 up and -64 right. For p - q = (10, -3), q lies to the left and a little below,
    // about 73.3 degrees from straight down, and 73.3 * 256 / 360 = 52.1 gives 52.
    const struct {
        XTPoint<int> d; // p - q
        int angle;
    } rows[] = {{{1, 0}, 64},  {{0, 1}, 128},    {{-1, 0}, -64},  {{0, -1}, 0},     {{10, -3}, 52},
                {{10, 3}, 76}, {{-10, -1}, -60}, {{-10, 1}, -68}, {{100, -33}, 51}, {{3, -10}, 12}};
    auto* pet = Pet();
    for (const auto& r : rows) {
        XTPoint<int> q(300, 200);
        XTPoint<int> p(q.x + r.d.x, q.y + r.d.y);
        EXPECT_EQ(pet->PtToPtAngle(&p, &q), r.angle) << r.d.x << "," << r.d.y;
    }
    XTPoint<int> same(5, 5);
    // Two equal points have no direction between them. The answer 32767 lies far outside the
    // angles above, so a caller can tell it from a real one.
    EXPECT_EQ(pet->PtToPtAngle(&same, &same), 32767);
}

TEST_F(BodyUtilities, SmallGeometry) {
    auto* pet = Pet();
    XTPoint<int> p(10, 10);
    // The limit holds for each axis by itself and is inclusive. (5, 15) is 5 away on both axes,
    // about 7.07 in a straight line, and still counts as near, while 6 on one axis alone is too
    // far.
    for (auto [q, d, far] :
         {std::tuple{XTPoint<int>(15, 10), 5, false}, std::tuple{XTPoint<int>(16, 10), 5, true},
          std::tuple{XTPoint<int>(10, 4), 5, true}, std::tuple{XTPoint<int>(5, 15), 5, false}})
        EXPECT_EQ(pet->ArePointsTooFarApart(&p, &q, d), far);
    // The last movement is repeated three times from the first point: 10 + 3 * (10 - 8) = 16 and
    // 20 + 3 * (20 - 25) = 5.
    EXPECT_EQ(pet->GetExtrapolatedFuturePoint(3, XTPoint<int>(10, 20), XTPoint<int>(8, 25)),
              XTPoint<int>(16, 5));

    // Forward along angle + 64, then sideways along the angle; the facing window turns
    // back towards the start.
    const XTPoint<int> start(500, 300);
    // The expected point is built with the same two projections, forward by 100 and then sideways
    // by 20. ProjectPoint changes its argument in place, so the second call continues from where
    // the first ended.
    XTPoint<int> expected = start;
    ProjectPoint(expected, 10 + 64, 100);
    ProjectPoint(expected, 10, 20);
    // The window starts at zero so that the check below shows that a call with the last argument
    // false leaves it alone.
    pet->facingMin = pet->facingMax = 0;
    XTPoint<int> moved = pet->ProjectPointGivenRotation(start, 10, 100, 20, false);
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(pet->facingMin, 0);
    // A point behind a pet that faces the front lies above it: from there, facing the front
    // again faces the pet's back.
    moved = pet->ProjectPointGivenRotation(start, 0, 0, -130, true);
    // Angle 0 points down the screen, so -130 along it goes up: 300 - 130 = 170. The way back to
    // the start is then down, angle 0, and the window is 32 to either side of it.
    EXPECT_EQ(moved, XTPoint<int>(500, 170));
    EXPECT_EQ(pet->facingMin, -32);
    EXPECT_EQ(pet->facingMax, 32);
    // One to its right (rotation 64 faces left) is faced from there turned to the left.
    moved = pet->ProjectPointGivenRotation(start, 64, 0, -130, true);
    // Angle 64 points left, so -130 along it goes right: 500 + 130 = 630. The way back is to the
    // left, and the window is 64 - 32 to 64 + 32.
    EXPECT_EQ(moved, XTPoint<int>(630, 300));
    EXPECT_EQ(pet->facingMin, 32);
    EXPECT_EQ(pet->facingMax, 96);
}

TEST_F(BodyUtilities, FacingTablesForTheShelfAndElsewhereAtEveryBandEdge) {
    // The rows stand on both sides of each band edge. Elsewhere, -31 to 32 gives 1, 33 to 96 gives
    // 0, -96 to -32 gives 2 and the rest 3. On the shelf the band around 0 is wider, -63 to 63,
    // and gives 3, and the codes of the two sides are swapped: 64 gives 2 there but 0 elsewhere.
    const struct {
        int rotation;
        PetFacingDirection shelf, elsewhere;
    } rows[] = {{-128, 1, 3}, {-97, 1, 3}, {-96, 1, 2}, {-95, 0, 2}, {-64, 0, 2}, {-63, 3, 2},
                {-33, 3, 2},  {-32, 3, 2}, {-31, 3, 1}, {0, 3, 1},   {32, 3, 1},  {33, 3, 0},
                {63, 3, 0},   {64, 2, 0},  {96, 2, 0},  {97, 1, 3},  {127, 1, 3}, {128, 1, 3}};
    auto* pet = Pet();
    auto* onShelf = Toy(XTRect<int>(10, 700, 30, 720));
    onShelf->SetParent(world.shelf);
    auto* elsewhere = Toy(XTRect<int>(600, 300, 640, 340));
    for (const auto& r : rows) {
        // The rotation is set at once rather than aimed at, so the facing can be read without
        // stepping the world.
        pet->GetFudger(FudgerId::rotation).SetFudgerNow(r.rotation);
        // Starting from -1, which no row expects, shows that the call really wrote a facing.
        // Outputs that are not wanted are passed as null.
        PetFacingDirection facing = -1;
        pet->GetOrientationInfo(3, nullptr, onShelf, nullptr, &facing, nullptr);
        EXPECT_EQ(facing, r.shelf) << r.rotation;
        pet->GetOrientationInfo(3, nullptr, elsewhere, nullptr, &facing, nullptr);
        EXPECT_EQ(facing, r.elsewhere) << r.rotation;
    }
    XTPoint<int> ball, spot, difference;
    PetFacingDirection facing;
    // With every output asked for, the spot is the middle of the toy's rectangle, (600 + 640) / 2
    // = 620 and (300 + 340) / 2 = 320, and the difference runs from the ball to the spot.
    pet->GetOrientationInfo(3, &ball, elsewhere, &spot, &facing, &difference);
    EXPECT_EQ(ball, pet->GetBallPoint(3));
    EXPECT_EQ(spot, XTPoint<int>(620, 320));
    EXPECT_EQ(difference, XTPoint<int>(spot.x - ball.x, spot.y - ball.y));
}

// ---- the face --------------------------------------------------------------------------------

TEST_F(BodyUtilities, EyelidPresetsAimTheLidsAndTheirTilts) {
    // A tilt that no preset aims for. It is put into both tilts before each preset, so finding it
    // afterwards means that the preset left the tilts alone, as closed and wide do.
    constexpr int kKept = 77;
    const struct {
        const char* name;
        void (PetSprite::*preset)();
        int closure, tilt;
    } rows[] = {
        {"normal", &PetSprite::EyesNormal, 20, 10},
        {"closed", &PetSprite::EyesClosed, 100, kKept},
        {"wide", &PetSprite::EyesWideOpen, 0, kKept},
        {"sad", &PetSprite::EyesSad, 30, 40},
        {"mean", &PetSprite::EyesMean, 30, -40},
        {"pleased", &PetSprite::EyesPleased, 65, 20},
        {"tired", &PetSprite::EyesTired, 70, 10},
        {"reset", &PetSprite::ResetEyelids, 20, 0},
    };
    auto* pet = Pet(kTypeCat);
    for (const auto& r : rows) {
        // The tilts are primed again for each row, because the preset of the row before may have
        // aimed them elsewhere.
        for (FudgerId lid : {FudgerId::rEyelidTilt, FudgerId::lEyelidTilt})
            pet->GetFudger(lid).SetAimTarget(kKept);
        (pet->*r.preset)();
        // The presets set targets, so the targets are compared here and no frames have to pass for
        // the lids to get there.
        for (FudgerId lid : {FudgerId::rEyelidHeight, FudgerId::lEyelidHeight})
            EXPECT_EQ(pet->GetFudger(lid).GetTarget(), r.closure) << r.name;
        for (FudgerId lid : {FudgerId::rEyelidTilt, FudgerId::lEyelidTilt})
            EXPECT_EQ(pet->GetFudger(lid).GetTarget(), r.tilt) << r.name;
    }
}

TEST_F(BodyUtilities, LookingForwardAtTheUserAndAbout) {
    auto* pet = Pet();
    auto* toy = Toy(XTRect<int>(100, 100, 120, 120));
    pet->LookAtSprite1(toy);
    EXPECT_EQ(pet->GetTargetHeadSprite(), toy);
    // The head is given a cock first, so that the zero below shows LookForward straightening it
    // along with the turn and the tilt.
    pet->GetFudger(FudgerId::headCock).SetAimTarget(9);
    pet->LookForward();
    EXPECT_EQ(pet->GetTargetHeadSprite(), nullptr);
    for (FudgerId head : {FudgerId::headRotation, FudgerId::headTilt, FudgerId::headCock})
        EXPECT_EQ(pet->GetFudger(head).GetTarget(), 0);

    // To face the user the head has to undo the turn of the body: with the body at 30 the head
    // aims for -30, and the two add up to 0, the front.
    pet->GetFudger(FudgerId::rotation).SetFudgerNow(30);
    pet->LookAtUser();
    EXPECT_EQ(pet->GetFudger(FudgerId::headRotation).GetTarget(), -30);
    EXPECT_EQ(pet->GetFudger(FudgerId::headTilt).GetTarget(), 0);
    EXPECT_EQ(pet->GetNextBallState().eyeTargetMode, 2);

    // The toy is made the target again, so that the null below shows a random point taking the
    // place of a sprite that was being watched.
    pet->LookAtSprite1(toy);
    pet->LookAtRandomPoint();
    EXPECT_EQ(pet->GetTargetHeadSprite(), nullptr);
}

// ---- territory -----------------------------------------------------------------------------

TEST_F(BodyUtilities, TerritoryMarksFillTheFreeEntryThenReplaceTheOlder) {
    auto* rex = Pet();
    auto* tom = Pet(kTypeCat, XTPoint<int>(700, 400));
    auto& marks = g_ShlGlobals->territoryMarks;
    // A mark's age is taken from the frame counter, so the test sets the counter by hand before
    // each marking to fix which entry is the older.
    g_ShlGlobals->frameCount = 10;
    rex->SetTerritoryMarking(XTPoint<int>(100, 200), 40);
    // An entry holds x, y, the strength, a 1, the id of the pet that made it and the frame it was
    // made in.
    EXPECT_EQ(std::vector<int32_t>(marks[0], marks[0] + 6),
              (std::vector<int32_t>{100, 200, 40, 1, rex->GetUniqueID(), 10}));
    g_ShlGlobals->frameCount = 20;
    tom->SetTerritoryMarking(XTPoint<int>(300, 200), 50);
    EXPECT_EQ(marks[1][4], tom->GetUniqueID());
    // Both taken: the older (entry 0, frame 10) goes, then the now older entry 1.
    g_ShlGlobals->frameCount = 30;
    // Tom already owns entry 1, yet it is the older entry 0, made by Rex, that gives way. Age
    // decides, not the owner.
    tom->SetTerritoryMarking(XTPoint<int>(5, 6), 60);
    EXPECT_EQ(marks[0][0], 5);
    EXPECT_EQ(marks[0][5], 30);
    EXPECT_EQ(marks[1][0], 300);
    g_ShlGlobals->frameCount = 40;
    // Entry 0 now dates from frame 30 and entry 1 from frame 20, so this time entry 1 is replaced.
    rex->SetTerritoryMarking(XTPoint<int>(7, 8), 70);
    EXPECT_EQ(marks[1][0], 7);
    EXPECT_EQ(marks[0][0], 5);
}

TEST_F(BodyUtilities, TheStrongestMarkIsAnotherPetsAndWeakensWithDistance) {
    auto* rex = Pet();
    const XTPoint<int> here = rex->GetDrawPoint();
    auto& marks = g_ShlGlobals->territoryMarks;
    // Writes an entry directly, past SetTerritoryMarking, so that a test can choose the slot and
    // the owner's id without a second pet on the stage.
    auto mark = [&](int entry, XTPoint<int> p, int strength, int owner) {
        int32_t values[6] = {p.x, p.y, strength, 1, owner, 0};
        std::copy(values, values + 6, marks[entry]);
    };
    // The point starts at (-1, -1) so that the checks show it is left untouched when there is no
    // mark to report.
    XTPoint<int> found(-1, -1);
    EXPECT_FALSE(rex->GetStrongestTerritoryMarking(&found));
    // The pet's own mark is never answered.
    mark(0, XTPoint<int>(here.x + 5, here.y), 100, rex->GetUniqueID());
    EXPECT_FALSE(rex->GetStrongestTerritoryMarking(&found));
    EXPECT_EQ(found, XTPoint<int>(-1, -1));
    // 100 at 250 scores 100 / 25 = 4; 30 at 50 scores 30 / 5 = 6.
    mark(0, XTPoint<int>(here.x + 250, here.y), 100, 3001);
    mark(1, XTPoint<int>(here.x, here.y + 50), 30, 3002);
    EXPECT_TRUE(rex->GetStrongestTerritoryMarking(&found));
    EXPECT_EQ(found, XTPoint<int>(here.x, here.y + 50));
    // Close by, the distance counts as 1 and a weak mark scores at least 1; a tie keeps the
    // first.
    mark(0, XTPoint<int>(here.x + 3, here.y), 0, 3001);
    // The score is in whole numbers: 500 / 10 = 50 and 10 / 50 = 0, which is raised to 1. The
    // first mark has strength 0 and is also raised to 1, so the two tie and entry 0 is kept.
    mark(1, XTPoint<int>(here.x + 500, here.y), 10, 3002);
    EXPECT_TRUE(rex->GetStrongestTerritoryMarking(&found));
    EXPECT_EQ(found, XTPoint<int>(here.x + 3, here.y));
}

// ---- holding -------------------------------------------------------------------------------

TEST_F(BodyUtilities, AttachingWhatCantBeTakenKeepsTheHeldSprite) {
    auto* pet = Pet();
    // 3 is the universal number of the mouth's ball. It has to be mapped to the species' own
    // numbering before it is passed to AttachSprite.
    const int mouth = pet->MapFromUBall(3);
    auto* held = Toy(XTRect<int>(380, 380, 400, 400));
    auto* hole = world.AddHole(XTRect<int>(500, 500, 540, 520), 30);
    auto* big = Toy(XTRect<int>(300, 300, 320, 320), {{kAdjSize, 100}});
    auto* box = Toy(XTRect<int>(200, 300, 260, 340));
    auto* inBox = Toy(XTRect<int>(210, 310, 220, 320));
    inBox->SetParent(box);
    auto* byTheShelf = Toy(XTRect<int>(40, 680, 60, 700)); // its draw point lies in the shelf
    const struct {
        const char* what;
        OrboSprite* sprite;
    } refused[] = {{"none", nullptr}, {"a hole", hole},          {"the cursor", world.cursor},
                   {"too big", big},  {"in a container", inBox}, {"behind the shelf", byTheShelf}};
    // The shelf case needs the pet drawn behind the shelf. The offset takes effect in the stage
    // order once the sprites are sorted, hence the sort right after it.
    pet->SetZOrderOffset(-31000); // drawn behind the shelf
    world.Stage().ZOrderSprites(false);
    // If the pet were not behind the shelf, the last row below would not test what it says, so the
    // test stops here instead.
    ASSERT_LT(pet->GetStageIndex(), world.shelf->GetStageIndex());
    pet->AttachSprite(held, mouth, 0, 0, nullptr, true);
    ASSERT_EQ(pet->GetControlSprite(), held);
    for (const auto& r : refused) {
        // A refusal has to come before the old sprite is let go. Otherwise the pet would end up
        // holding nothing, and the held toy's grabber and the held ball would no longer match.
        pet->AttachSprite(r.sprite, mouth, 0, 0, nullptr, true);
        EXPECT_EQ(pet->GetControlSprite(), held) << r.what;
        EXPECT_EQ(held->GetGrabbing(), pet) << r.what;
        EXPECT_EQ(pet->heldBall, mouth) << r.what;
    }
    // In the adoption centre the shelf does not stand in the way.
    g_ShlGlobals->shellMode = ShellMode::Adoption;
    pet->AttachSprite(byTheShelf, mouth, 0, 0, nullptr, true);
    EXPECT_EQ(pet->GetControlSprite(), byTheShelf);
    EXPECT_EQ(held->GetGrabbing(), nullptr); // the one before was let go
    // The shell mode is global and not part of the fixture, so it is put back by hand.
    g_ShlGlobals->shellMode = ShellMode::Playpen;
}

TEST_F(BodyUtilities, AttachingHangsTheSpriteFromThePetsSphere) {
    auto* pet = Pet();
    const int mouth = pet->MapFromUBall(3);
    auto* toy = Toy(XTRect<int>(380, 380, 400, 400));
    // The toy is moving when it is taken, so the zero speed below is the result of attaching and
    // not its starting state.
    toy->SetSpeed(6);
    pet->AttachSprite(toy, mouth, 0, 0, nullptr, true);
    EXPECT_EQ(pet->GetControlSprite(), toy);
    EXPECT_EQ(toy->GetGrabbing(), pet);
    EXPECT_EQ(toy->GetSpeed(), 0);
    EXPECT_EQ(pet->GetShiftSprite(), toy); // carried along with the pet
    EXPECT_EQ(toy->GetShifting(), pet);
    // Without the flag the toy is only stacked on the model: nothing moves the pet.
    pet->AttachSprite(toy, mouth, 0, 0, nullptr, false);
    EXPECT_EQ(pet->GetControlSprite(), toy);
    EXPECT_EQ(pet->GetShiftSprite(), nullptr);
    EXPECT_EQ(pet->GetShifting(), nullptr);
    EXPECT_EQ(toy->GetShiftSprite(), nullptr);

    // A pet taken drops what it holds; a mouse taken is frightened.
    auto* pup = Pet(kTypeDog, XTPoint<int>(600, 400));
    auto* bone = Toy(XTRect<int>(590, 380, 600, 390));
    pup->AttachSprite(bone, mouth, 0, 0, nullptr, true);
    // The pup is held by its own ball 2, which is why that number goes through the pup's mapping
    // and not the holder's.
    pet->AttachSprite(pup, mouth, 0, pup->MapFromUBall(2), nullptr, false);
    EXPECT_EQ(pet->GetControlSprite(), pup);
    EXPECT_EQ(pup->GetControlSprite(), nullptr);
}

namespace {

// Records how the pet asks its held toy to follow it.
class AligningToy : public WorldToy {
public:
    // Notes the call and then passes it on, so the toy is still placed as usual while the test
    // reads who asked and whether the head was to be followed.
    void AlignToPet(PetSprite* pet, vlbool now, vlbool withHead, vlbool keepRotation) override {
        alignedTo = pet;
        alignedWithHead = withHead;
        WorldToy::AlignToPet(pet, now, withHead, keepRotation);
    }
    PetSprite* alignedTo = nullptr;
    vlbool alignedWithHead = false;
};

} // namespace

TEST_F(BodyUtilities, AHeld3DToyIsPlacedFromTheMouthOrFromThePaws) {
    auto* pet = Pet();
    auto* toy =
        world.AddToy<AligningToy>("Toy", XTRect<int>(380, 380, 400, 400), {{kAdjOwnFilmstrip, 1}});
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, true);
    // The toy is aligned while the world steps, so each change of ball needs a step before its
    // effect can be read. The expected flag flips from one check to the next, so a call that did
    // not come would show as a stale value.
    world.Step(1);
    EXPECT_EQ(toy->alignedTo, pet);
    EXPECT_TRUE(toy->alignedWithHead);
    pet->AttachSprite(toy, pet->MapFromUBall(20), 0, 0, nullptr, false);
    world.Step(1);
    EXPECT_FALSE(toy->alignedWithHead);
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, false);
    world.Step(1);
    EXPECT_TRUE(toy->alignedWithHead); // held by the mouth, carried or not
}

TEST_F(BodyUtilities, LettingGoPushesTheToyAway) {
    auto* pet = Pet();
    auto* toy = Toy(XTRect<int>(380, 380, 400, 400));
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, true);
    // Given 666 as the angle, the detach draws a direction at random. The single queued draw fixes
    // it, and the empty queue afterwards shows that it was used.
    const int draws[] = {160}; // -128 + 160: angle 32
    platform::QueueRandResults(draws);
    pet->DetachWithVelocity(5, 666);
    EXPECT_EQ(platform::QueuedRandResults(), 0);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);
    EXPECT_EQ(pet->heldBall, -1);
    EXPECT_EQ(toy->GetGrabbing(), nullptr);
    // An eighth of a turn from straight down towards the left.
    EXPECT_DOUBLE_EQ(toy->GetSpeed(), 5);
    // Angle 32 lies halfway between down (0) and left (64), so the speed of 5 splits evenly: about
    // -3.54 across and 3.54 down.
    EXPECT_NEAR(toy->GetVelocity().x, -5 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(toy->GetVelocity().y, 5 * std::sqrt(0.5), 1e-9);

    // A plain detach leaves it lying still; one the user took meanwhile stays in the hand.
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, true);
    pet->DetachSprites();
    EXPECT_EQ(toy->GetSpeed(), 0);
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, true);
    // The cursor takes the toy while the pet still has it as its control sprite. The detach must
    // end the pet's hold without clearing the new grabber or throwing the toy.
    toy->SetGrabbing(world.cursor, nullptr);
    pet->DetachWithVelocity(50, 0);
    EXPECT_EQ(toy->GetGrabbing(), world.cursor);
    toy->SetGrabbing(nullptr, nullptr);
}

TEST_F(BodyUtilities, WhatIsSafeToTake) {
    auto* pet = Pet();
    auto* other = Pet(kTypeCat, XTPoint<int>(700, 400));
    const int mouth = pet->MapFromUBall(3);
    const XTPoint<int> m = pet->GetBallPoint(mouth);
    // Measured from the mouth's ball, the toys begin 5, 40 and 9 to the right. A reach of 10
    // covers the first and the last, and a reach of 8 no longer gets to the point.
    auto* near = Toy(XTRect<int>(m.x + 5, m.y, m.x + 15, m.y + 10));
    auto* far = Toy(XTRect<int>(m.x + 40, m.y, m.x + 50, m.y + 10));
    auto* point = Toy(XTRect<int>(m.x + 9, m.y, m.x + 9, m.y)); // no size: widened by 1
    EXPECT_TRUE(pet->IsPositionSafeToAttachSprite(near, mouth, 10));
    EXPECT_FALSE(pet->IsPositionSafeToAttachSprite(far, mouth, 10));
    EXPECT_TRUE(pet->IsPositionSafeToAttachSprite(point, mouth, 10));
    EXPECT_FALSE(pet->IsPositionSafeToAttachSprite(point, mouth, 8));
    EXPECT_TRUE(pet->IsSafeToAttachSprite(near, mouth, 10));
    // The toy has not moved, so what changes the answer now is who holds it.
    near->SetGrabbing(world.cursor, nullptr);
    EXPECT_FALSE(pet->IsSafeToAttachSprite(near, mouth, 10));
    pet->NewState(kStateSnagPouncing); // snagging takes it from the hand
    EXPECT_TRUE(pet->IsSafeToAttachSprite(near, mouth, 10));
    near->SetGrabbing(nullptr, nullptr);
    // The pet is still in the snagging state here. That state lets it take a toy from the user's
    // hand, but not from another pet.
    other->AttachSprite(near, other->MapFromUBall(3), 0, 0, nullptr, true);
    EXPECT_FALSE(pet->IsSafeToAttachSprite(near, mouth, 10));
    other->DetachSprites();
    near->SetAdjValue(kAdjSize, 100);
    EXPECT_FALSE(pet->IsSafeToAttachSprite(near, mouth, 10));
}

// ---- places ----------------------------------------------------------------------------------

TEST_F(BodyUtilities, NearThePetDoorMeansLessThan75Rounded) {
    auto* pet = Pet();
    for (bool adoption : {false, true}) {
        g_ShlGlobals->shellMode = adoption ? ShellMode::Adoption : ShellMode::Playpen;
        // The door belongs to the shelf in the playpen and to the adoption centre in adoption
        // mode. Both are cast to their common base because the two branches need one type.
        PetDoorHolder* door = adoption ? static_cast<PetDoorHolder*>(world.adoption)
                                       : static_cast<PetDoorHolder*>(world.shelf);
        const XTPoint<int> p = pet->GetDrawPoint();
        // The distance is rounded to a whole number before it is compared: 74.43 becomes 74 and is
        // near, 74.55 becomes 75 and is not.
        for (auto [dx, dy, near] : {std::tuple{74, 8, true},  // 74.43
                                    std::tuple{74, 9, false}, // 74.55
                                    std::tuple{0, 0, true}}) {
            const XTPoint<int> c(p.x - dx, p.y - dy);
            // The rectangle is laid evenly around c, since the distance is measured to the middle
            // of the door.
            door->SetPetDoorRect(XTRect<int>(c.x - 20, c.y - 35, c.x + 20, c.y + 35));
            EXPECT_EQ(pet->AreWeNearPetDoor(), near) << dx << "," << dy << " " << adoption;
        }
        // The door is moved to the corner before the other mode is tried, so a near answer there
        // cannot come from this one.
        door->SetPetDoorRect(XTRect<int>(0, 0, 10, 10));
    }
    g_ShlGlobals->shellMode = ShellMode::Playpen;
}

TEST_F(BodyUtilities, HolesToBuryIntoAndToDigUp) {
    auto* pet = Pet();
    EXPECT_EQ(pet->GetHoleToBuryInto(), nullptr);
    auto* first = world.AddHole<FilledHole>(XTRect<int>(100, 600, 140, 620), 0);
    EXPECT_EQ(pet->GetHoleToBuryInto(), nullptr); // one hole of depth 0
    EXPECT_EQ(pet->GetHoleToDigUp(), nullptr);
    first->SetAdjValue(kAdjSize, 30);
    EXPECT_EQ(pet->GetHoleToBuryInto(), first);
    auto* second = world.AddHole<FilledHole>(XTRect<int>(300, 600, 340, 620), 0);
    // Next to a hole that has some depth, one of depth 0 is passed over.
    EXPECT_EQ(pet->GetHoleToBuryInto(), first);
    // Two shallow holes: either will do.
    first->SetAdjValue(kAdjSize, 0);
    // With even odds, 20 picks landing on the same hole have a chance of 2 in 2^20, about one in
    // half a million, so both are expected to turn up.
    std::set<OrboSprite*> chosen;
    for (int i = 0; i < 20; ++i)
        chosen.insert(pet->GetHoleToBuryInto());
    EXPECT_EQ(chosen, (std::set<OrboSprite*>{first, second}));
    // What counts for digging up is that the hole holds something. Both holes have depth 0 at this
    // point.
    second->Hold(1);
    EXPECT_EQ(pet->GetHoleToDigUp(), second);
}

TEST_F(BodyUtilities, TheBasketNearbyAndThePillowUnderneath) {
    auto* pet = Pet();
    const XTPoint<int> p = pet->GetDrawPoint();
    EXPECT_EQ(pet->GetBasketNearby(), nullptr);
    // Moved up by 50 a basket just below the pet holds its location.
    world.AddToy<WorldBasket>("Low", XTRect<int>(p.x - 40, p.y + 51, p.x + 40, p.y + 90),
                              {{kAdjKind, 1}});
    EXPECT_EQ(pet->GetBasketNearby(), nullptr);
    // The top edge decides: p.y + 50 moved up by 50 lands exactly on the pet's point and holds it,
    // while the low basket's p.y + 51 ends one below it.
    auto* basket = world.AddToy<WorldBasket>(
        "Basket", XTRect<int>(p.x - 40, p.y + 50, p.x + 40, p.y + 90), {{kAdjKind, 1}});
    EXPECT_EQ(pet->GetBasketNearby(), basket);

    // The spot looked at is 15 below the bottom of the drawn pet, not the pet's own location.
    const XTPoint<int> under(p.x, pet->GetDrawRect().bottom + 15);
    EXPECT_EQ(pet->GetPillowWeWereDroppedOn(), nullptr);
    // A cushion not soft enough, then a pillow whose rectangle, 40 deeper, reaches the spot.
    Toy(XTRect<int>(under.x - 50, under.y - 60, under.x + 50, under.y - 20),
        {{kAdjSize, 80}, {19, 74}});
    EXPECT_EQ(pet->GetPillowWeWereDroppedOn(), nullptr);
    // The bottom edge is 39 above the spot, and 40 deeper it passes the spot by 1. The cushion
    // before it would reach 20 past the spot, so its place was not the reason it was refused.
    auto* pillow = Toy(XTRect<int>(under.x - 50, under.y - 60, under.x + 50, under.y - 39),
                       {{kAdjSize, 75}, {19, 90}});
    EXPECT_EQ(pet->GetPillowWeWereDroppedOn(), pillow);
}

TEST_F(BodyUtilities, GoalsThatAlignTwoPets) {
    auto* pet = Pet();
    auto* other = Pet(kTypeCat, XTPoint<int>(700, 400));
    auto* toy = Toy(XTRect<int>(100, 100, 120, 120));
    // In the first eight rows the goal counts whatever its target is, even none. From
    // kGoalBringSpriteToSprite to kGoalTugOnSprite it counts when the target is the other pet, and
    // the same goals with a toy, the cursor or nothing do not.
    const struct {
        PetGoalName goal;
        OrboSprite* target;
        bool aligning;
    } rows[] = {
        {kGoalCatFight, nullptr, true},
        {kGoalComfortPet, toy, true},
        {kGoalFaceToFace, nullptr, true},
        {kGoalPlayFetch, toy, true},
        {kGoalScarePet, nullptr, true},
        {kGoalStealToy, nullptr, true},
        {kGoalTossSprite, toy, true},
        {kGoalWrestlePet, nullptr, true},
        {kGoalBringSpriteToSprite, other, true},
        {kGoalBringSpriteToSprite, toy, false},
        {kGoalChaseSprite, other, true},
        {kGoalChaseSprite, world.cursor, false},
        {kGoalMountSprite, other, true},
        {kGoalSpraySprite, other, true},
        {kGoalTugOnSprite, other, true},
        {kGoalTugOnSprite, nullptr, false},
        {kGoalSleep, other, false},
        {kGoalIdle, nullptr, false},
    };
    for (const auto& r : rows) {
        // Every slot is cleared for each row, so a goal left from the row before cannot give the
        // answer.
        for (PetGoalType& goal : pet->goals)
            goal = PetGoalType();
        pet->goals[7].name = r.goal; // any of the ten slots counts
        pet->goals[7].target = r.target;
        // The goals that are read are those of the pet passed in. The pet that asks matters as the
        // possible target.
        EXPECT_EQ(other->IsPetInAnAlignmentGoal(pet), r.aligning) << PetGoalNameText(r.goal);
    }
    EXPECT_FALSE(other->IsPetInAnAlignmentGoal(nullptr));
}

TEST_F(BodyUtilities, AsleepAndTheUsersBrush) {
    auto* pet = Pet();
    // A sleeping goal is not enough by itself: p1 has to be set too, and a set p1 means nothing
    // for another goal such as idle.
    for (auto [goal, p1, asleep] :
         {std::tuple{kGoalSleep, 1, true}, std::tuple{kGoalSleepTogether, 1, true},
          std::tuple{kGoalSleep, 0, false}, std::tuple{kGoalIdle, 1, false}}) {
        pet->goals[0].name = goal;
        pet->goals[0].p1 = p1;
        EXPECT_EQ(pet->AreWeAsleep(), asleep);
    }
    auto* brush = Toy(XTRect<int>(100, 100, 120, 120), {{kAdjKind, 4}});
    EXPECT_FALSE(pet->IsUserHoldingBrush());
    brush->SetGrabbing(world.cursor, nullptr);
    EXPECT_TRUE(pet->IsUserHoldingBrush());
    // The kind changes while the cursor still holds the toy, which shows that the hand and the
    // kind are both needed.
    brush->SetAdjValue(kAdjKind, 5);
    EXPECT_FALSE(pet->IsUserHoldingBrush());
    brush->SetGrabbing(nullptr, nullptr);
}

TEST_F(BodyUtilities, OneObjectAtRandomByAdjectives) {
    auto* pet = Pet();
    EXPECT_EQ(pet->MyGet1OrboByAdj(nullptr, kAdjKind, 0, 21, -1), nullptr);
    auto* a = Toy(XTRect<int>(100, 100, 120, 120), {{kAdjKind, 21}});
    auto* b = Toy(XTRect<int>(200, 100, 220, 120), {{kAdjKind, 21}});
    Toy(XTRect<int>(300, 100, 320, 120), {{kAdjKind, 3}});
    std::set<OrboSprite*> chosen;
    for (int i = 0; i < 20; ++i)
        chosen.insert(pet->MyGet1OrboByAdj(nullptr, kAdjKind, 0, 21, -1));
    EXPECT_EQ(chosen, (std::set<OrboSprite*>{a, b}));
}

// ---- the front pose --------------------------------------------------------------------------

TEST_F(BodyUtilities, TheFrontPoseSimulationsLeaveThePetAsItWas) {
    auto* pet = Pet(kTypeCat);
    auto* toy = Toy(XTRect<int>(100, 100, 120, 120));
    // The pet is put into the middle of a script with its head on a toy and its body tilted, so
    // that a simulation that forgets to restore something leaves a difference to find.
    pet->PushUAction(328);
    world.Step(3);
    pet->LookAtSprite1(toy);
    pet->GetFudger(FudgerId::tilt).SetFudgerNow(12);
    world.Step(1);
    const BallState cur = pet->GetCurBallState();
    const BallState next = pet->GetNextBallState();
    const XTRect<int> rect = pet->GetDrawRect();
    const int remaining = pet->GetStackRemaining();
    const int32_t action = pet->GetCurAction();
    const int32_t neutral = pet->GetLastPushedNeutralPos();
    // Takes both the current value and the target of each turn, because restoring just one of them
    // would let the pet drift in later frames.
    auto values = [&] {
        std::vector<int32_t> v;
        for (FudgerId id : {FudgerId::rotation, FudgerId::tilt, FudgerId::roll,
                            FudgerId::headRotation, FudgerId::headTilt, FudgerId::headCock})
            v.insert(v.end(), {pet->GetFudger(id).GetCurVal(), pet->GetFudger(id).GetTarget()});
        return v;
    };
    const std::vector<int32_t> before = values();

    const XTPoint<int> nose = pet->GetNosePointIfFacingForward();
    EXPECT_EQ(pet->GetNosePointIfFacingForward(), nose); // the same pose every time
    const XTPoint<int> at(500, 300);
    const int a = pet->MapFromUBall(22);
    const int b = pet->MapFromUBall(3);
    // A ball aligned with itself has no offset, so the answer is the given point whatever the
    // facing.
    EXPECT_EQ(pet->GetBallPointIfBallAlignsAt(a, a, at, 1, 40), at);
    const XTPoint<int> aligned = pet->GetBallPointIfBallAlignsAt(a, b, at, 64, 40);
    // The given point moves by (10, -10), and the answer must move by the same amount, since the
    // offset between the two balls depends on the pose and not on the place.
    const XTPoint<int> moved =
        pet->GetBallPointIfBallAlignsAt(a, b, XTPoint<int>(510, 290), 64, 40);
    EXPECT_EQ(moved, XTPoint<int>(aligned.x + 10, aligned.y - 10)); // only the offset counts

    EXPECT_TRUE(pet->GetCurBallState().SamePose(cur));
    EXPECT_TRUE(pet->GetNextBallState().SamePose(next));
    EXPECT_EQ(pet->GetDrawRect(), rect);
    EXPECT_EQ(pet->GetStackRemaining(), remaining);
    EXPECT_EQ(pet->GetCurAction(), action);
    EXPECT_EQ(pet->GetLastPushedNeutralPos(), neutral);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(pet->GetTargetHeadSprite(), toy);
    EXPECT_FALSE(pet->IsSaved());
}

// ---- screen-saver props ------------------------------------------------------------------------

namespace {

// The prop module in the world's user folder, listed as the shell lists toy modules.
class Props : public BodyUtilities {
protected:
    void SetUp() override {
        const std::filesystem::path folder = world.UserRoot() / "Resource" / "Plunx";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(KIBO_PROP_MODULE, folder / "Testprop.toy");
        // The list is emptied first so that the position in the list equals the class index, which
        // is what Fetch relies on to choose a prop by its first draw.
        g_ShlGlobals->toyList.SetSize(0);
        // The module is listed four times, once for each class index. Classes 0 and 1 make usable
        // props, 2 makes one that is too big and 3 makes no toy.
        for (int index = 0; index < 4; ++index) {
            LoadInfo entry;
            entry.InitLoadInfo();
            std::snprintf(entry.modulePath, sizeof entry.modulePath,
                          "\\Resource\\Plunx\\Testprop.toy");
            entry.index = index;
            entry.loadType = LoadToy;
            g_ShlGlobals->toyList.Append(entry);
        }
        g_ShlGlobals->paintColorCount = 12;
    }
    // Every prop is gone by now; the module goes with the last of them.
    void TearDown() override {
        // This runs while the world still exists, so a test that keeps a prop has to delete it
        // before it ends.
        g_ShlGlobals->toyList.SetSize(0);
        XDownload::FreeDLLs();
    }

    // The next prop comes from the module's class at index.
    OrboSprite* Fetch(PetSprite* pet, int index, std::vector<int> more = {}) {
        // The first queued result picks the entry in the toy list. The ones in more serve the
        // draws that follow, such as the prop's colour.
        std::vector<int> draws = {index};
        draws.insert(draws.end(), more.begin(), more.end());
        platform::QueueRandResults(draws);
        return pet->GetNewSSProp();
    }
};

} // namespace

TEST_F(Props, APropIsAToyInThePetsMouthMarkedNeverToBeSaved) {
    auto* pet = Pet();
    for (int index : {0, 1}) {
        OrboSprite* prop = Fetch(pet, index, {7});
        ASSERT_NE(prop, nullptr) << index;
        EXPECT_GE(prop->GetUniqueID(), 4000);
        EXPECT_TRUE(prop->GetLoadInfo().flags & OrboSprite::kNoSaveFlag);
        EXPECT_EQ(prop->GetParent(), world.desktop);
        EXPECT_EQ(pet->GetControlSprite(), prop);
        EXPECT_EQ(pet->heldBall, pet->MapFromUBall(3));
        if (index == 0)
            EXPECT_EQ(dynamic_cast<Sprite_PCan*>(prop)->GetColor(), 7);
        else
            EXPECT_EQ(dynamic_cast<Sprite_PBru*>(prop)->GetColor(), 7);
        // Given back, it goes.
        pet->ReturnSSProp();
        EXPECT_EQ(pet->GetControlSprite(), nullptr);
        EXPECT_TRUE(prop->GetShouldIBeDeleted());
        world.Step(1);
        EXPECT_FALSE(world.Stage().IsOnStage(prop));
    }
}

TEST_F(Props, WhatCantBeAPropIsDeletedAndNothingIsFetched) {
    auto* pet = Pet();
    // The count of sprites shows whether a refused prop was really deleted, as a null result alone
    // would not tell.
    const int before = world.Stage().GetSpriteNum();
    EXPECT_EQ(Fetch(pet, 2), nullptr); // too big to carry
    EXPECT_EQ(Fetch(pet, 3), nullptr); // no toy at all
    EXPECT_EQ(world.Stage().GetSpriteNum(), before);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);

    // A full stage has no room for a prop: it is deleted, not left off the stage.
    std::vector<std::unique_ptr<Sprite_Util>> filler;
    // Plain sprites fill the stage up to its limit. The test owns them, and they are destroyed by
    // clear() before the last check.
    while (world.Stage().GetSpriteNum() < XStage::kMaxSprites) {
        filler.push_back(std::make_unique<Sprite_Util>());
        filler.back()->InitUtilSprite(GetNewUniqueID(5000), "Filler", world.desktop);
    }
    EXPECT_EQ(Fetch(pet, 0), nullptr);
    EXPECT_EQ(world.Stage().GetSpriteNum(), XStage::kMaxSprites);
    filler.clear();

    // With an empty list there is no entry to pick, and the answer is null.
    g_ShlGlobals->toyList.SetSize(0);
    EXPECT_EQ(pet->GetNewSSProp(), nullptr);
}

TEST_F(Props, AModuleWithDamagedArtGivesNoPropAndAWarning) {
    auto* pet = Pet();
    world.AddToyModules(std::filesystem::path(KIBO_TEST_TOYS_DIR) / "Resource" / "Plunx" /
                        "Oldstrip.toy");
    auto& toys = g_ShlGlobals->toyList;
    const auto damaged = std::find_if(toys.begin(), toys.end(), [](const LoadInfo& entry) {
        return std::strstr(entry.modulePath, "Oldstrip") != nullptr;
    });
    ASSERT_NE(damaged, toys.end());
    // The entry is copied and not referred to, because emptying the list on the next line would
    // leave a reference to nothing.
    const LoadInfo entry = *damaged;
    toys.SetSize(0);
    // As the one entry in the list, the damaged module is what a draw of 0 picks.
    toys.Append(entry);
    const int before = world.Stage().GetSpriteNum();
    EXPECT_EQ(Fetch(pet, 0), nullptr);
    EXPECT_EQ(world.Stage().GetSpriteNum(), before);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);
    // The failed load leaves its warning waiting, and the dialog appears when ShowToyWarnings is
    // called. Its text names the art that could not be used.
    EXPECT_EQ(GetPendingToyWarnings(), 1);
    ShowToyWarnings();
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Ball_T4"), std::string::npos);
}

TEST_F(Props, APropMarkedToStayIsNotGivenBack) {
    auto* pet = Pet();
    OrboSprite* prop = Fetch(pet, 0, {1});
    ASSERT_NE(prop, nullptr);
    // Adjective 3 at 100 marks the prop to stay, so ReturnSSProp leaves it in the mouth and does
    // not mark it for deletion.
    prop->SetAdjValue(static_cast<EAdj>(3), 100);
    pet->ReturnSSProp();
    EXPECT_EQ(pet->GetControlSprite(), prop);
    EXPECT_FALSE(prop->GetShouldIBeDeleted());
    // The pet did not give the prop up, so the test takes it out of the mouth and deletes it
    // before TearDown frees the module.
    pet->DetachSprites();
    DeleteSprite(prop);
}
