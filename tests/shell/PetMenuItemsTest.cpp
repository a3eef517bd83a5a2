// The pet items the menus draw themselves: where the icon, the text, the shade and the
// run-away mark go and in which colours, and the reading of the icons' bitmap files.
#include "engine/XDrawPort.h"
#include "platform/SystemColors.h"
#include "shell/ShlMenuItems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Records what an item draws, one line a step, with fixed text sizes.
class RecordingCanvas final : public MenuCanvas {
public:
    // Fixed sizes make the expected positions plain arithmetic, whatever fonts the machine has:
    // "Rex the Sheepdog" has 16 characters and so counts as 112 wide.
    int TextWidth(std::string_view text) const override { return 7 * int(text.size()); }
    int TextHeight() const override { return 14; }
    int RowHeight() const override { return 20; }
    int CheckWidth() const override { return 18; }
    void Fill(const PresentRect& r, uint32_t colour) override {
        Add("fill %d,%d,%d,%d %06x", r.left, r.top, r.right, r.bottom, colour);
    }
    // A missing tint leaves out the "in" part of the step, so a picture drawn in its own colours
    // can't pass for one drawn in a single colour.
    void Picture(int x, int y, const MenuImage& image, std::optional<uint32_t> tint) override {
        if (tint)
            Add("picture %dx%d at %d,%d in %06x", image.width, image.height, x, y, *tint);
        else
            Add("picture %dx%d at %d,%d", image.width, image.height, x, y);
    }
    void Text(int x, int y, std::string_view text, uint32_t colour) override {
        Add("text \"%s\" at %d,%d %06x", std::string(text).c_str(), x, y, colour);
    }
    void Shade(const PresentRect& r) override {
        Add("shade %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    }

    std::vector<std::string> steps;

private:
    template <typename... Args>
    void Add(const char* format, Args... args) {
        // snprintf cuts a longer step at 159 characters instead of overrunning the buffer. The
        // steps expected below are far shorter.
        char line[160];
        std::snprintf(line, sizeof line, format, args...);
        steps.emplace_back(line);
    }
};

// Packs the colour as 0xRRGGBB with the top byte 0, which is the form the canvas prints with %06x.
uint32_t Colour(ESysColor which) {
    const SystemColor c = GetSystemColor(which);
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
}

MenuImage Square(int size) {
    return {size, size, std::vector<uint32_t>(size_t(size) * size, 0xFF000000u)};
}

std::string Hex(uint32_t colour) {
    // Room for six digits and the terminator. A value with its top byte set would need eight
    // digits and lose the last one.
    char text[8];
    std::snprintf(text, sizeof text, "%06x", colour);
    return text;
}

TEST(PetMenuItems, IconTextShadeAndMarkFollowSelectionGreyingAndRunningAway) {
    // The steps record a picture's size but not its pixels. The mark is the one picture of 12, so
    // "12x12" in a step can mean nothing else.
    PetItemPictures pictures{Square(16), Square(16), Square(16), Square(12)};
    // The system colours are read when the test runs, so the expected steps hold under any colour
    // scheme.
    const std::string menu = Hex(Colour(Menu)), highlight = Hex(Colour(Highlight));
    const std::string text = Hex(Colour(MenuText)), selectedText = Hex(Colour(HighlightText));
    const std::string grey = Hex(Colour(GrayText));
    struct Case {
        const char* what;
        MenuPicture picture;
        bool greyed, selected, runAway;
        std::vector<std::string> steps;
    };
    // In a row 20 high, an icon of 16 starts at (20 - 16) / 2 = 2 and text of 14 at (20 - 14) / 2
    // = 3. The text stays at 21 even without a picture, so names line up. Selection wins over
    // greying for the icon and text colours; greying then shows as a shade over the whole item,
    // drawn last.
    const Case cases[] = {
        {"a dog, at rest",
         MenuPicture::Dog,
         false,
         false,
         false,
         {"fill 0,0,120,20 " + menu, "picture 16x16 at 2,2",
          "text \"Rex the Sheepdog\" at 21,3 " + text}},
        {"a cat out on the stage: icon and text in the disabled look",
         MenuPicture::Cat,
         true,
         false,
         false,
         {"fill 0,0,120,20 " + menu, "picture 16x16 at 2,2 in " + grey,
          "text \"Rex the Sheepdog\" at 21,3 " + grey}},
        {"greyed and pointed at: highlighted, then shaded",
         MenuPicture::Cat,
         true,
         true,
         false,
         {"fill 0,0,120,20 " + highlight, "picture 16x16 at 2,2",
          "text \"Rex the Sheepdog\" at 21,3 " + selectedText, "shade 0,0,120,20"}},
        {"ran away, pointed at: the mark laid in red from the corner",
         MenuPicture::Dog,
         false,
         true,
         true,
         {"fill 0,0,120,20 " + highlight, "picture 16x16 at 2,2",
          "text \"Rex the Sheepdog\" at 21,3 " + selectedText, "picture 12x12 at 0,0 in ff0000"}},
        {"ran away, at rest: no mark",
         MenuPicture::Dog,
         false,
         false,
         true,
         {"fill 0,0,120,20 " + menu, "picture 16x16 at 2,2",
          "text \"Rex the Sheepdog\" at 21,3 " + text}},
        {"no picture",
         MenuPicture::None,
         false,
         false,
         false,
         {"fill 0,0,120,20 " + menu, "text \"Rex the Sheepdog\" at 21,3 " + text}},
    };
    for (const Case& c : cases) {
        MenuItem item = MenuItem::Command("Rex the Sheepdog", 3007);
        item.picture = c.picture;
        item.greyed = c.greyed;
        item.runAway = c.runAway;
        // A fresh canvas for each case, because steps only grows.
        RecordingCanvas canvas;
        DrawShlMenuItem(item, canvas, {120, 20}, c.selected, pictures);
        // Comparing the whole lists also checks the order of drawing and that nothing extra is
        // drawn.
        EXPECT_EQ(canvas.steps, c.steps) << c.what;
    }
}

TEST(PetMenuItems, AnItemIsItsTextWideWithTheCheckMarksRoomAndOneRowHigh) {
    RecordingCanvas canvas;
    // The access-key mark takes no room.
    const MenuItemSize size =
        MeasureShlMenuItem(MenuItem::Command("&Tom the Siamese", 3001), canvas);
    // The label has 16 characters with its "&" and 15 without: 105 for the text, 18 for the check
    // mark and 10 more make 133.
    EXPECT_EQ(size.width, 7 * 15 + 18 + 10);
    EXPECT_EQ(size.height, 20);
}

// A 3 x 2 bitmap of the given bits per pixel (8 or 24), bottom row first unless topDown.
std::vector<uint8_t> Bitmap(int bits, bool topDown = false) {
    const int width = 3, height = 2;
    // Rows are padded to a multiple of 4 bytes. At 8 bits, 3 bytes become 4; at 24 bits, 9 become
    // 12.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    const int colours = bits == 8 ? 2 : 0;
    // The file header, the info header and 4 bytes for each table colour come before the pixels:
    // 62 bytes at 8 bits, 54 at 24.
    const int offset = 14 + 40 + colours * 4;
    // Starting from zeros leaves the fields not set below at 0, among them the compression field
    // at byte 30, where 0 means uncompressed.
    std::vector<uint8_t> file(size_t(offset + rowBytes * height), 0);
    // Writes the lowest byte first, as the format wants, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, uint32_t(offset));
    put32(14, 40);
    put32(18, width);
    // A negative height tells a reader that the top row is stored first.
    put32(22, uint32_t(topDown ? -height : height));
    file[26] = 1;
    file[28] = uint8_t(bits);
    put32(46, uint32_t(colours));
    if (bits == 8) {
        // The colour table begins right after the headers, at 14 + 40. Written lowest byte first,
        // 0x102030 comes out as blue 30, green 20, red 10 and a zero, the order the format uses.
        put32(54, 0xFFFFFF); // 0 white
        put32(58, 0x102030); // 1 a dark blue-grey
        // Stored bottom row first: the top row is white, dark, white.
        const uint8_t stored[2][3] = {{1, 1, 1}, {0, 1, 0}};
        // r counts rows as they lie in the file. Top row first swaps the two source rows, so both
        // layouts describe the same picture.
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 3; ++x)
                file[size_t(offset + r * rowBytes + x)] = stored[topDown ? 1 - r : r][x];
    } else {
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 3; ++x) {
                const size_t at = size_t(offset + r * rowBytes + x * 3);
                file[at] = 0x30; // blue, green, red
                file[at + 1] = 0x20;
                // Row 0 in the file is the bottom one and is dark throughout; above it only the
                // middle pixel is dark. That repeats the 8-bit picture.
                file[at + 2] = uint8_t(x == 1 || r == 0 ? 0x10 : 0xFF);
                if (!(x == 1 || r == 0))
                    file[at] = file[at + 1] = 0xFF;
            }
    }
    return file;
}

TEST(PetMenuItems, BitmapsBecomePicturesWithTheirSeeThroughColourLeftOut) {
    // Pixels are expected top row first. Kept ones get a full alpha byte, while a left-out one is
    // 0 in all four bytes.
    const uint32_t dark = 0xFF102030, clear = 0;
    const std::vector<uint32_t> expected = {clear, dark, clear, dark, dark, dark};
    for (const auto& [what, file] :
         {std::pair{"8 bits", Bitmap(8)}, std::pair{"8 bits, top row first", Bitmap(8, true)},
          std::pair{"24 bits", Bitmap(24)}}) {
        const std::optional<MenuImage> image = MenuImageFromBmp(file, 0xFFFFFF);
        ASSERT_TRUE(image) << what;
        EXPECT_EQ(image->width, 3) << what;
        EXPECT_EQ(image->height, 2) << what;
        EXPECT_EQ(image->pixels, expected) << what;
    }
    // The run-away mark keeps its white and leaves its black out.
    const std::optional<MenuImage> mark = MenuImageFromBmp(Bitmap(8), 0x000000);
    ASSERT_TRUE(mark);
    // The top left pixel is white. With black as the colour to leave out, it stays and is opaque.
    EXPECT_EQ(mark->pixels[0], 0xFFFFFFFFu);
}

TEST(PetMenuItems, DamagedBitmapsGiveNoPicture) {
    std::vector<uint8_t> cut = Bitmap(8);
    // The byte removed is only the padding of the last stored row, yet a file of 69 bytes instead
    // of 70 must already be refused.
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> packed = Bitmap(8);
    packed[30] = 1; // run lengths
    std::vector<uint8_t> badIndex = Bitmap(8);
    // The last byte is padding, so the one before it is the last real pixel: 62 + 4 + 2 = 68 in a
    // file of 70.
    badIndex[badIndex.size() - 2] = 7; // past the two colours
    std::vector<uint8_t> huge = Bitmap(8);
    // This is the second byte of the width field, whose low byte stays 3: 0x4003, or 16387.
    huge[19] = 0x40; // 16384 pixels wide
    for (const auto& [what, file] :
         {std::pair{"cut short", cut}, std::pair{"compressed", packed},
          std::pair{"an index past the table", badIndex}, std::pair{"too wide for a menu", huge},
          std::pair{"empty", std::vector<uint8_t>()}})
        EXPECT_FALSE(MenuImageFromBmp(file, 0xFFFFFF)) << what;
}

} // namespace
