/*
 * Projects a small model of four spheres and checks positions, radii, bounds and screen rectangles
 * against numbers worked out by hand. The fixture writes the model's frame files into the test
 * world, builds an XGloobs on them and keeps one pose, which the tests alter before projecting it
 * again. Projecting also writes bounds, and unless told otherwise a tilt, back into the pose. An
 * equal pose is answered from a cache until the model is reloaded, which matters to a test that
 * changes something outside the pose.
 */
#include "creature/XGloobs.h"

#include "creature/BallFrameFile.h"
#include "creature/CordixCache.h"
#include "creature/XTailSimul.h"
#include "engine/XSprite.h"
#include "engine/XSystem.h"
#include "tests/creature/ModelTextTest.h"

#include <functional>
#include <string>
#include <vector>

using namespace modeltext;

namespace {

// Two frames of four spheres (base sizes 10, 20, 30, 40); frame 0 grows sphere 3 by 6.
FrameSetImage FourSpheres() {
    FrameSetImage set;
    set.sphereCount = 4;
    set.baseSizes = {10, 20, 30, 40};
    std::vector<FrameImage> group(2);
    group[0].spheres = {{0, -40, 0, 0, 0, 0, 0},
                        {20, -40, 10, 0, 0, 0, 0},
                        {-20, -60, 0, 0, 0, 0, 0},
                        {0, 0, 0, 0, 0, 0, 0}};
    // A size change belongs to its own frame and adds to the base size: sphere 3 has radius (40 +
    // 6) / 2 = 23 in frame 0 but 20 in frame 1.
    group[0].sizeChanges = {{3, 6}};
    // Each x is 10 more than in frame 0 while y and z stay, so half a blend shows up as 5 and a
    // full difference as 10.
    group[1].spheres = {{10, -40, 0, 0, 0, 0, 0},
                        {30, -40, 10, 0, 0, 0, 0},
                        {-10, -60, 0, 0, 0, 0, 0},
                        {10, 0, 0, 0, 0, 0, 0}};
    group[1].flags = 2; // the last frame of its run
    set.groups.push_back(group);
    return set;
}

// The radius r is half of a size: base size 10 projects as 5 when the sphere scale is 256.
struct Sphere {
    int x, y, z, r;
};

class Poses : public ModelTexts {
protected:
    // Some tests call this again in a loop. The files are rewritten and gloobs is replaced, but
    // model and the other fields of pose keep what earlier rounds set, so a shape function must
    // also set the values that mean "none".
    void Load(const std::function<void(Cordix&)>& shape = nullptr) {
        FrameSetImage set = FourSpheres();
        // The bytes are copied by range, so zero bytes inside the binary files survive the trip
        // through std::string.
        auto text = [](const std::vector<unsigned char>& b) {
            return std::string(b.begin(), b.end());
        };
        world.WriteProgramFile("KboFiles/Dog/Dog.bhd", text(BallFrameFile::WriteHeader(set)));
        world.WriteProgramFile("KboFiles/Dog/Dog0.bdt", text(BallFrameFile::WriteGroup(set, 0)));
        // The model is shaped before InitGloobs gets it, so whatever InitGloobs derives from the
        // model already includes these settings.
        if (shape)
            shape(model);
        gloobs = std::make_unique<XGloobs>(nullptr);
        gloobs->InitGloobs("\\KboFiles\\Dog\\", &model, "Dog");
        // A scale of 256 gives coordinates as they were recorded; 512 doubles them.
        pose.masterScale = 256;
        pose.ballScale = 256;
        // With this at 0 the projection works out afterTilt from the facing and overwrites it,
        // which would tilt the plain numbers the tests expect.
        pose.afterTiltFixed = 1;
    }

    // Copies the spheres out, so the result stays as it is when a later projection changes the
    // cached frame. Added spheres follow the model's own four, so a count of 5 or 6 reaches them.
    std::vector<Sphere> Project(int count = 4) {
        const BallFrameEx& frame = gloobs->GetCartesianCoordinates(pose);
        std::vector<Sphere> out;
        for (int i = 0; i < count; ++i)
            out.push_back(
                {frame.records[i].x, frame.records[i].y, frame.records[i].z, frame.radius[i]});
        return out;
    }

    // Declared before gloobs, so it is destroyed after it: gloobs is given a pointer to this
    // model.
    Cordix model{nullptr};
    std::unique_ptr<XGloobs> gloobs;
    BallState pose;
};

void ExpectSpheres(const std::vector<Sphere>& got, const std::vector<Sphere>& expected,
                   const char* what) {
    // A failed ASSERT leaves only this helper, not the test that called it. It has to come first
    // because the loop indexes expected by the size of got.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << what << " sphere " << i;
        EXPECT_EQ(got[i].y, expected[i].y) << what << " sphere " << i;
        EXPECT_EQ(got[i].z, expected[i].z) << what << " sphere " << i;
        EXPECT_EQ(got[i].r, expected[i].r) << what << " sphere " << i;
    }
}

} // namespace

// One shaped model serves the whole table. The body-part lists, head and eye change nothing until
// a case sets the matching field of the pose.
TEST_F(Poses, ProjectionAgainstItsTable) {
    Load([](Cordix& m) {
        m.Look().bodyParts[0][0] = true; // sphere 0 in the first body-part list
        m.Look().bodyParts[CordixLimits::kHeadList][2] = true; // sphere 2 in the head
        m.Look().keyBalls[2] = 0;                              // the head turns about sphere 0
        m.Look().eyes[0] = 2;
    });
    struct Case {
        const char* what;
        std::function<void(BallState&)> set;
        std::vector<Sphere> expected;
    };
    const Case cases[] = {
        {"as recorded; the size change grows sphere 3",
         [](BallState&) {},
         {{0, -40, 0, 5}, {20, -40, 10, 10}, {-20, -60, 0, 15}, {0, 0, 0, 23}}},
        {"a quarter turn: x becomes z and z becomes -x",
         [](BallState& p) { p.rotation = 64; },
         {{0, -40, 0, 5}, {10, -40, -20, 10}, {0, -60, 20, 15}, {0, 0, 0, 23}}},
        {"twice the scale moves, the sphere scale sizes",
         [](BallState& p) {
             // The two scales work apart: masterScale takes sphere 1 from x 20 to 40, and
             // ballScale takes its radius from 10 to 20.
             p.masterScale = 512;
             p.ballScale = 512;
         },
         {{0, -80, 0, 10}, {40, -80, 20, 20}, {-40, -120, 0, 30}, {0, 0, 0, 46}}},
        {"halfway to frame 1, without its size changes",
         [](BallState& p) {
             // Half of the 10 between the frames gives x + 5, and half of blendOffsetY gives y +
             // 5. Sphere 3 drops to its base radius 20, because a blend leaves out the size
             // changes of both frames.
             p.secondFrame = 1;
             p.blendPercent = 50;
             p.blendOffsetY = 10;
         },
         {{5, -35, 0, 5}, {25, -35, 10, 10}, {-15, -55, 0, 15}, {5, 5, 0, 20}}},
        {"a large sphere scale stops at radius 64",
         [](BallState& p) { p.ballScale = 1024; },
         {{0, -40, 0, 20}, {20, -40, 10, 40}, {-20, -60, 0, 60}, {0, 0, 0, 64}}},
        {"size offsets of a body part and of the first eye",
         [](BallState& p) {
             // Offsets are added to the radius, not to the size: 5 + 3 = 8 for sphere 0 and 15 + 4
             // = 19 for sphere 2. The eye indices run crosswise, so eyes[0] takes
             // eyeSizeOffset[1].
             p.bodyPartSizeOffsets[0] = 3;
             p.eyeSizeOffset[1] = 4;
             p.eyeSizeOffset[0] = 100; // the second eye: none in this model
         },
         {{0, -40, 0, 8}, {20, -40, 10, 10}, {-20, -60, 0, 19}, {0, 0, 0, 23}}},
        {"the head turns about its centre",
         [](BallState& p) { p.headTrack.headRotation = 64; },
         {{0, -40, 0, 5}, {20, -40, 10, 10}, {0, -60, 20, 15}, {0, 0, 0, 23}}},
        {"the motion from frame 0 to frame 1 added; the size changes cancel",
         [](BallState& p) {
             // The step from frame 0 to frame 1 adds 10 to x. It also takes away the growth of
             // frame 0, so sphere 3 has size 46 - 6 = 40 and radius 20.
             p.diffFrames[2] = {0, 1, 0};
         },
         {{10, -40, 0, 5}, {30, -40, 10, 10}, {-10, -60, 0, 15}, {10, 0, 0, 20}}},
        {"back from frame 1 to frame 0: the growth counts twice",
         [](BallState& p) {
             // The reverse step adds the growth of frame 0 to a pose that already has it: (40 + 6
             // + 6) / 2 = 26.
             p.diffFrames[0] = {1, 0, 1};
         },
         {{-10, -40, 0, 5}, {10, -40, 10, 10}, {-30, -60, 0, 15}, {-10, 0, 0, 26}}},
        {"the blend starts from the frame the difference slots made",
         [](BallState& p) {
             // The difference slot already turns frame 0 into frame 1, so blending halfway to
             // frame 1 moves nothing more. Blending from the recorded frame would give x 5 for
             // sphere 0 instead of 10.
             p.diffFrames[0] = {0, 1, 0};
             p.secondFrame = 1;
             p.blendPercent = 50;
         },
         {{10, -40, 0, 5}, {30, -40, 10, 10}, {-10, -60, 0, 15}, {10, 0, 0, 20}}},
        {"difference slots of one frame or of no frame are skipped",
         [](BallState& p) {
             // Each of these slots has its own reason to be skipped: both ends are the same frame,
             // frame 7 does not exist, and -1 is no frame.
             p.diffFrames[0] = {1, 1, 0};
             p.diffFrames[1] = {0, 7, 0};
             p.diffFrames[4] = {-1, 1, 0};
         },
         {{0, -40, 0, 5}, {20, -40, 10, 10}, {-20, -60, 0, 15}, {0, 0, 0, 23}}},
        {"pre-rotation before rotation",
         [](BallState& p) {
             // Two quarter turns add up to a half turn, so sphere 1 goes from (20, 10) in x and z
             // to (-20, -10).
             p.preRotation = 64;
             p.rotation = 64;
         },
         {{0, -40, 0, 5}, {-20, -40, -10, 10}, {20, -60, 0, 15}, {0, 0, 0, 23}}},
        {"a quarter roll: x becomes y and y becomes -x",
         [](BallState& p) { p.roll = 64; },
         {{-40, 0, 0, 5}, {-40, -20, 10, 10}, {-60, 20, 0, 15}, {0, 0, 0, 23}}},
        {"a quarter tilt: y becomes z and z becomes -y",
         [](BallState& p) { p.tilt = 64; },
         {{0, 0, 40, 5}, {20, 10, 40, 10}, {-20, 0, 60, 15}, {0, 0, 0, 23}}},
        {"stretched along x, turned, tilted, with smaller spheres",
         [](BallState& p) {
             // The stretch acts before the turns, and 256 adds the full width again. Sphere 1 goes
             // from (20, -40, 10) to (40, -40, 10), then by the turn to (10, -40, -40) and by the
             // tilt to (10, -40, 40). Radii are cut, not rounded: 5 * 1.5 = 7.5 gives 7.
             p.scaleX = 256;
             p.rotation = 64;
             p.tilt = 64;
             p.ballScale = 384;
         },
         {{0, 0, 40, 7}, {10, -40, 40, 15}, {0, 40, 60, 22}, {0, 0, 0, 34}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh pose, so no field set by one case leaks into the next.
        pose = BallState();
        pose.masterScale = 256;
        pose.ballScale = 256;
        pose.afterTiltFixed = 1;
        c.set(pose);
        ExpectSpheres(Project(), c.expected, c.what);
    }

    pose = BallState();
    pose.masterScale = 256;
    pose.ballScale = 256;
    pose.afterTiltFixed = 1;
    pose.extraFuzz = 2;
    Project();
    // The spheres reach from -20 - 15 = -35 to 20 + 10 = 30 in x. The margin of 7 is a fixed 5
    // plus extraFuzz.
    EXPECT_EQ(pose.bounds.left, -35 - 7);
    EXPECT_EQ(pose.bounds.right, 30 + 7);
    EXPECT_EQ(pose.bounds.top, -75 - 7);
    EXPECT_EQ(pose.bounds.bottom, 23 + 7);
    // The depth has no margin: sphere 3 reaches from -23 to 23 and encloses the others in z.
    EXPECT_EQ(pose.bounds.depth, 23 + 23);
}

// Compares addresses rather than contents: an equal pose must get the very same frame object back,
// and a step of frameCounter is enough to make the pose a different one.
TEST_F(Poses, RepeatedPosesComeFromTheCacheAndAfterTiltFollowsTheFacing) {
    Load();
    const BallFrameEx* first = &gloobs->GetCartesianCoordinates(pose);
    EXPECT_EQ(&gloobs->GetCartesianCoordinates(pose), first);
    pose.frameCounter++;
    EXPECT_NE(&gloobs->GetCartesianCoordinates(pose), first);

    EXPECT_EQ(gloobs->CalcAfterTilt(64, nullptr), -7); // side-on
    EXPECT_EQ(gloobs->CalcAfterTilt(0, nullptr), -13); // head-on
    EXPECT_EQ(gloobs->CalcAfterTilt(-128, nullptr), -13);
    // Now the projection may choose the tilt itself, and it writes the side-on value for rotation
    // 64 into the pose.
    pose.afterTiltFixed = 0;
    pose.rotation = 64;
    Project();
    EXPECT_EQ(pose.afterTilt, -7);
}

// Fatness 50 is the neutral middle. Above it a share of fatDeltas is added, below it a share of
// thinDeltas, and sizeDifference counts at any fatness.
TEST_F(Poses, FatnessAndAddedSpheres) {
    Load([](Cordix& m) {
        auto& g = m.Growth();
        g.fatDeltas[1] = 10;
        g.thinDeltas[1] = -8;
        g.sizeDifference[1] = 2;
        g.addCount = 2;
        g.added[0].base = 1;
        g.added[0].x = 5;
        g.added[0].ballSize = 8;
        g.added[1].base = 2;
        g.added[1].x = 9;
        g.added[1].y = -3;
        g.added[1].ballSize = 12;
        g.added[1].addGroup = 1;
    });
    struct Case {
        int fatness;
        int delta;
    };
    // For sphere 1: 100 gives 2 + 10 = 12, 0 gives 2 - 8 = -6, and 75 is halfway to fat, 2 + 5 =
    // 7.
    for (Case c : {Case{50, 2}, Case{100, 12}, Case{0, -6}, Case{75, 7}}) {
        gloobs->SetFatness(c.fatness, false);
        EXPECT_EQ(gloobs->GetFatDelta(1), c.delta) << c.fatness;
    }
    // The neutral value still leaves a delta of 2, so sphere 1 has size 22 and radius 11 below.
    gloobs->SetFatness(50, false);

    // Group 1 is in use but not shown: far away, no size, outside the bounds.
    EXPECT_EQ(gloobs->GetMorphPercent(1), 0);
    ExpectSpheres(
        Project(5),
        {{0, -40, 0, 5}, {20, -40, 10, 11}, {-20, -60, 0, 15}, {0, 0, 0, 23}, {25, -40, 10, 4}},
        "group 1 hidden");
    // Sphere 1 sets the right edge with 20 + 11 = 31; the added sphere reaches only 25 + 4 = 29.
    EXPECT_EQ(pose.bounds.right, 31 + 5);
    EXPECT_EQ(gloobs->GetNumAddedToProject(), 1);

    // Half of offset (9, -3) becomes (5, -2), which puts the sphere at (-20 + 5, -60 - 2). Half of
    // size 12 is 6, so its radius is 3.
    gloobs->MorphAddedGloobs(1, 50, false); // offset (4.5, -1.5) rounds away from zero
    ExpectSpheres(Project(6),
                  {{0, -40, 0, 5},
                   {20, -40, 10, 11},
                   {-20, -60, 0, 15},
                   {0, 0, 0, 23},
                   {25, -40, 10, 4},
                   {-15, -62, 0, 3}},
                  "group 1 at half");
    EXPECT_EQ(gloobs->GetNumAddedToProject(), 2);
    gloobs->MorphAddedGloobs(5, 50, false); // a group nobody uses: nothing happens
    EXPECT_EQ(gloobs->GetMorphPercent(5), -1);
}

// A hidden sphere keeps its slot when a shown one follows, so the index of an added sphere doesn't
// depend on which groups are shown. Its far position must not stretch the bounds.
TEST_F(Poses, AHiddenAddedSphereBeforeAShownOneLiesFarAway) {
    Load([](Cordix& m) {
        auto& g = m.Growth();
        g.addCount = 2;
        g.added[0].base = 2;
        g.added[0].ballSize = 12;
        g.added[0].addGroup = 3;
        g.added[1].base = 1;
        g.added[1].ballSize = 8;
    });
    ExpectSpheres(Project(6),
                  {{0, -40, 0, 5},
                   {20, -40, 10, 10},
                   {-20, -60, 0, 15},
                   {0, 0, 0, 23},
                   {20480, 20480, 20480, 0},
                   {20, -40, 10, 4}},
                  "group 3 hidden");
    EXPECT_EQ(pose.bounds.right, 30 + 5);
}

TEST_F(Poses, ATailSimulationMovesTheTailAndEndsOnItsRestoreFrame) {
    Load();
    CordixCache source;
    source.SetFileName("\\KboFiles\\Dog\\Tail.crd", 1);
    XTailCordix* tail = nullptr;
    {
        XTailCordixParse parse(&tail, source);
        for (const char* line :
             {"2 40 3 0 1 3", "lengths: 20", "constants: 40 3", "neutral 0 90 0"}) {
            myistrstream stream(line);
            parse.ParseLine(stream);
        }
    }
    // Stops the test here if the lines made no tail, because the next statement dereferences it.
    ASSERT_NE(tail, nullptr);
    pose.tailSimul.reset(new XTailSimul(*tail, 0));
    XTailCordix::Release(tail); // the simulation holds its own use

    const std::vector<Sphere> recorded = Project();
    EXPECT_EQ(recorded[1].x, 20); // the first projection only reads the recorded tail
    pose.SetForNextFrame();
    const BallFrameEx* moved = &gloobs->GetCartesianCoordinates(pose);
    EXPECT_NE(moved->records[1].y, -40);                      // the spring pulls it along
    EXPECT_EQ(&gloobs->GetCartesianCoordinates(pose), moved); // the same pose: the cache
    BallState copy = pose;
    EXPECT_TRUE(copy.SamePose(pose));
    copy.tailSimul->SetForNextFrame(copy);
    EXPECT_FALSE(copy.SamePose(pose)); // the tail's state is part of the pose

    // Takes the positions last projected as the start of the way back to the recorded tail. The
    // next SetForNextFrame then finds the restore finished and lets go of the simulation.
    pose.tailSimul->SetRestoreNeutral(*pose.tailSimul->GetCordix(), pose,
                                      XTVector3<long, long>(256, 256, 256), moved->records);
    pose.SetForNextFrame();
    EXPECT_FALSE(pose.tailSimul); // the pose is on its restore frame: the tail is dropped
}

// Frame 0 has bounds (-40, -80) to (35, 28), frame 1 (-30, -80) to (45, 25).
TEST_F(Poses, ScreenPointsAndKeepingTheCreatureInPlace) {
    Load();
    // The rectangle has the size of frame 0's bounds, 75 by 108. Sphere 2 at (-20, -60) lies 20
    // right of and 20 below their corner (-40, -80), so it is at (120, 220) on the screen.
    const XTRect<int> start(100, 200, 175, 308);
    EXPECT_EQ(gloobs->GetBallPoint(pose, start, 2), XTPoint<int>(120, 220));

    BallState next = pose;
    next.frame = 1;
    // GetCenterOffset is static and has no gloobs to project with, so next must have its bounds
    // before the call.
    gloobs->GetCartesianCoordinates(next);
    XTPoint<int> center;
    XGloobs::GetCenterOffset(pose, next, center);
    // The old centre minus the new one: -2.5 - 7.5 = -10 in x and -26 + 27.5 = 1.5 in y, cut to 1.
    EXPECT_EQ(center, XTPoint<int>(-10, 1));

    struct Case {
        const char* what;
        std::function<void(BallState&)> change;
        XTRect<int> expected;
    };
    // The origin of the start rectangle is at (140, 280), so frame 1 begins at 140 - 30 = 110.
    // With sphere 2 as anchor it begins at 120 - 20 = 100 instead. The quarter turn narrows the
    // bounds to -28 to 28, hence a width of 56.
    const Case cases[] = {
        {"the same pose leaves the rectangle", [](BallState&) {}, start},
        {"a new frame keeps the model origin where it was", [](BallState& p) { p.frame = 1; },
         XTRect<int>(110, 200, 185, 305)},
        {"an anchor sphere stays on its screen point",
         [](BallState& p) {
             p.frame = 1;
             p.anchorBall = 2;
         },
         XTRect<int>(100, 200, 175, 305)},
        {"a turn compares the old pose at the new angles and takes the new size",
         [](BallState& p) { p.rotation = 64; }, XTRect<int>(100, 200, 156, 308)},
    };
    for (const Case& c : cases) {
        BallState old = pose;
        BallState now = pose;
        c.change(now);
        XTRect<int> rect = start;
        gloobs->MoveFrameRect(rect, now, old);
        EXPECT_EQ(rect, c.expected) << c.what;
        // The old pose is compared at the new angles, but the caller must get it back with its
        // own.
        EXPECT_EQ(old.rotation, 0) << c.what;
        if (now.anchorBall >= 0) {
            EXPECT_EQ(gloobs->GetBallPoint(now, rect, 2), XTPoint<int>(120, 220)) << c.what;
        }
    }
}

// Only the on-ball mode uses the sphere number as the slot; the head and behind modes have slots
// of their own. An unknown mode or sphere leaves both the pose and the sprite alone.
TEST_F(Poses, StackedSpritesAndCarriedDepth) {
    Load();
    XSprite onBall, aroundHead, behind, ignored;
    XGloobs::SetStackedSprite(pose, &onBall, kStackOnBall, 3);
    XGloobs::SetStackedSprite(pose, &aroundHead, kStackAroundHead, 3);
    XGloobs::SetStackedSprite(pose, &behind, kStackBehind, 0);
    XGloobs::SetStackedSprite(pose, &ignored, static_cast<EStackMode>(3), 1);
    XGloobs::SetStackedSprite(pose, &ignored, kStackOnBall, 142); // no such sphere
    EXPECT_EQ(pose.stacked[3], &onBall);
    EXPECT_EQ(pose.stacked[BallState::kHeadStackSlot], &aroundHead);
    EXPECT_EQ(pose.stacked[BallState::kBehindStackSlot], &behind);
    EXPECT_EQ(pose.stacked[1], nullptr);
    EXPECT_TRUE(onBall.GetStacked() && aroundHead.GetStacked() && behind.GetStacked());
    EXPECT_FALSE(ignored.GetStacked());
    BallState other = pose;
    other.stacked[3] = nullptr;
    EXPECT_TRUE(other.SamePose(pose)); // riders don't change how the pose projects
    // The pose belongs to the fixture and outlives these local sprites, so their pointers have to
    // leave it before the test ends.
    XGloobs::EndStackedSprite(pose);
    EXPECT_FALSE(onBall.GetStacked() || aroundHead.GetStacked() || behind.GetStacked());
    EXPECT_EQ(pose.stacked[3], nullptr);

    // Turning a quarter about the anchor, sphere 1 goes from depth 10 to -20.
    for (int carry : {0, 1}) {
        BallState old = pose;
        old.carryDepth = carry;
        // Copied after carryDepth is set, so both poses agree on it and differ only in the fields
        // below.
        BallState now = old;
        now.rotation = 64;
        now.anchorBall = 1;
        now.depthBase = 5;
        XTRect<int> rect(100, 200, 175, 308);
        gloobs->MoveFrameRect(rect, now, old);
        EXPECT_EQ(now.depthBase, carry ? 5 + 30 : 5) << "carry " << carry;
    }
}

// Frame 1 faces a quarter turn away from frame 0.
TEST_F(Poses, FramesOfAnotherFacingAreTurnedBeforeTheyMeet) {
    Load();
    Project(); // loads the group
    gloobs->SetAlignment(0, 0);
    gloobs->SetAlignment(1, 64);
    pose.secondFrame = 1;
    pose.blendPercent = 50;
    // Frame 1 is turned back a quarter before blending: sphere 1 goes from (30, -40, 10) to (-10,
    // -40, 30), and the middle between that and (20, -40, 10) is (5, -40, 20).
    ExpectSpheres(Project(), {{0, -40, 5, 5}, {5, -40, 20, 10}, {-10, -60, -5, 15}, {0, 0, 5, 20}},
                  "halfway to frame 1 turned to frame 0's facing");
    // The offset is in the facing of the first frame named. Sphere 1 of frame 0 turns to (10, -40,
    // -20), and (30, -40, 10) minus that is (20, 0, 30).
    EXPECT_EQ(gloobs->GetRawOffset(1, 0, 1), XTVector3<int>(20, 0, 30));
    EXPECT_FALSE(gloobs->AreRawFramesEquivalent(0, 1, 0));
}

// The rectangle takes its size from the bounds and its place from the centred sphere. For sphere 0
// the left edge is 50 - (0 + 40) = 10, for sphere 2 it is 50 - (-20 + 40) = 30.
TEST_F(Poses, CenteringOnKeySphereOne) {
    for (int key : {-1, 2}) {
        Load([key](Cordix& m) { m.Look().keyBalls[1] = key; });
        XTRect<int> rect;
        gloobs->CenterFrameOnBall(rect, pose, XTPoint<int>(50, 60));
        // Without key sphere 1 sphere 0, at (0, -40), is centred.
        const XTRect<int> expected =
            key < 0 ? XTRect<int>(10, 20, 85, 128) : XTRect<int>(30, 40, 105, 148);
        EXPECT_EQ(rect, expected) << "key " << key;
        EXPECT_EQ(gloobs->GetBallPoint(pose, rect, key < 0 ? 0 : key), XTPoint<int>(50, 60));
    }
}

TEST_F(Poses, RawFramesHiddenSpheresAndFlags) {
    Load();
    // The offset is the first frame minus the second, so swapping the frames flips its sign.
    EXPECT_EQ(gloobs->GetRawOffset(1, 0, 3), XTVector3<int>(10, 0, 0));
    EXPECT_EQ(gloobs->GetRawOffset(0, 1, 2), XTVector3<int>(-10, 0, 0));
    EXPECT_EQ(gloobs->GetBallFrameFlags(0), 0);
    EXPECT_EQ(gloobs->GetBallFrameFlags(1), 2);

    // Sphere 2 no longer widens the bounds to the left and top.
    gloobs->ShowOrHideBall(2, false);
    gloobs->GetCartesianCoordinates(pose);
    // Sphere 3 now sets the left edge, 0 - 23 - 5 = -28, and sphere 1 the top, -40 - 10 - 5 = -55.
    EXPECT_EQ(pose.bounds.left, -28);
    EXPECT_EQ(pose.bounds.top, -55);
    gloobs->ShowOrHideBall(2, true);
    // Makes the pose a new one, so the frame cached while sphere 2 was hidden can't answer for it.
    pose.frameCounter++;
    gloobs->GetCartesianCoordinates(pose);
    EXPECT_EQ(pose.bounds.left, -40);
    EXPECT_EQ(pose.bounds.top, -80);
}

TEST_F(Poses, ReloadingTheModelStartsSizesAndProjectionsAgain) {
    Load();
    EXPECT_EQ(Project()[1].r, 10);
    Cordix grown{nullptr};
    grown.Look().bodyParts[CordixLimits::kHeadList][1] = true; // sphere 1 in the head
    grown.Growth().extensions.headEnlargement[0] = 150;
    // An added sphere of the head grows with it.
    grown.Growth().addCount = 1;
    grown.Growth().added[0].base = 1;
    grown.Growth().added[0].ballSize = 8;
    grown.Growth().added[0].bodyArea = CordixLimits::kHeadList;
    // The enlargement has to start from the recorded sizes at each reload: 150 percent of 20 is 30
    // and of 8 is 12. The added sphere has index 4, right after the model's own.
    for (int reload = 0; reload < 2; ++reload) {
        gloobs->ReloadCordixFile(&grown);
        EXPECT_EQ(gloobs->GetMainCordix(), &grown);
        EXPECT_EQ(gloobs->GetBaseSize(1), 30) << "reload " << reload; // not 45 the second time
        EXPECT_EQ(gloobs->GetBaseSize(4), 12) << "reload " << reload;
        EXPECT_EQ(Project()[1].r, 15) << "reload " << reload; // the same pose, projected anew
    }
}

// Checks that a free vector goes through the same turns, in the same order, as a sphere of the
// pose. Two quarter turns in the x-z plane take (256, 0, 0) to (-256, 0, 0).
TEST_F(Poses, RotatingPointsLikeSpheres) {
    Load([](Cordix& m) { m.Look().bodyParts[CordixLimits::kHeadList][2] = true; });
    pose.rotation = 64;
    pose.headTrack.headRotation = 64;
    const XPointRot3_16 still{};
    const XPointRot3_16 turned{0, 0, 0, 0, 64, 0, 0}; // angle1: the x-z plane
    struct Case {
        const char* what;
        int ball;
        const XPointRot3_16& record;
        XTVector3<int> expected;
    };
    const Case cases[] = {
        {"the pose's quarter turn", 0, still, {0, 0, -256}},
        {"a head sphere turns with the head first", 2, still, {-256, 0, 0}},
        {"the record's own angle before the pose's", 0, turned, {-256, 0, 0}},
    };
    for (const Case& c : cases) {
        XTVector3<int> v(256, 0, 0);
        gloobs->RotateBallPoint(v, pose, c.ball, c.record);
        EXPECT_EQ(v, c.expected) << c.what;
    }

    XTVector3<int> v(256, 0, 0);
    XGloobs::sRotatePoint(v, turned);
    EXPECT_EQ(v, XTVector3<int>(0, 0, -256));
    XGloobs::sRotatePoint(v, RotateParams{0, 0, 64, 0}); // tilt
    EXPECT_EQ(v, XTVector3<int>(0, -256, 0));

    // Outside the head the matrix is the pose's own turn.
    pose.tilt = 20;
    pose.roll = -30;
    pose.afterTilt = -7;
    XIntRotation fromPose;
    fromPose.FromPose(pose);
    const XIntRotation matrix = gloobs->RotateBallPoint(pose, 0, still);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(matrix.m[row][col], fromPose.m[row][col]) << row << ", " << col;
}

// Frame 1 is frame 0 moved 10 to the right.
TEST_F(Poses, EquivalentRawFrames) {
    struct Case {
        int32_t a, b;
        int keyOne, tolerance;
        bool expected;
    };
    // The tolerance is inclusive: a shift of 10 fails at 9 and passes at 10. With key sphere 1
    // set, positions are compared relative to that sphere, so the common shift drops out even at
    // tolerance 0. The size change of frame 0 doesn't count.
    const Case cases[] = {
        {1, 1, -1, 0, true},  {0, 1, -1, 9, false}, {0, 1, -1, 10, true},
        {1, 0, -1, 10, true}, {0, 1, 2, 0, true},
    };
    for (const Case& c : cases) {
        Load([&c](Cordix& m) { m.Look().keyBalls[1] = c.keyOne; });
        EXPECT_EQ(gloobs->AreRawFramesEquivalent(c.a, c.b, c.tolerance), c.expected)
            << c.a << " and " << c.b << ", key sphere 1 " << c.keyOne << ", tolerance "
            << c.tolerance;
    }
}
