/*
 * Looks up numbered texts in a table that is loaded from a program resource at the first lookup
 * and then kept. The resource is split into lines, each line into a number and a text, and the
 * text has its escapes resolved. Lookups and the reset take the same mutex, so the table can't be
 * dropped while it is being read. A failed load leaves an empty table that still counts as loaded,
 * so lookups give empty texts until the table is forgotten.
 */
#include "engine/XStrings.h"

#include "engine/XPath.h"
#include "engine/XProgramResources.h"

#include <charconv>
#include <mutex>
#include <optional>

namespace {

std::mutex s_tableLock;
std::optional<std::map<int, std::string>> s_table;

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            out += next;
            break; // \\ and \" and anything else stand for themselves
        }
    }
    return out;
}

// Call with s_tableLock held; the reference is good only until the table is reset.
const std::map<int, std::string>& Table() {
    if (!s_table) {
        auto bytes = LoadProgramResource("STR", "Strings");
        s_table = bytes ? ParseStringTable(std::string_view(
                              reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                        : std::map<int, std::string>{};
    }
    return *s_table;
}

} // namespace

std::map<int, std::string> ParseStringTable(std::string_view text) {
    std::map<int, std::string> table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        int id = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill everything before the tab: "12" passes, while "12a", " 12", an
        // empty field or a number too big for int skips the line.
        if (error != std::errc() || rest != line.data() + tab)
            continue;
        // A number that comes twice keeps its last text.
        table[id] = Unescape(line.substr(tab + 1));
    }
    return table;
}

std::string GetKiboString(int id) {
    std::lock_guard<std::mutex> lock(s_tableLock);
    const auto& table = Table();
    auto found = table.find(id);
    return found == table.end() ? std::string() : found->second;
}

void GetKiboString(int id, char* buffer, unsigned size) {
    BoundedStrCopy(buffer, GetKiboString(id).c_str(), size);
}

void ForgetKiboStrings() {
    std::lock_guard<std::mutex> lock(s_tableLock);
    s_table.reset();
}
