// Docking, carrying and eating in tables: where a bounce dock aims, how far a target may
// drift before a dock fails, the leap that misses, which food a finicky pet touches, what
// eating does to the drives, and how a pet sits in a basket.

#include "engine/KiboInfo.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_Util.h"
#include "tests/pet/BodyBreed.h"

namespace {

using Strings = std::vector<std::string>;

// These tests let the dock states run in a stepping world and wait for the pet's own report, where
// status 3 is success and 4 is failure. The pet starts at (500, 400) and most targets are placed
// within about 100 pixels of it.
class Docking : public BodyStates {
protected:
    Docking() { pet = MakePet(kTypeDog, "Rex", XTPoint<int>(500, 400)); }

    // A toy of 20 by 20 pixels centred on p, with adjectives.
    WorldToy* ToyAt(XTPoint<int> p, Adjectives adjectives = {{kAdjKind, 2}}) {
        return world.AddToy("Toy", XTRect<int>(p.x - 10, p.y - 10, p.x + 10, p.y + 10), adjectives);
    }
    // Runs until the pet reports a status; then a few frames more, so that a second report
    // would show.
    int Outcome(int frames = 400) {
        const int status = StepUntilStatus(pet, frames);
        world.Step(5);
        return status;
    }
    // Counts both outcomes, so that a success followed by a failure also shows as two. The calls
    // must be cleared before a new dock for the count to mean one dock.
    int Reports() const { return pet->Count("Status 3") + pet->Count("Status 4"); }

    BodyBreed* pet = nullptr;
};

// ---- where a bounce dock aims ------------------------------------------------------------------

TEST_F(Docking, TheBounceDockPointIsTheLocationTheMarkerASphereOfAPetOrTheToysBallPoint) {
    WorldToy* toy = ToyAt(XTPoint<int>(300, 300));
    BodyBreed* other = MakePet(kTypeCat, "Kit", XTPoint<int>(700, 400));
    // The marker is put where none of the other expected points lie, so a match can only come from
    // the marker.
    pet->jumpMarker->SetDrawPoint(XTPoint<int>(123, 456), false);
    const int ear = pet->MapFromUBall(17);
    // The ball number decides before the kind of sprite does: -1 and the mapped UBall 28 give
    // their own points even though the sprite is a toy. Without a sprite the result is a default
    // point, whatever the ball.
    struct Case {
        const char* what;
        OrboSprite* sprite;
        int ball;
        XTPoint<int> expected;
    } cases[] = {
        {"-1: the location", toy, -1, toy->GetDrawPoint()},
        {"UBall 28: the jump marker", toy, pet->MapFromUBall(28), XTPoint<int>(123, 456)},
        {"a pet: that sphere of it", other, ear, pet->GetPetBallLocation2(other, ear)},
        {"a toy: its ball point", toy, 3, toy->GetBallPoint(3)},
        {"none", nullptr, 3, XTPoint<int>()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pet->GetBounceDockPoint(c.sprite, c.ball), c.expected) << c.what;
}

// ---- how far a target may drift -------------------------------------------------------------

TEST_F(Docking, ABounceDockHoldsAtADriftOfTwoAndFailsAtThree) {
    for (const int drift : {2, 3}) {
        pet->calls.clear();
        WorldToy* toy = ToyAt(XTPoint<int>(560, 420));
        // Variables left by the previous pass are reset before a new dock begins.
        pet->ResetDockingVariables0();
        pet->BounceDockToSprite2(toy, -1);
        ASSERT_EQ(pet->GetCurState(), kStateBounceDock);
        const XTPoint<int> p = toy->GetDrawPoint();
        // The toy moves only after the dock has begun, so the drift is measured against the point
        // the pet is already aiming at. Two pixels are tolerated and three are not.
        toy->SetDrawPoint(XTPoint<int>(p.x + drift, p.y), false);
        EXPECT_EQ(Outcome(), drift == 2 ? 3 : 4) << "drift " << drift;
        EXPECT_EQ(Reports(), 1);
        world.Delete(toy);
    }
}

TEST_F(Docking, AContactDockFailsWhenTheTargetMovesBeyondItsReach) {
    // The reach depends on the action: 15 pixels for action 1 and 30 for action 198. A drift of 16
    // fails the first and passes the second, which shows that the two limits are separate.
    struct Case {
        UAction action;
        int drift;
        int status;
    } cases[] = {{1, 15, 3}, {1, 16, 4}, {198, 16, 3}, {198, 30, 3}, {198, 31, 4}};
    for (const Case& c : cases) {
        pet->calls.clear();
        WorldToy* toy = ToyAt(XTPoint<int>(560, 420));
        pet->ResetDockingVariables0();
        pet->BounceContactDockToSprite2(toy, c.action);
        const XTPoint<int> p = toy->GetDrawPoint();
        toy->SetDrawPoint(XTPoint<int>(p.x, p.y + c.drift), false);
        EXPECT_EQ(Outcome(), c.status) << "action " << c.action << " drift " << c.drift;
        EXPECT_EQ(Reports(), 1);
        // Leaving the dock must also undo what it did to the pose, so the fudger is read after the
        // state change and has to be back at 0, after a failed dock as well as a successful one.
        pet->NewState(kStateNone);
        EXPECT_EQ(pet->GetFudger(FudgerId::addGloobsFlower1).GetCurVal(), 0);
        world.Delete(toy);
    }
}

TEST_F(Docking, ACarryDockFailsWhenTheYoungPetMovesBeyondFifteen) {
    BodyBreed* puppy = MakePet(kTypeDog, "Pup", XTPoint<int>(600, 420));
    puppy->drives[kDriveAge].SetVal(5);
    for (const int drift : {10, 16}) {
        pet->calls.clear();
        // The puppy goes back to its starting place for the second pass, which would otherwise
        // begin 10 pixels off.
        puppy->SetDrawPoint(XTPoint<int>(600, 420), false);
        pet->CarryPetDockToPet1(puppy);
        // Moved once the dock is under way: 10 pixels are within the limit of 15, 16 are beyond
        // it.
        puppy->SetDrawPoint(XTPoint<int>(600 + drift, 420), false);
        EXPECT_EQ(Outcome(), drift > 15 ? 4 : 3) << "drift " << drift;
        EXPECT_EQ(Reports(), 1);
    }
}

// After the carry dock the pick-up takes the young pet where the dock left the mouth, just
// over its scruff: the jaws close on the scruff (a pick-up from the floor would close them a
// body's height under it) and the young one hangs from the mouth, a kitten half its neck
// lower.
TEST_F(Docking, AYoungPetIsLiftedByTheScruffFromJustUnderTheDockedMouth) {
    constexpr UAction kScruffPickUp = 85;
    struct Case {
        EType species;
        int facing; // the carrier's: 64 to the screen's left, -64 to its right
    } cases[] = {{kTypeDog, 64}, {kTypeDog, -64}, {kTypeCat, 64}, {kTypeCat, -64}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.species == kTypeDog ? "dog" : "cat") + " facing " +
                                 std::to_string(c.facing);
        BodyBreed* adult = MakePet(c.species, "Ma", XTPoint<int>(500, 400));
        BodyBreed* young = MakePet(c.species, "Pup", XTPoint<int>(500, 400));
        young->drives[kDriveAge].SetVal(5);
        // Both rotations are set at once instead of being eased in, with the young one turned 64
        // further than the adult. The three frames below run before balls are measured, because
        // sizes and points are read from the current ball state.
        adult->GetFudger(FudgerId::rotation).SetFudgerNow(c.facing);
        young->GetFudger(FudgerId::rotation).SetFudgerNow(c.facing + 64);
        world.Step(3);
        const int neck = young->MapFromUBall(2);
        // Half the size of the neck ball for a kitten and 0 for a puppy. The same amount is taken
        // off in bite, so one comparison of mouth and bite serves both species.
        const int hang = c.species == kTypeCat
                             ? young->GetGloobs()->GetBallSize(young->GetCurBallState(), neck) / 2
                             : 0;
        // mouth and bite read the balls anew at every call, so they follow the pets as the frames
        // pass.
        auto mouth = [&] { return adult->GetBallPoint(adult->MapFromUBall(3)); };
        // Where the jaws take the young one: its scruff, a kitten's half the scruff higher.
        auto bite = [&] {
            const XTPoint<int> s = young->GetBallPoint(neck);
            return XTPoint<int>(s.x, s.y - hang);
        };
        // The young one stands with its scruff a little ahead of and under the mouth.
        const XTPoint<int> ahead(mouth().x + (c.facing > 0 ? -6 : 6), mouth().y + 24);
        const XTPoint<int> at = young->GetDrawPoint();
        // A pet is placed by its draw point, not by its scruff, so the draw point is shifted by
        // the distance from bite to ahead. If bite were at (480, 400) and ahead at (474, 410), it
        // would move by (-6, 10).
        young->SetDrawPoint(XTPoint<int>(at.x + ahead.x - bite().x, at.y + ahead.y - bite().y),
                            false);

        adult->CarryPetDockToPet1(young);
        ASSERT_EQ(StepUntilStatus(adult, 400), 3) << what;
        // The dock's calls are dropped, so that the action and the status checked next belong to
        // the pick-up.
        adult->calls.clear();
        adult->ResetPickUpVariables0();
        adult->PickUpSprite4(young, kScruffPickUp, nullptr, false);
        ASSERT_TRUE(adult->Has("UAction " + std::to_string(kScruffPickUp))) << what;
        double gapAtGrab = -1;
        // The gap is measured before each step, so when the loop ends it holds the distance just
        // before the frame in which the young pet got its carrier. The 200 frames are a limit in
        // case the jaws do not close.
        for (int frame = 0; frame < 200 && !young->carrier; ++frame) {
            const XTPoint<int> m = mouth(), b = bite();
            gapAtGrab = std::hypot(m.x - b.x, m.y - b.y);
            world.Step();
        }
        ASSERT_EQ(young->carrier.Get(), adult) << what;
        EXPECT_LE(gapAtGrab, 8) << what << ": the jaws closed that far from the scruff";
        EXPECT_EQ(StepUntilStatus(adult, 400), 3) << what;
        EXPECT_EQ(young->GetCurState(), kStateHeld) << what;
        // Twenty more frames let the young pet hang from the mouth; its bite point must then stay
        // within a pixel of the mouth in both directions.
        world.Step(20);
        const XTPoint<int> m = mouth(), b = bite();
        EXPECT_LE(std::abs(b.x - m.x), 1) << what;
        EXPECT_LE(std::abs(b.y - m.y), 1) << what;
        // Both are removed, so that the next case does not meet the pets of this one.
        world.Delete(young);
        world.Delete(adult);
    }
}

TEST_F(Docking, ADockAtASpriteDestroyedMidwayFailsOnce) {
    WorldToy* toy = ToyAt(XTPoint<int>(560, 420));
    pet->ResetDockingVariables0();
    pet->BounceDockToSprite2(toy, -1);
    // Two frames put the dock in progress before its target goes. The 60 frames after the deletion
    // leave time for a second report, which the exact counts would reveal.
    world.Step(2);
    world.Delete(toy);
    world.Step(60);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    EXPECT_EQ(pet->Count("Status 3"), 0);
}

// ---- the leap that catches in the mouth
// ----------------------------------------------------------

TEST_F(Docking, TheLeapForACatchMissesByAgeAndAgility) {
    // A miss shows as action 50 being played. The draws are used in order, first for the miss and
    // then for what follows it. For the young pet at agility 10 the miss needs no draw, so the 1
    // gives a gain of 1 + 1 % 3 = 2 and agility 12. At agility 30 the 69 keeps the miss and the 2
    // gives 1 + 2 % 3 = 3, so 33. Adults gain nothing from a miss: with draws 9 and 19 agility
    // stays at 80.
    struct Case {
        const char* what;
        UAction action;
        int age;
        int agility;
        std::vector<int> draws;
        bool miss;
        int agilityAfter;
    } cases[] = {
        // young: always; agility at most 25 keeps it; rand2(1, 3) = 1 + 1 % 3
        {"a young pet", 49, 20, 10, {1}, true, 12},
        // young but agile above 25: kept only with MapBiorhythmToRange(12, 100, 0) = 70 %
        {"a young agile pet, kept", 49, 20, 30, {69, 2}, true, 33},
        {"a young agile pet, not kept", 49, 20, 30, {70}, false, 30},
        {"an adult below 20 agility, 90 %", 49, 50, 10, {89}, true, 10},
        {"an adult below 20 agility, lucky", 49, 50, 10, {90}, false, 10},
        {"an agile adult, 10 % and kept", 49, 50, 80, {9, 19}, true, 80},
        {"an agile adult, 10 % not kept", 49, 50, 80, {9, 20}, false, 80},
        {"an agile adult", 49, 50, 80, {10}, false, 80},
        {"another leap never misses", 42, 20, 10, {}, false, 10},
    };
    WorldToy* toy = ToyAt(XTPoint<int>(560, 420));
    for (const Case& c : cases) {
        pet->calls.clear();
        pet->drives[kDriveAge].SetVal(c.age);
        pet->drives[kDriveAgility].SetVal(c.agility);
        pet->targetPoint = toy->GetDrawPoint();
        // Draws that a case did not use must not reach the next one.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        pet->SkidorJumpDockToSprite2(toy, c.action);
        EXPECT_EQ(pet->Has("UAction 50"), c.miss) << c.what;
        EXPECT_EQ(pet->drives[kDriveAgility].GetVal(), c.agilityAfter) << c.what;
        // Ends the leap, so that the next case does not start in the middle of it.
        pet->NewState(kStateNone);
    }
}

// ---- which food a finicky pet eats
// ---------------------------------------------------------------

TEST_F(Docking, AFinickyPetEatsOnlyItsKindOfFoodUnlessExempt) {
    // A cushion: food on it counts for kind 3, but not within 20 of its sides.
    world.AddToy("Cushion", XTRect<int>(100, 100, 200, 160), {{kAdjSize, 80}, {19, 80}});
    // The defaults keep the exemptions out of the way: the food lies on the floor off the cushion,
    // the pet is fuller than the threshold, not fully trained and without catnip. A row then
    // changes only what it is about. The cushion spans x from 100 to 200, so food at 150 is 50
    // pixels from either side and counts, while food at 110 is only 10 from the left one and does
    // not.
    struct Case {
        const char* what;
        int kind;
        Adjectives food;
        XTPoint<int> at = XTPoint<int>(600, 600);
        int fullness = 50;
        int trained = 50;
        int catnip = 0;
        bool meets;
    } cases[] = {
        {.what = "kind 1, the preferred kind", .kind = 1, .food = {{5, 21}}, .meets = true},
        {.what = "kind 1, another kind", .kind = 1, .food = {{5, 20}}, .meets = false},
        {.what = "kind 2, dainty", .kind = 2, .food = {{11, 1}}, .meets = true},
        {.what = "kind 2, plain", .kind = 2, .food = {{11, 0}}, .meets = false},
        {.what = "kind 3, on the cushion",
         .kind = 3,
         .food = {},
         .at = XTPoint<int>(150, 130),
         .meets = true},
        {.what = "kind 3, at the cushion's side",
         .kind = 3,
         .food = {},
         .at = XTPoint<int>(110, 130),
         .meets = false},
        {.what = "kind 3, on the floor", .kind = 3, .food = {}, .meets = false},
        {.what = "kind 4, catnipped", .kind = 4, .food = {}, .catnip = 5, .meets = true},
        {.what = "kind 4, sober", .kind = 4, .food = {}, .meets = false},
        {.what = "kind 9: anything", .kind = 9, .food = {}, .meets = true},
        {.what = "water", .kind = 1, .food = {{5, 6}}, .meets = true},
        {.what = "catnip", .kind = 1, .food = {{5, 17}}, .meets = true},
        {.what = "trained", .kind = 1, .food = {{5, 20}}, .trained = 100, .meets = true},
        {.what = "hungry below the threshold",
         .kind = 1,
         .food = {{5, 20}},
         .fullness = 29,
         .meets = true},
        {.what = "at the threshold", .kind = 1, .food = {{5, 20}}, .fullness = 30, .meets = false},
    };
    pet->meetsFinickiness.reset();
    // Material 21 is what makes the first row the preferred kind. With the threshold at 30, a
    // fullness of 29 lets the pet eat the wrong kind and 30 does not.
    pet->kiboInfo.favoriteMaterial = 21;
    pet->kiboInfo.foodFinickinessThreshold = 30;
    for (const Case& c : cases) {
        pet->kiboInfo.foodFinickiness = c.kind;
        pet->drives[kDriveFood].SetVal(c.fullness);
        pet->drives[kDriveTrained].SetVal(c.trained);
        pet->drives[kDriveCatnip].SetVal(c.catnip);
        WorldToy* food = ToyAt(c.at, c.food);
        EXPECT_EQ(pet->MeetFoodFinickinessRequirement(food), c.meets) << c.what;
        world.Delete(food);
    }
    // No food at all is refused, even though several rows above accept food regardless of its
    // kind.
    EXPECT_FALSE(pet->MeetFoodFinickinessRequirement(nullptr));
}

// ---- what eating does -------------------------------------------------------------------------

TEST_F(Docking, EatingFillsTheBellyAndTheWeightCatnipGoesToTheHead) {
    // fill and per are computed from the pet's own kDrive11 with the ranges the results are held
    // to, so the table does not depend on the value this pet happens to have.
    const int fill = pet->MapBiorhythmToRange(kDrive11, 3, 6);
    const int per = pet->MapBiorhythmToRange(kDrive11, 50, 20);
    // Weight grows by one for each full per in adjective 10: 3 * per takes it from 50 to 53. With
    // per - 1 there is no full one and a draw decides, 24 adding one and 25 none; with 0 there is
    // no gain. Catnip adds 10 to its own drive and leaves belly and weight alone, despite its 200
    // in adjective 10.
    struct Case {
        const char* what;
        Adjectives food;
        std::vector<int> draws;
        int food0, weight, catnip, urge;
    } cases[] = {
        {"a rich meal", {{10, 3 * per}}, {}, 50 + fill, 53, 0, 50},
        {"a light snack, lucky", {{10, per - 1}}, {24}, 50 + fill, 51, 0, 50},
        {"a light snack", {{10, per - 1}}, {25}, 50 + fill, 50, 0, 50},
        {"nothing fattening", {{10, 0}}, {}, 50 + fill, 50, 0, 50},
        {"catnip", {{5, 17}, {10, 200}}, {}, 50, 50, 10, 50},
        {"a stirring food", {{14, 100}}, {}, 50 + fill, 50, 0, 100},
    };
    // A fixed time that cannot be mistaken for the 0 put in lastFed before each meal.
    world.clock.calendarSeconds = 777777;
    for (const Case& c : cases) {
        for (PetBiorhythm d : {kDriveFood, kDriveWeight, kDriveUrge})
            pet->drives[d].SetVal(50);
        pet->drives[kDriveCatnip].SetVal(0);
        // Reset for each row, so that a lastFed still at 0 and a lastCatnip pointing at this food
        // can only be the work of this meal.
        pet->kiboInfo.lastFed = 0;
        pet->lastCatnip = nullptr;
        WorldToy* food = ToyAt(XTPoint<int>(600, 600), c.food);
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        pet->PetJustAteSomething(food);
        EXPECT_EQ(pet->drives[kDriveFood].GetVal(), c.food0) << c.what;
        EXPECT_EQ(pet->drives[kDriveWeight].GetVal(), c.weight) << c.what;
        EXPECT_EQ(pet->drives[kDriveCatnip].GetVal(), c.catnip) << c.what;
        EXPECT_EQ(pet->drives[kDriveUrge].GetVal(), c.urge) << c.what;
        const bool catnip = c.catnip > 0;
        EXPECT_EQ(pet->lastCatnip.Get(), catnip ? food : nullptr) << c.what;
        EXPECT_EQ(pet->kiboInfo.lastFed, catnip ? 0 : 777777) << c.what;
        world.Delete(food);
    }
}

TEST_F(Docking, IngestingTellsThePetAndItsFavouriteFoodSetsTheFlag) {
    // The flag depends on quirk and material together: quirk 4 goes with material 20 and quirk 8
    // with 16, while material 20 does nothing for quirks 5 and 0.
    struct Case {
        int quirk;
        int material;
        int medicine;
        bool favourite;
    } cases[] = {{4, 20, 0, true}, {8, 16, 100, true}, {5, 20, 0, false}, {0, 20, 0, false}};
    for (const Case& c : cases) {
        pet->favouriteFoodFlag = false;
        pet->pushedEvents.clear();
        pet->kiboInfo.quirk = c.quirk;
        WorldToy* food = ToyAt(XTPoint<int>(600, 600), {{5, c.material}, {13, c.medicine}});
        pet->IngestSprite(food);
        EXPECT_EQ(pet->favouriteFoodFlag, c.favourite) << "quirk " << c.quirk;
        std::vector<int> events;
        for (const auto& e : pet->pushedEvents) {
            EXPECT_EQ(e.subject, food);
            EXPECT_EQ(e.object, pet);
            events.push_back(e.name);
        }
        // The order counts as well as the events: with medicine in the food, 14 comes before the
        // 11 that is pushed in either case.
        const std::vector<int> expected =
            c.medicine ? std::vector<int>{14, 11} : std::vector<int>{11};
        EXPECT_EQ(events, expected);
        world.Step();
        world.Delete(food);
    }
}

// ---- how a pet sits in a basket -----------------------------------------------------------------

TEST_F(Docking, ThePeekTypeDependsOnWhereTheBasketIsTheAgeAndWhoIsInside) {
    auto* basket =
        world.AddToy<WorldBasket>("Basket", XTRect<int>(400, 450, 520, 550), {{kAdjKind, 1}});
    BodyBreed* other = MakePet(kTypeDog, "Pup", XTPoint<int>(460, 500));
    // The basket covers y from 450 to 550, so a pet at y 700 has it above and one at 300 has it
    // below. Up to age 25 a pet counts as young. Alone above the basket, a young pet gets type 2
    // on a draw of 49 and type 1 on 50, an adult type 1 even on 0. With company, two young pets
    // give 2, and one adult on either side gives 0.
    struct Case {
        const char* what;
        XTPoint<int> at;
        int age;
        int otherAge; // -1: alone
        std::vector<int> draws;
        BasketPeekType type;
    } cases[] = {
        {"the basket above the pet", XTPoint<int>(460, 700), 50, -1, {}, 2},
        // (the search for pets in the basket draws too: every draw is the same)
        {"below, an adult", XTPoint<int>(460, 300), 26, -1, std::vector<int>(20, 0), 1},
        {"below, young, lucky", XTPoint<int>(460, 300), 25, -1, std::vector<int>(20, 49), 2},
        {"below, young", XTPoint<int>(460, 300), 25, -1, std::vector<int>(20, 50), 1},
        {"two young pets", XTPoint<int>(460, 300), 25, 25, {}, 2},
        {"an adult joining", XTPoint<int>(460, 300), 26, 25, {}, 0},
        {"an adult inside", XTPoint<int>(460, 300), 25, 26, {}, 0},
    };
    for (const Case& c : cases) {
        // The other pet goes in at the first row that needs it and is not taken out again, so the
        // rows where the pet is alone have to come first.
        if (c.otherAge >= 0 && other->GetParent() != basket)
            other->GetIntoBasket(basket);
        // The -1 for being alone is not an age, so it is raised to 0; the other pet is then
        // outside the basket.
        other->drives[kDriveAge].SetVal(std::max(c.otherAge, 0));
        pet->SetDrawPoint(c.at, false);
        pet->drives[kDriveAge].SetVal(c.age);
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        EXPECT_EQ(pet->GetInitialBasketPeekType(basket), c.type) << c.what;
        // The search must agree with the row as well, finding the other pet whatever its age and
        // nobody while the basket is empty.
        EXPECT_EQ(pet->GetOtherPetInBasket(basket), c.otherAge >= 0 ? other : nullptr) << c.what;
    }
}

} // namespace
