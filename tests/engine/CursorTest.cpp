// The animated cursor: transitions, stored actions, override, rate, and the shapes the
// system is asked to show.
#include "engine/XCursor.h"
#include "platform/testing/FakeCursor.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Cursor : public PaletteWorld {
protected:
    Cursor() {
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, 640, 480);
        g_ShlGlobals->windowActive = true;
        g_ShlGlobals->mousePosition[0] = XTPoint<int>(100, 100);
        cursor.InitCursor();
    }
    // The types shown by Update until the stack runs out (at most limit frames).
    std::vector<int> Play(int limit = 200) {
        std::vector<int> seen;
        for (int frame = 0; frame < limit && !cursor.IsCursorStackEmpty(); ++frame) {
            cursor.Update();
            seen.push_back(cursor.GetCurrentType());
        }
        return seen;
    }
    static std::vector<int> Tail(CursorSequence s) {
        std::vector<int> values;
        for (const int32_t* v = XCursor::SequenceRow(s) + 1; *v != -1; ++v)
            values.push_back(*v);
        return values;
    }
    static std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    platform::testing::FakeCursor system;
    XCursor cursor;
};

TEST_F(Cursor, TransitionsFindTheFirstChainOfUpToThreeSequences) {
    struct Case {
        int from;
        int to;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 4, Tail(2)},                            // one sequence
        {5, 4, Join({Tail(1), Tail(2)})},           // two: back to 0, then on to 4
        {5, 3, Join({Tail(1), Tail(8), Tail(12)})}, // three
        {4, 4, {}},                                 // already there
        {6, 3, Join({Tail(5), Tail(8), Tail(12)})},
        {0, 99, {}}, // no chain leads there: nothing queued, but it is the goal
    };
    for (const Case& c : cases) {
        cursor.JumpCutToCursor(c.from, false);
        cursor.PushTransitionToNeutral(c.to);
        EXPECT_EQ(Play(), c.expected) << c.from << " to " << c.to;
        EXPECT_EQ(cursor.GetGoalType(), c.to);
    }
}

TEST_F(Cursor, WithoutAGoalATransitionJumpsStraightThere) {
    cursor.ResetStack(0);
    cursor.PushTransitionToNeutral(2);
    EXPECT_TRUE(cursor.IsCursorStackEmpty());
    EXPECT_EQ(cursor.GetCurrentType(), 2);
    EXPECT_EQ(cursor.GetShownType(), 2);
}

TEST_F(Cursor, StoredActionRepeatsThenRestsOnItsLastType) {
    cursor.JumpCutToCursor(4, false);
    cursor.PushStoredAction(17, 3);
    std::vector<int> once = Tail(17);
    EXPECT_EQ(Play(), Join({once, once, once}));
    EXPECT_EQ(cursor.GetCurrentType(), 4);
    EXPECT_EQ(cursor.GetShownType(), 4);
    EXPECT_EQ(cursor.GetRepeatCount(), 0);

    // From another resting shape, the way there is played first and only the action repeats.
    cursor.JumpCutToCursor(0, false);
    cursor.PushStoredAction(10, 2);
    EXPECT_EQ(Play(), Join({Tail(8), Tail(10), Tail(10)}));
    EXPECT_EQ(cursor.GetGoalType(), 2);
}

TEST_F(Cursor, ResetEndsTheRunningActionOrDropsEverything) {
    cursor.JumpCutToCursor(2, false);
    cursor.PushStoredAction(14, 5);
    cursor.Update();
    cursor.ResetStack(1); // finish this pass, no repeats
    std::vector<int> rest = Play();
    std::vector<int> way = Tail(12);
    way.erase(way.begin()); // its first image was shown before the reset
    EXPECT_EQ(rest, Join({way, Tail(14)}));
    cursor.PushStoredAction(14, 5);
    cursor.JumpCutToCursor(1, false);
    EXPECT_TRUE(cursor.IsCursorStackEmpty());
    EXPECT_EQ(cursor.GetShownType(), 1);
}

TEST_F(Cursor, RateShowsOneImageEveryFewFrames) {
    cursor.JumpCutToCursor(0, false);
    cursor.SetRate(3);
    cursor.PushTransitionToNeutral(4); // the first image comes at once
    std::vector<int> seen;
    for (int frame = 0; frame < 10; ++frame) {
        cursor.Update();
        seen.push_back(cursor.GetCurrentType());
    }
    EXPECT_EQ(seen, (std::vector<int>{80, 80, 80, 81, 81, 81, 82, 82, 82, 4}));
}

TEST_F(Cursor, OverrideHoldsUntilRestored) {
    cursor.JumpCutToCursor(0, false);
    cursor.Override(XCursor::kHourglass);
    EXPECT_EQ(system.lastShown->name, "system 1");
    for (int t : {1, 2, 3})
        cursor.JumpCutToCursor(t, false);
    EXPECT_EQ(cursor.GetShownType(), XCursor::kHourglass);
    cursor.Restore();
    EXPECT_EQ(cursor.GetShownType(), 3);
    EXPECT_EQ(system.lastShown->name, "picture");
}

TEST_F(Cursor, ProgramShapesComeFromTheArtWithTheirHotSpot) {
    cursor.JumpCutToCursor(0, false);
    ASSERT_TRUE(system.lastShown);
    const platform::CursorPicture& p = system.lastShown->picture;
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(XTPoint<int>(p.hotX, p.hotY), XTPoint<int>(9, 2));
    EXPECT_EQ(p.pixels[0], 0u); // the key is see-through
    EXPECT_EQ(p.pixels[static_cast<size_t>(p.hotY + 1) * 32 + p.hotX], 0xFF000000u); // outline
}

TEST_F(Cursor, ShapesChangeOnlyWhereTheyCanBeSeen) {
    // Outside the stage only the window's shape changes; the same change is tried again.
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(700, 10);
    cursor.JumpCutToCursor(1, false);
    EXPECT_EQ(cursor.GetShownType(), -1);
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(640, 480); // edges count as inside
    cursor.JumpCutToCursor(1, false);
    EXPECT_EQ(cursor.GetShownType(), 1);
    // An inactive window, the screen saver or a missing picture change nothing.
    g_ShlGlobals->windowActive = false;
    cursor.JumpCutToCursor(2, false);
    g_ShlGlobals->windowActive = true;
    g_ShlGlobals->screenSaverRunning = true;
    cursor.JumpCutToCursor(2, false);
    g_ShlGlobals->screenSaverRunning = false;
    cursor.JumpCutToCursor(99, false);
    EXPECT_EQ(cursor.GetShownType(), 1);
    EXPECT_EQ(cursor.GetCurrentType(), 99);
}

TEST_F(Cursor, PointerMovesOnlyFromAnActiveUncoveredWindow) {
    g_ShlGlobals->stageOrigin = XTPoint<int>(0, 20);
    XTPoint<int> p(30, 40);
    EXPECT_TRUE(cursor.SetCursorPosition(&p));
    EXPECT_EQ(system.moves.back(), std::make_pair(30, 60));
    g_ShlGlobals->openBoxCount = 1;
    EXPECT_FALSE(cursor.SetCursorPosition(&p));
    g_ShlGlobals->openBoxCount = 0;
    g_ShlGlobals->windowMinimised = true;
    EXPECT_FALSE(cursor.SetCursorPosition(&p));
    EXPECT_EQ(system.moves.size(), 1u);
}

TEST_F(Cursor, HotSpotOffsetFollowsTheShownShape) {
    XTPoint<int> p(100, 100);
    cursor.OffsetPointALittle(p); // nothing shown yet
    EXPECT_EQ(p, XTPoint<int>(100, 100));
    cursor.JumpCutToCursor(321, false);
    cursor.OffsetPointALittle(p);
    EXPECT_EQ(p, XTPoint<int>(83, 97));
}

} // namespace

namespace {

TEST_F(Cursor, AFullStackDropsFurtherImages) {
    cursor.JumpCutToCursor(2, false);
    for (int i = 0; i < 300; ++i)
        cursor.PushStoredAction(11, 1); // 20 images each, never played
    EXPECT_EQ(Play(10000).size(), static_cast<size_t>(XCursor::kStackSize));
    EXPECT_EQ(cursor.GetCurrentType(), 223); // 204 whole rows, then 16 places were left
}

} // namespace
