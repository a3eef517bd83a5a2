/*
 * Checks the byte format of frame files and the database that serves frames from them. Sets are
 * built in memory with each frame's number stored in its positions. The format tests turn them
 * into bytes, spoil single fields and compare the errors. The database tests write them as one
 * header and numbered group files below the test world's program root, then load them through a
 * fixture that joins a model, a group master with a byte budget and the main database. Only the
 * header is read at load time; a group file is read when one of its frames is first asked for. A
 * fetched frame pins its group until it is released, so each successful fetch is paired with a
 * release.
 */
#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "tests/creature/ModelTextTest.h"

#include <cstring>
#include <string>
#include <vector>

using namespace modeltext;

namespace {

// A frame whose spheres encode the global frame number and the sphere index, so that any
// mix-up of frames, groups or sets shows in the positions.
FrameImage MakeFrame(int spheres, int32_t global, int flags = 0) {
    // The values stay within their narrow fields: with 67 spheres the first angle runs from -30 to
    // 36 and the third from 0 down to -66, and the frame number is cut to 0..99 for the second.
    // The x marker repeats every 1000 frames, so frame 11810 reads as 810 and 20001 as 1.
    FrameImage frame;
    frame.flags = static_cast<uint16_t>(flags);
    frame.extent = {-1, -2, -3, 4, 5, 6};
    for (int s = 0; s < spheres; ++s)
        frame.spheres.push_back({static_cast<int16_t>(global % 1000), static_cast<int16_t>(-s),
                                 static_cast<int16_t>(s * 3), static_cast<int8_t>(s - 30),
                                 static_cast<int8_t>(global % 100), static_cast<int8_t>(-s), 0});
    return frame;
}

// A set of the given group sizes; a trailing 0 makes the empty group modules end with.
FrameSetImage MakeSet(int spheres, int32_t start, const std::vector<int>& groupSizes) {
    FrameSetImage set;
    set.sphereCount = spheres;
    set.startFrame = start;
    // Every sphere gets its own size, 10 for the first and 76 for sphere 66, so a shifted size
    // table shows up too.
    for (int s = 0; s < spheres; ++s)
        set.baseSizes[static_cast<size_t>(s)] = static_cast<int16_t>(10 + s);
    // The number runs on across groups: sizes {2, 2} from start 0 put frames 2 and 3 into group 1.
    int32_t global = start;
    for (int size : groupSizes) {
        std::vector<FrameImage> group;
        // The first frame of a group gets flag 1 and the last gets 2. A group of one frame gets
        // only 1, because the first-frame test comes first.
        for (int f = 0; f < size; ++f)
            group.push_back(MakeFrame(spheres, global++, f == 0 ? 1 : (f == size - 1 ? 2 : 0)));
        set.groups.push_back(std::move(group));
    }
    return set;
}

// Copies by range, so zero bytes inside the binary data survive on the way to the file writer.
std::string Text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Overwrites two bytes in place, low byte first, so the vector must already reach past at + 1. A
// value of -1 becomes FF FF, which is how the cases below make negative counts.
void Put16(std::vector<unsigned char>& b, size_t at, int value) {
    b[at] = static_cast<unsigned char>(value);
    b[at + 1] = static_cast<unsigned char>(value >> 8);
}
void Put32(std::vector<unsigned char>& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
}

// Returns the error the header check raises, or ErrNone when it accepts the bytes.
ErrorType HeaderError(const std::vector<unsigned char>& bytes) {
    return ErrorOf([&] { BallFrameFile::CheckHeader(bytes, "\\KboFiles\\T\\T.bhd"); });
}

class FrameSets : public ModelTexts {
protected:
    // Writes a set below the program root as KboFiles/<folder>/<base>.bhd and its groups.
    void WriteSet(const std::string& folder, const std::string& base, const FrameSetImage& set) {
        world.WriteProgramFile("KboFiles/" + folder + "/" + base + ".bhd",
                               Text(BallFrameFile::WriteHeader(set)));
        // The group's index is part of its file name, so the first group of Dog is Dog0.bdt. An
        // empty group gets a file as well.
        for (size_t g = 0; g < set.groups.size(); ++g)
            world.WriteProgramFile("KboFiles/" + folder + "/" + base + std::to_string(g) + ".bdt",
                                   Text(BallFrameFile::WriteGroup(set, static_cast<int>(g))));
    }

    // A main set "\KboFiles\Dog\Dog" under a master of its own budget.
    void LoadMain(const FrameSetImage& set, uint32_t budget = 0x200000) {
        // The files must exist before the header is loaded, and the master is attached before any
        // frame is fetched, so that the first group read already counts against the budget. The
        // default of 0x200000 is 2 MiB.
        WriteSet("Dog", "Dog", set);
        master = std::make_unique<XBallGroupMaster>(budget);
        main = std::make_unique<XGloobsDataBase>();
        main->InitGloobsData("\\KboFiles\\Dog\\", &model, "Dog");
        main->LoadGloobsHeader();
        main->SetGroupMaster(master.get());
    }

    // The first coordinate of a frame's first sphere: the global number it was made for.
    int Marker(int32_t frame) {
        // The release matters as much as the read: without it the group would stay pinned and the
        // budget tests could not see it freed.
        BallFrame* record = main->GetRawFramePtr(frame);
        int x = record->Spheres()[0].x;
        main->ReleaseRawFramePtr(frame);
        return x;
    }

    // Members are destroyed in reverse order, so the database goes first, then the master and the
    // model it was given pointers to. Keep this order when adding members.
    Cordix model{nullptr};
    std::unique_ptr<XBallGroupMaster> master;
    std::unique_ptr<XGloobsDataBase> main;
};

} // namespace

TEST(FrameDataFormat, GeneratedSetReadsBackAndWritesTheSameBytes) {
    FrameSetImage set = MakeSet(67, 11808, {3, 1, 2, 0});
    // The changes name the last sphere and the first, in that order, with one negative and one
    // positive amount, so the round trip also shows that order and sign are kept.
    set.groups[1][0].sizeChanges = {{66, -4}, {0, 7}};
    auto header = BallFrameFile::WriteHeader(set);
    std::vector<std::vector<unsigned char>> groups;
    for (int g = 0; g < 4; ++g)
        groups.push_back(BallFrameFile::WriteGroup(set, g));

    // The fixed part is 2930 bytes, followed by a four-byte file offset for each of the 3 + 1 + 2
    // frames.
    ASSERT_EQ(header.size(), 2930u + 4 * 6);
    EXPECT_EQ(groups[3].size(), 52u); // the trailing empty group holds only its header

    FrameSetImage back = BallFrameFile::ReadSet(header, groups, "T.bhd");
    EXPECT_EQ(back.sphereCount, 67);
    EXPECT_EQ(back.startFrame, 11808);
    EXPECT_EQ(back.baseSizes, set.baseSizes);
    ASSERT_EQ(back.groups.size(), 4u);
    for (size_t g = 0; g < 4; ++g)
        EXPECT_EQ(back.groups[g], set.groups[g]) << "group " << g;
    // Writing the parsed set again must give identical bytes, which also catches a field that the
    // reader drops but the comparisons above don't look at.
    EXPECT_EQ(BallFrameFile::WriteHeader(back), header);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(BallFrameFile::WriteGroup(back, g), groups[static_cast<size_t>(g)]);

    // Field offsets a reader elsewhere relies on.
    EXPECT_EQ(header[0] | header[1] << 8, 2930);
    // The group count sits at 168 and the running group ends follow from 170, two bytes each:
    // sizes 3, 1, 2, 0 give ends 3, 4, 6, 6.
    EXPECT_EQ(header[168], 4);
    EXPECT_EQ(header[170 + 2 * 2], 6); // group 2 ends at local frame 6
    EXPECT_EQ(header[170 + 2 * 3], 6); // and the empty group with it
    EXPECT_EQ(header[34 + 2 * 66], 76);
}

TEST(FrameDataFormat, BadHeadersRaiseError9) {
    const auto good = BallFrameFile::WriteHeader(MakeSet(5, 0, {2, 2}));
    ASSERT_EQ(HeaderError(good), ErrNone);
    struct Case {
        const char* what;
        size_t at;
        int value;
        bool wide;
    };
    // The good header has four frames in two groups ending at 2 and 4. Offset 170 + 2 is the
    // second end: 1 lies before the first end, 5 is past the four frames, and 3 leaves the last
    // frame in no group.
    const Case cases[] = {
        {"header size", 0, 2929, false},
        {"frame header size", 2, 12, false},
        {"version", 4, 12, false},
        {"sphere count above 67", 6, 68, false},
        {"negative sphere count", 6, -1, false},
        {"negative frame count", 12, -1, true},
        {"frame count beyond the offset table", 12, 5, true},
        {"group count of 460", 168, 460, false},
        {"group end falling back", 170 + 2, 1, false},
        {"group end past the frames", 170 + 2, 5, false},
        {"frames left without a group", 170 + 2, 3, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one field is wrong at a time.
        auto bytes = good;
        if (c.wide)
            Put32(bytes, c.at, c.value);
        else
            Put16(bytes, c.at, c.value);
        std::string param;
        EXPECT_EQ(ErrorOf([&] { BallFrameFile::CheckHeader(bytes, "\\X\\Y.bhd"); }, &param),
                  ErrDataCorruption)
            << c.what;
        EXPECT_EQ(param, "\\X\\Y.bhd") << c.what;
    }
    // A header cut to 2000 bytes ends inside the fixed 2930-byte part.
    EXPECT_EQ(HeaderError(std::vector<unsigned char>(good.begin(), good.begin() + 2000)),
              ErrDataCorruption);
}

TEST(FrameDataFormat, BadGroupFilesRaiseTheirErrors) {
    const FrameSetImage set = MakeSet(4, 0, {2});
    const auto header = BallFrameFile::WriteHeader(set);
    const auto info = BallFrameFile::CheckHeader(header, "h");
    const auto good = BallFrameFile::WriteGroup(set, 0);
    const size_t second = static_cast<size_t>(BallFrameFile::FrameOffset(header, 1));
    // The size-change count follows a frame's 14 bytes of flags and extent and its four spheres of
    // 10 bytes each. Frame 1 is the last in the file and has no changes, so nothing follows its
    // count, and raising the count to 1 runs past the end.
    const size_t countAt = second + 14 + 40;
    // The header is checked anew on each call because some cases spoil its offset table. An error
    // from either check is what comes back.
    auto check = [&](const std::vector<unsigned char>& group, const std::vector<unsigned char>& h) {
        return ErrorOf([&] {
            BallFrameFile::CheckGroup(group, h, BallFrameFile::CheckHeader(h, "h"), 0, "g");
        });
    };
    EXPECT_EQ(check(good, header), ErrNone);
    auto longer = good;
    longer.push_back(0); // a block longer than its size field is fine
    EXPECT_EQ(check(longer, header), ErrNone);

    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&, std::vector<unsigned char>&)> spoil;
        ErrorType expected;
    };
    // Offset 10 falls within the group file's own 52-byte header, and 53 is past it but odd. The
    // case past the end leaves ten bytes, fewer than the 14 that precede a frame's spheres.
    const std::vector<Case> cases = {
        {"one byte short", [](auto& g, auto&) { g.pop_back(); }, ErrDataCorruption},
        {"version", [](auto& g, auto&) { Put16(g, 4, 12); }, ErrIncompatibleVersion},
        {"maker text", [](auto& g, auto&) { g[30] ^= 1; }, ErrDataCorruption},
        {"frame offset past the end",
         [&](auto&, auto& h) { Put32(h, 2930 + 4, static_cast<int32_t>(good.size()) - 10); },
         ErrDataCorruption},
        {"frame offset inside the file header", [](auto&, auto& h) { Put32(h, 2930, 10); },
         ErrDataCorruption},
        {"odd frame offset", [](auto&, auto& h) { Put32(h, 2930, 53); }, ErrDataCorruption},
        {"negative size-change count", [&](auto& g, auto&) { Put16(g, countAt, -1); },
         ErrDataCorruption},
        {"size changes past the end", [&](auto& g, auto&) { Put16(g, countAt, 1); },
         ErrDataCorruption},
    };
    for (const Case& c : cases) {
        auto group = good;
        auto h = header;
        c.spoil(group, h);
        EXPECT_EQ(check(group, h), c.expected) << c.what;
    }
    (void)info;

    // A size change naming a sphere the frames don't have.
    FrameSetImage changed = set;
    // Sphere 3 is the last of the four and is accepted; 4 and -1 lie just outside the range. Frame
    // 0 is unchanged, so frame 1 keeps its offset and countAt still holds, with the sphere number
    // of the first change two bytes after it.
    changed.groups[0][1].sizeChanges = {{3, 1}};
    auto changedHeader = BallFrameFile::WriteHeader(changed);
    auto changedGroup = BallFrameFile::WriteGroup(changed, 0);
    EXPECT_EQ(check(changedGroup, changedHeader), ErrNone);
    Put16(changedGroup, countAt + 2, 4);
    EXPECT_EQ(check(changedGroup, changedHeader), ErrDataCorruption);
    Put16(changedGroup, countAt + 2, -1);
    EXPECT_EQ(check(changedGroup, changedHeader), ErrDataCorruption);
}

TEST(FrameDataFormat, RotationFollowsTheTablesWithArithmeticShifts) {
    struct Case {
        int in[3];
        int angles[4];
        int out[3];
    };
    // Angles count 256 to a full turn, so 64 is a quarter. The case with three angles fixes their
    // order: (100, 50, 0) becomes (0, 50, -100), then (50, 0, -100), then (50, -100, 0).
    const Case cases[] = {
        {{100, 0, 0}, {64, 0, 0, 0}, {0, 0, -100}},
        {{100, 0, 0}, {32, 0, 0, 0}, {70, 0, -71}}, // -18100 >> 8 rounds down
        {{100, 0, 0}, {128, 0, 0, 0}, {-100, 0, 0}},
        {{0, 100, 0}, {0, 64, 0, 0}, {100, 0, 0}},
        {{0, 100, 0}, {0, 0, 64, 0}, {0, 0, -100}},
        {{0, 0, 100}, {0, 0, -64, 0}, {0, -100, 0}},
        {{0, 0, 100}, {0, 0, 0, -64}, {0, -100, 0}},
        {{100, 50, 0}, {64, 64, 64, 0}, {50, -100, 0}},
        {{7, -8, 9}, {0, 0, 0, 0}, {7, -8, 9}},
    };
    for (const Case& c : cases) {
        int x = c.in[0], y = c.in[1], z = c.in[2];
        RotateBallPoint(x, y, z, c.angles[0], c.angles[1], c.angles[2], c.angles[3]);
        EXPECT_EQ(x, c.out[0]) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
        EXPECT_EQ(y, c.out[1]) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
        EXPECT_EQ(z, c.out[2]) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
    }
}

TEST_F(FrameSets, FramesAreFoundByGlobalNumberAcrossSetsFirstAddedFirst) {
    LoadMain(MakeSet(67, 0, {4, 4}));
    WriteSet("Breed", "Pup", MakeSet(67, 11808, {3, 0}));
    WriteSet("Toy", "Ball", MakeSet(67, 20000, {2, 0}));
    // Overlaps the main set's frames 6 and 7 and the breed set's first frame.
    FrameSetImage late = MakeSet(67, 6, {3});
    for (auto& frame : late.groups[0])
        frame.spheres[0].x = 999;
    WriteSet("Late", "Late", late);

    main->LoadBreedFrames("\\KboFiles\\Breed\\Pup.bhd");
    main->LoadDownloadedFrames("\\KboFiles\\Toy\\Ball.bhd", nullptr);
    XGloobsData* lateSet = main->LoadAdditionalFrames("\\KboFiles\\Late\\Late.bhd", nullptr);

    EXPECT_EQ(main->GetBreedFrames()->GetStartFrame(), 11808);
    EXPECT_EQ(Marker(5), 5);
    EXPECT_EQ(Marker(7), 7);   // the main set answers before the later set
    EXPECT_EQ(Marker(8), 999); // only the later set covers 8
    EXPECT_EQ(Marker(11810), 810);
    EXPECT_EQ(Marker(20001), 1);
    EXPECT_TRUE(main->IsDownloadedFrame(20001));
    EXPECT_FALSE(main->IsDownloadedFrame(11808));

    // These numbers lie just outside the ranges the sets cover: 0 to 8 for the main and later sets
    // together, 11808 to 11810 for the breed set, and 20000 to 20001 for the downloaded one.
    for (int32_t frame : {-1, 9, 11807, 11811, 19999, 20002}) {
        EXPECT_FALSE(main->IsOKFrameNum(frame)) << frame;
        std::string param;
        EXPECT_EQ(ErrorOf([&] { main->GetRawFramePtr(frame); }, &param), ErrBadFrame) << frame;
        EXPECT_EQ(param, std::to_string(frame));
    }
    // The breed set's trailing empty group is never named by a frame.
    EXPECT_FALSE(main->GetBreedFrames()->IsGroupLoaded(1));

    main->UnloadDownloadedFrames();
    EXPECT_FALSE(main->IsOKFrameNum(20001));
    EXPECT_TRUE(main->IsOKFrameNum(11808));
    // The caller owns the set returned by LoadAdditionalFrames, and deleting it also takes its
    // frames out of the main database's lookup.
    delete lateSet;
    EXPECT_FALSE(main->IsOKFrameNum(8));
}

TEST_F(FrameSets, AddedSetsOfAnotherSphereCountOrMissingFilesAreRefused) {
    LoadMain(MakeSet(67, 0, {2}));
    WriteSet("Breed", "Small", MakeSet(66, 11808, {2}));
    std::string param;
    EXPECT_EQ(ErrorOf([&] { main->LoadBreedFrames("\\KboFiles\\Breed\\Small.bhd"); }, &param),
              ErrDataCorruption);
    // The error for a differing sphere count names the set's folder, not its header file, and the
    // refused set is not kept.
    EXPECT_EQ(param, "\\KboFiles\\Breed\\");
    EXPECT_EQ(main->GetBreedFrames(), nullptr);
    EXPECT_FALSE(main->IsOKFrameNum(11808));
    EXPECT_EQ(ErrorOf([&] { main->LoadBreedFrames("\\KboFiles\\Breed\\None.bhd"); }),
              ErrAssetNotFound);

    // A missing group file is error 7 naming the file, and records the main set.
    std::filesystem::remove(world.Roots().program / "KboFiles" / "Dog" / "Dog0.bdt");
    // The group file can be removed this late because loading the main set read only its header.
    EXPECT_EQ(ErrorOf([&] { main->GetRawFramePtr(1); }, &param), ErrFrameFileNotFound);
    EXPECT_EQ(param, "\\KboFiles\\Dog\\Dog0.bdt");
    EXPECT_EQ(XGloobsData::GetGloobsGeneratingLast_bdtFileNotFound_Error(), main.get());
    XGloobsData::ClearGloobsGeneratingLast_bdtFileNotFound_Error();

    // A corrupt group leaves its slot empty, so the repaired file is read on the next try.
    FrameSetImage set = MakeSet(67, 0, {2});
    auto group = BallFrameFile::WriteGroup(set, 0);
    group[10] ^= 1;
    world.WriteProgramFile("KboFiles/Dog/Dog0.bdt", Text(group));
    EXPECT_EQ(ErrorOf([&] { main->GetRawFramePtr(1); }, &param), ErrDataCorruption);
    EXPECT_EQ(param, "\\KboFiles\\Dog\\Dog0.bdt");
    world.WriteProgramFile("KboFiles/Dog/Dog0.bdt", Text(BallFrameFile::WriteGroup(set, 0)));
    EXPECT_EQ(Marker(1), 1);
}

TEST_F(FrameSets, GroupsLoadOnDemandAndTheBudgetFreesTheLeastRecentlyUsed) {
    FrameSetImage set = MakeSet(67, 0, {2, 2, 2, 2});
    // All four groups hold two frames without size changes, so they are equally large and the
    // budget can be counted in whole groups.
    const uint32_t groupSize = static_cast<uint32_t>(BallFrameFile::WriteGroup(set, 0).size());
    LoadMain(set, 2 * groupSize);
    for (int g = 0; g < 4; ++g)
        EXPECT_FALSE(main->IsGroupLoaded(g));

    EXPECT_EQ(Marker(0), 0);
    EXPECT_EQ(Marker(2), 2);
    EXPECT_TRUE(main->IsGroupLoaded(0));
    EXPECT_TRUE(main->IsGroupLoaded(1));
    EXPECT_EQ(master->GetUsed(), 2 * groupSize);

    Marker(1); // group 0 becomes the most recently used
    // Frame 4 needs group 2, which would make three. Group 1 is freed, since reading frame 1 has
    // just refreshed group 0.
    EXPECT_EQ(Marker(4), 4);
    EXPECT_TRUE(main->IsGroupLoaded(0));
    EXPECT_FALSE(main->IsGroupLoaded(1));
    EXPECT_TRUE(main->IsGroupLoaded(2));
    EXPECT_EQ(master->GetUsed(), 2 * groupSize);

    // A held frame keeps its group even over the budget; a budget below one group frees
    // every other unlocked group on each access.
    master->SetBudget(groupSize / 2);
    BallFrame* held = main->GetRawFramePtr(0);
    EXPECT_EQ(Marker(6), 6);
    EXPECT_TRUE(main->IsGroupLoaded(0));
    EXPECT_FALSE(main->IsGroupLoaded(2));
    EXPECT_TRUE(main->IsGroupLoaded(3));
    EXPECT_EQ(held->Spheres()[0].x, 0);
    main->ReleaseRawFramePtr(0);
    // Frame 3 brings in group 1. With nothing held any more, groups 0 and 3 both go, while the
    // group just read stays although it alone is twice the budget.
    EXPECT_EQ(Marker(3), 3);
    EXPECT_FALSE(main->IsGroupLoaded(0));
    EXPECT_FALSE(main->IsGroupLoaded(3));
    EXPECT_EQ(master->GetUsed(), groupSize);

    main->PurgeAllBallData();
    EXPECT_EQ(master->GetUsed(), 0u);
    // Destroying the database after a purge must not subtract its groups from the master's total a
    // second time.
    main.reset();
    EXPECT_EQ(master->GetUsed(), 0u);
}

TEST_F(FrameSets, MovesAndProjectionsApplyOnceEachTimeAGroupLoads) {
    FrameSetImage set = MakeSet(67, 0, {1});
    XPointRot3_16& s = set.groups[0][0].spheres[0];
    s = {10, 20, 30, 0, 64, 0, 0}; // sphere 0 faces a quarter turn in the x-z plane
    set.groups[0][0].spheres[1] = {0, 0, 0, 0, 0, 0, 0};
    set.groups[0][0].spheres[2] = {100, -50, 7, 0, 0, 0, 0};
    // The changes are set before any group is read, since they are applied to a group's frames as
    // it loads.
    auto& growth = model.Growth();
    growth.moveCount = 2;
    growth.moves[0] = {1, 8, 0, 0, 0};  // moved by (8, 0, 0) turned by sphere 0: (0, 0, -8)
    growth.moves[1] = {80, 8, 0, 0, 0}; // beyond the frames' spheres: skipped
    growth.projectCount = 1;
    // The projection uses sphere 1 after its move: z goes from -8 halfway to 7, which is -0.5 and
    // rounds down to -1. Projecting first would give 3 instead.
    growth.projects[0] = {1, 2, 50}; // sphere 2 halfway from sphere 1
    LoadMain(set);

    auto expectPositions = [&] {
        BallFrame* frame = main->GetRawFramePtr(0);
        const XPointRot3_16* p = frame->Spheres();
        EXPECT_EQ(std::vector<int>({p[1].x, p[1].y, p[1].z}), std::vector<int>({0, 0, -8}));
        EXPECT_EQ(std::vector<int>({p[2].x, p[2].y, p[2].z}), std::vector<int>({50, -25, -1}));
        main->ReleaseRawFramePtr(0);
    };
    // Applying the changes twice would put sphere 1 at z -16 and sphere 2 at x 25, so repeated
    // fetches expose it.
    expectPositions();
    expectPositions(); // a second access doesn't apply them again
    main->PurgeAllBallData();
    expectPositions(); // read again, modified once more
}

TEST_F(FrameSets, FramesWithoutAComputedAlignmentFaceNowhere) {
    LoadMain(MakeSet(67, 0, {2, 2}));
    EXPECT_EQ(main->GetAlignment(3), 0);
    EXPECT_TRUE(main->IsGroupLoaded(1)); // asking loaded the group
    EXPECT_EQ(main->CheckAlignment(0, 3), 0);
    main->SetAlignment(0, 40);
    main->SetAlignment(3, 10);
    EXPECT_EQ(main->GetAlignment(0), 40);
    EXPECT_EQ(main->CheckAlignment(0, 3), 30);
    // 9999 reads back as 0 and marks the frame as having no alignment. The comparison then gives 0
    // as well, not the 40 that frame 0 still holds.
    main->SetAlignment(3, 9999);
    EXPECT_EQ(main->GetAlignment(3), 0);
    EXPECT_EQ(main->CheckAlignment(0, 3), 0);
    // The array is larger than the set's 67 spheres; entry 67, the first beyond them, must end up
    // 0.
    int sizes[142] = {};
    main->InitBallSize(sizes);
    EXPECT_EQ(sizes[0], 10);
    EXPECT_EQ(sizes[66], 76);
    EXPECT_EQ(sizes[67], 0);
}
