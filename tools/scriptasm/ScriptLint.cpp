/*
 * Lints one species' scripts by loading them into the runtime's own ScriptActions table and then
 * questioning that table and the raw records. The constructor works out whether the file is a
 * master, a child or a downloaded file, and that choice steers both the merge and the id rules.
 * Run builds the table first, since the later checks look up neutrals, actions and transitions in
 * it, and gives up if the merge throws. The later checks add to one shared report and go on after
 * a finding, so a single run lists many problems. ParseCues turns the cue list's text into the
 * requirements that the last check walks.
 */
#include "tools/scriptasm/ScriptLint.h"

#include "creature/ScriptActions.h"
#include "creature/ScriptVerbs.h"
#include "engine/XApex.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace scriptasm {
namespace {

using ScriptWords::Is;

// Caps the lines CheckReachability writes about missing chains. With 45 gaps the report holds 40
// single lines and one more saying that 5 are left.
constexpr int kMaxListedGaps = 40;

// Decides which images BuildTable merges and which numbering CheckIds expects.
enum class Kind { master, child, downloaded };

// Holds references to the file and the cue list and a plain pointer to the master, so all of them
// must outlive it. Run moves the report out, so an instance serves for one run.
class Linter {
public:
    Linter(const ScriptFileImage& file, const ScriptFileImage* master,
           const std::vector<CueRequirement>& cues)
        : itsFile(file), itsMaster(master), itsCues(cues) {
        // One id in the downloaded range is enough to make the whole file a downloaded one. This
        // is tested before the master pointer, because a downloaded file may come with a master or
        // without.
        const bool downloadedIds =
            std::any_of(file.actions.begin(), file.actions.end(), [](const ActionRecord& record) {
                return record.id >= ScriptFile::kFirstDownloadedAction;
            });
        itsKind = downloadedIds ? Kind::downloaded : master ? Kind::child : Kind::master;
    }

    // The order matters at the start: without a merged table the other checks would have nothing
    // valid to look up, so a failed merge returns with just its own error.
    LintReport Run() {
        if (!BuildTable())
            return std::move(itsReport);
        CheckIds();
        CheckRecords();
        for (size_t r = 0; r < itsFile.actions.size(); ++r)
            for (int s = 0; s < itsFile.actions[r].scriptCount; ++s)
                CheckScript(itsFile.actions[r], s);
        CheckReachability();
        CheckCues();
        return std::move(itsReport);
    }

private:
    // Joins the parts in argument order through a stream, so numbers and strings can be mixed in
    // one message.
    template <typename... Parts>
    static std::string Text(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
    void Error(const std::string& text) { itsReport.errors.push_back(text); }
    void Warn(const std::string& text) { itsReport.warnings.push_back(text); }

    // The table the program would hold once these scripts are loaded.
    bool BuildTable() {
        // The merge reports trouble by throwing an ErrorType. Catching it here turns a load
        // failure into a line of the report instead of ending the tool.
        try {
            if (itsKind == Kind::master) {
                itsActions.Merge(itsFile, nullptr, "the scripts", nullptr);
            } else if (itsKind == Kind::child) {
                // The master goes in as the base and the linted file as the second image, so the
                // checks see the breed's combined table and not the child's records alone.
                itsActions.Merge(*itsMaster, &itsFile, "the master", "the scripts");
            } else {
                // A downloaded file is merged on top of a main table. When it is linted alone,
                // main is an image without actions that borrows the file's neutral count, so that
                // the file's neutrals can still be tested against a range.
                ScriptFileImage main;
                if (itsMaster)
                    main = *itsMaster;
                else
                    main.neutralCount = itsFile.neutralCount;
                itsActions.Merge(main, nullptr, "the master", nullptr);
                itsActions.MergeDownloaded(itsFile, "the scripts");
            }
        } catch (ErrorType error) {
            // The message takes the failing name from XApex's shared error state, so it is put
            // together before Reset is called.
            Error(Text("error ", static_cast<int>(error), " loading ",
                       XApex::theirErrorParamString1,
                       ": a transition joins neutrals that do not exist"));
            XApex::Reset();
            return false;
        }
        return true;
    }

    // Checks numbering against file order. In a child of a 50-action master, ids 3, 50, 51 pass: 3
    // replaces a master action and the other two run on from the end. Ids 50, 52, 53 give two
    // errors, because after the gap 52 is compared with 51 and 53 with 52.
    void CheckIds() {
        const auto masterCount = static_cast<int32_t>(itsMaster ? itsMaster->actions.size() : 0);
        int32_t appended = 0;
        for (size_t r = 0; r < itsFile.actions.size(); ++r) {
            const int32_t id = itsFile.actions[r].id;
            switch (itsKind) {
            case Kind::master:
                if (id != static_cast<int32_t>(r))
                    Error(Text("record ", r, " has id ", id, ": ids must run 0, 1, 2... in order"));
                break;
            case Kind::child:
                // The short circuit matters: appended goes up only for ids at or past the master's
                // end, so replacements between new records do not disturb the expected number.
                if (id >= masterCount && id != masterCount + appended++)
                    Error(Text("record ", r, " has id ", id, ": new ids must run on from ",
                               masterCount, " without gaps"));
                break;
            case Kind::downloaded:
                // New downloaded ids are counted from the start of their range, while lower ids
                // must name an action of the master. Without a master there is no count to compare
                // with, so low ids pass unchecked.
                if (id >= ScriptFile::kFirstDownloadedAction) {
                    if (id != ScriptFile::kFirstDownloadedAction + appended++)
                        Error(Text("record ", r, " has id ", id,
                                   ": downloaded ids must run on "
                                   "from 100000 in file order"));
                } else if (itsMaster && (id < 0 || id >= masterCount)) {
                    Error(Text("record ", r, " has id ", id,
                               ": it neither replaces a main action nor runs on from 100000"));
                }
                break;
            }
        }
    }

    // Records may name the any-neutral as an end, so it is accepted beside the ordinary neutrals.
    bool IsNeutralOrAny(int32_t neutral) const {
        return itsActions.IsOKNeutral(neutral) || neutral == itsActions.GetAnyNeutral();
    }

    // Checks the file's own records, not the merged ones, so problems in an untouched master
    // action are not reported again for its child.
    void CheckRecords() {
        // Left out for a downloaded file, whose main image may be the one BuildTable made with
        // nothing but a neutral count.
        if (itsKind != Kind::downloaded && !itsActions.IsOKNeutral(itsActions.GetDefaultNeutral()))
            Error(
                Text("the default neutral ", itsActions.GetDefaultNeutral(), " is not a neutral"));
        // The from and to pairs already claimed by a transition of this file. Insertion fails for
        // a second 2 to 5, which is how duplicates are found.
        std::set<std::pair<int32_t, int32_t>> transitions;
        for (const ActionRecord& record : itsFile.actions) {
            const std::string name = Text("action ", record.id);
            if (!IsNeutralOrAny(record.fromNeutral) || !IsNeutralOrAny(record.toNeutral))
                Error(Text(name, ": from ", record.fromNeutral, " to ", record.toNeutral,
                           " names a neutral that does not exist"));
            if (record.twoPetRole < 0 || record.twoPetRole > 3)
                Warn(Text(name, ": two-pet role ", record.twoPetRole, " is not 0 to 3"));
            if (record.transition == 0)
                continue;
            // The tests run as one chain, so a transition gets at most one of these warnings. One
            // that joins a neutral to itself, or that is action 0 outside a downloaded file, never
            // enters the set and cannot make a later transition look like a duplicate.
            if (record.fromNeutral == record.toNeutral)
                Warn(Text(name, ": a transition from ", record.fromNeutral,
                          " to itself is never used"));
            else if (record.id == 0 && itsKind != Kind::downloaded)
                Warn(Text(name, ": action 0 cannot be a transition (0 marks an empty cell)"));
            else if (!transitions.insert({record.fromNeutral, record.toNeutral}).second)
                Warn(Text(name, ": a second transition from ", record.fromNeutral, " to ",
                          record.toNeutral, "; the first one is used"));
        }
    }

    // Checks one operand by the kind letter from the verb table. A missing action or a negative
    // frame is an error, an unknown cue, sprite token or callback type just a warning, and letters
    // without a case are accepted as they are.
    void CheckOperand(const std::string& where, char kind, int32_t value) {
        switch (kind) {
        case 'a':
            if (!itsActions.IsOKAction(value))
                Error(Text(where, ": action ", value, " does not exist"));
            break;
        case 'c':
            if (!ScriptWords::CueName(value))
                Warn(Text(where, ": cue ", value, " has no name"));
            break;
        case 'o':
            if (!ScriptWords::SpriteTokenName(value))
                Warn(Text(where, ": sprite token ", value, " is unknown"));
            break;
        case 'l':
            if (!ScriptWords::CallbackName(value))
                Warn(Text(where, ": callback type ", value, " is unknown"));
            break;
        case 's':
            if (value < 0)
                Error(Text(where, ": frame ", value, " is negative"));
            break;
        default:
            break;
        }
    }

    // Walks one script word by word, as frames and verbs with their operands, keeping the loop
    // depth and a count of the places that show a frame.
    void CheckScript(const ActionRecord& record, int index) {
        const std::string where = Text("action ", record.id, " script ", index);
        std::span<const int32_t> script = ScriptFile::FindScript(record, itsFile.words, index);
        // The first and last words frame the script and are not part of what it plays. The script
        // must have at least two words, because size() - 2 is unsigned.
        std::span<const int32_t> body = script.subspan(1, script.size() - 2);
        int loops = 0;
        int frames = 0;
        size_t at = 0;
        while (at < body.size()) {
            const int32_t word = body[at];
            if (ScriptWords::IsFrame(word)) {
                CheckOperand(where, 's', word);
                ++frames;
                ++at;
                continue;
            }
            const ScriptWords::VerbInfo* verb = ScriptWords::FindVerb(word);
            const long next = ScriptWords::SkipVerb(body, at);
            if (!verb) {
                // An unknown word has no known length, so the walk moves on by a single word.
                // Operands that followed it may then be read as words of their own and give
                // further messages.
                Error(Text(where, ": word ", word, " is neither a frame nor a verb"));
                ++at;
                continue;
            }
            if (next < 0) {
                // With operands missing there is no next verb to go to, so the walk ends. The loop
                // and frame totals below are still judged on what was read so far.
                Error(Text(where, ": the operands of ", verb->name, " run past its end"));
                break;
            }
            const std::string_view name = verb->name;
            // In verb position rand2 picks a frame, so it counts as one. As an operand of another
            // verb it is handled further down.
            if (Is(word, EScriptVerb::rand2)) {
                ++frames;
            } else {
                if (name == "startPos" || name == "endPos")
                    Error(Text(where, ": ", name, " inside a script"));
                if (name == "actionStart1" || name == "actionDone0")
                    Warn(Text(where, ": ", name, " is pushed by the engine, not written"));
                // A played action plays its own frames.
                if (name.starts_with("sequence") || name.starts_with("playAction"))
                    ++frames;
                if (name.starts_with("startLoop"))
                    ++loops;
                // The depth is lowered just for endLoop verbs, thanks to the short circuit. After
                // startLoop, endLoop, endLoop it would be -1, so the second end is reported and
                // the depth goes back to 0, letting later loops be matched afresh.
                if (name.starts_with("endLoop") && --loops < 0) {
                    Error(Text(where, ": ", name, " without a loop"));
                    loops = 0;
                }
                size_t operand = at + 1;
                // One kind letter stands for one operand, but a random operand fills three words:
                // rand2 and its two bounds. For kinds "ac" and the words rand2, 5, 9, 3, both 5
                // and 9 are checked as actions and 3 as a cue.
                for (const char* kind = verb->operands; *kind; ++kind) {
                    if (Is(body[operand], EScriptVerb::rand2)) {
                        CheckOperand(where, *kind, body[operand + 1]);
                        CheckOperand(where, *kind, body[operand + 2]);
                        operand += 3;
                    } else {
                        CheckOperand(where, *kind, body[operand++]);
                    }
                }
            }
            at = static_cast<size_t>(next);
        }
        if (loops > 0)
            Error(Text(where, ": ", loops, " loop(s) not closed"));
        if (frames == 0)
            Warn(Text(where, ": plays no frame"));
    }

    // Collects the neutrals that the merged table's actions start from or end on and asks for a
    // chain between each ordered pair. Three such neutrals mean six searches, since a way from 2
    // to 5 says nothing about the way back.
    void CheckReachability() {
        std::set<int32_t> used;
        auto use = [&](int32_t neutral) {
            // The any-neutral and the default neutral are left out, so no chain to or from them is
            // demanded. Numbers that are not neutrals are dropped too, as CheckRecords reports
            // those of the file.
            if (itsActions.IsOKNeutral(neutral) && neutral != itsActions.GetAnyNeutral() &&
                neutral != itsActions.GetDefaultNeutral())
                used.insert(neutral);
        };
        auto visit = [&](int32_t action) {
            const ActionRecord* record = itsActions.GetAction(action);
            use(record->fromNeutral);
            use(record->toNeutral);
        };
        for (int32_t a = 0; a < itsActions.GetActionCount(); ++a)
            visit(a);
        // Downloaded actions have their own id range and count, so the loop over the main actions
        // does not reach them.
        for (int32_t a = 0; a < itsActions.GetDownloadedCount(); ++a)
            visit(ScriptFile::kFirstDownloadedAction + a);

        int gaps = 0;
        TransitionTable::Chain chain;
        for (int32_t from : used)
            for (int32_t to : used) {
                if (from == to ||
                    itsActions.GetTransitions().BuildTransition(chain, from, to, itsActions))
                    continue;
                if (++gaps <= kMaxListedGaps)
                    Error(Text("no chain of up to 5 transitions from neutral ", from, " to ", to));
            }
        if (gaps > kMaxListedGaps)
            Error(Text(gaps - kMaxListedGaps, " more neutral pairs without a transition chain"));
    }

    // Whether every script of action raises cue, itself or through the actions it plays.
    bool ScriptRaises(int32_t action, int index, int cue, std::set<int32_t>& visiting) {
        // Here the whole script is walked, framing words included, so the index starts at 1 and
        // stops before the last word.
        std::span<const int32_t> script = itsActions.GetScript(action, index);
        for (size_t at = 1; at + 1 < script.size();) {
            const int32_t word = script[at];
            // The cue is the operand's remainder by 32, so an operand of 37 raises cue 5.
            if (Is(word, EScriptVerb::cueCode1) && at + 1 < script.size() &&
                script[at + 1] % 32 == cue)
                return true;
            const bool plays = Is(word, EScriptVerb::playAction2) ||
                               Is(word, EScriptVerb::playActionRecall2) ||
                               Is(word, EScriptVerb::playActionStore2);
            // A played action helps only if all its scripts raise the cue, as it is not known here
            // which of them will play. If it does not, the walk goes on through the rest of this
            // script.
            if (plays && at + 2 < script.size() && ActionRaises(script[at + 1], cue, visiting))
                return true;
            const long next = ScriptWords::SkipVerb(script, at);
            if (next < 0)
                break;
            at = static_cast<size_t>(next);
        }
        return false;
    }

    // Calls ScriptRaises for the action's scripts, which may call back here for the actions they
    // play. The visiting set holds the actions on the current path, so a cycle such as 7 playing 9
    // playing 7 ends with false instead of recursing without end.
    bool ActionRaises(int32_t action, int cue, std::set<int32_t>& visiting) {
        const ActionRecord* record = itsActions.GetAction(action);
        if (!record || !visiting.insert(action).second)
            return false;
        bool all = true;
        for (int s = 0; s < record->scriptCount && all; ++s)
            all = ScriptRaises(action, s, cue, visiting);
        // Taken off the path again so that another branch can ask about the same action and get a
        // full answer.
        visiting.erase(action);
        return all;
    }

    void CheckCues() {
        for (const CueRequirement& need : itsCues) {
            const ActionRecord* record = itsActions.GetAction(need.action);
            if (!record) {
                Error(Text("cue list: action ", need.action, " does not exist"));
                continue;
            }
            for (int s = 0; s < record->scriptCount; ++s) {
                // The set starts with the required action itself, because ScriptRaises is called
                // directly and does not enter it. A script that plays its own action thus gains
                // nothing from that.
                std::set<int32_t> visiting{need.action};
                if (!ScriptRaises(need.action, s, need.cue, visiting))
                    Error(Text("action ", need.action, " script ", s, " does not raise cue ",
                               ScriptWords::CueName(need.cue)));
            }
        }
    }

    const ScriptFileImage& itsFile;
    const ScriptFileImage* itsMaster;
    const std::vector<CueRequirement>& itsCues;
    Kind itsKind;
    ScriptActions itsActions;
    LintReport itsReport;
};

} // namespace

// Reads one requirement a line. Blank and comment lines are skipped but still counted, so the
// number in an error matches the text.
std::vector<CueRequirement> ParseCues(const std::string& text) {
    std::vector<CueRequirement> cues;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string action;
        std::string cue;
        std::string extra;
        if (!(words >> action))
            continue;
        int cueNumber = -1;
        if (words >> cue) {
            cueNumber = ScriptWords::CueFromName(cue);
            // A name is tried first, then a number of one or two digits. The length limit keeps
            // stoi within range, and a number at or above kCueCount becomes -1, the same mark as a
            // missing or unknown cue.
            if (cueNumber < 0 && !cue.empty() && cue.size() <= 2 &&
                std::all_of(cue.begin(), cue.end(), [](char c) { return std::isdigit(c); }))
                cueNumber = std::stoi(cue) < ScriptWords::kCueCount ? std::stoi(cue) : -1;
        }
        char* end = nullptr;
        const long id = std::strtol(action.c_str(), &end, 10);
        // The action must be a number to its last character, so "12x" is refused, as is a third
        // word on the line.
        if (*end != '\0' || cueNumber < 0 || (words >> extra))
            throw SourceError("line " + std::to_string(number) +
                              ": expected \"<action> <cue>\" with a cue of the list");
        cues.push_back({static_cast<int32_t>(id), cueNumber});
    }
    return cues;
}

LintReport Lint(const ScriptFileImage& file, const ScriptFileImage* master,
                const std::vector<CueRequirement>& cues) {
    return Linter(file, master, cues).Run();
}

} // namespace scriptasm
