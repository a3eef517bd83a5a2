// Bowls: the stages a bite takes a dish through, water that never empties, refilling on the
// shelf, a plant that regrows (sooner when rushed by mist), where an eating pet's mouth goes,
// and the frames: the stage's groups and the front rim drawn over an eating pet.
#include "engine/XDrawPort.h"
#include "tests/playpen/ToyWorld.h"

namespace toytest {
namespace {

// A bowl on generated art with the values a module's set-up gives it.
class TestBowl : public RecordingToy<Sprite_Bowl> {
public:
    void SetUp(int stages, bool regrows = false, int bite = 3, int interval = 100) {
        itsStageCount = stages;
        itsRegrows = regrows;
        itsBite = bite;
        itsRegrowInterval = interval;
    }
    void SetSize(int size) { itsSize = size; }
};

class Bowls : public ToyWorld {
protected:
    TestBowl* Bowl(toyart::Kind art = toyart::Kind::Dish, XTPoint<int> where = {400, 300}) {
        RecordingToy<Sprite_Bowl>::filmstrip = WriteArt(world, art, "Bowl" + std::to_string(++n));
        return Place(world.AddToy<TestBowl>("Bowl", XTRect<int>(), {}), where);
    }
    TestBowl* Plant() {
        TestBowl* plant = Bowl(toyart::Kind::Plant);
        plant->SetUp(5, true, 10, 1000);
        plant->SetAdjValue(kAdjMaterial, Sprite_Bowl::kPlantMaterial);
        return plant;
    }
    // Lets the filmstrip play out what it was given.
    void Settle() { world.Step(4); }

    int n = 0;
};

TEST_F(Bowls, ABiteTakesTheDishThroughItsStages) {
    TestBowl* dish = Bowl();
    dish->SetUp(5);
    // Size 97 to 80 stage 0, 79 to 60 stage 1, ... 19 to 1 stage 4, 0 stage 5.
    auto stageOf = [](int size) { return size == 0 ? 5 : 4 - size / 20; };
    for (int bite = 1; bite <= 34; ++bite) {
        Settle();
        EXPECT_EQ(dish->Eat(), bite == 34) << bite;
        const int size = std::max(100 - 3 * bite, 0);
        EXPECT_EQ(dish->GetSize(), size) << bite;
        EXPECT_EQ(dish->GetStage(), stageOf(size)) << bite;
    }
    world.Step(1);
    EXPECT_EQ(dish->CurrentGroup(), "UsedF");

    // A module's odd numbers stay within the stages: three stages and a bite of 1 would give
    // stage -1; nine stages count as five; a negative count as none.
    const struct {
        int stages, bite, stage;
    } cases[] = {{3, 1, 0}, {3, 67, 1}, {9, 50, 2}, {-2, 3, 0}};
    for (const auto& c : cases) {
        TestBowl* odd = Bowl();
        odd->SetUp(c.stages, false, c.bite);
        odd->Eat();
        EXPECT_EQ(odd->GetStage(), c.stage) << c.stages << " stages, bite " << c.bite;
        EXPECT_EQ(odd->GetSize(), c.stages <= 0 ? 100 : 100 - c.bite);
    }
}

TEST_F(Bowls, AWaterBowlNeverEmpties) {
    TestBowl* water = Bowl(toyart::Kind::Water);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(water->Eat());
    EXPECT_EQ(water->GetSize(), 100);
    EXPECT_EQ(water->GetStage(), 0);
}

TEST_F(Bowls, ADishRefillsOnTheShelfButNotInThePlaypen) {
    TestBowl* dish = Bowl();
    dish->SetUp(5, false, 50);
    dish->Eat();
    ASSERT_TRUE(dish->Eat());
    world.Step(20);
    EXPECT_EQ(dish->GetSize(), 0);
    EXPECT_EQ(dish->GetStage(), 5);

    dish->SetParent(world.shelf);
    world.Step(1);
    EXPECT_EQ(dish->GetSize(), 100);
    EXPECT_EQ(dish->GetStage(), 0);
}

TEST_F(Bowls, APlantRegrowsAStageAnIntervalAndSoonerWhenRushed) {
    TestBowl* plant = Plant();
    for (int i = 0; i < 10; ++i)
        plant->Eat();
    ASSERT_EQ(plant->GetStage(), 5);
    // Back on the shelf it is not refilled: it regrows there as anywhere.
    plant->SetParent(world.shelf);
    world.Step(1);
    EXPECT_EQ(plant->GetStage(), 5);
    world.Step(998);
    EXPECT_EQ(plant->GetStage(), 5);
    world.Step(1);
    EXPECT_EQ(plant->GetStage(), 4);
    EXPECT_EQ(plant->GetSize(), 20);

    plant->SetParent(world.desktop);
    EXPECT_EQ(plant->SetRush(3), 3);
    for (int stage = 3; stage >= 1; --stage) {
        world.Step(99);
        EXPECT_EQ(plant->GetStage(), stage + 1);
        world.Step(1);
        EXPECT_EQ(plant->GetStage(), stage);
        EXPECT_EQ(plant->GetSize(), (5 - stage) * 20);
    }
    // The last rushed step still restarts the short timer; the rush is spent.
    EXPECT_EQ(plant->GetRush(), 0);
    EXPECT_EQ(plant->GetRegrowTimer(), 100);

    // Three mists in a row rush no more steps than its stage.
    for (int mist = 0; mist < 3; ++mist)
        EXPECT_EQ(plant->SetRush(3), 1);
    world.Step(100);
    EXPECT_EQ(plant->GetStage(), 0);
    EXPECT_EQ(plant->GetSize(), 100);
}

TEST_F(Bowls, OnlyARegrowingBowlCanBeRushed) {
    TestBowl* dish = Bowl();
    dish->SetUp(5);
    for (int i = 0; i < 10; ++i)
        dish->Eat();
    const int timer = dish->GetRegrowTimer();
    EXPECT_EQ(dish->SetRush(3), 0);
    EXPECT_EQ(dish->GetRush(), 0);
    EXPECT_EQ(dish->GetRegrowTimer(), timer);
}

TEST_F(Bowls, APlantsWateredLevelIsClearedOnTheShelf) {
    TestBowl* plant = Plant();
    plant->SetAdjValue(Sprite_Bowl::kAdjWatered, 60);
    world.Step(1);
    EXPECT_EQ(plant->GetAdjValue(Sprite_Bowl::kAdjWatered), 60);
    plant->SetParent(world.shelf);
    world.Step(1);
    EXPECT_EQ(plant->GetAdjValue(Sprite_Bowl::kAdjWatered), 0);
}

TEST_F(Bowls, AnEatingPetsMouthGoesByItsFacing) {
    TestBowl* dish = Bowl();
    const struct {
        int angle;
        XTPoint<int> offset;
    } cases[] = {{63, {-15, -5}}, {64, {-12, -5}}, {-64, {12, -5}},
                 {0, {0, -5}},    {-63, {15, -5}}, {127, {-12, -5}}};
    for (const auto& c : cases)
        EXPECT_EQ(dish->GetEatOffset(c.angle), c.offset) << c.angle;
}

TEST_F(Bowls, AHalfEatenDishShowsItsStageWhenGrabbedDroppedAndUsed) {
    TestBowl* dish = Bowl();
    dish->SetUp(5, false, 25);
    dish->Eat();
    dish->Eat();
    ASSERT_EQ(dish->GetStage(), 2);
    Settle();
    Mouse(dish->GetDrawPoint(), true);
    world.Step(1);
    EXPECT_EQ(dish->CurrentGroup(), "GrabbedC");
    EXPECT_EQ(dish->FoleyCount(kFoleyGrab), 1);
    Mouse(dish->GetDrawPoint(), false);
    world.Step(1);
    EXPECT_EQ(dish->CurrentGroup(), "DroppedC");
    Settle();
    EXPECT_EQ(dish->CurrentGroup(), "RestingC");
    dish->SetUsed(nullptr);
    world.Step(1);
    EXPECT_EQ(dish->CurrentGroup(), "UsedC");
    EXPECT_EQ(dish->FoleyCount(kFoleyDrop), 2); // the drop and the use
}

TEST_F(Bowls, TheFrontRimIsDrawnOverAnEatingPetOnlyWhileTheBowlStands) {
    TestBowl* dish = Bowl();
    const XTRect<int> rect = dish->GetDrawRect();
    auto drawn = [&](EStackDraw mode) {
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 1024, 768), 8, true, true, false);
        port.XFillRect(port.GetBounds(), 7);
        dish->Draw(rect, rect, &port, mode);
        int changed = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                changed += port.PixelRow(y)[x] != 7;
        return changed;
    };
    const int whole = drawn(kStackDrawNormal);
    const int rim = drawn(Sprite_Bowl::kDrawFront);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, whole);
    EXPECT_EQ(drawn(static_cast<EStackDraw>(1)), whole);
    EXPECT_EQ(drawn(static_cast<EStackDraw>(3)), 0);
    EXPECT_EQ(drawn(static_cast<EStackDraw>(-1)), 0);
    // Held, it shows a frame before "RestingA": no rim.
    dish->GetFilmstrip()->JumpCut("GrabbedA");
    EXPECT_EQ(drawn(Sprite_Bowl::kDrawFront), 0);
}

} // namespace
} // namespace toytest
