/*
 * Builds packs, modules and damaged copies of them in a temporary folder, then checks what the
 * pack reader, the ELF section reader and the pack tool make of them. Most cases run on one
 * fixture: it writes a zip with libzip, opens it through ResourcePack and keeps the trace lines,
 * so that a test can check both the result and the reason given for a refusal. The module tests
 * read a section from the file on disk and compare it with what the loaded module's export hands
 * over. The tool tests start the real program as a child process and judge it by its exit status,
 * its two output streams and the files it leaves.
 */
#include "platform/ResourcePack.h"
#include "platform/ElfSection.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using platform::PackPathKind;
using platform::ResourcePack;

// Handed to posix_spawn in RunTool, so that the tool runs with the environment of the test itself.
extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A file that cannot be opened gives empty bytes, not an error. Binary mode and the stream buffer
// iterator keep each byte as it is, white space included.
Bytes ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(stream), {});
}

// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk when this returns and can be read or opened at once.
void WriteFile(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Literals and std::string arguments come here. A literal's closing zero is not written, because
// the view stops before it.
void WriteFile(const fs::path& file, std::string_view text) {
    WriteFile(file, ToBytes(text));
}

// One entry for MakeZip. The path must not be empty, since its last character decides between a
// folder and a file.
struct ZipEntry {
    std::string path; // ending in '/' for a folder entry
    std::string data;
    bool stored = false; // not compressed, so that a test can find and damage the bytes
};

// A temporary folder, removed afterwards, and the trace lines written meanwhile.
class PackTest : public ::testing::Test {
protected:
    // The random number keeps two runs at the same time out of each other's folder. The sink
    // captures this fixture, so it must not outlive the test.
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("kibo-pack-test-" + std::to_string(random()));
        fs::create_directories(folder);
        platform::SetTraceSink([this](platform::TraceCategory, std::string_view line) {
            traceLines.emplace_back(line);
        });
    }
    // The sink goes first, so that no later trace line is written into a fixture that is gone. The
    // error code form of remove_all keeps a failed removal from throwing.
    void TearDown() override {
        platform::SetTraceSink(nullptr);
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Writes a real zip file and returns its path. An older file of the same name is replaced,
    // which lets a test call this in a loop with one name. Two entries with exactly the same path
    // fail the check on the index, while paths that differ in case are both added.
    fs::path MakeZip(const std::string& name, const std::vector<ZipEntry>& entries) {
        fs::path file = folder / name;
        int error = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_TRUE(archive);
        for (const ZipEntry& entry : entries) {
            if (entry.path.back() == '/') {
                EXPECT_GE(zip_dir_add(archive, entry.path.c_str(), ZIP_FL_ENC_UTF_8), 0);
                continue;
            }
            // The last argument 0 leaves the data with the caller: libzip only keeps a pointer and
            // reads the bytes in zip_close. The entries must therefore stay alive and unchanged
            // until then.
            zip_source_t* source =
                zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            zip_int64_t index = zip_file_add(archive, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(index, 0) << entry.path;
            if (entry.stored)
                zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        }
        // Nothing reaches the file before this call, which compresses and writes all entries and
        // frees the archive.
        EXPECT_EQ(zip_close(archive), 0);
        return file;
    }

    // The error text is printed with a failed check, so the log tells why the pack was refused.
    std::unique_ptr<ResourcePack> Open(const fs::path& file) {
        std::string error;
        auto pack = ResourcePack::OpenFile(file, &error);
        EXPECT_TRUE(pack) << error;
        return pack;
    }

    // Looks for the fragment anywhere in any line kept since SetUp or since the test last cleared
    // them, so an older line can satisfy it too.
    bool Traced(std::string_view fragment) const {
        return std::any_of(traceLines.begin(), traceLines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    fs::path folder;
    std::vector<std::string> traceLines;
};

// Keeps a missing entry apart from an empty one: the first stays nullopt, the second becomes an
// empty string. As a string, a mismatch is also readable in the test's output.
std::optional<std::string> Text(const std::optional<Bytes>& bytes) {
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

TEST(PackPath, ReadsTheLayoutAndRefusesUnsafePaths) {
    struct Case {
        const char* stored;
        PackPathKind kind;
        const char* type;
        const char* name;
    };
    // Only the last extension is cut, so Ball.Y1.flh gives the name Ball.Y1, and a backslash
    // separates folders as a slash does. Unsafe wins over the other kinds: "../" ends like a
    // folder but is Unsafe. Type and name are filled for a Resource and stay empty otherwise.
    const Case cases[] = {
        {"CRD/SD.crd", PackPathKind::Resource, "CRD", "SD"},
        {"FLH/Ball.Y1.flh", PackPathKind::Resource, "FLH", "Ball.Y1"},
        {"TXT/README", PackPathKind::Resource, "TXT", "README"},
        {"CRD\\SD.crd", PackPathKind::Resource, "CRD", "SD"},
        {"VERSION", PackPathKind::Version, "", ""},
        {"version", PackPathKind::Version, "", ""},
        {"CRD/", PackPathKind::Folder, "", ""},
        {"VERSION.txt", PackPathKind::Misplaced, "", ""},
        {"Loose.txt", PackPathKind::Misplaced, "", ""},
        {"A/B/deep.txt", PackPathKind::Misplaced, "", ""},
        {"CRD//SD.crd", PackPathKind::Misplaced, "", ""},
        {"TXT/.profile", PackPathKind::Misplaced, "", ""},
        {"", PackPathKind::Misplaced, "", ""},
        {"../CRD/SD.crd", PackPathKind::Unsafe, "", ""},
        {"CRD/../SD.crd", PackPathKind::Unsafe, "", ""},
        {"CRD\\..\\..\\SD.crd", PackPathKind::Unsafe, "", ""},
        {"./CRD/SD.crd", PackPathKind::Unsafe, "", ""},
        {"/CRD/SD.crd", PackPathKind::Unsafe, "", ""},
        {"\\CRD\\SD.crd", PackPathKind::Unsafe, "", ""},
        {"C:/CRD/SD.crd", PackPathKind::Unsafe, "", ""},
        {"../", PackPathKind::Unsafe, "", ""},
    };
    for (const Case& c : cases) {
        platform::PackPath path = platform::ClassifyPackPath(c.stored);
        EXPECT_EQ(path.kind, c.kind) << c.stored;
        EXPECT_EQ(path.type, c.type) << c.stored;
        EXPECT_EQ(path.name, c.name) << c.stored;
    }
}

TEST_F(PackTest, FindsByTypeAndNameOrNumberIgnoringCase) {
    auto pack = Open(MakeZip("Kibo II Rez.pack", {{"CRD/SD.crd", "sd card"},
                                                  {"FLH/Ball_Y1_ToyBox.flh", "ball"},
                                                  {"STBL/2000.bin", "table"},
                                                  {"wav/Bark01.WAV", "bark"},
                                                  {"TXT/Ball.Y1.flh", "dotted"}}));
    struct Case {
        const char* type;
        const char* name;
        std::optional<std::string> expected;
    };
    // The missing cases fix the limits of a match. The name is taken without its extension, so
    // SD.crd finds nothing; a mere beginning such as S or Ball does not match; and the type must
    // fit as well, so SD is not found under WAV or under an empty type.
    const Case cases[] = {
        {"CRD", "SD", "sd card"},          {"crd", "sd", "sd card"},
        {"Flh", "BALL_y1_toybox", "ball"}, {"stbl", "2000", "table"},
        {"WAV", "bark01", "bark"},         {"txt", "ball.y1", "dotted"},
        {"CRD", "SD.crd", std::nullopt},   {"CRD", "S", std::nullopt},
        {"WAV", "SD", std::nullopt},       {"TXT", "Ball", std::nullopt},
        {"", "SD", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(pack->Find(c.type, c.name)), c.expected) << c.type << "/" << c.name;
        EXPECT_EQ(pack->Contains(c.type, c.name), c.expected.has_value()) << c.type << c.name;
    }
    // A number is looked up by its decimal digits as a name. 200 is the beginning of 2000 and must
    // not find it.
    EXPECT_EQ(Text(pack->Find("Stbl", 2000)), "table");
    EXPECT_FALSE(pack->Find("STBL", 200));

    std::vector<std::string> listed;
    // The list keeps the archive's order and spelling, as wav|Bark01 shows, although lookups
    // ignore case. The size is that of the unpacked data: "sd card" counts 7.
    for (const auto& entry : pack->List())
        listed.push_back(entry.type + "|" + entry.name + "|" + entry.path + "|" +
                         std::to_string(entry.size));
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "CRD|SD|CRD/SD.crd|7", "FLH|Ball_Y1_ToyBox|FLH/Ball_Y1_ToyBox.flh|4",
                          "STBL|2000|STBL/2000.bin|5", "wav|Bark01|wav/Bark01.WAV|4",
                          "TXT|Ball.Y1|TXT/Ball.Y1.flh|6"}));
    EXPECT_EQ(pack->Name(), (folder / "Kibo II Rez.pack").string());
}

TEST_F(PackTest, VersionIsTheTrimmedTextOfTheRootEntry) {
    struct Case {
        std::vector<ZipEntry> entries;
        std::optional<std::string> expected;
    };
    // A blank VERSION gives an empty string, while one that is absent, lies in a folder or is too
    // long gives nullopt. Callers can tell the two apart.
    const Case cases[] = {
        {{{"VERSION", "0x41000104"}}, "0x41000104"},
        {{{"Version", " \t0x41000104\r\n"}}, "0x41000104"},
        {{{"VERSION", "\n"}}, ""},
        {{{"STR/Strings.txt", "x"}}, std::nullopt},
        {{{"STR/VERSION", "0x41000104"}}, std::nullopt},
        // Not a version but a file that happens to have the name.
        {{{"VERSION", std::string(300, '1')}}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto pack = Open(MakeZip("version.pack", c.entries));
        EXPECT_EQ(pack->Version(), c.expected) << c.entries[0].path;
    }
    // Belongs to the last case, whose 300 digits exceed the limit: the entry is refused with a
    // trace line, not cut to 256 bytes.
    EXPECT_TRUE(Traced("VERSION: 300 bytes is over the 256 limit"));
}

TEST_F(PackTest, EntriesOutsideTheLayoutAreIgnoredWithATraceLine) {
    auto pack = Open(MakeZip("unsafe.pack", {{"../STR/Escape.txt", "up"},
                                             {"/STR/Absolute.txt", "abs"},
                                             {"STR/../STR/Sneaky.txt", "sneaky"},
                                             {"Loose.txt", "loose"},
                                             {"A/B/Deep.txt", "deep"},
                                             {"STR/", ""},
                                             {"STR/Strings.txt", "kept"},
                                             {"str/STRINGS.bin", "second"}}));
    // Of the eight entries one is left: three have unsafe paths, two lie at the wrong depth, one
    // is a folder, and one repeats a type and name already taken.
    ASSERT_EQ(pack->List().size(), 1u);
    // The first of two entries for one resource wins. STR/Strings.txt and str/STRINGS.bin are the
    // same once case and extension are set aside.
    EXPECT_EQ(Text(pack->Find("STR", "Strings")), "kept");
    for (const char* name : {"Escape", "Absolute", "Sneaky", "Loose", "Deep"})
        EXPECT_FALSE(pack->Contains("STR", name)) << name;
    for (const char* path : {"../STR/Escape.txt", "/STR/Absolute.txt", "STR/../STR/Sneaky.txt"})
        EXPECT_TRUE(Traced(std::string("ignored unsafe entry path \"") + path)) << path;
    EXPECT_TRUE(Traced("ignored \"Loose.txt\""));
    EXPECT_TRUE(Traced("ignored \"A/B/Deep.txt\""));
    EXPECT_TRUE(Traced("ignored \"str/STRINGS.bin\", a second"));
}

TEST_F(PackTest, RefusesFilesThatAreNotPacks) {
    fs::path good = MakeZip("good.pack", {{"STR/Strings.txt", std::string(2000, 's')}});
    Bytes whole = ReadFile(good);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* expected;
    };
    // The damaged files are cut from one good archive. A zip keeps its directory at the end, so
    // half.pack loses the directory and short.pack the last 5 bytes of the closing record. In
    // headless.pack the end is whole, but the offsets stored there are 10 bytes too large for what
    // is left.
    const Case cases[] = {
        {"empty.pack", {}, "not a resource pack: the file is empty"},
        {"text.pack", ToBytes("this is not an archive at all"), "not a resource pack: "},
        {"half.pack", Bytes(whole.begin(), whole.begin() + whole.size() / 2),
         "not a resource pack: "},
        {"short.pack", Bytes(whole.begin(), whole.end() - 5), "not a resource pack: "},
        {"headless.pack", Bytes(whole.begin() + 10, whole.end()), "not a resource pack: "},
    };
    for (const Case& c : cases) {
        fs::path file = folder / c.name;
        WriteFile(file, c.bytes);
        std::string error;
        EXPECT_FALSE(ResourcePack::OpenFile(file, &error)) << c.name;
        // The message must name the full path of the file, then the reason. Opened from memory,
        // the same bytes are reported under the name given by the caller.
        EXPECT_NE(error.find(file.string() + ": " + c.expected), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(ResourcePack::OpenMemory(c.bytes, c.name, &error)) << c.name;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the name.
        EXPECT_EQ(error.rfind(std::string(c.name) + ": not a resource pack: ", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(ResourcePack::OpenFile(folder / "missing.pack", &error));
    EXPECT_NE(error.find("missing.pack: cannot read"), std::string::npos) << error;
    // A folder can exist and still not be read as a pack. Only the refusal is checked here, not
    // its wording.
    EXPECT_FALSE(ResourcePack::OpenFile(folder, &error));
}

TEST_F(PackTest, OpenMemoryReadsTheBytesInPlace) {
    Bytes bytes = ReadFile(MakeZip("memory.pack", {{"VERSION", "0x41000104\n"},
                                                   {"WAV/Bark01.wav", "woof"},
                                                   {"STBL/2000.bin", std::string(5000, 't')}}));
    std::string error;
    // The bytes are declared before the pack and so are destroyed after it, which keeps them valid
    // for as long as the pack reads them.
    auto pack = ResourcePack::OpenMemory(bytes, "Sheepdog.dog", &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->Name(), "Sheepdog.dog");
    EXPECT_EQ(pack->Version(), "0x41000104");
    EXPECT_EQ(Text(pack->Find("wav", "BARK01")), "woof");
    EXPECT_EQ(Text(pack->Find("STBL", 2000)), std::string(5000, 't'));
}

TEST_F(PackTest, DamagedEntryDataIsRefusedNotReturned) {
    // Both ways of storing are tried because they fail differently: a changed byte in stored data
    // is still a plain byte and only the checksum tells, while in deflated data the unpacking
    // itself may fail first.
    for (bool stored : {true, false}) {
        std::string data(4000, 'a');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>('a' + (i * 7) % 26);
        fs::path file = MakeZip("damaged.pack", {{"WAV/Bark01.wav", data, stored}});
        Bytes bytes = ReadFile(file);
        // The entry's data follows its local header (30 bytes), its name and its extra field.
        size_t start = 30 + bytes[26] + (bytes[27] << 8) + bytes[28] + (bytes[29] << 8);
        // Flips one bit 40 bytes into the data. The name WAV/Bark01.wav has 14 bytes, so without
        // an extra field the data starts at 30 + 14 = 44 and byte 84 is changed. The headers stay
        // intact, which is why the pack still opens.
        bytes[start + 40] ^= 0x10;
        WriteFile(file, bytes);
        // Without this the second round could pass on the trace line left by the first.
        traceLines.clear();
        auto pack = Open(file);
        // The entry is still listed, since the damage shows only when its data is read. Contains
        // is thus no promise that Find succeeds.
        EXPECT_TRUE(pack->Contains("WAV", "Bark01"));
        EXPECT_FALSE(pack->Find("WAV", "Bark01")) << (stored ? "stored" : "deflated");
        EXPECT_TRUE(Traced("cannot read WAV/Bark01.wav: ")) << (stored ? "stored" : "deflated");
    }
}

TEST_F(PackTest, RefusesAnEntryOverTheSizeLimit) {
    // The limit is 67108864 bytes, 64 * 1024 * 1024, and the entry is one byte over it, the
    // smallest size that must be refused. One refused entry leaves the others readable.
    auto pack = Open(MakeZip(
        "big.pack", {{"WAV/Huge.wav", std::string(ResourcePack::kMaxEntrySize + 1, '\0'), true},
                     {"WAV/Small.wav", "ok"}}));
    EXPECT_TRUE(pack->Contains("WAV", "Huge"));
    EXPECT_FALSE(pack->Find("WAV", "Huge"));
    EXPECT_TRUE(Traced("refused WAV/Huge.wav: 67108865 bytes is over the 67108864 limit"));
    EXPECT_EQ(Text(pack->Find("WAV", "Small")), "ok");
}

// The sound thread and the window thread read from one pack.
TEST_F(PackTest, ReadsFromManyThreadsAtOnce) {
    std::vector<ZipEntry> entries;
    // The fixed seed gives the same data in each run. Every entry has different bytes, so data
    // mixed up between threads shows as a mismatch.
    std::mt19937 noise(7);
    for (int i = 0; i < 8; ++i) {
        std::string data(30000, '\0');
        for (char& c : data)
            c = static_cast<char>(noise());
        entries.push_back({"WAV/" + std::to_string(i) + ".wav", data});
    }
    auto pack = Open(MakeZip("threads.pack", entries));
    // Counted in an atomic and checked once after all threads have ended, so the threads share no
    // other result.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 100; ++round) {
                // In the same round each thread asks for a different entry: thread 3 reads entry 1
                // in round 6, as (3 + 6) % 8 = 1. Over 100 rounds each thread reads every entry at
                // least 12 times.
                int i = (t + round) % 8;
                // An entry that was not found compares unequal to its data, so it is counted as
                // wrong too.
                if (Text(pack->Find("WAV", i)) != entries[i].data)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// ---- The pack inside a module ---------------------------------------------------------

namespace {

// Reads from the highest byte down, so each step moves the value up to make room: the bytes 34 12
// give 0x12, then 0x1234. The count may be at most 8, and at() throws when a position lies past
// the end.
std::uint64_t GetLittle(const Bytes& bytes, size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

// The reverse of GetLittle: 0x1234 in two bytes becomes 34 12. Bits above the count are dropped,
// and no byte beyond it is touched.
void PutLittle(Bytes& bytes, size_t at, int count, std::uint64_t value) {
    for (int i = 0; i < count; ++i)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

TEST(ModulePack, TheModuleSectionIsItsPackAndItsExportHandsItOver) {
    std::string error;
    auto section = platform::ReadElfSection(KIBO_TINY_MODULE, ".kibo_pack", &error);
    ASSERT_TRUE(section) << error;
    // The pack is opened on the section's bytes, which are declared earlier and so outlive it.
    auto pack = ResourcePack::OpenMemory(*section, "Tiny.toy", &error);
    ASSERT_TRUE(pack) << error;
    Bytes hello = ReadFile(fs::path(KIBO_TINY_PACK_DIR) / "TXT" / "Hello.txt");
    ASSERT_EQ(pack->List().size(), 1u);
    EXPECT_EQ(pack->List()[0].path, "TXT/Hello.txt");
    EXPECT_EQ(pack->List()[0].size, hello.size());
    EXPECT_EQ(pack->Find("txt", "hello"), hello);
    EXPECT_EQ(pack->Version(), "0x41000104");

    void* module = dlopen(KIBO_TINY_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    auto handOver = reinterpret_cast<platform::ModuleResourcePackFunction>(
        dlsym(module, platform::kModuleResourcePackExport));
    ASSERT_TRUE(handOver);
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(handOver(&data, &size), 1);
    ASSERT_TRUE(data);
    // Compared while the module is still loaded, as dlclose may unmap the memory that data points
    // to. The export and the section read from disk must agree in every byte.
    EXPECT_EQ(Bytes(data, data + size), *section);
    // Only the export is visible: the bounds of the pack stay inside the module.
    EXPECT_FALSE(dlsym(module, "kibo_module_pack_start"));
    dlclose(module);
}

TEST(ModulePack, AModuleWithoutAPackSaysSo) {
    void* module = dlopen(KIBO_BARE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    auto handOver = reinterpret_cast<platform::ModuleResourcePackFunction>(
        dlsym(module, platform::kModuleResourcePackExport));
    ASSERT_TRUE(handOver);
    // Both start with values that are neither null nor zero, so the checks below prove that the
    // export itself clears them.
    const unsigned char* data = reinterpret_cast<const unsigned char*>(1);
    unsigned long size = 1;
    EXPECT_EQ(handOver(&data, &size), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    dlclose(module);

    std::string error;
    EXPECT_FALSE(platform::ReadElfSection(KIBO_BARE_MODULE, ".kibo_pack", &error));
    EXPECT_NE(error.find("no section .kibo_pack"), std::string::npos) << error;
}

TEST_F(PackTest, MalformedElfFilesAreRefused) {
    const Bytes module = ReadFile(KIBO_TINY_MODULE);
    // Positions in the 64-bit ELF header: the section table's offset is at 40, the size of one
    // section header at 58, their number at 60 and the index of the section that holds the names
    // at 62.
    const size_t tableOffset = GetLittle(module, 40, 8);
    const size_t entrySize = GetLittle(module, 58, 2);
    const size_t count = GetLittle(module, 60, 2);
    const size_t namesIndex = GetLittle(module, 62, 2);
    ASSERT_EQ(entrySize, 64u);
    // Applies a change to every section header, which spares the test from searching for
    // .kibo_pack. The change gets the position of the header in the file and its index.
    auto eachSection = [&](Bytes& bytes, auto change) {
        for (size_t i = 0; i < count; ++i)
            change(bytes, tableOffset + i * entrySize, i);
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* expected;
    };
    // Each case spoils one field or cuts the file, and the message tells which check caught it. In
    // the wrapping case the offset is 2^64 - 9: adding one 64-byte header in 64 bits would give
    // 55, which looks as if it lay inside the file.
    const Case cases[] = {
        {"header cut short", [](Bytes& b) { b.resize(40); }, "too short for an ELF header"},
        {"no magic", [](Bytes& b) { b[1] = 'X'; }, "not an ELF file"},
        {"32-bit", [](Bytes& b) { b[4] = 1; }, "not a 64-bit little-endian ELF file"},
        {"big-endian", [](Bytes& b) { b[5] = 2; }, "not a 64-bit little-endian ELF file"},
        {"table past the end", [&](Bytes& b) { PutLittle(b, 40, 8, b.size()); },
         "the section headers lie outside the file"},
        {"table offset wraps", [&](Bytes& b) { PutLittle(b, 40, 8, ~std::uint64_t(0) - 8); },
         "the section headers lie outside the file"},
        {"too many sections", [&](Bytes& b) { PutLittle(b, 60, 2, 0xFFFE); },
         "the section headers lie outside the file"},
        {"file cut inside the table", [&](Bytes& b) { b.resize(tableOffset + entrySize + 10); },
         "the section headers lie outside the file"},
        {"short section headers", [&](Bytes& b) { PutLittle(b, 58, 2, 32); },
         "section headers of 32 bytes"},
        {"names index out of range", [&](Bytes& b) { PutLittle(b, 62, 2, count); },
         "the section names' index is out of range"},
        {"names past the end",
         [&](Bytes& b) { PutLittle(b, tableOffset + namesIndex * entrySize + 24, 8, b.size()); },
         "the section names lie outside the file"},
        {"name outside the names",
         [&](Bytes& b) {
             // The first 4 bytes of a section header are the offset of its name. With all of them
             // spoiled, the first section is the one reported.
             eachSection(b, [](Bytes& b, size_t at, size_t) { PutLittle(b, at, 4, 0x7FFFFFFF); });
         },
         "section 0 has its name outside the names"},
        {"section past the end",
         [&](Bytes& b) {
             // Position 24 holds the section's offset. It still starts inside the file, 4 bytes
             // before the end, but its size takes it past. The names section is left alone, or the
             // reader would fail there before it could find .kibo_pack.
             eachSection(b, [&](Bytes& b, size_t at, size_t i) {
                 if (i != namesIndex)
                     PutLittle(b, at + 24, 8, b.size() - 4);
             });
         },
         "section .kibo_pack lies outside the file"},
        {"section size wraps",
         [&](Bytes& b) {
             // Position 32 holds the section's size. With all bits set, offset plus size would
             // wrap to offset - 1, so a plain sum compared with the file's length would miss it.
             eachSection(b, [&](Bytes& b, size_t at, size_t i) {
                 if (i != namesIndex)
                     PutLittle(b, at + 32, 8, ~std::uint64_t(0));
             });
         },
         "section .kibo_pack lies outside the file"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the good module, so damage never adds up.
        Bytes bytes = module;
        c.damage(bytes);
        fs::path file = folder / "Damaged.toy";
        WriteFile(file, bytes);
        std::string error;
        EXPECT_FALSE(platform::ReadElfSection(file, ".kibo_pack", &error)) << c.what;
        // The whole message is compared, so a refusal for any other reason fails the case.
        EXPECT_EQ(error, file.string() + ": " + c.expected) << c.what;
    }
    std::string error;
    EXPECT_FALSE(platform::ReadElfSection(folder / "missing.toy", ".kibo_pack", &error));
    EXPECT_NE(error.find("cannot read the file"), std::string::npos) << error;
}

// ---- The pack tool --------------------------------------------------------------------

namespace {

// The status stays -1 when the tool could not be started or was ended by a signal, which no
// expected exit status equals.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool to its end and collects what it wrote. Its output goes to files in the scratch
// folder, not to pipes, so the tool cannot block on a full pipe while the test waits. Each run
// overwrites the files of the one before.
ToolRun RunTool(const fs::path& scratch, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KIBO_PACK_TOOL);
    std::vector<char*> argv;
    // These pointers lead into the argument strings, so the vector must not change from here until
    // the spawn. Arguments are taken by value because argv needs writable characters.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    fs::path out = scratch / "tool.out";
    fs::path err = scratch / "tool.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ToolRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // The output is complete only once the child has ended, so the wait must come before the
        // files are read.
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    Bytes outBytes = ReadFile(out);
    Bytes errBytes = ReadFile(err);
    run.out.assign(outBytes.begin(), outBytes.end());
    run.err.assign(errBytes.begin(), errBytes.end());
    return run;
}

} // namespace

TEST_F(PackTest, ToolBuildsTheSamePackFromTheSameFilesAndLeavesOutMisplacedOnes) {
    fs::path content = folder / "content";
    WriteFile(content / "VERSION", "0x41000104\n");
    WriteFile(content / "WAV" / "Bark01.wav", "woof");
    WriteFile(content / "CRD" / "SD.crd", std::string(3000, 'c'));
    WriteFile(content / "Loose.txt", "loose");
    WriteFile(content / "A" / "B" / "Deep.txt", "deep");
    // Unlike the two misplaced files, a file under a folder whose name begins with a dot is left
    // out without a warning.
    WriteFile(content / ".editor" / "STR" / "Swap.txt", "hidden");

    ToolRun first = RunTool(folder, {"build", (folder / "first.pack").string(), content.string()});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("warning: left out Loose.txt"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("warning: left out A/B/Deep.txt"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("Swap"), std::string::npos) << first.err;

    // Later modification times and another order of creation change nothing.
    fs::remove(content / "WAV" / "Bark01.wav");
    // Removed and written again, Bark01.wav is now created after SD.crd, where before it came
    // first. The packs can be equal only if neither the order in the folder nor the times get into
    // them.
    WriteFile(content / "WAV" / "Bark01.wav", "woof");
    fs::last_write_time(content / "CRD" / "SD.crd", fs::file_time_type::clock::now());
    ToolRun second =
        RunTool(folder, {"build", (folder / "second.pack").string(), content.string()});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadFile(folder / "first.pack"), ReadFile(folder / "second.pack"));

    auto pack = Open(folder / "first.pack");
    EXPECT_EQ(pack->Version(), "0x41000104");
    std::vector<std::string> paths;
    for (const auto& entry : pack->List())
        paths.push_back(entry.path);
    // WAV was written first but CRD is listed first. VERSION is read through Version() and is not
    // among the resources.
    EXPECT_EQ(paths, (std::vector<std::string>{"CRD/SD.crd", "WAV/Bark01.wav"}));
    EXPECT_EQ(Text(pack->Find("crd", "sd")), std::string(3000, 'c'));
}

TEST_F(PackTest, ToolRefusesTwoFilesForOneResource) {
    fs::path content = folder / "content";
    WriteFile(content / "CRD" / "SD.crd", "one");
    // On a file system that tells case apart these are two files, but both would answer to the
    // type crd and the name sd.
    WriteFile(content / "crd" / "sd.bin", "two");
    ToolRun run = RunTool(folder, {"build", (folder / "out.pack").string(), content.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("CRD/SD.crd and crd/sd.bin are the same resource"), std::string::npos)
        << run.err;
    // A refused build must leave no pack behind, not even a part of one.
    EXPECT_FALSE(fs::exists(folder / "out.pack"));
}

TEST_F(PackTest, ToolBuildsAnEmptyPackFromAnEmptyFolder) {
    fs::create_directories(folder / "content");
    ToolRun run =
        RunTool(folder, {"build", (folder / "out.pack").string(), (folder / "content").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // A pack without entries is still an archive and opens, unlike a file of no bytes, which is
    // refused as empty.
    auto pack = Open(folder / "out.pack");
    EXPECT_TRUE(pack->List().empty());
}

TEST_F(PackTest, ToolListsAndExtractsTheModulesPack) {
    ToolRun list = RunTool(folder, {"list", KIBO_TINY_MODULE});
    EXPECT_EQ(list.status, 0) << list.err;
    auto helloSize = fs::file_size(fs::path(KIBO_TINY_PACK_DIR) / "TXT" / "Hello.txt");
    char line[100];
    // The size is set to the right in 10 columns, so a two-digit size has eight spaces before it.
    std::snprintf(line, sizeof line, "TXT   Hello  %10llu\n",
                  static_cast<unsigned long long>(helloSize));
    EXPECT_EQ(list.out, std::string("version: 0x41000104\n") + line);

    ToolRun extract = RunTool(folder, {"extract", KIBO_TINY_MODULE, (folder / "out").string()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(ReadFile(folder / "out" / "TXT" / "Hello.txt"),
              ReadFile(fs::path(KIBO_TINY_PACK_DIR) / "TXT" / "Hello.txt"));
    // Extracting gives back the entry's raw bytes with the line end, whereas the list above prints
    // the trimmed version.
    EXPECT_EQ(ReadFile(folder / "out" / "VERSION"), ToBytes("0x41000104\n"));
}

TEST_F(PackTest, ToolExitsWithOneOnFailureAndTwoOnWrongArguments) {
    WriteFile(folder / "garbage.pack", "not a pack");
    WriteFile(folder / "plain.txt", "x");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message; // in the standard error
    };
    // Status 2 means that the command line itself was wrong; status 1 that it was understood but
    // the work failed. For --help the message is empty, and an empty text is found in any output,
    // so that case checks the status alone.
    const Case cases[] = {
        {{}, 2, "usage: kibopack build"},
        {{"build", "out.pack"}, 2, "usage:"},
        {{"pack", "a", "b"}, 2, "usage:"},
        {{"list", "a", "b"}, 2, "usage:"},
        {{"list", (folder / "missing.pack").string()}, 1, "missing.pack: cannot read"},
        {{"list", (folder / "garbage.pack").string()}, 1, "garbage.pack: not a resource pack"},
        {{"list", KIBO_BARE_MODULE}, 1, "no section .kibo_pack"},
        {{"build", (folder / "o.pack").string(), (folder / "nowhere").string()},
         1,
         "nowhere is not a folder"},
        {{"build", (folder / "o.pack").string(), (folder / "plain.txt").string()},
         1,
         "plain.txt is not a folder"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(folder, c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
