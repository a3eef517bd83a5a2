/*
 * Checks the shapes, text, pictures and desktop background that XDrawPort draws, pixel by pixel
 * where the result is exact and by measured bounds where it depends on the font. The Drawing
 * fixture loads the globals and palette; a test then makes a small 8-bit port, draws into it and
 * compares the port as letters, pixel counts or a golden image. Rectangles given to the drawing
 * calls are moved by the port's origin, while the helpers read pixels by their place in the port.
 * Palette, screen port and font folder are shared between tests, so they are reset or put back.
 */
#include "engine/CShlGlobals.h"
#include "engine/KiboNew.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "platform/Text.h"
#include "platform/testing/FakePresenter.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::string>;

// Gives each test loaded globals and a fresh palette, with helpers to make a port and read it
// back.
class Drawing : public ::testing::Test {
protected:
    // The packs are installed before the globals are loaded. XDrawPort's static state is then
    // cleared, so nothing from an earlier test remains when the palette is created.
    Drawing() {
        world.InstallInstallationPacks();
        world.CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
        XDrawPort::CreatePalette();
    }
    // Runs before the member world is destroyed, so the static drawing state goes while the
    // globals still exist.
    ~Drawing() override {
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
    }

    // An 8-bit port whose bounds start at (0, 0); the tests count on its pixels starting as 0.
    static void Make(XDrawPort& port, int width, int height) {
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
    }
    // Takes a position within the port's bounds; the origin plays no part, so a moved shape shows
    // up as moved.
    static int At(XDrawPort& port, int x, int y) {
        return port.PixelRow(y)[x - port.GetBounds().left];
    }
    // Each pixel as a character: '.' for 0, else 'a' + index - 1.
    static Picture Show(XDrawPort& port) {
        Picture rows;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y) {
            std::string row;
            for (int x = b.left; x < b.right; ++x)
                row += At(port, x, y) == 0 ? '.' : char('a' + At(port, x, y) - 1);
            rows.push_back(row);
        }
        return rows;
    }
    // Counts the pixels of one index over the whole port, which also catches ink outside the
    // expected shape.
    static int Count(XDrawPort& port, int index) {
        int count = 0;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                count += At(port, x, y) == index;
        return count;
    }

    TestWorld world;
};

} // namespace

TEST_F(Drawing, FillOverTenByTenChangesExactlyAHundredPixels) {
    XDrawPort port;
    Make(port, 16, 16);
    port.XFillRect(XTRect<int>(0, 0, 10, 10), 7);
    EXPECT_EQ(Count(port, 7), 100);
    // Right and bottom are exclusive: (9, 9) is the last pixel filled, and its neighbours in
    // column 10 and row 10 stay 0.
    EXPECT_EQ(At(port, 9, 9), 7);
    EXPECT_EQ(At(port, 10, 9), 0);
    EXPECT_EQ(At(port, 9, 10), 0);
}

TEST_F(Drawing, RectanglesFollowTheOriginAndClipToThePort) {
    struct Case {
        const char* name;
        XTPoint<int> origin;
        XTRect<int> rect;
        bool frame;
        Picture expected;
    };
    // In the last case the origin turns the rectangle into (-2, 1, 3, 10). Its left and bottom
    // edges fall outside the port, so just the top edge and the right edge in column 2 remain;
    // clipping must not draw new edges along the port's border. A fill whose left equals its right
    // draws nothing.
    const Case cases[] = {
        {"fill", {0, 0}, {1, 1, 4, 3}, false, {"......", ".bbb..", ".bbb..", "......"}},
        {"fill moved by the origin",
         {2, 1},
         {0, 0, 2, 2},
         false,
         {"......", "..bb..", "..bb..", "......"}},
        {"fill clipped", {0, 0}, {-3, 2, 9, 9}, false, {"......", "......", "bbbbbb", "bbbbbb"}},
        {"fill empty", {0, 0}, {3, 1, 3, 4}, false, {"......", "......", "......", "......"}},
        {"frame", {0, 0}, {0, 0, 5, 4}, true, {"bbbbb.", "b...b.", "b...b.", "bbbbb."}},
        {"frame one wide", {0, 0}, {2, 0, 3, 4}, true, {"..b...", "..b...", "..b...", "..b..."}},
        {"frame clipped", {-2, 1}, {0, 0, 5, 9}, true, {"......", "bbb...", "..b...", "..b..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XDrawPort port;
        Make(port, 6, 4);
        port.SetOrigin(c.origin);
        if (c.frame)
            port.XFrameRect(c.rect, 2);
        else
            port.XFillRect(c.rect, 2);
        EXPECT_EQ(Show(port), c.expected);
    }
}

TEST_F(Drawing, ColourValuesBecomeTheNearestPaletteIndex) {
    XDrawPort port;
    Make(port, 4, 1);
    XRGBColor colour = XDrawPort::IndexToXRGB(130);
    // The expected index is looked up instead of taken to be 130, since the calls under test turn
    // a colour into an index by the same search.
    int index = XDrawPort::XRGBToIndex(colour);
    port.XFillRect(XTRect<int>(0, 0, 1, 1), colour);
    port.XFillRectBRUSH(XTRect<int>(1, 0, 2, 1), XBrush{colour});
    port.XFrameRect(XTRect<int>(2, 0, 3, 1), colour);
    EXPECT_EQ(At(port, 0, 0), index);
    EXPECT_EQ(At(port, 1, 0), index);
    EXPECT_EQ(At(port, 2, 0), index);
    EXPECT_EQ(At(port, 3, 0), 0);
}

TEST_F(Drawing, FourPointPolygon) {
    XDrawPort port;
    Make(port, 10, 8);
    // All four points lie in one column, so the polygon has no width and draws nothing, not even
    // its outline: all 80 pixels of the 10 by 8 port stay 0. That also leaves the port blank for
    // the diamond.
    const XTPoint<int> vertical[4] = {{3, 0}, {3, 2}, {3, 7}, {3, 4}};
    port.XFill4SystemPoly(vertical, 1, 2);
    EXPECT_EQ(Count(port, 0), 80);

    // A diamond, filled where pixel centres fall inside, outlined along its edges.
    const XTPoint<int> diamond[4] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
    port.XFill4SystemPoly(diamond, 1, 2);
    EXPECT_EQ(Show(port), (Picture{"....b.....", "...bab....", "..baaab...", ".baaaaab..",
                                   "baaaaaaab.", ".baaaaab..", "..baaab...", "...bab...."}));
    XDrawPort skewed;
    Make(skewed, 10, 8);
    // Four edges of different slopes, to pin down the rounding that the symmetric diamond can't
    // show.
    const XTPoint<int> quad[4] = {{1, 0}, {8, 2}, {6, 6}, {0, 4}};
    skewed.XFill4SystemPoly(quad, 1, 2);
    EXPECT_EQ(Show(skewed), (Picture{".bb.......", ".babbbb...", ".baaaaabb.", "baaaaaab..",
                                     "bbaaaaab..", "..bbbab...", ".....bb...", ".........."}));

    XDrawPort fillOnly, outlineOnly;
    Make(fillOnly, 10, 8);
    Make(outlineOnly, 10, 8);
    // An index of -1 leaves out that part: first the outline, then the fill.
    fillOnly.XFill4SystemPoly(diamond, 1, -1);
    outlineOnly.XFill4SystemPoly(diamond, -1, 2);
    EXPECT_EQ(Count(fillOnly, 2), 0);
    EXPECT_GT(Count(fillOnly, 1), 0);
    EXPECT_EQ(Count(outlineOnly, 1), 0);
    // The outline is as large alone as with a fill, so the fill takes no pixels from it.
    EXPECT_EQ(Count(outlineOnly, 2), Count(port, 2));
}

TEST_F(Drawing, EllipseInscribedInItsRectangle) {
    XDrawPort port;
    Make(port, 11, 9);
    port.SetOrigin(1, 1);
    // The origin moves the ellipse to columns 1 to 9 and rows 1 to 7, and it touches all four
    // sides of that area.
    port.XFillSystemCircle(XTRect<int>(0, 0, 9, 7), 1, 2);
    EXPECT_EQ(Show(port),
              (Picture{"...........", "...bbbbb...", "..baaaaab..", ".baaaaaaab.", ".baaaaaaab.",
                       ".baaaaaaab.", "..baaaaab..", "...bbbbb...", "..........."}));
    XDrawPort flat;
    Make(flat, 11, 4);
    // With a fill of -1 the inside keeps its old pixels, here the zeros in the middle row.
    flat.XFillSystemCircle(XTRect<int>(0, 0, 11, 3), -1, 2);
    EXPECT_EQ(Show(flat), (Picture{".bbbbbbbbb.", "b.........b", ".bbbbbbbbb.", "..........."}));
}

TEST_F(Drawing, LineLeavesItsEndPixel) {
    struct Case {
        XTPoint<int> start;
        XTPoint<int> end;
        Picture expected;
    };
    // From (0, 0) to (6, 3) six pixels are drawn, one for each column 0 to 5, and (6, 3) itself is
    // left out. A line that starts where it ends therefore draws nothing, and one that runs past
    // both sides is clipped to the port.
    const Case cases[] = {
        {{0, 0}, {6, 3}, {"b......", ".bb....", "...bb..", ".....b."}},
        {{5, 3}, {3, 0}, {".......", "....b..", "....b..", ".....b."}},
        {{-2, 1}, {9, 1}, {".......", "bbbbbbb", ".......", "......."}},
        {{2, 2}, {2, 2}, {".......", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        XDrawPort port;
        Make(port, 7, 4);
        // The end point comes first in the call and the start second.
        port.XLineTo(c.end, c.start, 2);
        EXPECT_EQ(Show(port), c.expected);
    }
}

TEST_F(Drawing, ScreenPortIsToldWhatChanged) {
    platform::testing::FakePresenter presenter;
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, 8, 4);
    XDrawPort screen;
    screen.XInitScreenPort();
    XDrawPort::OpenScreenDrawPort();
    XDrawPort::CloseScreenDrawPort(); // shows the whole new screen once
    // The whole screen has been shown by now, so the next close reports just what the frame
    // changed.
    XDrawPort::OpenScreenDrawPort();
    screen.XFrameRect(XTRect<int>(1, 1, 4, 3), 130);
    XDrawPort::CloseScreenDrawPort();
    ASSERT_EQ(presenter.rects.size(), 1u);
    EXPECT_EQ(presenter.rects[0].left, 1);
    EXPECT_EQ(presenter.rects[0].top, 1);
    EXPECT_EQ(presenter.rects[0].right, 4);
    EXPECT_EQ(presenter.rects[0].bottom, 3);
    // The frame's bottom right pixel: one less than the exclusive right and bottom, 4 and 3.
    EXPECT_EQ(presenter.At(3, 2), XDrawPort::GetScreenColors()[130]);
}

TEST_F(Drawing, ChartPolygonInPercentagesOfItsRectangle) {
    XDrawPort port;
    Make(port, 12, 10);
    port.SetOrigin(1, 0);
    const int window = port.GetSysColorIndex(Window);
    const int frame = port.GetSysColorIndex(WindowFrame);
    // The picture below tells the two system colours apart by letter, which needs different
    // indices.
    ASSERT_NE(window, frame);
    const XTPoint<int> unused[] = {{50, 50}};
    // The fourth point is past the count and not drawn.
    const XTPoint<int> triangle[] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    // The call passes a point count of 3 and the series number 1, so the triangle is drawn and the
    // first entry is not.
    const XTPoint<int>* series[] = {unused, triangle};
    const XRGBColor colour = XDrawPort::IndexToXRGB(130);
    // With the origin at (1, 0) the rectangle covers columns 1 to 10 and rows 1 to 9, and the
    // percentages are measured within it: (100, 0) is its top right corner.
    port.XPolygon(XTRect<int>(0, 1, 10, 10), 0, colour, series, 3, 1, true, 2);
    // '-' the rectangle's colour, 'f' the frame colour, 'w' the window colour.
    Picture shown;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 12; ++x) {
            int pixel = At(port, x, y);
            // A colour that is none of these becomes '?', so a stray pixel fails the comparison
            // and can be seen in its message.
            row += pixel == 0                                ? '.'
                   : pixel == XDrawPort::XRGBToIndex(colour) ? '-'
                   : pixel == frame                          ? 'f'
                   : pixel == window                         ? 'w'
                                                             : '?';
        }
        shown.push_back(row);
    }
    // The frame colour in column 11 of the fourth row lies just outside the rectangle: the outline
    // is not clipped to it.
    EXPECT_EQ(shown, (Picture{"............", ".fffffffff-.", ".fwwwwwwf--.", ".fwwwwwfffff",
                              ".fwwwwfffff.", ".fwwffffff-.", ".fwffffff--.", ".fffffff---.",
                              ".f-fff-----.", ".--ff------."}));
}

// ---- text ------------------------------------------------------------------------------

namespace {

int Width(const char* text, int style, int size) {
    // Measuring needs no pixels, so the port is not initialised. The right edge is the width
    // because the measured rectangle starts at 0.
    XDrawPort port;
    return port.GetTextRect(text, style, size).right;
}

// The columns and rows that hold ink of the given index.
XTRect<int> InkBox(XDrawPort& port, int index) {
    // Starts inside out, so that the first pixel found sets all four sides. Without any ink, right
    // and bottom stay -1.
    XTRect<int> box(1 << 20, 1 << 20, -1, -1);
    XTRect<int> b = port.GetBounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (port.PixelRow(y)[x - b.left] == index)
                box.Union(XTRect<int>(x, y, x + 1, y + 1));
    return box;
}

} // namespace

TEST_F(Drawing, FontsFollowTheSizeTable) {
    struct Case {
        int size;
        int height;
    };
    // Sizes 0 to 3 choose a height from a table, while a negative size is itself the height in
    // pixels, so -20 gives 20.
    for (Case c : {Case{0, 12}, Case{1, 10}, Case{2, 15}, Case{3, 28}, Case{-20, 20}}) {
        SCOPED_TRACE(c.size);
        XDrawPort port;
        XTRect<int> rect = port.GetTextRect("Kibo", 0, c.size);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_NEAR(rect.bottom, c.height, 1);
        EXPECT_GT(Width("Kibo is here", 0, c.size), rect.right);
        EXPECT_GT(Width("Kibo", 1, c.size), rect.right); // bold
    }
    XDrawPort port;
    // Empty text has no width but still the height of one line.
    EXPECT_EQ(port.GetTextRect("", 0, 0), XTRect<int>(0, 0, 0, 12));
    // A line break adds a line: two lines of 12 make 24, and the longer line sets the width.
    EXPECT_EQ(port.GetTextRect("Kibo\r\nKibo is here", 0, 0),
              XTRect<int>(0, 0, Width("Kibo is here", 0, 0), 24));
}

TEST_F(Drawing, MissingFontFilesRaiseError2) {
    // The font folder is a setting of the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    std::filesystem::path fonts = platform::FontFolder();
    platform::SetFontFolder(world.Roots().program / "no fonts here");
    XDrawPort port;
    try {
        port.GetTextRect("Kibo", 0, 0);
        ADD_FAILURE() << "no error";
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrGdi);
        // The error carries the name of the failed step as its first parameter.
        EXPECT_STREQ(XApex::theirErrorParamString1, "CreateFont");
    }
    platform::SetFontFolder(fonts);
}

TEST_F(Drawing, TextTakesItsIndexAndLeavesTheRestAlone) {
    const XTRect<int> rect(2, 3, 58, 20);
    const int width = Width("Kibo", 0, 0);
    // The area the text may touch: its measured width by one line of 12, from the rectangle's top
    // left corner.
    const XTRect<int> cell(2, 3, 2 + width, 3 + 12);
    // A back index of -1 leaves the pixels between the strokes alone, so they stay 5; an index of
    // 9 fills them.
    for (int back : {-1, 9}) {
        SCOPED_TRACE(back);
        XDrawPort port;
        Make(port, 60, 20);
        port.XFillRect(port.GetBounds(), 5);
        port.XDrawText("Kibo", rect, 7, back, 0, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                bool inCell = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
                int pixel = At(port, x, y);
                if (!inCell)
                    ASSERT_EQ(pixel, 5) << x << "," << y;
                else
                    ASSERT_TRUE(pixel == 7 || pixel == (back < 0 ? 5 : back)) << x << "," << y;
            }
        // Guards against a call that draws nothing, which would pass the loop above when the back
        // index is -1.
        EXPECT_GT(Count(port, 7), 10);
        EXPECT_EQ(Count(port, 9) > 0, back >= 0);
    }
}

TEST_F(Drawing, TextAlignsInItsRectangleAndIsClippedToIt) {
    struct Case {
        int style;
        int left;  // where the ink's box should start, give or take a side bearing
        int right; // where it should end
    };
    const int width = Width("Kibo", 0, 0);
    // Styles 0, 8 and 16 align left, centre and right. The rectangle lands at columns 10 to 50, so
    // centred text spreads half its width to either side of 30.
    const Case cases[] = {
        {0, 10, 10 + width}, {8, 30 - width / 2, 30 + width / 2}, {16, 50 - width, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        XDrawPort port;
        Make(port, 60, 20);
        port.SetOrigin(5, 2); // the rectangle (5, 2, 45, 16) lands at (10, 4, 50, 18)
        port.XDrawText("Kibo", XTRect<int>(5, 2, 45, 16), 7, -1, c.style, 0);
        XTRect<int> ink = InkBox(port, 7);
        EXPECT_NEAR(ink.left, c.left, 2);
        EXPECT_NEAR(ink.right, c.right, 2);
        EXPECT_GE(ink.top, 4);
    }
    XDrawPort port;
    Make(port, 60, 20);
    // The line is 12 high but the rectangle just 6: the background must stop exactly at the
    // rectangle's bottom, and the ink may not pass it.
    port.XDrawText("Kibo", XTRect<int>(0, 0, 60, 6), 7, 9, 0, 0);
    EXPECT_EQ(InkBox(port, 9).bottom, 6);
    EXPECT_LE(InkBox(port, 7).bottom, 6);
}

TEST_F(Drawing, CutTextToLength) {
    const char* text = "Kibo likes tennis balls";
    const int large = Width(text, 0, 2);
    const int small = Width(text, 0, 0);
    // The cases need a limit that the small font meets and the large one doesn't.
    ASSERT_GT(large, small);
    struct Case {
        const char* name;
        int limit;
        int result;
        bool cut;
    };
    // The result is 0 when the text fits in the given font. Otherwise it is 2 and the font is
    // changed to the small one, whether or not the text must then be cut as well.
    const Case cases[] = {
        {"fits", large, 0, false},
        {"fits in the small font", small, 2, false},
        {"too wide", small - 10, 2, true},
        {"nothing fits", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call shortens the text in place, so each case works on its own copy.
        char buffer[64];
        std::strcpy(buffer, text);
        XFontHandle font = XDrawPort::GetHFont(0, 2);
        EXPECT_EQ(XDrawPort::CutTextToLength(font, 0, buffer, c.limit), c.result);
        // The handle passed in now stands for the font to draw with: 12 high after a change, 14
        // for the one passed in.
        EXPECT_EQ(platform::Measure(*font, "M").height, c.result ? 12 : 14);
        std::string fitted = buffer;
        if (!c.cut) {
            EXPECT_EQ(fitted, text);
            continue;
        }
        ASSERT_GE(fitted.size(), 3u);
        ASSERT_EQ(fitted.substr(fitted.size() - 2), "..");
        std::string kept = fitted.substr(0, fitted.size() - 2);
        EXPECT_EQ(std::string(text).substr(0, kept.size()), kept);
        if (kept.size() > 1) {
            // The longest prefix that leaves room for "..": one more character won't fit.
            int allowance = c.limit - (Width("MM..", 0, 0) - Width("MM", 0, 0));
            EXPECT_LE(Width(kept.c_str(), 0, 0), allowance);
            std::string longer = std::string(text).substr(0, kept.size() + 1);
            EXPECT_GT(Width(longer.c_str(), 0, 0), allowance);
        } else {
            // At least one character is kept, even when the limit of 1 has no room for it.
            EXPECT_EQ(fitted, "K..");
        }
    }
}

TEST_F(Drawing, WidthLimitDrawsTheFittedTextTwoRowsLower) {
    XDrawPort fitted, plain;
    Make(fitted, 200, 20);
    Make(plain, 200, 20);
    const char* text = "Kibo likes tennis balls";
    // The limit is the text's width in the small font, so the large font is given up but nothing
    // is cut. The result 2 of CutTextToLength matches the two rows by which the text moves down,
    // hence the top of 2 in the plain call.
    fitted.XDrawText(text, XTRect<int>(0, 0, 200, 20), 7, -1, 0, 2, Width(text, 0, 0));
    plain.XDrawText(text, XTRect<int>(0, 2, 200, 20), 7, -1, 0, 0);
    EXPECT_EQ(Show(fitted), Show(plain));
}

// The input is the Windows Western code page, one byte a character, so a byte of 0x80 or above
// grows to two or three bytes.
TEST_F(Drawing, AnsiTextsBecomeUtf8) {
    EXPECT_EQ(platform::AnsiToUtf8("Kibo"), "Kibo");
    EXPECT_EQ(platform::AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(platform::AnsiToUtf8("\x80\x85"), "\xE2\x82\xAC\xE2\x80\xA6"); // euro, ellipsis
    EXPECT_EQ(platform::AnsiToUtf8("\x81"), "\xC2\x81"); // unassigned: kept as Latin-1
}

// ---- pictures --------------------------------------------------------------------------

TEST_F(Drawing, PictureOfARectangleIsAPackedBottomUpBitmap) {
    XDrawPort port;
    Make(port, 6, 4);
    // The values name their place: row 2, column 1 holds 22. A wrong row, column or order is then
    // visible in the bytes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            port.PixelRow(y)[x] = static_cast<unsigned char>(10 * y + x + 1);
    port.SetOrigin(1, 0);
    // The origin moves the rectangle to columns 1 to 5 of rows 1 and 2.
    XMemory* picture = port.MakePictureFromBuffer(XTRect<int>(0, 1, 5, 3));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsLocked());
    // Header, 256 colours of four bytes, two rows of five pixels padded to 8 bytes, and 4000 bytes
    // beyond the pixels.
    ASSERT_EQ(picture->GetSize(), 40 + 1024 + 2 * 8 + 4000);
    auto* bytes = static_cast<const unsigned char*>(picture->XLock());
    // Puts a little-endian number together byte by byte, so the offset needs no alignment.
    auto u32 = [&](int at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(u32(0), 40);
    EXPECT_EQ(u32(4), 5);
    EXPECT_EQ(u32(8), 2); // positive: bottom-up
    // Two 16-bit fields read as one: 1 plane in the low half, 8 bits a pixel in the high half.
    EXPECT_EQ(u32(12), 1 | 8 << 16);
    EXPECT_EQ(u32(16), 0);
    // The image size counts the padded rows, 2 * 8, and not the extra bytes at the end.
    EXPECT_EQ(u32(20), 16);
    for (int at = 24; at < 40; at += 4)
        EXPECT_EQ(u32(at), 0);
    for (int i = 0; i < 256; ++i) {
        const RGBQuad& entry = XAbstractDraw::theirIdealBitmap.colors[i];
        // Each colour is stored as blue, green, red and reserved, in this order.
        ASSERT_EQ(u32(40 + 4 * i),
                  entry.blue | entry.green << 8 | entry.red << 16 | entry.reserved << 24);
    }
    // The pixels start after header and colours, 40 + 1024 = 1064. The lower row, 22 to 26, comes
    // first, and each row ends in three zero bytes of padding.
    const std::vector<unsigned char> rows(bytes + 1064, bytes + 1064 + 16);
    EXPECT_EQ(rows, (std::vector<unsigned char>{22, 23, 24, 25, 26, 0, 0, 0, //
                                                12, 13, 14, 15, 16, 0, 0, 0}));
    picture->XUnlock();
    // The caller owns the picture and unlocks it before deleting it.
    delete picture;
}

TEST_F(Drawing, PictureWithoutMemoryIsNull) {
    XDrawPort port;
    Make(port, 6, 4);
    // Set after the port has its memory, so the failure hits the picture's allocation.
    KiboFailNextAllocations(1);
    EXPECT_EQ(port.MakePictureFromBuffer(XTRect<int>(0, 0, 6, 4)), nullptr);
    KiboFailNextAllocations(0);
    // The failure is reported by the null result alone: the error is noted as cleared and none
    // stays pending.
    EXPECT_EQ(XApex::lastClearedError, ErrOutOfMemory);
    EXPECT_EQ(XApex::theirError, ErrNone);
}

// ---- the desktop -----------------------------------------------------------------------

namespace {

// Writes a 3 x 2 picture of the indices 1 to 6 below the program root.
void WritePattern(const std::filesystem::path& file) {
    XDrawPort pattern;
    pattern.XInitPort(XTRect<int>(0, 0, 3, 2), 8, false, true, false);
    // Rows 1 2 3 and 4 5 6, which the tests see as "abc" above "def".
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pattern.PixelRow(y)[x] = static_cast<unsigned char>(3 * y + x + 1);
    std::unique_ptr<XMemory> picture(pattern.MakePictureFromBuffer(pattern.GetBounds()));
    // Some callers name a folder that doesn't exist yet.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(WriteBMPFile(file.c_str(), picture.get()), 1);
}

} // namespace

TEST_F(Drawing, DesktopIsTheWallpaperTiledFromThePortsCorner) {
    WritePattern(world.Roots().program / "Resource/Wallpaper/Checks.bmp");
    // The name must be set before the assets are loaded, since loading is what looks it up.
    std::strcpy(g_ShlGlobals->playpenWallpaper, "Checks.bmp");
    XDrawPort::LoadActiveBackgroundAssets();
    XDrawPort port;
    Make(port, 8, 5);
    port.SetOrigin(1, 0); // the rectangle lands at (1, 1, 7, 4)
    port.XFillWithDesktopBackground(XTRect<int>(0, 1, 6, 4));
    // Tiles are counted from the port's corner and not the rectangle's: pixel (1, 1) shows column
    // 1, row 1 of the 3 by 2 picture, an 'e'. Counted from the rectangle it would be an 'a'.
    const Picture expected{"........", ".efdefd.", ".bcabca.", ".efdefd.", "........"};
    EXPECT_EQ(Show(port), expected);
    // The desktop's icons are not read: they leave the background as it is.
    port.XFillWithDesktopIcons(port.GetBounds());
    EXPECT_EQ(Show(port), expected);
}

// The stand-in shows what the playpen shows: the default "Logo" is the program's own
// picture, and a name that can't be had falls back to it.
TEST_F(Drawing, DesktopStandInShowsThePlaypenWallpaper) {
    XDrawPort::LoadActiveBackgroundAssets();
    XDrawPort logo;
    Make(logo, 120, 80);
    logo.XFillWithDesktopBackground(logo.GetBounds());
    EXPECT_TRUE(MatchesGolden(logo, "desktop_stand_in"));

    // A name with a path in it could reach outside the wallpaper folder.
    WritePattern(world.Roots().program / "Resource/Checks.bmp");
    WritePattern(world.Roots().program / "Resource/Wallpaper/Sub/Checks.bmp");
    world.WriteProgramFile("Resource/Wallpaper/Broken.bmp", "BM not a picture");
    for (const char* name :
         {"Nowhere", "Broken.bmp", "Sub/Checks.bmp", "Sub\\Checks.bmp", "..\\Checks.bmp"}) {
        SCOPED_TRACE(name);
        std::strcpy(g_ShlGlobals->playpenWallpaper, name);
        XDrawPort::LoadActiveBackgroundAssets();
        // Falling back is no failure: even the broken picture leaves no error pending.
        EXPECT_EQ(XApex::theirError, ErrNone);
        XDrawPort port;
        Make(port, 120, 80);
        port.XFillWithDesktopBackground(port.GetBounds());
        EXPECT_TRUE(MatchesGolden(port, "desktop_stand_in"));
    }
}
