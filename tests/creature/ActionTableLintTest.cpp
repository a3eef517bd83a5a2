// The linter of the species' action tables: a table must map what the code pushes to
// actions of the right kind, keep what must stay unmapped at -1, and the fallback action
// must be harmless from any neutral. Run on small scripts made for each fault.

#include "tools/scriptasm/ActionTableLint.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using scriptasm::LintActionTable;
using scriptasm::Species;

namespace {

// Neutrals 1 and 2, linked by a transition each way unless linked is false; 3 is the
// any-neutral code. Action 10 is a layer (any to any), 11 and 12 the transitions, and both
// fallbacks (273 and 330) take the case's line (written with the id 330) and script. Every
// other action stands in neutral 1.
ScriptFileImage Master(const std::string& fallbackLine = "action 330 from 1 to 1",
                       const std::string& fallbackScript = "4 5", bool linked = true) {
    std::string source = "neutrals 4\ndefault 0\nany 3\nextra 0\n";
    for (int id = 0; id <= 330; ++id) {
        if (id == 273 || id == 330) {
            std::string line = fallbackLine;
            line.replace(line.find("330"), 3, std::to_string(id));
            source += line + "\nscript " + fallbackScript + " end\n";
        } else if (id == 10) {
            source += "action 10 from 3 to 3\nscript 5 end\n";
        } else if (id == 11) {
            source += linked ? "action 11 from 1 to 2 transition 1\nscript 6 end\n"
                             : "action 11 from 1 to 1\nscript 6 end\n";
        } else if (id == 12) {
            source += linked ? "action 12 from 2 to 1 transition 1\nscript 7 end\n"
                             : "action 12 from 1 to 1\nscript 7 end\n";
        } else {
            source += "action " + std::to_string(id) + " from 1 to 1\nscript 4 end\n";
        }
    }
    return scriptasm::Assemble(source).image;
}

// Lines for every UAction: 0 none, 1 stored by both, 2 layered by cats, 3 stored by dogs,
// 494 to 596 breed, the rest unused.
std::vector<scriptasm::UActionUse> Uses() {
    std::string text = "# how each is pushed\n0 none -\n1 stored both\n2 layered cat\n"
                       "3 stored dog  # a comment\n";
    for (int u = 4; u < 598; ++u)
        text += std::to_string(u) + (u >= 494 && u <= 596 ? " breed -\n" : " unused -\n");
    return scriptasm::ParseUActionUses(text);
}

std::string Table(const std::map<int, int>& map) {
    std::string text;
    for (int u = 0; u < 598; ++u) {
        auto found = map.find(u);
        text += std::to_string(u) + " " + std::to_string(found == map.end() ? -1 : found->second) +
                "\n";
    }
    return text;
}

std::vector<std::string> Errors(const std::string& table, Species species,
                                const ScriptFileImage& master = Master()) {
    return LintActionTable(table, master, Uses(), species).errors;
}

} // namespace

TEST(ActionTableLint, AGoodTablePasses) {
    EXPECT_EQ(Errors(Table({{1, 20}, {2, 10}}), Species::cat), std::vector<std::string>{});
    EXPECT_EQ(Errors(Table({{1, 20}, {3, 21}, {7, 22}}), Species::dog), std::vector<std::string>{});
}

TEST(ActionTableLint, EachFaultOfATableIsNamed) {
    const struct {
        std::map<int, int> map;
        Species species;
        std::string error;
    } cases[] = {
        {{{2, 10}}, Species::cat, "UAction 1 is pushed for cats but maps to nothing"},
        {{{1, 20}}, Species::cat, "UAction 2 is pushed for cats but maps to nothing"},
        {{{1, 20}}, Species::dog, "UAction 3 is pushed for dogs but maps to nothing"},
        {{{1, 20}, {2, 21}},
         Species::cat,
         "UAction 2 is layered, but action 21 goes from 1 to 1 instead of the any-neutral code 3"},
        {{{1, 11}, {2, 10}},
         Species::cat,
         "UAction 1 maps to 11, a transition, which only the engine pushes"},
        {{{1, 20}, {2, 10}, {0, 20}}, Species::cat, "UAction 0 maps to 20, but it must stay -1"},
        {{{1, 20}, {2, 10}, {500, 20}},
         Species::cat,
         "UAction 500 maps to 20, but it must stay -1 (breeds map it)"},
        {{{1, 20}, {2, 10}, {40, 12}},
         Species::cat,
         "UAction 40 maps to 12, a transition, which only the engine pushes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Errors(Table(c.map), c.species), std::vector<std::string>{c.error}) << c.error;
}

TEST(ActionTableLint, ATableThatDoesNotLoadStopsTheLint) {
    std::string table = Table({{1, 20}, {2, 10}});
    table.replace(table.find("\n7 -1\n"), 6, "\n7 331\n");
    EXPECT_EQ(Errors(table, Species::cat),
              std::vector<std::string>{"the table does not load: line 8: UAction 7 maps to 331, "
                                       "which names no action of the scripts"});
}

TEST(ActionTableLint, TheFallbackMustBeHarmlessFromAnyNeutral) {
    const std::string table = Table({{1, 20}, {2, 10}, {3, 20}});
    const struct {
        const char* line;
        const char* script;
        std::vector<std::string> errors;
    } cases[] = {
        {"action 330 from 1 to 1", "4 5", {}},
        {"action 330 from 3 to 1", "4", {}}, // from any neutral
        {"action 330 from 1 to 1",
         "4 cueCode1 grabObject 5",
         {"the fallback action 330 script 0: cueCode1 is more than a pose"}},
        {"action 330 from 1 to 1",
         "4 playAction2 5 1",
         {"the fallback action 330 script 0: playAction2 is more than a pose"}},
        {"action 330 from 1 to 1 role 0",
         "4",
         {"the fallback action 330 takes part in a two-pet "
          "script"}},
        {"action 330 from 2 to 1 transition 1", "4", {"the fallback action 330 is a transition"}},
    };
    for (const auto& c : cases) {
        const ScriptFileImage master = Master(c.line, c.script);
        EXPECT_EQ(Errors(table, Species::cat, master), c.errors) << c.line << " / " << c.script;
    }
    // A fallback in a neutral that a neutral in use can't reach.
    EXPECT_EQ(
        Errors(table, Species::cat, Master("action 330 from 2 to 2", "4", false)),
        std::vector<std::string>{
            "the fallback action 330 can't be reached from neutral 1 in up to 5 transitions"});
}

TEST(ActionTableLint, TheListOfPushedActionsIsCheckedAsItIsRead) {
    for (const char* bad :
         {"0 stored cat\n1 strode both\n", "0 none -\n2 none -\n", "0 none -\n1 stored -\n",
          "0 none -\n1 unused cat\n", "0 none -\n1 stored both extra\n"})
        EXPECT_THROW(scriptasm::ParseUActionUses(bad), scriptasm::SourceError) << bad;
    EXPECT_EQ(
        LintActionTable(Table({}), Master(), {}, Species::cat).errors,
        std::vector<std::string>{"the list of pushed UActions has 0 lines where 598 are due"});
}

// ---- coverage: everything the code can push is animated ----------------------------------------

namespace {

// Actions 20 to 29 and 10 are made; 30 to 33 are placeholders, and so is the allow list's
// 188 for dogs, 1028 for cats.
scriptasm::Animated Animated(Species species) {
    scriptasm::Animated animated;
    for (int a = 20; a < 30; ++a)
        animated.made.insert(a);
    animated.made.insert(10);
    animated.placeholders = {30, 31, 32, 33, species == Species::dog ? 188 : 1028};
    return animated;
}

std::vector<std::string> Gaps(const std::map<int, int>& map, Species species,
                              scriptasm::Animated animated) {
    std::vector<std::string> texts;
    for (const scriptasm::Gap& gap :
         scriptasm::LintCoverage(Table(map), Master(), Uses(), species, animated).gaps)
        texts.push_back(gap.text);
    return texts;
}

} // namespace

TEST(AnimationCoverage, NamesEveryPushedActionThatShowsNoAnimation) {
    // Every placeholder is reached only through UActions the species never pushes (40 to 43
    // by nothing, 2 by cats alone for dogs), or is the species' allow list's.
    const std::map<int, int> dogs = {{1, 20}, {2, 31}, {3, 21}, {40, 30}, {41, 32}, {42, 33}};
    const std::map<int, int> cats = {{1, 20}, {2, 10}, {43, 31}, {40, 30}, {41, 32}, {42, 33}};
    EXPECT_EQ(Gaps(dogs, Species::dog, Animated(Species::dog)), std::vector<std::string>{});
    EXPECT_EQ(Gaps(cats, Species::cat, Animated(Species::cat)), std::vector<std::string>{});
    const struct {
        std::map<int, int> changed;
        Species species;
        std::vector<int> placeholders; // more placeholders
        std::vector<std::string> gaps;
    } cases[] = {
        {{{1, 30}},
         Species::dog,
         {},
         {"UAction 1 is pushed for dogs but maps to a placeholder (action 30)"}},
        {{{3, 40}},
         Species::dog,
         {},
         {"UAction 3 is pushed for dogs but maps to a spare (action 40)"}},
        {{{2, 31}, {43, 20}},
         Species::cat,
         {},
         {"UAction 2 is pushed for cats but maps to a placeholder (action 31)"}},
        // Nothing reaches 32 any more, and the allow list does not name it.
        {{{41, 20}},
         Species::dog,
         {},
         {"action 32 is still a placeholder, and the allow list gives no reason"}},
        // The cat's allow list does not hold the dog's 188.
        {{},
         Species::cat,
         {188},
         {"action 188 is still a placeholder, and the allow list gives no reason"}},
    };
    for (const auto& c : cases) {
        std::map<int, int> map = c.species == Species::dog ? dogs : cats;
        for (const auto& [u, action] : c.changed)
            map[u] = action;
        scriptasm::Animated animated = Animated(c.species);
        animated.placeholders.insert(c.placeholders.begin(), c.placeholders.end());
        EXPECT_EQ(Gaps(map, c.species, animated), c.gaps) << c.gaps.size();
    }
}

TEST(AnimationCoverage, GivesTheReasonForEveryPlaceholderAndEmptyEntryLeft) {
    const scriptasm::Coverage coverage =
        scriptasm::LintCoverage(Table({{1, 20}, {2, 31}, {3, 21}, {40, 30}, {41, 32}, {42, 33}}),
                                Master(), Uses(), Species::dog, Animated(Species::dog));
    std::map<std::pair<int, int>, std::string> reasons;
    for (const scriptasm::Unanimated& entry : coverage.allowed)
        reasons[{entry.action, entry.uaction}] = entry.reason;
    EXPECT_EQ(reasons.at({30, 40}), "UAction 40 is pushed by nothing");
    EXPECT_EQ(reasons.at({31, 2}), "UAction 2 is pushed only for cats");
    EXPECT_NE(reasons.at({188, -1}).find("Sheepdog"), std::string::npos);
    EXPECT_EQ(reasons.at({-1, 0}), "never pushed on purpose: it must stay -1");
    EXPECT_EQ(reasons.at({-1, 9}), "pushed by nothing");
    EXPECT_EQ(reasons.at({-1, 500}), "the breed range, which breeds map");
    // Every -1 entry and every placeholder left is there: 597 entries but the six mapped,
    // and the five placeholders.
    EXPECT_EQ(coverage.allowed.size(), 598u - 6u + 5u);
}
