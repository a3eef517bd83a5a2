// The dog's and cat's generated frame sets: every frame keeps to its rig (bones, floor,
// joint ranges, facing, no jumps, run flags, clips meeting their next clips), the build's
// files read back as the same set, the record angles mean what the program reads, the
// checker catches what it is there to catch, and bad rig or clip text is refused.

#include "creature/BallFrameFile.h"
#include "engine/XApex.h"
#include "tools/motiongen/FrameCheck.h"
#include "tools/motiongen/Preview.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace motion;

namespace {

// One species the fixture runs on. The name leads to the rig, clip and clip list sources and
// labels the test instance, the folder leads to the files the build wrote, and the limit is handed
// to Generate as the upper bound of the frame numbers.
struct Species {
    const char* name;   // file names in content/motion
    const char* folder; // KboFiles/<folder>/<folder>.bhd in the program root
    int32_t limit;      // first frame of the breed sets
};

const Species kSpecies[] = {{"dog", "Dog", 11808}, {"cat", "Cat", 14565}};

// The content directory is fixed when the test is compiled, so a name here is only the bare file
// name with its extension.
std::string MotionFile(const std::string& name) {
    return std::string(KIBO_CONTENT_DIR) + "/motion/" + name;
}

// A file that can't be opened records a failure but does not stop the test: the caller goes on
// with an empty vector, so one that indexes into the bytes must check the size first. Binary mode
// keeps the bytes as they are on platforms that translate line ends.
std::vector<unsigned char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture for each test, so every test gets its own rig, clip book and
// freshly generated set and may not count on anything another test left behind.
class MotionSpecies : public ::testing::TestWithParam<Species> {
protected:
    void SetUp() override {
        itsRig = LoadRig(MotionFile(std::string(GetParam().name) + ".rig"));
        itsBook = LoadClips(MotionFile(std::string(GetParam().name) + ".clips"));
        // Needs the rig and the clip book loaded above. The start at frame 0 is what the build
        // comparison later expects to find as the read set's first frame.
        itsSet = Generate(itsRig, itsBook, 0, GetParam().limit);
    }
    Rig itsRig;
    ClipBook itsBook;
    GeneratedSet itsSet;
};

// Joins the checker's findings one to a line and stops after 40, so that a broken rig does not
// flood the log. An empty list gives an empty string, and each finding adds at least its line end,
// so an empty result means that there were no problems.
std::string Problems(const std::vector<std::string>& problems) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < 40; ++i)
        text += problems[i] + "\n";
    return text;
}

} // namespace

TEST_P(MotionSpecies, EveryFrameKeepsToTheRig) {
    std::vector<std::string> problems = CheckSet(itsRig, itsSet);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << Problems(problems);
}

// Generates the set in memory and compares it with what the build left on disk, so it fails when
// the built files are older than the rig, the clips or the generator. The files must therefore
// have been built before the test runs.
TEST_P(MotionSpecies, TheBuildWroteTheSameSetBelowTheBreedFrames) {
    std::filesystem::path base = std::filesystem::path(KIBO_BUILD_ROOT_DIR) / "KboFiles" /
                                 GetParam().folder / GetParam().folder;
    std::vector<unsigned char> header = Bytes(base.string() + ".bhd");
    // Comes before the groups are read: its result says how many .bdt files there are, and the
    // check of each group needs it together with the header bytes.
    FrameHeaderInfo info = BallFrameFile::CheckHeader(header, "header");
    std::vector<std::vector<unsigned char>> groups;
    for (int g = 0; g < info.groupCount; ++g) {
        groups.push_back(Bytes(base.string() + std::to_string(g) + ".bdt"));
        BallFrameFile::CheckGroup(groups.back(), header, info, g, "group");
    }
    FrameSetImage read = BallFrameFile::ReadSet(header, groups, "set");
    EXPECT_EQ(read.startFrame, 0);
    // Equality is allowed because numbering starts at 0: 11808 dog frames would fill 0 to 11807
    // and leave 11808 free for the first breed frame.
    EXPECT_LE(info.frameCount, GetParam().limit);
    EXPECT_EQ(read.sphereCount, 67);
    EXPECT_EQ(read.baseSizes, itsSet.image.baseSizes);
    // Stops the test on a mismatch, since the loop below uses one index for both group lists.
    ASSERT_EQ(read.groups.size(), itsSet.image.groups.size());
    for (size_t g = 0; g < read.groups.size(); ++g)
        EXPECT_TRUE(read.groups[g] == itsSet.image.groups[g]) << itsSet.runs[g].clip->name;
}

// Compares the checked-in list with the generated one character by character, so a change to the
// clips that alters the list has to come with a regenerated file.
TEST_P(MotionSpecies, TheClipListIsCurrent) {
    std::ifstream in(MotionFile(std::string(GetParam().name) + ".cliplist"));
    std::string list(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(list, ClipList(itsSet, itsRig.species))
        << "regenerate it with motiongen RIG CLIPS --list content/motion/" << GetParam().name
        << ".cliplist";
}

TEST_P(MotionSpecies, TheProgramsTurnPutsTheNoseWhereItFaces) {
    // The program turns a frame by its rotation with the first-angle step; rotation 64 is
    // side-on facing left, 0 faces the viewer (smaller z is nearer).
    const FrameImage& frame = itsSet.image.groups.front().front();
    // The first frame of the first group stands for the whole set here; the facing of the other
    // frames is covered by the checker's own alignment test.
    int head = itsRig.Role("head"), butt = itsRig.Role("butt");
    // Turns one sphere's stored position by the first angle alone. The angle is in the record's
    // units, where 64 is a quarter turn and so 256 a full one.
    auto turned = [&frame](int sphere, double units) {
        const auto& s = frame.spheres[static_cast<size_t>(sphere)];
        Mat3 turn = FromRecordAngles(units, 0, 0);
        return turn * Vec3(s.x, s.y, s.z);
    };
    // The margin of 40 makes sure the body really lies along the x axis: a head just slightly left
    // of the rump would not pass. The next check is the same turn the other way, which catches a
    // swapped sign.
    EXPECT_LT(turned(head, 64).x, turned(butt, 64).x - 40);
    EXPECT_GT(turned(head, -64).x, turned(butt, -64).x + 40);
    EXPECT_LT(turned(head, 0).z, turned(butt, 0).z - 40);
    // The stored frame, which faces the viewer without any turn, has to measure as 64 and not as
    // 0.
    EXPECT_EQ(FrameAlignment(frame, butt, itsRig.Role("neck")), 64);
}

// The name function makes the instances end in dog and cat; without it GoogleTest would number
// them.
INSTANTIATE_TEST_SUITE_P(Species, MotionSpecies, ::testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes rotations to record angles and back. The seed is fixed so that a failing round can be
// repeated.
TEST(MotionAngles, RecordAnglesRebuildTheRotation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> degrees(-170, 170);
    for (int i = 0; i < 200; ++i) {
        // Halving the range keeps the pitch within 85 degrees either way. At 90 the yaw and the
        // roll would turn about the same axis and could no longer be told apart.
        Mat3 m =
            YawLeft(degrees(random)) * PitchUp(degrees(random) / 2) * RollLeft(degrees(random));
        RecordAngles a = ToRecordAngles(m);
        Mat3 back = FromRecordAngles(a.first, a.second, a.third);
        // Compares the matrices and not the angles, because different triples of angles can
        // describe the same rotation.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(back.m[r][c], m.m[r][c], 0.06) << i;
    }
    // One step at a time, as the format defines them.
    RecordAngles yaw = ToRecordAngles(FromRecordAngles(64, 0, 0));
    // A turn in one angle alone has to come back exactly, with nothing spilled into the other two.
    EXPECT_EQ(yaw.first, 64);
    EXPECT_EQ(yaw.second, 0);
    EXPECT_EQ(yaw.third, 0);
    RecordAngles pitch = ToRecordAngles(FromRecordAngles(0, 0, -20));
    EXPECT_EQ(pitch.third, -20);
    EXPECT_EQ(pitch.first, 0);
}

TEST(MotionClips, KeysEaseAndGaitsStepOnPlantedPaws) {
    Rig rig = LoadRig(MotionFile("dog.rig"));
    ClipBook book = ParseClips("posture a hip=0.96 chest=0.96\nposture b like a neck=20\n"
                               "clip ease\nkey 0 a\nkey 10 b\n"
                               "clip walk loop\nkey 0 a\nkey 12 a\ngait walk 0 12 12 20 6\n"
                               "clip turn loop\nkey 0 a\nkey 12 a\ngait turn 0 12 12 0 4 turn=10\n",
                               "test.clips");
    // Posture b is a with the neck at 20, so the neck goes from 0 to 20 in ten frames and passes
    // 10 at the middle.
    const Clip& ease = *book.FindClip("ease");
    EXPECT_DOUBLE_EQ(book.Evaluate(ease, 5).values[kNeck], 10);
    // A straight line between the keys would give exactly 2 at frame 1 and 18 at frame 9, so these
    // strict bounds fail for linear blending.
    EXPECT_LT(book.Evaluate(ease, 1).values[kNeck], 2);  // eases in
    EXPECT_GT(book.Evaluate(ease, 9).values[kNeck], 18); // and out
    EXPECT_DOUBLE_EQ(book.Evaluate(ease, 10).values[kNeck], 20);

    const Clip& walk = *book.FindClip("walk");
    Body body(rig);
    std::vector<BodyFrame> frames;
    // The last key is at 12, which makes 13 frames, 0 to 12. The last one repeats the first pose
    // one stride further on, and the loops below rely on it when they look at frame f + 1.
    for (int f = 0; f < walk.length; ++f)
        frames.push_back(body.Solve(book.Evaluate(walk, f)));
    std::array<int, kLegs> liftedAt{};
    for (int leg = 0; leg < kLegs; ++leg) {
        int paw = rig.Role(std::string(LegName(leg)) + "Paw");
        int planted = 0;
        for (int f = 0; f < 12; ++f) {
            const Vec3& now =
                frames[static_cast<size_t>(f)].spheres[static_cast<size_t>(paw)].position;
            const Vec3& next =
                frames[static_cast<size_t>(f + 1)].spheres[static_cast<size_t>(paw)].position;
            bool down = frames[static_cast<size_t>(f)].planted[static_cast<size_t>(leg)];
            bool downNext = frames[static_cast<size_t>(f + 1)].planted[static_cast<size_t>(leg)];
            planted += down ? 1 : 0;
            // Keeps the last frame on which the paw is still down before it lifts.
            if (down && !downNext)
                liftedAt[static_cast<size_t>(leg)] = f;
            if (down) {
                // The floor is at y 0 and y grows downwards, so a sphere resting on it has its
                // centre one radius above, at minus the radius. A lifted paw has a smaller y
                // still.
                EXPECT_NEAR(now.y, -rig.Radius(paw), 1e-6) << LegName(leg) << " frame " << f;
            }
            if (down && downNext) {
                // A paw on the floor stays where it landed while the body walks on over it.
                EXPECT_NEAR(next.z, now.z, 1e-6) << LegName(leg) << " frame " << f;
            }
            if (!down) {
                EXPECT_LT(now.y, -rig.Radius(paw)) << LegName(leg) << " frame " << f;
            }
        }
        // A paw is to be down for 0.62 of the cycle: 7.44 of 12 frames, so with the tolerance of 1
        // only 7 or 8 pass.
        EXPECT_NEAR(planted, 0.62 * 12, 1) << LegName(leg);
    }
    // A walk lifts each forepaw a quarter cycle after the hindpaw on its side.
    EXPECT_EQ((liftedAt[0] - liftedAt[2] + 12) % 12, 3);
    // Adding 12 before the remainder keeps the difference positive when the lift falls past the
    // seam: lifts at 1 and 10 give 1 - 10 + 12 = 3, while -9 % 12 would stay -9 in C++.
    EXPECT_EQ((liftedAt[1] - liftedAt[3] + 12) % 12, 3);
    // The cycle carries the body forward by its stride, at an even pace, and the left hind
    // paw (sphere 0 is its ankle) is down across the cycle's seam, so that cycles played
    // back to back join.
    EXPECT_NEAR(frames[12].travel, 20, 1e-9);
    EXPECT_NEAR(frames[6].travel, 10, 1e-9);
    EXPECT_TRUE(frames[0].planted[2] && frames[11].planted[2] && frames[12].planted[2]);
    // Between these two frames the paw has lifted and landed again, so its ankle lies one full
    // stride of 20 ahead. Forward is towards smaller z, hence the minus.
    const Vec3 seam = frames[11].spheres[0].position - frames[0].spheres[0].position;
    EXPECT_NEAR(seam.z, -20, 1e-6);
    EXPECT_NEAR(seam.y, 0, 1e-6);

    // Turning left, planted forepaws slide to the right under the body and hindpaws to the
    // left, so the body swings round its middle.
    const Clip& turn = *book.FindClip("turn");
    for (int leg = 0; leg < kLegs; ++leg) {
        int paw = rig.Role(std::string(LegName(leg)) + "Paw");
        for (int f = 0; f < 12; ++f) {
            Pose now = book.Evaluate(turn, f), next = book.Evaluate(turn, f + 1);
            BodyFrame a = body.Solve(now), b = body.Solve(next);
            // A paw that is in the air in either frame is swinging to its next place, which says
            // nothing about the slide of the planted ones.
            if (!a.planted[static_cast<size_t>(leg)] || !b.planted[static_cast<size_t>(leg)])
                continue;
            double dx = b.spheres[static_cast<size_t>(paw)].position.x -
                        a.spheres[static_cast<size_t>(paw)].position.x;
            // Positive x is the dog's left. Forepaws must move towards negative x and hindpaws
            // towards positive x; flipping the sign for the hind legs lets one comparison serve
            // both.
            EXPECT_LT(IsFrontLeg(leg) ? dx : -dx, 0) << LegName(leg) << " frame " << f;
        }
    }
}

TEST(MotionPreview, DrawsARowPerClipAndViewAndRefusesUnknownNames) {
    Rig rig = LoadRig(MotionFile("cat.rig"));
    ClipBook book = LoadClips(MotionFile("cat.clips"));
    GeneratedSet set = Generate(rig, book, 0, 14565);
    // The process number keeps test runs at the same time from writing to each other's picture.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kibo-motion-preview-" + std::to_string(::getpid()) + ".bmp");
    PreviewOptions options;
    options.clips = {"sit", "walk"};
    options.views = {"side", "three"};
    options.columns = 5;
    WritePreview(path.string(), rig, set, options);
    std::vector<unsigned char> bmp = Bytes(path);
    std::filesystem::remove(path);
    // Has to stop the test here, because the reads below index into the header without any check
    // of their own. 54 bytes are the BMP file header of 14 and the info header of 40.
    ASSERT_GT(bmp.size(), 54u);
    // Puts together a little-endian 32-bit field. In a BMP file the size is at byte 2, the width
    // at 18 and the height at 22.
    auto at32 = [&bmp](size_t at) {
        return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24;
    };
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(at32(18), 5 * 170);     // five frames a row
    EXPECT_EQ(at32(22), 2 * 2 * 150); // two clips in two views
    EXPECT_EQ(bmp.size(), static_cast<size_t>(at32(2)));
    // Something was drawn: not every pixel is the background.
    size_t drawn = 0;
    for (size_t i = 54; i + 2 < bmp.size(); i += 3)
        drawn += bmp[i] < 200 ? 1 : 0;
    EXPECT_GT(drawn, 1000u);
    options.columns = 1; // a single column shows each clip's first frame
    EXPECT_NO_THROW(WritePreview(path.string(), rig, set, options));
    std::filesystem::remove(path);

    // The plus turns each lambda into a plain function pointer; the two lambdas have different
    // types, and the list could not be deduced from them otherwise.
    for (auto spoil : {+[](PreviewOptions& o) { o.clips = {"nope"}; },
                       +[](PreviewOptions& o) { o.views = {"top"}; }}) {
        PreviewOptions bad;
        spoil(bad);
        EXPECT_THROW(WritePreview(path.string(), rig, set, bad), ErrorType);
    }
    XApex::Reset();
}

TEST(MotionCheck, CatchesBrokenFrames) {
    Rig rig = LoadRig(MotionFile("dog.rig"));
    ClipBook book = LoadClips(MotionFile("dog.clips"));
    const GeneratedSet good = Generate(rig, book, 0, 11808);
    // Without a set that passes to begin with, a problem found later could not be put down to the
    // fault planted in it.
    ASSERT_TRUE(CheckSet(rig, good).empty());
    int paw = rig.Role("flPaw"), head = rig.Role("head"), butt = rig.Role("butt");
    struct Case {
        const char* fault;
        // Each fault gets all three sphere numbers, needed or not, so that lambdas without
        // captures fit one pointer type.
        void (*spoil)(GeneratedSet&, int paw, int head, int butt);
        const char* expected;
    };
    const Case cases[] = {
        {"stretched neck",
         [](GeneratedSet& s, int, int head, int) {
             s.image.groups[0][1].spheres[static_cast<size_t>(head)].y -= 6;
         },
         "bone"},
        {"paw in the floor",
         [](GeneratedSet& s, int paw, int, int) {
             s.image.groups[0][1].spheres[static_cast<size_t>(paw)].y += 4;
         },
         "below the floor"},
        {"lifted planted paw",
         [](GeneratedSet& s, int paw, int, int) {
             // Raises the whole body by 5, so the bones keep their lengths and the planted paws
             // are what leaves the floor.
             for (auto& sphere : s.image.groups[0][1].spheres)
                 sphere.y = static_cast<int16_t>(sphere.y - 5);
             (void)paw;
         },
         "off the floor"},
        {"turned away",
         [](GeneratedSet& s, int, int, int) {
             // Swapping x and z keeps heights and distances between spheres, so floor and bones
             // still hold and the facing is what goes wrong.
             for (auto& sphere : s.image.groups[0][1].spheres)
                 std::swap(sphere.x, sphere.z);
         },
         "alignment"},
        {"missing run flag",
         [](GeneratedSet& s, int, int, int) { s.image.groups[0].back().flags = 0; }, "run flags"},
        {"loop that does not close",
         [](GeneratedSet& s, int, int, int butt) {
             s.image.groups[0].back().spheres[static_cast<size_t>(butt)].x += 4;
         },
         "ends"},
    };
    for (const auto& c : cases) {
        // Spoils a new copy each time; faults would otherwise pile up from case to case.
        GeneratedSet spoiled = good;
        c.spoil(spoiled, paw, head, butt);
        std::vector<std::string> problems = CheckSet(rig, spoiled);
        // One fault may set off several findings, so it is enough that the expected one is among
        // them.
        bool found = false;
        for (const auto& p : problems)
            found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.fault << ":\n" << Problems(problems);
    }
}

TEST(MotionText, BadTextIsRefusedWithItsLine) {
    const std::string rig = ReadTextFile(MotionFile("dog.rig"));
    std::string badParent = rig;
    // The parent's name starts 14 characters into the match, after the 7 of L_ankle and 7 spaces,
    // and is 6 long. The dog's rig must keep this exact spacing for the search to find it.
    badParent.replace(badParent.find("L_ankle       L_knee") + 14, 6, "L_kne2");
    struct Case {
        const char* what;
        bool isRig;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"unknown word", true, rig + "bone 1 2\n", "unknown word bone"},
        {"sphere twice", true, rig + "sphere 3 extra head 0 0 0 4 head\n", "given twice"},
        {"unknown parent", true, badParent, "no sphere named L_kne2"},
        {"no species", true, "sphere 0 a - 0 0 0 4 body\n", "no species"},
        {"unknown channel", false, "posture p tial=3\n", "line 1: expected CHANNEL=VALUE"},
        {"key before clip", false, "posture p\nkey 0 p\n", "line 2: a clip line"},
        {"unknown posture", false, "clip c\n  key 0 nope\n", "line 2: no posture named nope"},
        {"keys out of order", false, "posture p\nclip c\nkey 4 p\nkey 2 p\n", "rising"},
        {"open loop", false, "posture p\nclip c loop\nkey 0 p\nkey 10 p\ngait walk 0 10 4 10 3\n",
         "whole cycles"},
        {"unknown next", false, "posture p\nclip c\nkey 0 p\nkey 1 p\nnext d\n", "unknown next"},
    };
    for (const auto& c : cases) {
        // Clears the error texts first, so that the message checked below comes from this case.
        XApex::Reset();
        try {
            if (c.isRig)
                ParseRig(c.text, "test.rig");
            else
                ParseClips(c.text, "test.clips");
            // Reached only when the parser returned without raising an error.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (ErrorType error) {
            EXPECT_EQ(error, ErrDataCorruption) << c.what;
            EXPECT_NE(std::string(XApex::theirErrorParamString2).find(c.expected),
                      std::string::npos)
                << c.what << ": " << XApex::theirErrorParamString2;
        }
    }
    XApex::Reset();
}

// Each case is a small clip text that is parsed, generated and checked whole, and most faults are
// paired with a near twin that must pass, so the checks are held from both sides.
TEST(MotionCheck, HoldsClipsToWhatTheyAsk) {
    Rig rig = LoadRig(MotionFile("dog.rig"));
    const std::string postures = "posture a hip=0.96 chest=0.96\n"
                                 "posture b like a neck=-40 head=-20\n";
    struct Case {
        const char* what;
        std::string clips;
        const char* expected; // nullptr: no problem
    };
    // Frames are counted from 0: a last key at 8 makes 9 frames, which meets a wanted count of 9
    // and misses one of 10.
    const Case cases[] = {
        {"a frame count kept", "clip c\nframes 9\nkey 0 a\nkey 8 b\n", nullptr},
        {"a frame count missed", "clip c\nframes 10\nkey 0 a\nkey 8 b\n", "9 frames, 10 wanted"},
        {"a reach met", "clip c\nkey 0 a\nkey 8 b mouth=0,-30,-60\n", nullptr},
        {"a reach out of range", "clip c\nkey 0 a\nkey 8 b mouth=0,-300,-60\n",
         "misses its target"},
        {"a grab frame on its dock pose",
         "clip d\nkey 0 b\nkey 1 b\nclip c\nkey 0 a\nkey 6 b\n"
         "meets 6 mouth d 0\n",
         nullptr},
        {"a grab frame off its dock pose",
         "clip d\nkey 0 b\nkey 1 b\nclip c\nkey 0 a\nkey 6 a\n"
         "meets 6 mouth d 0\n",
         "mouth is"},
        {"a loop that creeps", "clip c loop\nkey 0 a\nkey 12 a\nwave hlForward 0 12 6 12\n",
         "a cycle moves the body"},
        {"a walking loop", "clip c loop\nkey 0 a\nkey 12 a\ngait walk 0 12 12 30 6\n", nullptr},
    };
    for (const Case& c : cases) {
        ClipBook book = ParseClips(postures + c.clips, "test.clips");
        const GeneratedSet set = Generate(rig, book, 0, 11808);
        // Only the first 40 findings get into this text, so the expected one has to be among them.
        const std::string problems = Problems(CheckSet(rig, set));
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << problems;
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << ":\n" << problems;
        }
    }
}

TEST(MotionClips, ReachSpringsMirrorsAndGroups) {
    Rig rig = LoadRig(MotionFile("dog.rig"));
    ClipBook book = ParseClips("spring ears 0.3 0.4 3\n"
                               "posture a hip=0.96 chest=0.96\n"
                               "posture up like a lift=30 free=1\n"
                               "group one\n"
                               "clip drop\nkey 0 up\nkey 3 a\nkey 20 a\n"
                               "clip paw\nkey 0 a\nkey 6 a flReach=12,-20,-36\n"
                               "group two\n"
                               "clip other like paw mirror\n",
                               "test.clips");
    const GeneratedSet set = Generate(rig, book, 0, 11808);
    EXPECT_EQ(book.groupNames, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(set.FindRun("paw")->group, 0);
    // The first clip's last key is at 20, so it takes offsets 0 to 20 and the second clip of the
    // group starts at 21.
    EXPECT_EQ(set.FindRun("paw")->offset, 21u);
    EXPECT_EQ(set.FindRun("other")->group, 1);

    // Landing swings the ears, which settle before the clip ends.
    const Clip& drop = *book.FindClip("drop");
    // The springs work on the finished run of poses, so all frames are evaluated first and then
    // changed in place. The drop from 30 to the ground within three frames is what sets the ears
    // swinging.
    std::vector<Pose> poses;
    for (int f = 0; f < drop.length; ++f)
        poses.push_back(book.Evaluate(drop, f));
    ApplySprings(Body(rig), book, drop, poses);
    double most = 0;
    for (const Pose& p : poses)
        most = std::max(most, std::abs(p.values[kEars]));
    EXPECT_GT(most, 3);
    EXPECT_NEAR(poses.back().values[kEars], 0, 1e-9);
    EXPECT_NEAR(poses.front().values[kEars], 0, 1e-9);

    // A paw reach puts the paw on its point; the mirrored clip puts the other paw on the
    // mirrored point.
    const int left = rig.Role("flPaw"), right = rig.Role("frPaw");
    // Frame 6 is the clip's last key, where the reach applies in full. The tolerance of 1 leaves
    // room for the whole numbers in which frames store positions.
    const auto& paw = set.Frames(*set.FindRun("paw"))[6].spheres[static_cast<size_t>(left)];
    EXPECT_NEAR(paw.x, 12, 1);
    EXPECT_NEAR(paw.y, -20, 1);
    EXPECT_NEAR(paw.z, -36, 1);
    const auto& mirrored = set.Frames(*set.FindRun("other"))[6].spheres[static_cast<size_t>(right)];
    EXPECT_NEAR(mirrored.x, -12, 1);
    EXPECT_NEAR(mirrored.y, -20, 1);
    EXPECT_TRUE(CheckSet(rig, set).empty()) << Problems(CheckSet(rig, set));
}
