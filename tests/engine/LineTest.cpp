/*
 * Draws lines, whiskers and dotted curves into small 8-bit ports and compares the pixels. Most
 * tests fill a render block, pass it to the draw call and turn the port into rows of characters,
 * so that an expected picture can be read in the source. The polygon behind a thick line is also
 * tested by itself, through its bounds and the span table that gives each row's left and right
 * edge. Pictures need a fresh port, because the checks take index 0 for an untouched pixel.
 */
#include "engine/XLines.h"
#include "engine/Xtexture.h"
#include "platform/Chance.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The three colours must differ from each other and from 0, or Drawn couldn't tell them apart.
constexpr int kMain = 54;
constexpr int kLeft = 59;
constexpr int kRight = 134;

class Lines : public PaletteWorld {
protected:
    static void Make(XDrawPort& port, int width, int height) {
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
    }
    static LineRenderBlock Block(XTPoint<int> start, XTPoint<int> end, int startWidth,
                                 int endWidth) {
        LineRenderBlock block(kSoftwareRender);
        block.start = start;
        block.end = end;
        block.startWidth = startWidth;
        block.endWidth = endWidth;
        block.colour = kMain;
        block.secondColour = kLeft;
        block.thirdColour = kRight;
        return block;
    }
    // '.' untouched, 'o' the main colour, 'L' and 'R' the edge colours, '#' anything else.
    static std::vector<std::string> Drawn(XDrawPort& port) {
        return Picture(port, [](int index) {
            return index == 0        ? '.'
                   : index == kMain  ? 'o'
                   : index == kLeft  ? 'L'
                   : index == kRight ? 'R'
                                     : '#';
        });
    }
    static int Count(XDrawPort& port) {
        int count = 0;
        for (const std::string& row : Drawn(port))
            for (char c : row)
                count += c != '.';
        return count;
    }
};

} // namespace

// Fuzz widens the box by its full value, half of it, rounded down, on the left and the rest on the
// right; the height stays. The corners span x 2 to 10, a width of 9, so fuzz 7 gives 16, starting
// at 2 - 3 = -1. Corners then count from that origin, which puts the first at x 3.
TEST_F(Lines, PolygonsAreMeasuredWithRoomForTheirFuzz) {
    struct Case {
        int fuzz;
        XTPoint<int> origin;
        int width, height;
    };
    for (const Case& c : {Case{0, {2, 1}, 9, 7}, Case{3, {1, 1}, 12, 7}, Case{7, {-1, 1}, 16, 7}}) {
        Vertex4List polygon(XTPoint<int>(2, 4), XTPoint<int>(5, 1), XTPoint<int>(10, 4),
                            XTPoint<int>(6, 7), c.fuzz);
        polygon.CalcBoundsAndNormalize();
        EXPECT_EQ(polygon.GetOrigin(), c.origin) << c.fuzz;
        EXPECT_EQ(polygon.GetW(), c.width) << c.fuzz;
        EXPECT_EQ(polygon.GetH(), c.height) << c.fuzz;
        EXPECT_EQ(polygon[0], XTPoint<int>(2 - c.origin.x, 3)) << c.fuzz;
    }
    // The span table of the diamond without fuzz: each row from its left to right edge.
    Vertex4List diamond(XTPoint<int>(0, 3), XTPoint<int>(3, 0), XTPoint<int>(6, 3),
                        XTPoint<int>(3, 6), 0);
    diamond.CalcBoundsAndNormalize();
    // The table is reached through static functions, not through one polygon, so it is read before
    // another is computed. Both edges belong to the row: the widest, 0 to 6, has 7 pixels.
    diamond.CalcOffsetTable();
    ASSERT_EQ(Vertex4List::GetCurHeight(), 7);
    const int expected[7][2] = {{3, 3}, {2, 4}, {1, 5}, {0, 6}, {1, 5}, {2, 4}, {3, 3}};
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(Vertex4List::GetTableBase()[y].left, expected[y][0]) << y;
        EXPECT_EQ(Vertex4List::GetTableBase()[y].right, expected[y][1]) << y;
    }
}

TEST_F(Lines, RowsTakeTheEdgeColoursAtTheirEnds) {
    struct Case {
        LineRenderBlock block;
        std::vector<std::string> expected;
    };
    LineRenderBlock thin = Block({1, 2}, {6, 2}, 1, 1);
    LineRenderBlock band = Block({1, 2}, {6, 2}, 5, 5);
    LineRenderBlock edged = band;
    edged.edgeLines = 1;
    LineRenderBlock mainEdges = band;
    // Negative edge colours fall back to the main colour, -5 just like -1.
    mainEdges.secondColour = -1;
    mainEdges.thirdColour = -5;
    LineRenderBlock tapered = Block({1, 2}, {7, 2}, 5, 1);
    // clang-format off
    const Case cases[] = {
        {thin, {"........", "........", ".LooooR.", "........", "........"}},
        // Width 5 reaches 2 to each side.
        {band, {".LooooR.", ".LooooR.", ".LooooR.", ".LooooR.", ".LooooR."}},
        // Edge lines: the long sides, corner 0 to 3 and corner 1 to 2, are whole lines.
        {edged, {".RRRRRR.", ".oooooo.", ".oooooo.", ".oooooo.", ".LLLLLL."}},
        {mainEdges, {".oooooo.", ".oooooo.", ".oooooo.", ".oooooo.", ".oooooo."}},
        // Rows shorter than 3 pixels take the left colour only.
        {tapered, {".LL.....", ".LoooR..", ".LoooooR", ".LoooR..", ".LL....."}},
    };
    // clang-format on
    for (const Case& c : cases) {
        XDrawPort port;
        Make(port, 8, 5);
        XDrawLine(port, c.block);
        EXPECT_EQ(Drawn(port), c.expected);
    }
}

TEST_F(Lines, WidthsSpreadSquareToTheLine) {
    // A vertical line of width 9 reaches 4 pixels to each side; a diagonal one of width 7
    // reaches round(3 / sqrt 2) = 2 in x and y at each end.
    XDrawPort port;
    Make(port, 20, 20);
    XDrawLine(port, Block({10, 2}, {10, 17}, 9, 9));
    EXPECT_EQ(Drawn(port)[2], "......LoooooooR.....");
    EXPECT_EQ(Drawn(port)[17], "......LoooooooR.....");
    // Rows 2 and 17 are both drawn, which makes 16 rows.
    EXPECT_EQ(Count(port), 9 * 16);

    XDrawPort diagonal;
    Make(diagonal, 20, 20);
    // The corners at the start are (6, 2) and (2, 6), at the end (16, 12) and (12, 16), so nothing
    // may show above row 2 or below row 16.
    XDrawLine(diagonal, Block({4, 4}, {14, 14}, 7, 7));
    std::vector<std::string> rows = Drawn(diagonal);
    EXPECT_EQ(rows[1], std::string(20, '.'));
    EXPECT_NE(rows[2], std::string(20, '.')); // corner (6, 2)
    EXPECT_EQ(rows[17], std::string(20, '.'));
    EXPECT_NE(rows[16], std::string(20, '.')); // corner (12, 16)
}

// The dot is a square with the start width as its side, so width 3 gives 3 x 3 = 9 pixels. The end
// width of 1 plays no part.
TEST_F(Lines, ALineOfNoLengthIsADotOfItsWidth) {
    struct Case {
        int width;
        int pixels;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 9}, Case{7, 49}}) {
        XDrawPort port;
        Make(port, 12, 12);
        XDrawLine(port, Block({5, 5}, {5, 5}, c.width, 1));
        EXPECT_EQ(Count(port), c.pixels) << c.width;
        EXPECT_NE(At(port, 5, 5), 0);
    }
}

TEST_F(Lines, EndsOutsideThePortArePulledOntoItsEdge) {
    XDrawPort port;
    Make(port, 20, 10);
    // The start moves to x 0 and takes the left colour there, so the line covers 0 to 10, eleven
    // pixels.
    XDrawLine(port, Block({-50, 5}, {10, 5}, 3, 3));
    EXPECT_EQ(Drawn(port)[5], "LoooooooooR.........");
    XDrawPort far;
    Make(far, 20, 10);
    XDrawLine(far, Block({5, -40}, {5, 400}, 1, 1));
    EXPECT_EQ(Count(far), 10);
    // Fuzz keeps room at the sides for its shifts.
    XDrawPort fuzzy;
    Make(fuzzy, 20, 10);
    LineRenderBlock block = Block({-50, 5}, {80, 5}, 3, 3);
    block.fuzz = 6;
    XDrawLine(fuzzy, block);
    EXPECT_GT(Count(fuzzy), 0);
}

TEST_F(Lines, FuzzShiftsEachRowTheSameWayInEveryPolygon) {
    auto spans = [](XDrawPort& port) {
        std::vector<int> lefts;
        for (const std::string& row : Drawn(port))
            lefts.push_back(static_cast<int>(row.find_first_not_of('.')));
        return lefts;
    };
    XDrawPort plain, first, second;
    for (XDrawPort* port : {&plain, &first, &second})
        Make(*port, 40, 30);
    XDrawLine(plain, Block({20, 2}, {20, 27}, 5, 5));
    LineRenderBlock fuzzy = Block({20, 2}, {20, 27}, 5, 5);
    fuzzy.fuzz = 5;
    XDrawLine(first, fuzzy);
    fuzzy.start.x = fuzzy.end.x = 10;
    XDrawLine(second, fuzzy);
    std::vector<int> unshifted = spans(plain), a = spans(first), b = spans(second);
    std::set<int> shifts;
    // Only the rows the line covers are compared; in an empty row there is no left edge to find.
    for (int y = 2; y <= 27; ++y) {
        int shift = a[y] - unshifted[y];
        // Fuzz 5 allows 2 pixels to the left and 3 to the right, the same split as in the
        // polygon's box.
        EXPECT_GE(shift, -2);
        EXPECT_LE(shift, 3);
        // The second line lies 10 pixels further left, so the difference is exactly 10 only if a
        // row gets the same shift in both.
        EXPECT_EQ(b[y], a[y] - 10) << "row " << y;
        shifts.insert(shift);
    }
    EXPECT_GT(shifts.size(), 2u);
}

TEST_F(Lines, TexturedLinesReadTheWindowCentredOnTheirBox) {
    WriteProgramPicture("Art/Tex/Ramp.bmp", 10, 10,
                        [](int x, int y) { return 10 + (x + 2 * y) % 10; });
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 41, 41);
    // The line covers x 3 to 23 and, with 4 pixels to each side, y 6 to 14. Centred in the 41 x 41
    // texture, that box starts at (41 - 21) / 2 = 10 and (41 - 9) / 2 = 16.
    LineRenderBlock block = Block({3, 10}, {23, 10}, 9, 9);
    block.colour = 74;
    ASSERT_TRUE(XTexture::SetTextureOffsetAndRemap(block, &texture, true));
    XDrawPort port;
    Make(port, 30, 20);
    // The ramp's 10 to 19 appear as 70 to 79, the ten that hold colour 74. Pixel (4, 6) reads the
    // texture at (11, 16): (11 + 32) % 10 = 3, so 73. Columns 3 and 23 are left out of the check,
    // being the row ends.
    XDrawLine(port, block);
    // The box is 21 x 9: its window starts at (10, 16).
    for (int y = 6; y <= 14; ++y)
        for (int x = 4; x <= 22; ++x)
            EXPECT_EQ(At(port, x, y), 70 + (10 + x - 3 + 2 * (16 + y - 6)) % 10) << x << "," << y;

    // A texture smaller than the box leaves the line out for now.
    XTexture small("\\Art\\Tex\\Ramp.bmp", 16, 16);
    // 16 x 16 can't cover the 21 x 9 box, so nothing may be drawn, not even in a plain colour.
    XTexture::SetTextureOffsetAndRemap(block, &small, true);
    XDrawPort none;
    Make(none, 30, 20);
    XDrawLine(none, block);
    EXPECT_EQ(Count(none), 0);
}

TEST_F(Lines, SystemModesDrawTheSystemPolygon) {
    XDrawPort expected;
    Make(expected, 20, 12);
    // The corners the line below should produce: width 7 reaches 3 pixels to each side of y 5, so
    // 2 to 8.
    XTPoint<int> corners[4] = {{2, 8}, {2, 2}, {16, 2}, {16, 8}};
    expected.XFill4SystemPoly(corners, kMain, kLeft);
    XDrawPort filled;
    Make(filled, 20, 12);
    LineRenderBlock block = Block({2, 5}, {16, 5}, 7, 7);
    block.mode = kSystemRender;
    XDrawLine(filled, block);
    EXPECT_EQ(Drawn(filled), Drawn(expected));

    XDrawPort outlined;
    Make(outlined, 20, 12);
    block.mode = kSystemOutlineRender;
    XDrawLine(outlined, block);
    EXPECT_EQ(At(outlined, 2, 2), kLeft);
    EXPECT_EQ(At(outlined, 8, 5), 0);

    XDrawPort none;
    Make(none, 20, 12);
    block.mode = static_cast<RenderMode>(3);
    XDrawLine(none, block);
    EXPECT_EQ(Count(none), 0);
}

// A shallow whisker gets one pixel in each column, a steep one a pixel in each row: (0, 0) to (5,
// 2) spreads 6 columns over 3 rows, two in each. The second case runs from lower right to upper
// left.
TEST_F(Lines, WhiskersStepEveryPixelOfTheLine) {
    struct Case {
        XTPoint<int> from, to;
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 0}, {5, 2}, {"##....", "..##..", "....##", "......"}},
        {{5, 3}, {0, 0}, {"#.....", ".##...", "...##.", ".....#"}},
        {{1, 0}, {2, 3}, {".#....", ".#....", "..#...", "..#..."}},
        {{0, 3}, {3, 0}, {"...#..", "..#...", ".#....", "#....."}},
    };
    // clang-format on
    for (const Case& c : cases) {
        XDrawPort port;
        Make(port, 6, 4);
        WhiskerRenderBlock whisker;
        // Frame 1 isn't a multiple of six, so no twitch disturbs the expected pixels.
        whisker.frameCounter = 1;
        whisker.start = c.from;
        whisker.end = c.to;
        whisker.colour = 244;
        XDrawWhiskerLine(port, whisker);
        EXPECT_EQ(Picture(port, [](int i) { return i == 244 ? '#' : '.'; }), c.expected);
    }
}

// Unlike a thick line, a whisker isn't pulled onto the port: one end outside leaves it out
// entirely. In a port of 10 x 10, row 10 is already outside. Equal ends draw nothing either.
TEST_F(Lines, WhiskersNeedTwoEndsInsideThePort) {
    struct Case {
        XTPoint<int> from, to;
    };
    for (const Case& c : {Case{{3, 3}, {3, 3}}, Case{{3, 3}, {12, 3}}, Case{{-1, 3}, {5, 3}},
                          Case{{3, 3}, {5, 10}}}) {
        XDrawPort port;
        Make(port, 10, 10);
        WhiskerRenderBlock whisker;
        whisker.frameCounter = 1;
        whisker.start = c.from;
        whisker.end = c.to;
        XDrawWhiskerLine(port, whisker);
        EXPECT_EQ(Count(port), 0) << c.to.x << "," << c.to.y;
    }
}

TEST_F(Lines, WhiskersTwitchOnEverySixthFrame) {
    // A level whisker's tip moves up or down by round(r / 2) for r from -3 to 2.
    auto tip = [](int frame, unsigned seed) {
        // Seeding before the draw makes the random r repeatable, so the forty seeds give the same
        // tips on each run.
        XSRand(seed);
        XDrawPort port;
        Make(port, 30, 11);
        WhiskerRenderBlock whisker;
        whisker.frameCounter = frame;
        whisker.start = XTPoint<int>(2, 5);
        whisker.end = XTPoint<int>(22, 5);
        XDrawWhiskerLine(port, whisker);
        for (int y = 0; y < 11; ++y)
            if (At(port, 22, y) != 0)
                return y;
        return -1;
    };
    std::set<int> still, twitched;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        still.insert(tip(7, seed));
        twitched.insert(tip(12, seed));
        twitched.insert(tip(-6, seed));
    }
    EXPECT_EQ(still, std::set<int>({5}));
    // Half of r rounds to -2 at the lowest and 1 at the highest and is taken off the tip's y of 5,
    // which gives 7 down to 4. Frames 12 and -6 are both multiples of six.
    EXPECT_EQ(twitched, std::set<int>({4, 5, 6, 7}));
}

TEST_F(Lines, TheDottedCurveFollowsAQuarterEllipse) {
    XDrawPort port;
    Make(port, 60, 40);
    // From (10, 5) level, curving down to (50, 35) upright; centre (10, 35), half-axes 40
    // and 30.
    XDrawCurveHack(port, XTPoint<int>(50, 35), XTPoint<int>(10, 5), 244);
    int dots = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if (At(port, x, y) != 244)
                continue;
            ++dots;
            // Offsets from the centre in units of the half-axes, so a point on the ellipse has
            // length 1: (50, 35) gives (1, 0). The tolerance leaves room for whole pixels and the
            // size of a dot.
            double ex = (x - 10) / 40.0, ey = (35 - y) / 30.0;
            EXPECT_NEAR(std::sqrt(ex * ex + ey * ey), 1.0, 0.1) << x << "," << y;
        }
    // Some fifty steps from end to end (32 across, then 18 down): a 2 x 2 dot every fourth.
    EXPECT_EQ(dots, 4 * 12);
    EXPECT_EQ(At(port, 10, 5), 0) << "the first step is no dot";

    // Mirrored: the first point left of the second.
    XDrawPort mirrored;
    Make(mirrored, 60, 40);
    // A step at x mirrors to 60 - x, and its dot also fills the next pixel to the right, so
    // columns are compared through 61 - x. The loop starts at 2 to keep 61 - x within the last
    // column, 59.
    XDrawCurveHack(mirrored, XTPoint<int>(10, 35), XTPoint<int>(50, 5), 244);
    // (Dots reach one pixel right of their step in both.)
    for (int y = 0; y < 40; ++y)
        for (int x = 2; x < 60; ++x)
            EXPECT_EQ(At(mirrored, x, y) == 244, At(port, 61 - x, y) == 244) << x << "," << y;
}

TEST_F(Lines, TheDottedCurveNeedsItsFirstPointLower) {
    // The second point is at y 5, so the first is level with it, then above it; neither gives a
    // curve.
    for (int y : {5, 2}) {
        XDrawPort port;
        Make(port, 30, 30);
        XDrawCurveHack(port, XTPoint<int>(20, y), XTPoint<int>(5, 5), 244);
        EXPECT_EQ(Count(port), 0);
    }
    // A curve running off the port leaves out the dots that don't fit.
    XDrawPort port;
    Make(port, 30, 30);
    XDrawCurveHack(port, XTPoint<int>(60, 40), XTPoint<int>(-10, 2), 244);
    EXPECT_GT(Count(port), 0);
}
