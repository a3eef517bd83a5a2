#include "creature/XTailSimul.h"

#include "creature/BallState.h"
#include "creature/CordixCache.h"
#include "engine/XSystem.h"
#include "tests/creature/ModelTextTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace modeltext;

namespace {

constexpr float kPi = 3.14159265f;

void ExpectMatrix(const XFloatRotation& r, const float (&expected)[3][3], const char* what) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r.m[i][j], expected[i][j], 1e-5) << what << " [" << i << "][" << j << "]";
}

float AngleBetween(const XFloatVector& a, const XFloatVector& b) {
    return std::acos(std::clamp(a.Dot(b) / (a.Length() * b.Length()), -1.0f, 1.0f));
}

// A tail of three nodes hanging from sphere 0 (spheres 1 to 3), recorded straight along x
// with nodes 10 long, and a neutral that points it down the y axis.
class TailSim : public ::testing::Test {
protected:
    TailSim() : records(4) {
        source.SetFileName("\\KboFiles\\Pup\\Tail.crd", 1);
        for (int i = 0; i < 4; ++i)
            records[i] = {static_cast<int16_t>(10 * i), 0, 0, 0, 0, 0, 0};
    }
    ~TailSim() override { XTailCordix::Release(description); }

    void Parse(const std::vector<std::string>& lines) {
        XTailCordixParse parse(&description, source);
        for (const std::string& line : lines) {
            myistrstream stream(line);
            parse.ParseLine(stream);
        }
    }

    // Projects and commits one frame; returns what SetForNextFrame answered.
    bool Frame(XTailSimul& sim, vlarray_dyn<XPointRot3_16>& out) {
        out = records;
        sim.DoIt(pose, scale, out);
        return sim.SetForNextFrame(pose);
    }

    CordixCache source;
    XTailCordix* description = nullptr;
    vlarray_dyn<XPointRot3_16> records;
    BallState pose;
    XTVector3<long, long> scale{256, 256, 256};
};

} // namespace

TEST(TailMaths, EulerCode20MatchesItsClosedForm) {
    const float a1 = 0.3f, a2 = -0.7f, a3 = 1.1f;
    XFloatRotation r;
    r.FromEuler({20, a1, a2, a3});
    const float ti = -a3, tj = -a2, th = -a1;
    const float ci = std::cos(ti), si = std::sin(ti), cj = std::cos(tj), sj = std::sin(tj),
                ch = std::cos(th), sh = std::sin(th);
    const float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    const float expected[3][3] = {{cj * ch, -sj, cj * sh},
                                  {sj * cc + ss, cj * ci, sj * cs - sc},
                                  {sj * sc - cs, cj * si, sj * ss + cc}};
    ExpectMatrix(r, expected, "code 20");

    // A single turn about z (code 2, even parity, static frame) is the textbook matrix,
    // stored transposed.
    r.FromEuler({2, 0.5f, 0, 0});
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    XFloatRotation z;
    z.FromEuler({0, 0, 0, 0.5f});
    const float aboutZ[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    ExpectMatrix(r, aboutZ, "code 2");
    // The same turn as the last angle of code 0 (first axis x, so the third is z).
    ExpectMatrix(z, aboutZ, "about z");
}

TEST(TailMaths, AxisAngleRoundTripsAndDegenerateCasesFallBack) {
    XAxisAngle a;
    a.Set(XFloatVector(0, 3, 4), 0.8f);
    EXPECT_NEAR(a.axis.y, 0.6f, 1e-6);
    XFloatRotation r;
    r.FromAxisAngle(a);
    // A rotation: orthonormal, and it turns a vector across the axis by the angle.
    XFloatRotation check = r.Transpose() * r;
    ExpectMatrix(check, XFloatRotation::theIdentity.m, "RᵀR");
    EXPECT_NEAR(AngleBetween(r * XFloatVector(1, 0, 0), XFloatVector(1, 0, 0)), 0.8f, 1e-5);

    XAxisAngle back;
    back.FromMatrix(r);
    EXPECT_NEAR(back.angle, 0.8f, 1e-4);
    EXPECT_NEAR(back.axis.y, 0.6f, 1e-4);
    EXPECT_NEAR(back.axis.z, 0.8f, 1e-4);

    back.FromMatrix(XFloatRotation::theIdentity);
    EXPECT_EQ(back.angle, 0);
    EXPECT_EQ(back.axis, XFloatVector(1, 0, 0));
    a.Set(XFloatVector(0, 0, 0), 1.0f);
    EXPECT_EQ(a.angle, 0);
    a.Set(XFloatVector(1, 1, 0), 0.00001f);
    EXPECT_EQ(a.axis, XFloatVector(1, 0, 0));
    r.FromAxisAngle(XAxisAngle{XFloatVector(0, 1, 0), 0});
    EXPECT_EQ(r, XFloatRotation::theIdentity);

    EXPECT_EQ(XFloatVector(1, 0, 0).Cross(XFloatVector(0, 1, 0)), XFloatVector(0, 0, 1));
    XFloatVector tiny(1e-7f, 0, 0);
    EXPECT_FALSE(tiny.Rescale(5, XFloatVector(0, 2, 0)));
    EXPECT_EQ(tiny, XFloatVector(0, 2, 0));
}

TEST(TailMaths, OrthonormalizePullsAScaledRotationBack) {
    XFloatRotation r;
    r.FromAxisAngle(XAxisAngle{XFloatVector(0, 0, 1), 0.4f});
    XFloatRotation stretched = r * 1.02f;
    stretched.Orthonormalize(4);
    ExpectMatrix(stretched, r.m, "pulled back");

    // The body frame of an unturned pose and an unturned root sphere is the identity.
    BallState pose;
    XFloatRotation body;
    body.BodyFrame(pose, XPointRot3_16{0, 0, 0, 0, 0, 0, 0});
    ExpectMatrix(body, XFloatRotation::theIdentity.m, "body");
    // A quarter turn of the pose's rotation turns x into -z, as the frames' rotation does.
    pose.rotation = 64;
    body.BodyFrame(pose, XPointRot3_16{0, 0, 0, 0, 0, 0, 0});
    XFloatVector x = body * XFloatVector(1, 0, 0);
    EXPECT_NEAR(x.z, -1, 1e-5);
}

TEST_F(TailSim, TheTailSettlesOnItsNeutralInsideItsCones) {
    Parse({"2 40 3 0 1 3", "lengths: 10", "maxangle: 60", "constants: 40 3", "neutral 0 90 0"});
    ASSERT_NE(description, nullptr);
    XTailSimul sim(*description, 0);
    vlarray_dyn<XPointRot3_16> out;

    Frame(sim, out); // the first projection only reads the recorded tail
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i].x, 10 * i);
    EXPECT_EQ(sim.GetCurrentState().valid, 1);
    EXPECT_FLOAT_EQ(sim.GetCurrentNeutral().nodes[0].length, 10);

    for (int frame = 0; frame < 200; ++frame) {
        out = records;
        sim.DoIt(pose, scale, out);
        vlarray_dyn<XPointRot3_16> again = records;
        sim.DoIt(pose, scale, again); // projecting twice in one frame changes nothing
        for (int i = 1; i < 4; ++i)
            ASSERT_EQ(std::memcmp(&out[i], &again[i], sizeof out[i]), 0) << frame;
        // The first node's cone closes from 89 degrees in on its 60 degrees.
        const auto& node = sim.GetNextState().nodes[0];
        EXPECT_LE(AngleBetween(node.direction, XFloatVector(0, 10, 0)), 89.01f * kPi / 180)
            << frame;
        sim.SetForNextFrame(pose);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, 0, 1) << i;
        EXPECT_NEAR(out[i].y, 10 * i, 1) << i;
        EXPECT_NEAR(out[i].z, 0, 1) << i;
    }
    EXPECT_LE(sim.GetCurrentState().nodes[0].limit.limitAngle, 60.01f * kPi / 180);
}

TEST_F(TailSim, AWagKeepsTheTailMovingAndScaleOnlyChangesUnits) {
    Parse({"2 40 3 0 1 3", "lengths: 10", "constants: 40 3", "neutral 0 90 0", "wag 0 10 3 90"});
    XTailSimul still(*description, 0);
    XTailSimul wagging(*description, 0);
    wagging.SetWag(*description, 0);
    XTailSimul big(*description, 0);
    vlarray_dyn<XPointRot3_16> out, bigOut;
    int lowest = 1000, highest = -1000;
    for (int frame = 0; frame < 120; ++frame) {
        Frame(still, out);
        Frame(wagging, out);
        if (frame > 60) {
            lowest = std::min<int>(lowest, out[3].x);
            highest = std::max<int>(highest, out[3].x);
        }
    }
    EXPECT_GT(highest - lowest, 4); // it swings from side to side
    EXPECT_LT(highest - lowest, 61);
    EXPECT_FALSE(wagging.AreBallStatesEqual(&still));
    wagging.SetWag(*description, -1);
    EXPECT_EQ(wagging.GetCurrentNeutral().number, 0);

    // The description's lengths are in simulation units (measured once, at the first
    // scale): at twice the scale the same settled tail is written twice as long.
    XTVector3<long, long> doubled{512, 512, 512};
    XTailSimul normal(*description, 0);
    for (int frame = 0; frame < 40; ++frame) {
        out = records;
        normal.DoIt(pose, scale, out);
        normal.SetForNextFrame(pose);
        bigOut = records;
        big.DoIt(pose, doubled, bigOut);
        big.SetForNextFrame(pose);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(bigOut[i].x, 2 * out[i].x, 1);
        EXPECT_NEAR(bigOut[i].y, 2 * out[i].y, 1);
    }
}

TEST_F(TailSim, RestoreFrameMatchedOriginsAndBadNumbers) {
    Parse({"1 40 3 0 1 3", "lengths: 10", "constants: 40 3", "neutral 0 90 0"});
    XTailSimul sim(*description, 0);
    vlarray_dyn<XPointRot3_16> out;
    pose.frame = 12;
    EXPECT_FALSE(Frame(sim, out)); // no restore frame yet
    Frame(sim, out);

    // Another pose whose root sits 100 further along x takes the tail over where it was.
    XTailSimul moved(sim);
    vlarray_dyn<XPointRot3_16> shifted = records;
    for (auto& record : shifted)
        record.x = static_cast<int16_t>(record.x + 100);
    out = shifted;
    moved.DoIt(pose, scale, out);
    moved.MatchWorldOrigin(&sim);
    EXPECT_NEAR(moved.GetOffset().x, -100, 1e-3);
    out = shifted;
    moved.DoIt(pose, scale, out);
    EXPECT_NEAR(moved.GetNextState().root.x, sim.GetNextState().root.x, 1e-3);
    moved.SetForNextFrame(pose);
    EXPECT_EQ(moved.GetOffset(), XFloatVector(0, 0, 0));
    EXPECT_NEAR(moved.GetCurrentState().root.x, 100, 1e-3);

    // Returning to frame 40's tail: the pose reaching frame 40 ends the simulation.
    sim.SetRestoreNeutral(*description, pose, scale, records);
    EXPECT_EQ(sim.GetRestoreFrame(), 12);
    EXPECT_TRUE(Frame(sim, out));
    pose.frame = 13;
    EXPECT_FALSE(Frame(sim, out));
    // In restore mode the tail relaxes back onto the recorded one.
    for (int frame = 0; frame < 100; ++frame)
        Frame(sim, out);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, 10 * i, 1) << i;
        EXPECT_NEAR(out[i].y, 0, 1) << i;
    }

    EXPECT_EQ(ErrorOf([&] { XTailSimul bad(*description, 7); }), ErrDataCorruption);
    EXPECT_EQ(ErrorOf([&] { sim.SetNeutral(*description, -1); }), ErrDataCorruption);
    // A frame too short for the tail keeps what it recorded.
    vlarray_dyn<XPointRot3_16> shortFrame(2);
    sim.DoIt(pose, scale, shortFrame);
    EXPECT_EQ(shortFrame[1].x, 0);
}
