/*
 * Draws circles into small 8-bit memory ports and checks the pixels, after first checking the
 * tables of row insets that the circles are built from. A test makes a port, fills in a render
 * block, passes both to XFillCircleEx and reads the port back as text, as a pixel count or as a
 * bounding rectangle. The return value tells whether something was drawn. The block is passed by
 * reference and may come back with a changed rectangle or fuzz. A square of width w holds a disc
 * of diameter w - 1, which explains most of the sizes and expected edges below.
 */
#include "engine/XCircle.h"
#include "engine/XDrawPort.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both indices must differ from 0 and from each other, or Drawn could not tell fill, outline and
// background apart.
constexpr int kFill = 54;
constexpr int kEdge = 59;

// Bundles the helpers for making a port, filling in a block and reading pixels back. Make has to
// run before a port is drawn on or read, and again on the same port it replaces the earlier size.
class Circles : public PaletteWorld {
protected:
    // A port of the given size cleared to index 0 (which no drawing colour translates to).
    static void Make(XDrawPort& port, int width, int height, bool circleLookup = true) {
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, circleLookup, true, false);
    }
    // Starts from software rendering with no clip circle set here; tests that need a lid, a system
    // mode or clipping change those fields on the returned copy.
    static CircleRenderBlock Block(const XTRect<int>& rect, int outline = kOutlinePlain,
                                   int fuzz = 0) {
        CircleRenderBlock block(kSoftwareRender);
        block.rect = rect;
        block.outlineType = outline;
        block.colour = kFill;
        block.secondColour = kEdge;
        block.fuzz = fuzz;
        return block;
    }
    // The port's pixels ('.' untouched, 'o' the colour, '#' the second colour), cut to
    // the first size x size when a size is given.
    static std::vector<std::string> Drawn(XDrawPort& port, int size = 0) {
        // An index that is none of the three expected ones becomes '?', so a stray colour makes a
        // picture comparison fail instead of passing as background.
        std::vector<std::string> rows = Picture(port, [](int index) {
            return index == 0 ? '.' : index == kFill ? 'o' : index == kEdge ? '#' : '?';
        });
        // The size must not exceed the port's, because resize would then pad with empty rows and
        // NUL characters rather than cut.
        if (size > 0) {
            rows.resize(size);
            for (std::string& row : rows)
                row.resize(size);
        }
        return rows;
    }
    static int Count(XDrawPort& port, int index) {
        int count = 0;
        // The lambda's true becomes the character with value 1, which is what std::count looks
        // for; it is not the digit '1'.
        for (const std::string& row : Picture(port, [index](int i) { return i == index; }))
            count += static_cast<int>(std::count(row.begin(), row.end(), 1));
        return count;
    }
    // The smallest rectangle holding every pixel that is not 0.
    static XTRect<int> Extent(XDrawPort& port) {
        XTRect<int> b = port.GetBounds();
        // Starts inside out, left at the right bound and right at the left, so the first pixel
        // found sets all four sides. If nothing was drawn it stays inverted: a blank port 20 wide
        // gives a width of -20.
        XTRect<int> e(b.right, b.bottom, b.left, b.top);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (At(port, x, y) != 0)
                    e = XTRect<int>(std::min(e.left, x), std::min(e.top, y),
                                    std::max(e.right, x + 1), std::max(e.bottom, y + 1));
        return e;
    }
};

} // namespace

// Diameter 9 has the insets 2 1 1 0 0 0 1 1 2 and so the widths 5 7 7 9 9 9 7 7 5. Insets may stay
// equal or fall towards the middle row but not rise, otherwise the disc would have a dent.
TEST_F(Circles, ExactInsetsAreMirroredAndConvex) {
    const signed char* insets = GetCircleInsets(0);
    const unsigned char* widths = GetCircleWidths();
    for (int d = 1; d <= kCircleDiameters; ++d) {
        int offset = CircleTableOffset(d);
        for (int j = 0; j < d; ++j) {
            SCOPED_TRACE("diameter " + std::to_string(d) + " row " + std::to_string(j));
            EXPECT_EQ(insets[offset + j], insets[offset + d - 1 - j]);
            EXPECT_EQ(widths[offset + j], d - 2 * insets[offset + j]);
            if (j > 0 && j < (d + 1) / 2) {
                EXPECT_LE(insets[offset + j], insets[offset + j - 1]);
            }
        }
        EXPECT_EQ(insets[offset + d / 2], 0) << "the widest row of diameter " << d;
    }
    // Diameters are packed one after another with d entries each, so the offset just past the last
    // one has to equal the size of a port's table.
    EXPECT_EQ(CircleTableOffset(kCircleDiameters + 1), XDrawPort::kCircleTableSize);
}

TEST_F(Circles, FuzzJitterStaysWithinItsLevel) {
    const signed char* exact = GetCircleInsets(0);
    for (int level = 1; level < kFuzzLevels; ++level) {
        const signed char* fuzzy = GetCircleInsets(level);
        int moved = 0;
        for (int d = 1; d <= kCircleDiameters; ++d) {
            // Small discs get less jitter than the level asks for, since k is capped at half the
            // diameter, rounded up, less one. Level 7 on diameter 9 gives k = 4 and shifts from -2
            // to 2; from diameter 15 on k is 7 and shifts run from -3 to 4. Diameters 1 and 2 do
            // not move at all.
            int k = std::min(level, (d + 1) / 2 - 1);
            for (int j = 0; j < d; ++j) {
                int shift = fuzzy[CircleTableOffset(d) + j] - exact[CircleTableOffset(d) + j];
                EXPECT_GE(shift, -(k / 2)) << "level " << level << " diameter " << d;
                EXPECT_LE(shift, k - k / 2) << "level " << level << " diameter " << d;
                moved += shift != 0;
            }
        }
        // The bounds above would also hold for a table without any jitter, so a minimum number of
        // moved rows is required too.
        EXPECT_GT(moved, 1000) << "level " << level << " hardly jitters";
    }
}

// A port's table holds steps, not insets: the first entry is the inset of the top row, each later
// one the distance from one row's start to the next. With 52 row bytes, diameter 9 at level 0
// gives 2, 51, 52, 51, 52, 52, 53, 52, 53. The width of 50 is chosen so that row bytes and width
// differ and a mix-up shows.
TEST_F(Circles, PortOffsetsStepFromRowStartToRowStart) {
    XDrawPort port;
    Make(port, 50, 10); // 52 row bytes
    for (int level = 0; level < kFuzzLevels; ++level) {
        const signed char* insets = GetCircleInsets(level);
        vlarray_dyn<short>& table = port.GetCircleTable(level);
        ASSERT_EQ(table.GetSize(), XDrawPort::kCircleTableSize);
        for (int d : {1, 2, 9, 64, 129}) {
            int offset = CircleTableOffset(d);
            int position = 0;
            for (int j = 0; j < d; ++j) {
                position += table[offset + j];
                EXPECT_EQ(position, j * 52 + insets[offset + j]) << "level " << level;
            }
        }
    }
}

TEST_F(Circles, PortsWithoutFittingTablesStillDrawCircles) {
    XDrawPort bare;
    Make(bare, 12, 12, false);
    CircleRenderBlock block = Block(XTRect<int>(1, 1, 11, 11));
    EXPECT_TRUE(XFillCircleEx(bare, block));
    XDrawPort reference;
    Make(reference, 12, 12);
    XFillCircleEx(reference, block);
    EXPECT_EQ(Drawn(bare), Drawn(reference));

    // Made again wider without circle lookup: the old row bytes must not be used.
    XDrawPort remade;
    // The first port has 8 bytes a row and the second 12. Steps kept from the first would start
    // each row 4 bytes too early.
    Make(remade, 8, 8);
    Make(remade, 12, 12, false);
    XFillCircleEx(remade, block);
    EXPECT_EQ(Drawn(remade), Drawn(reference));
}

TEST_F(Circles, OutlineTypesOnADiameterNineDisc) {
    struct Case {
        int outline;
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {kOutlinePlain, {
            "..ooooo..",
            ".ooooooo.",
            ".ooooooo.",
            "ooooooooo",
            "ooooooooo",
            "ooooooooo",
            ".ooooooo.",
            ".ooooooo.",
            "..ooooo..",
        }},
        {kOutlineLeftEdge, {
            "..#oooo..",
            ".#oooooo.",
            ".#oooooo.",
            "#oooooooo",
            "#oooooooo",
            "#oooooooo",
            ".#oooooo.",
            ".#oooooo.",
            "..#oooo..",
        }},
        {kOutlineRightEdge, {
            "..oooo#..",
            ".oooooo#.",
            ".oooooo#.",
            "oooooooo#",
            "oooooooo#",
            "oooooooo#",
            ".oooooo#.",
            ".oooooo#.",
            "..oooo#..",
        }},
        // k = 1: only the two ends of each row.
        {1, {
            "..#ooo#..",
            ".#ooooo#.",
            ".#ooooo#.",
            "#ooooooo#",
            "#ooooooo#",
            "#ooooooo#",
            ".#ooooo#.",
            ".#ooooo#.",
            "..#ooo#..",
        }},
        // k = 3: two pixels of outline round an inner disc of diameter 5.
        {3, {
            "..#####..",
            ".#######.",
            ".##ooo##.",
            "##ooooo##",
            "##ooooo##",
            "##ooooo##",
            ".##ooo##.",
            ".#######.",
            "..#####..",
        }},
        // k = 6: 2 x 5 covers the diameter, so the whole disc is outline.
        {6, {
            "..#####..",
            ".#######.",
            ".#######.",
            "#########",
            "#########",
            "#########",
            ".#######.",
            ".#######.",
            "..#####..",
        }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The square holding a circle of diameter 9 is 10 wide.
        XDrawPort port;
        // The disc leaves the last row and column of its square empty, so the picture is cut to 9
        // x 9 before comparing.
        Make(port, 10, 10);
        CircleRenderBlock block = Block(XTRect<int>(0, 0, 10, 10), c.outline);
        EXPECT_TRUE(XFillCircleEx(port, block));
        EXPECT_EQ(Drawn(port, 9), c.expected) << "outline type " << c.outline;
    }
}

// Width 1 would mean diameter 0, so nothing is drawn and the call returns false. Width 2 gives
// diameter 1, a single pixel at the square's upper left.
TEST_F(Circles, SquaresOfWidthOneOrTwo) {
    XDrawPort port;
    Make(port, 4, 4);
    CircleRenderBlock one = Block(XTRect<int>(1, 1, 2, 2));
    EXPECT_FALSE(XFillCircleEx(port, one));
    CircleRenderBlock two = Block(XTRect<int>(1, 1, 3, 3));
    EXPECT_TRUE(XFillCircleEx(port, two));
    EXPECT_EQ(Drawn(port), (std::vector<std::string>{"....", ".o..", "....", "...."}));
}

TEST_F(Circles, SquaresNotWhollyInsideThePortDrawNothing) {
    const XTRect<int> rects[] = {
        {-1, 2, 9, 12},  // left
        {2, -1, 12, 9},  // top
        {11, 2, 21, 12}, // right
        {2, 11, 12, 21}, // bottom
        {2, 11, 12, 12}, // a flat rectangle whose square of its width reaches below
    };
    for (const XTRect<int>& rect : rects) {
        XDrawPort port;
        Make(port, 20, 20);
        CircleRenderBlock block = Block(rect);
        EXPECT_FALSE(XFillCircleEx(port, block)) << rect.left << "," << rect.top;
        EXPECT_EQ(Count(port, kFill), 0);
    }
    // The origin moves the square: inside in port coordinates, outside in the buffer.
    XDrawPort shifted;
    Make(shifted, 20, 20);
    // The origin is added to the block's coordinates: 6 to 16 becomes 11 to 21, one column past
    // the port, while 4 to 14 becomes 9 to 19 and fits. The extent is measured in buffer
    // coordinates, hence 9 to 18 for a diameter of 9.
    shifted.SetOrigin(5, 0);
    CircleRenderBlock block = Block(XTRect<int>(6, 0, 16, 10));
    EXPECT_FALSE(XFillCircleEx(shifted, block));
    block.rect = XTRect<int>(4, 0, 14, 10);
    EXPECT_TRUE(XFillCircleEx(shifted, block));
    EXPECT_EQ(Extent(shifted), XTRect<int>(9, 0, 18, 9));
}

TEST_F(Circles, SquaresTooBigForTheTablesShrinkAboutTheirCentre) {
    XDrawPort port;
    Make(port, 150, 150);
    CircleRenderBlock block = Block(XTRect<int>(5, 5, 145, 145), kOutlinePlain, 3);
    EXPECT_TRUE(XFillCircleEx(port, block));
    // The shrunken square is written back to the block. At fuzz 3 the width falls from 140 to 125,
    // which gives a diameter of 124.
    EXPECT_EQ(block.rect, XTRect<int>(13, 13, 138, 138));
    XTRect<int> extent = Extent(port);
    // Fuzz moves rows sideways but not up or down, so only the top and the height can be checked
    // exactly here.
    EXPECT_EQ(extent.top, 13);
    EXPECT_EQ(extent.Height(), 124);

    // Fuzz is clamped into the block: negative to 0, above 6 to 7.
    block = Block(XTRect<int>(0, 0, 20, 20), kOutlinePlain, -4);
    XFillCircleEx(port, block);
    EXPECT_EQ(block.fuzz, 0);
    block = Block(XTRect<int>(0, 0, 20, 20), kOutlinePlain, 12);
    XFillCircleEx(port, block);
    EXPECT_EQ(block.fuzz, 7);
}

TEST_F(Circles, FuzzZeroDiscsAreSymmetric) {
    // 127 is the largest diameter drawn: a square of 129 is shrunk to 128.
    for (int d = 2; d <= 127; ++d) {
        XDrawPort port;
        Make(port, d + 1, d + 1);
        CircleRenderBlock block = Block(XTRect<int>(0, 0, d + 1, d + 1));
        ASSERT_TRUE(XFillCircleEx(port, block));
        std::vector<std::string> rows = Drawn(port, d);
        for (int y = 0; y < d; ++y) {
            EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend())) << d;
            EXPECT_EQ(rows[y], rows[d - 1 - y]) << d;
        }
    }
}

TEST_F(Circles, ColoursZeroAnd255DrawWhiteAndBlack) {
    XDrawPort port;
    Make(port, 10, 10);
    CircleRenderBlock block = Block(XTRect<int>(0, 0, 10, 10), kOutlineLeftEdge);
    block.colour = 0;
    block.secondColour = 255;
    XFillCircleEx(port, block);
    // Index 0 in a block asks for white and is not stored as 0, the background value. The stored
    // index is therefore looked up in the palette: near white is enough for the fill, while the
    // left edge must be exactly black.
    XRGBColor white = XDrawPort::IndexToXRGB(At(port, 4, 4));
    EXPECT_GE(std::min({white.red, white.green, white.blue}), 240);
    EXPECT_EQ(XDrawPort::IndexToXRGB(At(port, 0, 4)), (XRGBColor{0, 0, 0}));
}

TEST_F(Circles, PartialDiscsCoverTheSideTheLidAngleNames) {
    // A lid 6 deep on a disc of diameter 19 (radius 9.5) ends on the line 3.5 from the
    // centre towards the lid's side: 0 up, 64 right, 128 down, -64 left. Pixels beyond that
    // line by more than rounding must be lid, pixels short of it by as much must not.
    for (bool topDown : {false, true}) {
        // Must exist before the ports are made, so that they are set up and drawn with the rows in
        // the other order.
        std::unique_ptr<TopDownRows> rows;
        if (topDown)
            rows = std::make_unique<TopDownRows>();
        // A full turn is 256 units, so 300 means the same direction as 44 and checks that angles
        // beyond one turn wrap.
        for (int angle : {0, 2, 32, 64, 96, 126, 128, -32, -64, -96, 300}) {
            XDrawPort port;
            Make(port, 20, 20);
            ASSERT_EQ(XDrawPort::IsTopDown(), topDown);
            CircleRenderBlock lid = Block(XTRect<int>(0, 0, 20, 20), kOutlinePartial);
            lid.lidAngle = angle;
            // The depth is the height less one: 7 gives the 6 pixels used above, and 9.5 - 6
            // leaves the line at 3.5.
            lid.lidHeight = 7;
            EXPECT_TRUE(XFillCircleEx(port, lid));
            XDrawPort disc;
            Make(disc, 20, 20);
            CircleRenderBlock whole = Block(XTRect<int>(0, 0, 20, 20));
            XFillCircleEx(disc, whole);
            double radians = angle * 3.14159265358979 / 128;
            for (int y = 0; y < 19; ++y)
                for (int x = 0; x < 19; ++x) {
                    // Distance of the pixel from the centre at (9, 9), measured along the lid's
                    // direction. At angle 0, pixel (9, 2) has depth 7 and must be lid, while (9,
                    // 8) has depth 1 and must not. Depths from 2 to 5 are left unchecked.
                    double depth = (x - 9) * std::sin(radians) - (y - 9) * std::cos(radians);
                    bool isLid = At(port, x, y) == kFill;
                    SCOPED_TRACE("angle " + std::to_string(angle) + " at " + std::to_string(x) +
                                 "," + std::to_string(y) + (topDown ? " top-down" : ""));
                    if (depth < 3.5 - 1.5) {
                        EXPECT_FALSE(isLid);
                    }
                    if (depth > 3.5 + 1.5) {
                        // Compared with a whole disc because deep pixels in the corners lie
                        // outside the circle and must stay empty.
                        EXPECT_EQ(isLid, At(disc, x, y) == kFill);
                    }
                }
        }
    }
}

TEST_F(Circles, PartialDiscsNeedALidDeeperThanOnePixel) {
    // A height of 1 leaves a depth of 0, so it is refused just like zero and negative heights.
    for (int height : {1, 0, -5}) {
        XDrawPort port;
        Make(port, 20, 20);
        CircleRenderBlock lid = Block(XTRect<int>(0, 0, 20, 20), kOutlinePartial);
        lid.lidHeight = height;
        EXPECT_FALSE(XFillCircleEx(port, lid));
        EXPECT_EQ(Count(port, kFill), 0);
    }
    // A lid as deep as the disc covers it whole.
    XDrawPort port;
    Make(port, 20, 20);
    CircleRenderBlock lid = Block(XTRect<int>(0, 0, 20, 20), kOutlinePartial);
    lid.lidAngle = 50;
    lid.lidHeight = 40;
    XFillCircleEx(port, lid);
    CircleRenderBlock disc = Block(XTRect<int>(0, 0, 20, 20));
    XDrawPort whole;
    Make(whole, 20, 20);
    XFillCircleEx(whole, disc);
    EXPECT_EQ(Drawn(port), Drawn(whole));
}

TEST_F(Circles, HighlightStackLightensTowardsTheUpperLeft) {
    XDrawPort port;
    Make(port, 49, 49);
    CircleRenderBlock block = Block(XTRect<int>(0, 0, 49, 49), kOutlineHighlight);
    EXPECT_TRUE(XFillCircleEx(port, block));
    // Width 49 steps down to squares of 31 (not drawn), 21, 15, 11, 9, 7, 5 and 5: colour 12 lies
    // wholly under colour 10.
    for (int index : {244, 27, 20, 19, 17, 14, 10})
        EXPECT_GT(Count(port, index), 0) << index;
    // Colours 12 and 10 belong to the two squares of width 5; the later one covers the earlier
    // completely.
    EXPECT_EQ(Count(port, 12), 0);
    // Inside the big disc but on the lower right, away from the highlights, so the base colour
    // must still show.
    EXPECT_EQ(At(port, 40, 40), 244);
    EXPECT_EQ(At(port, 15, 15), 10); // the last disc, 14 to 18 square
}

TEST_F(Circles, SystemModesDrawTheSystemEllipse) {
    XDrawPort expected;
    Make(expected, 20, 20);
    expected.XFillSystemCircle(XTRect<int>(2, 2, 18, 18), kFill, kEdge);
    XDrawPort filled;
    Make(filled, 20, 20);
    CircleRenderBlock block = Block(XTRect<int>(2, 2, 18, 18));
    block.mode = kSystemRender;
    EXPECT_TRUE(XFillCircleEx(filled, block));
    EXPECT_EQ(Drawn(filled), Drawn(expected));

    XDrawPort outlined;
    Make(outlined, 20, 20);
    block.mode = kSystemOutlineRender;
    EXPECT_TRUE(XFillCircleEx(outlined, block));
    EXPECT_GT(Count(outlined, kFill), 0);
    // An outline leaves the centre at the background index, which tells this mode from the filled
    // one.
    EXPECT_EQ(At(outlined, 10, 10), 0);

    XDrawPort none;
    Make(none, 20, 20);
    block.mode = static_cast<RenderMode>(5);
    EXPECT_FALSE(XFillCircleEx(none, block));
    // No pixel was touched, so the extent is still inverted: 0 - 20.
    EXPECT_EQ(Extent(none).Width(), -20);
}

TEST_F(Circles, ClippedCirclesStayInsideTheClipCirclesOutline) {
    XDrawPort port;
    Make(port, 60, 60);
    CircleRenderBlock ball = Block(XTRect<int>(10, 10, 51, 51), 3); // outline 2 thick
    // The ball's colours differ from those of the spots, so that a spot painting over the ball
    // always counts as a change below.
    ball.colour = 14;
    ball.secondColour = 19;
    ASSERT_TRUE(XFillCircleEx(port, ball));
    // Keeps the raw palette indices as characters; untouched pixels are NUL, which the searches
    // for each row's first and last ball pixel rely on.
    std::vector<std::string> before = Picture(port, [](int i) { return char(i); });

    struct Case {
        XTRect<int> rect;
        int outline;
    };
    // The spots cross the ball's upper left, right and lower edges. The last one also reaches row
    // 65 of a port 60 high: with a clip circle such a square is cut, where without one it would be
    // refused.
    const Case spots[] = {
        {{2, 2, 25, 25}, kOutlinePlain}, {{35, 20, 58, 43}, 3}, {{20, 40, 45, 65}, 1}};
    for (const Case& spot : spots) {
        CircleRenderBlock block = Block(spot.rect, spot.outline);
        block.clipCircle = &ball;
        EXPECT_TRUE(XFillCircleEx(port, block));
    }
    // Only the ball's rows and row spans cut by its outline's thickness (2) may change.
    int drawn = 0;
    for (int y = 0; y < 60; ++y) {
        size_t first = before[y].find_first_not_of('\0');
        size_t last = before[y].find_last_not_of('\0');
        for (int x = 0; x < 60; ++x) {
            if (At(port, x, y) == static_cast<unsigned char>(before[y][x]))
                continue;
            ++drawn;
            // The ball has diameter 40 and covers rows 10 to 49; taking off its outline of 2
            // leaves rows 12 to 47. The same 2 pixels come off both ends of each row.
            EXPECT_TRUE(y >= 12 && y < 48 && first != std::string::npos &&
                        x >= static_cast<int>(first) + 2 && x <= static_cast<int>(last) - 2)
                << x << "," << y;
        }
    }
    EXPECT_GT(drawn, 200);
    EXPECT_GT(Count(port, kEdge), 0) << "the ring spots keep their outline";

    // A spot beside the clip circle, or off the port, draws nothing.
    CircleRenderBlock apart = Block(XTRect<int>(0, 52, 8, 60));
    apart.clipCircle = &ball;
    EXPECT_FALSE(XFillCircleEx(port, apart));
    CircleRenderBlock outside = Block(XTRect<int>(-40, -40, -20, -20));
    outside.clipCircle = &ball;
    EXPECT_FALSE(XFillCircleEx(port, outside));
}

TEST_F(Circles, ClipCirclesHangingOffThePortOnlyDrawInsideIt) {
    XDrawPort port;
    Make(port, 30, 30);
    // The ball is never drawn: clipping works from its block, not from pixels already in the port.
    CircleRenderBlock ball = Block(XTRect<int>(-20, -20, 31, 31));
    CircleRenderBlock spot = Block(XTRect<int>(-10, -10, 40, 40));
    spot.clipCircle = &ball;
    EXPECT_TRUE(XFillCircleEx(port, spot));
    EXPECT_EQ(At(port, 0, 0), kFill);
    // This corner lies inside the spot but outside the ball, so it stays empty because of the
    // clipping.
    EXPECT_EQ(At(port, 29, 29), 0);
}

TEST_F(Circles, FuzzyRowsStopAtThePortsEdges) {
    // Rows jitter up to three pixels beyond the square: at the port's edges they are cut
    // rather than run on into the neighbouring row at the other side of the port.
    struct Case {
        int left;
        int firstUntouched, lastUntouched; // columns the circle must not reach
    };
    // At left 0 the disc covers columns 0 to 29, and a row starting at -3 would spill into columns
    // 37 to 39 of a neighbouring row. At left 9 it ends at column 38, and 3 more would spill into
    // columns 0 and 1. The checked columns are out of reach of honest jitter on the near side.
    for (const Case& c : {Case{0, 35, 39}, Case{9, 0, 4}}) {
        XDrawPort port;
        // A width of 40 is a multiple of 4, so there are no padding bytes between rows that could
        // hide a spill.
        Make(port, 40, 34);
        CircleRenderBlock block = Block(XTRect<int>(c.left, 2, c.left + 31, 33), 1, 7);
        ASSERT_TRUE(XFillCircleEx(port, block));
        for (int y = 0; y < 34; ++y)
            for (int x = c.firstUntouched; x <= c.lastUntouched; ++x)
                EXPECT_EQ(At(port, x, y), 0) << x << "," << y;
    }
}
