/*
 * Collects the names of a species' actions and neutrals from two text files and answers lookups by
 * number. Read takes the animated source first and the table second, and the table only adds
 * actions the first didn't have. Both readers split each line at its '#' and take names from the
 * comments. A file that can't be opened gives no lines and no message, so its names are simply
 * absent.
 */
#include "tools/viewer/ActionNames.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The carriage return counts as blank, so files with CRLF line ends read the same.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The program's fonts draw 8-bit text: the sources' dashes and arrows become their ASCII
// forms, any other character beyond ASCII a '?'.
std::string Plain(const std::string& text) {
    static const struct {
        const char* utf8;
        const char* ascii;
    } kForms[] = {{"\u2013", "-"},  {"\u2014", "-"}, {"\u2192", "->"},
                  {"\u2190", "<-"}, {"\u00d7", "x"}, {"\u2026", "..."}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += text[i++];
            continue;
        }
        // The lead byte tells how many bytes the character has, so a three-byte dash becomes one
        // "-" and not three marks. A stray continuation byte counts as one character. A character
        // cut off at the end of the text is shortened by substr, and the index then passes the end
        // and stops the loop.
        size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        const std::string character = text.substr(i, length);
        const char* ascii = "?";
        for (const auto& form : kForms)
            if (character == form.utf8)
                ascii = form.ascii;
        out += ascii;
        i += length;
    }
    return out;
}

// The line split at its comment: the words before '#', the comment after it.
void Split(const std::string& line, std::string& words, std::string& comment) {
    // The first '#' splits the line; later ones stay in the comment. Only the comment is turned
    // into ASCII, the words are kept as written.
    const size_t hash = line.find('#');
    words = Trim(line.substr(0, hash));
    comment = hash == std::string::npos ? "" : Plain(Trim(line.substr(hash + 1)));
}

// Takes a word only when all of it is a decimal number: "12a" and a lone "-" are refused, and out
// is then left as it was. The test of the first character keeps out the blanks and '+' that strtol
// would accept.
bool Number(const std::string& word, int32_t& out) {
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-'))
        return false;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (*end)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

void ReadAnimated(const std::filesystem::path& path, ActionNames& names) {
    std::ifstream in(path);
    std::string line, words, comment, lastComment;
    while (std::getline(in, line)) {
        Split(line, words, comment);
        // In a block of several comment lines the last one becomes the name, and a bare '#' as its
        // last line leaves the action unnamed. A comment on the action's own line is not used.
        if (words.empty()) {
            // A blank line ends a comment block; only the block right above an action names it.
            lastComment = Trim(line).empty() ? "" : comment;
            continue;
        }
        std::istringstream fields(words);
        std::string verb, id;
        fields >> verb >> id;
        int32_t action = 0;
        if (verb == "action" && Number(id, action))
            names.actions[action] = {ActionNames::Kind::animated, lastComment};
        // Any line with words uses up the comment, so it can't pass to a later action.
        lastComment.clear();
    }
}

// Knows three kinds of row: spare with a number, neutral with a number and an optional one-word
// name, and a row starting with an action number. Other rows are passed over.
void ReadTable(const std::filesystem::path& path, ActionNames& names) {
    std::ifstream in(path);
    std::string line, words, comment;
    while (std::getline(in, line)) {
        Split(line, words, comment);
        std::istringstream fields(words);
        std::string first, second, third;
        fields >> first >> second >> third;
        int32_t number = 0;
        if (first == "spare" && Number(second, number)) {
            names.spareNeutral = number;
        } else if (first == "neutral" && Number(second, number)) {
            // "neutral 3 sit # resting" is stored as "sit - resting", and without the word "sit"
            // as "resting". A later row for the same neutral replaces the earlier one.
            std::string name = third;
            if (!comment.empty())
                name += name.empty() ? comment : " - " + comment;
            names.neutrals[number] = name;
        } else if (Number(first, number) && !second.empty() && !names.actions.count(number)) {
            // Reached only for a number not yet known, so animated actions keep their entry and
            // the first of two table rows wins. A number with no second word adds nothing.
            names.actions[number] = {ActionNames::Kind::placeholder, comment};
        }
    }
}

} // namespace

ActionNames ActionNames::Read(const std::filesystem::path& folder, const std::string& species) {
    std::string lower = species;
    // "Dog" leads to dog.scp.in and dog.table. The cast is needed because tolower is undefined for
    // negative char values.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ActionNames names;
    // The animated actions first: an id written in both is played from the animated source.
    ReadAnimated(folder / (lower + ".scp.in"), names);
    ReadTable(folder / (lower + ".table"), names);
    return names;
}

// Empty both for an unknown action and for one without a comment; KindOf tells the two apart.
std::string ActionNames::NameOf(int32_t action) const {
    auto found = actions.find(action);
    return found == actions.end() ? "" : found->second.name;
}

// The readers never store the spare kind: it is the answer for a number found in neither file.
ActionNames::Kind ActionNames::KindOf(int32_t action) const {
    auto found = actions.find(action);
    return found == actions.end() ? Kind::spare : found->second.kind;
}

std::string ActionNames::NeutralName(int32_t neutral) const {
    auto found = neutrals.find(neutral);
    return found == neutrals.end() ? "" : found->second;
}
