/*
 * Feeds lines of tail description text to the parser and checks the numbers that come out, then
 * rescales a finished description to measured lengths. Each test passes its lines to the fixture,
 * which parses them as one section into a shared slot and reads the result back through that slot.
 * The header line comes first, and a settings line affects only the neutrals written after it.
 * Spring, damping and wag values are converted to amounts per sub-step, so their expected values
 * contain the time step or its square. Descriptions are use-counted, and a section that is empty
 * or refused leaves the slot null.
 */
#include "creature/XTailCordix.h"

#include "creature/CordixCache.h"
#include "engine/XSystem.h"
#include "tests/creature/ModelTextTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace modeltext;

namespace {

// Fits headers that begin with 2. A header that begins with 1 has a step of 1/14 instead.
constexpr float kDt = 1.0f / 28.0f; // two sub-steps of a 14-frame second

class Tail : public ::testing::Test {
protected:
    Tail() { source.SetFileName("\\KboFiles\\Pup\\Tail.crd", 1); }
    // Also runs with a null slot, after a section that was refused or empty.
    ~Tail() override { XTailCordix::Release(slot); }

    // Parses the lines as one "[Tail Info]" section into the slot.
    void Parse(const std::vector<std::string>& lines) {
        XTailCordixParse parse(&slot, source);
        for (const std::string& line : lines) {
            // Each line gets its own stream, so a failed or unfinished read cannot affect the next
            // line.
            myistrstream stream(line);
            parse.ParseLine(stream);
        }
    }

    // Neutrals stand in the order of their lines with the restore neutral last, so two neutral
    // lines put it at index 2.
    const TailNeutral& Neutral(int i) const { return slot->GetNeutrals()[i]; }

    CordixCache source;
    XTailCordix* slot = nullptr;
};

// The tolerance allows for expected values written with sines and cosines rounded to six places.
void ExpectVector(const XTVector3<float, float>& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.z, z, 1e-4);
}

} // namespace

TEST_F(Tail, TheHeaderAndItsConvertedConstants) {
    // In order: sub-steps per frame, spring, damping, root sphere, first tail sphere and number of
    // nodes.
    Parse({"2 40 3 0 15 2"});
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetUseCount(), 1);
    EXPECT_EQ(slot->GetStepsPerFrame(), 2);
    EXPECT_FLOAT_EQ(slot->GetTimeStep(), kDt);
    // The spring value is multiplied by the step squared, 40 / 784 or about 0.051. Damping enters
    // as twice its square root times the step, about 0.124 for 3.
    EXPECT_FLOAT_EQ(slot->GetSpringConstant(), 40 * kDt * kDt);
    EXPECT_FLOAT_EQ(slot->GetDampingConstant(), 2 * std::sqrt(3.0f) * kDt);
    EXPECT_EQ(slot->GetRootBall(), 0);
    EXPECT_EQ(slot->GetFirstTailBall(), 15);
    EXPECT_EQ(slot->GetNodeCount(), 2);
    EXPECT_EQ(slot->GetLengthsToAdjust(), 1);
    // Only the restore neutral, which springs back with the header's constants.
    ASSERT_EQ(slot->GetNeutrals().GetSize(), 1);
    EXPECT_EQ(Neutral(0).restoreFlag, 1);
    EXPECT_FLOAT_EQ(Neutral(0).nodes[1].springConstant, 40 * kDt * kDt);
    EXPECT_EQ(slot->GetWags().GetSize(), 0);
    EXPECT_EQ(slot->GetWags().GetCapacity(), 0); // an empty list keeps no storage
    EXPECT_EQ(slot->GetNeutrals().GetCapacity(), 1);
}

TEST_F(Tail, NeutralsTakeTheSettingsInForceAtTheirLine) {
    // The constants line stands between the two neutrals, so only the second one gets it. It holds
    // a spring and damping pair for each node: 30 and 2, then 20 and 1.
    Parse({"2 40 3 0 15 2", "lengths: 6 5", "velprop: 50 30", "maxangle: 30 45",
           "bend 1 2 3", // not a keyword: ignored
           "neutral 5 10 -20 0 0", "constants: 30 2 20 1", "neutral 9 0 0"});
    ASSERT_EQ(slot->GetNeutrals().GetSize(), 3);

    const TailNeutral& first = Neutral(0); // numbered by its line, not by its text
    EXPECT_EQ(first.number, 0);
    EXPECT_EQ(first.restoreFlag, 0);
    EXPECT_EQ(first.nodeCount, 2);
    // The leading 5 is skipped, leaving 10 and -20 degrees for node 0. The second angle gives x =
    // 6 sin 20 = 2.05, and the first splits the remaining 5.64 into y = 0.98 and z = 5.55.
    ExpectVector(first.nodes[0].neutral, 6 * 0.342020f, 6 * 0.939693f * 0.173648f,
                 6 * 0.939693f * 0.984808f);
    ExpectVector(first.nodes[1].neutral, 0, 0, 5);
    EXPECT_FLOAT_EQ(first.nodes[0].lengthSquared, 36);
    EXPECT_FLOAT_EQ(first.nodes[1].velocityProportion, 0.3f);
    EXPECT_NEAR(first.nodes[0].limit.angle(), 0.523599f, 1e-5);
    // The threshold is the squared length times the cosine of the limit: the dot product of two
    // vectors of that length lying exactly the limit angle apart.
    EXPECT_NEAR(first.nodes[0].limit.threshold, 36 * 0.866025f, 1e-4);
    EXPECT_NEAR(first.nodes[1].limit.cotangent, 1.0f, 1e-5);
    // No "constants:" before it: no spring, no damping.
    EXPECT_EQ(first.nodes[0].springConstant, 0);
    EXPECT_EQ(first.nodes[1].dampingConstant, 0);

    const TailNeutral& second = Neutral(1);
    EXPECT_EQ(second.number, 1);
    EXPECT_FLOAT_EQ(second.nodes[0].springConstant, 30 * kDt * kDt);
    EXPECT_FLOAT_EQ(second.nodes[0].dampingConstant, 2 * std::sqrt(2.0f) * kDt);
    EXPECT_FLOAT_EQ(second.nodes[1].springConstant, 20 * kDt * kDt);
    EXPECT_FLOAT_EQ(second.nodes[1].dampingConstant, 2 * kDt);
    ExpectVector(second.nodes[0].neutral, 0, 0, 6);
    ExpectVector(second.nodes[1].neutral, 0, 0, 5); // the previous node's direction

    // The restore neutral takes lengths and cones from the settings but spring and damping from
    // the header. Its direction and velocity proportion stay zero, although a velprop line was
    // given.
    const TailNeutral& restore = Neutral(2);
    EXPECT_EQ(restore.number, 2);
    EXPECT_EQ(restore.restoreFlag, 1);
    ExpectVector(restore.nodes[0].neutral, 0, 0, 0);
    EXPECT_FLOAT_EQ(restore.nodes[1].length, 5);
    EXPECT_EQ(restore.nodes[0].velocityProportion, 0);
    EXPECT_FLOAT_EQ(restore.nodes[1].springConstant, 40 * kDt * kDt);
    EXPECT_FLOAT_EQ(restore.nodes[0].dampingConstant, 2 * std::sqrt(3.0f) * kDt);
    EXPECT_NEAR(restore.nodes[1].limit.angle(), 0.785398f, 1e-5);
}

TEST_F(Tail, ShortLinesRepeatThePreviousNode) {
    // One sub-step makes the time step 1/14, so damping 4 becomes 2 * 2 / 14. The angle of 30
    // degrees at length 4 gives y = 2 and z = 3.46.
    Parse({"1 10 1 0 10 3", "lengths: 4", "velprop: 20", "maxangle: 10", "constants: 5 4",
           "neutral 0 30 0", "neutral"});
    const TailNeutral& first = Neutral(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(first.nodes[i].length, 4) << i;
        EXPECT_FLOAT_EQ(first.nodes[i].velocityProportion, 0.2f) << i;
        EXPECT_NEAR(first.nodes[i].limit.angle(), 0.174533f, 1e-5) << i;
        EXPECT_FLOAT_EQ(first.nodes[i].dampingConstant, 4.0f / 14) << i;
        ExpectVector(first.nodes[i].neutral, 0, 2, 3.464102f);
    }
    // A line of no values at all points every node straight back.
    ExpectVector(Neutral(1).nodes[2].neutral, 0, 0, 4);
}

TEST_F(Tail, WagsAndTheirRates) {
    // After the number come speed, size and angle for each node. Speed 10 becomes 10/28 per
    // sub-step, and 90 degrees points along x, 180 along y. The lone -3 is accepted as no wag,
    // while a positive speed without its angle is refused in the next test.
    Parse({"2 40 3 0 15 2", "wag 3 10 4 90 0 2 30", "wag 1 7 2 180", "wag 0 -3"});
    ASSERT_EQ(slot->GetWags().GetSize(), 3);
    const WagInfo& first = slot->GetWags()[0];
    EXPECT_FLOAT_EQ(first[0].rate, 10.0f / 28);
    ExpectVector(first[0].wag, 4, 0, 0);
    EXPECT_EQ(first[1].rate, 0);
    ExpectVector(first[1].wag, 0, 0, 0); // no speed, no wag
    const WagInfo& second = slot->GetWags()[1];
    EXPECT_FLOAT_EQ(second[0].rate, 0.25f);
    ExpectVector(second[0].wag, 0, 2, 0);
    EXPECT_TRUE(second[1].rate == second[0].rate && second[1].wag == second[0].wag);
    ExpectVector(slot->GetWags()[2][0].wag, 0, 0, 0);
    EXPECT_FALSE(slot->GetWags()[0] == slot->GetWags()[1]);
    EXPECT_TRUE(slot->GetWags()[1] == slot->GetWags()[1]);
}

TEST_F(Tail, SectionsThatCannotMakeATailAreRefusedAndLeaveNone) {
    // The sphere limits show in two cases: 142 is refused as a root, and a tail of two starting at
    // 141 would reach 142. Others break off in the middle of a pair or triple.
    const std::vector<std::string> cases[] = {
        {"0 40 3 0 15 2"},
        {"2 40 3 0 15 7"},
        {"2 40 3 0 15 0"},
        {"2 40 3 0 15"},
        {"2 forty 3 0 15 2"},
        {"2 40 -3 0 15 2"},
        {"2 40 3 0 141 2"},
        {"2 40 3 142 15 2"},
        {"2 40 3 0 15 2", "lengths: 6 six"},
        {"2 40 3 0 15 2", "constants: 3"},
        {"2 40 3 0 15 2", "constants: 3 -1"},
        {"2 40 3 0 15 2", "neutral 0 10"},
        {"2 40 3 0 15 2", "neutral x"},
        {"2 40 3 0 15 2", "wag 0 10 4"},
        {"2 40 3 0 15 2", "maxangle: 99999999999"},
    };
    for (const auto& lines : cases) {
        // A valid description is loaded first, so the null slot afterwards shows that the refused
        // section also removed the old one.
        Parse({"2 40 3 0 15 2"});
        ASSERT_NE(slot, nullptr);
        std::string param;
        EXPECT_EQ(ErrorOf([&] { Parse(lines); }, &param), ErrDataCorruption) << lines.back();
        EXPECT_EQ(param, "\\KboFiles\\Pup\\Tail.crd");
        EXPECT_EQ(slot, nullptr) << lines.back();
    }
}

TEST_F(Tail, AnEmptySectionLetsTheOldDescriptionGo) {
    Parse({"2 40 3 0 15 2"});
    XTailCordix* old = slot;
    // The count is now 2. The empty section drops only the slot's use, so old can still be read
    // until the last Release, which also sets the pointer to null.
    old->AddUse(); // a copy of the model holds it too
    Parse({});
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(old->GetUseCount(), 1);
    XTailCordix::Release(old);
    EXPECT_EQ(old, nullptr);
}

TEST_F(Tail, MeasuredLengthsRescaleEveryNeutralButTheRestoreNeutral) {
    Parse({"2 40 3 0 15 2", "lengths: 6 5", "maxangle: 60 60", "neutral 0 0 0"});
    TailNeutral current = Neutral(0);
    TailNeutral restoreCopy = Neutral(1);
    TailNeutral directionless = Neutral(1);
    // With the flag cleared, this copy is no longer skipped as a restore neutral, so its zero
    // vector goes through the rescaling.
    directionless.restoreFlag = 0;
    EXPECT_TRUE(current == Neutral(0));
    const float lengths[6] = {3, 10, 0, 0, 0, 0};
    // Node 1 grows from 5 to 10, so its squared length becomes 100 and its threshold 100 * cos 60
    // = 50. The neutral passed in is rescaled along with the stored ones.
    slot->AdjustLengths(lengths, current);
    EXPECT_EQ(slot->GetLengthsToAdjust(), 0);
    ExpectVector(Neutral(0).nodes[0].neutral, 0, 0, 3);
    ExpectVector(Neutral(0).nodes[1].neutral, 0, 0, 10);
    EXPECT_FLOAT_EQ(Neutral(0).nodes[1].lengthSquared, 100);
    EXPECT_NEAR(Neutral(0).nodes[1].limit.threshold, 50, 1e-4);
    EXPECT_TRUE(current == Neutral(0));
    EXPECT_FLOAT_EQ(Neutral(1).nodes[0].length, 6); // the restore neutral keeps its lengths
    slot->AdjustLengths(lengths, restoreCopy);
    EXPECT_FLOAT_EQ(restoreCopy.nodes[0].length, 6);
    // A node without a direction takes the length and stays without one.
    slot->AdjustLengths(lengths, directionless);
    EXPECT_FLOAT_EQ(directionless.nodes[0].length, 3);
    ExpectVector(directionless.nodes[0].neutral, 0, 0, 0);
    // Scaling a zero vector to a given length would divide by zero, and the resulting NaN would
    // spread through later sums.
    EXPECT_FALSE(std::isnan(directionless.nodes[0].neutral.x));
}
