/*
 * Checks the sound verbs of the scripts in a file image, and reads the two kinds of text those
 * checks draw on. LintSounds runs a SoundLinter, which walks the scripts word by word, turns a
 * verb's operands into ranges and gathers errors in one report. What is known of pitch, volume and
 * sounding starts afresh with each script, so a setting in one script doesn't count for another.
 * The two text readers fail differently: ParseOverlays throws on a bad line, while CountListSounds
 * answers -1 and leaves the decision to its caller.
 */
#include "tools/scriptasm/ScriptLintSound.h"

#include "creature/ScriptVerbs.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace scriptasm {
namespace {

using ScriptWords::Is;
using V = EScriptVerb;

template <typename... Parts>
std::string Text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// The least and greatest value an operand can take: "rand2 lo hi" spans both.
struct Operand {
    int32_t least;
    int32_t most;
};

// Reads one operand per character of kinds and stops early where the body ends, so the result may
// be shorter than kinds. A verb followed by rand2 9 4 7, with two kinds, gives {4, 9} and {7, 7}.
std::vector<Operand> Operands(std::span<const int32_t> body, size_t at, const char* kinds) {
    std::vector<Operand> operands;
    size_t word = at + 1;
    for (const char* kind = kinds; *kind && word < body.size(); ++kind) {
        // rand2 takes up three words, itself and its two bounds, which may stand in either order.
        // Without room for both bounds it is taken as a plain value.
        if (Is(body[word], V::rand2) && word + 2 < body.size()) {
            operands.push_back({std::min(body[word + 1], body[word + 2]),
                                std::max(body[word + 1], body[word + 2])});
            word += 3;
        } else {
            operands.push_back({body[word], body[word]});
            ++word;
        }
    }
    return operands;
}

// Relies on the order of EScriptVerb: whatever value lies from soundPlay1 to soundQueue5 counts as
// a sound, so a verb put between them is checked as one.
bool PlaysOrQueues(int32_t word) {
    return word >= static_cast<int32_t>(V::soundPlay1) &&
           word <= static_cast<int32_t>(V::soundQueue5);
}

class SoundLinter {
public:
    // Keeps references, so the image and the needs must outlive the linter. Run moves the report
    // out, so a linter is good for one run.
    SoundLinter(const ScriptFileImage& file, const SoundNeeds& needs)
        : itsFile(file), itsNeeds(needs) {}

    LintReport Run() {
        std::set<int32_t> overlays(itsNeeds.overlays.begin(), itsNeeds.overlays.end());
        std::set<int32_t> found;
        for (const ActionRecord& record : itsFile.actions) {
            const bool overlay = overlays.contains(record.id);
            if (overlay)
                found.insert(record.id);
            // CheckScript stands first in the condition so that it runs for scripts of other
            // actions too; testing overlay first would skip their checks.
            for (int s = 0; s < record.scriptCount; ++s)
                if (!CheckScript(record, s) && overlay)
                    itsReport.errors.push_back(Text("action ", record.id, " script ", s,
                                                    ": a vocal overlay that "
                                                    "plays no sound"));
        }
        // The loop above visits records, so an overlay that no record carries would go unnoticed
        // without this pass. Being a set, overlays names a repeated action once.
        for (int32_t action : overlays)
            if (!found.contains(action))
                itsReport.errors.push_back(Text("overlay ", action, " is not in the scripts"));
        return std::move(itsReport);
    }

private:
    // Checks one script; true when it may play a sound.
    bool CheckScript(const ActionRecord& record, int index) {
        const std::string where = Text("action ", record.id, " script ", index);
        std::span<const int32_t> script = ScriptFile::FindScript(record, itsFile.words, index);
        // The first and last words of the script are left out of the walk, so the script must have
        // at least two.
        std::span<const int32_t> body = script.subspan(1, script.size() - 2);
        bool pitch = false;
        bool volume = false;
        bool sounds = false;
        bool reportedOrder = false;
        for (size_t at = 0; at < body.size();) {
            const int32_t word = body[at];
            const ScriptWords::VerbInfo* verb =
                ScriptWords::IsFrame(word) ? nullptr : ScriptWords::FindVerb(word);
            // A known verb lets the walk jump past its operands, so that an operand is not
            // mistaken for a verb. Frames and unknown words leave -1 here and are stepped over
            // singly.
            const long next = verb ? ScriptWords::SkipVerb(body, at) : -1;
            if (!verb || next < 0) {
                ++at; // the main lint reports words that are not verbs
                continue;
            }
            const std::vector<Operand> operands = Operands(body, at, verb->operands);
            if (Is(word, V::soundSetPitch1) || Is(word, V::soundSetDefltVocPitch1))
                pitch = true;
            else if (Is(word, V::soundSetVolume1))
                volume = true;
            else if (Is(word, V::soundLoop1) && !operands.empty() &&
                     (operands[0].least != 0 || operands[0].most != 0))
                itsReport.errors.push_back(
                    Text(where, ": soundLoop1 other than 0; nothing could stop the loop"));
            else if (PlaysOrQueues(word)) {
                // A negative operand counts as no sound: a range of -1 to 3 may sound, -1 alone
                // doesn't. The upper end is what must stay below soundCount, so with 10 sounds 9
                // passes and 10 is an error.
                bool any = false;
                for (const Operand& operand : operands) {
                    any = any || operand.most >= 0;
                    if (operand.most >= itsNeeds.soundCount)
                        itsReport.errors.push_back(Text(where, ": ", verb->name, " may play sound ",
                                                        operand.most, "; the lists hold ",
                                                        itsNeeds.soundCount));
                }
                // Reported once per script, at the first sound that comes too early. When both
                // settings are missing, the message names soundSetPitch1.
                if (any && (!pitch || !volume) && !reportedOrder) {
                    itsReport.errors.push_back(Text(where, ": ", verb->name, " before ",
                                                    pitch ? "soundSetVolume1" : "soundSetPitch1",
                                                    "; both stay on the sprite from the last "
                                                    "action"));
                    reportedOrder = true;
                }
                sounds = sounds || any;
            }
            at = static_cast<size_t>(next);
        }
        return sounds;
    }

    const ScriptFileImage& itsFile;
    const SoundNeeds& itsNeeds;
    LintReport itsReport;
};

} // namespace

std::vector<int32_t> ParseOverlays(const std::string& soundsText) {
    std::vector<int32_t> overlays;
    std::istringstream in(soundsText);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a comment from '#' on; without one, find gives npos and substr keeps the whole
        // line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        long action = -1;
        if (!(words >> kind) || kind != "overlay")
            continue;
        if (!(words >> action) || action < 0)
            throw SourceError("line " + std::to_string(number) +
                              ": expected \"overlay ACTION FAMILY ...\"");
        overlays.push_back(static_cast<int32_t>(action));
    }
    return overlays;
}

int32_t CountListSounds(const std::string& listText) {
    std::istringstream in(listText);
    std::string line;
    auto next = [&] {
        if (!std::getline(in, line))
            return false;
        // Without this, the blank line of a file with CRLF endings would hold a carriage return
        // and fail to end the count.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    if (!next() || line.rfind("Sounds root path=", 0) != 0)
        return -1;
    int32_t count = 0;
    while (next() && !line.empty())
        ++count;
    return count;
}

LintReport LintSounds(const ScriptFileImage& file, const SoundNeeds& needs) {
    return SoundLinter(file, needs).Run();
}

} // namespace scriptasm
