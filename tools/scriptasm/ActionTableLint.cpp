/*
 * Checks a table that maps UAction numbers to a species' actions against the master scripts and a
 * list of how each UAction is used. ParseUActionUses reads that list, whose entry n stands for
 * UAction n, and both checks need it to be exactly UActionTable::kSize long. LintActionTable hands
 * its work to a TableLinter, which merges the scripts, parses the table, then checks the entries
 * and the fallback. LintCoverage loads the same data itself and sorts whatever lacks a made action
 * into gaps and allowed cases. An ErrorType thrown on the way becomes an entry in the result.
 */
#include "tools/scriptasm/ActionTableLint.h"

#include "creature/ScriptActions.h"
#include "creature/ScriptVerbs.h"
#include "engine/XApex.h"
#include "pet/UActionTable.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace scriptasm {
namespace {

using How = UActionUse::How;

// Builds a message by streaming the parts one after the other, so numbers and strings mix without
// conversions at the call.
template <typename... Parts>
std::string Text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Verbs that reach beyond the body's own pose: cues the states act on, aligning to a point,
// throwing, holding or swinging from a sprite, talking with another pet, and playing other
// actions. The fallback plays in any state, so it uses none of them.
constexpr std::string_view kBehaviourVerbs[] = {
    "cueCode1",
    "throwMe0",
    "alignBallToPtSetup3",
    "alignBallToPtGo0",
    "alignBallToPtStop0",
    "alignFudgeBallToPtSetup2",
    "targetSprite4",
    "enableSwing1",
    "glueScripts0",
    "glueScriptsBall1",
    "doneTalking0",
    "doneTalking1",
    "startListening0",
    "startLoopDialogSynch0",
    "startLoopListen0",
    "playAction2",
    "playActionRecall2",
    "playActionStore2",
    "playLayeredAction3",
    "playLayeredAction4",
    "playLayeredActionCallback5",
    "playLayeredActionCallback6",
    "playTransitionToAction1",
};

// Compares whole names, digit included, so forms such as playLayeredAction3 and playLayeredAction4
// each need their own entry in the list.
bool IsBehaviourVerb(std::string_view name) {
    for (std::string_view verb : kBehaviourVerbs)
        if (verb == name)
            return true;
    return false;
}

// Good for one Run, which moves the report out. Checks add to itsReport and carry on, so one run
// can show several errors; only a list or table that can't be used at all ends it early.
class TableLinter {
public:
    TableLinter(const ScriptFileImage& master, const std::vector<UActionUse>& uses, Species species)
        : itsUses(uses), itsSpecies(species) {
        // Merge can throw an ErrorType, which is why LintActionTable constructs the linter inside
        // its try block.
        itsActions.Merge(master, nullptr, "the scripts", nullptr);
    }

    LintReport Run(const std::string& text) {
        // Comes first because CheckEntry indexes the list with each number up to kSize.
        if (itsUses.size() != UActionTable::kSize) {
            itsReport.errors.push_back(Text("the list of pushed UActions has ", itsUses.size(),
                                            " lines where ", UActionTable::kSize, " are due"));
            return std::move(itsReport);
        }
        std::string why;
        std::optional<UActionTable> table = UActionTable::TryParse(
            std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), itsActions,
            &why);
        // Without a table there are no entries to check, so the parser's reason is the only error
        // reported.
        if (!table) {
            itsReport.errors.push_back("the table does not load: " + why);
            return std::move(itsReport);
        }
        for (int u = 0; u < UActionTable::kSize; ++u)
            CheckEntry(u, (*table)[u]);
        CheckFallback();
        return std::move(itsReport);
    }

private:
    const char* SpeciesName() const { return itsSpecies == Species::cat ? "cats" : "dogs"; }

    // True only for a UAction that the code pushes for the species being checked. One marked
    // stored for cats gives false in a run for dogs.
    bool PushedHere(const UActionUse& use) const {
        const bool pushed = use.how == How::stored || use.how == How::layered;
        return pushed && (itsSpecies == Species::cat ? use.cat : use.dog);
    }

    // Sorts the entry by its use: one that must stay empty, one that is empty, and one that maps
    // to an action. Only the last goes on to the checks of the action itself.
    void CheckEntry(int u, int32_t action) {
        const UActionUse& use = itsUses[static_cast<size_t>(u)];
        const std::string name = Text("UAction ", u);
        // For these uses any mapping is the error, so an empty entry is right and nothing more is
        // checked.
        if (use.how == How::none || use.how == How::breed) {
            if (action != UActionTable::kNone)
                itsReport.errors.push_back(Text(name, " maps to ", action, ", but it must stay -1",
                                                use.how == How::breed ? " (breeds map it)" : ""));
            return;
        }
        if (action == UActionTable::kNone) {
            // An empty entry is wrong only if this species gets the UAction pushed. For an unused
            // one, or one pushed just for the other species, it passes.
            if (PushedHere(use))
                itsReport.errors.push_back(
                    Text(name, " is pushed for ", SpeciesName(), " but maps to nothing"));
            return;
        }
        const ActionRecord* record = itsActions.GetAction(action);
        if (itsActions.IsTransitionAction(action))
            itsReport.errors.push_back(
                Text(name, " maps to ", action, ", a transition, which only the engine pushes"));
        const int32_t any = itsActions.GetAnyNeutral();
        // A layered action has to both start and end at the any-neutral code; one end alone is not
        // enough.
        if (use.how == How::layered && (record->fromNeutral != any || record->toNeutral != any))
            itsReport.errors.push_back(Text(name, " is layered, but action ", action, " goes from ",
                                            record->fromNeutral, " to ", record->toNeutral,
                                            " instead of the any-neutral code ", any));
    }

    // Checks the one action that the table class names as this species' fallback. It has to exist,
    // be no transition, stay out of two-pet scripts, keep to poses and be reachable from the other
    // neutrals.
    void CheckFallback() {
        const int32_t fallback =
            itsSpecies == Species::cat ? UActionTable::kCatFallback : UActionTable::kDogFallback;
        const std::string name = Text("the fallback action ", fallback);
        const ActionRecord* record = itsActions.GetAction(fallback);
        // The checks below read the record, so a missing action ends here with a single error.
        if (!record) {
            itsReport.errors.push_back(name + " does not exist");
            return;
        }
        if (itsActions.IsTransitionAction(fallback))
            itsReport.errors.push_back(name + " is a transition");
        // Role 3 together with -1 dialog elements is what passes as taking no part in a two-pet
        // script; a different value in either one is reported.
        if (record->twoPetRole != 3 || record->dialogElements != -1)
            itsReport.errors.push_back(name + " takes part in a two-pet script");
        for (int s = 0; s < record->scriptCount; ++s)
            CheckHarmlessScript(name, fallback, s);
        CheckReachedFromEveryNeutral(name, record->fromNeutral);
    }

    // Walks the script word by word and reports each verb from kBehaviourVerbs, so a script with
    // two of them gives two errors.
    void CheckHarmlessScript(const std::string& name, int32_t action, int index) {
        std::span<const int32_t> script = itsActions.GetScript(action, index);
        // The first and last words are left out of the walk. Writing at + 1 < size instead of at <
        // size - 1 keeps an empty script from wrapping the unsigned size round.
        for (size_t at = 1; at + 1 < script.size();) {
            // A frame is a single word, while a verb brings its arguments along and has to be
            // stepped over with SkipVerb. Otherwise an argument could be read as a verb.
            if (ScriptWords::IsFrame(script[at])) {
                ++at;
                continue;
            }
            const ScriptWords::VerbInfo* verb = ScriptWords::FindVerb(script[at]);
            const long next = ScriptWords::SkipVerb(script, at);
            if (!verb || next < 0)
                break; // the script lint reports words it can't read
            if (IsBehaviourVerb(verb->name))
                itsReport.errors.push_back(
                    Text(name, " script ", index, ": ", verb->name, " is more than a pose"));
            at = static_cast<size_t>(next);
        }
    }

    // Gathers the neutrals that the actions really use and asks for a chain of transitions from
    // each to the fallback's starting neutral.
    void CheckReachedFromEveryNeutral(const std::string& name, int32_t from) {
        const int32_t any = itsActions.GetAnyNeutral();
        // A fallback that starts at the any-neutral code needs no transition.
        if (from == any)
            return;
        // A set, so a neutral shared by many actions is tried and reported once.
        std::set<int32_t> used;
        for (int32_t a = 0; a < itsActions.GetActionCount(); ++a) {
            const ActionRecord* record = itsActions.GetAction(a);
            // Both ends count, since a pet can be left in the neutral where an action stops as
            // well as in the one where it starts.
            for (int32_t n : {record->fromNeutral, record->toNeutral})
                if (itsActions.IsOKNeutral(n) && n != any && n != itsActions.GetDefaultNeutral())
                    used.insert(n);
        }
        // Only the result of BuildTransition matters here; the chain is scratch space shared by
        // the calls.
        TransitionTable::Chain chain;
        for (int32_t n : used)
            if (n != from &&
                !itsActions.GetTransitions().BuildTransition(chain, n, from, itsActions))
                itsReport.errors.push_back(
                    Text(name, " can't be reached from neutral ", n, " in up to 5 transitions"));
    }

    // Held by reference, so the caller's list has to outlive the linter.
    const std::vector<UActionUse>& itsUses;
    Species itsSpecies;
    ScriptActions itsActions;
    LintReport itsReport;
};

} // namespace

// Reads one UAction per line as number, use and species, for example "0 stored both" or "1 unused
// -". Text after # and blank lines are skipped. Any other line throws a SourceError that names the
// line and the number due there.
std::vector<UActionUse> ParseUActionUses(const std::string& text) {
    std::vector<UActionUse> uses;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a # find returns npos, and substr then takes the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string id;
        // A blank line adds no entry but still counts in number, so messages keep to the lines of
        // the text.
        if (!(words >> id))
            continue;
        std::string how;
        std::string species;
        std::string extra;
        UActionUse use;
        // Exactly three words: the line fails if use or species is missing, or if a fourth word
        // can be read.
        const bool read = static_cast<bool>(words >> how >> species) && !(words >> extra);
        bool known = true;
        if (how == "stored")
            use.how = How::stored;
        else if (how == "layered")
            use.how = How::layered;
        else if (how == "unused")
            use.how = How::unused;
        else if (how == "none")
            use.how = How::none;
        else if (how == "breed")
            use.how = How::breed;
        else
            known = false;
        const bool pushed = use.how == How::stored || use.how == How::layered;
        use.cat = species == "cat" || species == "both";
        use.dog = species == "dog" || species == "both";
        // A pushed use has to name a species, and the others have to carry "-", so "unused cat" is
        // refused.
        const bool speciesOK = pushed ? use.cat || use.dog : species == "-";
        // The number must equal the count of entries so far, which catches gaps, repeats and wrong
        // order and makes uses[n] stand for UAction n. It is compared as text, so "03" fails where
        // 3 is due. A list that merely ends early passes here; the checks test its length.
        if (!read || !known || !speciesOK || id != std::to_string(uses.size()))
            throw SourceError("line " + std::to_string(number) + ": expected \"" +
                              std::to_string(uses.size()) +
                              " <stored|layered|unused|none|breed> <cat|dog|both|->\"");
        uses.push_back(use);
    }
    return uses;
}

LintReport LintActionTable(const std::string& table, const ScriptFileImage& master,
                           const std::vector<UActionUse>& uses, Species species) {
    // The try covers the constructor as well as Run. After an ErrorType the linter's own report is
    // gone, so a new one with just the load error is returned, and XApex is reset before the
    // caller goes on.
    try {
        return TableLinter(master, uses, species).Run(table);
    } catch (ErrorType error) {
        LintReport report;
        report.errors.push_back(Text("error ", static_cast<int>(error), " loading the scripts"));
        XApex::Reset();
        return report;
    }
}

// Placeholders that may remain though no UAction leads to them, each with its reason. LintCoverage
// looks here only after finding no UAction for an action, so an entry can't excuse one that the
// table maps to. The -1 stands where a UAction number would go.
std::vector<Unanimated> AllowedPlaceholders(Species species) {
    // Breeds push these by their own numbers (or map their signature to them); each breed's
    // child script makes its own, as the built breeds make their signatures.
    if (species == Species::dog)
        return {
            {188, -1,
             "the Sheepdog's sleepwalking step: only that breed pushes it, and its own script "
             "makes it"},
            {341, -1,
             "coughing up fur is UAction 341 (a cat's act), which the code pushes through the "
             "table; nothing pushes dog action 341 by number"},
            {363, -1,
             "the Ruruzu's signature: only that breed's table maps to it, and its own script "
             "makes it"},
            {1354, -1,
             "the Sheepdog's longer sleepwalking stride: only that breed pushes it, and its own "
             "script makes it"},
        };
    return {
        {1028, -1,
         "the Tabby's signature: only that breed's table maps to it, and its own script makes "
         "it"},
        {1411, -1,
         "the Silkmane's overlay while it rolls: only that breed pushes it, and its own script "
         "makes it"},
    };
}

// Works in two passes. The first goes through the UActions and notes which lead to each action;
// the second goes through the placeholders not yet made and uses those notes. What the code needs
// but lacks becomes a gap, and what may stay as it is goes to allowed with a reason.
Coverage LintCoverage(const std::string& text, const ScriptFileImage& master,
                      const std::vector<UActionUse>& uses, Species species,
                      const Animated& animated) {
    Coverage coverage;
    const char* here = species == Species::cat ? "cats" : "dogs";
    const char* other = species == Species::cat ? "dogs" : "cats";
    // Declared outside the try block because the passes below need the table after the scripts
    // have gone out of scope.
    std::optional<UActionTable> table;
    try {
        ScriptActions actions;
        actions.Merge(master, nullptr, "the scripts", nullptr);
        std::string why;
        table = UActionTable::TryParse(
            std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), actions,
            &why);
        if (!table)
            coverage.gaps.push_back({-1, "the table does not load: " + why});
    } catch (ErrorType error) {
        coverage.gaps.push_back(
            {-1, Text("error ", static_cast<int>(error), " loading the scripts")});
        XApex::Reset();
    }
    // A table that failed to load has its gap already, so only a list of the wrong length adds one
    // here. Either way the passes below can't run.
    if (!table || uses.size() != UActionTable::kSize) {
        if (table)
            coverage.gaps.push_back({-1, "the list of pushed UActions is not whole"});
        return coverage;
    }
    // Each placeholder's UActions, to tell one the code reaches from one it never does.
    std::map<int32_t, std::vector<int>> reachedBy;
    for (int u = 0; u < UActionTable::kSize; ++u) {
        const UActionUse& use = uses[static_cast<size_t>(u)];
        const int32_t action = (*table)[u];
        const bool pushed = (use.how == How::stored || use.how == How::layered) &&
                            (species == Species::cat ? use.cat : use.dog);
        // Noted before the test for made actions and whatever the use, since the second pass needs
        // each UAction that leads to a placeholder, pushed or not.
        if (action != UActionTable::kNone)
            reachedBy[action].push_back(u);
        if (animated.made.contains(action))
            continue;
        // A spare is an action that is neither made nor listed as a placeholder.
        const char* what = action == UActionTable::kNone            ? "nothing"
                           : animated.placeholders.contains(action) ? "a placeholder"
                                                                    : "a spare";
        // A UAction pushed for this species must lead to a made action, so nothing, a placeholder
        // and a spare are all gaps.
        if (pushed) {
            coverage.gaps.push_back(
                {action,
                 Text("UAction ", u, " is pushed for ", here, " but maps to ", what,
                      action == UActionTable::kNone ? "" : Text(" (action ", action, ")"))});
            continue;
        }
        if (action != UActionTable::kNone)
            continue; // its placeholder is judged below
        // Only empty entries that this species never gets pushed come this far. The last case is
        // therefore a stored or layered use that belongs to the other species alone.
        std::string reason = use.how == How::none     ? "never pushed on purpose: it must stay -1"
                             : use.how == How::breed  ? "the breed range, which breeds map"
                             : use.how == How::unused ? "pushed by nothing"
                                                      : Text("pushed only for ", other);
        coverage.allowed.push_back({-1, u, std::move(reason)});
    }
    std::map<int32_t, std::string> listed;
    // The returned list is a temporary that the loop keeps alive, so the reasons can be moved out
    // of it.
    for (Unanimated& entry : AllowedPlaceholders(species))
        listed[entry.action] = std::move(entry.reason);
    for (int32_t action : animated.placeholders) {
        if (animated.made.contains(action))
            continue;
        const auto reached = reachedBy.find(action);
        if (reached != reachedBy.end()) {
            // One pushed UAction among those that lead here is enough to make the placeholder a
            // gap rather than an allowed case.
            bool pushed = false;
            std::string reason;
            for (int u : reached->second) {
                const UActionUse& use = uses[static_cast<size_t>(u)];
                pushed = pushed || ((use.how == How::stored || use.how == How::layered) &&
                                    (species == Species::cat ? use.cat : use.dog));
                // Joins one clause per UAction, such as "UAction 12 is pushed by nothing; UAction
                // 40 is pushed only for dogs".
                reason += Text(reason.empty() ? "" : "; ", "UAction ", u, " ",
                               use.how == How::unused ? "is pushed by nothing"
                                                      : Text("is pushed only for ", other));
            }
            // The first pass ran upwards, so front() is the lowest UAction that maps to this
            // action.
            if (!pushed)
                coverage.allowed.push_back({action, reached->second.front(), reason});
            continue; // a pushed one is a gap named above
        }
        // No UAction leads here, so only the allow list can excuse the placeholder.
        if (const auto found = listed.find(action); found != listed.end())
            coverage.allowed.push_back({action, -1, found->second});
        else
            coverage.gaps.push_back(
                {action, Text("action ", action,
                              " is still a placeholder, and the allow list gives no reason")});
    }
    return coverage;
}

} // namespace scriptasm
