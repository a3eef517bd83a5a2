#include "creature/XGloobs.h"
#include "engine/PetSavedColorInfo.h"
#include "engine/Xtexture.h"
#include "tests/creature/ModelTextTest.h"

#include <string>

using namespace modeltext;

namespace {

// A model of ten base spheres without frame data.
class TenSpheres : public XGloobs {
public:
    TenSpheres() : XGloobs(nullptr) { itsNumGloobs = 10; }
};

// Spheres 0-3 are group 1 in colour 33 (palette group 2, shade 3); 4-8 group 2 in colour 5
// (outside the palette groups); 9 group 3. Sphere 0 has a coloured texture (slot 1),
// sphere 4 a single-colour one (slot 0). The eyelids belong to group 2.
class ColorChanges : public ModelTexts {
protected:
    void Load(bool defaultSingleColor = true) {
        world.WriteProgramFile("Art/Fur.bmp", SmallBmp());
        std::string text = std::string("[Texture List]\n\\Art\\Fur.bmp ") +
                           (defaultSingleColor ? "1" : "0") +
                           " 16 16\n\\Art\\Fur.bmp 0 32 32\n\n"
                           "[256 Eyelid Color]\n40 2\n\n"
                           "[Gloobs Info]\n";
        for (int i = 0; i < 10; ++i) {
            const int color = i < 4 ? 33 : i < 9 ? 5 : 70;
            const int group = i < 4 ? 1 : i < 9 ? 2 : 3;
            const int texture = i == 0 ? 1 : i == 4 ? 0 : -1;
            text += std::to_string(color) + " 244 0 0 2 0 " + std::to_string(group) + " " +
                    std::to_string(texture) + "\n";
        }
        const std::string path = Write("KboFiles/Pup/Colors.crd", text);
        frames = std::make_unique<FrameCount>(10);
        model.LoadCordixFile(path.c_str(), frames.get(), 7);
        gloobs.SetMainCordix(&model);
        gloobs.LoadTextures();
    }

    int ColorOf(int ball) const { return model.Look().ballColor[ball]; }
    std::string TextureOf(int ball) const {
        const XTexture* texture = gloobs.GetBallTexture(ball);
        if (!texture)
            return "none";
        return std::to_string(texture->GetBounds().Width()) +
               (gloobs.GetBallSingleColor(ball) ? " single" : " coloured");
    }

    std::unique_ptr<FrameCount> frames;
    Cordix model{nullptr};
    TenSpheres gloobs;
};

} // namespace

TEST_F(ColorChanges, PaintingSpheresAndGroupsAndRestoring) {
    Load();
    EXPECT_EQ(TextureOf(0), "32 coloured");
    EXPECT_EQ(TextureOf(4), "16 single");
    EXPECT_EQ(TextureOf(1), "none");

    // A sphere takes the new group at its own shade; its coloured texture gives way to the
    // single-colour default.
    gloobs.SetIndivBallColor(0, 5);
    EXPECT_EQ(ColorOf(0), 10 + 5 * 10 + 3);
    EXPECT_EQ(gloobs.GetBallColorChanged(0), 1);
    EXPECT_EQ(TextureOf(0), "16 single");
    gloobs.SetIndivBallIndex(0, -1);
    EXPECT_EQ(ColorOf(0), 33);
    EXPECT_EQ(gloobs.GetBallColorChanged(0), 0);
    EXPECT_EQ(TextureOf(0), "32 coloured");

    // A colour outside the palette groups takes shade 2; the eyelids follow their group.
    gloobs.SetGroupColor(2, 7);
    for (int ball = 4; ball < 9; ++ball)
        EXPECT_EQ(ColorOf(ball), 10 + 7 * 10 + 2) << ball;
    EXPECT_EQ(gloobs.GetGroupColorIndex(2), 82);
    EXPECT_EQ(model.Look().eyelidColor, 82);
    EXPECT_EQ(ColorOf(3), 33);
    EXPECT_EQ(TextureOf(4), "16 single"); // a single-colour texture stays

    gloobs.SetGroupBallIndex(9, 120);
    EXPECT_EQ(ColorOf(9), 120);
    EXPECT_EQ(gloobs.GetGroupColorIndex(3), 120);
    gloobs.SetGroupColor(-1, 3); // no group: nothing
    gloobs.SetGroupColor(2, -1);
    EXPECT_EQ(ColorOf(4), 5);
    EXPECT_EQ(model.Look().eyelidColor, 40);
    EXPECT_EQ(gloobs.GetBallColorChanged(4), 0);

    gloobs.SetIndivBallIndex(2, 99);
    gloobs.RestoreGloobsColor();
    EXPECT_EQ(ColorOf(2), 33);
    EXPECT_EQ(ColorOf(9), 70);
    EXPECT_EQ(gloobs.GetGroupColorIndex(3), -1);
}

TEST_F(ColorChanges, AColouredTextureWithoutASingleColourDefaultIsDropped) {
    Load(false);
    gloobs.SetIndivBallIndex(0, 50);
    EXPECT_EQ(TextureOf(0), "none");
}

TEST_F(ColorChanges, SavedChangesComeBackAfterARebuild) {
    Load();
    gloobs.SetGroupColor(1, 4);
    gloobs.SetIndivBallIndex(9, 121);
    PetSavedColorInfo saved;
    gloobs.SaveChangedColors(saved);
    EXPECT_EQ(saved.valid, 1);
    EXPECT_EQ(saved.imported, 0);

    gloobs.RestoreGloobsColor();
    gloobs.LoadChangedColors(saved);
    for (int ball = 0; ball < 4; ++ball)
        EXPECT_EQ(ColorOf(ball), 10 + 4 * 10 + 3) << ball;
    EXPECT_EQ(ColorOf(9), 121);
    EXPECT_EQ(gloobs.GetGroupColorIndex(1), 52);
    EXPECT_EQ(TextureOf(0), "16 single"); // recoloured: the coloured texture gives way again

    PetSavedColorInfo none;
    gloobs.LoadChangedColors(none); // not valid: the model's own colours
    EXPECT_EQ(ColorOf(0), 33);
    EXPECT_EQ(TextureOf(0), "32 coloured");
}

TEST_F(ColorChanges, AStoredRecordOnlyGivesPaletteColours) {
    Load();
    PetSavedColorInfo stored;
    gloobs.SaveChangedColors(stored);
    stored.changed[1] = 1;
    stored.ballColor[1] = 300;
    stored.changed[2] = 1;
    stored.ballColor[2] = -7;
    stored.changed[3] = 1;
    stored.ballColor[3] = 90;
    stored.groupIndex[4] = 1000;
    stored.eyelidColor = 256;
    TraceLines trace;
    gloobs.LoadChangedColors(stored);
    EXPECT_EQ(ColorOf(1), 33);
    EXPECT_EQ(ColorOf(2), 33);
    EXPECT_EQ(gloobs.GetBallColorChanged(1), 0);
    EXPECT_EQ(ColorOf(3), 90);
    EXPECT_EQ(gloobs.GetBallColorChanged(3), 1);
    EXPECT_EQ(gloobs.GetGroupColorIndex(4), -1);
    EXPECT_EQ(model.Look().eyelidColor, 40);
    EXPECT_TRUE(trace.Has("no palette colours"));
}

// Group 2 has five spheres (4-8): two painted spheres are 40 percent, one is 20.
TEST_F(ColorChanges, AnEarlierEditionsColoursRecolourAGroupOnlyWhenEnoughOfItWasPainted) {
    struct Case {
        std::vector<int> painted;
        int expectedColor4; // the first sphere of group 2
        int expectedColor8;
        int expectedEyelid; // the eyelids belong to group 2 as well
    };
    const Case cases[] = {
        // The whole group, at shade 2 as its own colour is outside the palette groups.
        {{5, 6}, 10 + 9 * 10 + 2, 10 + 9 * 10 + 2, 10 + 9 * 10 + 2},
        {{5}, 5, 5, 41}, // not enough: nothing recoloured
    };
    for (const Case& c : cases) {
        Load();
        int colors[10];
        std::fill(std::begin(colors), std::end(colors), -1);
        for (int ball : c.painted)
            colors[ball] = 10 + 9 * 10 + 6; // palette group 9
        PetSavedColorInfo old;
        old.ImportKiboIColor(41, colors, 10);
        EXPECT_EQ(old.imported, 1);
        gloobs.LoadChangedColors(old);
        EXPECT_EQ(ColorOf(4), c.expectedColor4) << c.painted.size();
        EXPECT_EQ(ColorOf(8), c.expectedColor8) << c.painted.size();
        EXPECT_EQ(gloobs.GetBallColorChanged(c.painted[0]), 1);
        EXPECT_EQ(model.Look().eyelidColor, c.expectedEyelid);
    }
}
