// Golden pictures of a posed creature and the drawing's own rules: depth order, clipping,
// stacked sprites, render settings and spheres that hang off the port.
#include "creature/XTailSimul.h"
#include "engine/XSprite.h"
#include "tests/creature/DrawModelTest.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace drawmodel;

namespace {

class Draw : public DrawModel {};

} // namespace

TEST_F(Draw, PosesOfTheToyCreature) {
    Load();
    XDrawPort sheet;
    Paper(sheet, 520, 150);
    int x = 4;
    // Facing, lids half down, eyes to the side; turned with the head following; from the
    // side with a tilted head and narrowed eyes; from behind, where the spots peek out.
    struct View {
        int rotation, tilt, headRotation, lid, eyeTargetMode, eyeX, enlarge;
    } views[] = {{0, 0, 0, 45, 1, 6, 0},
                 {40, 0, -20, 20, 0, 0, 2},
                 {64, -10, 10, 70, 2, 0, 0},
                 {120, 0, 0, 0, 0, 0, 0}};
    for (const View& v : views) {
        BallState p = Facing();
        p.rotation = v.rotation;
        p.tilt = v.tilt;
        p.headTrack.headRotation = v.headRotation;
        p.rightEyelidHeight = p.leftEyelidHeight = v.lid;
        p.eyeTargetMode = v.eyeTargetMode;
        p.eyeTargetX = v.eyeX;
        p.eyeEnlargement = v.enlarge;
        XTRect<int> rect = PlaceAt(p, x, 4);
        gloobs->DoZorderExactNextFrame();
        gloobs->DisplayGloobsFrame(sheet, rect, p);
        x = rect.right + 6;
    }
    // Seen from behind, the tail simulation raises the tail and wags it for a while.
    BallState wagging = Facing();
    wagging.rotation = 100;
    gloobs->TailSetNeutral(wagging, 0);
    gloobs->TailSetWag(wagging, 0);
    for (int frame = 0; frame < 20; ++frame) {
        gloobs->GetCartesianCoordinates(wagging);
        wagging.SetForNextFrame();
    }
    wagging.frameCounter = 1;
    BallState still = wagging;
    still.tailSimul.reset();
    const XPointRot3_16 recorded = gloobs->GetCartesianCoordinates(still).records[14];
    const XPointRot3_16 moved = gloobs->GetCartesianCoordinates(wagging).records[14];
    EXPECT_GT(std::abs(moved.x - recorded.x) + std::abs(moved.z - recorded.z), 8);
    XTRect<int> rect = PlaceAt(wagging, x, 4);
    gloobs->DisplayGloobsFrame(sheet, rect, wagging);
    EXPECT_TRUE(MatchesGolden(sheet, "creature_poses"));
}

TEST_F(Draw, ClipRectangleErasesWhatLiesOutsideOnceTheClipDepthIsReached) {
    Load();
    XDrawPort plain, port;
    Paper(plain, 140, 150);
    BallState p = Facing();
    XTRect<int> rect = PlaceAt(p, 10, 10);
    gloobs->DisplayGloobsFrame(plain, rect, p);
    const int midX = (rect.left + rect.right) / 2;

    struct Case {
        const char* what;
        int clipDepth;
        bool erased; // the right half comes back as paper
    } cases[] = {
        {"a clip depth behind every sphere clips the whole sprite at the end", -1000, true},
        {"a clip depth before every sphere clips before anything is drawn", 1000, false},
    };
    for (const Case& c : cases) {
        Paper(port, 140, 150);
        BallState clipped = Facing();
        clipped.clipFlag = 1;
        clipped.clipDepth = c.clipDepth;
        clipped.clipLeft = rect.left;
        clipped.clipTop = rect.top;
        clipped.clipRight = midX;
        clipped.clipBottom = rect.bottom;
        gloobs->DisplayGloobsFrame(port, rect, clipped);
        int differences = 0, inked = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 140; ++x) {
                bool right = x >= midX;
                int expected = right && c.erased ? kPaper : At(plain, x, y);
                differences += At(port, x, y) != expected;
                inked += right && At(port, x, y) != kPaper;
            }
        EXPECT_EQ(differences, 0) << c.what;
        EXPECT_EQ(inked > 0, !c.erased) << c.what;
    }
}

namespace {

// A sprite that notes when the model draws it.
class Rider : public XSprite {
public:
    Rider(std::vector<std::string>& log, const char* name) : itsLog(log), itsName(name) {}
    void DrawStacked(XDrawPort*, EStackDraw mode) override {
        itsLog.push_back(itsName + std::to_string(static_cast<int>(mode)));
    }

private:
    std::vector<std::string>& itsLog;
    std::string itsName;
};

} // namespace

TEST_F(Draw, StackedSpritesAreDrawnInTheirSpheresTurns) {
    Load();
    std::vector<std::string> log;
    Rider behind(log, "behind"), head(log, "head"), tip(log, "tip"), paw(log, "paw");
    XGloobs::SetStackedSprite(pose, &behind, kStackBehind, 0);
    XGloobs::SetStackedSprite(pose, &head, kStackAroundHead, 0);
    XGloobs::SetStackedSprite(pose, &tip, kStackOnBall, kRightTip); // omitted: still drawn
    XGloobs::SetStackedSprite(pose, &paw, kStackOnBall, kRightPaw);
    XDrawPort port;
    Paper(port, 140, 150);
    gloobs->DisplayGloobsFrame(port, PlaceAt(pose, 10, 10), pose);
    // Farthest first: tail, body, head, paws (z -15), eyes, nose and whisker tips, irises;
    // the head's two layers wrap its six spheres, the one behind wraps everything.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log.front(), "behind1");
    EXPECT_EQ(log.back(), "behind2");
    EXPECT_EQ(log[1], "head1");
    EXPECT_NE(std::find(log.begin(), log.end(), "tip0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "paw0"), log.end());
    // The head's second layer comes after its last sphere, the nearest (an iris).
    EXPECT_EQ(log[4], "head2");
    XGloobs::EndStackedSprite(pose);
}

TEST_F(Draw, RenderSettingsDropLinesAndASphereOffThePortDrawsNoSpotsOrIris) {
    Load();
    XDrawPort full;
    Paper(full, 140, 150);
    XTRect<int> rect = PlaceAt(pose, 10, 10);
    gloobs->DisplayGloobsFrame(full, rect, pose);
    // The paws are joined by a line below the body.
    const BallFrameEx& frame = gloobs->GetCartesianCoordinates(pose);
    const int strapX = rect.left - frame.bounds[0];
    const int strapY = rect.top - frame.bounds[1] + frame.records[kRightPaw].y;
    EXPECT_NE(At(full, strapX, strapY), kPaper);

    g_ShlGlobals->fastRender = true; // no textures here: the same picture
    XDrawPort fast;
    Paper(fast, 140, 150);
    gloobs->DisplayGloobsFrame(fast, rect, pose);
    EXPECT_EQ(At(fast, strapX, strapY), At(full, strapX, strapY));
    g_ShlGlobals->veryFastRender = true;
    Paper(fast, 140, 150);
    gloobs->DisplayGloobsFrame(fast, rect, pose);
    g_ShlGlobals->fastRender = g_ShlGlobals->veryFastRender = false;
    EXPECT_EQ(At(fast, strapX, strapY), kPaper);
    EXPECT_EQ(At(fast, strapX - 18, strapY), At(full, strapX - 18, strapY)); // a paw

    // Hanging off the left edge, the body is not drawn, and neither are its spots; eyes
    // hanging off the top draw neither irises nor lids. Nothing is written off the port.
    for (XTPoint<int> at : {XTPoint<int>(-40, 10), XTPoint<int>(10, -48)}) {
        XDrawPort edge;
        Paper(edge, 140, 150);
        BallState p = Facing();
        p.rightEyelidHeight = p.leftEyelidHeight = 50;
        modeltext::TraceLines trace;
        gloobs->DisplayGloobsFrame(edge, PlaceAt(p, at.x, at.y), p);
        EXPECT_FALSE(trace.Has("####")) << at.x;
        int tail = 0;
        for (int index = 30; index < 40; ++index)
            tail += Count(edge, index);
        EXPECT_GT(tail, 0) << at.x;
        if (at.x < 0) {
            EXPECT_EQ(Count(edge, kSpot) + Count(edge, kSpot + 1) + Count(edge, kSpot - 1), 0);
        } else {
            EXPECT_EQ(Count(edge, 245), 0);  // no eye white: the eyes are off the port
            EXPECT_EQ(Count(edge, kLid), 0); // nor their lids
        }
    }
}

TEST_F(Draw, TexturesTurnWithTheirSphereUnlessToldNotToAndFastRenderDropsThem) {
    WriteProgramPicture("Art/Fur.bmp", 32, 32,
                        [](int x, int y) { return 10 + (x * 7 + y * 3 + (x * y) % 5) % 10; });
    const std::string body = "53 59 0 0 2 0 1 0\n";
    Sections textured = {{"[Texture List]", "\\Art\\Fur.bmp 1 128 128\n"},
                         {"[Paint Gloobs]", ""},
                         {"[Cordix]", ""},
                         {"[Gloobs Info]", body}};
    // The distinct colours of a patch inside the body, and the patch itself.
    auto patch = [](XDrawPort& port, XTRect<int> rect, std::set<int>* colours) {
        std::vector<int> pixels;
        const XTPoint<int> c((rect.left + rect.right) / 2, rect.bottom - 45);
        for (int y = c.y - 6; y < c.y + 6; ++y)
            for (int x = c.x - 6; x < c.x + 6; ++x) {
                pixels.push_back(At(port, x, y));
                if (colours)
                    colours->insert(At(port, x, y));
            }
        return pixels;
    };
    std::vector<int> turned[2], first[2];
    for (int rotate = 0; rotate < 2; ++rotate) {
        Sections sections = textured;
        if (!rotate)
            sections.push_back({"[No Texture Rotate]", "-1\n"});
        Load(sections);
        XDrawPort port;
        for (int step = 0; step < 2; ++step) {
            BallState p = Facing();
            p.frameCounter = 1 + step;
            p.rotation = 8 * step;
            Paper(port, 140, 150);
            XTRect<int> rect = PlaceAt(p, 10, 10);
            gloobs->DisplayGloobsFrame(port, rect, p);
            std::set<int> colours;
            (step ? turned : first)[rotate] = patch(port, rect, &colours);
            EXPECT_GT(colours.size(), 2u) << "textured in the body's shades";
            for (int colour : colours)
                EXPECT_TRUE(colour >= 50 && colour < 60) << colour;
        }
        if (rotate) {
            g_ShlGlobals->fastRender = true;
            BallState p = Facing();
            Paper(port, 140, 150);
            XTRect<int> rect = PlaceAt(p, 10, 10);
            gloobs->DisplayGloobsFrame(port, rect, p);
            g_ShlGlobals->fastRender = false;
            std::set<int> colours;
            patch(port, rect, &colours);
            EXPECT_EQ(colours.size(), 1u) << "fast render draws the body plain";
        }
    }
    EXPECT_EQ(first[0], first[1]) << "nothing has turned yet";
    EXPECT_NE(turned[0], turned[1]) << "the texture follows the turn";
}

TEST_F(Draw, LidsCloseOverIrisesThatStayInsideTheirEyes) {
    Load();
    // Eyes are never shaded, and an iris looking far away stops at its eye's edge.
    struct Case {
        int lid, targetX;
        bool lidShows;
    } cases[] = {{0, 0, false}, {1, 0, false}, {50, 0, true}, {0, 100, false}, {30, -100, true}};
    for (const Case& c : cases) {
        XDrawPort port;
        Paper(port, 140, 150);
        BallState p = Facing();
        p.rightEyelidHeight = p.leftEyelidHeight = c.lid;
        p.eyeTargetMode = 1;
        p.eyeTargetX = c.targetX;
        const XTRect<int> rect = PlaceAt(p, 10, 10);
        gloobs->DisplayGloobsFrame(port, rect, p);
        EXPECT_EQ(Count(port, kLid) > 0, c.lidShows) << c.lid;
        EXPECT_GT(Count(port, kIris), 0) << c.lid;
        // The eyes' squares: centres (-10, -46) and (10, -46) radius 9, bounds (-40, -70).
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 140; ++x)
                if (At(port, x, y) == kIris) {
                    const int ex = x - rect.left - 40, ey = y - rect.top - 70 + 46;
                    ASSERT_TRUE(std::abs(ey) <= 9 &&
                                (std::abs(ex + 10) <= 9 || std::abs(ex - 10) <= 9))
                        << x << "," << y << " lid " << c.lid;
                }
    }
}
