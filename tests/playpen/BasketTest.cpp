// The basket: where it keeps toys dropped in, how its contents follow it, stack and come out,
// what it refuses, giving its contents back on the shelf, and drawing its front over them.
#include "engine/XDrawPort.h"
#include "tests/playpen/ToyWorld.h"
#include "tests/support/GoldenImage.h"

namespace toytest {
namespace {

// The real basket with its contents opened to the tests: how many it holds, and each one by index,
// the earliest added first.
class TestBasket : public RecordingToy<Sprite_Bask> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        RecordingToy<Sprite_Bask>::InitToy(uniqueID, name, parent);
        // A basket made straight from the class gets its kind and its room for toys here, once the
        // base has set it up.
        SetAdjValue(kAdjKind, 1);
        MakeRoom();
    }
    int Held() { return GetAddSize(); }
    OrboSprite* Content(int i) { return GetAddList()[i]; }
};

class Baskets : public ToyWorld {
protected:
    TestBasket* Basket(XTPoint<int> where = {400, 300}, toyart::Kind art = toyart::Kind::Basket) {
        // The filmstrip is a static member that the new basket takes its art from, so it must be
        // set before the basket is made. The counter gives each basket's art its own name.
        RecordingToy<Sprite_Bask>::filmstrip = WriteArt(world, art, "Basket" + std::to_string(++n));
        TestBasket* basket = Place(world.AddToy<TestBasket>("Basket", XTRect<int>(), {}), where);
        // One frame lets the basket work out its rectangles, which the tests read right away.
        world.Step(1);
        return basket;
    }
    // A small toy: a biscuit 24 x 12.
    RecordingToy<Sprite_Ball>* Small(XTPoint<int> where) {
        auto* toy = Toy<Sprite_Ball>(toyart::Kind::Treat, where);
        // Biscuit art on a ball sprite, marked as a toy so that the basket accepts it.
        toy->SetAdjValue(kAdjType, kTypeToy);
        return toy;
    }
    RecordingToy<Sprite_Ball>* Ball(XTPoint<int> where) {
        auto* toy = Toy<Sprite_Ball>(toyart::Kind::Ball, where);
        toy->SetAdjValue(kAdjType, kTypeToy);
        return toy;
    }

    int n = 0;
};

TEST_F(Baskets, AToyDroppedNearTheRimIsPulledInside) {
    TestBasket* basket = Basket();
    // The inside is a band 40 high, from 55 to 95 below the basket's top. The cases below are all
    // measured from it.
    const XTRect<int> in = basket->GetInsideRect();
    ASSERT_EQ(in.top, basket->GetDrawRect().top + 55);
    ASSERT_EQ(in.bottom, basket->GetDrawRect().top + 95);
    const struct {
        const char* name;
        bool big;
        XTPoint<int> at;
        int left, top; // -1: unchanged
    } cases[] = {
        {"left", false, {in.left + 5, in.top + 10}, in.left + 20, -1},
        {"right", false, {in.right - 5, in.top + 10}, in.right - 20 - 24, -1},
        {"above", false, {in.Center().x, in.top - 30}, -1, in.top},
        {"deep", false, {in.Center().x, in.bottom - 2}, -1, in.top + 20},
        {"inside", false, {in.Center().x, in.top + 12}, -1, -1},
        {"big and deep", true, {in.Center().x, in.bottom}, -1, in.bottom - 40},
    };
    for (const auto& c : cases) {
        auto* toy = c.big ? Ball(c.at) : Small(c.at);
        const XTRect<int> before = toy->GetDrawRect();
        basket->AddSprite(toy, world.cursor);
        const XTRect<int> after = toy->GetDrawRect();
        EXPECT_EQ(after.left, c.left < 0 ? before.left : c.left) << c.name;
        EXPECT_EQ(after.top, c.top < 0 ? before.top : c.top) << c.name;
        EXPECT_EQ(after.Width(), before.Width()) << c.name;
        EXPECT_EQ(toy->GetParent(), basket) << c.name;
        // A toy in the basket is drawn by the basket, not by itself.
        EXPECT_FALSE(toy->GetVisible()) << c.name;
        // Emptied again, so that each case meets a basket with nothing in it.
        basket->RemSprite(toy, nullptr);
    }
}

TEST_F(Baskets, ItsContentsMoveWithItInTheSameFrame) {
    TestBasket* basket = Basket();
    auto* ball = Ball(basket->GetInsideRect().Center());
    auto* biscuit = Small(basket->GetInsideRect().Center());
    basket->AddSprite(ball, world.cursor);
    basket->AddSprite(biscuit, world.cursor);
    // 20 below the top is on the rim, well above the inside, so the hand takes the basket and not
    // a toy in it.
    const XTPoint<int> grip(basket->GetDrawPoint().x, basket->GetDrawRect().top + 20);
    Mouse(grip, true);
    world.Step(1);
    ASSERT_TRUE(IsPenSprite(basket->GetGrabbing(), PenRole::Cursor));
    for (int step = 1; step <= 3; ++step) {
        const XTPoint<int> from = basket->GetDrawRect().Center();
        const XTPoint<int> ballFrom = ball->GetDrawPoint();
        const XTPoint<int> biscuitFrom = biscuit->GetDrawPoint();
        Mouse(XTPoint<int>(grip.x + 12 * step, grip.y + 7 * step), true);
        world.Step(1);
        const XTPoint<int> by = basket->GetDrawRect().Center() - from;
        // The basket must really have moved, or the two checks below would hold with everything
        // standing still. A toy that followed one frame late would fail at the first step, having
        // not moved yet.
        EXPECT_NE(by, XTPoint<int>()) << step;
        EXPECT_EQ(ball->GetDrawPoint() - ballFrom, by) << step;
        EXPECT_EQ(biscuit->GetDrawPoint() - biscuitFrom, by) << step;
    }
    // What it carries is redrawn with it (the stage clears the area once it is drawn).
    ASSERT_TRUE(basket->Update(true));
    EXPECT_EQ(basket->GetExtraRect(),
              stagerect::Union(basket->GetDrawRect(),
                               stagerect::Union(ball->GetDrawRect(), biscuit->GetDrawRect())));
}

TEST_F(Baskets, ItsContentsCanBeTakenOnlyWhileItStandsOnTheDesktop) {
    TestBasket* basket = Basket();
    auto* ball = Ball(basket->GetInsideRect().Center());
    basket->AddSprite(ball, world.cursor);
    basket->SetParent(world.limbo);
    // Called directly so that the toys' state follows the new parent without running a frame.
    basket->AddExtras();
    EXPECT_FALSE(ball->GetGrabable());
    basket->SetParent(world.desktop);
    basket->AddExtras();
    EXPECT_TRUE(ball->GetGrabable());

    world.Step(1);
    // The press lands on the ball inside the basket. The ball must win it, leave the list, return
    // to the desktop and show itself again, all in one frame.
    Mouse(ball->GetDrawPoint(), true);
    world.Step(1);
    EXPECT_TRUE(IsPenSprite(ball->GetGrabbing(), PenRole::Cursor));
    EXPECT_EQ(basket->GetGrabbing(), nullptr);
    EXPECT_EQ(basket->Held(), 0);
    EXPECT_EQ(ball->GetParent(), world.desktop);
    EXPECT_TRUE(ball->GetVisible());
}

TEST_F(Baskets, TakingOutTheMiddleOfThreeKeepsTheOthersInOrderAndStacked) {
    TestBasket* basket = Basket();
    const XTPoint<int> in = basket->GetInsideRect().Center();
    auto* first = Small(in);
    auto* middle = Ball(in);
    auto* last = Small(in);
    for (OrboSprite* toy : {static_cast<OrboSprite*>(first), static_cast<OrboSprite*>(middle),
                            static_cast<OrboSprite*>(last)})
        basket->AddSprite(toy, world.cursor);
    EXPECT_EQ(basket->GetLiveContents(), 3);
    basket->RemSprite(middle, world.cursor);
    ASSERT_EQ(basket->Held(), 2);
    EXPECT_EQ(basket->Content(0), first);
    EXPECT_EQ(basket->Content(1), last);
    // The contents form a chain in which each toy names the one before it and the first names the
    // basket. With the middle one gone, the last must be linked to the first, or it would stay
    // stacked on a toy that has left.
    EXPECT_EQ(first->GetShuffleSprite(), basket);
    EXPECT_EQ(last->GetShuffleSprite(), first);
    EXPECT_EQ(middle->GetShuffleSprite(), nullptr);
    EXPECT_EQ(middle->GetParent(), world.desktop);
    EXPECT_TRUE(middle->GetVisible());
    EXPECT_EQ(basket->GetLiveContents(), 2);
    // Only what it holds leaves it.
    basket->RemSprite(middle, world.cursor);
    EXPECT_EQ(basket->Held(), 2);
}

TEST_F(Baskets, OnlyItsRimTakesTheHand) {
    TestBasket* basket = Basket();
    const int top = basket->GetDrawRect().top;
    // The part that can be grabbed ends exactly where the inside begins. The two presses below try
    // 5 pixels on either side of that line.
    EXPECT_EQ(basket->GetGrabRect().bottom, top + 55);
    Mouse(XTPoint<int>(basket->GetDrawPoint().x, top + 60), true);
    world.Step(1);
    EXPECT_EQ(basket->GetGrabbing(), nullptr);
    // The button is let go for a frame so that the next press counts as a new one.
    Mouse(XTPoint<int>(basket->GetDrawPoint().x, top + 60), false);
    world.Step(1);
    Mouse(XTPoint<int>(basket->GetDrawPoint().x, top + 50), true);
    world.Step(1);
    EXPECT_TRUE(IsPenSprite(basket->GetGrabbing(), PenRole::Cursor));
}

TEST_F(Baskets, ItRefusesTheTwentyFirstWhatDoesNotFitAndDropsOnTheShelf) {
    TestBasket* basket = Basket();
    const XTPoint<int> in = basket->GetInsideRect().Center();
    auto* pillow = Toy<Sprite_Pill>(toyart::Kind::Pillow, in);
    // There are three answers: dropped into means the basket will take the toy, dropped on means
    // it was hit but refuses, and not dropped means the basket isn't concerned.
    EXPECT_EQ(basket->DroppedOn(pillow), kDroppedOn);
    basket->AddSprite(pillow, world.cursor);
    EXPECT_EQ(basket->Held(), 0);
    EXPECT_EQ(basket->DroppedOn(basket), kNotDropped);

    std::vector<RecordingToy<Sprite_Ball>*> toys;
    for (int i = 0; i < 21; ++i)
        toys.push_back(Small(in));
    // The question comes before each addition because the answer depends on how many toys are
    // already held.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(basket->DroppedOn(toys[static_cast<size_t>(i)]), kDroppedInto) << i;
        basket->AddSprite(toys[static_cast<size_t>(i)], world.cursor);
    }
    EXPECT_EQ(basket->DroppedOn(toys[20]), kDroppedOn);
    // AddSprite keeps to the limit by itself, even when the caller ignores the answer from
    // DroppedOn. The refused toy stays on the desktop.
    basket->AddSprite(toys[20], world.cursor);
    EXPECT_EQ(basket->Held(), 20);
    EXPECT_EQ(toys[20]->GetParent(), world.desktop);

    // Far from its inside, and the hand too, it is no drop on the basket.
    auto* away = Small(XTPoint<int>(100, 700));
    Mouse(XTPoint<int>(100, 700), false);
    world.Step(1);
    EXPECT_EQ(basket->DroppedOn(away), kNotDropped);

    basket->SetParent(world.shelf);
    // The inside is worked out anew for the shelf and comes out empty. The same toy that was
    // dropped on the basket a moment ago now misses it.
    basket->UpdateRects(false);
    EXPECT_TRUE(stagerect::IsEmpty(basket->GetInsideRect()));
    EXPECT_EQ(basket->DroppedOn(toys[20]), kNotDropped);
}

TEST_F(Baskets, OnTheShelfItGivesShelfItemsToTheShelfAndTheRestToTheDesktop) {
    TestBasket* basket = Basket();
    const XTPoint<int> in = basket->GetInsideRect().Center();
    auto* ball = Ball(in);
    auto* fur = Small(in);
    fur->itsShelvable = false; // a clump of fur is never shelved
    basket->AddSprite(ball, world.cursor);
    basket->AddSprite(fur, world.cursor);
    basket->SetParent(world.shelf);
    // On the shelf this call empties the basket and sorts each toy by whether it can be shelved.
    // The fur must become visible again, as being held had hidden it.
    basket->AddExtras();
    EXPECT_EQ(basket->Held(), 0);
    EXPECT_EQ(basket->GetLiveContents(), 0);
    EXPECT_EQ(ball->GetParent(), world.shelf);
    EXPECT_EQ(fur->GetParent(), world.desktop);
    EXPECT_TRUE(fur->GetVisible());
}

TEST_F(Baskets, ItDrawsItsFrontOverWhatItHolds) {
    TestBasket* basket = Basket(XTPoint<int>(80, 70));
    const XTPoint<int> in = basket->GetInsideRect().Center();
    // The two toys are set apart to the left and right, so that the picture shows the front
    // covering both.
    basket->AddSprite(Ball(XTPoint<int>(in.x - 20, in.y)), world.cursor);
    basket->AddSprite(Small(XTPoint<int>(in.x + 25, in.y - 8)), world.cursor);
    world.Step(1);
    XDrawPort port;
    // The port is 160 x 140, which puts the basket's point, 80 and 70, at its centre.
    port.XInitPort(XTRect<int>(0, 0, 160, 140), 8, true, true, false);
    // A known background, so that the comparison depends only on what Draw paints.
    port.XFillRect(port.GetBounds(), 0);
    const XTRect<int> rect = basket->GetDrawRect();
    basket->Draw(port.GetBounds(), rect, &port, kStackDrawNormal);
    EXPECT_TRUE(MatchesGolden(port, "basket_front"));
    // Drawing the generated art must raise no warning about missing fronts.
    EXPECT_EQ(world.dialogs.shown.size(), 0u);
    // Both points lie straight below the basket's draw point, the lip at 10 and the place for toys
    // at 50.
    EXPECT_EQ(basket->GetInBasketPoint(),
              XTPoint<int>(basket->GetDrawPoint().x, basket->GetDrawPoint().y + 50));
    EXPECT_EQ(basket->GetCenterLipPoint(),
              XTPoint<int>(basket->GetDrawPoint().x, basket->GetDrawPoint().y + 10));
}

TEST_F(Baskets, AModuleBasketWithoutFrontsIsDrawnWithoutThemAndWarnedOfOnce) {
    world.AddToyModules(KIBO_TEST_TOYS_DIR);
    OrboSprite* frontless =
        world.AddModuleToy("\\Resource\\Plunx\\Frontless.toy", XTPoint<int>(300, 300));
    ASSERT_NE(frontless, nullptr);
    // The second basket has its fronts and is the control: it must add no warning of its own.
    OrboSprite* whole = world.AddModuleToy("\\Resource\\Plunx\\Wickerby.toy", {600, 300});
    ASSERT_NE(whole, nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        // Both are marked for redrawing in each frame. Otherwise they might be drawn once, and a
        // single warning would prove nothing.
        frontless->Invalidate(nullptr, true);
        whole->Invalidate(nullptr, true);
        world.Step(1);
    }
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Bask_T2"), std::string::npos)
        << world.dialogs.shown[0].text;
}

} // namespace
} // namespace toytest
