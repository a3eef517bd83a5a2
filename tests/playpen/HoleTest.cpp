// Dirt and holes: digging and filling strokes, what a hole takes in and gives back, what a
// new hole does with a drop, drawing, the clod's throws, and a hole saved with its toys.
#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "tests/playpen/ToyWorld.h"

#include <set>

namespace toytest {
namespace {

// Fixture for holes, buried toys and the clod. Hole makes a 64 by 30 hole centred on its point and
// steps one frame, so a test that needs a still fresh hole calls world.AddHole itself. Buryable
// makes a 20 by 10 toy with the two flags set that burying and digging up depend on. The helpers
// return raw pointers, and tests that make a hole per case delete it before the next, so that two
// never lie on the same spot.
class Holes : public ToyWorld {
protected:
    // A hole of a depth that has had its first frame.
    Sprite_Hole* Hole(int depth, XTPoint<int> at = XTPoint<int>(500, 500)) {
        Sprite_Hole* hole =
            world.AddHole(XTRect<int>(at.x - 32, at.y - 15, at.x + 32, at.y + 15), depth);
        world.Step(1);
        return hole;
    }
    // The toy starts out grabable, so a later false from GetGrabable shows that the hole took the
    // flag away.
    WorldToy* Buryable(XTPoint<int> at) {
        auto* toy = world.AddToy("Bone", XTRect<int>(at.x - 10, at.y - 5, at.x + 10, at.y + 5), {});
        toy->itsBuryable = true;
        toy->SetGrabable(true);
        return toy;
    }
};

TEST_F(Holes, EachStrokeDeepensOrFillsTheHoleAndShowsItsFrame) {
    struct Case {
        int depth;
        bool deeper;
        int after;
        bool done;
    };
    // A digging stroke adds 3 and a filling stroke takes 6, both held within 0 to 100. So 99 stops
    // at 100 and 6 ends at 0, each reported as done, while 7 leaves 1 and is not. A stroke on a
    // hole already at its limit changes nothing and still answers done.
    const Case cases[] = {
        {99, true, 100, true}, {100, true, 100, true}, {50, true, 53, false},
        {6, false, 0, true},   {7, false, 1, false},   {0, false, 0, true},
    };
    for (const Case& c : cases) {
        Sprite_Hole* hole = Hole(c.depth);
        EXPECT_EQ(hole->Dig(c.deeper), c.done) << c.depth;
        EXPECT_EQ(hole->GetDepth(), c.after) << c.depth;
        world.Step(1);
        // The hole's eight frames of "UsedA" run from a dent to a deep hole.
        Filmstrip* strip = hole->GetFilmstrip();
        // The division drops the remainder: depth 53 gives 371 / 100, frame 3, depth 1 gives frame
        // 0, and the last frame, 7, needs the full 100.
        EXPECT_EQ(strip->GetCurIndex(), strip->GetCommentIndex("UsedA") + c.after * 7 / 100)
            << c.depth;
        world.Delete(hole);
    }
}

TEST_F(Holes, ANewHoleHandsADropToTheShelfAndBuriesOnlyWhenDeep) {
    // Made without the helper's frame step, so it is still fresh. Depth 90 is enough to bury a
    // toy, which leaves freshness as the reason the drop is not taken in.
    Sprite_Hole* fresh = world.AddHole(XTRect<int>(100, 100, 164, 130), 90);
    WorldToy* early = Buryable(XTPoint<int>(130, 115));
    ASSERT_TRUE(fresh->GetFresh());
    fresh->AddSprite(early, world.cursor);
    EXPECT_EQ(fresh->GetAddSize(), 0);
    EXPECT_NE(early->GetParent(), fresh);

    struct Case {
        int depth;
        bool buryable;
        XTPoint<int> at;
        EDropped answer;
    };
    // The limit for burying is 80: 79 answers on, 80 answers into. A toy that can't be buried is
    // merely dropped on a deep hole. The hole covers x 468 to 532 and y 485 to 515, so (520, 505)
    // still counts although it is off centre, and (700, 700) misses.
    const Case cases[] = {
        {79, true, {500, 500}, kDroppedOn},    {80, true, {500, 500}, kDroppedInto},
        {80, false, {500, 500}, kDroppedOn},   {80, true, {700, 700}, kNotDropped},
        {100, true, {520, 505}, kDroppedInto},
    };
    for (const Case& c : cases) {
        Sprite_Hole* hole = Hole(c.depth);
        WorldToy* toy = Buryable(c.at);
        toy->itsBuryable = c.buryable;
        // Parks the hand far from the hole, because a hand over it would count as a hit by itself
        // and hide the miss at (700, 700).
        Mouse(XTPoint<int>(10, 10), false);
        EXPECT_EQ(hole->DroppedOn(toy), c.answer) << c.depth << " " << c.at.x;
        EXPECT_EQ(hole->DroppedOn(hole), kNotDropped);
        world.Delete(hole);
    }
    // The hand over the hole counts as much as the toy's own point.
    Sprite_Hole* hole = Hole(90);
    // The toy's own point is well outside the hole, so the answer below can come from the hand
    // alone.
    WorldToy* away = Buryable(XTPoint<int>(800, 100));
    Mouse(XTPoint<int>(500, 500), false);
    world.Step(1);
    EXPECT_EQ(hole->DroppedOn(away), kDroppedInto);
    hole->SetVisible(false);
    EXPECT_EQ(hole->DroppedOn(away), kNotDropped);
}

TEST_F(Holes, OnlyTheTopBuriedToyCanBeDugUpAndOnlyFromADeepHole) {
    Sprite_Hole* hole = Hole(90);
    WorldToy* first = Buryable(XTPoint<int>(300, 300));
    WorldToy* second = Buryable(XTPoint<int>(320, 300));
    WorldToy* third = Buryable(XTPoint<int>(340, 300));
    hole->AddSprite(first, world.cursor);
    hole->AddSprite(second, world.cursor);
    world.Step(1);
    EXPECT_EQ(hole->GetAddSize(), 2);
    EXPECT_FALSE(first->GetGrabable());
    EXPECT_TRUE(second->GetGrabable());
    EXPECT_FALSE(second->GetVisible());
    EXPECT_EQ(second->GetParent(), hole);
    EXPECT_EQ(second->GetDrawPoint(), hole->GetDrawRect().Center());
    // The buried toy is invisible but its grab area is the hole's whole rectangle, so a grab
    // anywhere on the hole can reach it.
    EXPECT_EQ(second->GetGrabRect(), hole->GetDrawRect());

    hole->AddSprite(third, world.cursor);
    world.Step(1);
    EXPECT_FALSE(second->GetGrabable());
    EXPECT_TRUE(third->GetGrabable());

    // Only the top comes out.
    hole->RemSprite(second, nullptr);
    EXPECT_EQ(hole->GetAddSize(), 3);
    hole->RemSprite(third, nullptr);
    EXPECT_EQ(hole->GetAddSize(), 2);
    EXPECT_EQ(third->GetParent(), world.desktop);
    // Checked both before and after a frame: removing the top hands the flag to the next toy at
    // once, and the hole's own update must not take it back.
    EXPECT_TRUE(second->GetGrabable());
    world.Step(1);
    EXPECT_TRUE(second->GetGrabable());

    // A shallow hole keeps its toys.
    hole->SetAdjValue(kAdjSize, 79);
    world.Step(1);
    EXPECT_FALSE(second->GetGrabable());

    // Moving the hole takes the buried toys along; shelving empties it.
    hole->SetDrawPoint(XTPoint<int>(200, 600), false);
    world.Step(1);
    // Tested on the bottom toy, to show that the whole pile follows the hole and not just its top.
    EXPECT_EQ(first->GetDrawPoint(), hole->GetDrawRect().Center());
    hole->ShelveContents();
    EXPECT_EQ(hole->GetAddSize(), 0);
    EXPECT_EQ(hole->GetTop(), nullptr);
}

TEST_F(Holes, AHoleOfDepthTwoOrLessIsNotDrawn) {
    for (int depth : {0, 2, 3, 60}) {
        Sprite_Hole* hole = Hole(depth);
        XDrawPort port;
        const XTRect<int> rect = hole->GetDrawRect();
        port.XInitPort(XTRect<int>(0, 0, rect.right + 10, rect.bottom + 10), 8, true, true, false);
        // The background is 0, so any other pixel value inside the hole's rectangle counts as
        // drawn. The depths 2 and 3 sit on either side of the limit.
        port.XFillRect(port.GetBounds(), 0);
        hole->Draw(port.GetBounds(), rect, &port, kStackDrawNormal);
        bool drawn = false;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                drawn = drawn || port.PixelRow(y)[x] != 0;
        EXPECT_EQ(drawn, depth > 2) << depth;
        world.Delete(hole);
    }
}

TEST_F(Holes, TheClodIsThrownOnceAtATimeAndFillingCutsIn) {
    auto* dirt = world.AddToy<WorldDirt>("Dirt", XTRect<int>(), {});
    XTRect<int> posed;
    // The clod was added with an empty rectangle, so it is given one fitted to its first pose
    // before any throw is asked for.
    dirt->GetGloobs()->CenterFrameOnBall(posed, dirt->GetNextBallState(), XTPoint<int>(50, 50));
    dirt->SetDrawRect(posed, false);
    EXPECT_STREQ(dirt->GetSName(), "Dirt");
    EXPECT_FALSE(dirt->GetGrabable());
    EXPECT_EQ(dirt->GetAdjValue(kAdjKind), 8);
    EXPECT_EQ(dirt->GetAdjValue(kAdjMaterial), 7);
    ASSERT_NE(dirt->GetCordix(), nullptr);

    dirt->DoDirtDigAnimation(XTPoint<int>(300, 400), 10);
    EXPECT_EQ(dirt->GetDrawPoint(), XTPoint<int>(300, 400));
    EXPECT_EQ(dirt->GetFudger(FudgerId::rotation).GetCurVal(), 10);
    const XTRect<int> start = dirt->GetDrawRect();
    world.Step(3);
    EXPECT_EQ(dirt->GetCurAction(), Sprite_Dirt::kDigThrow);
    const XTRect<int> flying = dirt->GetDrawRect();
    // Asked again mid-throw: ignored.
    dirt->DoDirtDigAnimation(XTPoint<int>(600, 100), 50);
    EXPECT_EQ(dirt->GetDrawRect(), flying);
    EXPECT_EQ(dirt->GetFudger(FudgerId::rotation).GetCurVal(), 10);
    // The clod flies up and away from where it started.
    world.Step(2);
    EXPECT_LT(dirt->GetDrawRect().top, start.top - 10);
    EXPECT_GT(dirt->GetDrawRect().right, start.right + 10);

    // Filling cuts in at once.
    dirt->DoDirtFillAnimation(XTPoint<int>(600, 100), -5);
    world.Step(1);
    EXPECT_EQ(dirt->GetCurAction(), Sprite_Dirt::kFillThrow);

    // Once a throw has played, the next dig throw starts.
    world.Step(20);
    dirt->DoDirtDigAnimation(XTPoint<int>(200, 200), 20);
    world.Step(1);
    EXPECT_EQ(dirt->GetCurAction(), Sprite_Dirt::kDigThrow);
    EXPECT_EQ(dirt->GetFudger(FudgerId::rotation).GetCurVal(), 20);
}

TEST_F(Holes, AHoleIsSavedAndRestoredWithItsBuriedToys) {
    world.AddToyModules(KIBO_TEST_TOYS_DIR);
    g_ShlGlobals->messageLoopReached = true;
    Sprite_Hole* hole = Hole(90, XTPoint<int>(300, 300));
    const char* kBone = "\\Resource\\Plunx\\Knuckle.toy";
    const char* kStick = "\\Resource\\Plunx\\Twig.toy";
    OrboSprite* bone = world.AddModuleToy(kBone, XTPoint<int>(100, 100));
    OrboSprite* stick = world.AddModuleToy(kStick, XTPoint<int>(100, 200));
    ASSERT_NE(bone, nullptr);
    ASSERT_NE(stick, nullptr);
    hole->AddSprite(bone, world.cursor);
    hole->AddSprite(stick, world.cursor);
    ASSERT_EQ(hole->GetAddSize(), 2);
    // The hole saves its buried toys and the desktop saves what it holds, the hole included, so
    // both calls are needed.
    hole->SaveToys();
    world.desktop->SaveToys();
    // The program ends (a holder deleted while it runs forgets what it saved).
    g_ShlGlobals->messageLoopReached = false;
    // With the originals gone, whatever the search finds after loading must have come from the
    // save.
    world.Delete(stick);
    world.Delete(bone);
    world.Delete(hole);
    g_ShlGlobals->messageLoopReached = true;

    world.desktop->LoadToys();
    OrboSprite* found[2] = {};
    // There is room for two results, so a hole restored twice would give a count of 2 and fail
    // here.
    ASSERT_EQ(GetNOrboByAdj(nullptr, found, 2, kAdjKind, 0, 11, -1), 1);
    auto* back = dynamic_cast<Sprite_Hole*>(found[0]);
    ASSERT_NE(back, nullptr);
    // LoadToys made these sprites, not one of the world's Add calls, so each is handed to the
    // world here.
    world.Adopt(back);
    EXPECT_EQ(back->GetDepth(), 90);
    ASSERT_EQ(back->GetAddSize(), 2);
    for (int i = 0; i < 2; ++i)
        world.Adopt(back->GetAddList()[i]);
    // Both come back buried (in the order the stage keeps them).
    std::multiset<int> kinds;
    for (int i = 0; i < 2; ++i) {
        OrboSprite* buried = back->GetAddList()[i];
        kinds.insert(buried->GetAdjValue(kAdjKind));
        EXPECT_EQ(buried->GetParent(), back);
        EXPECT_FALSE(buried->GetVisible());
    }
    // Compared as a multiset, so the order doesn't matter but a toy lost or restored twice does.
    EXPECT_EQ(kinds, (std::multiset<int>{2, 19}));
    world.Step(1);
    EXPECT_TRUE(back->GetTop()->GetGrabable());
    // Entry 0 of the list is the bottom of the pile, so it stays locked while the top can be dug
    // up, the restored depth of 90 being past the limit.
    EXPECT_FALSE(back->GetAddList()[0]->GetGrabable());
}

} // namespace
} // namespace toytest
