/*
 * Loads a model text into one locked memory block, cuts it into lines in place and serves them
 * section by section. SetupCache loads the text and hands it to SplitText, which fills a table of
 * pointers into that block and an index of section headers. A parser then calls SetFilePosition to
 * pick a section and pulls lines until its end marker. CordixNumbers takes a single line apart and
 * raises its errors through the cache, so they name the text.
 */
#include "creature/CordixCache.h"

#include "engine/XApex.h"
#include "engine/XMath.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "engine/XTrace.h"
#include "platform/Chance.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// A newline doesn't count as blank, because SplitText needs it to find where a line ends.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Case makes no difference: 'k' and 'K' both give 10. Anything but a letter gives -1.
int LetterIndex(char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

} // namespace

const char CordixCache::kEndMarker[] = "";
// Shared by all caches, so a text loaded later without fillLetters draws its lettered alternatives
// from the same values.
std::array<int, CordixCache::kLetters> CordixCache::theirLetterTable{};

CordixCache::CordixCache() = default;

CordixCache::~CordixCache() {
    ClearCache();
}

// The line table points into the text block, so it is emptied before the block is unlocked and
// released. The path and seed stay.
void CordixCache::ClearCache() {
    itsNumSections = 0;
    itsSections.fill(CachedEntry());
    itsLines.clear();
    itsLines.shrink_to_fit();
    itsHasAlternatives = false;
    itsReadPosition = 0;
    if (itsText) {
        itsText->XUnlock();
        itsText.reset();
    }
}

void CordixCache::SetFileName(const char* path, unsigned seed) {
    ClearCache();
    BoundedStrCopy(itsFileName, path ? path : "", kPathSize);
    itsRandSeed = seed;
}

unsigned CordixCache::MakeRandSeed(unsigned seed) {
    if (seed != 0)
        return seed;
    unsigned fresh = static_cast<unsigned>(XRand());
    return fresh == 0 ? 1 : fresh;
}

void CordixCache::RaiseCorrupt(const char* format, ...) const {
    char reason[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    XTrace("#### ERROR: model text %s refused: %s", itsFileName, reason);
    XTHROW(ErrDataCorruption, itsFileName);
}

void CordixCache::SetupCache(const char* path, unsigned seed, vlbool fillLetters,
                             const XLibraryList* modules) {
    SetFileName(path, seed);
    // A path of 259 characters still fits with its terminator. The check comes after SetFileName
    // so that the error has a path to report.
    if (std::strlen(path ? path : "") >= static_cast<size_t>(kPathSize))
        RaiseCorrupt("the path is longer than %d characters", kPathSize - 1);
    try {
        itsText = std::make_unique<XMemory>(modules);
        itsText->XLoadFromFile(path, "rt", XMemoryFlag::ExtraByte, true);
        // The lock is held until ClearCache, since the line table keeps raw pointers into this
        // block.
        auto* text = static_cast<char*>(itsText->XLock());
        // Text mode ends the block with a zero; make sure of it whatever the block holds.
        text[itsText->GetSize() - 1] = '\0';
        SplitText(text, fillLetters);
    } catch (ErrorType) {
        // Drops a half-built section index along with the text before the error goes on to the
        // caller.
        ClearCache();
        throw;
    }
}

void CordixCache::SplitText(char* text, bool fillLetters) {
    // The table is rolled from its own seed, and the generator is seeded again below. Draws
    // without a letter therefore come out the same whether or not the table was filled.
    if (fillLetters) {
        XSRand(itsRandSeed + 1);
        for (int letter = kLetters - 1; letter >= 0; --letter)
            theirLetterTable[static_cast<size_t>(letter)] = XRand() >> 2;
    }
    XSRand(itsRandSeed);

    bool open = false;
    Alternatives block;
    char* p = text;
    while (true) {
        while (*p != '\n' && IsBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        char* line = p;
        char* end = std::strchr(p, '\n');
        if (end) {
            *end = '\0';
            p = end + 1;
        } else {
            end = line + std::strlen(line);
            p = end;
        }
        // Trailing blanks (a carriage return among them) would end up in paths and names.
        while (end > line && IsBlank(end[-1]))
            *--end = '\0';

        // Comments are skipped before the test for an empty line, so a comment between two values
        // doesn't end the section.
        if (line[0] == ';' || (line[0] == '/' && line[1] == '/'))
            continue;
        if (open && (line[0] == '\0' || line[0] == '[')) {
            CloseSection();
            open = false;
        }
        if (line[0] == '[') {
            if (itsNumSections == kMaxSections)
                RaiseCorrupt("more than %d sections", kMaxSections);
            // Cuts off whatever follows the bracket: "[Key Balls] old" is stored as "[Key Balls]",
            // the form SetFilePosition compares with.
            if (char* close = std::strchr(line, ']'))
                close[1] = '\0';
            else
                XTrace("#### WARNING: section header without ']' in %s: %s", itsFileName, line);
            // The index is taken before the header is appended, so it is the header's own place in
            // the table.
            itsSections[static_cast<size_t>(itsNumSections++)] =
                CachedEntry(static_cast<int>(itsLines.size()));
            AppendLine(line);
            open = true;
            continue;
        }
        if (line[0] == '\0')
            continue;
        if (!open) {
            XTrace("#### WARNING: line in crd file not inside section: %s", line);
            continue;
        }
        if (line[0] == '#') {
            ReadMarker(line, block);
            continue;
        }
        // Outside a block each line is kept; inside one, only those under the marker whose number
        // was drawn.
        if (!block.active || block.current == block.chosen)
            AppendLine(line);
    }
    // A text that stops without a blank line still needs the end marker for its last section.
    if (open)
        CloseSection();
    // The model's seed must not steer the random choices that come after the load.
    Randomize();
}

// The first marker of a block gives the number of alternatives and makes the draw; later ones only
// say which alternative follows. With "#3" and a draw of 7, 7 % 3 + 1 picks 2, so the lines under
// "#2" are kept.
void CordixCache::ReadMarker(const char* line, Alternatives& block) {
    itsHasAlternatives = true;
    const char* q = line + 1;
    while (IsBlank(*q))
        ++q;
    if (*q == '#') {
        block.active = false;
        return;
    }
    // strtol sets errno on overflow but doesn't clear it on success, so an older error could pass
    // for one.
    errno = 0;
    char* after = nullptr;
    long number = std::strtol(q, &after, 10);
    if (errno == ERANGE || number > INT_MAX || number < INT_MIN)
        RaiseCorrupt("alternative marker out of range: %s", line);
    int letter = -1;
    if (*after == '.') {
        letter = LetterIndex(after[1]);
        if (letter < 0 && after[1] != '\0' && !IsBlank(after[1]))
            XTrace("#### WARNING: alternative letter outside a to z in %s: %s", itsFileName, line);
    }
    if (!block.active) {
        // Only the opening number is a divisor, so only there would a zero break the remainder
        // below.
        if (number < 1)
            RaiseCorrupt("alternative block without alternatives: %s", line);
        // A letter ties blocks together only if their counts agree: a draw of 7 picks 2 of 3 but 4
        // of 4. A lettered block takes nothing from the generator, so later draws don't shift.
        int draw = letter >= 0 ? theirLetterTable[static_cast<size_t>(letter)] : XRand() >> 2;
        block.chosen = draw % static_cast<int>(number) + 1;
        block.active = true;
    }
    block.current = static_cast<int>(number);
}

// When two headers are equal the first wins, and the second is later reported by CheckCacheAccess.
// An unknown name leaves the read position where it was.
vlbool CordixCache::SetFilePosition(const char* name) {
    for (int i = 0; i < itsNumSections; ++i) {
        CachedEntry& entry = itsSections[static_cast<size_t>(i)];
        if (std::strcmp(itsLines[static_cast<size_t>(entry.lineIndex)], name) == 0) {
            entry.accessed = true;
            itsReadPosition = entry.lineIndex + 1;
            return true;
        }
    }
    return false;
}

// After a load the position is on the first header itself, so call SetFilePosition first. The end
// marker isn't stepped over: further calls keep returning null until a new section is chosen.
const char* CordixCache::GetNextLine() {
    if (itsReadPosition >= static_cast<int>(itsLines.size()))
        return nullptr;
    const char* line = itsLines[static_cast<size_t>(itsReadPosition)];
    if (line[0] == '\0')
        return nullptr; // the section's end marker
    ++itsReadPosition;
    return line;
}

// A line too long for the buffer is still used up whole; the next call goes on with the following
// line.
vlbool CordixCache::CordixGetz(char* buffer, int size) {
    if (size <= 0)
        return false;
    const char* line = GetNextLine();
    BoundedStrCopy(buffer, line ? line : "", static_cast<unsigned>(size));
    return buffer[0] != '\0';
}

vlbool CordixCache::GetAOneIntLine(int& out) {
    const char* line = GetNextLine();
    if (!line)
        return false;
    errno = 0;
    long value = std::strtol(line, nullptr, 10);
    // Where long is wider than int, strtol accepts values that the cast below would change.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        RaiseCorrupt("number out of range: %s", line);
    out = static_cast<int>(value);
    return true;
}

vlbool CordixCache::GetATwoIntLine(int& out1, int& out2, vlbool) {
    const char* line = GetNextLine();
    if (!line)
        return false;
    CordixNumbers numbers(line, *this);
    if (numbers.Next(out1))
        numbers.Next(out2);
    // True means a line was used up, even if it held no number.
    return true;
}

void CordixCache::CheckCacheAccess() const {
    for (int i = 0; i < itsNumSections; ++i) {
        const CachedEntry& entry = itsSections[static_cast<size_t>(i)];
        if (!entry.accessed)
            XTrace("#### WARNING: section '%s' never accessed?!  Check spelling",
                   itsLines[static_cast<size_t>(entry.lineIndex)]);
    }
}

// ---- numbers of a line ------------------------------------------------------------------

CordixNumbers::CordixNumbers(const char* line, const CordixCache& source)
    : itsStream(line), itsSource(source), itsLine(line) {}

// Takes at most one comma: "5 , 7" reads as two numbers, while in "5,,7" the second comma makes
// the next read fail.
void CordixNumbers::SkipSeparator() {
    itsStream >> std::ws;
    if (itsStream.eof())
        return;
    int c = itsStream.get();
    if (c != ',')
        itsStream.putback(static_cast<char>(c));
}

template <class T>
vlbool CordixNumbers::ReadNumber(T& out) {
    if (itsFailed)
        return false;
    // Starts at zero so that a read that stores nothing, as at the end of the line, isn't mistaken
    // for an overflow.
    T value{};
    itsStream >> value;
    if (itsStream.fail()) {
        // Formatted input stores the largest value when the digits don't fit.
        bool overflow;
        if constexpr (std::is_floating_point_v<T>)
            overflow = std::isinf(value);
        else
            overflow = value == std::numeric_limits<T>::max() ||
                       (std::is_signed_v<T> && value == std::numeric_limits<T>::min());
        if (overflow)
            itsSource.RaiseCorrupt("number out of range: %s", itsLine);
        // The failure sticks, so later fields aren't filled from the wrong column.
        itsFailed = true;
        return false;
    }
    out = value;
    SkipSeparator();
    return true;
}

vlbool CordixNumbers::Next(int& out) {
    return ReadNumber(out);
}

vlbool CordixNumbers::Next(unsigned& out) {
    return ReadNumber(out);
}

vlbool CordixNumbers::Next(float& out) {
    return ReadNumber(out);
}

// The size counts the terminator, so 8 allows a word of 7 characters. At a comma or the end of the
// line there is no word: the read fails and the buffer is left alone.
vlbool CordixNumbers::NextWord(char* out, int size) {
    if (itsFailed)
        return false;
    itsStream >> std::ws;
    std::string word;
    int c;
    // Peeking leaves the comma in the stream for SkipSeparator to take.
    while ((c = itsStream.peek()) != std::char_traits<char>::eof() && c != ',' && !std::isspace(c))
        word.push_back(static_cast<char>(itsStream.get()));
    if (word.empty()) {
        itsFailed = true;
        return false;
    }
    if (word.size() >= static_cast<size_t>(size))
        itsSource.RaiseCorrupt("name longer than %d characters: %s", size - 1, itsLine);
    std::memcpy(out, word.data(), word.size());
    out[word.size()] = '\0';
    SkipSeparator();
    return true;
}

// Also true after a failed read, so a loop over the fields stops there; Failed tells the two cases
// apart.
vlbool CordixNumbers::AtEnd() {
    itsStream >> std::ws;
    return itsStream.eof() || itsFailed;
}
