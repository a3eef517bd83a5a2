/*
 * Builds textures from small pictures written for each test and checks their pixels, their sharing
 * and their use in circle drawing. Textures of equal name and size refer to one counted set of
 * tiles, which crops the picture, repeats it over the requested size and makes recoloured copies
 * by shade. Setting a render block's texture picks the recolouring and the colour offset, and the
 * circle fill then reads a window of the texture. Pixel access locks memory, so a successful
 * GetBits is paired with a CloseBits.
 */
#include "engine/XApex.h"
#include "engine/XCircle.h"
#include "engine/XMemory.h"
#include "engine/Xtexture.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kCrop = 250;

class Textures : public PaletteWorld {
protected:
    // A picture framed by a one-pixel border of the crop index.
    void WriteFramed(const std::string& path, int width, int height, int (*pixel)(int, int)) {
        // The frame takes up coordinate 0 and the last one on both axes, so the callback's (0, 0)
        // lands at (1, 1) of the written picture.
        WriteProgramPicture(path, width + 2, height + 2, [&](int x, int y) {
            bool border = x == 0 || y == 0 || x == width + 1 || y == height + 1;
            return border ? kCrop : pixel(x - 1, y - 1);
        });
    }
    // The texture's pixel at column x of its screen row y (rows are stored as the ports
    // store theirs).
    static int Texel(XTexture& texture, int x, int y) {
        int height = texture.GetBounds().Height();
        // In a bottom-up port of height 10, screen row 0 is stored as row 9. The value is copied
        // out before CloseBits gives up the lock on the pixels.
        int row = XDrawPort::IsTopDown() ? y : height - 1 - y;
        unsigned char value = texture.GetBits()[row * texture.GetRowBytes() + x];
        texture.CloseBits();
        return value;
    }
    static ErrorType Raised(XTexture& texture) {
        try {
            texture.GetBits();
            texture.CloseBits();
        } catch (ErrorType error) {
            // The raised error is also kept in shared state, so it is reset here to keep an
            // expected failure from reaching later checks.
            XApex::theirError = ErrNone;
            return error;
        }
        return ErrNone;
    }
};

// Shades 0 to 9 of group 0 in a diagonal ramp.
int Ramp(int x, int y) {
    return 10 + (x + 2 * y) % 10;
}

} // namespace

TEST_F(Textures, EqualSpecsShareOneTiledFilmstrip) {
    int before = XTexture::GetNumTiledFilmstrips();
    {
        XTexture a("\\Art\\Tex\\Fur.bmp", 64, 64);
        XTexture sameInOtherCase("\\ART\\tex\\fur.BMP", 64, 64);
        XTexture otherSize("\\Art\\Tex\\Fur.bmp", 64, 32);
        XTexture loner("\\Art\\Tex\\Fur.bmp", 64, 64, true);
        XTexture afterLoner("\\Art\\Tex\\Fur.bmp", 64, 64);
        XTexture copy(loner);
        EXPECT_EQ(a.GetTiledFilmstrip(), sameInOtherCase.GetTiledFilmstrip());
        EXPECT_EQ(a.GetTiledFilmstrip(), afterLoner.GetTiledFilmstrip());
        EXPECT_NE(a.GetTiledFilmstrip(), otherSize.GetTiledFilmstrip());
        EXPECT_NE(a.GetTiledFilmstrip(), loner.GetTiledFilmstrip());
        EXPECT_EQ(copy.GetTiledFilmstrip(), loner.GetTiledFilmstrip());
        EXPECT_EQ(a.GetTiledFilmstrip()->GetUseCount(), 3);
        EXPECT_EQ(loner.GetTiledFilmstrip()->GetUseCount(), 2);
        // Three sets for six textures: one shared by a, sameInOtherCase and afterLoner, one for
        // otherSize, and one for loner and its copy. Counts are taken relative to the start
        // because the list is shared by all textures.
        EXPECT_EQ(XTexture::GetNumTiledFilmstrips(), before + 3);
        EXPECT_TRUE(a.CantMatch(loner));
        EXPECT_FALSE(a.CantMatch(afterLoner));
    }
    EXPECT_EQ(XTexture::GetNumTiledFilmstrips(), before);
}

TEST_F(Textures, ManyTexturesGrowTheSlotListWithoutMovingAny) {
    int before = XTexture::GetNumTiledFilmstrips();
    std::vector<std::unique_ptr<XTexture>> textures;
    for (int i = 0; i < 45; ++i)
        textures.push_back(std::make_unique<XTexture>("\\Art\\Tex\\Fur.bmp", 8 + i, 8));
    EXPECT_EQ(XTexture::GetNumTiledFilmstrips(), before + 45);
    XTexture again("\\Art\\Tex\\Fur.bmp", 8, 8);
    EXPECT_EQ(again.GetTiledFilmstrip(), textures[0]->GetTiledFilmstrip());
    EXPECT_EQ(again.GetTiledFilmstrip()->GetSpecBounds().right, 8);
    // Drops the only user of the 11-pixel-wide set, so adding the 300-wide one leaves the total at
    // 45. The texture named again adds nothing, as it shares the first set.
    textures[3].reset();
    XTexture fresh("\\Art\\Tex\\Fur.bmp", 300, 8);
    EXPECT_EQ(XTexture::GetNumTiledFilmstrips(), before + 45);
}

TEST_F(Textures, PicturesAreCroppedAndTiledFromTheTopLeft) {
    // Each of the 24 cells has its own index, 20 to 43, so a shifted or swapped tile shows up.
    // Texel (7, 5) repeats cell (1, 1) and must be 27.
    WriteFramed("Art/Tex/Cells.bmp", 6, 4, [](int x, int y) { return 20 + x + 6 * y; });
    XTexture texture("\\Art\\Tex\\Cells.bmp", 24, 10);
    ASSERT_TRUE(texture.VerifyActualLoad());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(Texel(texture, x, y), 20 + x % 6 + 6 * (y % 4)) << x << "," << y;
    // Four pictures fit across exactly: half of them; down they don't: half the height.
    EXPECT_EQ(texture.GetXTileDist(), 12);
    EXPECT_EQ(texture.GetYTileDist(), 5);
}

TEST_F(Textures, RemapsRecolourRampTexelsOnly) {
    static const int kTexels[] = {5, 13, 45, 149, 150, 253};
    WriteFramed("Art/Tex/Mixed.bmp", 6, 1, [](int x, int) { return kTexels[x]; });
    struct Case {
        bool single;
        int colour;
        int offset;
        int expected[6];
    };
    const Case cases[] = {
        // Shade 4 shows the texture's own shades, in the colour's group by the offset.
        {true, 14, 0, {5, 13, 15, 19, 150, 253}},
        {true, 24, 10, {5, 13, 15, 19, 150, 253}},
        {true, 17, 0, {5, 15, 16, 19, 150, 253}},
        {true, 140, 130, {5, 12, 13, 15, 150, 253}},
        // Multi-colour texels keep their group and change shade only.
        {false, 17, 0, {5, 17, 47, 149, 150, 253}},
        {false, 10, 0, {5, 11, 41, 142, 150, 253}},
    };
    XTexture texture("\\Art\\Tex\\Mixed.bmp", 6, 1);
    // Indices 10 to 149 are ramps of ten shades; 5, 150 and 253 lie outside and must pass
    // unchanged. In single colour, texel 45 loses its group and becomes 15 at shade 4, and colour
    // 24 adds its group through the offset of 10, giving 25 when drawn. In multi-colour, shade 7
    // turns 45 into 47. The recolouring belongs to the texture, so its texels are read before the
    // next case replaces it.
    for (const Case& c : cases) {
        CircleRenderBlock block(kSoftwareRender);
        block.colour = c.colour;
        ASSERT_TRUE(XTexture::SetTextureOffsetAndRemap(block, &texture, c.single));
        EXPECT_EQ(block.texture, &texture);
        EXPECT_EQ(block.textureOffset, c.offset) << c.colour;
        EXPECT_EQ(texture.GetShade(), c.colour % 10);
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Texel(texture, x, 0), c.expected[x])
                << "colour " << c.colour << (c.single ? " single" : " multi") << " texel "
                << kTexels[x];
    }
}

TEST_F(Textures, ColoursOutsideTheRampsLeaveBlocksUntextured) {
    XTexture texture("\\Art\\Tex\\Fur.bmp", 16, 16);
    for (int colour : {9, 150, 244, -1}) {
        CircleRenderBlock block(kSoftwareRender);
        block.colour = colour;
        // The block starts with a texture and an offset, so the checks below prove that a refused
        // colour clears them and doesn't just leave them empty.
        block.texture = &texture;
        block.textureOffset = 30;
        EXPECT_FALSE(XTexture::SetTextureOffsetAndRemap(block, &texture, true)) << colour;
        EXPECT_EQ(block.texture, nullptr);
        EXPECT_EQ(block.textureOffset, 0);
    }
    EXPECT_EQ(texture.GetRemapType(), kNoRemap);
    CircleRenderBlock block(kSoftwareRender);
    block.colour = 44;
    // Colour 44 is a valid ramp colour, so it is the null texture alone that makes this call fail.
    EXPECT_FALSE(XTexture::SetTextureOffsetAndRemap(block, nullptr, true));
}

TEST_F(Textures, TexturedCirclesShowTheCentredWindowUpright) {
    WriteFramed("Art/Tex/Ramp.bmp", 10, 10, Ramp);
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 40, 40);
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 30, 30), 8, true, true, false);
    CircleRenderBlock block(kSoftwareRender);
    block.rect = XTRect<int>(2, 3, 23, 24); // diameter 20
    block.colour = 24;
    ASSERT_TRUE(XTexture::SetTextureOffsetAndRemap(block, &texture, true));
    ASSERT_TRUE(XFillCircleEx(port, block));
    // The window of 20 sits at (10, 10) of the 40-pixel texture, the texture's group-0
    // shades move to group 1.
    int drawn = 0;
    for (int y = 3; y < 23; ++y)
        for (int x = 2; x < 22; ++x) {
            // Index 0 is the untouched background; the textured pixels run from 20 to 29, so none
            // is mistaken for it. The window starts at (40 - 20) / 2 = 10, and the circle's corner
            // (2, 3) stands for texel (10, 10).
            int pixel = At(port, x, y);
            if (pixel == 0)
                continue;
            ++drawn;
            EXPECT_EQ(pixel, Ramp(10 + x - 2, 10 + y - 3) + 10) << x << "," << y;
        }
    // A circle of diameter 20 covers about 314 pixels. Without this floor the test would pass even
    // if nothing had been drawn.
    EXPECT_GT(drawn, 250);
}

TEST_F(Textures, TexturesSmallerThanTheCircleAreLeftOut) {
    WriteFramed("Art/Tex/Ramp.bmp", 10, 10, Ramp);
    // 16 pixels can't fill the window of 20 that this circle needs, so the fill still succeeds but
    // uses the plain colour 24.
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 16, 16);
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 30, 30), 8, true, true, false);
    CircleRenderBlock block(kSoftwareRender);
    block.rect = XTRect<int>(0, 0, 21, 21);
    block.colour = 24;
    XTexture::SetTextureOffsetAndRemap(block, &texture, true);
    ASSERT_TRUE(XFillCircleEx(port, block));
    EXPECT_EQ(At(port, 10, 10), 24);
    EXPECT_EQ(At(port, 3, 10), 24);
}

TEST_F(Textures, ScrolledWindowsWrapByTheTileDistance) {
    WriteFramed("Art/Tex/Ramp.bmp", 16, 16, [](int x, int y) { return 10 + (x + y) % 10; });
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 64, 64);
    ASSERT_TRUE(texture.VerifyActualLoad());
    ASSERT_EQ(texture.GetXTileDist(), 32);
    struct Case {
        int scroll[2];
        int expected[2];
    };
    // A circle of diameter 20 reads a window of 20 centred at 22: x 200 puts it at 53,
    // past the edge, and back by 32 to 21; y -300 puts it at -24, and on by 32 to 8.
    const Case cases[] = {
        {{200, -300}, {-6, -89}},
        {{128, 0}, {128, 0}}, // 42 fits: nothing is written back
        {{0, 0}, {0, 0}},
    };
    // The numbers fit a shift of scroll * diameter / 128, cut toward zero: 200 gives 31, and 22 +
    // 31 = 53, while the last start that fits is 64 - 20 = 44. After wrapping to 21, the shift of
    // -1 is turned back into -1 * 128 / 20 = -6. For y, -300 gives -46 and a start of -24; wrapped
    // to 8, the shift of -14 becomes -89.
    for (const Case& c : cases) {
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 22, 22), 8, true, true, false);
        // The block holds a pointer to this array and the fill may write to it, so each case works
        // on its own copy.
        int scroll[2] = {c.scroll[0], c.scroll[1]};
        CircleRenderBlock block(kSoftwareRender);
        block.rect = XTRect<int>(0, 0, 21, 21);
        block.colour = 14;
        block.textureScroll = scroll;
        XTexture::SetTextureOffsetAndRemap(block, &texture, true);
        ASSERT_TRUE(XFillCircleEx(port, block));
        EXPECT_EQ(scroll[0], c.expected[0]) << c.scroll[0];
        EXPECT_EQ(scroll[1], c.expected[1]) << c.scroll[1];
    }
}

TEST_F(Textures, PicturesThatCantBeReadFailToLoad) {
    WriteFramed("Art/Tex/Ramp.bmp", 10, 10, Ramp);
    // With nothing but the crop index, no picture is left after cropping, which counts as corrupt
    // data.
    WriteProgramPicture("Art/Tex/Border.bmp", 6, 6, [](int, int) { return kCrop; });
    world.WriteProgramFile("Art/Tex/Junk.bmp", "BM this is no picture at all");
    struct Case {
        const char* name;
        int width, height;
        ErrorType error;
    };
    const Case cases[] = {
        {"\\Art\\Tex\\Missing.bmp", 16, 16, ErrAssetNotFound},
        {"\\Art\\Tex\\Junk.bmp", 16, 16, ErrReadingFile}, // not a picture: error 8
        {"\\Art\\Tex\\Border.bmp", 16, 16, ErrDataCorruption},
        {"\\Art\\Tex\\Ramp.bmp", 0, 16, ErrDataCorruption},
        {"\\Art\\Tex\\Ramp.bmp", 16, -3, ErrDataCorruption},
        {"\\Art\\Tex\\Ramp.bmp", 5000, 16, ErrDataCorruption},
        {"\\Art\\Tex\\Ramp.bmp", 16, 16, ErrNone},
    };
    for (const Case& c : cases) {
        XTexture texture(c.name, c.width, c.height);
        // Cleared first so that an error from the previous case can't satisfy the check.
        // VerifyActualLoad reports failure by its result and leaves the error here, whereas
        // GetBits throws it.
        XApex::lastClearedError = ErrNone;
        EXPECT_EQ(texture.VerifyActualLoad(), c.error == ErrNone) << c.name << " " << c.width;
        if (c.error != ErrNone) {
            EXPECT_EQ(XApex::lastClearedError, c.error) << c.name << " " << c.width;
        }
        EXPECT_EQ(Raised(texture), c.error) << c.name << " " << c.width;
    }
}

TEST_F(Textures, PurgedPixelsAreMadeAgain) {
    WriteFramed("Art/Tex/Ramp.bmp", 10, 10, Ramp);
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 20, 20);
    CircleRenderBlock block(kSoftwareRender);
    block.colour = 27;
    XTexture::SetTextureOffsetAndRemap(block, &texture, true);
    // Both GetBits calls take a lock and must give the same address for the range to be valid,
    // hence the two CloseBits calls after it.
    std::vector<unsigned char> first(texture.GetBits(), texture.GetBits() + 20 * 20);
    texture.CloseBits();
    texture.CloseBits();
    TiledFilmstrip* tiles = texture.GetTiledFilmstrip();
    tiles->GetBaseMemory()->Purge();
    // Slot 7 is the single-colour copy for shade 7 of colour 27. The base is purged as well, so
    // the copy can't simply be rebuilt from tiles still in memory.
    tiles->GetRemapMemory(7)->Purge();
    std::vector<unsigned char> again(texture.GetBits(), texture.GetBits() + 20 * 20);
    texture.CloseBits();
    texture.CloseBits();
    EXPECT_EQ(first, again);
    EXPECT_FALSE(tiles->GetBaseMemory()->IsLocked());
    EXPECT_FALSE(tiles->GetRemapMemory(7)->IsLocked());
}

TEST_F(Textures, ACopyThatCantBeMadeIsDropped) {
    WriteFramed("Art/Tex/Ramp.bmp", 10, 10, Ramp);
    XTexture texture("\\Art\\Tex\\Ramp.bmp", 20, 20);
    ASSERT_TRUE(texture.VerifyActualLoad());
    // With the base pixels gone, the recoloured copy can't be made without reading the picture
    // again, and the rename below makes that reading fail.
    texture.GetTiledFilmstrip()->GetBaseMemory()->Purge();
    std::filesystem::rename(world.Roots().program / "Art/Tex/Ramp.bmp",
                            world.Roots().program / "Art/Tex/Gone.bmp");
    // Path lookups are remembered, so they are dropped after each rename; otherwise the old
    // location could still be used.
    platform::ForgetMappedPaths();
    CircleRenderBlock block(kSoftwareRender);
    block.colour = 33;
    XTexture::SetTextureOffsetAndRemap(block, &texture, false);
    EXPECT_EQ(Raised(texture), ErrAssetNotFound);
    // Multi-colour copies sit ten slots after the single-colour ones, so shade 3 of colour 33 is
    // slot 13. It must be null after the failure, so that the next GetBits tries again.
    EXPECT_EQ(texture.GetTiledFilmstrip()->GetRemapMemory(10 + 3), nullptr);
    // Back again, the copy is made: the failure left nothing half done.
    std::filesystem::rename(world.Roots().program / "Art/Tex/Gone.bmp",
                            world.Roots().program / "Art/Tex/Ramp.bmp");
    platform::ForgetMappedPaths();
    EXPECT_EQ(Raised(texture), ErrNone);
    EXPECT_NE(texture.GetTiledFilmstrip()->GetRemapMemory(10 + 3), nullptr);
}
