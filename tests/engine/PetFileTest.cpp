// Adopted-pet files: the layout of the whole file, the round trip, every way a file can be
// damaged, the atomic write under failures and kills, and what loading all pets does with
// clashing ids and the days the program was not running.

#include "engine/AdoptedPetFile.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/LittleEndian.h"
#include "engine/ShellSeams.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "engine/Xdib.h"
#include "platform/testing/FakeClock.h"
#include "tests/engine/DistinctRecord.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using LittleEndian::Get16;
using LittleEndian::Get32;
using LittleEndian::GetU32;
using LittleEndian::Put16;
using LittleEndian::Put32;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1'800'000'000; // a Friday in 2027, past the signed 32-bit worry-free era

std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::span<const unsigned char> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Sets a file's last-write time (seconds since 1970).
void SetWriteTime(const fs::path& file, int64_t seconds) {
    // The first element is the access time and the second the write time; both get the same whole
    // second. A failed assertion here leaves only this helper, not the test that called it.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// The entry starts zeroed, so whatever no line sets is written as zero. The layout test expects
// these very values at fixed offsets, such as 0x11 at 788 and -1 at 780, so a change here needs
// the same change in its table.
LoadInfo PetEntry(int16_t id, const char* name) {
    LoadInfo info{};
    info.uniqueID = id;
    BoundedStrCopy(info.displayName, name, LoadInfo::kTextSize);
    BoundedStrCopy(info.kindName, "Sheepdog", LoadInfo::kTextSize);
    BoundedStrCopy(info.modulePath, "\\Resource\\Barko\\Sheepdog.dog", LoadInfo::kTextSize);
    info.index = 0;
    info.reserved = -1;
    info.loadType = LoadDog;
    info.flags = 0x11;
    info.marker = LoadInfo::kMarker;
    return info;
}

// A record as a pet leaves it: drives filled, the care times given.
std::unique_ptr<KiboInfo> LivedRecord() {
    // The figures are chosen for the days-away tests. drives[15] holds the neglect, which starts
    // at 0, and drives[16] the age, which starts at 50. A missed day adds 10 for attention and 7
    // for food, up to 101, and from 90 on the pet has run away.
    auto record = std::make_unique<KiboInfo>();
    std::fill(std::begin(record->drives), std::end(record->drives), 50);
    record->drives[15] = 0;
    record->NeglectIncrementFromNoAttention = 10;
    record->NeglectIncrementFromNotBeingFed = 7;
    record->MaxNeglectLevelFromNoAttention = 101;
    record->MaxNeglectLevelFromNotBeingFed = 101;
    record->RunawayThreshold = 90;
    for (auto& toy : record->knownToys)
        toy[0] = KiboInfo::kKnownToyFree;
    return record;
}

class PetFiles : public ::testing::Test {
protected:
    PetFiles() {
        // Loading a thumbnail makes its bitmap on the program's palette.
        clock.calendarSeconds = kNow;
        // The drawing globals and the inverse colour table are static and can still hold what an
        // earlier test left, so they are dropped before the world builds its own. The shell
        // globals have to exist before LoadGlobals is called on them, and the palette is made
        // after that.
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
        world.InstallInstallationPacks();
        world.CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
        fs::create_directories(Folder());
    }
    // The fault hook, the frame flag and the drawing globals outlive a test. They are reset here
    // because a failed ASSERT leaves the test body early, and a hook left in place would refer to
    // variables of a test that has ended.
    ~PetFiles() override {
        SetPetFileFault({});
        g_InDoDrawFrame = false;
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
    }

    fs::path Folder() const { return world.Roots().user / "Adopted Kibo"; }
    fs::path File(const std::string& name) const { return Folder() / (name + ".pet"); }

    // Writes a pet file through the shell and gives back its bytes.
    std::vector<unsigned char> Save(LoadInfo info, KiboInfo& record) {
        // The file is named after the entry's display name, so two entries of the same name
        // overwrite each other. The entry is a copy and the caller's stays as it was, while the
        // record is the caller's own.
        const fs::path file = File(info.displayName);
        CShlGlobals::SaveAnAdoptedPet(file, info, record, false);
        return ReadBytes(file);
    }

    // Gives the texts of all boxes shown since the list was last cleared, which lets a test count
    // the reports as well as read them.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : world.dialogs.shown)
            texts.push_back(box.text);
        return texts;
    }

    TestWorld world;
    platform::testing::FakeClock clock;
};

// ---- layout and round trip -------------------------------------------------------------

TEST_F(PetFiles, BothRecordsLieAtTheirPlacesWithTheirSumsAndTheThumbnailFollows) {
    auto record = std::make_unique<KiboInfo>();
    // DistinctRecord fills the record and lists the offset, width and value of what it stored, so
    // a field written at the wrong place shows up below as a wrong value.
    DistinctRecord filled(*record);
    const std::vector<unsigned char> bytes = Save(PetEntry(3007, "Pip"), *record);
    ASSERT_GT(bytes.size(), 34024u);
    // The file is an entry of 800 bytes, a record of 33220, a four-byte count at 34020 and then
    // the picture. The count covers the picture alone: 40 + 1024 + 8640 = 9704, which makes the
    // whole file 43728 bytes. Rows take 108 bytes because 105 pixels are padded to a multiple of
    // four.
    const int32_t count = Get32(bytes, 34020);
    EXPECT_EQ(bytes.size(), 34024u + static_cast<size_t>(count));
    EXPECT_EQ(count, 40 + 256 * 4 + 108 * 80); // the blank thumbnail: 8 bits, full table

    // Numbers are stored with the low byte first, so the letters P, i, p and a zero read back as
    // 0x00706950. The id takes two bytes and the three texts 256 each, which ends at 770; six
    // bytes of padding bring the next field to 776.
    const struct {
        size_t offset;
        int width;
        int64_t value;
    } entry[] = {
        {0, 2, 3007},         {2, 4, 0x00706950}, // "Pip" and its terminator
        {258, 4, 0x65656853},                     // "Shee"
        {514, 4, 0x7365525c},                     // "\Res"
        {770, 4, 0},          {774, 2, 0},        // padding
        {776, 4, 0},          {780, 4, -1},       {784, 4, 1}, {788, 4, 0x11}, {792, 4, 1235},
    };
    for (const auto& f : entry) {
        const int64_t stored = f.width == 2 ? Get16(bytes, f.offset) : Get32(bytes, f.offset);
        EXPECT_EQ(stored, f.value) << "entry offset " << f.offset;
    }
    for (const StoredField& f : filled.fields) {
        // A two-byte field is read as signed and would be widened with ones when negative. Casting
        // the stored value and masking the expected one to 16 bits makes both sides comparable: -1
        // becomes 0xffff on each.
        const uint32_t stored = f.width == 2 ? static_cast<uint16_t>(Get16(bytes, 800 + f.offset))
                                             : GetU32(bytes, 800 + f.offset);
        ASSERT_EQ(stored, static_cast<uint32_t>(f.value) & (f.width == 2 ? 0xffffu : ~0u))
            << "record offset " << f.offset;
    }
    EXPECT_EQ(GetU32(bytes, 800 + 33216), 0u); // the thumbnail's place in memory

    // The sums, counted here byte by byte.
    unsigned recordSum = 0, entrySum = 0;
    // The record's sum covers bytes 800 to 34019, so neither the count nor the picture is part of
    // it. The entry's sum covers the first 800 bytes with its own two taken as zero. It includes
    // the record's sum at 798, which therefore has to be in place before the entry is summed. Both
    // keep only their low 16 bits.
    for (size_t i = 800; i < 34020; ++i)
        recordSum += bytes[i];
    for (size_t i = 0; i < 800; ++i)
        entrySum += (i == 796 || i == 797) ? 0 : bytes[i];
    EXPECT_EQ(static_cast<uint16_t>(Get16(bytes, 798)), recordSum & 0xffff);
    EXPECT_EQ(static_cast<uint16_t>(Get16(bytes, 796)), entrySum & 0xffff);
    EXPECT_EQ(GetU32(bytes, 34024 + 4), 105u);
    EXPECT_EQ(GetU32(bytes, 34024 + 8), 80u);
}

TEST_F(PetFiles, AFileReadsBackAndIsWrittenAgainByteForByte) {
    auto record = std::make_unique<KiboInfo>();
    DistinctRecord filled(*record);
    const std::vector<unsigned char> bytes = Save(PetEntry(3007, "Pip"), *record);

    LoadInfo info{};
    auto back = std::make_unique<KiboInfo>();
    int64_t fileTime = 0;
    ASSERT_TRUE(CShlGlobals::LoadAnAdoptedPet(File("Pip"), info, *back, &fileTime, false));
    EXPECT_EQ(back->freshFlag, 0); // set by loading, whatever the file held
    ASSERT_NE(back->thumbnail.Get(), nullptr);
    EXPECT_NE(back->thumbnail.Get()->GetBitmap(), nullptr);
    EXPECT_GT(fileTime, 0);
    // Loading has changed this flag, so the saved value is put back first. Otherwise the record
    // would differ, and with it both sums.
    back->freshFlag = record->freshFlag;
    EXPECT_EQ(Save(info, *back), bytes);
}

TEST_F(PetFiles, AHeadShotAsThePetTakesItIsWrittenAndReadBack) {
    // The head shot is a picture of its rows' whole width, with the spare bytes every
    // picture made from a port carries: the file must take it as it is.
    XDrawPort port;
    // The port is larger than the head shot, so the 108 by 80 picture is cut out of wider rows.
    // 108 is already a multiple of four, unlike the 105 of the blank thumbnail, and the width read
    // back from the file must be 108.
    port.XInitPort(XTRect<int>(0, 0, 140, 110), 8, true, true, false);
    port.XFillRect(XTRect<int>(0, 0, 140, 110), XDrawPort::kTransparentIndex);
    XMemory* picture = port.MakePictureFromBuffer(XTRect<int>(0, 0, 108, 80));
    ASSERT_NE(picture, nullptr);
    auto record = LivedRecord();
    auto shot = std::make_unique<XDib>();
    shot->Init(picture, kHighlightColor);
    // release() gives up the pointer, so the unique_ptr does not delete a dib the record still
    // refers to.
    record->thumbnail.Reset(shot.release());
    const std::vector<unsigned char> bytes = Save(PetEntry(3008, "Rex"), *record);
    EXPECT_EQ(Get32(bytes, PetFile::kThumbnailAt + 4), 108);

    LoadInfo info{};
    auto back = std::make_unique<KiboInfo>();
    ASSERT_TRUE(CShlGlobals::LoadAnAdoptedPet(File("Rex"), info, *back, nullptr, false));
    ASSERT_NE(back->thumbnail.Get(), nullptr);
    back->freshFlag = record->freshFlag;
    EXPECT_EQ(Save(info, *back), bytes);
}

// ---- damaged files -----------------------------------------------------------------------

TEST_F(PetFiles, EveryDamagedFileIsReportedWithItsPathLeftAsItIsAndTheOthersStillLoad) {
    auto record = LivedRecord();
    const std::vector<unsigned char> good = Save(PetEntry(3001, "Good"), *record);
    fs::rename(File("Good"), Folder() / "model");
    const size_t picture = 34024;
    using Bytes = std::vector<unsigned char>;
    auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + size); };
    // Flipping the lowest bit moves the byte sum by exactly one, so a sum that covers the byte
    // cannot miss it.
    auto changed = [&](size_t at) {
        Bytes b = good;
        b[at] ^= 0x01;
        return b;
    };
    // Neither sum covers the count or the picture header. Files changed by this helper and the
    // next still have correct sums and must be caught by checks of the count and the header
    // themselves.
    auto count = [&](int32_t value) {
        Bytes b = good;
        Put32(b, 34020, value);
        return b;
    };
    auto header = [&](size_t at, int32_t value) {
        Bytes b = good;
        Put32(b, picture + at, value);
        return b;
    };
    // The cuts fall on the borders of the layout: 799 is one byte short of the entry, 800 has no
    // record, 34019 is one short of the record and 34023 one short of the count. A changed record
    // sum at 798 upsets the entry's sum too, since that covers it. A width of 100 needs rows of
    // 100 bytes, which no longer fits the stored count.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut at 799", cut(799)},
        {"cut at 800", cut(800)},
        {"cut at 34019", cut(34019)},
        {"cut at 34023", cut(34023)},
        {"cut inside the picture", cut(picture + 500)},
        {"a byte of the name", changed(10)},
        {"a byte of the record", changed(800 + 20000)},
        {"the entry's sum", changed(796)},
        {"the record's sum", changed(798)},
        {"count 0", count(0)},
        {"count -1", count(-1)},
        {"count huge", count(0x7fffffff)},
        {"24-bit picture", header(14, 24)},
        {"100 pixels wide", header(4, 100)},
        {"more colours than the table holds", header(32, 257)},
        {"a byte after the picture",
         [&] {
             // Count and picture still agree here; only the length of the file is wrong, one byte
             // more than 34024 plus the count.
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
    };
    for (const auto& c : cases)
        WriteBytes(File(c.name), c.bytes);
    fs::copy_file(Folder() / "model", File("Good"));
    fs::remove(Folder() / "model");
    // The link's target is a valid pet, so being a link is the only reason to refuse it.
    fs::create_symlink(File("Good"), File("a link")); // never followed: error 6

    g_ShlGlobals->LoadAdoptedPets();
    ASSERT_EQ(g_ShlGlobals->adoptedList.GetSize(), 1);
    EXPECT_STREQ(g_ShlGlobals->adoptedList[0].displayName, "Good");
    const std::vector<std::string> texts = BoxTexts();
    // One box for each damaged file and one for the link; the good pet must cause none.
    ASSERT_EQ(texts.size(), std::size(cases) + 1);
    for (const auto& c : cases) {
        // Loading must neither repair nor delete a damaged file. The path in the text ties each
        // box to its own file, so a file reported twice cannot hide one that was not reported.
        EXPECT_EQ(ReadBytes(File(c.name)), c.bytes) << c.name;
        const std::string path = File(c.name).string();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& t) {
                                    return t.find("Data Corruption") != std::string::npos &&
                                           t.find(path) != std::string::npos;
                                }),
                  1)
            << c.name;
    }
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) {
                                return t.find("File Not Found") != std::string::npos &&
                                       t.find(File("a link").string()) != std::string::npos;
                            }),
              1);
}

TEST_F(PetFiles, AFileWhoseNameCanNotBeAPetsIsRefusedAsCorrupt) {
    auto record = LivedRecord();
    const std::vector<unsigned char> good = Save(PetEntry(3001, "Good"), *record);
    // The content is a valid pet in both files, which leaves the name as the only ground for
    // refusing them. A colon and a control character stand for the two kinds tried here.
    WriteBytes(Folder() / "Odd:name.pet", good);
    WriteBytes(Folder() / "Tab\tname.pet", good);
    g_ShlGlobals->LoadAdoptedPets();
    EXPECT_EQ(g_ShlGlobals->adoptedList.GetSize(), 1);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Data Corruption"), std::string::npos);
    EXPECT_NE(texts[0].find("Odd:name.pet"), std::string::npos);
    EXPECT_EQ(ReadBytes(Folder() / "Odd:name.pet"), good);
}

TEST_F(PetFiles, AHeaderOnlyReadChecksTheEntryAndReportsNothing) {
    auto record = LivedRecord();
    std::vector<unsigned char> bytes = Save(PetEntry(3001, "Good"), *record);
    // 900 bytes hold the whole entry and the first 100 of the record. A header-only read looks no
    // further than the entry and succeeds, while the full read finds the record cut short and
    // shows the one box counted at the end.
    bytes.resize(900);
    WriteBytes(File("Short"), bytes);
    LoadInfo info{};
    auto back = std::make_unique<KiboInfo>();
    EXPECT_TRUE(CShlGlobals::LoadAnAdoptedPet(File("Short"), info, *back, nullptr, true));
    EXPECT_EQ(info.uniqueID, 3001);
    EXPECT_FALSE(CShlGlobals::LoadAnAdoptedPet(File("Short"), info, *back, nullptr, false));
    // Byte 10 lies in the name field, behind the end of "Good". The name still reads the same, but
    // the entry's sum no longer matches, and the header-only read fails without a box.
    bytes[10] ^= 1;
    WriteBytes(File("Short"), bytes);
    EXPECT_FALSE(CShlGlobals::LoadAnAdoptedPet(File("Short"), info, *back, nullptr, true));
    EXPECT_EQ(BoxTexts().size(), 1u); // the full read only
}

// ---- ids -------------------------------------------------------------------------------

// Records what the watcher is asked.
struct CountingWatcher : AdoptedPetsWatcher {
    // One letter for each call keeps the order as well as the number of calls in a single string.
    void ResetEnabledEvent() override { calls += "r"; }
    void SetSkipFlag() override { calls += "s"; }
    void SetEnabledEvent() override { calls += "e"; }
    std::string calls;
};

TEST_F(PetFiles, OfFilesSharingAnIdTheEarliestWrittenKeepsItAndTheOthersAreRewritten) {
    const struct {
        int64_t times[3]; // of files A, B, C
        const char* keeper;
    } cases[] = {
        {{300, 200, 100}, "C"}, // each later file is older than the holder
        {{100, 200, 300}, "A"}, {{200, 100, 300}, "B"},
        {{100, 100, 100}, "A"}, // a tie goes to the one found first
        {{200, 100, 100}, "B"},
    };
    for (const auto& c : cases) {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        auto record = LivedRecord();
        record->identityStamp = 77;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            Save(PetEntry(3000, names[i]), *record);
            // The time is set after the save, because writing the file gives it the current time.
            // The offsets of 100 to 300 seconds decide who is earliest.
            SetWriteTime(File(names[i]), kNow - 1000 + c.times[i]);
        }
        // D is found last by name, yet its 3001 must not be given to another pet. New ids can
        // therefore be handed out only once the ids of all files are known.
        Save(PetEntry(3001, "D"), *record); // a pet of another id
        CountingWatcher watcher;
        SetAdoptedPetsWatcher(&watcher);
        g_ShlGlobals->LoadAdoptedPets();
        // The watcher lives on this loop's stack, so the shell has to let go of it before the turn
        // ends.
        SetAdoptedPetsWatcher(nullptr);

        CShlGlobals& shell = *g_ShlGlobals;
        ASSERT_EQ(shell.adoptedList.GetSize(), 4);
        std::vector<int> newIDs;
        for (int i = 0; i < 3; ++i) {
            const LoadInfo& info = shell.adoptedList[i];
            const bool keeps = std::string(info.displayName) == c.keeper;
            EXPECT_EQ(info.uniqueID == 3000, keeps) << info.displayName << " of " << c.keeper;
            // The identity stamp goes with the id: the keeper still has 77, and a pet that gets a
            // new id gets a new stamp too.
            EXPECT_EQ(shell.adoptedInfo[static_cast<size_t>(i)].identityStamp == 77, keeps);
            if (keeps)
                continue;
            newIDs.push_back(info.uniqueID);
            LoadInfo onDisk{};
            ASSERT_EQ(ReadAdoptedPetFile(File(info.displayName), onDisk, nullptr), ErrNone);
            EXPECT_EQ(onDisk.uniqueID, info.uniqueID); // its own file was rewritten
        }
        // With C as the keeper, A gets 3002 and B gets 3003, because 3000 stays with C and 3001
        // belongs to D.
        EXPECT_EQ(newIDs, (std::vector<int>{3002, 3003})); // the lowest free, past D's
        // Two files are rewritten, so the sequence reset, skip, enable appears twice. The keeper
        // and D are not written again.
        EXPECT_EQ(watcher.calls, "rserse");                // each rewrite paused the watcher
    }
}

TEST_F(PetFiles, AFileWithAnIdOutsideTheAdoptedRangeGetsANewOne) {
    auto record = LivedRecord();
    // Adopted ids run from 3000 to 3999, so 50 and 4000 both fall outside and 3999 is the last
    // valid one. Pets are taken in order of name: High gets the lowest free id, Last keeps its own
    // and Low gets the next.
    Save(PetEntry(50, "Low"), *record);
    Save(PetEntry(4000, "High"), *record);
    Save(PetEntry(3999, "Last"), *record);
    g_ShlGlobals->LoadAdoptedPets();
    CShlGlobals& shell = *g_ShlGlobals;
    ASSERT_EQ(shell.adoptedList.GetSize(), 3);
    EXPECT_EQ(shell.adoptedList[0].uniqueID, 3000); // High, first by name
    EXPECT_EQ(shell.adoptedList[1].uniqueID, 3999);
    EXPECT_EQ(shell.adoptedList[2].uniqueID, 3001);
    EXPECT_STREQ(shell.adoptedList[2].displayName, "Low");
}

TEST_F(PetFiles, TwoNamesDifferingOnlyInCaseStayTwoPets) {
    auto record = LivedRecord();
    // This needs a file system that tells case apart; on another the second save would replace the
    // first file.
    Save(PetEntry(3000, "Rex"), *record);
    Save(PetEntry(3001, "rex"), *record);
    g_ShlGlobals->LoadAdoptedPets();
    ASSERT_EQ(g_ShlGlobals->adoptedList.GetSize(), 2);
    EXPECT_STREQ(g_ShlGlobals->adoptedList[0].displayName, "Rex");
    EXPECT_STREQ(g_ShlGlobals->adoptedList[1].displayName, "rex");
}

// ---- the days away -------------------------------------------------------------------------

TEST_F(PetFiles, NeglectAndAgeingAreCountedOncePerStart) {
    // Neglect depends on the two times, ageing on newDay. When the mark lies a day or more after
    // the last attention and a day or more before now, one step of 10 is added however long the
    // gap, and the last attention moves up to the mark so that the same gap is not counted twice.
    // At the maximum neither changes. A new day adds 6 to the age, 50 to 56, even for a pet that
    // was cared for.
    const struct {
        const char* what;
        int64_t lastAttention, attentionMark; // days before now
        int32_t neglect;
        bool newDay;
        int32_t neglectAfter, ageAfter;
        int64_t lastAttentionAfter; // days before now
        int32_t freshAfter;
    } cases[] = {
        {"saved today", 3, 0, 0, false, 0, 50, 3, 0},
        {"one day away", 3, 1, 0, true, 10, 56, 1, 1},
        {"two days away: one step", 4, 2, 0, true, 10, 56, 2, 1},
        {"cared for within a day of the save", 2, 2, 0, true, 0, 56, 2, 1},
        {"at the maximum", 3, 1, 101, true, 101, 56, 3, 1},
        {"same day", 3, 1, 20, false, 30, 50, 1, 0},
    };
    for (const auto& c : cases) {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        auto record = LivedRecord();
        record->lastAttention = kNow - c.lastAttention * kDay;
        record->attentionMark = kNow - c.attentionMark * kDay;
        record->lastFed = record->feedingMark = kNow; // fed today: no neglect from hunger
        record->drives[15] = c.neglect;
        // Saved as 1, so a 0 after loading shows that the flag was cleared and not just left
        // alone.
        record->freshFlag = 1;
        Save(PetEntry(3000, "Pet"), *record);
        g_ShlGlobals->newDay = c.newDay;
        g_ShlGlobals->LoadAdoptedPets();
        ASSERT_EQ(g_ShlGlobals->adoptedInfo.size(), 1u) << c.what;
        const KiboInfo& r = g_ShlGlobals->adoptedInfo[0];
        EXPECT_EQ(r.drives[15], c.neglectAfter) << c.what;
        EXPECT_EQ(r.drives[16], c.ageAfter) << c.what;
        EXPECT_EQ(r.lastAttention, kNow - c.lastAttentionAfter * kDay) << c.what;
        EXPECT_EQ(r.freshFlag, c.freshAfter) << c.what;
        // Only the row at the maximum reaches the threshold of 90; the highest of the others is
        // 30.
        EXPECT_EQ(r.ranAway, c.neglectAfter >= 90 ? 1 : 0) << c.what;
    }
}

TEST_F(PetFiles, HungerCountsAsItsOwnKindAndNeglectReachingTheThresholdMeansRunningAway) {
    auto record = LivedRecord();
    record->lastAttention = kNow - 3 * kDay;
    record->attentionMark = kNow - kDay;
    record->lastFed = kNow - 5 * kDay;
    record->feedingMark = kNow - 2 * kDay;
    // Neither kind of neglect is enough alone: 75 + 10 = 85 and 75 + 7 = 82 stay below 90, while
    // both together give 92. The age would be 98 + 6 = 104 and is held at 100.
    record->drives[15] = 75;
    record->drives[16] = 98;
    Save(PetEntry(3000, "Pet"), *record);
    g_ShlGlobals->newDay = true;
    g_ShlGlobals->LoadAdoptedPets();
    const KiboInfo& r = g_ShlGlobals->adoptedInfo[0];
    EXPECT_EQ(r.drives[15], 92); // 10 for attention, 7 for food
    EXPECT_EQ(r.lastFed, kNow - 2 * kDay);
    EXPECT_EQ(r.ranAway, 1);
    EXPECT_EQ(r.drives[16], 100); // aged at most to 100
}

TEST_F(PetFiles, ARecordNoPetEverFilledIsNotAged) {
    auto record = LivedRecord();
    // Drives of -1 mean that no pet has stored any yet. The gap of three days and the new day
    // would otherwise add neglect and age, and the record would look like that of a pet that has
    // lived.
    std::fill(std::begin(record->drives), std::end(record->drives), -1);
    record->lastAttention = kNow - 5 * kDay;
    record->attentionMark = kNow - 2 * kDay;
    Save(PetEntry(3000, "New"), *record);
    g_ShlGlobals->newDay = true;
    g_ShlGlobals->LoadAdoptedPets();
    EXPECT_TRUE(g_ShlGlobals->adoptedInfo[0].NoDrivesStored());
}

TEST(NewDay, WholeLocalDatesAreCompared) {
    // Dates are compared in local time, so the zone is fixed, and tzset makes the new value take
    // effect. In UTC kNow is 08:00, which puts an hour later on the same date. The last case
    // compares the same day and month one year apart, so the year has to count as well.
    setenv("TZ", "UTC", 1);
    tzset();
    const struct {
        int64_t last, now;
        bool newDay;
    } cases[] = {
        {kNow, kNow + 3600, false},      // later the same day
        {kNow, kNow + kDay, true},       // the next day
        {kNow, kNow + 365 * kDay, true}, // a year later to the day
        {kNow - 366 * kDay, kNow - kDay + 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnAnotherLocalDate(c.now, c.last), c.newDay) << c.last << " " << c.now;
}

// ---- saves at shut-down --------------------------------------------------------------------

TEST_F(PetFiles, SavingAllMarksWholeDaysWithoutCareAndWritesEveryPet) {
    CShlGlobals& shell = *g_ShlGlobals;
    auto record = LivedRecord();
    // A mark is set once a full day has passed without care. Exactly 86400 seconds is enough and
    // one second less is not, so the attention mark becomes now and the feeding mark stays 5.
    // These marks are what the next start counts neglect from.
    record->lastAttention = kNow - kDay; // a whole day: marked
    record->attentionMark = 5;
    record->lastFed = kNow - kDay + 1; // not yet
    record->feedingMark = 5;
    shell.adoptedList.Append(PetEntry(3000, "Rex"));
    // The list and the records run in parallel: the pet at an index in one is the pet at that
    // index in the other, so both have to grow together.
    shell.adoptedInfo.push_back(*record);
    std::vector<int16_t> asked;
    // The hook writes to a local vector and is taken out again below. It must be called once in
    // all, with -1 and not with the id of a pet, which also shows that the save before the message
    // loop did not call it.
    SetStagePetMindSaver([&](int16_t id) { asked.push_back(id); });

    shell.SaveAdoptedPets(); // before the message loop: nothing
    EXPECT_FALSE(fs::exists(File("Rex")));
    shell.messageLoopReached = true;
    fs::remove_all(Folder()); // the folder is made at the first save
    shell.SaveAdoptedPets();
    SetStagePetMindSaver({});
    EXPECT_EQ(asked, (std::vector<int16_t>{-1}));
    LoadInfo info{};
    auto back = std::make_unique<KiboInfo>();
    ASSERT_EQ(ReadAdoptedPetFile(File("Rex"), info, back.get()), ErrNone);
    EXPECT_EQ(back->attentionMark, kNow);
    EXPECT_EQ(back->feedingMark, 5);
    EXPECT_NE(back->identityStamp, 0u); // drawn at the first save
}

// ---- failed writes -----------------------------------------------------------------------

TEST_F(PetFiles, AFailureAtAnyStepOfASaveLeavesTheOldFileAsItWas) {
    auto record = LivedRecord();
    const std::vector<unsigned char> old = Save(PetEntry(3000, "Rex"), *record);
    record->drives[3] = 99; // the new content
    const struct {
        PetFileStep step;
        int piece;
    } cases[] = {
        {PetFileStep::Open, 0},  {PetFileStep::Write, 0},  {PetFileStep::Write, 1},
        {PetFileStep::Write, 2}, {PetFileStep::Write, 3},  {PetFileStep::Sync, 0},
        {PetFileStep::Close, 0}, {PetFileStep::Rename, 0},
    };
    for (const auto& c : cases) {
        world.dialogs.shown.clear();
        // Returning true makes that step fail. Write is tried at four pieces, so the save breaks
        // off at different lengths, and Rename is the last moment at which the old file can still
        // be kept.
        SetPetFileFault(
            [&](PetFileStep step, int piece) { return step == c.step && piece == c.piece; });
        // Cancel ends the save after one try; Retry would start it again and meet the same fault.
        world.dialogs.AnswerNext(platform::BoxResult::Cancel);
        LoadInfo info = PetEntry(3000, "Rex");
        CShlGlobals::SaveAnAdoptedPet(File("Rex"), info, *record, false);
        const int step = static_cast<int>(c.step);
        EXPECT_EQ(ReadBytes(File("Rex")), old) << step << "/" << c.piece;
        // Just one file may be left in the folder, Rex.pet itself. A forgotten temporary file
        // would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1)
            << "the temporary file is gone " << step;
        ASSERT_EQ(world.dialogs.shown.size(), 1u) << step;
        EXPECT_NE(world.dialogs.shown[0].text.find("Can't save Rex to disk."), std::string::npos);
        EXPECT_EQ(world.dialogs.shown[0].icon, platform::BoxIcon::Stop);
    }
}

TEST_F(PetFiles, RetryWritesAgainAndInsideAFrameTheFailureIsReportedAfterIt) {
    auto record = LivedRecord();
    Save(PetEntry(3000, "Rex"), *record);
    record->drives[3] = 99;
    int failures = 1;
    // The counter goes down only at the Sync step, because the left side is tested first. Starting
    // from 1, the first sync fails and the one after Retry succeeds.
    SetPetFileFault(
        [&](PetFileStep step, int) { return step == PetFileStep::Sync && failures-- > 0; });
    world.dialogs.AnswerNext(platform::BoxResult::Retry);
    LoadInfo info = PetEntry(3000, "Rex");
    CShlGlobals::SaveAnAdoptedPet(File("Rex"), info, *record, false);
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
    LoadInfo readInfo{};
    auto back = std::make_unique<KiboInfo>();
    ASSERT_EQ(ReadAdoptedPetFile(File("Rex"), readInfo, back.get()), ErrNone);
    EXPECT_EQ(back->drives[3], 99);

    // Inside a frame: no box, one try, error 51 left for the frame driver.
    world.dialogs.shown.clear();
    const std::vector<unsigned char> before = ReadBytes(File("Rex"));
    record->drives[3] = 42;
    failures = 5;
    g_InDoDrawFrame = true;
    CShlGlobals::SaveAnAdoptedPet(File("Rex"), info, *record, false);
    g_InDoDrawFrame = false;
    EXPECT_TRUE(world.dialogs.shown.empty());
    // The fault could have struck five times. A count of 4 shows that there was a single try, and
    // so no retry inside the frame.
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(XApex::theirError, ErrCannotSavePet);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredError);
    EXPECT_EQ(ReadBytes(File("Rex")), before);
}

TEST_F(PetFiles, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    auto record = LivedRecord();
    std::vector<unsigned char> current = Save(PetEntry(3000, "Rex"), *record);
    // A save in a child of its own, as the kills below hit it.
    auto saveInChild = [&]() {
        // The child works on a copy of the parent's memory, so nothing it changes there comes
        // back; only the file is shared. _exit skips the destructors and exit handlers, which
        // belong to the parent's test.
        const pid_t child = fork();
        if (child == 0) {
            LoadInfo childInfo = PetEntry(3000, "Rex");
            CShlGlobals::SaveAnAdoptedPet(File("Rex"), childInfo, *record, false);
            _exit(0);
        }
        return child;
    };
    // Kills fall anywhere from before the save starts to a little after a save's time.
    const auto started = std::chrono::steady_clock::now();
    // This save runs to its end to be timed. Its record is the one saved above, so the bytes in
    // current still describe the file.
    waitpid(saveInChild(), nullptr, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
    // Half as much again as the time measured lets some kills come after the save is done, with
    // 200 microseconds as the least. A save of 1000 microseconds gives kills between 0 and 1500.
    auto latest = static_cast<useconds_t>(std::max<int64_t>(took * 3 / 2, 200));
    std::mt19937 random(33);
    int sawNew = 0;
    for (int save = 1; save <= 200; ++save) {
        // Drive and stamp change with every save, so the new bytes differ from the old ones and
        // the comparison can tell which file is there. Both are set before the fork, so parent and
        // child compose from the same record.
        record->drives[3] = save;
        record->identityStamp = static_cast<uint32_t>(save);
        LoadInfo info = PetEntry(3000, "Rex");
        const std::vector<unsigned char> next = ComposeAdoptedPet(info, *record);
        const pid_t child = saveInChild();
        ASSERT_GE(child, 0);
        usleep(std::uniform_int_distribution<useconds_t>(0, latest)(random));
        // A child that has already finished stays a zombie until waitpid, so the number cannot
        // have passed to another process. Waiting also makes sure that nothing writes any more
        // when the file is read.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::vector<unsigned char> now = ReadBytes(File("Rex"));
        ASSERT_TRUE(now == current || now == next) << "save " << save;
        // When the new file made it, it becomes the old one for the next turn. When it did not,
        // current stays, since the file on disk has not changed.
        if (now == next) {
            ++sawNew;
            current = next;
        }
        // A loaded machine can make a save slower than the one timed: kill later then.
        if (save % 20 == 0 && sawNew == 0)
            latest *= 2;
    }
    // Both ends of the race happened.
    EXPECT_GT(sawNew, 0);
    // At least one kill must have come early enough to leave the old file, or the test would have
    // shown nothing about interrupted saves.
    EXPECT_LT(sawNew, 200);
}

// ---- attitudes and names ---------------------------------------------------------------

TEST_F(PetFiles, AttitudesTowardsIdsNothingHoldsAreEmptied) {
    CShlGlobals& shell = *g_ShlGlobals;
    shell.adoptedList.Append(PetEntry(3004, "Away")); // a pet put away still exists
    auto record = LivedRecord();
    // One id of each sort: below 100, one that nothing holds, an adopted pet's, and the -1 of an
    // empty slot.
    const int16_t ids[] = {50, 2000, 3004, -1};
    for (int i = 0; i < 4; ++i) {
        record->attitudes[i].uniqueID = ids[i];
        record->attitudes[i].kind = i == 2 ? 5 : 3;
    }
    // False means that something had to be emptied. The second call finds nothing left to empty
    // and answers true, so running the check again changes nothing.
    EXPECT_FALSE(CShlGlobals::CheckPetAttitudeValidity(*record));
    EXPECT_EQ(record->attitudes[0].uniqueID, 50); // below 100: never
    EXPECT_EQ(record->attitudes[1].uniqueID, -1); // a toy that is gone
    EXPECT_EQ(record->attitudes[1].kind, -1);
    EXPECT_EQ(record->attitudes[2].uniqueID, 3004);
    EXPECT_TRUE(CShlGlobals::CheckPetAttitudeValidity(*record));
}

TEST_F(PetFiles, ANewNameIsRefusedForItsCharactersLengthOrAFileOfThatName) {
    // One file has the .pet ending and one has none, and both block a name: REX meets rex.pet and
    // notes meets Notes. Case is ignored here, although two files that differ only in case load as
    // two pets.
    std::ofstream(File("rex")) << "x";
    std::ofstream(Folder() / "Notes") << "x";
    // 251 characters and the four of .pet make 255, the longest file name common Linux file
    // systems take. One more is refused.
    const std::string longest(251, 'n');
    const struct {
        std::string name, own;
        PetNameProblem problem;
    } cases[] = {
        {"Bella", "", PetNameProblem::None},
        {"", "", PetNameProblem::Empty},
        {"Bel:la", "", PetNameProblem::ForbiddenCharacter},
        {"Bel\"la", "", PetNameProblem::ForbiddenCharacter},
        {"Bel\nla", "", PetNameProblem::ForbiddenCharacter},
        {longest, "", PetNameProblem::None},
        {longest + "n", "", PetNameProblem::TooLong},
        {"REX", "", PetNameProblem::FileExists},
        {"notes", "", PetNameProblem::FileExists},
        {"Rex", "rex", PetNameProblem::None}, // renaming rex to Rex
    };
    // The second argument is the pet's present name. Its own file does not count as a clash, so a
    // change of case alone is allowed.
    for (const auto& c : cases)
        EXPECT_EQ(CheckPetName(c.name, c.own), c.problem) << c.name;
}

} // namespace
