// The script assembler: source -> file -> source gives back the same text and bytes,
// mistakes are reported with their line, and the linter finds what the program would
// stumble over.

#include "tools/scriptasm/ScriptAsm.h"
#include "creature/ScriptFile.h"
#include "tools/scriptasm/ScriptLint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scriptasm::Assemble;
using scriptasm::Disassemble;

namespace {

// Written as the disassembler writes it.
const char* const kCanonical = "neutrals 5\n"
                               "default 0\n"
                               "any 1\n"
                               "extra 0\n"
                               "\n"
                               "frame stand 100\n"
                               "frame walk 120\n"
                               "\n"
                               "action 0 from 2 to 2 glue -2 dialog 3\n"
                               "script\n"
                               "    stand stand+1 stand+2 stand+3 stand+4 stand+5 stand+6 stand+7 "
                               "stand+8 stand+9\n"
                               "    stand+10\n"
                               "    cueCode1 ateFood\n"
                               "    startLoop1 rand2 2 4\n"
                               "        walk walk+1\n"
                               "        startLoopCallback2 percentChance 30\n"
                               "            lookAtSprite1 otherPet\n"
                               "        endLoop0\n"
                               "    endLoop0\n"
                               "    sequence2 walk+2 walk+9\n"
                               "    rand2 stand walk\n"
                               "    setFudgerTarget2 bothEyelidHeights 100\n"
                               "    playAction2 1 2\n"
                               "    word 0x40000070\n"
                               "    5 -1\n"
                               "end\n"
                               "script\n"
                               "    stand\n"
                               "end\n"
                               "\n"
                               "action 1 from 2 to 3 reserved 1 transition 1 role 0 marker 2\n"
                               "script\n"
                               "    walk\n"
                               "end\n"
                               "\n"
                               "action 2 from 3 to 2 transition 1\n"
                               "script\n"
                               "    walk+3\n"
                               "end\n";

// Passes the image through the bytes of the file format, so that what the tests compare afterwards
// has really been written and read.
ScriptFileImage Through(const ScriptFileImage& image) {
    return ScriptFile::Read(ScriptFile::Write(image), "round trip");
}

} // namespace

// The text has to match to the letter, so kCanonical also fixes the layout: indentation by loop
// depth and ten frames to a line.
TEST(ScriptAsm, SourceFileSourceIsTheSameText) {
    scriptasm::Assembled first = Assemble(kCanonical);
    // An ASSERT, because the next checks index the actions and would run past the end of a shorter
    // list.
    ASSERT_EQ(first.image.actions.size(), 3u);
    EXPECT_EQ(first.image.actions[0].scriptCount, 2);
    // Offsets count words over the scripts of all actions: words[0] is the length of the first
    // script, and the second script takes 4 more.
    EXPECT_EQ(first.image.actions[1].offset, first.image.words[0] + 4 /* second script */);
    const ScriptFileImage read = Through(first.image);
    // The file doesn't keep labels, so they are handed over from the first assembly. A frame is
    // named after the nearest label at or below it: 122 is walk+2, not stand+22, and 5 lies below
    // both labels and stays a number.
    EXPECT_EQ(Disassemble(read, first.labels), kCanonical);

    // Without labels the frames come back as numbers, and assemble to the same bytes.
    const std::string plain = Disassemble(read);
    EXPECT_NE(plain.find("    100 101 102"), std::string::npos);
    EXPECT_EQ(ScriptFile::Write(Assemble(plain).image), ScriptFile::Write(first.image));
}

TEST(ScriptAsm, MistakesNameTheirLine) {
    const std::string header = "neutrals 3\ndefault 0\nany 1\nextra 0\n";
    struct Case {
        std::string source;
        const char* line;
    };
    const std::vector<Case> cases = {
        {header + "action 0 from 1 to 2\nscript\n  nowhere\nend\n", "line 7"},
        {header + "action 0 from 1\nscript\n  1\nend\n", "line 5"},
        {header + "action 0 from 1 to 2\n", "line 5"},
        {header + "action 0 from 1 to 2 speed 3\nscript 1 end\n", "line 5"},
        {header + "action 0 from 1 to 2\nscript\n  cueCode1\nend\n", "line 8"},
        {header + "action 0 from 1 to 2\nscript\n  1 2\n", "line 7"},
        {header + "frame a 1\nframe a 2\n", "line 6"},
        {header + "frame endLoop0 1\n", "line 5"},
        {"neutrals x\n", "line 1"},
        {"action 0 from 1 to 2\nscript 1 end\nneutrals 3\n", "line 3"},
    };
    for (const Case& c : cases) {
        try {
            Assemble(c.source);
            // Reached only when Assemble didn't throw, which means the faulty source was accepted.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const scriptasm::SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos)
                << error.what() << " for " << c.source;
        }
    }
}

namespace {

// Transitions join neutrals 2, 3 and 4 in a ring, while neutral 5 exists but no action leads to
// it. The first script of action 4 raises ateFood only by playing action 0; its second script
// raises nothing. The findings below rest on these details.
const char* const kSpecies = "neutrals 6\ndefault 0\nany 1\nextra 0\n"
                             "action 0 from 2 to 2\nscript 10 cueCode1 ateFood end\n"
                             "action 1 from 2 to 3 transition 1\nscript 20 end\n"
                             "action 2 from 3 to 4 transition 1\nscript 30 end\n"
                             "action 3 from 4 to 2 transition 1\nscript 40 end\n"
                             "action 4 from 3 to 3\nscript playAction2 0 1 end\nscript 41 end\n";

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(ScriptLint, CleanScriptsPass) {
    ScriptFileImage species = Assemble(kSpecies).image;
    // The null pointer means the file stands alone and has no species to be checked against. The
    // requirement asks action 0 for cue 17, ateFood, which its only script raises.
    scriptasm::LintReport report = scriptasm::Lint(species, nullptr, {{0, 17}});
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
    EXPECT_TRUE(report.warnings.empty()) << Joined(report.warnings);
}

// The assembler accepts all of these sources, so only the linter can report what is wrong with
// them.
TEST(ScriptLint, FindsWhatTheProgramWouldStumbleOver) {
    ScriptFileImage species = Assemble(kSpecies).image;
    struct Case {
        std::string source; // appended to the species, or a file of its own
        bool child;
        std::vector<scriptasm::CueRequirement> cues;
        const char* finding;
    };
    // Ids must match the record number: the species fills records 0 to 4, so an appended action
    // has to be 5. An empty source leaves the species as it is and tests only the cue requirement.
    // The child brings its own header and is numbered on from the species' last id, 4.
    const std::vector<Case> cases = {
        {"action 6 from 2 to 2\nscript 1 end\n", false, {}, "record 5 has id 6"},
        {"action 5 from 5 to 5\nscript 1 end\n", false, {}, "from neutral 2 to 5"},
        {"action 5 from 2 to 9\nscript 1 end\n", false, {}, "does not exist"},
        {"action 5 from 2 to 2\nscript startLoop1 2 1 end\n", false, {}, "not closed"},
        {"action 5 from 2 to 2\nscript playAction2 77 1 1 end\n", false, {}, "action 77"},
        {"action 5 from 2 to 2\nscript word 0x40000099 end\n", false, {}, "neither a frame"},
        {"", false, {{4, 18}}, "action 4 script 1 does not raise cue scare"},
        {"", false, {{4, 17}}, "action 4 script 1 does not raise cue ateFood"},
        {"neutrals 6\ndefault 0\nany 1\nextra 0\naction 7 from 2 to 2\nscript 1 end\n",
         true,
         {},
         "new ids must run on from 5"},
    };
    for (const Case& c : cases) {
        ScriptFileImage file =
            c.child ? Assemble(c.source).image : Assemble(std::string(kSpecies) + c.source).image;
        scriptasm::LintReport report = scriptasm::Lint(file, c.child ? &species : nullptr, c.cues);
        // Searches all errors together, since one mistake may lead to more than one finding.
        EXPECT_NE(Joined(report.errors).find(c.finding), std::string::npos)
            << c.finding << " not in:\n"
            << Joined(report.errors);
    }
    // Action 4 plays action 0 in its first script, which raises the cue for it.
    scriptasm::LintReport report = scriptasm::Lint(species, nullptr, {{4, 17}});
    // Only script 0 is looked for, because script 1 of the same action lacks the cue and is still
    // reported.
    EXPECT_EQ(Joined(report.errors).find("script 0"), std::string::npos);
}

// Action 2 replaces one of the species and doesn't count as a new id. After 100000 and 100001 the
// next new one would be 100002, so 100003 is an error although it is record 3. Neutral 20000 lies
// far beyond the six declared, yet brings no error here.
TEST(ScriptLint, DownloadedIdsRunOnFrom100000) {
    ScriptFileImage species = Assemble(kSpecies).image;
    ScriptFileImage toy = Assemble("neutrals 6\ndefault 0\nany 1\nextra 1\n"
                                   "action 100000 from 2 to 20000 transition 1\nscript 1 end\n"
                                   "action 100001 from 20000 to 2 transition 1\nscript 1 end\n"
                                   "action 2 from 3 to 4 transition 1\nscript 2 end\n"
                                   "action 100003 from 2 to 2\nscript 1 end\n")
                              .image;
    scriptasm::LintReport report = scriptasm::Lint(toy, &species, {});
    // Exactly one error is expected, which also shows that the other three actions pass. The
    // ASSERT guards the access to errors[0].
    ASSERT_EQ(report.errors.size(), 1u) << Joined(report.errors);
    EXPECT_NE(report.errors[0].find("record 3 has id 100003"), std::string::npos);
}

TEST(ScriptLint, CueListNamesItsBadLine) {
    // The comment line yields no requirement, and a cue may be given by name or by number.
    EXPECT_EQ(scriptasm::ParseCues("# cues\n17 ateFood\n3 2\n").size(), 2u);
    try {
        scriptasm::ParseCues("17 ateFood\n18 nothing\n");
        ADD_FAILURE();
    } catch (const scriptasm::SourceError& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos);
    }
}
