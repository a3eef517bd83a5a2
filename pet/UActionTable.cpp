/*
 * Turns the text of an action table into a UActionTable and refuses any that is not complete. Load
 * copies the resource's bytes and hands them to Parse, which runs TryParse and turns its failure
 * into a trace line and a raised error. TryParse walks the text line by line while next counts the
 * entries accepted so far, so a table comes back only when entries 0 to 597 came in order and each
 * action passed the check against the given scripts.
 */
#include "pet/UActionTable.h"

#include "creature/ScriptActions.h"
#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The whitespace-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the caller's text and copy nothing, so they last only as long as that
    // text does.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// True only when the whole word is a number that fits: from_chars must succeed and stop at the
// word's end, so "12x", "+5" and a value too large for int32_t all fail.
bool Number(std::string_view word, int32_t& out) {
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && stop == end;
}

} // namespace

std::optional<UActionTable> UActionTable::TryParse(std::span<const unsigned char> text,
                                                   const ScriptActions& scripts, std::string* why) {
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    UActionTable table;
    int next = 0; // the UAction the next entry must give
    int lineNumber = 0;
    auto fail = [&](const std::string& reason) -> std::optional<UActionTable> {
        if (why)
            *why = "line " + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Left in, the zero would stick to a word or count as one of its own, and the line would
        // be refused.
        if (line.find('\0') != std::string_view::npos) // a text block ends in a zero
            line = line.substr(0, line.find('\0'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words.front().front() == '#')
            continue;
        int32_t u = 0;
        int32_t action = 0;
        if (words.size() != 2 || !Number(words[0], u) || !Number(words[1], action))
            return fail("expected \"<UAction> <script action>\"");
        // Tested before the order: a further entry numbered 598 would equal next and be written
        // past the end of itsEntries.
        if (next >= kSize)
            return fail("more than " + std::to_string(kSize) + " entries");
        // Repeated and skipped numbers both end here: after 0 and 1 only 2 is accepted.
        if (u != next)
            return fail("UAction " + std::to_string(u) + " where " + std::to_string(next) +
                        " is due");
        if (action != kNone && !(action >= 0 && action < scripts.GetActionCount()))
            return fail("UAction " + std::to_string(u) + " maps to " + std::to_string(action) +
                        ", which names no action of the scripts");
        table.itsEntries[static_cast<size_t>(next++)] = action;
    }
    // Catches a text that stops early, which the loop can't notice; an empty text fails here with
    // 0 entries.
    if (next != kSize)
        return fail(std::to_string(next) + " entries where " + std::to_string(kSize) + " are due");
    return table;
}

UActionTable UActionTable::Parse(std::span<const unsigned char> text, const char* path,
                                 const ScriptActions& scripts) {
    std::string why;
    std::optional<UActionTable> table = TryParse(text, scripts, &why);
    if (!table) {
        XTrace("###WARNING corrupt action table %s: %s", path ? path : "", why.c_str());
        XTHROW(ErrDataCorruption, path ? path : "");
    }
    return *table;
}

UActionTable UActionTable::Load(const char* path, const XLibraryList* list,
                                const ScriptActions& scripts) {
    XMemory block(list);
    block.XLoadFromFile(path, "r", 0, true);
    const auto* data = static_cast<const unsigned char*>(block.XLock());
    // With a copy in hand the block can be unlocked before Parse runs, so an error raised there
    // doesn't leave it locked.
    const std::vector<unsigned char> bytes(data, data + block.GetSize());
    block.XUnlock();
    return Parse(bytes, path, scripts);
}
