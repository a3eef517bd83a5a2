// Golden pictures of the rasteriser: spheres of every outline type and render mode, fuzz
// levels, eyelids, textured and clipped spheres, thick textured lines, whiskers and the
// dotted curve, each sheet compared with its checked-in 8-bit picture in tests/golden.
#include "engine/XCircle.h"
#include "engine/XLines.h"
#include "engine/Xtexture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/PaletteWorld.h"
#include "tools/common/SheetArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Both are palette indices in an 8-bit sheet, not RGB values, and the golden pictures compare
// those indices.
constexpr int kPaper = 245;
constexpr int kBlack = 244;

// The helpers set up a sheet and draw on it, while each test does its own comparison with the
// golden. DrawOutlines is shared, because two tests must get the same picture from it.
class Raster : public PaletteWorld {
protected:
    // The fill gives each pixel a known value, so that the untouched background can be compared
    // too.
    static void Sheet(XDrawPort& sheet, int width, int height) {
        sheet.XInitPort(XTRect<int>(0, 0, width, height), 8, true, true, false);
        sheet.XFillRect(sheet.GetBounds(), kPaper);
    }
    // The far edges lie diameter + 1 beyond the near ones: Square(2, 2, 8) is (2, 2, 11, 11).
    static XTRect<int> Square(int x, int y, int diameter) {
        return XTRect<int>(x, y, x + diameter + 1, y + diameter + 1);
    }
    // Fields that aren't parameters here, such as texture, lid and clip circle, keep what the
    // block's constructor gave them.
    static void Circle(XDrawPort& sheet, const XTRect<int>& square, int outline, int colour,
                       int second, int fuzz = 0, RenderMode mode = kSoftwareRender) {
        CircleRenderBlock block(mode);
        block.rect = square;
        block.outlineType = outline;
        block.colour = colour;
        block.secondColour = second;
        block.fuzz = fuzz;
        XFillCircleEx(sheet, block);
    }
    void WriteTextures() {
        WriteProgramPicture("Art/Tex/Fur.bmp", sheetart::kFurSide, sheetart::kFurSide,
                            sheetart::Fur);
        WriteProgramPicture("Art/Tex/Calico.bmp", sheetart::kCalicoSide, sheetart::kCalicoSide,
                            sheetart::Calico);
    }

    // Every outline type at three diameters and the system modes; nothing here depends on
    // the row order. (Lids do, by a pixel on their slant: they are with the spheres.)
    static void DrawOutlines(XDrawPort& sheet) {
        // The size follows from the layout: the last column starts at x = 407 and the last row at
        // y = 33, and a 41 pixel square there ends at 448 and 74. A further type or diameter needs
        // a larger sheet and a new golden.
        Sheet(sheet, 460, 77);
        const int kTypes[] = {kOutlinePlain,    kOutlineLeftEdge, kOutlineRightEdge, 1, 3, 6, 99,
                              kOutlineHighlight};
        int y = 2;
        for (int diameter : {8, 17, 40}) {
            int x = 2;
            for (int type : kTypes) {
                Circle(sheet, Square(x, y, diameter), type, 54, 59);
                x += 45;
            }
            Circle(sheet, Square(x, y, diameter), kOutlinePlain, 54, kBlack, 0, kSystemRender);
            Circle(sheet, Square(x + 45, y, diameter), kOutlinePlain, 54, kBlack, 0,
                   kSystemOutlineRender);
            y += diameter + 3;
        }
    }
    // Eyes with lids at eight angles from -128 by 32 at half depth, then a shallow and a
    // deep lid.
    static void DrawEyelids(XDrawPort& sheet, int top) {
        for (int i = 0; i < 10; ++i) {
            XTRect<int> eye = Square(2 + i * 30, top, 27);
            Circle(sheet, eye, 2, 0, kBlack);
            // The black circle is 12 pixels wide and sits 8 in from each side of the 28 pixel eye.
            // It is drawn before the lid, so that the lid can cover it.
            Circle(sheet, XTRect<int>(eye.left + 8, eye.top + 8, eye.left + 20, eye.top + 20),
                   kOutlinePlain, kBlack, kBlack);
            CircleRenderBlock lid(kSoftwareRender);
            lid.rect = eye;
            lid.outlineType = kOutlinePartial;
            lid.colour = 44;
            // The first eight angles run from -128 to 96; the last two eyes share angle 40 and
            // differ in depth alone.
            lid.lidAngle = i < 8 ? -128 + 32 * i : 40;
            // Multiplying before dividing matters in whole numbers, as 50 / 100 alone would be 0.
            // A height of 28 gives lids of 14, 5 and 25.
            lid.lidHeight = eye.Height() * (i < 8 ? 50 : i == 8 ? 20 : 90) / 100;
            XFillCircleEx(sheet, lid);
        }
    }
};

} // namespace

TEST_F(Raster, OutlineTypesAndRenderModes) {
    XDrawPort sheet;
    DrawOutlines(sheet);
    EXPECT_TRUE(MatchesGolden(sheet, "circle_outlines"));
}

TEST_F(Raster, OutlinesLookTheSameWhicheverWayRowsAreStored) {
    TopDownRows topDown;
    XDrawPort sheet;
    DrawOutlines(sheet);
    // Without this check the test could pass on the default row order and prove nothing, since it
    // expects the same golden as the test before.
    ASSERT_TRUE(XDrawPort::IsTopDown());
    EXPECT_TRUE(MatchesGolden(sheet, "circle_outlines"));
}

TEST_F(Raster, ShadedSpheresUpTo127FuzzLevelsAndEyelids) {
    XDrawPort sheet;
    Sheet(sheet, 302, 200);
    int x = 2;
    for (int diameter : {8, 16, 32, 64, 127}) {
        // Subtracting the diameter puts the spheres on a common base line: the smallest starts at
        // y = 121, the largest at y = 2, and both squares end at y = 130.
        sheetart::ShadedSphere(sheet, Square(x, 2 + 127 - diameter, diameter), 4);
        x += diameter + 4;
    }
    // Starts at 1 because level 0 is Circle's default. A step of 42 leaves 11 pixels between the
    // 31 pixel squares for the fuzz.
    for (int fuzz = 1; fuzz < kFuzzLevels; ++fuzz)
        Circle(sheet, Square(4 + (fuzz - 1) * 42, 134, 30), 2, 104, 109, fuzz);
    DrawEyelids(sheet, 170);
    EXPECT_TRUE(MatchesGolden(sheet, "shaded_spheres"));
}

TEST_F(Raster, TexturedAndClippedSpheres) {
    // The pictures have to be on disk under the names that the two textures ask for.
    WriteTextures();
    XTexture fur("\\Art\\Tex\\Fur.bmp", 256, 256);
    XTexture calico("\\Art\\Tex\\Calico.bmp", 256, 256);
    XDrawPort sheet;
    Sheet(sheet, 340, 196);
    // Fur remapped into shade 4 of seven groups, and group 5 from light to dark.
    for (int i = 0; i < 7; ++i) {
        CircleRenderBlock block(kSoftwareRender);
        block.rect = Square(2 + i * 30, 2, 26);
        block.colour = 14 + 20 * i;
        // In each block here the texture call comes last before drawing, once the rectangle,
        // colour and scroll are in place. Keep that order when adding a case.
        XTexture::SetTextureOffsetAndRemap(block, &fur, true);
        XFillCircleEx(sheet, block);
        block.rect = Square(2 + i * 30, 32, 26);
        // Adding i / 2 stretches seven steps over ten shades: 60, 61, 63, 64, 66, 67, 69.
        block.colour = 60 + i + i / 2;
        XTexture::SetTextureOffsetAndRemap(block, &fur, true);
        XFillCircleEx(sheet, block);
    }
    // Calico keeps its groups and changes shade; a scrolled window moves its patches.
    int scroll[2] = {40, -25};
    for (int i = 0; i < 8; ++i) {
        CircleRenderBlock block(kSoftwareRender);
        block.rect = Square(214 + (i % 4) * 30, 2 + (i / 4) * 30, 26);
        block.colour = 11 + 2 * (i % 4);
        block.outlineType = i == 7 ? kOutlineLeftEdge : 2;
        block.secondColour = kBlack;
        // Spheres i and i + 4 share a colour, so each column shows the same shade without and with
        // scrolling. The block holds a pointer, so the array must live until the sphere is drawn.
        block.textureScroll = i >= 4 ? scroll : nullptr;
        XTexture::SetTextureOffsetAndRemap(block, &calico, false);
        XFillCircleEx(sheet, block);
    }
    sheetart::ShadedSphere(sheet, Square(2, 64, 127), 3, &fur);
    sheetart::ShadedSphere(sheet, Square(134, 92, 96), 0, &calico, false);
    // Spots hanging over a sphere's edge show only inside its outline: plain, ringed and
    // textured.
    CircleRenderBlock ball(kSoftwareRender);
    ball.rect = Square(236, 92, 96);
    ball.outlineType = 3;
    ball.colour = 16;
    ball.secondColour = 19;
    XFillCircleEx(sheet, ball);
    // dx and dy count from the ball's top left corner. The first spot hangs over the top left, the
    // second over the right (66 + 45 is past 97) and the third over the bottom.
    const struct {
        int dx, dy, d, outline, colour;
        XTexture* texture;
    } kSpots[] = {{-12, -10, 40, kOutlinePlain, 96, nullptr},
                  {66, 20, 44, 3, 56, nullptr},
                  {28, 70, 40, kOutlinePlain, 134, &fur}};
    for (const auto& s : kSpots) {
        CircleRenderBlock spot(kSoftwareRender);
        spot.rect = Square(ball.rect.left + s.dx, ball.rect.top + s.dy, s.d);
        spot.outlineType = s.outline;
        spot.colour = s.colour;
        spot.secondColour = s.colour + 3;
        // The spot refers to the ball's block instead of holding its own outline, so the ball must
        // stay alive and unchanged while the spots are drawn.
        spot.clipCircle = &ball;
        // Two of the spots pass a null texture, so the untextured case goes through the same call.
        XTexture::SetTextureOffsetAndRemap(spot, s.texture, true);
        XFillCircleEx(sheet, spot);
    }
    EXPECT_TRUE(MatchesGolden(sheet, "textured_spheres"));
}

TEST_F(Raster, ThickTexturedLinesWhiskersAndTheCurve) {
    WriteTextures();
    XTexture fur("\\Art\\Tex\\Fur.bmp", 256, 256);
    XDrawPort sheet;
    Sheet(sheet, 340, 200);
    // The defaults describe a plain line without texture, edge lines or fuzz. The mode is fixed to
    // software, which is why the system lines further down build their own block.
    auto line = [&](XTPoint<int> a, XTPoint<int> b, int wa, int wb, int colour, int left, int right,
                    XTexture* texture = nullptr, int edgeLines = 0, int fuzz = 0) {
        LineRenderBlock block(kSoftwareRender);
        block.start = a;
        block.end = b;
        block.startWidth = wa;
        block.endWidth = wb;
        block.colour = colour;
        block.secondColour = left;
        block.thirdColour = right;
        block.edgeLines = edgeLines;
        block.fuzz = fuzz;
        XTexture::SetTextureOffsetAndRemap(block, texture, true);
        XDrawLine(sheet, block);
    };
    int x = 6;
    for (int width : {1, 3, 5, 9, 15}) {
        line({x, 6}, {x + 24, 76}, width, width, 74, 79, 79);
        x += 30;
    }
    // The loop has left x at 156, so this tapering line, 21 wide at the top and 5 at the bottom,
    // follows as the sixth in the row.
    line({x + 4, 6}, {x + 30, 76}, 21, 5, 74, 79, 79);
    // Textured limbs fanning out, with a dark left edge and a light right one.
    for (int i = 0; i < 5; ++i) {
        double radians = i * 0.4;
        XTPoint<int> from(230, 80);
        // The y term is subtracted because y grows downwards. The angles go from 0 to 1.6 radians,
        // just past upright: the first limb ends at (300, 80), the last at (228, 11).
        XTPoint<int> to(230 + static_cast<int>(std::cos(radians) * 70),
                        80 - static_cast<int>(std::sin(radians) * 70));
        line(from, to, 17, 11, 64, 69, 60, &fur);
    }
    line({10, 96}, {90, 140}, 19, 19, 124, 129, 121, &fur, 1);
    // The null texture and zero edge lines are spelled out just to reach the last parameter, fuzz
    // level 3.
    line({110, 140}, {190, 96}, 15, 9, 34, 39, 39, nullptr, 0, 3);
    LineRenderBlock system(kSystemRender);
    system.start = XTPoint<int>(210, 100);
    system.end = XTPoint<int>(250, 140);
    system.startWidth = system.endWidth = 11;
    system.colour = 144;
    XDrawLine(sheet, system);
    // The same block is drawn again in the other system mode, 40 pixels to the right.
    system.mode = kSystemOutlineRender;
    system.start.x += 40;
    system.end.x += 40;
    XDrawLine(sheet, system);
    // Whiskers fanning both ways from one root, on a frame that doesn't twitch.
    XTPoint<int> root(50, 175);
    for (int i = 0; i < 7; ++i) {
        double radians = -0.6 + i * 0.2;
        WhiskerRenderBlock whisker;
        // The frame number is fixed, since a whisker that moved from run to run could not match a
        // stored picture.
        whisker.frameCounter = 1;
        whisker.start = root;
        // The fan is flattened, 45 pixels across but 30 down, and spreads evenly from -0.6 to 0.6
        // radians around the horizontal.
        whisker.end = XTPoint<int>(root.x + static_cast<int>(std::cos(radians) * 45),
                                   root.y + static_cast<int>(std::sin(radians) * 30));
        whisker.colour = i % 2 ? kBlack : 24;
        XDrawWhiskerLine(sheet, whisker);
        // Mirrors the tip about the root: with the root at x = 50, a tip at 95 goes to 5.
        whisker.end.x = 2 * root.x - whisker.end.x;
        XDrawWhiskerLine(sheet, whisker);
    }
    // The two curves climb in opposite directions, this one to the left and the next to the right.
    XDrawCurveHack(sheet, XTPoint<int>(300, 196), XTPoint<int>(140, 150), kBlack);
    XDrawCurveHack(sheet, XTPoint<int>(310, 196), XTPoint<int>(336, 160), 84);
    EXPECT_TRUE(MatchesGolden(sheet, "lines_whiskers"));
}
