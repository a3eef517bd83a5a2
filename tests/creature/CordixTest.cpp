/*
 * Exercises the loader that turns a breed text, and the master text it may name, into the look,
 * growth, texture, tail and head shot data of a model. Most tests pass a few sections to Load and
 * compare the resulting tables with exact values, covering defaults, column order, colour
 * remapping, overrides and limits. Sphere numbers tie the sections together: base spheres come
 * first and added ones follow, so the meaning of a number depends on the base count given to Load.
 * The last test checks the cached geometry of a paint spot by itself.
 */
#include "creature/Cordix.h"

#include "creature/XTailCordix.h"
#include "tests/creature/ModelTextTest.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace modeltext;

namespace {

// The model holds a pointer to the frame data without owning it. Members are destroyed in reverse
// order, so frames must stay declared before model to outlive it.
class Parser : public ModelTexts {
protected:
    // Loads text as the breed text "\KboFiles\Pup\Test.crd".
    void Load(const std::string& text, int spheres = 20, unsigned seed = 7) {
        std::string path = Write("KboFiles/Pup/Test.crd", text);
        // A negative count loads without frame data, and the model then doesn't know how many base
        // spheres there are. With the usual 20, base spheres are 0 to 19 and the first added
        // sphere is 20.
        if (spheres >= 0) {
            frames = std::make_unique<FrameCount>(spheres);
            model.LoadCordixFile(path.c_str(), frames.get(), seed);
        } else {
            model.LoadCordixFile(path.c_str(), nullptr, seed);
        }
    }

    const CordixLook& look() const { return model.Look(); }
    const CordixGrowth& growth() const { return model.Growth(); }

    std::unique_ptr<FrameCount> frames;
    Cordix model{nullptr};
};

// The values are picked so that inheritance can be seen: spheres 7 and 8, where the whiskers end,
// have colours of their own, the first move leaves out its reference, and the thickness of 50
// differs from the default of 100.
const char kMaster[] = "; the species master\n"
                       "[Breed Name]\nPup\n\n"
                       "[Default Scales]\n100\n130\n\n"
                       "[Move]\n3 1 2 3\n4 0 5 0 2\n\n"
                       "[Key Balls]\n0\n1\n2\n\n"
                       "[Gloobs Info]\n35\n35\n35\n35\n35\n35\n35\n36\n37\n\n"
                       "[Whiskers]\n2 7\n2 8\n\n"
                       "[Default Cordix Thickness]\n50\n\n"
                       "[Cordix]\n0 1\n\n"
                       "[Paint Gloobs]\n10 30 0 0 1 120\n10 20 1 0 0 121\n\n"
                       "[Tail Info]\n2 40 3 0 15 2\nneutral 0 10 -20\n";

} // namespace

TEST_F(Parser, EverySectionHasItsDefault) {
    // One section is enough to count as loaded, and the others fall back to their defaults. Since
    // the loaded 3 differs from the default 0, the reset further down can be told from no reset at
    // all.
    Load("[Vocal Type]\n3\n");
    EXPECT_TRUE(model.IsLoaded());
    EXPECT_EQ(model.GetNumGloobs(), 20);
    EXPECT_EQ(look().values.vocalType, 3);
    EXPECT_EQ(look().values.skeletonType, -1);
    EXPECT_EQ(look().values.drawCordixBeforeGloobs, 1);
    EXPECT_EQ(look().values.species, 0);
    EXPECT_STREQ(look().breedName, "");
    EXPECT_STREQ(growth().soundsPath, "sounds");
    // The rows pair up integers just for comparing, at times from two different arrays, as with
    // eyes[0] and irises[1]. A row here and its row in the expected table must stay at the same
    // index.
    const int pairs[][2] = {
        {look().tongueBalls[0], look().tongueBalls[1]},
        {look().headRotationLimits[0], look().headRotationLimits[1]},
        {look().headTiltLimits[0], look().headTiltLimits[1]},
        {look().eyes[0], look().irises[1]},
        {look().eyelidColor, look().eyelidColorGroup},
        {growth().extensions.earExtension, growth().extensions.bodyExtension},
        {growth().extensions.headEnlargement[0], growth().extensions.headEnlargement[1]},
        {growth().extensions.feetEnlargement[0], growth().extensions.legExtension[1]},
        {growth().extensions.defaultScales[0], growth().extensions.defaultScales[1]}};
    const int expected[][2] = {{-1, -1}, {-80, 80}, {-75, 75}, {-1, -1},  {244, -1},
                               {100, 0}, {100, 0},  {100, 0},  {100, 130}};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        EXPECT_EQ(pairs[i][0], expected[i][0]) << i;
        EXPECT_EQ(pairs[i][1], expected[i][1]) << i;
    }
    for (int key : look().keyBalls)
        EXPECT_EQ(key, -1);
    EXPECT_FALSE(look().tongueFlag);
    // With 20 base spheres these are the last base sphere, the first number an added sphere would
    // get and the last entry of the 142. Defaults must fill the whole table and not stop at the
    // spheres in use.
    for (int ball : {0, 19, 20, 141}) {
        EXPECT_EQ(look().ballColor[ball], 248);
        EXPECT_EQ(look().parsedBallColor[ball], 248);
        EXPECT_EQ(look().outlineColor[ball], 244);
        EXPECT_EQ(look().outlineType[ball], 2);
        EXPECT_EQ(look().colorGroup[ball], 0);
        EXPECT_EQ(growth().fuzz[ball], 1);
        EXPECT_EQ(growth().sizeDifference[ball], 0);
        EXPECT_EQ(model.GetTextureInfo(ball).textureIndex, -1);
        EXPECT_EQ(model.GetTextureInfo(ball).rotate, 1);
        EXPECT_FALSE(look().omitted[ball]);
    }
    for (const BrainFactor& factor : growth().factors) {
        EXPECT_EQ(factor.center, 50);
        EXPECT_EQ(factor.defaultValue, 15);
        EXPECT_EQ(factor.rate, 10);
        EXPECT_EQ(factor.movementType, 1);
        EXPECT_EQ(factor.weight, 1);
    }
    EXPECT_EQ(growth().moveCount + growth().addCount + growth().projectCount + look().lineCount, 0);
    // An unused whisker starts and ends on the same sphere.
    EXPECT_EQ(look().whiskers[0].start, look().whiskers[0].end);
    EXPECT_EQ(model.GetTail(), nullptr);
    EXPECT_EQ(model.GetTexture(0).texture, nullptr);
    EXPECT_EQ(model.GetHeadShot().anchorBall, BallState::kNoAnchor);
    EXPECT_TRUE(model.HasAdditionalFrames());

    // Defaults again keep the frame data and its sphere count.
    model.SetDefaults();
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_EQ(look().values.vocalType, 0);
    EXPECT_EQ(model.GetGloobs(), frames.get());
    EXPECT_EQ(model.GetNumGloobs(), 20);
    Load("[Vocal Type]\n3\n", -1);
    EXPECT_EQ(model.GetNumGloobs(), -1); // no frame data
}

TEST_F(Parser, TheMasterIsReadFirstAndEachBreedSectionReplacesIt) {
    Write("KboFiles/Pup/Pup.crd", kMaster);

    // A breed of only its master and new scales is the master with the new scales.
    Load("[Default Cordix File]\n\\KboFiles\\Pup\\Pup.crd\n\n[Default Scales]\n80\n110\n");
    // The name comes from the master alone, while the scales come from both texts and end as 80
    // and 110 instead of the master's 100 and 130.
    EXPECT_STREQ(look().breedName, "Pup");
    EXPECT_EQ(growth().extensions.defaultScales[0], 80);
    EXPECT_EQ(growth().extensions.defaultScales[1], 110);
    ASSERT_EQ(growth().moveCount, 2);
    EXPECT_EQ(growth().moves[1].ball, 4);
    EXPECT_EQ(growth().moves[1].dy, 5);
    EXPECT_EQ(growth().moves[1].reference, 2);
    EXPECT_EQ(growth().moves[0].reference, 3); // the sphere itself unless given
    EXPECT_EQ(look().keyBalls[2], 2);
    EXPECT_EQ(model.GetTextureInfo(10).spots.size(), 2u);
    EXPECT_EQ(look().lines[0].startThickness, 50);
    ASSERT_NE(model.GetTail(), nullptr);
    // The model is the only holder of the tail, so nothing from reading the master keeps a second
    // reference.
    EXPECT_EQ(model.GetTail()->GetUseCount(), 1);

    // A breed's own sections replace the master's whole.
    Load("[Default Cordix File]\n\\KboFiles\\Pup\\Pup.crd\n\n"
         "[Move]\n5 1 1 1\n\n"
         "[Color Info Override]\n7 120\n8 121\n\n"
         "[Cordix]\n0 2\n\n"
         "[Paint Gloobs]\n9 10 1 0 0\n9 11 0 1 0\n9 12 0 0 1\n\n"
         "[Tail Info]\n");
    ASSERT_EQ(growth().moveCount, 1);
    EXPECT_EQ(growth().moves[0].ball, 5);
    EXPECT_EQ(look().lines[0].end, 2);
    // The thickness of the master's text counts only for the master's lines.
    EXPECT_EQ(look().lines[0].startThickness, 100);
    EXPECT_EQ(model.GetTextureInfo(9).spots.size(), 3u);
    EXPECT_EQ(model.GetTextureInfo(9).spots[2].diameterPercent, 12);
    // The master painted sphere 10 and the breed paints only sphere 9. Replacement works by
    // section and not by sphere, so the master's two spots are gone.
    EXPECT_TRUE(model.GetTextureInfo(10).spots.empty());
    // The master's whiskers take the breed's colours of their end spheres.
    EXPECT_EQ(look().whiskers[0].color, 120);
    EXPECT_EQ(look().whiskers[1].color, 121);
    EXPECT_EQ(look().parsedBallColor[7], 120);
    // An empty [Tail Info] lets the master's tail go.
    EXPECT_EQ(model.GetTail(), nullptr);
}

TEST_F(Parser, AlternativesChooseTogetherInTheMasterAndTheBreed) {
    // The name uses a lettered block and the species a plain one. The breed's [Sounds] block has
    // the same letter in upper case, so the name and the sounds must both take label 2 or both
    // take label 1.
    Write("KboFiles/Pup/Pup.crd", "[Breed Name]\n#2.m\nTwo\n#1\nOne\n##\n\n"
                                  "[Species]\n#3\n3\n#2\n2\n#1\n1\n##\n");
    int seen[2] = {0, 0};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Load("[Default Cordix File]\n\\KboFiles\\Pup\\Pup.crd\n\n"
             "[Sounds]\n#2.M\ntwo.txt\n#1\none.txt\n##\n",
             20, seed);
        bool two = std::string(look().breedName) == "Two";
        EXPECT_EQ(std::string(growth().soundsPath), two ? "two.txt" : "one.txt") << seed;
        ++seen[two];
        // The master resolves its plain blocks with the breed's seed.
        int species = look().values.species;
        // Loaded directly with the same seed, the master must choose the same species as when it
        // was read through the breed.
        Cordix master(nullptr);
        master.LoadCordixFile("\\KboFiles\\Pup\\Pup.crd", nullptr, seed);
        EXPECT_EQ(master.Look().values.species, species) << seed;
        EXPECT_EQ(model.GetRandSeed(), seed);
    }
    // Both outcomes must turn up among the eight seeds, or the comparison in the loop would prove
    // nothing about choosing together.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    Load("[Species]\n2\n", 20, 0);
    // A seed of 0 asks for a fresh one, and the model reports the seed really used.
    EXPECT_NE(model.GetRandSeed(), 0u);
}

TEST_F(Parser, ColoursAreRemappedOnRead) {
    // Four colours are replaced as they are read: 0 becomes 244, 255 becomes 245, 8 becomes 248
    // and 9 becomes 7. Others, such as 35 and 36, stay. Each section below feeds some of these
    // through its own colour columns.
    Load("[Gloobs Info]\n0 0\n255 255\n8 8\n9 9\n35 36\n\n"
         "[256 Eyelid Color]\n8, 4\n\n"
         "[Cordix]\n0 1 0 0 255 8\n\n"
         "[Add Ball]\n3 0 0 0 0 9 0 0 0 0 10 0 0\n\n"
         "[Color Info Override]\n5 255\n\n"
         "[Outline Color Override]\n6 0\n\n"
         "[Paint Gloobs]\n7 20 0 0 1 9 0\n");
    const int expected[][2] = {{244, 244}, {245, 245}, {248, 248}, {7, 7}, {35, 36}};
    for (int ball = 0; ball < 5; ++ball) {
        EXPECT_EQ(look().ballColor[ball], expected[ball][0]) << ball;
        EXPECT_EQ(look().outlineColor[ball], expected[ball][1]) << ball;
    }
    EXPECT_EQ(look().eyelidColor, 248);
    EXPECT_EQ(look().parsedEyelidColor, 248);
    EXPECT_EQ(look().eyelidColorGroup, 4);
    EXPECT_EQ(look().lines[0].color, 244);
    EXPECT_EQ(look().lines[0].leftColor, 245);
    EXPECT_EQ(look().lines[0].rightColor, 248);
    EXPECT_EQ(growth().added[0].color, 244);
    EXPECT_EQ(growth().added[0].outlineColor, 7);
    // A sphere colour override is remapped like the tables, 255 to 245, unlike the outline
    // override on the next line.
    EXPECT_EQ(look().ballColor[5], 245);
    EXPECT_EQ(look().outlineColor[6], 0); // overrides store what they are given
    const PaintSpot& spot = model.GetTextureInfo(7).spots.at(0);
    EXPECT_EQ(spot.color, 7);
    EXPECT_EQ(spot.drawColor, 7);
    EXPECT_EQ(spot.outlineColor, 244);
}

TEST_F(Parser, TextLinesAndTheLittleOne) {
    struct Case {
        const char* line;
        const char* path;
    };
    // A lone X means that there is no path. The comparison must cover the whole trimmed line,
    // since a name may begin with an X, as "Xolo.crd" does.
    const Case cases[] = {
        {"X", ""},
        {"X  \t\r", ""}, // trailing blanks and a carriage return don't hide the "none"
        {"Xolo.crd", "Xolo.crd"},
        {"SpottyPup.crd\r", "SpottyPup.crd"},
    };
    for (const Case& c : cases) {
        Load(std::string("[Little one]\n") + c.line + "\n\n[Breed Name]\nSpotty  \n");
        EXPECT_STREQ(look().littleOnePath, c.path) << c.line;
        EXPECT_STREQ(look().breedName, "Spotty");
    }
    Load("[Additional Frames]\n0\n");
    EXPECT_FALSE(model.HasAdditionalFrames());
}

TEST_F(Parser, LinesTakeTheirDefaultsAndJoinBothSpheres) {
    // The columns are start, end, fuzz, colour, left and right colour, start and end thickness,
    // then a spare number. The first line gives just its two spheres, so the rest are defaults,
    // with the thickness of 80 from the section above.
    Load("[Default Cordix Thickness]\n80\n\n"
         "[Cordix]\n"
         "1, 2\n"
         "1 3 4 40 41 42 60 70 9 extra\n"
         "1 4 4 40 41 42 60 70 end 5\n");
    ASSERT_EQ(look().lineCount, 3);
    const CordixLine& first = look().lines[0];
    EXPECT_EQ(first.fuzz, 0);
    EXPECT_EQ(first.color, -1); // the sphere's own colour
    EXPECT_EQ(first.leftColor, 244);
    EXPECT_EQ(first.rightColor, 244);
    EXPECT_EQ(first.startThickness, 80);
    EXPECT_EQ(first.endThickness, 80);
    EXPECT_EQ(look().lines[1].spare, 9);
    EXPECT_EQ(look().lines[1].endThickness, 70);
    // Reading stops at the word "end", so the 5 after it isn't taken as the spare number.
    EXPECT_EQ(look().lines[2].spare, 0); // a word after the eighth number
    // Each line is entered under both of its spheres by its index. Sphere 1 starts all three and
    // lists 0, 1 and 2, while sphere 4 ends only the last and lists 2.
    EXPECT_EQ(look().ballLines[1].count, 3);
    EXPECT_EQ(look().ballLines[1].items[2], 2);
    EXPECT_EQ(look().ballLines[4].count, 1);
    EXPECT_EQ(look().ballLines[4].items[0], 2);
}

TEST_F(Parser, KeySpheresAndTheirFlags) {
    struct Case {
        const char* lines;
        int keys[7];
        bool tongue;
        bool key6;
        bool root;
    };
    // Entries fill the slots by line order, and slots beyond the last line stay -1. An explicit
    // -1, as in the second case, takes up its slot, so the 4 after it still lands in slot 4 and
    // the tongue flag is set.
    const Case cases[] = {
        {"5\n6\n", {5, 6, -1, -1, -1, -1, -1}, false, false, false},
        {"0\n1\n2\n-1\n4\n5\n", {0, 1, 2, -1, 4, 5, -1}, true, false, false},
        {"0\n1\n2\n3\n4\n5\n6\n", {0, 1, 2, 3, 4, 5, 6}, true, true, true},
    };
    for (const Case& c : cases) {
        Load(std::string("[Key Balls]\n") + c.lines);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(look().keyBalls[i], c.keys[i]) << c.lines << i;
        for (int i = 7; i < 12; ++i)
            EXPECT_EQ(look().keyBalls[i], -1);
        EXPECT_EQ(look().tongueFlag, c.tongue) << c.lines;
        EXPECT_EQ(look().tongueAndKey6Flag, c.key6) << c.lines;
        EXPECT_EQ(look().tongueAndRootFlag, c.root) << c.lines;
        EXPECT_EQ(model.IsTongueBall(4), c.tongue) << c.lines;
    }
    // Unset slots hold -1 too, so asking for sphere -1 must not match one of them.
    EXPECT_FALSE(model.IsTongueBall(-1));
}

TEST_F(Parser, AddedSpheresAndTheOverridesOfBaseAndAddedSpheres) {
    // With 20 base spheres the three lines become spheres 20, 21 and 22. The second hangs on 20
    // and the third on 21, which makes a chain down to base sphere 3. [Project Ball] must stay
    // last, because a line is appended to it further down.
    const std::string text = "[Add Ball]\n"
                             "3 1 2 3 0 9 5 2 4 2 14 7 2\n"
                             "20 0 -4 0 38 0 0 1 4 2 10 7 3 1 5\n"
                             "21 1 1 1 38 0 0 1 4 2 10 7 0\n\n"
                             "[Color Info Override]\n22 120 6\n21 0 -1 5\n3 40 -2\n\n"
                             "[Ball Size Override]\n3 4\n21 16\n\n"
                             "[Fuzz Override]\n22 6\n\n"
                             "[Outline Color Override]\n3 0\n20 255\n\n"
                             "[Add Ball Override]\n22 7 8 9\n\n"
                             "[Project Ball]\n1 2 50\n";
    Load(text);
    ASSERT_EQ(growth().addCount, 3);
    EXPECT_EQ(growth().addGroupCount, 4); // groups 0 to 3
    EXPECT_TRUE(growth().sizeFromFlag);
    // The fields follow the column order, except that the seventh column, 5, isn't among them. The
    // outline colour was read as 9 and would be 7, but its override makes it 255. Texture and
    // sizeFrom are missing from this line and stay -1.
    const BallAdded& a = growth().added[0];
    const int fields[] = {a.base,         a.x,        a.y,       a.z,        a.color,
                          a.outlineColor, a.fuzz,     a.group,   a.outline,  a.ballSize,
                          a.bodyArea,     a.addGroup, a.texture, a.sizeFrom, a.realBase};
    const int expected[] = {3, 1, 2, 3, 244, 255, 2, 4, 2, 14, 7, 2, -1, -1, 3};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i], expected[i]) << i;
    EXPECT_EQ(growth().added[1].sizeFrom, 5);
    EXPECT_EQ(growth().added[1].realBase, 3); // through added sphere 20
    EXPECT_EQ(growth().added[2].realBase, 3);
    // The overrides reach the added records; the sphere tables take them over later.
    EXPECT_EQ(growth().added[2].color, 120);
    EXPECT_EQ(growth().added[2].group, 6);
    EXPECT_EQ(growth().added[1].color, 244);
    // In an override a group of -1 is a real value and is stored, while -2 means that the group
    // isn't given and the old one stays.
    EXPECT_EQ(growth().added[1].group, -1);
    EXPECT_EQ(growth().added[1].texture, -1); // texture slot 5 is empty
    EXPECT_EQ(look().ballColor[3], 40);
    EXPECT_EQ(look().colorGroup[3], 0); // -2 is not given
    // For a base sphere the size override is kept as a difference, here 4. For an added sphere it
    // replaces the record's own size, so sphere 21 goes from 10 to 16.
    EXPECT_EQ(growth().sizeDifference[3], 4);
    EXPECT_EQ(growth().added[1].ballSize, 16);
    EXPECT_EQ(growth().added[2].fuzz, 6);
    EXPECT_EQ(look().outlineColor[3], 0);
    EXPECT_EQ(growth().added[0].outlineColor, 255);
    EXPECT_EQ(growth().added[2].x, 7);
    EXPECT_EQ(growth().added[2].z, 9);
    EXPECT_FALSE(growth().projectsInvolveAdded);
    EXPECT_EQ(look().ballColor[20], 248); // the table entry of an added sphere is untouched

    // The extra line continues [Project Ball]. Sphere 21 is an added one, which is enough to set
    // the flag.
    Load(text + "21 3 60\n", 20);
    EXPECT_TRUE(growth().projectsInvolveAdded);
    Load("[Add Ball]\n3 1 2 3\n", -1);
    // Whether a base is itself an added sphere depends on the base count, so without frame data
    // the real base stays at -1.
    EXPECT_EQ(growth().added[0].realBase, -1); // without frame data
}

TEST_F(Parser, HeadShotEyesAndBodyLists) {
    // The head shot goes by position: seven lines of one number, then eyelid heights and eyelid
    // tilts, each with the right one first, and finally the eye target. Moving a line changes the
    // meaning of all that follow.
    Load("[Head Shot]\n120\n10\n1\n-4\n8\n2\n3\n50, 40\n3 4\n0, 0\n\n"
         "[Eyes]\n7 8\n9, 10\n\n"
         "[Head Balls]\n2\n7\n8\n7\n\n"
         "[Omissions]\n6 ; drawn by the tail\n11\n\n"
         "[Dont Layer Gloobs]\n4\n");
    const BallState& pose = model.GetHeadShot();
    const int values[] = {pose.frame,
                          pose.rotation,
                          pose.roll,
                          pose.tilt,
                          pose.headTrack.headRotation,
                          pose.headTrack.headTilt,
                          pose.headTrack.headCock,
                          pose.rightEyelidHeight,
                          pose.leftEyelidHeight,
                          pose.rightEyelidTilt,
                          pose.leftEyelidTilt,
                          pose.eyeTargetMode};
    const int expected[] = {120, 10, 1, -4, 8, 2, 3, 50, 40, 3, 4, 0};
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(look().eyes[0], 7);
    EXPECT_EQ(look().irises[1], 10);
    // Index 8 is the list for [Head Balls]. The four lines name sphere 7 twice, and the count is
    // 3.
    EXPECT_EQ(look().bodyPartCounts[8], 3);
    EXPECT_TRUE(look().bodyParts[8][7]);
    EXPECT_FALSE(look().bodyParts[8][6]);
    // Text after the number is ignored, so an entry can carry a remark.
    EXPECT_TRUE(look().omitted[6]);
    EXPECT_TRUE(look().omitted[11]);
    EXPECT_TRUE(look().doNotLayer[4]);

    Load("[Head Shot]\n1\n2\n3\n4\n5\n6\n7\n8 9\n10 11\n0, -5\n");
    // The mode follows from the target: 0, 0 gives mode 0 above, and one coordinate other than
    // zero, here -5, is enough for mode 1.
    EXPECT_EQ(model.GetHeadShot().eyeTargetMode, 1);
    EXPECT_EQ(model.GetHeadShot().eyeTargetY, -5);
}

TEST_F(Parser, TexturesThatLoadAndTexturesThatDont) {
    world.WriteProgramFile("Art/Fur.bmp", SmallBmp());
    world.WriteProgramFile("Art/Broken.bmp", "not a picture");
    TraceLines trace;
    // The columns are name, single colour flag, width and height. Lines two and four can't be
    // loaded but still use up slots 1 and 3, so the numbers of later textures don't shift.
    Load("[Texture List]\n"
         "\\Art\\Fur.bmp 1 64 64\n"
         "\\Art\\Missing.bmp 0\n"
         "\\Art\\Fur.bmp, 0\n"
         "\\Art\\Broken.bmp 1\n\n"
         "[Gloobs Info]\n"
         "35 0 0 1 2 0 1 0\n35 0 0 1 2 0 1 1\n35 0 0 1 2 0 1 2\n35 0 0 1 2 0 1 49\n"
         "35 0 0 1 2 0 1 77\n\n"
         "[No Texture Rotate]\n2\n");
    ASSERT_NE(model.GetTexture(0).texture, nullptr);
    EXPECT_STREQ(model.GetTexture(0).texture->GetName(), "\\Art\\Fur.bmp");
    EXPECT_EQ(model.GetTexture(0).texture->GetBounds().Width(), 64);
    EXPECT_EQ(model.GetTexture(0).singleColor, 1);
    EXPECT_EQ(model.GetTexture(1).texture, nullptr);
    ASSERT_NE(model.GetTexture(2).texture, nullptr);
    EXPECT_EQ(model.GetTexture(2).texture->GetBounds().Height(), 256);
    EXPECT_EQ(model.GetTexture(2).singleColor, 0);
    EXPECT_EQ(model.GetTexture(3).texture, nullptr);
    EXPECT_TRUE(trace.Has("texture '\\Art\\Missing.bmp' did not load!!!"));
    EXPECT_TRUE(trace.Has("texture '\\Art\\Broken.bmp' did not load!!!"));
    // A texture that fails is only traced. The load goes on and must leave no pending error
    // behind.
    EXPECT_EQ(XApex::theirError, ErrNone);

    // The last column of [Gloobs Info] picks the texture. Slot 1 failed to load, 49 was never
    // filled and 77 is beyond the table, and all three become -1, so a stored index refers to a
    // texture that is there.
    const int indices[] = {0, -1, 2, -1, -1};
    for (int ball = 0; ball < 5; ++ball)
        EXPECT_EQ(model.GetTextureInfo(ball).textureIndex, indices[ball]) << ball;
    EXPECT_EQ(model.GetTextureLookup(2), &model.GetTexture(2));
    EXPECT_EQ(model.GetTextureLookup(1), nullptr);
    EXPECT_EQ(model.GetTextureLookup(-1), nullptr);
    EXPECT_EQ(&model.GetDefaultTexture(), &model.GetTexture(0));
    EXPECT_EQ(model.GetTextureInfo(2).rotate, 0);
    EXPECT_EQ(model.GetTextureInfo(3).rotate, 1);

    // A -1 stands for all spheres, up to the last entry, 141.
    Load("[No Texture Rotate]\n-1\n");
    EXPECT_EQ(model.GetTextureInfo(3).rotate, 0);
    EXPECT_EQ(model.GetTextureInfo(141).rotate, 0);
}

TEST_F(Parser, FactorAndTextureTablesStopReadingAtTheirLimits) {
    std::string factors = "[Default Factors]\n70, 20\n";
    // With the first line this makes 101 factors, and the loop below makes 51 textures, one more
    // than each table holds. The surplus line is dropped with a trace message and the load still
    // succeeds, unlike the tables in the next test.
    for (int i = 1; i <= 100; ++i)
        factors += std::to_string(i) + " 1 2 3 4\n";
    std::string textures = "\n[Texture List]\n";
    for (int i = 0; i <= 50; ++i)
        textures += "\\Art\\Fur.bmp 1\n";
    world.WriteProgramFile("Art/Fur.bmp", SmallBmp());
    TraceLines trace;
    Load(factors + textures);
    EXPECT_EQ(growth().factors[0].center, 70);
    EXPECT_EQ(growth().factors[0].defaultValue, 20);
    EXPECT_EQ(growth().factors[0].rate, 10); // missing columns keep their defaults
    // The line that starts with 99 fills the last slot, and the one that starts with 100 is
    // dropped.
    EXPECT_EQ(growth().factors[99].center, 99);
    EXPECT_EQ(growth().factors[99].weight, 4);
    EXPECT_NE(model.GetTexture(49).texture, nullptr);
    EXPECT_TRUE(trace.Has("more than 100 factors"));
    EXPECT_TRUE(trace.Has("more than 50 textures"));
}

TEST_F(Parser, TextsThatWouldOverrunATableAreRefused) {
    auto repeat = [](const std::string& line, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += line;
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // Load uses 20 base spheres here, and several cases depend on it. Sphere 95 would be added
    // sphere 75, one past the last index of 74. Sphere 20 is the first added one, so "20 0 0 0" is
    // based on itself. Sphere 3 is a base sphere and has no added record to override.
    const Case cases[] = {
        {"sphere 142", "[Omissions]\n142\n"},
        {"sphere -1", "[Dont Layer Gloobs]\n-1\n"},
        {"a line without a sphere", "[Thin/Fat]\nthin\n"},
        {"68 base spheres", "[Num Gloobs]\n68\n"},
        {"76 added spheres", "[Add Ball]\n" + repeat("3 0 0 0\n", 76)},
        {"add group 16", "[Add Ball]\n3 0 0 0 35 0 0 0 0 2 10 0 16\n"},
        {"add group -1", "[Add Ball]\n3 0 0 0 35 0 0 0 0 2 10 0 -1\n"},
        {"an added sphere on itself", "[Add Ball]\n20 0 0 0\n"},
        {"143 lines", "[Cordix]\n" + repeat("1 2\n", 143)},
        {"17 lines on a sphere", "[Cordix]\n" + repeat("0 1\n", 17)},
        {"a line of one sphere", "[Cordix]\n5\n"},
        {"17 whiskers", "[Whiskers]\n" + repeat("1 2\n", 17)},
        {"9 whiskers on a sphere", "[Whiskers]\n" + repeat("2 3\n", 9)},
        {"143 moves", "[Move]\n" + repeat("1 1 1 1\n", 143)},
        {"a move's reference 200", "[Move]\n1 1 1 1 200\n"},
        {"143 projections", "[Project Ball]\n" + repeat("1 2 50\n", 143)},
        {"143 sphere colours", "[Gloobs Info]\n" + repeat("35\n", 143)},
        {"an added sphere beyond the table", "[Color Info Override]\n95 35\n"},
        {"a base sphere in [Add Ball Override]", "[Add Ball Override]\n3 1 1 1\n"},
        {"a key sphere of 142", "[Key Balls]\n142\n"},
        {"an eye of 300", "[Eyes]\n300 1\n"},
        {"a spot without a direction", "[Paint Gloobs]\n9 20 0 0 0\n"},
        {"a number too large", "[Move]\n3 99999999999\n"},
        {"a breed name of 100 characters", "[Breed Name]\n" + std::string(100, 'b') + "\n"},
        {"a path of 260 characters", "[Sounds]\n" + std::string(260, 's') + "\n"},
        {"a tail of no steps", "[Tail Info]\n0 40 3 0 15 2\n"},
        {"a texture of no width", "[Texture List]\nFur.bmp 1 0 64\n"},
        {"a texture of 2000 rows", "[Texture List]\nFur.bmp 1 64 2000\n"},
        {"a text that is its own master", "[Default Cordix File]\n\\KboFiles\\Pup\\Test.crd\n"},
    };
    for (const Case& c : cases) {
        std::string param;
        EXPECT_EQ(ErrorOf([&] { Load(c.text); }, &param), ErrDataCorruption) << c.what;
        // The error names the text that was being loaded, so the bad file can be found.
        EXPECT_EQ(param, "\\KboFiles\\Pup\\Test.crd") << c.what;
    }
    // The limits themselves are fine.
    Load("[Cordix]\n" + repeat("0 1\n", 16) + "\n[Whiskers]\n" + repeat("2 3\n", 8) +
         "\n[Add Ball]\n" + repeat("3 0 0 0\n", 75) + "\n[Num Gloobs]\n67\n");
    EXPECT_EQ(look().lineCount, 16);
    EXPECT_EQ(growth().addCount, 75);

    // A master that isn't there is named by its own path.
    std::string param;
    EXPECT_EQ(ErrorOf([&] { Load("[Default Cordix File]\n\\KboFiles\\Pup\\Gone.crd\n"); }, &param),
              ErrAssetNotFound);
    EXPECT_EQ(param, "\\KboFiles\\Pup\\Gone.crd");
}

TEST(PaintSpot, GeometryIsWorkedOutOncePerSphereDiameter) {
    PaintSpot spot;
    spot.diameterPercent = 50;
    spot.direction[0] = 0.25f;
    spot.direction[1] = -0.25f;
    spot.direction[2] = 0.8f;
    // Half of 21 is cut to 10, and so is 50 percent of 21. The offset is the direction times the
    // half diameter, so 0.25 gives 2.5 and 0.8 gives 8.
    spot.ComputeGeometry(21);
    EXPECT_EQ(spot.cachedDiameter, 21);
    EXPECT_EQ(spot.halfDiameter, 10);
    EXPECT_EQ(spot.spotDiameter, 10);
    // Rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(spot.offset[0], 3);
    EXPECT_EQ(spot.offset[1], -3);
    EXPECT_EQ(spot.offset[2], 8);
    // The cache is keyed by the sphere's diameter alone. After changing the percentage,
    // ForgetGeometry must be called, or the old spot diameter of 10 stays in use instead of 21.
    spot.diameterPercent = 100;
    spot.ComputeGeometry(21); // the same diameter: kept
    EXPECT_EQ(spot.spotDiameter, 10);
    spot.ForgetGeometry();
    spot.ComputeGeometry(21);
    EXPECT_EQ(spot.spotDiameter, 21);
}
