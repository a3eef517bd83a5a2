/*
 * Checks how XDrawPort lays out pixels, copies between ports, remaps colours and brings the result
 * to the screen. Most tests paint small ports by writing palette indices straight into their rows,
 * run one operation and compare the port as rows of letters. The screen tests put a FakePresenter
 * in place and set the stage rectangle before the screen port is initialised. They then copy
 * between OpenScreenDrawPort and CloseScreenDrawPort and look at the colours the presenter
 * received.
 */
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "platform/testing/FakePresenter.h"
#include "tests/support/PaletteWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DrawPorts : public PaletteWorld {
protected:
    // Writes without clipping, so the rectangle must lie inside the port; right and bottom are
    // exclusive. PixelRow points at the leftmost pixel, hence the subtraction of the left bound.
    static void Paint(XDrawPort& port, const XTRect<int>& rect, unsigned char index) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                port.PixelRow(y)[x - port.GetBounds().left] = index;
    }
    static int At(XDrawPort& port, int x, int y) {
        return port.PixelRow(y)[x - port.GetBounds().left];
    }
    // Each pixel of the port's rows as a character: '.' for 0, else 'a' + index - 1.
    static std::vector<std::string> Picture(XDrawPort& port) {
        std::vector<std::string> rows;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y) {
            std::string row;
            for (int x = b.left; x < b.right; ++x) {
                int v = At(port, x, y);
                // Index 253, the transparent key, gets its own sign because it lies far beyond the
                // letters.
                row += v == 0 ? '.' : v == 253 ? '#' : char('a' + v - 1);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

} // namespace

TEST_F(DrawPorts, RowsArePaddedAndStoredBottomUp) {
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 5, 3), 8, false, true, false);
    // Five one-byte pixels are padded to the next multiple of four, 8, and three such rows make 24
    // bytes.
    EXPECT_EQ(port.GetRowBytes(), 8);
    EXPECT_EQ(port.GetSize(), 24);
    EXPECT_EQ(port.GetHeightBytes(), 24);
    port.PixelRow(0)[0] = 7; // the top row is the last one in memory
    // Two rows of 8 bytes come before the top row, so its first pixel is byte 16.
    EXPECT_EQ(port.GetBits()[16], 7);
}

TEST_F(DrawPorts, CopiesClipBothRectanglesTogether) {
    XDrawPort source, destination;
    source.XInitPort(XTRect<int>(0, 0, 4, 4), 8, false, true, false);
    destination.XInitPort(XTRect<int>(0, 0, 6, 4), 8, false, true, false);
    Paint(source, XTRect<int>(0, 0, 4, 4), 1);
    Paint(source, XTRect<int>(0, 0, 1, 4), 2); // a stripe on the left edge
    // Half the source lies left of the port: the destination shifts with it.
    source.XCopyBits(&destination, XTRect<int>(-2, 0, 2, 2), XTRect<int>(1, 1, 5, 3));
    // Clipping cuts two columns off the source's left, leaving (0, 0, 2, 2), and the same two off
    // the destination, leaving (3, 1, 5, 3). The stripe of 2 therefore appears in column 3.
    EXPECT_EQ(Picture(destination),
              (std::vector<std::string>{"......", "...ba.", "...ba.", "......"}));
    // Wholly outside: nothing.
    source.XCopyBits(&destination, XTRect<int>(10, 10, 12, 12), XTRect<int>(0, 0, 2, 2));
    source.XCopyBits(&destination, XTRect<int>(0, 0, 2, 2), XTRect<int>(-5, -5, -3, -3));
    EXPECT_EQ(Picture(destination)[0], "......");
    // The origin moves what a copy addresses.
    destination.SetOrigin(XTPoint<int>(2, 0));
    source.XCopyBits(&destination, XTRect<int>(0, 3, 2, 4), XTRect<int>(0, 3, 2, 4), kOrBrush);
    EXPECT_EQ(Picture(destination)[3], "..ba..");
}

TEST_F(DrawPorts, CopyWithinOnePortOverlaps) {
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 6, 1), 8, false, true, false);
    for (int x = 0; x < 6; ++x)
        port.PixelRow(0)[x] = static_cast<unsigned char>(x + 1);
    // Columns 0 to 3 go to 2 to 5 of the same row. A plain left-to-right copy would read pixels it
    // had already overwritten and give "ababab".
    port.XCopyBits(&port, XTRect<int>(0, 0, 4, 1), XTRect<int>(2, 0, 6, 1));
    EXPECT_EQ(Picture(port)[0], "ababcd");
}

TEST_F(DrawPorts, TransparentCopySkipsTheKey) {
    XDrawPort source, destination;
    source.XInitPort(XTRect<int>(0, 0, 3, 1), 8, false, true, false);
    destination.XInitPort(XTRect<int>(0, 0, 3, 1), 8, false, true, false);
    Paint(destination, XTRect<int>(0, 0, 3, 1), 3);
    source.PixelRow(0)[0] = 1;
    source.PixelRow(0)[1] = 253;
    source.PixelRow(0)[2] = 2;
    source.XCopyBitsTransparent(&destination, XTRect<int>(0, 0, 3, 1), XTRect<int>(0, 0, 3, 1));
    // The middle source pixel is the key 253, so the destination's own 3 shows there as 'c'.
    EXPECT_EQ(Picture(destination)[0], "acb");
}

TEST_F(DrawPorts, RemapTwiceThenRestore) {
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 3, 1), 8, false, true, false);
    port.PixelRow(0)[0] = 20;
    port.PixelRow(0)[1] = 30;
    port.PixelRow(0)[2] = 40;
    // After this call the first two pixels are both 30, and the next call takes both to 50.
    // Restoring must still tell them apart, so the original pixels have to be kept rather than the
    // mapping reversed.
    port.XRemapColor(20, 30);
    port.XRemapColor(30, 50);
    EXPECT_EQ(At(port, 0, 0), 50);
    EXPECT_EQ(At(port, 1, 0), 50);
    // Indices pass through the translation: 255 means black (244).
    port.XRemapColor(40, 255);
    EXPECT_EQ(At(port, 2, 0), 244);
    port.XRestoreColors();
    EXPECT_EQ(At(port, 0, 0), 20);
    EXPECT_EQ(At(port, 1, 0), 30);
    EXPECT_EQ(At(port, 2, 0), 40);
}

TEST_F(DrawPorts, ScreenShowsCopiedRectanglesInPaletteColours) {
    // These calls return true when they could do nothing and false on success.
    EXPECT_TRUE(XDrawPort::OpenScreenDrawPort()); // no window yet
    platform::testing::FakePresenter presenter;
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, 8, 4);
    XDrawPort screen;
    screen.XInitScreenPort();
    // Initialising the screen port also registers it as the shared screen that the static open and
    // close calls work on.
    EXPECT_EQ(XDrawPort::theirScreenDrawPort, &screen);
    XDrawPort sprite;
    sprite.XInitPort(XTRect<int>(0, 0, 2, 2), 8, false, true, false);
    Paint(sprite, XTRect<int>(0, 0, 2, 2), 130);

    EXPECT_FALSE(XDrawPort::OpenScreenDrawPort());
    EXPECT_TRUE(XDrawPort::OpenScreenDrawPort()); // already open
    sprite.XCopyBits(&screen, XTRect<int>(0, 0, 2, 2), XTRect<int>(3, 1, 5, 3));
    EXPECT_FALSE(XDrawPort::CloseScreenDrawPort());
    EXPECT_TRUE(XDrawPort::CloseScreenDrawPort());
    // The copy itself presents nothing; the one successful close does.
    ASSERT_EQ(presenter.presents, 1);
    EXPECT_EQ(presenter.At(3, 1), 0x55AB57u);
    EXPECT_EQ(presenter.At(4, 2), 0x55AB57u);
    // The pixel just left of the copied rectangle keeps the black of index 0.
    EXPECT_EQ(presenter.At(2, 1), 0x000000u);
    ASSERT_FALSE(presenter.rects.empty());
    EXPECT_EQ(presenter.rects.back().left, 3);
    EXPECT_EQ(presenter.rects.back().bottom, 3);
}

TEST_F(DrawPorts, DeepPixelsShowThroughTheKeyOnTheScreen) {
    platform::testing::FakePresenter presenter;
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, 4, 1);
    XDrawPort screen;
    screen.XInitScreenPort();
    XDrawPort backdrop, mix;
    backdrop.XInitPort(XTRect<int>(0, 0, 4, 1), 32, false, true, true);
    mix.XInitPort(XTRect<int>(0, 0, 4, 1), 8, false, true, true);
    // A different colour in each column, so a shifted copy would be noticed.
    for (int x = 0; x < 4; ++x)
        backdrop.GetDeepBits()[x] = 0x102030u + x;
    // Copying 32-bit pixels into an 8-bit port fills its indices with the key and keeps the deep
    // colours beside them.
    backdrop.XCopyBits(&mix, XTRect<int>(0, 0, 4, 1), XTRect<int>(0, 0, 4, 1));
    EXPECT_TRUE(mix.HasDeepContent());
    EXPECT_EQ(Picture(mix)[0], "####");
    // An index other than the key hides the deep pixel behind it, so column 1 will show palette
    // colour 130.
    mix.PixelRow(0)[1] = 130; // a sprite drawn over the backdrop

    XDrawPort::OpenScreenDrawPort();
    mix.XCopyBits(&screen, XTRect<int>(0, 0, 4, 1), XTRect<int>(0, 0, 4, 1));
    XDrawPort::CloseScreenDrawPort();
    EXPECT_EQ(presenter.At(0, 0), 0x102030u);
    EXPECT_EQ(presenter.At(1, 0), 0x55AB57u);
    EXPECT_EQ(presenter.At(3, 0), 0x102033u);
    // Copying to the screen uses up the deep content; it is good for one copy.
    EXPECT_FALSE(mix.HasDeepContent());

    // Without a new deep copy the 8-bit pixels go straight to the screen.
    XDrawPort::OpenScreenDrawPort();
    mix.XCopyBits(&screen, XTRect<int>(0, 0, 4, 1), XTRect<int>(0, 0, 4, 1));
    XDrawPort::CloseScreenDrawPort();
    // The indices are still the key, which now shows as its own palette colour.
    EXPECT_EQ(presenter.At(0, 0), 0xFF00FFu);
}
