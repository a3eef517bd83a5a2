/*
 * Checks how one creature model is made from two: Copy takes over a model, and Average mixes a
 * first and a second one by a percentage, where 0 gives the first's numbers and 100 the second's.
 * The fixture writes an adult and a young model text and loads both, and the tests blend them into
 * a third model and read its tables. Numbers are interpolated, while looks, lines and keys stay
 * the first's; moves, projections, paint spots and added spheres have rules of their own for lists
 * that do not match. The tail is shared between models by a use count, not duplicated. The last
 * test covers overrides, which must reach both the base tables and the added spheres.
 */
#include "creature/Cordix.h"

#include "creature/XTailCordix.h"
#include "tests/creature/ModelTextTest.h"

#include <cmath>
#include <string>

using namespace modeltext;

namespace {

// An adult and a young model of 20 base spheres that differ wherever a blend looks.
const char kAdult[] = "[Breed Name]\nAdult\n\n"
                      "[Sounds]\nadult.txt\n\n"
                      "[Default Factors]\n10 20 30 1 4\n\n"
                      "[Default Scales]\n100\n130\n\n"
                      "[Head Enlargement]\n100\n10\n\n"
                      "[Key Balls]\n0\n1\n\n"
                      "[Gloobs Info]\n35 0 0 2\n36 0 0 2\n\n"
                      "[Cordix]\n0 1\n\n"
                      "[Thin/Fat]\n3 10 -10\n\n"
                      "[Move]\n4 10 0 0 1\n6 0 0 0 2\n4 20 0 0 3\n\n"
                      "[Add Ball]\n3 10 0 0 35 0 0 1 5 2 14 0 0\n\n"
                      "[Project Ball]\n1 2 50\n5 6 40\n7 8 60\n\n"
                      "[Paint Gloobs]\n9 20 1 0 0\n12 20 0 0 1\n\n"
                      "[Tail Info]\n2 40 3 0 15 2\nneutral 0 10 -20\n";

// Differs from the adult on purpose. With 20 base spheres the one added sphere is number 20, so
// the projection onto 20 is valid and the one onto 22 names nothing. The pair 5/7 clashes with the
// adult's 5/6, and sphere 12 has two spots against the adult's one. There is no tail section.
const char kYoung[] = "[Breed Name]\nYoung\n\n"
                      "[Sounds]\nyoung.txt\n\n"
                      "[Default Factors]\n20 -5 0 2 0\n\n"
                      "[Default Scales]\n50\n160\n\n"
                      "[Head Enlargement]\n150\n-5\n\n"
                      "[Key Balls]\n5\n6\n\n"
                      "[Gloobs Info]\n120 0 0 4\n121 0 0 4\n\n"
                      "[Thin/Fat]\n3 20 -5\n\n"
                      "[Move]\n5 0 -7 0 9\n\n"
                      "[Add Ball]\n3 20 4 0 35 0 0 3 9 2 24 0 0\n\n"
                      "[Project Ball]\n1 2 0\n5 7 0\n7 8 60\n3 20 0\n3 22 0\n\n"
                      "[Paint Gloobs]\n9 40 0 1 0\n12 20 0 0 1\n12 20 0 1 0\n";

// Both models are loaded afresh for each test, so a test may blend into one of them without
// affecting the next.
class Blend : public ModelTexts {
protected:
    Blend() : frames(20) {
        adult.LoadCordixFile(Write("KboFiles/Pup/Adult.crd", kAdult).c_str(), &frames, 7);
        young.LoadCordixFile(Write("KboFiles/Pup/Young.crd", kYoung).c_str(), &frames, 7);
    }

    // Declared ahead of the models, which are loaded with its address, so it is built before them
    // and destroyed after them.
    FrameCount frames;
    Cordix adult{nullptr};
    Cordix young{nullptr};
    Cordix blend{nullptr};
};

} // namespace

TEST_F(Blend, CopyTakesTheLookAndOnlyWhenFullTheGrowth) {
    // Gives the target growth data of its own first, so that a partial copy can be seen to leave
    // it alone.
    blend.LoadCordixFile("\\KboFiles\\Pup\\Young.crd", &frames, 7);
    blend.Copy(adult, false);
    EXPECT_STREQ(blend.Look().breedName, "Adult");
    EXPECT_EQ(blend.Look().ballColor[0], 35);
    EXPECT_EQ(blend.Look().keyBalls[0], 0);
    EXPECT_STREQ(blend.Growth().soundsPath, "young.txt"); // left as it was
    EXPECT_EQ(blend.Growth().extensions.defaultScales[0], 50);
    // The young model's single move; the adult text has three.
    EXPECT_EQ(blend.Growth().moveCount, 1);
    EXPECT_EQ(blend.GetTail(), adult.GetTail()); // shared
    EXPECT_EQ(adult.GetTail()->GetUseCount(), 2);
    EXPECT_STREQ(blend.GetFileName(), "\\KboFiles\\Pup\\Adult.crd");
    EXPECT_EQ(blend.GetNumSections(), 0); // its own text is let go

    blend.Copy(adult, true);
    EXPECT_STREQ(blend.Growth().soundsPath, "adult.txt");
    EXPECT_EQ(blend.Growth().extensions.defaultScales[0], 100);
    EXPECT_EQ(blend.GetTextureInfo(9).spots.size(), 1u);
    // The target already held this tail, so copying again must not count it twice.
    EXPECT_EQ(adult.GetTail()->GetUseCount(), 2);
    // Resetting the model gives its share of the tail back.
    blend.SetDefaults();
    EXPECT_EQ(adult.GetTail()->GetUseCount(), 1);
}

// The change is truncated, not the sum. At 30 percent the default goes from 20 toward -5: -25 * 30
// / 100 is -7.5, cut to -7, which gives 13, where truncating 12.5 would give 12. Likewise the fat
// delta goes from -10 to -9, as 1.5 is cut to 1.
TEST_F(Blend, IntegersBlendByPercentTruncatingTowardZero) {
    struct Case {
        int percent;
        int factor[4]; // centre, default, rate, weight
        int scales[2];
        int head[2];
        int thinFat[2];
        int added[4]; // x, y, ball size, fuzz
    };
    const Case cases[] = {
        {0, {10, 20, 30, 4}, {100, 130}, {100, 10}, {10, -10}, {10, 0, 14, 1}},
        {30, {13, 13, 21, 3}, {85, 139}, {115, 6}, {13, -9}, {13, 1, 17, 1}},
        {100, {20, -5, 0, 0}, {50, 160}, {150, -5}, {20, -5}, {20, 4, 24, 3}},
    };
    for (const Case& c : cases) {
        blend.Average(adult, young, c.percent);
        const CordixGrowth& g = blend.Growth();
        const int got[] = {g.factors[0].center,
                           g.factors[0].defaultValue,
                           g.factors[0].rate,
                           g.factors[0].weight,
                           g.extensions.defaultScales[0],
                           g.extensions.defaultScales[1],
                           g.extensions.headEnlargement[0],
                           g.extensions.headEnlargement[1],
                           g.thinDeltas[3],
                           g.fatDeltas[3],
                           g.added[0].x,
                           g.added[0].y,
                           g.added[0].ballSize,
                           g.added[0].fuzz};
        const int want[] = {c.factor[0], c.factor[1], c.factor[2], c.factor[3],  c.scales[0],
                            c.scales[1], c.head[0],   c.head[1],   c.thinFat[0], c.thinFat[1],
                            c.added[0],  c.added[1],  c.added[2],  c.added[3]};
        for (size_t i = 0; i < std::size(got); ++i)
            EXPECT_EQ(got[i], want[i]) << c.percent << " field " << i;
        EXPECT_EQ(g.factors[0].movementType, 1) << c.percent; // always the first's
        // The group is a label, not a quantity, so it stays the first's even at 100 percent; the
        // young model has 9 here.
        EXPECT_EQ(g.added[0].group, 5) << c.percent;
        EXPECT_EQ(g.fuzz[0], c.percent == 100 ? 4 : 2); // 2 + 30 * 2 / 100 is still 2
        // Looks, lines and keys are always the first's.
        EXPECT_STREQ(blend.Look().breedName, "Adult");
        EXPECT_EQ(blend.Look().ballColor[1], 36);
        EXPECT_EQ(blend.Look().keyBalls[1], 1);
        EXPECT_EQ(blend.Look().lineCount, 1);
        EXPECT_TRUE(blend.IsLoaded());
    }
}

// A sphere gets a move if either model offsets it, even where the blended offset comes out as
// zero, as for sphere 5 at 0 percent. Sphere 6 is left out because neither model gives it an
// offset.
TEST_F(Blend, MovesAreRebuiltInSphereOrderWithoutZeroMoves) {
    blend.Average(adult, young, 0);
    // The adult's second move of sphere 4 replaced its first; sphere 6 has no offset.
    ASSERT_EQ(blend.Growth().moveCount, 2);
    const BallMove& four = blend.Growth().moves[0];
    EXPECT_EQ(four.ball, 4);
    EXPECT_EQ(four.dx, 20);
    EXPECT_EQ(four.reference, 3);
    const BallMove& five = blend.Growth().moves[1];
    EXPECT_EQ(five.ball, 5);
    EXPECT_EQ(five.dy, 0);
    EXPECT_EQ(five.reference, 9); // the second's, as the first has no offset there

    blend.Average(adult, young, 50);
    EXPECT_EQ(blend.Growth().moves[0].dx, 10);
    // Half of -7 is -3.5, truncated to -3.
    EXPECT_EQ(blend.Growth().moves[1].dy, -3);
}

// A percentage of 100 means no effect, so it stands in for the side that lacks a projection. At 50
// percent the adult's 5/6 goes from 40 halfway to 100, giving 70, and the young model's 3/20 comes
// from 100 halfway to 0, giving 50.
TEST_F(Blend, ProjectionsFadeTowardOrFromNoEffect) {
    TraceLines trace;
    blend.Average(adult, young, 50);
    const CordixGrowth& g = blend.Growth();
    // Same spheres: blended. Different spheres: the first's, toward 100. Only in the
    // second: from 100. Naming an added sphere that isn't there (22): dropped.
    ASSERT_EQ(g.projectCount, 4);
    const int expected[][3] = {{1, 2, 25}, {5, 6, 70}, {7, 8, 60}, {3, 20, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.projects[i].from, expected[i][0]) << i;
        EXPECT_EQ(g.projects[i].to, expected[i][1]) << i;
        EXPECT_EQ(g.projects[i].percent, expected[i][2]) << i;
    }
    // Set because the projection 3/20 ends on the added sphere.
    EXPECT_TRUE(g.projectsInvolveAdded);
    // Entries are counted from 0 in these messages: #1 is the second pair, and 4 the young model's
    // fifth.
    EXPECT_TRUE(trace.Has("can't average project gloobs #1: mismatch 5/6 vs. 5/7"));
    EXPECT_TRUE(trace.Has("projectBall 4 from second list refers to non-existant addball"));

    blend.Average(adult, young, 0);
    EXPECT_EQ(g.projects[3].percent, 100); // fading in: no effect yet
}

TEST_F(Blend, SpotsBlendOnlyWhenBothModelsHaveAsMany) {
    TraceLines trace;
    blend.Average(adult, young, 50);
    const PaintSpot& spot = blend.GetTextureInfo(9).spots.at(0);
    EXPECT_EQ(spot.diameterPercent, 30);
    // The directions (1, 0, 0) and (0, 1, 0) average to (0.5, 0.5, 0), which is brought back to
    // unit length.
    EXPECT_NEAR(spot.direction[0], std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(spot.direction[1], std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(spot.cachedDiameter, -1);
    // The young model has one spot more on sphere 12: the adult's stay, at any percent.
    for (int percent : {0, 50, 100}) {
        blend.Average(adult, young, percent);
        ASSERT_EQ(blend.GetTextureInfo(12).spots.size(), 1u);
        EXPECT_EQ(blend.GetTextureInfo(12).spots[0].direction[2], 1.0f);
    }
    EXPECT_TRUE(trace.Has("paintball lists don't match (ball 12)"));
}

// Added spheres are matched by position in the list, so lists of one and two are not mixed at all.
// Even at 100 percent the x stays 10 and does not become 90.
TEST_F(Blend, AddedSpheresAreTheFirstsWhenTheCountsDiffer) {
    Cordix other(nullptr);
    other.LoadCordixFile(
        Write("KboFiles/Pup/Other.crd", "[Add Ball]\n3 90 0 0 35 0 0 1 0 2 90 0 0\n3 1 1 1\n")
            .c_str(),
        &frames, 7);
    TraceLines trace;
    blend.Average(adult, other, 100);
    EXPECT_EQ(blend.Growth().addCount, 1);
    EXPECT_EQ(blend.Growth().added[0].x, 10);
    EXPECT_TRUE(trace.Has("Add ball lists are different!  Using \\KboFiles\\Pup\\Adult.crd "
                          "(instead of \\KboFiles\\Pup\\Other.crd)"));
}

// A path cannot be interpolated, so it switches at a threshold. With k at 17 the blend still has
// the adult's sounds at 56 percent and the young model's from 57 on. The repeated rounds would
// show a k drawn anew at each blend. As k lies between 0 and 20, the switch falls within 40 to 60
// percent, and the ends are never in doubt.
TEST_F(Blend, TheVoiceChangesOncePerPetNotAtEveryBlend) {
    // The voice turns young at 40 + k percent, k drawn once from the pet's seed.
    int k = Cordix::VoiceChangePoint(adult.GetRandSeed());
    EXPECT_EQ(k, 17); // seed 7
    EXPECT_EQ(k, Cordix::VoiceChangePoint(7));
    for (int round = 0; round < 20; ++round) {
        blend.Average(adult, young, 40 + k - 1);
        EXPECT_STREQ(blend.Growth().soundsPath, "adult.txt");
        blend.Average(adult, young, 40 + k);
        EXPECT_STREQ(blend.Growth().soundsPath, "young.txt");
    }
    blend.Average(adult, young, 0);
    EXPECT_STREQ(blend.Growth().soundsPath, "adult.txt");
    blend.Average(adult, young, 100);
    EXPECT_STREQ(blend.Growth().soundsPath, "young.txt");
    for (unsigned seed = 0; seed < 200; ++seed) {
        int point = Cordix::VoiceChangePoint(seed);
        EXPECT_TRUE(point >= 0 && point <= 20) << seed;
    }
}

TEST_F(Blend, UnloadedModelsAndBlendsIntoEitherModel) {
    Cordix empty(nullptr);
    blend.Average(empty, empty, 50);
    EXPECT_FALSE(blend.IsLoaded());
    EXPECT_STREQ(blend.Growth().soundsPath, "sounds");
    // With only one model loaded the percentage plays no part: the loaded one's 100 or 50 comes
    // through unmixed.
    blend.Average(adult, empty, 50);
    EXPECT_EQ(blend.Growth().extensions.defaultScales[0], 100);
    blend.Average(empty, young, 50);
    EXPECT_EQ(blend.Growth().extensions.defaultScales[0], 50);
    blend.Average(adult, adult, 50); // a model with itself is a full copy
    // All three moves of the text are kept, where a real blend would have rebuilt them into fewer.
    EXPECT_EQ(blend.Growth().moveCount, 3);
    EXPECT_STREQ(blend.Growth().soundsPath, "adult.txt");

    // Blending into one of the blended models reads it whole before writing.
    young.Average(adult, young, 50);
    EXPECT_EQ(young.Growth().extensions.defaultScales[0], 75);
    EXPECT_EQ(young.Growth().added[0].x, 15);
    EXPECT_STREQ(young.Look().breedName, "Adult");
}

// Measuring the lengths clears the request and a blend raises it again. Since both models hold the
// same tail object, the request is also seen through the adult.
TEST_F(Blend, ABlendAsksTheSharedTailToMeasureItsLengthsAgain) {
    XTailCordix* tail = adult.GetTail();
    ASSERT_NE(tail, nullptr);
    float lengths[6] = {4, 4, 4, 4, 4, 4};
    TailNeutral current = tail->GetNeutrals()[0];
    tail->AdjustLengths(lengths, current);
    EXPECT_EQ(tail->GetLengthsToAdjust(), 0);
    blend.Average(adult, young, 50);
    EXPECT_EQ(blend.GetTail(), tail);
    EXPECT_EQ(tail->GetLengthsToAdjust(), 1);
    EXPECT_EQ(tail->GetUseCount(), 2);
}

// One list of sphere numbers serves two stores. Numbers below the base count index the table, and
// the rest the added records, so with 20 base spheres number 20 is added record 0.
TEST_F(Blend, OverridesReachBaseTablesAndAddedRecords) {
    blend.LoadCordixFile(Write("KboFiles/Pup/Override.crd",
                               "[Add Ball]\n3 0 0 0 35 0 0 0 0 2 10 0 0\n\n"
                               "[Outline Color Override]\n20, 120\n4, 121\n")
                             .c_str(),
                         &frames, 7);
    EXPECT_EQ(blend.Growth().added[0].outlineColor, 120);
    EXPECT_EQ(blend.Look().outlineColor[4], 121);
    // The base table's own entry 20 keeps its value, as the override went to the added record.
    EXPECT_EQ(blend.Look().outlineColor[20], 244);

    int table[CordixLimits::kMaxBalls] = {};
    Cordix direct(nullptr);
    // A full copy, so that the target has the added record that number 20 refers to.
    direct.Copy(blend, true);
    std::string path = Write("KboFiles/Pup/Sizes.crd", "[Sizes]\n2 9\n20 30\n");
    CordixCache cache;
    cache.SetupCache(path.c_str(), 1, true, nullptr);
    // The table receives the base spheres' values, and the last argument selects which field of an
    // added record is written.
    direct.DoGenOverride("[Sizes]", cache, table, BallAddRef_ballSize());
    EXPECT_EQ(table[2], 9);
    EXPECT_EQ(direct.Growth().added[0].ballSize, 30);
    direct.DoGenOverride("[Absent]", cache, table, BallAddRef_fuzz());
    EXPECT_EQ(table[2], 9);

    bool members[CordixLimits::kMaxBalls] = {};
    members[100] = true;
    // An absent section returns -1 and leaves the flags as they were, so a caller can keep its
    // defaults. A present one replaces them: 100 is cleared and 20 set.
    EXPECT_EQ(direct.LoadVariableBallList("[Absent]", members, cache), -1);
    EXPECT_TRUE(members[100]); // untouched
    EXPECT_EQ(direct.LoadVariableBallList("[Sizes]", members, cache), 2);
    EXPECT_FALSE(members[100]);
    EXPECT_TRUE(members[20]);
}
