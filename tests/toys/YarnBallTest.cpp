// The yarn ball: its strand's generator and dots, the box the strand declares, the path the
// ball's strand follows, and when the ball leaves it out.

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "orbo/PenLinks.h"
#include "platform/PathMapper.h"
#include "tests/support/GoldenImage.h"
#include "tools/petworld/PetWorld.h"
#include "toys/Balls/YarnStrand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kYarnA = 80, kYarnB = 89, kBlank = 0;

void InitBlank(XDrawPort& port, int width, int height) {
    port.XInitPort(XTRect<int>(0, 0, width, height), 8, true, true, false);
    port.XFillRect(XTRect<int>(0, 0, width, height), kBlank);
}

std::vector<unsigned char> Pixels(XDrawPort& port) {
    const unsigned char* bits = port.GetBits();
    return std::vector<unsigned char>(bits, bits + port.GetSize());
}

XTPoint<int> Moved(XTPoint<int> p, XTPoint<int> by) {
    return XTPoint<int>(p.x + by.x, p.y + by.y);
}

bool IsYarn(unsigned char index) {
    return index == kYarnA || index == kYarnB;
}

// Yarn-coloured pixels of the port, by where they lie (the ball's own picture may hold
// those colours, so callers count outside it).
int YarnOutside(XDrawPort& port, const XTRect<int>& ball, XTRect<int>* within = nullptr) {
    int count = 0;
    XTRect<int> found(1 << 20, 1 << 20, -(1 << 20), -(1 << 20));
    const XTRect<int> bounds = port.GetBounds();
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const unsigned char* row = port.PixelRow(y);
        for (int x = bounds.left; x < bounds.right; ++x) {
            if (!IsYarn(row[x - bounds.left]) ||
                (x >= ball.left && x < ball.right && y >= ball.top && y < ball.bottom))
                continue;
            ++count;
            found = XTRect<int>(std::min(found.left, x), std::min(found.top, y),
                                std::max(found.right, x + 1), std::max(found.bottom, y + 1));
        }
    }
    if (within)
        *within = found;
    return count;
}

TEST(YarnStrand, ItsGeneratorStartsAtZeroAndAPointColoursFourBytesOnlyInsideThePort) {
    YarnStrand strand;
    EXPECT_EQ(strand.NextRandom(), 1u);
    EXPECT_EQ(strand.NextRandom(), 7465u);
    EXPECT_EQ(strand.NextRandom(), 5776u);

    XDrawPort port;
    InitBlank(port, 16, 4);
    const int size = port.GetSize();
    ASSERT_EQ(size, 64);
    const struct {
        int offset;
        bool writes;
    } cases[] = {{-1, false}, {0, true}, {size - 4, true}, {size - 3, false}, {size, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        port.XFillRect(XTRect<int>(0, 0, 16, 4), kBlank);
        YarnStrand plotted, expected;
        plotted.PlotYarnPoint(port, c.offset);
        const std::vector<unsigned char> pixels = Pixels(port);
        for (int i = 0; i < size; ++i) {
            const bool inPoint = c.writes && i >= c.offset && i < c.offset + 4;
            if (inPoint)
                EXPECT_EQ(pixels[static_cast<size_t>(i)],
                          expected.NextRandom() % 2 ? kYarnB : kYarnA)
                    << "byte " << i;
            else
                EXPECT_EQ(pixels[static_cast<size_t>(i)], kBlank) << "byte " << i;
        }
    }
}

TEST(YarnStrand, ItsBoxJoinsTheBallWithEveryCountedEndAndBentMiddle) {
    const XTRect<int> ball(100, 100, 120, 120); // centre 110, 110
    const struct {
        const char* name;
        std::vector<XTPoint<int>> pushed; // oldest first
        int flips;
        XTRect<int> box;
        XTPoint<int> farEnd;
    } cases[] = {
        {"no moves", {}, 1, {86, 86, 134, 134}, {110, 110}},
        // Left 80: the middle (70, 110) bows down by 20 in one phase and up in the other.
        {"one step, odd phase", {{-80, 0}}, 1, {16, 86, 134, 144}, {30, 110}},
        {"one step, even phase", {{-80, 0}}, 2, {16, 76, 134, 134}, {30, 110}},
        // The second step bows to the other side of the first.
        {"two steps", {{0, -40}, {-80, 0}}, 1, {16, 56, 134, 144}, {30, 70}},
        // A step that brings the count to 300 ends the strand before it.
        {"cut at 300", {{0, -290}, {-10, 0}}, 1, {86, 86, 134, 134}, {100, 110}},
        {"just under 300", {{0, -289}, {-10, 0}}, 1, {86, -193, 186, 134}, {100, -179}},
        {"one long throw", {{-300, 0}}, 1, {86, 86, 134, 134}, {110, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YarnStrand strand;
        for (XTPoint<int> step : c.pushed)
            strand.Push(step);
        for (int i = 0; i < c.flips; ++i)
            strand.FlipWiggle();
        XTPoint<int> farEnd;
        EXPECT_EQ(strand.Box(ball, &farEnd), c.box);
        EXPECT_EQ(farEnd, c.farEnd);
    }
}

TEST(YarnStrand, AFrameDrawnTwiceIsDottedTheSameAndAStillOneNotAtAll) {
    YarnStrand strand;
    for (XTPoint<int> step : {XTPoint<int>(12, -30), XTPoint<int>(25, 10), XTPoint<int>(-18, 22),
                              XTPoint<int>(30, 4), XTPoint<int>(-6, -26)})
        strand.Push(step);
    strand.FlipWiggle();
    const XTRect<int> ball(90, 50, 110, 70);
    XDrawPort first, second;
    InitBlank(first, 200, 120);
    InitBlank(second, 200, 120);
    strand.Draw(first, ball);
    strand.Draw(second, ball);
    EXPECT_EQ(Pixels(first), Pixels(second));
    EXPECT_GT(YarnOutside(first, XTRect<int>()), 40);
    EXPECT_TRUE(MatchesGolden(first, "yarn_strand"));

    YarnStrand still;
    for (int i = 0; i < YarnStrand::kSteps; ++i)
        still.Push(XTPoint<int>(0, 0));
    XDrawPort port;
    InitBlank(port, 200, 120);
    still.Draw(port, ball);
    EXPECT_EQ(YarnOutside(port, XTRect<int>()), 0);
}

class YarnBall : public ::testing::Test {
protected:
    YarnBall() {
        platform::ForgetMappedPaths();
        g_ShlGlobals->LoadDownloadedToy();
        ball = world.AddModuleToy("\\Resource\\Plunx\\Skeinlet.toy", XTPoint<int>(500, 400));
        InitBlank(port, 1024, 768);
    }
    // One frame of the ball: moved by move before its update, as a roll or a drag moves it.
    void Frame(XTPoint<int> move = {}) {
        ball->PreUpdate();
        if (move.x || move.y)
            ball->SetDrawPoint(Moved(ball->GetDrawPoint(), move));
        ball->Update(false);
    }
    int DrawnYarn(XTRect<int>* within = nullptr) {
        port.XFillRect(XTRect<int>(0, 0, 1024, 768), kBlank);
        const XTRect<int> r = ball->GetDrawRect();
        ball->Draw(r, r, &port, kStackDrawNormal);
        return YarnOutside(port, r, within);
    }

    PetWorld world;
    OrboSprite* ball = nullptr;
    XDrawPort port;
};

TEST_F(YarnBall, ItTrailsItsLastMovesAndDeclaresThemAsItsExtraRectangle) {
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 3; ++i)
        Frame();
    const XTRect<int> still = ball->GetDrawRect();
    EXPECT_EQ(ball->GetExtraRect(),
              XTRect<int>(still.left - 14, still.top - 14, still.right + 14, still.bottom + 14));
    EXPECT_EQ(DrawnYarn(), 0);

    for (int i = 0; i < 5; ++i)
        Frame(XTPoint<int>(20, 0));
    const XTRect<int> r = ball->GetDrawRect();
    const int centre = (r.left + r.right) / 2;
    // A hundred pixels of yarn back to the left; the bows stay within the ball's height.
    EXPECT_EQ(ball->GetExtraRect(),
              XTRect<int>(centre - 100 - 14, r.top - 14, r.right + 14, r.bottom + 14));
    XTRect<int> yarn;
    EXPECT_GT(DrawnYarn(&yarn), 60);
    const XTRect<int> extra = ball->GetExtraRect();
    EXPECT_GE(yarn.left, extra.left);
    EXPECT_LE(yarn.right, r.left + 1);
    EXPECT_GE(yarn.top, extra.top);
    EXPECT_LE(yarn.bottom, extra.bottom);
}

TEST_F(YarnBall, TakingItOutOfTheShelfStartsTheStrandAfresh) {
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 4; ++i)
        Frame(XTPoint<int>(0, 25));
    ASSERT_GT(DrawnYarn(), 0);
    ball->SetParent(GetPenSprite(PenRole::Shelf));
    ball->PreUpdate();
    ball->SetParent(GetPenSprite(PenRole::Desktop));
    ball->Update(false);
    // The steps that led to the shelf are gone; it came out where it went in.
    const XTRect<int> r = ball->GetDrawRect();
    EXPECT_EQ(ball->GetExtraRect(),
              XTRect<int>(r.left - 14, r.top - 14, r.right + 14, r.bottom + 14));
    EXPECT_EQ(DrawnYarn(), 0);
}

TEST_F(YarnBall, TheStrandIsLeftOutOffTheDesktopPastThePortOrAfterAMoveSinceItsFrame) {
    ASSERT_NE(ball, nullptr);
    enum Case { MovedAfterItsFrame, InTheShelf, PastThePort };
    for (Case c : {MovedAfterItsFrame, InTheShelf, PastThePort}) {
        SCOPED_TRACE(c);
        // Rolling left and down, the strand trails up and to the right.
        for (int i = 0; i < 4; ++i)
            Frame(XTPoint<int>(-20, 10));
        ASSERT_GT(DrawnYarn(), 0);
        const XTRect<int> r = ball->GetDrawRect();
        const XTRect<int> extra = ball->GetExtraRect();
        switch (c) {
        case MovedAfterItsFrame:
            // The stage records where it drew the ball; a move before the next frame carries
            // the strand's box away from the extra rectangle.
            ball->Validate();
            ball->SetExtraRect(extra);
            ball->SetDrawPoint(Moved(ball->GetDrawPoint(), XTPoint<int>(0, 30)));
            EXPECT_EQ(DrawnYarn(), 0);
            break;
        case InTheShelf: {
            XSprite* desktop = ball->GetParent();
            ball->SetParent(GetPenSprite(PenRole::Shelf));
            EXPECT_EQ(DrawnYarn(), 0);
            ball->SetParent(desktop);
            break;
        }
        case PastThePort: {
            XDrawPort small;
            InitBlank(small, extra.right - 1, 768);
            ball->Draw(r, r, &small, kStackDrawNormal);
            EXPECT_EQ(YarnOutside(small, r), 0);
            break;
        }
        }
    }
}

} // namespace

// The ball asks for a redraw of its own while its strand's far end is off its centre: in the
// frames after a move, and no longer once it has lain still for the strand's ten steps. (The
// toy base redraws a ball every frame besides; this is the strand's own request.)
TEST(YarnStrand, ItsFarEndLeavesTheCentreAfterAMoveAndComesBackAfterTenStillFrames) {
    YarnStrand strand;
    const XTRect<int> ball(100, 100, 130, 130);
    XTPoint<int> farEnd;
    strand.Box(ball, &farEnd);
    EXPECT_EQ(farEnd, ball.Center()) << "a new strand";
    strand.Push(XTPoint<int>(-30, 0));
    for (int still = 0; still < YarnStrand::kSteps; ++still) {
        strand.FlipWiggle();
        strand.Box(ball, &farEnd);
        EXPECT_NE(farEnd, ball.Center()) << still << " still frames after the move";
        strand.Push(XTPoint<int>());
    }
    strand.Box(ball, &farEnd);
    EXPECT_EQ(farEnd, ball.Center()) << "ten still frames after the move";
}
