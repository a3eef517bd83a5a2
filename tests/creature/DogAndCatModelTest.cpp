// The dog's and cat's master model texts and their young forms, read as the pet reads them:
// through Cordix onto the species' built frame sets. They must parse, name the spheres that
// behaviour and scripts rely on, keep the emotes hidden until a script grows them, describe
// the tail, blend adult with young, and draw a body without holes.

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "creature/XTailCordix.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Species {
    const char* folder; // KboFiles/<folder>
    const char* young;  // the young text the master names
    int species;        // [Species]
    int head, belly, neck, jaw, tongue1, tongue2, chest, butt, firstTail;
    int eyes[2], irises[2];
};

// Sphere numbers of the two 67-sphere skeletons.
const Species kSpecies[] = {
    {"Dog", "Puppy.crd", 2, 52, 48, 54, 53, 63, 64, 50, 49, 57, {32, 8}, {38, 14}},
    {"Cat", "Kitten.crd", 1, 24, 2, 36, 29, 55, 56, 6, 3, 43, {15, 14}, {28, 27}},
};

constexpr int kBase = 67;
constexpr int kPlacementSpheres = 6; // 67 to 72
constexpr int kPaper = 245;

class SpeciesModel : public PaletteWorld, public ::testing::WithParamInterface<Species> {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(KIBO_BUILD_ROOT_DIR) / "KboFiles" / GetParam().folder;
        const fs::path to = world.Roots().program / "KboFiles" / GetParam().folder;
        fs::create_directories(to);
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    std::string Path(const std::string& file) const {
        return std::string("\\KboFiles\\") + GetParam().folder + "\\" + file;
    }

    // A model on the species' frame set, as the pet makes it.
    void Load(Cordix& model, XGloobs& gloobs, const std::string& file) {
        const std::string folder = std::string("\\KboFiles\\") + GetParam().folder + "\\";
        try {
            gloobs.InitGloobs(folder.c_str(), &model, GetParam().folder);
            model.LoadCordixFile(Path(file).c_str(), &gloobs, 7);
            gloobs.ReloadCordixFile(&model);
        } catch (ErrorType error) {
            const std::string param = XApex::theirErrorParamString1;
            XApex::Reset();
            FAIL() << file << ": error " << error << " " << param;
        }
    }
};

TEST_P(SpeciesModel, MasterNamesTheSpheresBehaviourUses) {
    const Species& s = GetParam();
    Cordix model(nullptr);
    XGloobs gloobs(nullptr);
    ASSERT_NO_THROW(Load(model, gloobs, std::string(s.folder) + ".crd"));
    ASSERT_TRUE(model.IsLoaded());
    const CordixLook& look = model.Look();
    EXPECT_EQ(model.GetNumGloobs(), kBase);
    EXPECT_EQ(look.values.species, s.species);
    EXPECT_STREQ(look.littleOnePath, s.young);

    const int keys[] = {s.head, s.belly, s.neck, s.jaw, s.tongue1, s.tongue2};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(look.keyBalls[k], keys[k]) << "key " << k;
    EXPECT_EQ(look.keyBalls[10], s.chest);
    EXPECT_EQ(look.keyBalls[11], s.head);
    EXPECT_TRUE(look.tongueAndRootFlag);
    EXPECT_EQ(look.eyes[0], s.eyes[0]);
    EXPECT_EQ(look.eyes[1], s.eyes[1]);
    EXPECT_EQ(look.irises[0], s.irises[0]);
    EXPECT_EQ(look.irises[1], s.irises[1]);
    EXPECT_GE(look.eyelidColorGroup, 0);
    EXPECT_TRUE(look.bodyParts[8][s.head]);
    for (int eye : s.eyes)
        EXPECT_TRUE(look.bodyParts[8][eye]);
    for (int list = 0; list < 8; ++list)
        EXPECT_GT(look.bodyPartCounts[list], 0) << "body-part list " << list;

    // The placement spheres 65 to 72 are always there and never drawn.
    const CordixGrowth& growth = model.Growth();
    EXPECT_TRUE(look.omitted[65]);
    EXPECT_TRUE(look.omitted[66]);
    for (int i = 0; i < kPlacementSpheres; ++i) {
        EXPECT_EQ(growth.added[i].addGroup, 0) << "sphere " << kBase + i;
        EXPECT_TRUE(look.omitted[kBase + i]) << "sphere " << kBase + i;
    }
}

TEST_P(SpeciesModel, EmotesStayHiddenUntilGrownAndThenShowAboveTheHead) {
    const Species& s = GetParam();
    Cordix model(nullptr);
    XGloobs gloobs(nullptr);
    Load(model, gloobs, std::string(s.folder) + ".crd");
    const CordixGrowth& growth = model.Growth();
    // Group 1 is the pet's contact smoother and holds nothing; 2 to 15 are emotes.
    EXPECT_EQ(gloobs.GetMorphPercent(1), -1);
    for (int group = 2; group < 16; ++group)
        EXPECT_EQ(gloobs.GetMorphPercent(group), 0) << "group " << group;

    BallState pose;
    pose.frame = gloobs.GetStartFrame();
    pose.masterScale = pose.ballScale = 256;
    const BallFrameEx& hidden = gloobs.GetCartesianCoordinates(pose);
    const int headY = hidden.records[s.head].y;
    for (int i = kPlacementSpheres; i < growth.addCount; ++i) {
        EXPECT_EQ(hidden.radius[kBase + i], 0) << "sphere " << kBase + i;
    }
    for (int group = 2; group < 16; ++group) {
        gloobs.MorphAddedGloobs(group, 100, false);
        pose.frameCounter++;
        const BallFrameEx& shown = gloobs.GetCartesianCoordinates(pose);
        int members = 0;
        for (int i = 0; i < growth.addCount; ++i) {
            if (growth.added[i].addGroup != group)
                continue;
            ++members;
            const int ball = kBase + i;
            EXPECT_FALSE(model.Look().omitted[ball]);
            EXPECT_GT(shown.radius[ball], 0) << "group " << group << " sphere " << ball;
            // Tears run down the face; every other emote floats over the head.
            if (group != 14) {
                EXPECT_LT(shown.records[ball].y, headY) << "group " << group << " " << ball;
            }
        }
        EXPECT_GT(members, 0) << "group " << group;
        gloobs.MorphAddedGloobs(group, 0, false);
    }
}

TEST_P(SpeciesModel, TailDescribesTheSixTailSpheres) {
    const Species& s = GetParam();
    Cordix model(nullptr);
    XGloobs gloobs(nullptr);
    Load(model, gloobs, std::string(s.folder) + ".crd");
    const XTailCordix* tail = model.GetTail();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->GetRootBall(), s.butt);
    EXPECT_EQ(tail->GetFirstTailBall(), s.firstTail);
    EXPECT_EQ(tail->GetNodeCount(), 6);
    EXPECT_GE(tail->GetStepsPerFrame(), 1);
    EXPECT_EQ(tail->GetNeutrals().GetSize(), 7); // six shapes and the restore neutral
    EXPECT_EQ(tail->GetWags().GetSize(), 4);
}

TEST_P(SpeciesModel, YoungFormBlendsWithTheAdult) {
    const Species& s = GetParam();
    Cordix adult(nullptr), young(nullptr), blend(nullptr);
    XGloobs adultGloobs(nullptr), youngGloobs(nullptr);
    ASSERT_NO_THROW(Load(adult, adultGloobs, std::string(s.folder) + ".crd"));
    ASSERT_NO_THROW(Load(young, youngGloobs, s.young));
    ASSERT_TRUE(young.IsLoaded());
    const CordixGrowth& a = adult.Growth();
    const CordixGrowth& y = young.Growth();
    // Blends mix added spheres and spots only when both forms have the same ones.
    EXPECT_EQ(y.addCount, a.addCount);
    for (int ball = 0; ball < CordixLimits::kMaxBalls; ++ball)
        EXPECT_EQ(young.GetTextureInfo(ball).spots.size(), adult.GetTextureInfo(ball).spots.size());
    // Young: smaller, with a bigger head and bigger eyes.
    EXPECT_LT(y.extensions.defaultScales[0], a.extensions.defaultScales[0]);
    EXPECT_GT(y.extensions.headEnlargement[0] + y.extensions.headEnlargement[1],
              a.extensions.headEnlargement[0] + a.extensions.headEnlargement[1]);
    EXPECT_GT(y.sizeDifference[s.eyes[0]], a.sizeDifference[s.eyes[0]]);

    blend.Average(adult, young, 50);
    const CordixExtensions& m = blend.Growth().extensions;
    EXPECT_EQ(m.defaultScales[0],
              (a.extensions.defaultScales[0] + y.extensions.defaultScales[0]) / 2);
    EXPECT_EQ(blend.Look().keyBalls[0], s.head);
}

// Side-on and head-on, the trunk from chest to rump and from neck to chest is solid.
TEST_P(SpeciesModel, TrunkIsDrawnWithoutGaps) {
    const Species& s = GetParam();
    for (const std::string& file : {std::string(s.folder) + ".crd", std::string(s.young)}) {
        Cordix model(nullptr);
        XGloobs gloobs(nullptr);
        Load(model, gloobs, file);
        for (int rotation : {64, -64, 32}) {
            BallState pose;
            pose.frame = gloobs.GetStartFrame();
            pose.masterScale = pose.ballScale = 256;
            pose.rotation = rotation;
            gloobs.GetCartesianCoordinates(pose);
            const XTRect<int> rect(20, 20, 20 + pose.bounds.right - pose.bounds.left,
                                   20 + pose.bounds.bottom - pose.bounds.top);
            XDrawPort port;
            port.XInitPort(XTRect<int>(0, 0, rect.right + 20, rect.bottom + 20), 8, true, true,
                           false);
            port.XFillRect(port.GetBounds(), kPaper);
            gloobs.DisplayGloobsFrame(port, rect, pose);
            for (auto [from, to] : {std::pair{s.chest, s.butt}, std::pair{s.neck, s.chest}}) {
                const XTPoint<int> a = gloobs.GetBallPoint(pose, rect, from);
                const XTPoint<int> b = gloobs.GetBallPoint(pose, rect, to);
                for (int step = 0; step <= 20; ++step) {
                    const int x = a.x + (b.x - a.x) * step / 20;
                    const int yy = a.y + (b.y - a.y) * step / 20;
                    EXPECT_NE(At(port, x, yy), kPaper)
                        << file << " rotation " << rotation << " between " << from << " and " << to
                        << " at step " << step;
                }
            }
        }
    }
}

// Seen from behind, the raised tail stands out against the rump it crosses: drawn in the
// rump's own shade or hidden behind it, a pet seen walking away would have no tail.
TEST_P(SpeciesModel, TailReadsAgainstTheRumpFromBehind) {
    const Species& s = GetParam();
    for (const std::string& file : {std::string(s.folder) + ".crd", std::string(s.young)}) {
        Cordix model(nullptr);
        XGloobs gloobs(nullptr);
        Load(model, gloobs, file);
        BallState pose;
        pose.frame = gloobs.GetStartFrame();
        pose.masterScale = pose.ballScale = 256;
        pose.rotation = 128;
        gloobs.GetCartesianCoordinates(pose);
        const XTRect<int> rect(20, 20, 20 + pose.bounds.right - pose.bounds.left,
                               20 + pose.bounds.bottom - pose.bounds.top);
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, rect.right + 20, rect.bottom + 20), 8, true, true, false);
        port.XFillRect(port.GetBounds(), kPaper);
        gloobs.DisplayGloobsFrame(port, rect, pose);
        // The rump beside the tail's root, which covers the butt sphere's centre from behind.
        const XTPoint<int> butt = gloobs.GetBallPoint(pose, rect, s.butt);
        const int rumpShade = At(port, butt.x + 8, butt.y);
        int standingOut = 0;
        for (int ball = s.firstTail; ball < s.firstTail + 6; ++ball) {
            const XTPoint<int> at = gloobs.GetBallPoint(pose, rect, ball);
            const int shade = At(port, at.x, at.y);
            standingOut += shade != kPaper && shade != rumpShade;
        }
        EXPECT_GE(standingOut, 3) << file << ": tail spheres drawn apart from the rump's shade "
                                  << rumpShade;
    }
}

INSTANTIATE_TEST_SUITE_P(DogAndCat, SpeciesModel, ::testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.folder); });

} // namespace
