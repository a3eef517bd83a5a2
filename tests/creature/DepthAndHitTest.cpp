// Depth order and shades, depth colours, hit tests, head bounds, depth queries, pictures of a
// pose and the tail entry points, on the toy creature of the drawing tests.
#include "creature/XTailSimul.h"
#include "engine/XMath.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "tests/creature/DrawModelTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>

using namespace drawmodel;

namespace {

class Depth : public DrawModel {
protected:
    // A frame of the toy creature with the given depths; the extent is far minus near.
    BallFrameEx Frame(const std::vector<int>& depths, int nearZ, int farZ) {
        BallFrameEx frame(kSpheres + CordixLimits::kMaxAddBalls);
        for (size_t i = 0; i < depths.size(); ++i)
            frame.records[static_cast<int>(i)].z = static_cast<int16_t>(depths[i]);
        frame.bounds[2] = static_cast<int16_t>(nearZ);
        frame.bounds[5] = static_cast<int16_t>(farZ);
        return frame;
    }
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int i = 0; i < kSpheres; ++i)
            order.push_back(gloobs->GetZOrderEntry(i));
        return order;
    }
    int Position(int ball) const {
        for (int i = 0; i < kSpheres; ++i)
            if (gloobs->GetZOrderEntry(i) == ball)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(Depth, ZOrderKeepsNearlyEqualDepthsAndSortsFarthestFirst) {
    // No eye fix: without key sphere 3 the eyes may fall behind the head.
    Load({{"[Key Balls]", "1\n0\n1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n1\n"}});
    std::vector<int> depths(kSpheres, -100);
    depths[9] = 0;
    depths[10] = 4; // farther than 9 by exactly the tolerance
    gloobs->ZOrder(Frame(depths, -100, 4), 4);
    EXPECT_LT(Position(9), Position(10)) << "a difference of 4 keeps the order";
    gloobs->ZOrder(Frame(depths, -100, 4), 0);
    EXPECT_GT(Position(9), Position(10)) << "exactly, the farther one goes first";

    // A still pose keeps its order; the flag asks for one exact sort in the next drawing.
    std::vector<int> before = Order();
    gloobs->ZOrder(Frame(depths, -100, 4), 4);
    EXPECT_EQ(Order(), before);
    depths[9] = 3;
    gloobs->ZOrderExact(Frame(depths, -100, 4));
    EXPECT_EQ(Order(), before);

    // Every sphere is listed once, farthest first.
    std::vector<int> spread(kSpheres);
    for (int i = 0; i < kSpheres; ++i)
        spread[static_cast<size_t>(i)] = (i * 37) % 101;
    gloobs->ZOrder(Frame(spread, 0, 100), 0);
    std::vector<int> order = Order();
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), size_t(kSpheres));
    for (int i = 1; i < kSpheres; ++i)
        EXPECT_GE(spread[static_cast<size_t>(order[i - 1])], spread[static_cast<size_t>(order[i])]);

    // An eye nearer than the head is drawn after it once the eye fix has its keys.
    Load();
    std::vector<int> eyes(kSpheres, 0);
    eyes[kHead] = -10;
    eyes[kLeftEye] = -8; // behind the head within the tolerance, but nearer
    gloobs->ZOrder(Frame(eyes, -10, 0), 0);
    eyes[kLeftEye] = -12;
    gloobs->ZOrder(Frame(eyes, -12, 0), 4);
    EXPECT_GT(Position(kLeftEye), Position(kHead));
}

TEST_F(Depth, ShadesFollowTheDepthAroundTheCentre) {
    Load();
    // Centre depth (z of key spheres 1 and 10, the body and the head) / 2 = 0.
    struct Case {
        const char* what;
        int depth, extent;
        int expected; // shade of sphere 9
    } cases[] = {
        {"a new sphere always computes: 330 / 44 = 7.5, clamped", 25, 44, 6},
        {"a change of exactly 10 keeps the shade", 15, 1000, 6},
        {"a change of 11 computes: -330 / 132 = -2.5 rounds away from zero", -25, 132, -3},
        {"the other side, within 10 again", -35, 132, -3},
        {"and beyond", 50, 132, 5},
    };
    for (const Case& c : cases) {
        std::vector<int> depths(kSpheres, 0);
        depths[kBodyBall] = 5;
        depths[kHead] = -5;
        depths[kRightPaw] = c.depth;
        gloobs->ZOrder(Frame(depths, 0, c.extent), 4);
        EXPECT_EQ(gloobs->GetDepthShade(kRightPaw), c.expected) << c.what;
    }
    // A frame without depth leaves the shades alone, and so does a model without key 10.
    std::vector<int> depths(kSpheres, 0);
    depths[kRightPaw] = -100;
    gloobs->ZOrder(Frame(depths, 0, 0), 4);
    EXPECT_EQ(gloobs->GetDepthShade(kRightPaw), 5);
    Load({{"[Key Balls]", "1\n0\n1\n6\n-1\n-1\n6\n"}});
    gloobs->ZOrder(Frame(depths, -100, 0), 4);
    EXPECT_EQ(gloobs->GetDepthShade(kRightPaw), 0);
}

TEST(DepthColour, ShadesStayInsideTheirGroup) {
    struct Case {
        int colour, shade, expected;
    } cases[] = {
        {53, 2, 55},   {53, -6, 50}, {59, 6, 59},    {10, -1, 10},  {149, 3, 149},
        {145, 6, 149}, {5, 6, 5},    {150, -3, 150}, {244, 6, 244}, {20, 9, 29},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XGloobs::GenerateZDepthColor(c.colour, c.shade), c.expected)
            << c.colour << " shaded " << c.shade;
}

TEST_F(Depth, HitTestsAtSphereEdgesAndSpots) {
    Load();
    XTRect<int> rect = PlaceAt(pose, 100, 100);
    const BallFrameEx& frame = gloobs->GetCartesianCoordinates(pose);
    gloobs->ZOrderExact(frame);
    auto centre = [&](int ball) {
        return XTPoint<int>(rect.left - frame.bounds[0] + frame.records[ball].x,
                            rect.top - frame.bounds[1] + frame.records[ball].y);
    };
    const XTPoint<int> paw = centre(kRightPaw);  // radius 11, nothing nearer over its left
    const XTPoint<int> body = centre(kBodyBall); // radius 35
    struct Case {
        const char* what;
        XTPoint<int> point;
        int slack;
        int ball;
    } cases[] = {
        {"the paw's centre", paw, 0, kRightPaw},
        {"its bounding box's left edge is outside", {paw.x - 11, paw.y}, 0, -1},
        {"one pixel in", {paw.x - 10, paw.y}, 0, kRightPaw},
        {"slack 2 widens by one each side", {paw.x - 11, paw.y}, 2, kRightPaw},
        {"slack 1 truncates to nothing", {paw.x - 11, paw.y}, 1, -1},
        {"the body's bottom edge", {body.x, body.y + 35}, 0, -1},
        {"just inside it", {body.x, body.y + 34}, 0, kBodyBall},
        {"far away", {0, 0}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gloobs->HitTest(rect, pose, c.point, c.slack, c.slack), c.ball) << c.what;

    // The first spot (direction -0.3, -0.2, -0.93; 40 percent of diameter 69 = 27) lies up
    // and left of the body's centre; its square's corner counts as inside.
    EXPECT_EQ(gloobs->HitColorGroupTest(rect, pose, {body.x - 25, body.y + 20}, 0, 0), 1);
    const int half = 69 / 2;
    const int dx = RoundHalfAway(-0.3 * half), dy = RoundHalfAway(-0.2 * half);
    const int dz = RoundHalfAway(-0.93 * half);
    const int side = std::min(half, -dz) * 27 / half + 1;
    const int left = body.x - 35 + (70 - side) / 2 + dx;
    const int top = body.y - 35 + (70 - side) / 2 + dy;
    EXPECT_EQ(gloobs->HitColorGroupTest(rect, pose, {left, top}, 0, 0), 5);
    EXPECT_EQ(gloobs->HitColorGroupTest(rect, pose, {left + side, top + side}, 0, 0), 5);
    EXPECT_EQ(gloobs->HitColorGroupTest(rect, pose, {left - 1, top + side}, 0, 0), 1);
    EXPECT_EQ(gloobs->HitColorGroupTest(rect, pose, {0, 0}, 0, 0), -1);
}

TEST_F(Depth, HeadBoundsAndDepthQueries) {
    Load();
    XTRect<int> rect = PlaceAt(pose, 0, 0);
    XTRect<int> head;
    gloobs->GetHeadRectBounds(rect, head, pose);
    // The head sphere (0, -40) radius 25 holds the eyes, irises and nose; bounds left -40,
    // top -70.
    EXPECT_EQ(head, XTRect<int>(40 - 25, 30 - 25, 40 + 25, 30 + 25));

    // Farthest first: the tail tip (z 49) is the first entry nearer than 100, the nearest
    // iris the last of all. The tolerance of 4 would keep the tail spheres (z 40, 44, 47,
    // 49) in the order they are numbered.
    EXPECT_EQ(gloobs->GetZDepthBall(pose, 100), kTailRoot);
    gloobs->ZOrderExact(gloobs->GetCartesianCoordinates(pose));
    EXPECT_EQ(gloobs->GetZDepthBall(pose, 100), 14);
    EXPECT_EQ(gloobs->GetZDepthBall(pose, 0), kHead); // the first below 0
    pose.depthBase = 10;
    EXPECT_EQ(gloobs->GetZDepthBall(pose, 1), kBodyBall); // z 10 lies below 1 + 10
    const int last = gloobs->GetZDepthBall(pose, -1000);
    EXPECT_TRUE(last == kRightIris || last == kLeftIris) << last;
}

TEST_F(Depth, AddedSpheresJoinTheFrontOfTheDrawOrderWhenShown) {
    // Two ears on the head in add group 1, hidden until the scripts grow them.
    Load({{"[Add Ball]",
           "1 20 -20 0 135 244 0 0 9 -1 16 0 1 -1\n1 -20 -20 0 135 244 0 0 9 -1 16 0 1 -1\n"}});
    const int n = kSpheres;
    EXPECT_EQ(gloobs->GetMorphPercent(1), 0);
    XDrawPort port;
    Paper(port, 150, 150);
    gloobs->DisplayGloobsFrame(port, PlaceAt(pose, 0, 0), pose);
    gloobs->MorphAddedGloobs(1, 100, false);
    ASSERT_EQ(gloobs->GetNumAddedToProject(), 2);
    std::set<int> front;
    for (int i = 0; i < n + 2; ++i)
        front.insert(gloobs->GetZOrderEntry(i));
    EXPECT_EQ(front.size(), size_t(n + 2));
    EXPECT_EQ(*front.rbegin(), n + 1);
    // Both ears are drawn: their colour shows.
    Paper(port, 150, 150);
    gloobs->DisplayGloobsFrame(port, PlaceAt(pose, 0, 0), pose);
    int ears = 0;
    for (int index = 130; index < 140; ++index)
        ears += Count(port, index);
    EXPECT_GT(ears, 0);
    gloobs->MorphAddedGloobs(1, 0, false);
    EXPECT_EQ(gloobs->GetNumAddedToProject(), 0);
    for (int i = 0; i < n; ++i)
        EXPECT_LT(gloobs->GetZOrderEntry(i), n);
}

TEST_F(Depth, SnapshotRoundsTheWidthAndHoldsTheDrawing) {
    Load();
    auto width = [](XMemory* picture) {
        BitmapInfoHeader header;
        EXPECT_TRUE(picture && GetDIBInfo(picture, &header));
        return picture ? header.width : -1;
    };
    const XTRect<int> draw(0, 0, 37, 30);
    std::unique_ptr<XMemory> pictured(
        gloobs->Snapshot(pose, &draw, &draw, kPaper, nullptr, nullptr));
    EXPECT_EQ(width(pictured.get()), 40);
    std::unique_ptr<XMemory> plain(
        gloobs->Snapshot(pose, &draw, nullptr, kPaper, nullptr, nullptr));
    EXPECT_EQ(width(plain.get()), 37);

    // Without a rectangle the pose's bounds are drawn, the width rounded up; the picture
    // shows what drawing into a port shows.
    BallState p = Facing();
    XTRect<int> rect = PlaceAt(p, 0, 0);
    std::unique_ptr<XMemory> whole(gloobs->Snapshot(p, nullptr, nullptr, kPaper, nullptr, nullptr));
    ASSERT_EQ(width(whole.get()), (rect.Width() + 3) / 4 * 4);
    XDrawPort direct;
    Paper(direct, rect.Width(), rect.Height());
    gloobs->DisplayGloobsFrame(direct, rect, p);
    std::unique_ptr<XDrawPort> shown(DIBToBitmap(whole.get()));
    ASSERT_TRUE(shown);
    int differences = 0;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            differences += At(direct, x, y) != At(*shown, x, y);
    EXPECT_EQ(differences, 0);
    for (int x = rect.Width(); x < shown->GetBounds().Width(); ++x)
        EXPECT_EQ(At(*shown, x, 0), kPaper);
}

TEST_F(Depth, TailEntryPoints) {
    Load();
    gloobs->TailSetWag(pose, 0); // no simulation yet: nothing to wag
    EXPECT_FALSE(pose.tailSimul);
    gloobs->TailSetNeutral(pose, 0);
    ASSERT_TRUE(pose.tailSimul);
    XTailSimul* sim = pose.tailSimul.get();
    gloobs->TailSetNeutral(pose, 0); // told, not made again
    EXPECT_EQ(pose.tailSimul.get(), sim);
    gloobs->TailSetRestoreNeutral(pose, 1);
    EXPECT_EQ(pose.tailSimul->GetRestoreFrame(), 1);
    EXPECT_TRUE(pose.tailSimul->GetCurrentNeutral().restoreFlag);
    gloobs->TailSetNeutral(pose, -1);
    EXPECT_FALSE(pose.tailSimul);
    gloobs->TailSetRestoreNeutral(pose, 1); // without a simulation nothing starts
    EXPECT_FALSE(pose.tailSimul);

    // A model without a tail description drops a simulation it is asked to restore.
    gloobs->TailSetNeutral(pose, 0);
    BallState orphan = pose;
    Load({{"[Tail Info]", ""}});
    ASSERT_EQ(model.GetTail(), nullptr);
    ASSERT_TRUE(orphan.tailSimul);
    gloobs->TailSetRestoreNeutral(orphan, 1);
    EXPECT_FALSE(orphan.tailSimul);
    gloobs->TailSetNeutral(orphan, 0);
    EXPECT_FALSE(orphan.tailSimul);
}
