// The dog's and cat's master scripts as the build writes them: they pass the linter with
// their cue lists, make every solo action of the landed families as its use asks, keep the
// header and action count that behaviour code and breed scripts count on, use every neutral
// the neutral tables name, and play only frames of their species' frame set.

#include "creature/BallFrameFile.h"
#include "creature/ScriptFile.h"
#include "creature/ScriptVerbs.h"
#include "platform/ResourcePack.h"
#include "tools/scriptasm/ActionTableLint.h"
#include "tools/scriptasm/ScriptLint.h"
#include "tools/scriptasm/ScriptLintSolo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Species {
    const char* name;   // file names in content/scripts and content/motion
    const char* folder; // KboFiles/<folder>/<folder>.scp in the program root
    const char* pack;   // the resource pack that holds the action table
    int32_t neutralCount;
    int32_t defaultNeutral;
    int32_t anyNeutral;
    int32_t actionCount;                // breed scripts append their actions from here
    int32_t frameLimit;                 // first frame of the breed frame sets
    std::vector<int32_t> tableNeutrals; // what the universal neutral table maps to
};

const Species kSpecies[] = {
    {"dog", "Dog", "Barko II Rez", 168, 28, 1, 1372, 11808, {61, 47,  49,  25, 67, 105, 95,
                                                             74, 17,  18,  37, 60, 57,  70,
                                                             0,  81,  82,  91, 92, 6,   53,
                                                             52, 125, 150, 66, 8,  89,  90}},
    {"cat", "Cat", "Mewo II Rez", 207, 79, 0, 1441, 14565, {130, 116, 67,  146, 148, 40,  24,  129,
                                                            122, 170, 172, 174, 175, 176, 177, 12,
                                                            61,  118, 1,   5,   163, 166}},
};

void PrintTo(const Species& species, std::ostream* out) {
    *out << species.name;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::span<const unsigned char> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

fs::path Scripts(const std::string& file) {
    return fs::path(KIBO_CONTENT_DIR) / "scripts" / file;
}

class SpeciesScript : public ::testing::TestWithParam<Species> {
protected:
    void SetUp() override {
        itsBase =
            fs::path(KIBO_BUILD_ROOT_DIR) / "KboFiles" / GetParam().folder / GetParam().folder;
        itsBytes = Text(itsBase.string() + ".scp");
        itsFile = ScriptFile::Read(Bytes(itsBytes), "scripts");
    }
    // The action table as the species' pack carries it.
    void ReadActionTable(std::string* text) {
        const fs::path pack =
            fs::path(KIBO_BUILD_ROOT_DIR) / "Resource" / (std::string(GetParam().pack) + ".pack");
        std::string error;
        auto opened = platform::ResourcePack::OpenFile(pack, &error);
        ASSERT_TRUE(opened) << error;
        auto table = opened->Find("UAT", GetParam().folder);
        ASSERT_TRUE(table) << "no UAT/" << GetParam().folder << " in " << pack;
        *text = std::string(table->begin(), table->end());
    }
    fs::path itsBase;
    std::string itsBytes;
    ScriptFileImage itsFile;
};

} // namespace

TEST_P(SpeciesScript, PassesTheLintWithItsCues) {
    std::vector<scriptasm::CueRequirement> cues =
        scriptasm::ParseCues(Text(Scripts(std::string(GetParam().name) + ".cues")));
    ASSERT_FALSE(cues.empty());
    scriptasm::LintReport report = scriptasm::Lint(itsFile, nullptr, cues);
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
    EXPECT_TRUE(report.warnings.empty()) << Joined(report.warnings);
}

TEST_P(SpeciesScript, MakesTheLandedFamiliesAsTheirUsesAsk) {
    const scriptasm::SoloNeeds needs = scriptasm::ParseNeeds(
        Text(fs::path(KIBO_CONTENT_BUILD_DIR) / (std::string(GetParam().name) + ".needs")));
    ASSERT_TRUE(needs.landed.contains(1)) << "the neutrals and transitions have landed";
    const FrameSetImage set = scriptasm::ReadFrameSet(itsBase.string() + ".bhd");
    scriptasm::LintReport report = scriptasm::LintSolo(itsFile, needs, scriptasm::FactsOf(set));
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
}

// The action table as the species' pack carries it: everything the code pushes maps to an
// action of the right kind and the fallback is harmless from any neutral.
TEST_P(SpeciesScript, ItsPackCarriesAnActionTableThatPassesTheLint) {
    std::string table;
    ASSERT_NO_FATAL_FAILURE(ReadActionTable(&table));
    const scriptasm::LintReport report = scriptasm::LintActionTable(
        table, itsFile, scriptasm::ParseUActionUses(Text(Scripts("uactions.txt"))),
        std::string(GetParam().name) == "cat" ? scriptasm::Species::cat : scriptasm::Species::dog);
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
}

// Everything the code can push for the species is animated; what stays a placeholder or
// -1 is there for a reason the lint gives.
TEST_P(SpeciesScript, AnimatesEveryActionTheCodeCanPush) {
    std::string table;
    ASSERT_NO_FATAL_FAILURE(ReadActionTable(&table));
    const scriptasm::SoloNeeds needs = scriptasm::ParseNeeds(
        Text(fs::path(KIBO_CONTENT_BUILD_DIR) / (std::string(GetParam().name) + ".needs")));
    const scriptasm::Coverage coverage = scriptasm::LintCoverage(
        table, itsFile, scriptasm::ParseUActionUses(Text(Scripts("uactions.txt"))),
        std::string(GetParam().name) == "cat" ? scriptasm::Species::cat : scriptasm::Species::dog,
        {needs.made, needs.placeholders});
    std::vector<std::string> gaps;
    for (const scriptasm::Gap& gap : coverage.gaps)
        gaps.push_back(gap.text);
    EXPECT_TRUE(gaps.empty()) << Joined(gaps);
}

TEST_P(SpeciesScript, KeepsTheHeaderAndTheActionCount) {
    EXPECT_EQ(itsFile.neutralCount, GetParam().neutralCount);
    EXPECT_EQ(itsFile.defaultNeutral, GetParam().defaultNeutral);
    EXPECT_EQ(itsFile.anyNeutral, GetParam().anyNeutral);
    EXPECT_EQ(itsFile.extraNeutralCount, 0);
    EXPECT_EQ(static_cast<int32_t>(itsFile.actions.size()), GetParam().actionCount);
}

// The linter only joins the neutrals that actions use; these must be among them, or the
// behaviour code would ask for postures that no transition reaches.
TEST_P(SpeciesScript, UsesEveryNeutralTheTablesName) {
    std::set<int32_t> used;
    for (const ActionRecord& record : itsFile.actions) {
        used.insert(record.fromNeutral);
        used.insert(record.toNeutral);
    }
    for (int32_t neutral : GetParam().tableNeutrals)
        EXPECT_TRUE(used.contains(neutral)) << "neutral " << neutral;
    EXPECT_FALSE(used.contains(GetParam().defaultNeutral))
        << "no transition is pushed to or from the default neutral";
}

TEST_P(SpeciesScript, PlaysOnlyFramesOfItsFrameSet) {
    std::string header = Text(itsBase.string() + ".bhd");
    const int32_t frames = BallFrameFile::CheckHeader(Bytes(header), "header").frameCount;
    for (const ActionRecord& record : itsFile.actions)
        for (int s = 0; s < record.scriptCount; ++s) {
            std::span<const int32_t> script = ScriptFile::FindScript(record, itsFile.words, s);
            for (size_t at = 1; at + 1 < script.size();) {
                if (ScriptWords::IsFrame(script[at])) {
                    EXPECT_LT(script[at], frames) << "action " << record.id << " script " << s;
                    ++at;
                    continue;
                }
                const ScriptWords::VerbInfo* verb = ScriptWords::FindVerb(script[at]);
                ASSERT_NE(verb, nullptr) << "action " << record.id;
                size_t operand = at + 1;
                for (const char* kind = verb->operands; *kind; ++kind) {
                    const bool random = ScriptWords::Is(script[operand], EScriptVerb::rand2);
                    for (size_t k = random ? 1 : 0; k < (random ? 3u : 1u); ++k) {
                        if (*kind == 's') {
                            EXPECT_LT(script[operand + k], frames) << "action " << record.id;
                        }
                    }
                    operand += random ? 3 : 1;
                }
                at = static_cast<size_t>(ScriptWords::SkipVerb(script, at));
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Species, SpeciesScript, ::testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.name); });
