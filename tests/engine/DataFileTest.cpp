/*
 * Checks that settings written through CDataFile reach the settings store and read back, or leave
 * the caller's default in place. Calls go through g_DataFile or a CDataFile built in the test, and
 * results are checked both by reading back and by looking at the store or its text file directly.
 * The tests that touch the store create a TestWorld first, because they count on starting without
 * settings. A last table checks the version text, the same form that ends the instance key.
 */
#include "engine/CDataFile.h"

#include "engine/XVersion.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Root key plus version text: the key under which g_DataFile's instance values are expected.
constexpr const char* kInstanceKey = "Software\\Velmora\\Kibo II\\1.00.01";
constexpr int kBinary = CDataFile::kTypeBinary;
constexpr int kText = CDataFile::kTypeText;

// Opens the protected key access to the tests.
class OpenDataFile : public CDataFile {
public:
    using CDataFile::CDataFile;
    using CDataFile::GetInstKey;
    using CDataFile::GetKeys;
    using CDataFile::GetRootKey;
    using CDataFile::SetInstKey;
    using CDataFile::SetKeys;
    using CDataFile::SetRootKey;
};

// Binary mode keeps the line ends as written, so the "\n" in the expected texts must match byte
// for byte.
std::string SettingsFileText() {
    std::ifstream in(platform::SettingsFilePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DataFile, MissingValuesLeaveTheDefaults) {
    TestWorld world;
    // The out parameter doubles as the default: a read that finds nothing must not touch it.
    int field = 210;
    g_DataFile.GetInstData("Max Number Movies", &field, 4, kBinary, false);
    EXPECT_EQ(field, 210);
    EXPECT_EQ(g_DataFile.GetInstVLInt("Last Run Mode", -1, true), -1);
    EXPECT_TRUE(g_DataFile.GetInstVLBool("Want Pop Up Help", true, true));
    EXPECT_FALSE(g_DataFile.GetInstVLBool("Auto Save Photos", false, false));
    EXPECT_FALSE(platform::SettingsKeyExists("Software")); // reading creates nothing
}

TEST(DataFile, ReadingCopiesAtMostTheStoredBytesAndAtMostTheFieldSize) {
    TestWorld world;
    std::uint8_t two[] = {0x34, 0x12};
    g_DataFile.SetInstData("Pets in Playpen", two, 2, kBinary);
    // The stored bytes 34 12 replace the two low bytes (little-endian) and the upper half AABB
    // stays, giving 0xAABB1234.
    std::uint32_t field = 0xAABBCCDD;
    g_DataFile.GetInstData("Pets in Playpen", &field, 4, kBinary, false);
    EXPECT_EQ(field, 0xAABB1234u);

    std::int32_t rect[4] = {10, 20, 300, 400};
    g_DataFile.SetInstData("Playpen Rect", rect, sizeof rect, kBinary);
    // Sixteen bytes are stored but a size of 4 is passed, so the second element must keep its -1.
    std::int32_t small[2] = {-1, -1};
    g_DataFile.GetInstData("Playpen Rect", small, 4, kBinary, false);
    EXPECT_EQ(small[0], 10);
    EXPECT_EQ(small[1], -1);
    EXPECT_EQ(g_DataFile.GetInstVLInt("Playpen Rect", 0, false), 10);
}

TEST(DataFile, ValuesReadBackAfterARestartFromAReadableFile) {
    TestWorld world;
    char wallpaper[260] = "Logo";
    std::int32_t rect[4] = {-5, 20, 640, 480};
    g_DataFile.SetInstData("Playpen Wallpaper", wallpaper, sizeof wallpaper, kText);
    g_DataFile.SetInstData("Playpen Rect", rect, sizeof rect, kBinary);
    g_DataFile.SetInstVLBool("Play Sound Effects", true);
    g_DataFile.SetInstVLInt("Last Run Mode", -1);
    g_DataFile.SetRootData("Shared", "root", 5, kText);

    std::string text = SettingsFileText();
    EXPECT_NE(text.find("[Software\\Velmora\\Kibo II]\n\"Shared\" = text:\"root\"\n"),
              std::string::npos);
    // A text entry notes its full size, 260, though just "Logo" is spelled out. The rectangle is
    // listed as little-endian bytes: -5 is fb,ff,ff,ff and 640 (0x280) is 80,02,00,00. The
    // four-byte bool and int appear as signed numbers, and entries keep the order of writing.
    EXPECT_NE(text.find("[Software\\Velmora\\Kibo II\\1.00.01]\n"
                        "\"Playpen Wallpaper\" = text[260]:\"Logo\"\n"
                        "\"Playpen Rect\" = hex:fb,ff,ff,ff,14,00,00,00,80,02,00,00,e0,01,00,00\n"
                        "\"Play Sound Effects\" = number:1\n"
                        "\"Last Run Mode\" = number:-1\n"),
              std::string::npos)
        << text;

    // Drops what the store holds in memory, so the reads below have to come from the file.
    platform::ForgetSettingsStore();
    char wallpaperRead[260];
    // Filled with 'x' so that comparing all 260 bytes also proves the zeros after "Logo" came
    // back.
    std::memset(wallpaperRead, 'x', sizeof wallpaperRead);
    std::int32_t rectRead[4] = {};
    char shared[8] = {};
    g_DataFile.GetInstData("Playpen Wallpaper", wallpaperRead, sizeof wallpaperRead, kText, true);
    g_DataFile.GetInstData("Playpen Rect", rectRead, sizeof rectRead, kBinary, true);
    // Stored as "Shared" and asked for as "shared": names match without regard to case.
    g_DataFile.GetRootData("shared", shared, sizeof shared, kText);
    EXPECT_EQ(std::memcmp(wallpaperRead, wallpaper, sizeof wallpaper), 0);
    EXPECT_EQ(std::memcmp(rectRead, rect, sizeof rect), 0);
    EXPECT_TRUE(g_DataFile.GetInstVLBool("Play Sound Effects", false, true));
    EXPECT_EQ(g_DataFile.GetInstVLInt("Last Run Mode", 0, true), -1);
    EXPECT_STREQ(shared, "root");
    auto stored = platform::ReadSetting(kInstanceKey, "Playpen Wallpaper");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, kText);
}

TEST(DataFile, ZapKeysGivesEverySettingItsDefault) {
    TestWorld world;
    // A neighbour under the same parent key, which zapping must spare.
    platform::WriteSetting("Software\\Velmora\\Other", "Kept", std::vector<std::uint8_t>{1}, 3);
    g_DataFile.SetInstVLInt("Number Times Run", 12);
    g_DataFile.SetRootData("Root Value", "r", 2, kText);
    g_DataFile.ZapKeys();

    // Reading afresh from the file shows that the removal was saved too.
    platform::ForgetSettingsStore();
    EXPECT_EQ(g_DataFile.GetInstVLInt("Number Times Run", 0, false), 0);
    char root[4] = "def";
    g_DataFile.GetRootData("Root Value", root, sizeof root, kText);
    EXPECT_STREQ(root, "def");
    EXPECT_FALSE(platform::SettingsKeyExists("Software\\Velmora\\Kibo II"));
    EXPECT_TRUE(platform::ReadSetting("Software\\Velmora\\Other", "Kept"));
}

TEST(DataFile, NullArgumentsAndEmptyKeysStoreNothingAndDeletingRemoves) {
    TestWorld world;
    int value = 7;
    g_DataFile.SetInstData(nullptr, &value, 4, kBinary);
    g_DataFile.SetInstData("No Data", nullptr, 4, kBinary);
    g_DataFile.SetInstData("Negative Size", &value, -1, kBinary);
    g_DataFile.GetInstData(nullptr, &value, 4, kBinary, false);
    g_DataFile.GetInstData("No Out", nullptr, 4, kBinary, false);
    g_DataFile.DelInstData(nullptr);
    // With both keys empty there is no place to store: writes are dropped and reads return the
    // default.
    CDataFile empty("", "");
    empty.SetInstVLInt("Nowhere", 1);
    empty.SetRootData("Nowhere", &value, 4, kBinary);
    EXPECT_EQ(empty.GetInstVLInt("Nowhere", 5, false), 5);
    empty.ZapKeys();
    // Stronger than finding no value: none of the calls above may even create the file.
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsFilePath()));

    g_DataFile.SetInstVLInt("Doomed", 3);
    g_DataFile.DelInstData("Doomed");
    EXPECT_EQ(g_DataFile.GetInstVLInt("Doomed", 9, false), 9);
    g_DataFile.SetRootData("Doomed Root", "x", 2, kText);
    g_DataFile.DelRootData("Doomed Root");
    EXPECT_FALSE(platform::ReadSetting("Software\\Velmora\\Kibo II", "Doomed Root"));
}

TEST(DataFile, KeysAreKeptAndTheFullKeyFollowsThem) {
    TestWorld world;
    // The instance key becomes "1.02.03"; the top digit 3 and the low byte 04 of the version leave
    // no trace in it.
    OpenDataFile file("Software\\Test", 0x31020304);
    char root[CDataFile::kMaxKeyLength + 1];
    char instance[CDataFile::kMaxKeyLength + 1];
    file.GetKeys(root, instance);
    EXPECT_STREQ(root, "Software\\Test");
    EXPECT_STREQ(instance, "1.02.03");

    // Each write lands under the keys in force at that moment, and changing one key keeps the
    // other. Values stored earlier stay where they were.
    file.SetInstVLInt("Where", 1);
    file.SetInstKey("2.00.00");
    file.SetInstVLInt("Where", 2);
    file.SetRootKey("Software\\Moved");
    file.SetInstVLInt("Where", 3);
    EXPECT_EQ(platform::ReadSetting("Software\\Test\\1.02.03", "Where")->bytes[0], 1);
    EXPECT_EQ(platform::ReadSetting("Software\\Test\\2.00.00", "Where")->bytes[0], 2);
    EXPECT_EQ(platform::ReadSetting("Software\\Moved\\2.00.00", "Where")->bytes[0], 3);

    // A key that is too long is cut to kMaxKeyLength characters, which is why the buffers have one
    // more byte for the terminator.
    std::string longKey(5000, 'k');
    file.SetKeys(longKey.c_str(), "v");
    file.GetInstKey(instance);
    file.GetRootKey(root);
    EXPECT_EQ(std::strlen(root), static_cast<size_t>(CDataFile::kMaxKeyLength));
    EXPECT_STREQ(instance, "v");
}

TEST(DataFile, TheProgramsInstanceLivesInTheVersionKey) {
    TestWorld world;
    g_DataFile.SetInstVLBool("Want Door Locked", true);
    auto stored = platform::ReadSetting(kInstanceKey, "Want Door Locked");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, kBinary);
    // A bool is stored as a four-byte little-endian integer.
    EXPECT_EQ(stored->bytes, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

TEST(Version, MakeVersionStringTable) {
    struct Case {
        int version;
        const char* text;
    };
    // The top hex digit picks the stage letter (1 d, 2 a, 3 b, 4 g, others '?'), the next is the
    // major number, then a byte each for minor, patch and stage number. 0x1F0A0B07 splits into 1,
    // F, 0A, 0B, 07 and gives "15.10.11d7". A top digit of 0 drops the whole suffix, so the 04 in
    // 0x01000104 is not shown.
    const Case cases[] = {
        {0x41000104, "1.00.01g4"},
        {0x01000104, "1.00.01"},
        {kInterfaceVersion & 0x0FFFFFFF, "1.00.01"},
        {0x1F0A0B07, "15.10.11d7"},
        {0x2201FF00, "2.01.255a0"},
        {0x30000000, "0.00.00b0"},
        {0x50000001, "0.00.00?1"},
        {static_cast<int>(0xF12345FF), "1.35.69?255"},
    };
    for (const Case& c : cases) {
        char out[32];
        // With no zero byte in the buffer, the comparison holds just when the function writes its
        // own terminator.
        std::memset(out, 'x', sizeof out);
        MakeVersionString(out, c.version);
        EXPECT_STREQ(out, c.text) << std::hex << c.version;
    }
}
