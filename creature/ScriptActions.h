#pragma once
// A creature's action table: the species' master scripts merged with its breed's child
// scripts, the actions a toy's downloaded scripts add or replace for a while, the word
// arrays the actions' scripts live in, and the transition table built from them.

#include "creature/ScriptFile.h"
#include "creature/TransitionTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class XLibraryList;

class ScriptActions : public ActionNeutrals {
public:
    // Reads a script file (a named resource of the list's modules or a file below the program
    // folder) and checks it. A missing file raises the file-missing error when mustExist,
    // else the result is empty.
    static std::optional<ScriptFileImage> ReadScriptFile(const char* path, const XLibraryList* list,
                                                         bool mustExist);

    // Replaces the table with the master (from buffer when given, else masterPath) and the
    // child at childPath (skipped with a trace when it cannot be found). On an error the
    // table is left as it was and the error goes to the caller.
    void Load(const char* masterPath, const char* childPath, std::span<const unsigned char> buffer,
              const XLibraryList* list);
    // The same from images already read; the paths name them in errors.
    void Merge(const ScriptFileImage& master, const ScriptFileImage* child, const char* masterPath,
               const char* childPath);

    // Adds a downloaded script file's actions and extra neutrals; raises error 9 with path
    // for a transition between neutrals that do not exist. The caller unloads on error.
    void MergeDownloaded(const ScriptFileImage& image, const char* path);
    // Drops every downloaded action, word and extra neutral, and gives back the main actions
    // and the main-to-main transitions that they replaced.
    void UnloadDownloaded();

    bool IsLoaded() const { return itsLoaded; }
    int32_t GetNeutralCount() const { return itsNeutralCount; }
    int32_t GetDefaultNeutral() const { return itsDefaultNeutral; }
    int32_t GetAnyNeutral() const { return itsAnyNeutral; }
    int32_t GetExtraNeutralCount() const { return itsTransitions.GetExtraCount(); }
    int32_t GetActionCount() const { return static_cast<int32_t>(itsMain.size()); }
    int32_t GetDownloadedCount() const { return static_cast<int32_t>(itsDownloaded.size()); }
    const TransitionTable& GetTransitions() const { return itsTransitions; }

    bool IsOKAction(int32_t action) const;
    bool IsOKNeutral(int32_t neutral) const { return itsTransitions.IsNeutral(neutral); }
    // The record of an action, or null for a number that names none.
    const ActionRecord* GetAction(int32_t action) const;
    // -1 for a number that names no action.
    int32_t GetNumDialogElements(int32_t action) const;
    // Whether the action is a transition from one neutral to another.
    bool IsTransitionAction(int32_t action) const;
    // Script index (taken modulo the action's script count) of the action, from "startPos"
    // to "endPos"; empty for an action that does not exist.
    std::span<const int32_t> GetScript(int32_t action, int index) const;

    int32_t FromNeutral(int32_t action) const override;
    int32_t ToNeutral(int32_t action) const override;

    void SetLastScriptIndex(int32_t action, int index);
    int GetLastScriptIndex(int32_t action) const;

    bool HasDownloadedScripts() const { return !itsDownloaded.empty(); }
    void RequestUnloadDownloadedScripts() { itsUnloadRequested = true; }
    bool IsUnloadRequested() const { return itsUnloadRequested; }
    int32_t GetWordCount() const { return static_cast<int32_t>(itsWords.size()); }

private:
    // A main-to-main transition cell as it was before a downloaded action took it.
    struct SavedCell {
        int32_t from;
        int32_t to;
        int32_t action;
    };

    bool itsLoaded = false;
    int32_t itsNeutralCount = 0;
    int32_t itsDefaultNeutral = 0;
    int32_t itsAnyNeutral = 0;
    std::vector<ActionRecord> itsMain;
    std::vector<ActionRecord> itsSavedMain;
    std::vector<ActionRecord> itsDownloaded;
    std::vector<int32_t> itsWords;
    std::vector<int32_t> itsDownloadedWords;
    std::vector<int> itsLastScriptIndex;
    std::vector<SavedCell> itsSavedCells;
    TransitionTable itsTransitions;
    bool itsUnloadRequested = true; // as a new sprite has it; cleared by every unload
};
