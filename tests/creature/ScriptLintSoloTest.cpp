// The solo lint: a landed family's actions are held to what their uses ask, and a landed
// first family to poses of their own and animated transitions that avoid the default
// neutral; a family that has not landed is left alone.

#include "tools/scriptasm/ScriptLintSolo.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Frames 0-9 stand (neutral 2), 10-19 sit (neutral 3); one pose each, runs of ten.
scriptasm::FrameFacts TwoPoses() {
    scriptasm::FrameFacts facts;
    facts.flags = [](int32_t frame) {
        if (frame < 0 || frame >= 20)
            return -1;
        return (frame % 10 == 0 ? 1 : 0) | (frame % 10 == 9 ? 2 : 0);
    };
    facts.gap = [](int32_t a, int32_t b) { return a / 10 == b / 10 ? 0.0 : 40.0; };
    return facts;
}

const char* const kScripts =
    "neutrals 5\ndefault 0\nany 1\nextra 0\n"
    "frame stand 0\nframe sit 10\n"
    // 0: a made action that keeps to its neutral
    "action 0 from 2 to 2\nscript\n sequence2 stand stand+9\nend\n"
    // 1: an aligned leap of five frames
    "action 1 from 2 to 2\nscript\n stand stand+1 alignBallToPtGo0 "
    "stand+2 stand+3 stand+4\nend\n"
    // 2: stand -> sit, 3: sit -> stand
    "action 2 from 2 to 3 transition 1\nscript\n sequence2 stand sit+9\nend\n"
    "action 3 from 3 to 2 transition 1\nscript\n sequence2 sit+9 stand\nend\n";

std::string Errors(const scriptasm::LintReport& report) {
    std::string text;
    for (const auto& e : report.errors)
        text += e + "\n";
    return text;
}

} // namespace

TEST(ScriptLintSolo, KeepsLandedFamiliesToWhatTheirUsesAsk) {
    const ScriptFileImage file = scriptasm::Assemble(kScripts).image;
    const std::string poses = "neutral 2 0\nneutral 3 10\n";
    const std::string made = poses + "made 0 1 2 3\n";
    struct Case {
        const char* fault;
        std::string needs;
        const char* expected; // nullptr: no error
    };
    const Case cases[] = {
        {"all as asked", "landed 1 2\n0 2\n1 2 align frames=5\n" + made, nullptr},
        {"a family not landed is not checked", "landed 1\n4 3\n" + made, nullptr},
        {"a placeholder", "landed 2\n0 2\n" + poses + "made 1 2 3\n", "still a placeholder"},
        {"no alignment", "landed 2\n0 2 align\n" + made, "lacks alignBallToPtGo0"},
        {"an alignment it must not carry", "landed 2\n1 2 noalign\n" + made, "must not carry"},
        {"the wrong frame count", "landed 2\n1 2 frames=15\n" + made, "plays 5 frames, not 15"},
        {"an action that does not exist", "landed 2\n9 2\n" + made, "does not exist"},
        {"a transition into an aligned neutral", "landed 1\naligned-into 3\n" + made,
         "lacks align"},
        {"two neutrals on one pose", "landed 1\nneutral 4 0\n" + made, "share one pose"},
    };
    for (const Case& c : cases) {
        const scriptasm::LintReport report =
            scriptasm::LintSolo(file, scriptasm::ParseNeeds(c.needs), TwoPoses());
        if (!c.expected) {
            EXPECT_TRUE(report.errors.empty()) << c.fault << ":\n" << Errors(report);
        } else {
            EXPECT_NE(Errors(report).find(c.expected), std::string::npos) << c.fault << ":\n"
                                                                          << Errors(report);
        }
    }
}

TEST(ScriptLintSolo, FindsPopsIntoNeutralsAndTransitionsPastTheDefault) {
    // Action 0 opens on the sit although it stands; transition 2 joins the default neutral.
    const ScriptFileImage file =
        scriptasm::Assemble("neutrals 5\ndefault 0\nany 1\nextra 0\nframe stand 0\n"
                            "frame sit 10\n"
                            "action 0 from 2 to 2\nscript\n sit stand+1 stand+2\nend\n"
                            "action 1 from 2 to 2\nscript\n stand stand+1 sit+3\nend\n"
                            "action 2 from 0 to 2 transition 1\nscript\n stand stand+1 "
                            "stand+2\nend\n")
            .image;
    const scriptasm::LintReport report = scriptasm::LintSolo(
        file, scriptasm::ParseNeeds("landed 1 2\n0 2\n1 2\nneutral 2 0\nneutral 3 10\nmade 0 1\n"),
        TwoPoses());
    const std::string errors = Errors(report);
    EXPECT_NE(errors.find("action 0 (family 2) script 0 opens 40"), std::string::npos) << errors;
    EXPECT_NE(errors.find("action 1 (family 2) script 0 ends 40"), std::string::npos) << errors;
    EXPECT_NE(errors.find("transition 2 (0 to 2) is still a placeholder"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("joins the default neutral"), std::string::npos) << errors;
}

TEST(ScriptLintSolo, RefusesBadNeedsWithTheirLine) {
    EXPECT_THROW(scriptasm::ParseNeeds("landed 1\n12 2 sideways\n"), scriptasm::SourceError);
    EXPECT_THROW(scriptasm::ParseNeeds("neutral 3\n"), scriptasm::SourceError);
    EXPECT_THROW(scriptasm::ParseNeeds("x 2\n"), scriptasm::SourceError);
}
