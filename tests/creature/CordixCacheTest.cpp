/*
 * Exercises the reader that loads a text of bracketed sections and hands out its lines. Each test
 * writes a small text, loads it with SetupCache, selects a section with SetFilePosition and then
 * reads forward from there as text or numbers. Which lines of a "#" block survive depends on the
 * seed and on a letter table that lives outside the single cache, so those tests pin exact results
 * for fixed seeds. One cache object is often loaded repeatedly, and a new load replaces the old
 * contents even when it fails.
 */
#include "creature/CordixCache.h"

#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "platform/Chance.h"
#include "platform/testing/FakeClock.h"
#include "tests/creature/ModelTextTest.h"

#include <string>
#include <vector>

using namespace modeltext;

namespace {

// The test framework builds a new fixture for each test, so a test starts with a cache that has
// loaded nothing. Write, from the base class, stores a text and returns the path to load it by.
class Cache : public ModelTexts {
protected:
    // Every line of a section, in order.
    std::vector<std::string> Read(const char* section) {
        std::vector<std::string> lines;
        // The marker keeps a missing section apart from one that exists but has no lines left,
        // which gives an empty list. The tests of alternatives rely on that difference.
        if (!cache.SetFilePosition(section)) {
            lines.push_back("<absent>");
            return lines;
        }
        // Reading moves the cache's position, and a null ends the section. Each line is copied
        // into a string before the next call.
        while (const char* line = cache.GetNextLine())
            lines.emplace_back(line);
        return lines;
    }

    CordixCache cache;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(Cache, CommentsSectionsBlankLinesAndLineEnds) {
    // The text mixes both comment styles, both line ends and padded lines. "   one  \t\r\n" must
    // come back as "one", and the blank line closes [First], so "three" belongs to no section.
    std::string path = Write("KboFiles/Test.crd", "; a comment\r\n"
                                                  "stray words before any section\r\n"
                                                  "[First]\r\n"
                                                  "   one  \t\r\n"
                                                  "// another comment\r\n"
                                                  "two\r\n"
                                                  "\r\n"
                                                  "three, outside any section\r\n"
                                                  "[Head Enlargement];102 4\r\n"
                                                  "110\r\n"
                                                  "[First]\r\n"
                                                  "the second one\r\n"
                                                  "[Last]\n"
                                                  "no line feed at the end");
    TraceLines trace;
    cache.SetupCache(path.c_str(), 7, true, nullptr);

    // The repeated [First] counts as a section of its own, although a lookup by name can't reach
    // it.
    EXPECT_EQ(cache.GetNumSections(), 4);
    EXPECT_EQ(Read("[First]"), (Lines{"one", "two"})); // the first of two wins
    // A lookup name includes its brackets. What follows the closing bracket in the header, here
    // ";102 4", is neither part of the name nor a line of the section.
    EXPECT_EQ(Read("[Head Enlargement]"), (Lines{"110"}));
    EXPECT_EQ(Read("[Last]"), (Lines{"no line feed at the end"}));
    EXPECT_EQ(Read("[first]"), (Lines{"<absent>"})); // names are matched exactly
    EXPECT_EQ(cache.GetNextLine(), nullptr);
    EXPECT_TRUE(trace.Has("line in crd file not inside section: stray words before any section"));
    EXPECT_TRUE(trace.Has("line in crd file not inside section: three, outside any section"));

    trace.lines.clear();
    // The reads above marked the sections they found as accessed, so this check must come after
    // them. Clearing the trace first removes the two messages from loading and lets the whole list
    // be compared.
    cache.CheckCacheAccess();
    EXPECT_EQ(trace.lines, (Lines{"#### WARNING: section '[First]' never accessed?!  Check "
                                  "spelling"})); // the second [First]
    EXPECT_FALSE(cache.HasAlternatives());
    EXPECT_STREQ(cache.GetFileName(), path.c_str());
    EXPECT_EQ(cache.GetRandSeed(), 7u);
}

TEST_F(Cache, ReadsLinesAsTextAndNumbers) {
    std::string path = Write("KboFiles/Numbers.crd", "[Numbers]\n"
                                                     "15 dogs\n"
                                                     "dogs\n"
                                                     "-3\n"
                                                     "5, 6\n"
                                                     "5 6\n"
                                                     "5,6\n"
                                                     "7\n"
                                                     "x, 6\n"
                                                     "a rather long line of text\n");
    cache.SetupCache(path.c_str(), 1, true, nullptr);
    // From here on the reads consume the section strictly in order, one line per call, so adding
    // or removing a line in the text shifts all the expectations below it.
    ASSERT_TRUE(cache.SetFilePosition("[Numbers]"));
    int value = 99;
    // A number is taken from the front of the line and the rest is ignored: "15 dogs" gives 15. A
    // line that starts with no number still counts as read and gives 0.
    for (int expected : {15, 0, -3}) {
        EXPECT_TRUE(cache.GetAOneIntLine(value));
        EXPECT_EQ(value, expected);
    }
    // Comma, blank or both separate the two numbers. A number that isn't there leaves its variable
    // alone, so "7" gives 7 and the preset -1. In "x, 6" the word stops the reading before the 6,
    // and both stay -1.
    struct {
        int first;
        int second;
    } const pairs[] = {{5, 6}, {5, 6}, {5, 6}, {7, -1}, {-1, -1}};
    for (const auto& expected : pairs) {
        int first = -1;
        int second = -1;
        EXPECT_TRUE(cache.GetATwoIntLine(first, second));
        EXPECT_EQ(first, expected.first);
        EXPECT_EQ(second, expected.second);
    }
    char buffer[8];
    // Eight bytes hold seven characters and the terminator. The rest of the line is dropped, not
    // kept for the next call, as the failing reads below show.
    EXPECT_TRUE(cache.CordixGetz(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "a rathe");
    // At the section's end nothing moves and nothing is read.
    value = 42;
    EXPECT_FALSE(cache.GetAOneIntLine(value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(cache.CordixGetz(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    int first = 1;
    int second = 2;
    EXPECT_FALSE(cache.GetATwoIntLine(first, second));
    EXPECT_EQ(first, 1);
}

// Traced for seed 7: K is 5888, and 5888 mod 4 is 0, so label 1 is chosen. [Ears] has only labels
// 4 and 3 and ends up empty, while [Tail], still in the same block, keeps "one". For seed 2, 599
// mod 4 is 3, so label 4 keeps "four" in [Ears] and [Tail] is the empty one.
TEST_F(Cache, AlternativesFollowTheSeedAndLettersChooseTogether) {
    std::string path =
        Write("KboFiles/Coat.crd", "[Coat]\n"
                                   "#3 ; three ways\n"
                                   "three\n"
                                   "#2\n"
                                   "two\n"
                                   "#1\n"
                                   "one\n"
                                   "##\n"
                                   "always\n"
                                   "[Fur]\n"
                                   "#3.\n"
                                   "three\n"
                                   "#2\n"
                                   "two\n"
                                   "#1\n"
                                   "one\n"
                                   "##\n"
                                   "[Ears]\n"
                                   "#4.K\n"
                                   "four\n"
                                   "#3\n"
                                   "three\n"
                                   "\n" // a blank line ends the section, not the block
                                   "[Tail]\n"
                                   "#2\n"
                                   "two\n"
                                   "#1\n"
                                   "one\n"
                                   "##\n"
                                   "[Legs]\n"
                                   "#4.k\n"
                                   "four\n"
                                   "#3\n"
                                   "three\n"
                                   "#2\n"
                                   "two\n"
                                   "#1\n"
                                   "one\n"
                                   "##\n");
    // The chosen label is (draw mod N) + 1: plain blocks draw from the generator seeded with
    // the seed, lettered ones read the letter table rolled from seed + 1 (K is 5888, 7853
    // and 599 for these seeds).
    struct Case {
        unsigned seed;
        Lines coat;
        Lines fur;
        Lines ears;
        Lines tail;
        Lines legs;
    };
    // [Ears] opens a block that goes on through [Tail] until its "##"; [Legs] shares its
    // letter and so its choice.
    const Case cases[] = {
        {7, {"one", "always"}, {"three"}, {}, {"one"}, {"one"}},
        {12345, {"one", "always"}, {"one"}, {}, {"two"}, {"two"}},
        {2, {"three", "always"}, {"three"}, {"four"}, {}, {"four"}},
    };
    for (const Case& c : cases) {
        for (int load = 0; load < 2; ++load) { // the same seed chooses the same every time
            cache.SetupCache(path.c_str(), c.seed, true, nullptr);
            EXPECT_TRUE(cache.HasAlternatives());
            // "always" stands after the "##" that closes the block, so it is kept whatever the
            // draw.
            EXPECT_EQ(Read("[Coat]"), c.coat) << c.seed;
            EXPECT_EQ(Read("[Fur]"), c.fur) << c.seed;   // "#3." draws like "#3"
            EXPECT_EQ(Read("[Ears]"), c.ears) << c.seed; // even when all are dropped
            EXPECT_EQ(Read("[Tail]"), c.tail) << c.seed;
            // [Ears] writes its letter as K and [Legs] as k, so equal choices also show that the
            // case of the letter doesn't matter.
            EXPECT_EQ(Read("[Legs]"), c.legs) << c.seed;
        }
    }
}

TEST_F(Cache, LetterTableIsRolledForTheTopTextAndKeptForItsMaster) {
    std::string path = Write("KboFiles/Plain.crd", "[Plain]\n1\n");
    // The third argument marks the top text, whose load rolls the letter table. A master is loaded
    // with false and must leave the table as it is, or a letter would choose differently in the
    // breed and in its master.
    cache.SetupCache(path.c_str(), 7, true, nullptr);
    auto table = CordixCache::GetLetterTable();
    EXPECT_EQ(table[0], 6064); // a: the last of 26 draws from seed 8, shifted right by 2
    EXPECT_EQ(table[10], 5888);
    EXPECT_EQ(table[25], 16); // z: the first
    CordixCache master;
    master.SetupCache(path.c_str(), 12345, false, nullptr);
    EXPECT_EQ(CordixCache::GetLetterTable(), table);
}

TEST_F(Cache, TheSeedDoesNotSteerLaterChances) {
    platform::testing::FakeClock clock;
    // One tick is 17 milliseconds here. The fixed clock makes the reseeding after a load
    // predictable.
    clock.preciseMilliseconds = 17 * 1000; // frame tick 1000
    std::string path = Write("KboFiles/Plain.crd", "[Plain]\n#2\na\n#1\nb\n##\n");
    // The text needs a block, so that the load really draws from the generator. Afterwards the
    // generator must stand as if freshly seeded with the tick 1000, not with the text's seed 7.
    cache.SetupCache(path.c_str(), 7, true, nullptr);
    int afterLoad = XRand();
    XSRand(1000);
    EXPECT_EQ(afterLoad, XRand());
}

TEST_F(Cache, ASeedOfZeroBecomesAFreshOneOfAtLeastOne) {
    // A seed other than zero passes through unchanged. Zero asks for a draw, and a draw of 0 is
    // raised to 1, so the result can't be taken for "no seed" again.
    EXPECT_EQ(CordixCache::MakeRandSeed(5), 5u);
    XSRand(2708534849u); // the generator's next draw is 0
    EXPECT_EQ(CordixCache::MakeRandSeed(0), 1u);
    XSRand(1);
    EXPECT_EQ(CordixCache::MakeRandSeed(0), 41u);
}

TEST_F(Cache, FindsAModuleResourceBeforeAFile) {
    world.InstallProgramStrings();
    world.CreateGlobals();
    world.WritePack(
        "Resource/Barko/Spotty.pack",
        {{"VERSION", "0x41000104"}, {"CRD/Spotty.crd", "[Breed Name]\r\nfrom the module\r\n"}});
    std::string path = Write("KboFiles/Dog/Spotty.crd", "[Breed Name]\nfrom the file\n");
    // The file sits under KboFiles/Dog and the resource under CRD, so the two are matched by the
    // file name and not by the folder. With no module list, the same path reads the file.
    XLibraryList modules(CShlGlobals::LoadAndCheckLibrary("\\Resource\\Barko\\Spotty.pack", true),
                         nullptr);
    cache.SetupCache(path.c_str(), 3, true, &modules);
    EXPECT_EQ(Read("[Breed Name]"), (Lines{"from the module"}));
    cache.SetupCache(path.c_str(), 3, true, nullptr);
    EXPECT_EQ(Read("[Breed Name]"), (Lines{"from the file"}));
}

TEST_F(Cache, RefusesTextsItCannotTakeApartAndIsLeftEmpty) {
    std::string many;
    // The loop runs up to and including the limit, which makes 101 sections, S0 to S100. Cutting
    // the text before "[S100]" leaves exactly the 100 that are still allowed.
    for (int i = 0; i <= CordixCache::kMaxSections; ++i)
        many += "[S" + std::to_string(i) + "]\n1\n";
    struct Case {
        const char* what;
        std::string text;
        ErrorType error;
    };
    const Case cases[] = {
        {"101 sections", many, ErrDataCorruption},
        {"a block of no alternatives", "[A]\n#0\nx\n##\n", ErrDataCorruption},
        {"a block of minus two", "[A]\n#-2\nx\n##\n", ErrDataCorruption},
        {"a marker too large", "[A]\n#99999999999\nx\n##\n", ErrDataCorruption},
        {"100 sections", many.substr(0, many.rfind("[S100]")), ErrNone},
    };
    std::string good = Write("KboFiles/Good.crd", "[A]\n1\n");
    for (const Case& c : cases) {
        std::string path = Write("KboFiles/Bad.crd", c.text);
        // A good load first, so that the failed one must empty the cache.
        cache.SetupCache(good.c_str(), 1, true, nullptr);
        std::string param;
        ErrorType error =
            ErrorOf([&] { cache.SetupCache(path.c_str(), 1, true, nullptr); }, &param);
        EXPECT_EQ(error, c.error) << c.what;
        if (error != ErrNone) {
            EXPECT_EQ(param, path) << c.what;
            EXPECT_EQ(cache.GetNumSections(), 0) << c.what;
            EXPECT_FALSE(cache.SetFilePosition("[A]")) << c.what;
        }
    }
    std::string number = Write("KboFiles/Big.crd", "[A]\n99999999999\n");
    // The oversized number is no obstacle to loading, since lines are kept as text. It is refused
    // when it is read as a number.
    cache.SetupCache(number.c_str(), 1, true, nullptr);
    ASSERT_TRUE(cache.SetFilePosition("[A]"));
    int value = 0;
    EXPECT_EQ(ErrorOf([&] { cache.GetAOneIntLine(value); }), ErrDataCorruption);

    EXPECT_EQ(ErrorOf([&] { cache.SetupCache("\\KboFiles\\Missing.crd", 1, true, nullptr); }),
              ErrAssetNotFound);
    // The text loaded before had one section, so a count of 0 shows that a missing file empties
    // the cache too.
    EXPECT_EQ(cache.GetNumSections(), 0);
}
