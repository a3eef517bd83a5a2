// The sounds as the build lays them into the program root: every list the program asks for
// reaches its count, every wave it names is found by its base name in one sound library,
// reads through the program's own wave reader and sounds, and every wave and family passes
// the measurement checks its recipe sets.

#include "platform/ResourcePack.h"
#include "platform/WaveFile.h"
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace soundgen;

// One sound list to check: its path as the program writes it, with backslashes, and the number of
// wave lines it must hold after its header line.
struct InventoryList {
    const char* path;
    int count;
};

// The lists the code asks for and the slots it plays.
const InventoryList kLists[] = {
    {"\\Art\\Autobuild\\Sounds_Global.txt", 61},
    {"\\Art\\Sprites\\Shelf\\Sounds_Shelf.txt", 10},
    {"\\Art\\Sprites\\Shelf\\Sounds_Door.txt", 20},
    {"\\Art\\Sprites\\Shelf\\Sounds_Lock.txt", 6},
    {"\\Art\\Sprites\\Plunx\\Curs\\Sounds_Cursor.txt", 18},
    {"\\KboFiles\\Dog\\DogSnd.txt", 127},
    {"\\KboFiles\\Dog\\PuppySnd.txt", 127},
    {"\\KboFiles\\Cat\\CatSnd.txt", 122},
    {"\\KboFiles\\Cat\\KittenSnd.txt", 122},
};

// Each name is a pack file in the build's Resource folder without its ".pack" ending, and also the
// text a failed open reports.
const char* const kLibraries[] = {"Kibo II Snd", "Barko II Snd", "Mewo II Snd"};

// Reads in binary and strips the carriage return by hand, so both line endings give the same
// strings. Blank lines stay as empty strings because the count below stops at one. A file that
// can't be opened gives no lines, which the caller must check before using the first.
std::vector<std::string> ListLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "PUP_BARK_00.wav" gives "PUP_BARK_00"; a name without a dot comes back whole, since substr
// accepts npos as its length.
std::string Stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// Opens the packs once for the whole suite and shares them through a static vector, so the tests
// must only read from them.
class BuiltSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* library : kLibraries) {
            std::string error;
            auto pack = platform::ResourcePack::OpenFile(
                fs::path(KIBO_BUILD_ROOT_DIR) / "Resource" / (std::string(library) + ".pack"),
                &error);
            // On failure the assertion returns from this function before the push, so s_packs
            // never holds a null pack.
            ASSERT_TRUE(pack) << library << ": " << error;
            s_packs.push_back(std::move(pack));
        }
    }
    static void TearDownTestSuite() { s_packs.clear(); }

    static std::vector<std::unique_ptr<platform::ResourcePack>> s_packs;
};

std::vector<std::unique_ptr<platform::ResourcePack>> BuiltSounds::s_packs;

TEST_F(BuiltSounds, EveryListReachesItsCountAndEveryWaveResolvesOnceAndSounds) {
    // Counting owners first matters because the lookup further down stops at the first pack that
    // has the name and would hide a duplicate.
    std::map<std::string, int> owners; // base name -> libraries holding it
    for (const auto& pack : s_packs)
        for (const auto& entry : pack->List())
            if (entry.type == "WAV")
                ++owners[entry.name];
    for (const auto& [name, count] : owners)
        EXPECT_EQ(count, 1) << name << " is in more than one sound library";

    for (const InventoryList& list : kLists) {
        const fs::path file = RootFile(KIBO_BUILD_ROOT_DIR, list.path);
        const std::vector<std::string> lines = ListLines(file);
        // Ends the test on a missing or empty file, before the header line is read.
        ASSERT_FALSE(lines.empty()) << list.path;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(lines[0].rfind("Sounds root path=", 0), 0u) << list.path;
        int count = 0;
        while (count + 1 < static_cast<int>(lines.size()) && !lines[count + 1].empty())
            ++count;
        EXPECT_EQ(count, list.count) << list.path;
        for (int slot = 0; slot < count; ++slot) {
            const std::string name = Stem(lines[slot + 1]);
            std::optional<std::vector<unsigned char>> bytes;
            for (const auto& pack : s_packs)
                if (!bytes)
                    bytes = pack->Find("WAV", name);
            ASSERT_TRUE(bytes) << list.path << " slot " << slot << ": " << name << " not found";
            std::string problem;
            const auto wave = platform::ReadRiffWave(*bytes, &problem);
            ASSERT_TRUE(wave) << name << ": " << problem;
            EXPECT_EQ(wave->format.tag, platform::WaveTag::Pcm) << name;
            EXPECT_EQ(wave->format.samplesPerSecond, 22050u) << name;
            EXPECT_EQ(wave->format.channels, 1) << name;
            EXPECT_EQ(wave->format.bitsPerSample, 16) << name;
            const auto samples = platform::DecodeWave(*wave, &problem);
            ASSERT_TRUE(samples) << name << ": " << problem;
            // The quietest families sit at -28 dBFS: every wave reaches -30 dBFS somewhere.
            EXPECT_GT(*std::max_element(samples->begin(), samples->end()), 1000) << name;
        }
    }
}

// Measures the waves in parallel, then gathers the problems in catalogue order, so the report
// reads the same whichever thread finished first.
TEST_F(BuiltSounds, EveryWaveAndFamilyPassesItsMeasurements) {
    const Recipes recipes = ReadRecipes(fs::path(KIBO_CONTENT_DIR) / "sounds");
    const std::vector<WaveEntry> waves = CatalogueWaves(recipes);
    // Both vectors get their full size beforehand and each call writes only index i, so the
    // workers need no lock and nothing is reallocated under them.
    std::vector<MeasuredWave> measured(waves.size());
    std::vector<std::string> missing(waves.size());
    ParallelFor(waves.size(), [&](size_t i) {
        std::optional<std::vector<unsigned char>> bytes;
        for (const auto& pack : s_packs)
            if (!bytes)
                bytes = pack->Find("WAV", waves[i].baseName);
        std::string problem;
        std::optional<platform::RiffWave> wave;
        std::optional<std::vector<int16_t>> pcm;
        // The order matters: each step uses the result of the one before, and the first failure
        // leaves its text in problem. Without bytes neither reader runs, hence the separate "not
        // built" text.
        if (bytes && (wave = platform::ReadRiffWave(*bytes, &problem)) &&
            (pcm = platform::DecodeWave(*wave, &problem)))
            measured[i] = MeasureOne(recipes, waves[i], ToUnit(*pcm));
        else
            missing[i] = waves[i].baseName + ": " + (bytes ? problem : "not built");
    });
    std::vector<std::string> problems;
    for (size_t i = 0; i < waves.size(); ++i) {
        // A wave that could not be read has only a default measurement, so it is reported once and
        // its own checks are skipped.
        if (!missing[i].empty()) {
            problems.push_back(missing[i]);
            continue;
        }
        for (std::string& problem : CheckWave(recipes, measured[i]))
            problems.push_back(std::move(problem));
    }
    // Family checks compare waves with each other, so they take the whole vector after the
    // parallel loop has filled it.
    for (std::string& problem : CheckFamilies(recipes, measured))
        problems.push_back(std::move(problem));
    std::ostringstream text;
    for (const std::string& problem : problems)
        text << problem << "\n";
    // One assertion carries the joined list, so a single run shows every problem found.
    EXPECT_TRUE(problems.empty()) << text.str();
}

} // namespace
