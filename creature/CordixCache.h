#pragma once
// A creature's model text held in memory: read once, split into lines, comments dropped
// and random alternatives resolved, then served section by section to the parser.
//
// The text is sections in square brackets, each followed by lines of values and ended by a
// blank line or the next section. Lines starting with ";" or "//" are comments. A block of
// alternatives ("#3", "#2", "#1", "##") keeps the lines of one alternative, chosen from the
// model's seed; markers that share a letter ("#4.K") choose together across sections and
// across the master text read in the same load.

#include "engine/XStruct.h"
#include "engine/XSystem.h"

#include <array>
#include <memory>
#include <vector>

class XLibraryList;
class XMemory;

struct CachedEntry {
    int lineIndex = 0; // the section's header line in the line table
    vlbool accessed = false;

    CachedEntry() = default;
    explicit CachedEntry(int line) : lineIndex(line) {}
};

class CordixCache {
public:
    static constexpr int kMaxSections = 100;
    static constexpr int kPathSize = 260;
    static constexpr int kLetters = 26;

    CordixCache();
    CordixCache(const CordixCache&) = delete;
    CordixCache& operator=(const CordixCache&) = delete;
    ~CordixCache();

    // Reads the text at path (a resource of the modules first, then a file; error 14 when
    // neither exists) and splits it. fillLetters rolls the letter table from the seed; a
    // master text read during the same load keeps the table. A text that can't be taken
    // apart raises error 9 with its path; after any error the cache is empty.
    void SetupCache(const char* path, unsigned seed, vlbool fillLetters,
                    const XLibraryList* modules);
    // Positions on the first section whose header reads exactly name ("[Key Balls]").
    vlbool SetFilePosition(const char* name);
    // The next line of the section, or null at its end.
    const char* GetNextLine();
    // The next line copied into buffer (at most size - 1 characters); false when empty.
    vlbool CordixGetz(char* buffer, int size);
    // The next line's leading integer (0 when it has no digits); false when there is none.
    vlbool GetAOneIntLine(int& out);
    // The next line's first two numbers, separated by white space or a comma; false when
    // there is no line. A number that isn't there leaves its target unchanged.
    vlbool GetATwoIntLine(int& out1, int& out2, vlbool unused = false);
    // Traces every section the parser never asked for (a misspelt name, most likely).
    void CheckCacheAccess() const;
    void ClearCache();

    const char* GetFileName() const { return itsFileName; }
    unsigned GetRandSeed() const { return itsRandSeed; }
    // Clears the cache and stores path and seed without reading.
    void SetFileName(const char* path, unsigned seed);
    vlbool HasAlternatives() const { return itsHasAlternatives; }
    int GetNumSections() const { return itsNumSections; }

    // The seed itself, or a fresh random one (at least 1) for 0.
    static unsigned MakeRandSeed(unsigned seed);
    static const std::array<int, kLetters>& GetLetterTable() { return theirLetterTable; }

    // Refuses this text: traces why and raises error 9 with the text's path.
    [[noreturn]] void RaiseCorrupt(const char* format, ...) const
        __attribute__((format(printf, 2, 3)));

private:
    struct Alternatives {
        bool active = false;
        int chosen = 0;
        int current = 0;
    };

    void SplitText(char* text, bool fillLetters);
    // Handles a marker line ("#3.K", "#2", "##") inside a section.
    void ReadMarker(const char* line, Alternatives& block);
    void AppendLine(const char* line) { itsLines.push_back(line); }
    void CloseSection() { AppendLine(kEndMarker); }

    static const char kEndMarker[];
    static std::array<int, kLetters> theirLetterTable;

    char itsFileName[kPathSize] = {};
    unsigned itsRandSeed = 0;
    vlbool itsHasAlternatives = false;
    std::unique_ptr<XMemory> itsText;
    int itsNumSections = 0;
    std::array<CachedEntry, kMaxSections> itsSections{};
    std::vector<const char*> itsLines;
    int itsReadPosition = 0;
};

// Reads the numbers of one model-text line in order. Numbers are separated by white space
// or one comma; a field that can't be read leaves its target unchanged and ends the line.
// A number too large for its type is refused with error 9 naming the text.
class CordixNumbers {
public:
    CordixNumbers(const char* line, const CordixCache& source);

    vlbool Next(int& out);
    vlbool Next(unsigned& out);
    vlbool Next(float& out);
    // Reads the next columns in order; a column after the first that can't be read keeps
    // its value.
    template <class... T>
    void Columns(T&... out) {
        (Next(out), ...);
    }
    // A word (up to white space or a comma) of at most size - 1 characters; a longer one is
    // refused with error 9.
    vlbool NextWord(char* out, int size);
    // True when nothing but white space is left.
    vlbool AtEnd();
    // True once a field could not be read.
    vlbool Failed() const { return itsFailed; }

private:
    template <class T>
    vlbool ReadNumber(T& out);
    void SkipSeparator();

    myistrstream itsStream;
    const CordixCache& itsSource;
    const char* itsLine;
    vlbool itsFailed = false;
};
