// Whole runs of the eating, basket, riding and pick-up states, followed through the trace and
// what the pet reports: a meal until the bowl is empty, a bowl pushed away, catnip, the
// favourite food, the basket's cycle of peeking, a basket that moved, a pet dropped in by the
// hand, a full basket, a ride that lands short, and eating what is picked up.

#include "orbo/StageQueries.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_Bowl.h"
#include "tests/pet/BodyBreed.h"
#include "tools/petsim/Scenario.h"

#include <algorithm>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;

using FiveHelpingBowl = WorldFoodBowl;

// Fixture for the runs with one pet: each test stands a bowl, basket or toy near the same dog,
// starts a state directly, and then steps the world. Results are read back from the calls the pet
// records, such as "Status 3" for a step that succeeded and "Status 4" for one that failed.
class BowlAndBasket : public BodyStates {
protected:
    BowlAndBasket() {
        pet = MakePet(kTypeDog, "Rex", XTPoint<int>(500, 400));
        pet->recordStates = false;
    }

    // The bowl is 60 wide and 30 high around p, so (520, 430) gives the rectangle (490, 415) to
    // (550, 445). The material picks the kind of meal: the tests use 20 for food, 17 for catnip
    // and 6 for water.
    FiveHelpingBowl* BowlAt(XTPoint<int> p, int material) {
        return world.AddToy<FiveHelpingBowl>("Bowl",
                                             XTRect<int>(p.x - 30, p.y - 15, p.x + 30, p.y + 15),
                                             {{kAdjKind, 3}, {kAdjMaterial, material}, {9, 60}});
    }
    // The basket is 120 by 100 around p: (500, 330) puts it from (440, 280) to (560, 380), above
    // the pet, and (500, 430) puts it around the pet.
    WorldBasket* BasketAt(XTPoint<int> p) {
        return world.AddToy<WorldBasket>(
            "Basket", XTRect<int>(p.x - 60, p.y - 50, p.x + 60, p.y + 50), {{kAdjKind, 1}});
    }
    // Steps until the pet reports or enters state; the frames taken.
    int StepUntil(const std::function<bool()>& done, int frames) {
        // The condition is asked before each frame, so one that already holds costs no frames. A
        // result equal to the limit means it was not seen in time; what the last frame brings
        // about is not asked again. A condition with side effects runs them once per frame.
        int i = 0;
        for (; i < frames && !done(); ++i)
            world.Step();
        return i;
    }
    bool Contains(const Strings& states, const std::string& state) const {
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    BodyBreed* pet = nullptr;
};

// ---- bowls ---------------------------------------------------------------------------------

TEST_F(BowlAndBasket, APetEatsUntilTheBowlIsEmpty) {
    FiveHelpingBowl* bowl = BowlAt(XTPoint<int>(520, 430), 20);
    // Starts low, so that the comparison with 10 after the meal shows that eating raised the
    // drive.
    pet->drives[kDriveFood].SetVal(10);
    // Pins the rotation before the meal, so that the pet starts from a known pose.
    pet->GetFudger(FudgerId::rotation).SetFudgerNow(0);
    pet->EatDrinkFromBowl1(bowl);
    EXPECT_EQ(pet->GetControlSprite(), bowl); // the rim is drawn over its head
    EXPECT_EQ(StepUntilStatus(pet, 3000), 3);
    // Success alone does not prove an empty bowl: the size must have come down to the bowl's own
    // limit for being fully eaten.
    EXPECT_LE(bowl->GetSize(), bowl->GetFullyEatenSize());
    EXPECT_GT(pet->drives[kDriveFood].GetVal(), 10);
    EXPECT_EQ(pet->Count("Status 3"), 1);
    EXPECT_TRUE(pet->Has("UAction 342"));
    // Leaving the state is what gives the bowl up as control sprite; the success report by itself
    // is not tested for that.
    pet->NewState(kStateNone);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);
    // One line that leaves the state means that the meal ran in a single stretch, without dropping
    // out and starting again between bites.
    EXPECT_EQ(world.TraceLinesWith("state EatDrinkFromBowl ->").size(), 1u);
}

TEST_F(BowlAndBasket, ABowlPushedByThreeEndsTheMealOnce) {
    FiveHelpingBowl* bowl = BowlAt(XTPoint<int>(520, 430), 20);
    pet->EatDrinkFromBowl1(bowl);
    // A few frames let the meal get going, so the push interrupts eating and not the entry into
    // the state.
    world.Step(3);
    const XTPoint<int> p = bowl->GetDrawPoint();
    // Three pixels sideways are already enough to end the meal.
    bowl->SetDrawPoint(XTPoint<int>(p.x + 3, p.y), false);
    // Keeps stepping well past the failure, so that a second report would show up in the count.
    world.Step(40);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    EXPECT_EQ(pet->Count("Status 3"), 0);
}

TEST_F(BowlAndBasket, ABowlDestroyedMidMealIsNotReadAgain) {
    FiveHelpingBowl* bowl = BowlAt(XTPoint<int>(520, 430), 20);
    pet->GetFudger(FudgerId::rotation).SetFudgerNow(0);
    pet->EatDrinkFromBowl1(bowl);
    world.Step(3);
    // The bowl goes while the pet is still in the eating state and holds it as its target.
    world.Delete(bowl);
    world.Step(60);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    // The exit from the state runs with the bowl gone and must still leave no control sprite
    // behind.
    pet->NewState(kStateNone);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);
}

TEST_F(BowlAndBasket, CatnipIsNeverTheControlSpriteAndEveryBiteCounts) {
    FiveHelpingBowl* catnip = BowlAt(XTPoint<int>(520, 430), 17);
    pet->GetFudger(FudgerId::rotation).SetFudgerNow(0);
    pet->EatDrinkFromBowl1(catnip);
    bool controlled = false;
    // Steps by hand because the control sprite has to be looked at after each frame; a look at the
    // end would miss a short spell.
    for (int i = 0; i < 3000 && !pet->Has("Status 3"); ++i) {
        world.Step();
        controlled = controlled || pet->GetControlSprite() == catnip;
    }
    EXPECT_FALSE(controlled);
    // A bite takes 20 off a size that starts at 100, so a catnip left at 20 means 4 bites and one
    // at 0 means 5. The division rounds down.
    const int bites = (100 - catnip->GetSize()) / 20;
    EXPECT_GE(bites, 4);
    // Each bite adds 10 to the drive: 4 bites give 40 and 5 give 50, well under the cap of 100.
    // This counts on the drive starting at 0.
    EXPECT_EQ(pet->drives[kDriveCatnip].GetVal(), std::min(10 * bites, 100) - 0);
    EXPECT_EQ(pet->lastCatnip.Get(), catnip);
    pet->NewState(kStateNone);
    // Leaving the catnip starts the pet's catnip reaction in the next frame.
    EXPECT_TRUE(pet->catnipEaten);
}

TEST_F(BowlAndBasket, FavouriteFoodSetsTheFlagAndDrinkingClearsIt) {
    pet->kiboInfo.quirk = 4; // favours material 20
    WorldToy* treat = world.AddToy("Treat", XTRect<int>(600, 600, 620, 620), {{kAdjMaterial, 20}});
    // Swallowing the treat directly sets the flag without a whole meal, so the drinking below
    // starts from a known flag.
    pet->IngestSprite(treat);
    EXPECT_TRUE(pet->favouriteFoodFlag);
    FiveHelpingBowl* water = BowlAt(XTPoint<int>(520, 430), 6);
    pet->EatDrinkFromBowl1(water);
    // Drinking runs action 343, where the food in the first test runs 342.
    EXPECT_EQ(pet->stateAction, 343);
    // The frame count is not needed: if the flag never clears, the check after this fails.
    StepUntil([&] { return !pet->favouriteFoodFlag; }, 600);
    EXPECT_FALSE(pet->favouriteFoodFlag);
    EXPECT_EQ(water->GetSize(), 100); // water is not eaten up
}

// ---- the basket ------------------------------------------------------------------------------

TEST_F(BowlAndBasket, APetJumpsInPeeksSettlesAndJumpsOutClippedWhileInside) {
    // The basket stands above the pet: it peeks out (types 2 and 3).
    WorldBasket* basket = BasketAt(XTPoint<int>(500, 330));
    // Starts the jump directly, without a plan around it, so the states that follow come from the
    // basket code itself.
    pet->InBasket3(basket, true, false);
    ASSERT_EQ(pet->GetCurState(), kStateJumpIntoBasket);
    bool clippedInside = false;
    bool lively = false;
    StepUntil(
        [&] {
            // Both conditions matter: the clip is looked at only while the pet belongs to the
            // basket and is peeking, so a clip from elsewhere does not count.
            if (pet->GetParent() == basket && pet->GetCurState() == kStatePeekFromBasket) {
                clippedInside = clippedInside || pet->GetNextBallState().clipFlag == 1;
                // The first peek drawn lively: a lively peek always settles down after it.
                if (!lively)
                    pet->peekType = 3;
                // Latches after the first matching frame, so the peek type is forced once and
                // later peeks keep the type the pet chose.
                lively = true;
            }
            // Ends the run on success only. A failed jump would use up all 20000 frames and then
            // show in the list of states.
            return pet->Has("Status 3");
        },
        20000);
    const Strings states = StatesOf(pet);
    // The shortest good run has four states: jump in, peek, end of peek, jump out. The assertion
    // also keeps the indexing below within the list.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], "JumpIntoBasket");
    EXPECT_EQ(states[1], "PeekFromBasket");
    EXPECT_TRUE(Contains(states, "EndPeekFromBasket"));
    EXPECT_EQ(states.back(), "JumpOutOfBasket");
    // Leaves out the first and last states: with four, it checks indices 1 and 2. Writing i + 1 <
    // size avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < states.size(); ++i)
        EXPECT_TRUE(states[i] == "PeekFromBasket" || states[i] == "EndPeekFromBasket") << states[i];
    EXPECT_TRUE(clippedInside);
    // Once out, the pet must have lost both the basket as its parent and the clip, or it would go
    // on being cut off by a basket it has left.
    EXPECT_NE(pet->GetParent(), basket);
    EXPECT_EQ(pet->GetNextBallState().clipFlag, 0);
}

// Candidates climb into the adoption centre's basket, and the pledge takes their head shot
// there: the basket's clip, in stage coordinates, must not cut the pet out of the picture.
// Nor may the door's, for a pet still coming in through it.
TEST_F(BowlAndBasket, AHeadShotInTheBasketOrAtTheDoorShowsThePetInItsMiddle) {
    // Takes the head shot and counts the pixels that differ from the background in rows 25 to 54
    // and columns 35 to 69, which is 30 by 35, or 1050 pixels.
    const auto middleDrawn = [](PetSprite* who) {
        who->CreateHeadShot(kHighlightColor);
        // The picture shows its see-through background in the highlight colour.
        XDrawPort* picture = who->kiboInfo.thumbnail.Get()->GetBitmap();
        int drawn = 0;
        for (int y = 25; y < 55; ++y)
            for (int x = 35; x < 70; ++x)
                drawn += picture->GetBits()[y * picture->GetRowBytes() + x] != kHighlightColor;
        return drawn;
    };
    // Half of 1050 is 525. A pet cut away by the clip would leave mostly background and stay below
    // that.
    constexpr int kHalfTheMiddle = 35 * 30 / 2;
    WorldBasket* basket = BasketAt(XTPoint<int>(500, 330));
    pet->InBasket3(basket, true, false);
    // Waits until the current ball state is clipped, as a portrait taken before that would pass
    // without testing anything. A count below 2000 means the moment was found.
    ASSERT_LT(StepUntil(
                  [&] {
                      return pet->GetParent() == basket &&
                             pet->GetCurState() == kStatePeekFromBasket &&
                             pet->GetCurBallState().clipFlag == 1;
                  },
                  2000),
              2000);
    EXPECT_GT(middleDrawn(pet), kHalfTheMiddle);
    // The portrait leaves the pet's own drawing as it was.
    EXPECT_EQ(pet->GetCurBallState().clipFlag, 1);

    BodyBreed* coming = world.MakePetOnly<BodyBreed>(kTypeCat, "Kit");
    // The second pet is made without being placed, so it comes in by the door. The portrait has to
    // wait for that state, in which the clip is on.
    ASSERT_LT(StepUntil([&] { return coming->GetCurState() == kStateExitPetDoor; }, 400), 400);
    ASSERT_EQ(coming->GetCurBallState().clipFlag, 1);
    EXPECT_GT(middleDrawn(coming), kHalfTheMiddle);
}

TEST_F(BowlAndBasket, ABasketThatMovedBeforeThePetGotInFailsTheJump) {
    WorldBasket* basket = BasketAt(XTPoint<int>(500, 330));
    pet->InBasket3(basket, true, false);
    // The basket moves 40 to the right after the jump has begun, so the pet is already heading for
    // the old place.
    basket->SetDrawPoint(XTPoint<int>(basket->GetDrawPoint().x + 40, basket->GetDrawPoint().y),
                         false);
    // Runs the full 200 frames with no early stop, so a late success or a repeated failure would
    // be counted.
    world.Step(200);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    EXPECT_EQ(pet->Count("Status 3"), 0);
    EXPECT_FALSE(Contains(StatesOf(pet), "PeekFromBasket"));
    EXPECT_NE(pet->GetParent(), basket);
}

TEST_F(BowlAndBasket, APetDroppedOverABasketSettlesInItAndWantsToStay) {
    WorldBasket* basket = BasketAt(XTPoint<int>(500, 430));
    // The basket's rectangle, raised by 50, holds the pet's location.
    pet->SetDrawPoint(XTPoint<int>(500, 400), false);
    // Enters the state a pet is in when the hand lets go; from there it has to find the basket by
    // itself.
    pet->NewState(kStateDropped);
    // Waits for the goal and not for a status, since the wish to stay is the last thing this test
    // needs to see.
    StepUntil([&] { return pet->Has("AddGoal inBasket 100"); }, 600);
    const Strings states = StatesOf(pet);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], "Dropped");
    EXPECT_EQ(states[1], "DroppedInBasket");
    EXPECT_TRUE(pet->Has("AddGoal inBasket 100"));
    EXPECT_EQ(pet->GetParent(), basket);
    EXPECT_TRUE(pet->goalProcessing);
}

TEST_F(BowlAndBasket, ABasketWithAnAdultInsideRefusesASecondPet) {
    WorldBasket* basket = BasketAt(XTPoint<int>(500, 330));
    BodyBreed* first = MakePet(kTypeDog, "Max", XTPoint<int>(500, 380));
    // Puts the first dog inside directly, so the basket is occupied before the second one tries.
    first->GetIntoBasket(basket);
    pet->InBasket3(basket, true, false);
    world.Step(5);
    // A peek type still at 0 shows that the refusal came before any peek was chosen.
    EXPECT_EQ(pet->peekType, 0);
    EXPECT_EQ(pet->Count("Status 4"), 1);
    EXPECT_NE(pet->GetParent(), basket);
}

// ---- riding, catching, picking up -------------------------------------------------------------

TEST_F(BowlAndBasket, ARideFailsWhenTheToyIsTooFarFromWhereThePetLands) {
    // The same ride twice: with the toy left where it was it succeeds with 3, and with the toy 30
    // to the right it fails with 4.
    for (const int moved : {0, 30}) {
        // Clears the first ride's calls, or its status would be taken for that of the second.
        pet->calls.clear();
        WorldToy* toy = world.AddToy("Board", XTRect<int>(540, 420, 600, 440), {{kAdjKind, 2}});
        pet->targetPoint = toy->GetDrawPoint();
        pet->JumpOnAndRideSprite1(toy);
        const XTPoint<int> p = toy->GetDrawPoint();
        // Moved only after the jump has started, so the pet still lands by the old position.
        toy->SetDrawPoint(XTPoint<int>(p.x + moved, p.y), false);
        EXPECT_EQ(StepUntilStatus(pet, 1500), moved ? 4 : 3) << "moved " << moved;
        // The pet leaves the riding state before its toy is deleted.
        pet->NewState(kStateNone);
        world.Delete(toy);
    }
}

TEST_F(BowlAndBasket, PickingUpToEatSucceedsThoughNothingStaysAttached) {
    // The treat is a 16 by 16 square centred on this ball, so it is within reach and the pet need
    // not move to it.
    const XTPoint<int> mouth = pet->GetBallPoint(pet->MapFromUBall(3));
    WorldToy* treat =
        world.AddToy("Treat", XTRect<int>(mouth.x - 8, mouth.y - 8, mouth.x + 8, mouth.y + 8),
                     {{kAdjKind, 21}, {9, 100}, {kAdjMaterial, 20}});
    pet->ResetPickUpVariables0();
    pet->PickUpSprite4(treat, 76, nullptr, true);
    EXPECT_EQ(StepUntilStatus(pet, 600), 3);
    // Eating consumes the treat, so success has to be read from this flag; the control sprite is
    // empty even when all went well.
    EXPECT_TRUE(pet->ateWhole);
    EXPECT_EQ(pet->GetControlSprite(), nullptr);
}

// ---- the petsim scenarios ------------------------------------------------------------------

// Runs a scenario of tools/petsim/scenarios/ as petsim does; the trace and the dog.
struct ScenarioRun {
    explicit ScenarioRun(const char* name) {
        std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/" + name);
        std::string error;
        std::optional<Scenario> read = ReadScenario(in, &error);
        EXPECT_TRUE(read) << error;
        scenario = *read;
        PetWorldOptions options;
        // The scenario's own seed makes each run repeat the same random choices.
        options.seed = scenario.seed;
        world.emplace(options);
        pets = SetUpScenario(scenario, *world);
        // Takes the first entry of the pets as the dog, so a scenario used here must have its dog
        // there.
        dog = pets.begin()->second;
        for (int i = 0; i < scenario.frames; ++i) {
            // Cues are given before the step, so a cue for a frame takes effect within that same
            // frame.
            RunScenarioCues(scenario, pets, world->Frame());
            world->Step(1);
        }
    }
    // Random results queued by a scenario live outside this object; clearing them keeps leftovers
    // from reaching the next test.
    ~ScenarioRun() { platform::ClearQueuedRandResults(); }
    // Lines of the dog's body states.
    size_t Lines(const std::string& text) const {
        size_t n = 0;
        // With id 7 this is "pet 7 state ", so lines about other pets are left out, and the words
        // after the number keep 7 from matching 70.
        const std::string self = "pet " + std::to_string(dog->GetUniqueID()) + " state ";
        for (const std::string& line : world->TraceLinesWith(text))
            n += line.find(self) != std::string::npos;
        return n;
    }

    Scenario scenario;
    // Optional because the world can be built only after the scenario has been read and its seed
    // is known.
    std::optional<PetWorld> world;
    ScenarioPets pets;
    TestBreedSprite* dog = nullptr;
};

TEST(BowlAndBasketScenarios, TheDogDocksAtTheBowlAndEatsItEmpty) {
    ScenarioRun run("eat-from-bowl.txt");
    // Finds the scenario's bowl by its kind, 3, since the run hands out only the pets.
    auto* bowl = dynamic_cast<Sprite_Bowl*>(Get1OrboByAdj(nullptr, kAdjKind, 0, 3, -1));
    ASSERT_TRUE(bowl);
    EXPECT_EQ(run.Lines("BounceDock -> EatDrinkFromBowl"), 1u);
    EXPECT_LE(bowl->GetSize(), bowl->GetFullyEatenSize());
    EXPECT_GT(run.dog->drives[kDriveFood].GetVal(), 10);
    EXPECT_TRUE(run.world->Violations().empty());
}

TEST(BowlAndBasketScenarios, TheDogJumpsInPeeksAndJumpsOut) {
    ScenarioRun run("basket.txt");
    // Exactly one line each for getting in and jumping out, but at least one for the end of a
    // peek, as the pet may peek several times.
    EXPECT_EQ(run.Lines("JumpIntoBasket -> PeekFromBasket"), 1u);
    EXPECT_GE(run.Lines("-> EndPeekFromBasket"), 1u);
    EXPECT_EQ(run.Lines("-> JumpOutOfBasket"), 1u);
    EXPECT_TRUE(run.world->Violations().empty());
}

} // namespace
