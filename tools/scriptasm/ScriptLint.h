#pragma once
// Checks a species' scripts as the program will use them: record ids that the loader can
// find, neutrals that exist, scripts that parse verb by verb, transition chains between
// every pair of neutrals the actions use within the five-action search, and the cues that
// behaviour code waits for.

#include "creature/ScriptFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scriptasm {

struct CueRequirement {
    int32_t action;
    int cue;
};

struct LintReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Lines "<action> <cue>" (the cue by name or number); "#" starts a comment. Throws
// SourceError naming the line of a bad one.
std::vector<CueRequirement> ParseCues(const std::string& text);

// file alone is a master; with master it is a breed's child file or, when it holds ids from
// 100000, a downloaded file (a downloaded file may also be linted alone).
LintReport Lint(const ScriptFileImage& file, const ScriptFileImage* master,
                const std::vector<CueRequirement>& cues);

} // namespace scriptasm
