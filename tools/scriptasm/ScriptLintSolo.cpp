/*
 * Checks a species' solo actions against a needs list, without playing them. ParseNeeds reads the
 * list, ReadFrameSet and FactsOf turn the frame files into two lookup functions, and LintSolo
 * brings these together with the scripts. SoloLinter merges the file as a master, expands scripts
 * into the frames they would show, and compares the first and last of those with the poses of the
 * neutrals at either end. What cannot be known beforehand becomes frame -1, which the pose checks
 * let pass. Only families listed as landed are checked, with family 1 also switching on the checks
 * of neutrals and transitions.
 */
#include "tools/scriptasm/ScriptLintSolo.h"

#include "creature/ScriptActions.h"
#include "creature/ScriptVerbs.h"
#include "engine/XApex.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace scriptasm {
namespace {

using ScriptWords::Is;

// A script opens on its from-neutral's pose (the engine poses that frame to align it) and
// may end a frame's step from its to-neutral's (a loop played to its last but one frame;
// the motion generator allows 22 units a step).
constexpr double kOpeningSlack = 2.0;
// Far wider than the opening slack, so a last frame 15 units from the to-neutral's pose passes,
// while a first frame that far from the from-neutral's pose is an error.
constexpr double kEndingSlack = 22.0;

// Doubles come out with the stream's default six significant digits, so a gap just over the slack,
// such as 2.0000001, prints as 2.
template <typename... Parts>
std::string Text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// The frames a script shows, in order, as far as they can be known without playing it:
// sequences expanded, a counted loop repeated, a loop by chance or callback taken once and
// a random frame as -1. Whether it carries alignBallToPtGo0 comes with it.
struct Played {
    std::vector<int32_t> frames;
    bool aligns = false;
};

// Walks the body once and appends frames as it goes. The facts are needed for the sequences that
// run to the end or start of a run, whose length is not in the script.
Played Expand(std::span<const int32_t> body, const FrameFacts& facts) {
    Played out;
    // A stack, so that nested loops close from the inside out. An inner loop's repeats are already
    // in the list when the outer one is copied, which makes the counts multiply: 2 inside 3 gives
    // 6 passes.
    std::vector<std::pair<size_t, int>> loops; // where each open loop's frames start, count
    for (size_t at = 0; at < body.size();) {
        const int32_t word = body[at];
        if (ScriptWords::IsFrame(word)) {
            out.frames.push_back(word);
            ++at;
            continue;
        }
        const long next = ScriptWords::SkipVerb(body, at);
        // Operands that run past the end stop the expansion, and the frames found so far are
        // returned.
        if (next < 0)
            break;
        if (Is(word, EScriptVerb::rand2)) {
            out.frames.push_back(-1);
        } else if (Is(word, EScriptVerb::alignBallToPtGo0)) {
            out.aligns = true;
        } else if (Is(word, EScriptVerb::sequence2) && at + 2 < body.size()) {
            const int32_t a = body[at + 1], b = body[at + 2];
            // Both ends are included and the step follows their order, so 7 to 4 gives 7, 6, 5, 4
            // and equal ends give one frame. The size limit stops the list from growing without
            // bound on a huge range.
            for (int32_t f = a;; f += b < a ? -1 : 1) {
                out.frames.push_back(f);
                if (f == b || out.frames.size() > 100000)
                    break;
            }
        } else if ((Is(word, EScriptVerb::sequenceToEnd1) ||
                    Is(word, EScriptVerb::sequenceToStart1)) &&
                   at + 1 < body.size()) {
            const bool forward = Is(word, EScriptVerb::sequenceToEnd1);
            // Follows the frame set's run marks from the given frame and includes the marked one.
            // In a run of 20 to 23, going to the end from 21 gives 21, 22, 23, and going to the
            // start from 22 gives 22, 21, 20. A frame outside the set ends the walk without being
            // added.
            for (int32_t f = body[at + 1];; f += forward ? 1 : -1) {
                const int flags = facts.flags(f);
                if (flags < 0)
                    break;
                out.frames.push_back(f);
                if (flags & (forward ? 2 : 1))
                    break;
            }
        } else if (Is(word, EScriptVerb::playAction2) || Is(word, EScriptVerb::playActionRecall2) ||
                   Is(word, EScriptVerb::playActionStore2)) {
            // The played action is not expanded: it stands as a single unknown frame, and so
            // counts as one in the frame total.
            out.frames.push_back(-1);
        } else if (Is(word, EScriptVerb::startLoop1) && at + 1 < body.size()) {
            // Stores where the loop's frames begin, to be copied when it closes. A count of zero
            // or less is taken as one pass. This case comes before the general startLoop test,
            // which knows no count.
            loops.push_back({out.frames.size(), std::max(1, body[at + 1])});
        } else if (ScriptWords::FindVerb(word) &&
                   std::string_view(ScriptWords::FindVerb(word)->name).starts_with("startLoop")) {
            loops.push_back({out.frames.size(), 1});
        } else if ((Is(word, EScriptVerb::endLoop0) || Is(word, EScriptVerb::endLoopAlign0)) &&
                   !loops.empty()) {
            const auto [start, count] = loops.back();
            loops.pop_back();
            // The loop's frames are already in the list once, so count - 1 copies follow: frames
            // 10, 11 with a count of 3 end up as six entries. They are copied out first because
            // inserting into a vector from its own range is not allowed.
            const std::vector<int32_t> once(out.frames.begin() + static_cast<long>(start),
                                            out.frames.end());
            for (int i = 1; i < count; ++i)
                out.frames.insert(out.frames.end(), once.begin(), once.end());
        }
        at = static_cast<size_t>(next);
    }
    return out;
}

// Keeps references to the scripts, the needs and the facts, so these must outlive it. Run moves
// the report out and is meant to be called once.
class SoloLinter {
public:
    SoloLinter(const ScriptFileImage& file, const SoloNeeds& needs, const FrameFacts& facts)
        : itsFile(file), itsNeeds(needs), itsFacts(facts) {}

    LintReport Run() {
        try {
            // Loaded as a master with no child, so ids and neutrals are those of this file alone.
            // A merge error ends the run, as the checks below look up their actions in the merged
            // table.
            itsActions.Merge(itsFile, nullptr, "the scripts", nullptr);
        } catch (ErrorType error) {
            itsReport.errors.push_back(Text("error ", static_cast<int>(error), " loading ",
                                            XApex::theirErrorParamString1));
            // Called after the message has been built from XApex's shared error text.
            XApex::Reset();
            return std::move(itsReport);
        }
        // Actions of families that have not landed are passed over without a message, so a list
        // can name work that is still to come.
        for (const auto& action : itsNeeds.actions)
            if (itsNeeds.landed.count(action.family))
                CheckAction(action);
        if (itsNeeds.landed.count(1))
            CheckNeutralsAndTransitions();
        return std::move(itsReport);
    }

private:
    void Error(const std::string& text) { itsReport.errors.push_back(text); }

    // Cuts off the framing first and last words before expanding. The action and index must exist,
    // which the callers ensure by looping over the record's own script count.
    Played Script(int32_t action, int index) const {
        std::span<const int32_t> script = itsActions.GetScript(action, index);
        return Expand(script.subspan(1, script.size() - 2), itsFacts);
    }

    // Whether frame shows the neutral's pose (within slack); true when it can't be known.
    bool Shows(int32_t frame, int32_t neutral, double slack, double& gap) const {
        // Passes without touching gap when the frame is unknown, the neutral has no listed pose,
        // the neutral is the any-neutral, or the frame is not in the set. Whenever the answer is
        // false, gap has just been measured, so the callers' messages show a real distance.
        const auto pose = itsNeeds.neutralFrames.find(neutral);
        if (frame < 0 || pose == itsNeeds.neutralFrames.end() ||
            neutral == itsActions.GetAnyNeutral() || itsFacts.flags(frame) < 0)
            return true;
        gap = itsFacts.gap(pose->second, frame);
        return gap <= slack;
    }

    // Tests one listed action from the outside in: that it exists, that it is made, then its
    // scripts one by one. The first two return early, since a missing action has no scripts and a
    // placeholder's frames would just add noise.
    void CheckAction(const SoloNeeds::Action& need) {
        const std::string name = Text("action ", need.id, " (family ", need.family, ")");
        const ActionRecord* record = itsActions.GetAction(need.id);
        if (!record) {
            Error(Text(name, " does not exist"));
            return;
        }
        if (!itsNeeds.made.count(need.id)) {
            Error(Text(name, " is still a placeholder"));
            return;
        }
        for (int s = 0; s < record->scriptCount; ++s) {
            const std::string where = Text(name, " script ", s);
            const Played played = Script(need.id, s);
            if (need.align && !played.aligns)
                Error(Text(where, " lacks alignBallToPtGo0"));
            if (need.noalign && played.aligns)
                Error(Text(where, " must not carry alignBallToPtGo0"));
            // The count is taken after expansion, so loops and sequences count in full: a sequence
            // from 5 to 8 inside a loop of 2 makes 8 frames. A need of 0 turns the comparison off.
            const int count = static_cast<int>(played.frames.size());
            if (need.frames && count != need.frames)
                Error(Text(where, " plays ", count, " frames, not ", need.frames));
            // Must come before the pose checks, because front and back need at least one frame.
            if (played.frames.empty()) {
                Error(Text(where, " plays no frame"));
                continue;
            }
            // Layers are held to the alignment and frame count checks above but not to the neutral
            // poses.
            if (need.layer)
                continue;
            // A dock pose is only ever posed, wherever the pet stands.
            if (need.pose)
                continue;
            double gap = 0;
            if (!Shows(played.frames.front(), record->fromNeutral, kOpeningSlack, gap))
                Error(Text(where, " opens ", gap, " units away from neutral ", record->fromNeutral,
                           "'s pose"));
            if (!Shows(played.frames.back(), record->toNeutral, kEndingSlack, gap))
                Error(Text(where, " ends ", gap, " units away from neutral ", record->toNeutral,
                           "'s pose"));
        }
    }

    void CheckNeutralsAndTransitions() {
        // The neutral to frame map turned round. Insertion fails when a frame is taken and hands
        // back the earlier entry, so if neutrals 3 and 8 both use frame 120 the message names
        // both.
        std::map<int32_t, int32_t> byFrame;
        for (const auto& [neutral, frame] : itsNeeds.neutralFrames) {
            auto [at, added] = byFrame.insert({frame, neutral});
            if (!added)
                Error(Text("neutrals ", at->second, " and ", neutral,
                           " share one pose: each needs its own"));
        }
        const int32_t fallback = itsActions.GetDefaultNeutral();
        // Goes through the whole table, not the needs list, so a transition is checked even if no
        // line asks for it.
        for (int32_t id = 0; id < itsActions.GetActionCount(); ++id) {
            const ActionRecord* record = itsActions.GetAction(id);
            if (!record || record->transition == 0)
                continue;
            const std::string name =
                Text("transition ", id, " (", record->fromNeutral, " to ", record->toNeutral, ")");
            if (!itsNeeds.made.count(id))
                Error(Text(name, " is still a placeholder"));
            // Either end on the default neutral is an error, whatever the scripts show.
            if (record->fromNeutral == fallback || record->toNeutral == fallback)
                Error(Text(name, " joins the default neutral"));
            for (int s = 0; s < record->scriptCount; ++s) {
                const Played played = Script(id, s);
                // Here the demand for alignment comes from the neutral the transition leads into,
                // not from flags on an action's line.
                if (itsNeeds.alignedInto.count(record->toNeutral) && !played.aligns)
                    Error(Text(name, " script ", s, " lacks alignBallToPtGo0"));
                double gap = 0;
                if (!played.frames.empty() &&
                    !Shows(played.frames.front(), record->fromNeutral, kOpeningSlack, gap))
                    Error(Text(name, " script ", s, " opens ", gap, " units away from its pose"));
                if (!played.frames.empty() &&
                    !Shows(played.frames.back(), record->toNeutral, kEndingSlack, gap))
                    Error(Text(name, " script ", s, " ends ", gap, " units away from its pose"));
            }
        }
    }

    const ScriptFileImage& itsFile;
    const SoloNeeds& itsNeeds;
    const FrameFacts& itsFacts;
    ScriptActions itsActions;
    LintReport itsReport;
};

} // namespace

// The first word of a line picks its meaning: a keyword starts a list or a pose, and any other
// word must be an action id. "12 3 align frames=24" asks that action 12 of family 3 be aligned and
// play 24 frames.
SoloNeeds ParseNeeds(const std::string& text) {
    SoloNeeds needs;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first))
            continue;
        // Always throws, so the code after a call to it runs only for good input. The line number
        // counts blank and comment lines too.
        auto bad = [&](const std::string& why) {
            throw SourceError("line " + std::to_string(number) + ": " + why);
        };
        auto number32 = [&](const std::string& word) {
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 10);
            // The whole word must be a number: strtol stops at the first other character, so "12x"
            // leaves end short of the terminator.
            if (word.empty() || *end)
                bad("expected a number, not " + word);
            return static_cast<int32_t>(value);
        };
        std::string word;
        if (first == "landed") {
            while (words >> word)
                needs.landed.insert(number32(word));
        } else if (first == "aligned-into") {
            while (words >> word)
                needs.alignedInto.insert(number32(word));
        } else if (first == "neutral") {
            std::string neutral, frame;
            if (!(words >> neutral >> frame))
                bad("neutral needs NEUTRAL FRAME");
            // A second line for the same neutral replaces the frame given by the first.
            needs.neutralFrames[number32(neutral)] = number32(frame);
        } else if (first == "made") {
            while (words >> word)
                needs.made.insert(number32(word));
        } else if (first == "placeholder") {
            while (words >> word)
                needs.placeholders.insert(number32(word));
        } else {
            SoloNeeds::Action action;
            action.id = number32(first);
            if (!(words >> word))
                bad("an action needs its family");
            action.family = number32(word);
            // Flags may come in any order after the family. An unknown one is refused, so a
            // misspelt flag cannot silently drop a check. "frames=" with nothing after it fails
            // too, as number32 rejects an empty word.
            while (words >> word) {
                if (word == "align")
                    action.align = true;
                else if (word == "noalign")
                    action.noalign = true;
                else if (word == "pose")
                    action.pose = true;
                else if (word == "layer")
                    action.layer = true;
                else if (word == "step")
                    action.step = true;
                else if (word == "back")
                    action.back = true;
                else if (word.starts_with("frames="))
                    action.frames = number32(word.substr(7));
                else
                    bad("unknown flag " + word);
            }
            needs.actions.push_back(action);
        }
    }
    return needs;
}

// Lays the groups end to end, so a frame number less startFrame is an index into one list. With
// startFrame 100 and groups of 10 and 5 frames, frame 112 has index 12 and is the third of the
// second group.
FrameFacts FactsOf(const FrameSetImage& set) {
    // Shared because both returned functions keep a copy of find. The frames thus live as long as
    // either function does, and the image passed in may go away.
    auto frames = std::make_shared<std::vector<FrameImage>>();
    for (const auto& group : set.groups)
        frames->insert(frames->end(), group.begin(), group.end());
    const int32_t start = set.startFrame;
    auto find = [frames, start](int32_t frame) -> const FrameImage* {
        // Widened before subtracting, so an extreme frame number cannot overflow, and a frame
        // before the start gives a negative index that the next line turns into null.
        const int64_t i = static_cast<int64_t>(frame) - start;
        return i >= 0 && i < static_cast<int64_t>(frames->size())
                   ? &(*frames)[static_cast<size_t>(i)]
                   : nullptr;
    };
    FrameFacts facts;
    facts.flags = [find](int32_t frame) {
        const FrameImage* f = find(frame);
        return f ? static_cast<int>(f->flags) : -1;
    };
    facts.gap = [find](int32_t a, int32_t b) {
        const FrameImage* fa = find(a);
        const FrameImage* fb = find(b);
        // Frames that are missing or differ in their number of spheres cannot be compared. They
        // give 0, which Shows takes as a match.
        if (!fa || !fb || fa->spheres.empty() || fb->spheres.size() != fa->spheres.size())
            return 0.0;
        const auto& a0 = fa->spheres.front();
        const auto& b0 = fb->spheres.front();
        double most = 0;
        for (size_t s = 0; s < fa->spheres.size(); ++s) {
            // Positions are taken relative to sphere 0 of their own frame, so moving the whole
            // body costs nothing. If sphere 0 moves 10 along x and another sphere 13, that sphere
            // counts as 3 apart. The result is the largest such distance, not a sum.
            const double dx = (fa->spheres[s].x - a0.x) - (fb->spheres[s].x - b0.x);
            const double dy = (fa->spheres[s].y - a0.y) - (fb->spheres[s].y - b0.y);
            const double dz = (fa->spheres[s].z - a0.z) - (fb->spheres[s].z - b0.z);
            most = std::max(most, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        return most;
    };
    return facts;
}

// The header is checked before any group is read, because its group count says how many files to
// open.
FrameSetImage ReadFrameSet(const std::string& headerPath) {
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            XTHROW(ErrFileNotFound, path);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<unsigned char> header = read(headerPath);
    const FrameHeaderInfo info = BallFrameFile::CheckHeader(header, headerPath.c_str());
    // Drops the four characters of the extension, so the path must be at least that long. For
    // "cat.bhd" with two groups the files read are "cat0.bdt" and "cat1.bdt".
    const std::string base = headerPath.substr(0, headerPath.size() - 4);
    std::vector<std::vector<unsigned char>> groups;
    for (int g = 0; g < info.groupCount; ++g)
        groups.push_back(read(base + std::to_string(g) + ".bdt"));
    return BallFrameFile::ReadSet(header, groups, headerPath.c_str());
}

// The linter lives just for this call, so holding references to the arguments is enough. Both
// functions in frames must be set, as they are called without a test.
LintReport LintSolo(const ScriptFileImage& file, const SoloNeeds& needs, const FrameFacts& frames) {
    return SoloLinter(file, needs, frames).Run();
}

} // namespace scriptasm
