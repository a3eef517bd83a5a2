/*
 * Checks the functions that reshape a cat's or dog's 67 spheres: pushing the face and body out,
 * lengthening the legs, scaling head, ears and feet, and measuring which way the animal faces. The
 * direct tests start from a spread-out pose, put the few spheres that matter on round coordinates,
 * run the function and compare exact integers. The last two tests go through a model instead,
 * first with neutral amounts and then by loading frame files, where the same reshaping has to show
 * in the frames handed out. Up is negative y in these poses.
 */
#include "creature/BodyModifications.h"

#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "tests/creature/ModelTextTest.h"

#include <array>
#include <string>

using namespace modeltext;
using namespace SpeciesMods;

namespace {

using Skeleton = std::array<XPointRot3_16, 67>;

// Every sphere far from the others, so that a stray move shows.
Skeleton Spread() {
    Skeleton s{};
    for (int i = 0; i < 67; ++i)
        s[static_cast<size_t>(i)] = {static_cast<int16_t>(1000 + i),
                                     static_cast<int16_t>(-i),
                                     static_cast<int16_t>(2 * i),
                                     0,
                                     0,
                                     0,
                                     0};
    return s;
}

// The casts narrow to the 16 bits a sphere stores, so callers keep coordinates within -32768 to
// 32767.
void Place(Skeleton& s, int ball, int x, int y, int z) {
    s[static_cast<size_t>(ball)].x = static_cast<int16_t>(x);
    s[static_cast<size_t>(ball)].y = static_cast<int16_t>(y);
    s[static_cast<size_t>(ball)].z = static_cast<int16_t>(z);
}

// The spheres that moved, and by how much.
std::string Moves(const Skeleton& before, const Skeleton& after) {
    std::string out;
    for (int i = 0; i < 67; ++i) {
        const auto& a = before[static_cast<size_t>(i)];
        const auto& b = after[static_cast<size_t>(i)];
        // Only the position is compared; a change in a record's other four fields does not show.
        // An unmoved skeleton gives an empty string, which the neutral test relies on.
        if (a.x != b.x || a.y != b.y || a.z != b.z)
            out += std::to_string(i) + ":" + std::to_string(b.x - a.x) + "," +
                   std::to_string(b.y - a.y) + "," + std::to_string(b.z - a.z) + " ";
    }
    return out;
}

} // namespace

// The push runs along the line between two spheres: the one at its end moves and the one at its
// start stays. Not all spheres take the full amount. For a push of 6, sphere 65 moves by 12 in the
// face rows, and sphere 2 of the cat and 48 of the dog by 3 in the body rows.
TEST(SpeciesMods, FaceAndBodyPushTheirSpheres) {
    struct Case {
        const char* what;
        int species;
        void (*run)(int, XPointRot3_16*, int);
        int from, to;
        const char* expected;
    };
    const Case cases[] = {
        {"cat face", kCat, ExtendFace, 29, 37,
         "4:6,0,0 5:6,0,0 7:6,0,0 30:6,0,0 31:6,0,0 37:6,0,0 40:6,0,0 55:6,0,0 56:6,0,0 "
         "57:6,0,0 58:6,0,0 59:6,0,0 60:6,0,0 61:6,0,0 62:6,0,0 65:12,0,0 "},
        {"dog face", kDog, ExtendFace, 53, 55,
         "15:6,0,0 17:6,0,0 39:6,0,0 41:6,0,0 51:6,0,0 55:6,0,0 56:6,0,0 63:6,0,0 64:6,0,0 "
         "65:12,0,0 "},
        {"cat body", kCat, ExtendBody, 6, 3,
         "0:6,0,0 1:6,0,0 2:3,0,0 3:6,0,0 25:6,0,0 26:6,0,0 32:6,0,0 33:6,0,0 34:6,0,0 "
         "35:6,0,0 41:6,0,0 42:6,0,0 43:6,0,0 44:6,0,0 45:6,0,0 46:6,0,0 47:6,0,0 48:6,0,0 "
         "49:6,0,0 50:6,0,0 51:6,0,0 52:6,0,0 53:6,0,0 54:6,0,0 "},
        {"dog body", kDog, ExtendBody, 50, 49,
         "0:6,0,0 12:6,0,0 16:6,0,0 19:6,0,0 20:6,0,0 21:6,0,0 22:6,0,0 24:6,0,0 36:6,0,0 "
         "40:6,0,0 43:6,0,0 44:6,0,0 45:6,0,0 46:6,0,0 48:3,0,0 49:6,0,0 57:6,0,0 58:6,0,0 "
         "59:6,0,0 60:6,0,0 61:6,0,0 62:6,0,0 "},
    };
    for (const Case& c : cases) {
        Skeleton s = Spread();
        Place(s, c.from, 0, 0, 0);
        Place(s, c.to, 30, 0, 0); // 30 along x: the push of 6 is (6, 0, 0)
        // Taken after the two placements, so that these do not count as moves.
        Skeleton before = s;
        c.run(c.species, s.data(), 6);
        EXPECT_EQ(Moves(before, s), c.expected) << c.what;
    }
}

TEST(SpeciesMods, LegChainsGrowFromTheGroundAndCarryTheBody) {
    Skeleton s = Spread();
    // Cat hind legs standing straight up from the soles; the left knee sits on its ankle.
    for (auto [sole, ankle, knee, hip, x] :
         {std::array{42, 1, 33, 26, 0}, std::array{41, 0, 32, 25, 10}}) {
        Place(s, sole, x, 0, 0);
        Place(s, ankle, x, -10, 0);
        // x tells the legs apart: 0 is the right one, with its knee 20 above the ankle, and 10 the
        // left one, whose knee gets the ankle's height and so a segment of length zero.
        Place(s, knee, x, x == 0 ? -30 : -10, 0);
        Place(s, hip, x, -50, 0);
    }
    Skeleton before = s;
    // The last two arguments are the front and the hind amount. The ankle segment gains only 2 of
    // the 10, while the segments above it gain all of it.
    ExtendLegLength(kCat, s.data(), 0, 10);
    // Right: 10 + 2, 20 + 10, 20 + 10. Left: the knee segment has no length and stays so;
    // the hip segment of 40 grows to 50 from the moved knee.
    EXPECT_EQ(s[1].y, -12);
    EXPECT_EQ(s[33].y, -42);
    EXPECT_EQ(s[26].y, -72);
    EXPECT_EQ(s[0].y, -12);
    EXPECT_EQ(s[32].y, -12);
    EXPECT_EQ(s[25].y, -62);
    // The hips' midpoint rose by 17: butt and tail follow, the front stays.
    EXPECT_EQ(s[3].y - before[3].y, -17);
    EXPECT_EQ(s[48].y - before[48].y, -17);
    // Half of 0 + 17 is 8.5, cut to 8.
    EXPECT_EQ(s[2].y - before[2].y, -8); // the belly takes half of (front + hind)
    EXPECT_EQ(s[6].y, before[6].y);

    // A cat's front chains start at the soles too, so the wrists move along that line.
    s = Spread();
    Place(s, 42, 0, 0, 0);
    Place(s, 64, 0, -20, 0);
    ExtendLegLength(kCat, s.data(), 10, 0);
    EXPECT_EQ(s[64].x, 0);
    // The segment of 20 gains 2, just as the ankle's segment of 10 did: the gain depends on the
    // amount, not on the length.
    EXPECT_EQ(s[64].y, -22);
}

TEST(SpeciesMods, HeadEarsAndFeetScaleAboutTheirCentres) {
    Skeleton s = Spread();
    bool head[142] = {};
    head[53] = head[55] = true;
    Place(s, 52, 0, 0, 0);
    Place(s, 53, 100, 0, 0);
    Place(s, 55, 0, -50, 50);
    // The factor is a percentage, here 94, applied to the distance from sphere 52 for the spheres
    // flagged in head: 100 becomes 94, and 50 becomes 47.
    EnlargeHead(kDog, s.data(), head, 98 - 4); // a breed text's 98 with balance 4
    EXPECT_EQ(s[53].x, 94);
    EXPECT_EQ(s[55].y, -47);
    EXPECT_EQ(s[55].z, 47);

    Place(s, 5, 0, -20, 0);
    Place(s, 6, 0, -40, 0);
    Place(s, 29, 10, 0, 0);
    ExtendEars(kDog, s.data(), 150);
    EXPECT_EQ(s[5].y, -30);
    // From the moved sphere at -30 the distance of 10 grows to 15, giving -45. Measured from its
    // old place at -20 the result would be -50, so the order of the two steps matters.
    EXPECT_EQ(s[6].y, -45); // about the moved second ear sphere
    EXPECT_EQ(s[29].x, 15);

    Place(s, 23, 0, 0, 0);
    Place(s, 19, 10, 0, 0);
    EnlargeFeet(kCat, s.data(), 120);
    EXPECT_EQ(s[19].x, 12);
}

// The angle is that of the line from sphere 54 to 49 in the x-z plane, with 256 steps to a full
// turn. For (22, 5) it is 12.8 degrees, or 9 steps. When the two are too close the result is 9999:
// (21, 5), about 21.6 apart, is refused, and (22, 5), about 22.6 apart, is accepted.
TEST(SpeciesMods, AlignmentFromButtToNeck) {
    struct Case {
        int dx, dz, expected;
    };
    for (Case c : {Case{30, 0, 0}, Case{0, 30, 64}, Case{-30, 0, 128}, Case{0, -30, -64},
                   Case{30, 30, 32}, Case{10, 10, 9999}, Case{0, 0, 9999}, Case{21, 5, 9999},
                   Case{22, 5, 9}, Case{23, 0, 0}}) {
        Skeleton s = Spread();
        Place(s, 54, 0, 0, 0);
        Place(s, 49, c.dx, -7, c.dz);
        EXPECT_EQ(Alignment(kDog, s.data()), c.expected) << c.dx << "," << c.dz;
    }
    // Frame files may place butt and neck at the far ends of the coordinate range.
    Skeleton s = Spread();
    Place(s, 54, -32768, 0, -32768);
    // The difference of 65535 exceeds 16 bits and its square exceeds a signed 32-bit int, so the
    // distance needs wider arithmetic.
    Place(s, 49, 32767, 0, -32768);
    EXPECT_EQ(Alignment(kDog, s.data()), 0);
    Place(s, 49, -32768, 0, 32767);
    EXPECT_EQ(Alignment(kDog, s.data()), 64);
}

TEST(SpeciesMods, NeutralAmountsAndOtherSpeciesChangeNothing) {
    Cordix model(nullptr);
    Skeleton s = Spread();
    const Skeleton before = s;
    for (int species : {0, kCat, kDog}) {
        model.Look().values.species = species;
        ModifyRawFrame(model, s.data()); // the model text's defaults are neutral
        DoSpeciesSpecificMods(model, s.data(), BallMods());
        EXPECT_EQ(Moves(before, s), "") << species;
    }
    model.Look().values.species = 0;
    BallMods mods;
    mods.body = 20;
    // The same amounts run under both species values: 0 must ignore them, while the dog must move,
    // which shows that they are not neutral.
    mods.face = 5;
    DoSpeciesSpecificMods(model, s.data(), mods);
    EXPECT_EQ(Moves(before, s), "");
    model.Look().values.species = kDog;
    DoSpeciesSpecificMods(model, s.data(), mods);
    EXPECT_NE(Moves(before, s), "");
}

TEST(SpeciesMods, TheRawPassReshapesLoadedGroupsAndComputesAlignments) {
    TestWorld world;
    FrameSetImage set;
    set.sphereCount = 67;
    Skeleton s = Spread();
    Place(s, 53, 0, 0, 0);
    Place(s, 55, 30, 0, 0);
    Place(s, 54, 0, 0, 0);
    // The dog's face push moves neither 54 nor 49, so the face extension below leaves the
    // alignment alone.
    Place(s, 49, 0, 0, 40); // facing a quarter turn
    set.groups.push_back({FrameImage{}});
    set.groups[0][0].spheres.assign(s.begin(), s.end());
    auto text = [](const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); };
    world.WriteProgramFile("KboFiles/Dog/Dog.bhd", text(BallFrameFile::WriteHeader(set)));
    world.WriteProgramFile("KboFiles/Dog/Dog0.bdt", text(BallFrameFile::WriteGroup(set, 0)));

    Cordix model(nullptr);
    model.Look().values.species = kDog;
    model.Look().keyBalls[10] = 1;
    model.Look().keyBalls[2] = 52;
    // Spheres 53 and 55 lie 30 apart along x, so the push is (6, 0, 0): 55 goes from 30 to 36, and
    // 65 takes double.
    model.Growth().extensions.faceExtension = 6;
    XGloobsDataBase frames;
    frames.InitGloobsData("\\KboFiles\\Dog\\", &model, "Dog");
    frames.LoadGloobsHeader();
    EXPECT_EQ(frames.GetAlignment(0), 64);
    BallFrame* frame = frames.GetRawFramePtr(0);
    EXPECT_EQ(frame->Spheres()[55].x, 36);
    EXPECT_EQ(frame->Spheres()[65].x, 1065 + 12);
    // Pairs with GetRawFramePtr; the spheres are read before the frame is given back.
    frames.ReleaseRawFramePtr(0);
}
