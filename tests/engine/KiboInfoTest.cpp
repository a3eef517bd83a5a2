// The adopted-pet record: its stored form byte for byte, its constructors, the clean-up of
// its attitudes, the one function that names a pet's file, and the seams through which the
// pet reaches the shell's writer and folder watcher.

#include "engine/KiboInfo.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/LittleEndian.h"
#include "engine/ShellSeams.h"
#include "platform/testing/FakeClock.h"
#include "tests/engine/DistinctRecord.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the adopted-pet record against its stored layout, and the functions around it. The layout
// tests write a record into a buffer of the fixed stored size, compare the bytes with a list of
// fields and read them back into a second record. Others look at the constructor's time stamps,
// the clearing of attitudes and the path made from a pet's name. The last ones plug a writer, a
// watcher and a window source into the shell seams, which hold them beyond the test, so they are
// taken out again at the end.
std::vector<unsigned char> Stored(const KiboInfo& record) {
    std::vector<unsigned char> bytes(KiboInfo::kStoredSize, 0xaa); // stale bytes to overwrite
    record.Write(std::span<unsigned char, KiboInfo::kStoredSize>(bytes.data(), bytes.size()));
    return bytes;
}

TEST(KiboInfoStored, EveryFieldLiesAtItsPlaceAndReadsBackEqual) {
    auto record = std::make_unique<KiboInfo>();
    // DistinctRecord fills the record and lists offset, width and value of the fields, which the
    // loop below looks up in the bytes.
    DistinctRecord filled(*record);
    const std::vector<unsigned char> bytes = Stored(*record);
    ASSERT_EQ(bytes.size(), 33220u);

    std::vector<int> covered(bytes.size(), 0);
    for (const StoredField& f : filled.fields) {
        const uint32_t stored = f.width == 2
                                    ? static_cast<uint16_t>(LittleEndian::Get16(bytes, f.offset))
                                    : LittleEndian::GetU32(bytes, f.offset);
        // Values are compared as bit patterns: a 16-bit -1 becomes 0xffff on both sides.
        const auto expected = static_cast<uint32_t>(f.value) & (f.width == 2 ? 0xffffu : ~0u);
        ASSERT_EQ(stored, expected) << "at offset " << f.offset;
        for (int i = 0; i < f.width; ++i)
            ++covered[f.offset + static_cast<size_t>(i)];
    }
    // Every byte belongs to exactly one field, but for the padding after each attitude's id
    // and the thumbnail's place, which are written as zeros.
    for (size_t at = 0; at < bytes.size(); ++at) {
        // The 200 attitudes take 28 bytes each from 76 on, ending at 76 + 5600 = 5676. Bytes 2 and
        // 3 of each are padding, so 78 and 79 for the first. The thumbnail's place is the last
        // four bytes, 33216 to 33219.
        const bool padding =
            (at >= 76 && at < 5676 && (at - 76) % 28 >= 2 && (at - 76) % 28 < 4) || at >= 33216;
        if (padding) {
            EXPECT_EQ(covered[at], 0) << at;
            EXPECT_EQ(bytes[at], 0) << "padding at " << at;
        } else {
            ASSERT_EQ(covered[at], 1) << "byte " << at;
        }
    }

    auto back = std::make_unique<KiboInfo>();
    back->Read(std::span<const unsigned char, KiboInfo::kStoredSize>(bytes.data(), bytes.size()));
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(back->lastAttention, record->lastAttention);
    EXPECT_GT(back->lastAttention, INT32_MAX); // unsigned when stored, not negative
    EXPECT_EQ(back->attitudes[199].uniqueID, 3199);
    EXPECT_EQ(back->modelSeed, 0xfedcba98u);
    EXPECT_EQ(back->identityStamp, 0x89abcdefu);
}

// The record keeps times wider than the 32 bits they are stored in. Writing limits them instead of
// cutting bits off: -5 becomes 0, and 0x100000005 becomes 0xffffffff, where truncation would give
// 5.
TEST(KiboInfoStored, TimesOutsideTheStoredRangeKeepToItsEnds) {
    auto record = std::make_unique<KiboInfo>();
    record->lastAttention = -5;
    record->timeLeftStage = 0x1'0000'0005LL;
    const std::vector<unsigned char> bytes = Stored(*record);
    EXPECT_EQ(LittleEndian::GetU32(bytes, 44), 0u);
    EXPECT_EQ(LittleEndian::GetU32(bytes, 68), 0xffffffffu);
}

TEST(KiboInfoRecord, ANewRecordStampsItsTimesAndAttitudesWithNow) {
    platform::testing::FakeClock clock;
    // The time has to be set before the record is made, since the constructor reads the clock.
    clock.calendarSeconds = 1'700'000'123;
    auto record = std::make_unique<KiboInfo>();
    for (int64_t stamp :
         {record->lastAttention, record->attentionMark, record->lastFed, record->feedingMark,
          record->lastRepeatedDiscipline, record->lastAttentionAfterNeglect, record->timeLeftStage})
        EXPECT_EQ(stamp, 1'700'000'123);
    EXPECT_EQ(record->attitudes[0].time, 1'700'000'123);
    EXPECT_EQ(record->attitudes[199].time, 1'700'000'123);
    EXPECT_EQ(record->attitudes[7].uniqueID, -1);
    EXPECT_EQ(record->thumbnail.Get(), nullptr);
}

TEST(KiboInfoRecord, DrivesCountAsStoredOnlyWhenOneIsAValue) {
    auto record = std::make_unique<KiboInfo>();
    std::fill(std::begin(record->drives), std::end(record->drives), -1);
    EXPECT_TRUE(record->NoDrivesStored());
    // Neither -1 nor 101 counts as a drive value, while 100 does; a single valid entry is enough
    // for the record to have stored drives.
    record->drives[16] = 101;
    EXPECT_TRUE(record->NoDrivesStored());
    record->drives[5] = 100;
    EXPECT_FALSE(record->NoDrivesStored());
}

TEST(KiboInfoAttitudes, ClearingEmptiesOneRecord) {
    auto record = std::make_unique<KiboInfo>();
    record->attitudes[3] = AttitudeType();
    record->attitudes[3].uniqueID = 3001;
    record->attitudes[3].kind = 5;
    record->attitudes[3].like = 70;
    record->attitudes[3].relationship = 1;
    record->attitudes[3].freshRelationship = 2;
    record->attitudes[3].familiarity = 40;
    // Clearing sets the id, the kind and both relationships to -1, and like and familiarity to 0.
    // The time becomes 0 too, whereas a new record stamps its entries with the present time.
    CShlGlobals::ClearAttitude(3, *record);
    const AttitudeType& a = record->attitudes[3];
    EXPECT_EQ(a.uniqueID, -1);
    EXPECT_EQ(a.kind, -1);
    EXPECT_EQ(a.like, 0);
    EXPECT_EQ(a.relationship, -1);
    EXPECT_EQ(a.freshRelationship, -1);
    EXPECT_EQ(a.familiarity, 0);
    EXPECT_EQ(a.time, 0);
    CShlGlobals::ClearAttitude(200, *record); // outside the table: nothing
    CShlGlobals::ClearAttitude(-1, *record);
}

TEST(KiboInfoAttitudes, AnAttitudeTowardsAPetStaysUnlessForced) {
    const struct {
        int32_t kind;
        bool force;
        bool cleared;
    } cases[] = {
        {3, false, true},  {6, false, true},  {1, false, true}, // toy, mouse, cursor
        {4, false, false}, {5, false, false},                   // cat, dog
        {4, true, true},   {5, true, true},
    };
    for (const auto& c : cases) {
        auto record = std::make_unique<KiboInfo>();
        for (int i : {2, 9}) { // the same id twice: only the first goes
            record->attitudes[i].uniqueID = 2050;
            record->attitudes[i].kind = c.kind;
            record->attitudes[i].like = 60;
        }
        // Without force, kinds 4 and 5 stay and the other kinds here go; with force, 4 and 5 go as
        // well. Entry 9 keeps the id whatever happens to entry 2.
        CShlGlobals::DeleteAttitudeTowardsUniqueID(2050, c.force, *record);
        EXPECT_EQ(record->attitudes[2].uniqueID, c.cleared ? -1 : 2050) << c.kind << c.force;
        EXPECT_EQ(record->attitudes[9].uniqueID, 2050);
        CShlGlobals::DeleteAttitudeTowardsUniqueID(77, true, *record); // unknown: nothing
        EXPECT_EQ(record->attitudes[9].like, 60);
    }
}

class PetFilePath : public ::testing::Test {
protected:
    TestWorld world;
    std::filesystem::path Folder() const { return world.Roots().user / "Adopted Kibo"; }
};

// A name goes into the file name unchanged, with .pet added, or gives no path at all; nothing is
// replaced or shortened. 251 bytes plus the 4 of .pet make 255, the usual limit for a file name on
// Linux. Separators, control characters and characters Windows reserves are refused, while letters
// beyond ASCII pass, as in Émile.
TEST_F(PetFilePath, ANameBecomesExactlyItsFileInAdoptedKibo) {
    const std::string longest(251, 'n');
    const struct {
        std::string name;
        bool usable;
    } cases[] = {
        {"Rex", true},      {"Émile", true},      {"..", true}, // "...pet" is a plain name
        {longest, true},    {"..\\..\\x", false}, {"a/b", false},         {"Tab\tby", false},
        {"Del\x7f", false}, {"", false},          {longest + "n", false}, // 252 bytes
        {"C:", false},      {"a*b", false},       {"Why?", false},        {"<x>", false},
        {"a|b", false},     {"\"Q\"", false},
    };
    for (const auto& c : cases) {
        const std::optional<std::filesystem::path> path = AdoptedPetFilePath(c.name);
        EXPECT_EQ(path.has_value(), c.usable) << c.name;
        EXPECT_EQ(IsUsablePetFileName(c.name), c.usable) << c.name;
        if (path) {
            EXPECT_EQ(path->parent_path(), Folder());
            EXPECT_EQ(path->filename().string(), c.name + ".pet");
        }
    }
}

// The path keeps the spelling asked for even when a file differing in case exists. Where file
// names are case-sensitive, answering with rex.pet would let one pet overwrite another.
TEST_F(PetFilePath, AnotherPetsFileDifferingOnlyInCaseIsNeverTaken) {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "rex.pet") << "another pet";
    EXPECT_EQ(AdoptedPetFilePath("Rex"), Folder() / "Rex.pet");
}

// Records what the seams are asked, in order.
class RecordingWatcher : public AdoptedPetsWatcher {
public:
    void ResetEnabledEvent() override { calls.push_back("reset"); }
    void SetSkipFlag() override { calls.push_back("skip"); }
    void SetEnabledEvent() override { calls.push_back("set"); }
    std::vector<std::string> calls;
};

TEST(ShellSeams, AWriteInsideAPauseIsFramedByTheWatchersEvent) {
    RecordingWatcher watcher;
    SetAdoptedPetsWatcher(&watcher);
    // The writer refers to the local watcher and the seam was given its address, so both must be
    // taken out before the test returns.
    SetAdoptedPetWriter([&](const std::filesystem::path& file, LoadInfo&, KiboInfo&, vlbool) {
        watcher.calls.push_back("write " + file.filename().string());
    });
    LoadInfo info{};
    auto record = std::make_unique<KiboInfo>();
    {
        // The pause resets the event when it is built; its destructor sets the skip flag and then
        // the event, so the write falls between them.
        AdoptedPetsWatcherPause pause;
        SaveAnAdoptedPet("/tmp/Rex.pet", info, *record, true);
    }
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"reset", "write Rex.pet", "skip", "set"}));

    // A writer that throws still leaves the watcher running.
    watcher.calls.clear();
    SetAdoptedPetWriter([](const std::filesystem::path&, LoadInfo&, KiboInfo&, vlbool) {
        throw std::runtime_error("disk full");
    });
    try {
        // Unwinding destroys the pause before the handler is entered, so skip and set come even
        // though the write never finished.
        AdoptedPetsWatcherPause pause;
        SaveAnAdoptedPet("/tmp/Rex.pet", info, *record, true);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"reset", "skip", "set"}));
    SetAdoptedPetWriter({});
    SetAdoptedPetsWatcher(nullptr);
    SaveAnAdoptedPet("/tmp/Rex.pet", info, *record, true); // no writer: nothing happens
}

TEST(ShellSeams, OtherWindowsCoverNothingUntilTheShellSaysSo) {
    // Starts non-empty, so the call has to overwrite it with an empty rectangle.
    XTRect<int> covered(1, 2, 3, 4);
    GetVisibleWindowsRect(&covered);
    EXPECT_EQ(covered.right - covered.left, 0);
    SetVisibleWindowsSource([] { return XTRect<int>(0, 0, 800, 600); });
    GetVisibleWindowsRect(&covered);
    EXPECT_EQ(covered.right, 800);
    // Left in place, the source would also answer later tests in the same process.
    SetVisibleWindowsSource({});
}

} // namespace
