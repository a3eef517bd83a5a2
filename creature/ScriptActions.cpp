/*
 * Builds a creature's action table and answers lookups by action number. Load turns files or a
 * buffer into images, and Merge combines them in local copies before replacing the members, so a
 * failure leaves the old table standing. MergeDownloaded then lays a toy's actions over that
 * table, noting what it displaces, and UnloadDownloaded puts it back. Each record's offset is
 * relative to one of two word arrays, and its downloaded flag says which; the lookups depend on
 * the two staying in step.
 */
#include "creature/ScriptActions.h"

#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"

#include <utility>

namespace {

[[noreturn]] void Corrupt(const char* path, const char* why, int32_t action) {
    XTrace("###WARNING corrupt script file %s: %s (action %d)", path ? path : "", why,
           static_cast<int>(action));
    XTHROW(ErrDataCorruption, path ? path : "");
}

// A flagged record whose two neutrals are equal, say 3 and 3, does not count here, so it takes no
// cell in the transition table and its neutrals are not checked.
bool IsTransition(const ActionRecord& record) {
    return record.fromNeutral != record.toNeutral && record.transition != 0;
}

} // namespace

// The bytes are copied out while the block is locked, so parsing does not depend on the block. An
// empty result means the load failed; a file that loads but is malformed raises from
// ScriptFile::Read instead.
std::optional<ScriptFileImage>
ScriptActions::ReadScriptFile(const char* path, const XLibraryList* list, bool mustExist) {
    XMemory block(list);
    if (block.XLoadFromFile(path, "rb", 0, mustExist) != ErrNone)
        return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(block.XLock());
    std::vector<unsigned char> bytes(data, data + block.GetSize());
    block.XUnlock();
    return ScriptFile::Read(bytes, path);
}

void ScriptActions::Load(const char* masterPath, const char* childPath,
                         std::span<const unsigned char> buffer, const XLibraryList* list) {
    std::optional<ScriptFileImage> master;
    std::optional<ScriptFileImage> child;
    // With a buffer, neither file is opened and the master stands alone; masterPath then serves
    // only to name the data in errors.
    if (!buffer.empty()) {
        master = ScriptFile::Read(buffer, masterPath);
    } else {
        master = ReadScriptFile(masterPath, list, true);
        if (childPath) {
            child = ReadScriptFile(childPath, list, false);
            if (!child)
                XTrace("#####WARNING:  Child script file \"%s\" didn't load", childPath);
        }
    }
    Merge(*master, child ? &*child : nullptr, masterPath, childPath);
}

void ScriptActions::Merge(const ScriptFileImage& master, const ScriptFileImage* child,
                          const char* masterPath, const char* childPath) {
    // The neutral counts and defaults come wholly from the child when there is one, so the
    // master's transitions are also checked against the child's counts.
    const ScriptFileImage& header = child ? *child : master;
    const auto masterCount = static_cast<int32_t>(master.actions.size());
    const auto masterWords = static_cast<int64_t>(master.words.size());

    std::vector<ActionRecord> table = master.actions;
    std::vector<bool> fromChild(table.size(), false);
    std::vector<int32_t> words = master.words;
    if (child) {
        // Offsets are 32-bit, so the joined word array must stay within INT32_MAX; the sum is
        // taken in 64 bits to keep the test itself from overflowing.
        if (masterWords + static_cast<int64_t>(child->words.size()) > INT32_MAX)
            Corrupt(childPath, "too many words with its master", -1);
        for (ActionRecord record : child->actions) {
            if (record.id < 0)
                Corrupt(childPath, "negative action id", record.id);
            // The child's words go behind the master's, so its offsets move by the master's
            // length: with 5000 master words, offset 12 becomes 5012.
            record.offset += static_cast<int32_t>(masterWords);
            // masterCount stays fixed while the table grows. With 100 master actions, a child
            // record with id 40 replaces entry 40, while ids from 100 up are appended in file
            // order and numbered by position, not by id.
            if (record.id < masterCount) {
                table[static_cast<size_t>(record.id)] = record;
                fromChild[static_cast<size_t>(record.id)] = true;
            } else {
                table.push_back(record);
                fromChild.push_back(true);
            }
        }
        words.insert(words.end(), child->words.begin(), child->words.end());
    }

    TransitionTable transitions;
    transitions.Init(header.neutralCount, header.extraNeutralCount);
    for (size_t index = 0; index < table.size(); ++index) {
        ActionRecord& record = table[index];
        // GetScript picks the word array by this flag, so a value carried in from the file must
        // not survive; these records all point into the main words.
        record.downloaded = 0;
        if (!IsTransition(record))
            continue;
        if (!transitions.IsNeutral(record.fromNeutral) || !transitions.IsNeutral(record.toNeutral))
            Corrupt(fromChild[index] ? childPath : masterPath,
                    "transition between unknown neutrals", record.id);
        // A cell of 0 counts as free. The first action in table order keeps the cell, and a later
        // one for the same pair is only traced.
        if (transitions.Get(record.fromNeutral, record.toNeutral) != 0)
            XTrace("action %d is the duplicate", static_cast<int>(index));
        else
            transitions.Set(record.fromNeutral, record.toNeutral, static_cast<int32_t>(index));
    }

    // Nothing above raised: the new table replaces the old one whole.
    itsNeutralCount = header.neutralCount;
    itsDefaultNeutral = header.defaultNeutral;
    itsAnyNeutral = header.anyNeutral;
    itsMain = std::move(table);
    // Must follow the move above. This is the pristine copy that UnloadDownloaded restores from.
    itsSavedMain = itsMain;
    itsWords = std::move(words);
    itsTransitions = std::move(transitions);
    itsDownloaded.clear();
    itsDownloadedWords.clear();
    itsSavedCells.clear();
    // One slot per main action, with -1 for no index stored yet.
    itsLastScriptIndex.assign(itsMain.size(), -1);
    itsLoaded = true;
}

void ScriptActions::MergeDownloaded(const ScriptFileImage& image, const char* path) {
    // The extra neutrals must be known before the loop, because the records' transitions may refer
    // to them.
    itsTransitions.SetExtraCount(image.extraNeutralCount);
    itsDownloaded.reserve(image.actions.size());
    const auto mainCount = static_cast<int32_t>(itsMain.size());
    for (const ActionRecord& record : image.actions) {
        // Read afresh for each record, since appending raises it and a later record may replace
        // one appended earlier in the same file.
        const auto downloadedCount = static_cast<int32_t>(itsDownloaded.size());
        // The number the record really gets: a record that replaces an action keeps that
        // action's number, only an appended one takes the next downloaded number.
        int32_t number = ScriptFile::kFirstDownloadedAction + downloadedCount;
        if (record.id >= 0 && record.id < mainCount)
            number = record.id;
        else if (record.id >= ScriptFile::kFirstDownloadedAction &&
                 record.id - ScriptFile::kFirstDownloadedAction < downloadedCount)
            number = record.id;

        if (IsTransition(record)) {
            if (!itsTransitions.IsNeutral(record.fromNeutral) ||
                !itsTransitions.IsNeutral(record.toNeutral))
                Corrupt(path, "transition between unknown neutrals", record.id);
            // Unlike Merge, a downloaded transition takes the cell even when it is occupied; the
            // previous action is kept for the unload. If 30 and then 31 take a cell holding 17,
            // the saved values are 17 and 30, and undoing them backwards ends at 17.
            const int32_t previous =
                itsTransitions.Set(record.fromNeutral, record.toNeutral, number);
            const bool mainCell =
                record.fromNeutral < itsNeutralCount && record.toNeutral < itsNeutralCount;
            // Cells touching an extra neutral are not saved, as the unload drops the extra
            // neutrals themselves.
            if (mainCell)
                itsSavedCells.push_back({record.fromNeutral, record.toNeutral, previous});
        }

        ActionRecord stored = record;
        // Set even when the record lands in the main table, so that its script is looked up in the
        // downloaded words.
        stored.downloaded = 1;
        if (number < mainCount)
            itsMain[static_cast<size_t>(number)] = stored;
        else if (number - ScriptFile::kFirstDownloadedAction < downloadedCount)
            itsDownloaded[static_cast<size_t>(number - ScriptFile::kFirstDownloadedAction)] =
                stored;
        else
            itsDownloaded.push_back(stored);
    }
    // The words are replaced, not appended, and the offsets were stored unshifted, so one
    // downloaded file can be in place at a time: unload before merging another.
    itsDownloadedWords = image.words;
}

void ScriptActions::UnloadDownloaded() {
    itsUnloadRequested = false;
    itsDownloaded.clear();
    itsDownloadedWords.clear();
    itsTransitions.SetExtraCount(0);
    // Copied rather than moved, so the saved table is still there for the next download.
    if (!itsMain.empty())
        itsMain = itsSavedMain;
    // Latest first, so that a cell taken twice gets its first value back.
    for (auto cell = itsSavedCells.rbegin(); cell != itsSavedCells.rend(); ++cell)
        itsTransitions.Set(cell->from, cell->to, cell->action);
    itsSavedCells.clear();
}

// The offset is subtracted from the action instead of being added to the count, and only after the
// lower bound has been tested, so the difference cannot be negative.
bool ScriptActions::IsOKAction(int32_t action) const {
    return (action >= 0 && action < GetActionCount()) ||
           (action >= ScriptFile::kFirstDownloadedAction &&
            action - ScriptFile::kFirstDownloadedAction < GetDownloadedCount());
}

const ActionRecord* ScriptActions::GetAction(int32_t action) const {
    if (!IsOKAction(action))
        return nullptr;
    if (action < GetActionCount())
        return &itsMain[static_cast<size_t>(action)];
    return &itsDownloaded[static_cast<size_t>(action - ScriptFile::kFirstDownloadedAction)];
}

int32_t ScriptActions::GetNumDialogElements(int32_t action) const {
    const ActionRecord* record = GetAction(action);
    return record ? record->dialogElements : -1;
}

bool ScriptActions::IsTransitionAction(int32_t action) const {
    const ActionRecord* record = GetAction(action);
    return record && record->transition != 0;
}

std::span<const int32_t> ScriptActions::GetScript(int32_t action, int index) const {
    const ActionRecord* record = GetAction(action);
    if (!record)
        return {};
    // ScriptFile::Read rejects records with fewer than one script, which keeps this from dividing
    // by zero. The remainder takes the sign of index, hence the correction: with 4 scripts, 9
    // gives 1, and -1 gives -1 and then 3.
    index %= record->scriptCount;
    if (index < 0)
        index += record->scriptCount;
    return ScriptFile::FindScript(*record, record->downloaded ? itsDownloadedWords : itsWords,
                                  index);
}

int32_t ScriptActions::FromNeutral(int32_t action) const {
    const ActionRecord* record = GetAction(action);
    return record ? record->fromNeutral : -1;
}

int32_t ScriptActions::ToNeutral(int32_t action) const {
    const ActionRecord* record = GetAction(action);
    return record ? record->toNeutral : -1;
}

// Numbers outside the main table as last merged are ignored here and read back as -1.
void ScriptActions::SetLastScriptIndex(int32_t action, int index) {
    if (action >= 0 && static_cast<size_t>(action) < itsLastScriptIndex.size())
        itsLastScriptIndex[static_cast<size_t>(action)] = index;
}

int ScriptActions::GetLastScriptIndex(int32_t action) const {
    if (action >= 0 && static_cast<size_t>(action) < itsLastScriptIndex.size())
        return itsLastScriptIndex[static_cast<size_t>(action)];
    return -1;
}
