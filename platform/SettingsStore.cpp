/*
 * Keeps the program's settings in memory as a table of keys, each holding named, typed values, and
 * mirrors that table in one text file in the config folder. The free functions at the end pass
 * each request to a single Store, which loads the file when first needed and answers reads from
 * the table. A change that alters the table rewrites the whole file: FormatSettings turns the
 * table into text, and a temporary file is renamed over the old one. ParseSettings goes the other
 * way, skipping lines it can't read. After such a load the old file is copied aside before it is
 * replaced. Messages for the user are queued under the store's lock and handed to the handlers
 * once it is released.
 */
#include "platform/SettingsStore.h"

#include "platform/Roots.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Also the stem of the copies kept of a file that could not be read: settings.ini.bad,
// settings.ini.bad2 and so on.
constexpr const char* kFileName = "settings.ini";
// A settings file is a few kilobytes; anything far larger is not ours to load.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// Changes A to Z only, whatever the locale. Bytes of 0x80 and above pass through, so UTF-8 stays
// intact, but accented letters that differ in case count as different.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The four-iterator form of std::equal also compares the lengths, so a name that is merely the
// beginning of another does not match it.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Joins the key's non-empty components with single backslashes; refuses an empty key and
// control characters, which a section line could not hold.
std::optional<std::string> NormaliseKey(std::string_view key) {
    std::string path;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = std::min(key.find('\\', start), key.size());
        std::string_view part = key.substr(start, end - start);
        if (!part.empty()) {
            if (!path.empty())
                path += '\\';
            path += part;
        }
        start = end + 1;
    }
    if (path.empty())
        return std::nullopt;
    // Read as unsigned char, because with a signed char the bytes of UTF-8 letters would be
    // negative and fail the test against 0x20.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
    return path;
}

// The map's order: ignoring case, with the separator before every other character so that
// the keys below a key follow it directly.
std::string Fold(std::string_view path) {
    // The character \x01 can stand for the separator because NormaliseKey refuses control
    // characters, so no path holds one of its own. With a plain backslash (0x5C) the key "A B"
    // would sort between "A" and "A\B", as a space is 0x20, and the subtree of A would no longer
    // be one unbroken run.
    std::string folded(path);
    for (char& c : folded)
        c = c == '\\' ? '\x01' : LowerAscii(c);
    return folded;
}

// For a key and for a const key.
template <class Key>
auto FindEntry(Key& key, std::string_view name) -> decltype(&key.entries[0].value) {
    // A linear search in the order of entry. The pointer returned leads into the key's entries, so
    // it must not be kept across an insertion or removal there.
    for (auto& entry : key.entries)
        if (SameIgnoringCase(entry.name, name))
            return &entry.value;
    return nullptr;
}

// ---- Quoted texts ----

// The length of the valid UTF-8 sequence starting at text[i] (0 when it is not one), so
// that names in any language stay readable and stray bytes are escaped.
size_t Utf8Length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // Stray continuation bytes and the leads C0 and C1 give 0. Leads from F5 up fall into the
    // three-byte case here, which is why the next test turns them away by name. That test also
    // makes sure that the whole sequence lies within the text before its later bytes are read.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF5 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    // Some leads narrow the range of the second byte: ED A0 80 has the right shape but would
    // encode the surrogate U+D800.
    unsigned char second = byte(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0; // overlong, surrogate or beyond U+10FFFF
    return length;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// Writes the text so that TakeQuoted gives back the same bytes. No raw line break gets out, which
// matters because ParseSettings works line by line. The bytes 41 0A FF become "A\n\xff". Inside
// the switch, continue moves on to the next character, while the default case goes on to the tests
// below.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c >= 0x80) {
            if (size_t length = Utf8Length(text, i)) {
                out.append(text.substr(i, length));
                // One less than the length, as the loop's own ++i takes the last step.
                i += length - 1;
                continue;
            }
        }
        if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            AppendHexByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Takes capitals too, for files edited by hand, though AppendHexByte writes small letters. The -1
// also serves TakeQuoted and ParseValue as the mark for a digit that is not there.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text from the start of rest and moves rest past it.
std::optional<std::string> TakeQuoted(std::string_view& rest, std::string& error) {
    // On failure rest is left where it was and error says why; rest moves only once the closing
    // quote is found.
    if (rest.empty() || rest[0] != '"') {
        error = "a quoted text was expected";
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape. This break leaves the loop, not
        // the switch below, and so ends in the error about the closing quote.
        if (++i == rest.size())
            break;
        switch (rest[i]) {
        case '\\':
        case '"':
            text += rest[i];
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            // The bounds are tested before each digit is read, so a text that ends within the
            // escape counts as a missing digit. \x41 gives 4 * 16 + 1 = 65, the letter A.
            int high = i + 1 < rest.size() ? HexDigit(rest[i + 1]) : -1;
            int low = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
            if (high < 0 || low < 0) {
                error = "\\x needs two hex digits";
                return std::nullopt;
            }
            text += static_cast<char>(high * 16 + low);
            // Steps over the two digits; the loop's ++i then leaves the escape behind.
            i += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + rest[i];
            return std::nullopt;
        }
    }
    error = "the closing quote is missing";
    return std::nullopt;
}

// ---- Values ----

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return is dropped at the end of a text only, so that files with CRLF line ends
    // read like those with LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A text value is shown as text when it is a text without zeros followed only by zeros
// (at least the terminator); anything else is shown as bytes so that it reads back exactly.
std::optional<std::string_view> TextOf(const std::vector<std::uint8_t>& bytes) {
    // 41 00 00 is the text A with padding. 41 alone lacks the terminator and 41 00 42 has a byte
    // after it, so both are refused, as is an empty value. The view returned points into bytes and
    // lives no longer than they do.
    auto zero = std::find(bytes.begin(), bytes.end(), 0);
    if (zero == bytes.end() || std::any_of(zero, bytes.end(), [](auto b) { return b != 0; }))
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<size_t>(zero - bytes.begin()));
}

// Picks the most readable form from which ParseValue can rebuild the same type and bytes. A new
// form here needs its counterpart there, or saved values are lost at the next load.
void AppendValue(std::string& out, const SettingValue& value) {
    if (value.type == kSettingBinary && value.bytes.size() == 4) {
        // The first byte is the lowest: 0A 01 00 00 is 10 + 256 = 266. The top byte is widened to
        // unsigned before the shift, so that it does not shift into the sign bit of an int. FF FF
        // FF FF comes out as -1.
        std::int32_t number =
            static_cast<std::int32_t>(value.bytes[0] | value.bytes[1] << 8 | value.bytes[2] << 16 |
                                      static_cast<std::uint32_t>(value.bytes[3]) << 24);
        out += "number:" + std::to_string(number);
        return;
    }
    if (value.type == kSettingText) {
        if (auto text = TextOf(value.bytes)) {
            out += "text";
            // The size is written only when it is not the text plus one terminator: A in 8 bytes
            // becomes text[8]:"A", A in 2 bytes just text:"A".
            if (value.bytes.size() != text->size() + 1)
                out += "[" + std::to_string(value.bytes.size()) + "]";
            out += ':';
            AppendQuoted(out, *text);
            return;
        }
    }
    // Texts that TextOf turned down also end up here, and the type in parentheses lets them come
    // back as texts.
    out += "hex";
    if (value.type != kSettingBinary)
        out += "(" + std::to_string(value.type) + ")";
    out += ':';
    for (size_t i = 0; i < value.bytes.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendHexByte(out, value.bytes[i]);
    }
}

template <class Number>
bool TakeNumber(std::string_view& rest, Number& number) {
    const char* first = rest.data();
    // std::from_chars does not take a leading plus, so it is skipped here. With "+-5" it is left
    // in place, and the number is refused.
    if (rest.size() > 1 && rest[0] == '+' && rest[1] != '-')
        ++first;
    auto [end, error] = std::from_chars(first, rest.data() + rest.size(), number);
    // Covers both a missing number and one too large for the type; rest has not moved in either
    // case.
    if (error != std::errc())
        return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    return true;
}

// "tag(number)" or "tag[number]" right after the tag, when the bracket is there.
bool TakeBracketed(std::string_view& rest, char open, char close, long long& number,
                   bool& present) {
    // A missing bracket is no error: the result is true, present is false and number keeps the
    // caller's default. After a false result rest may stand in the middle of the bracket, so the
    // callers give up on the value.
    present = !rest.empty() && rest[0] == open;
    if (!present)
        return true;
    rest.remove_prefix(1);
    if (!TakeNumber(rest, number) || rest.empty() || rest[0] != close)
        return false;
    rest.remove_prefix(1);
    return true;
}

std::optional<SettingValue> ParseValue(std::string_view text, std::string& error) {
    SettingValue value;
    if (text.starts_with("number:")) {
        text = TrimSpace(text.substr(7));
        long long number = 0;
        // The range spans signed and unsigned 32-bit numbers, so a user may write -1 or 4294967295
        // for the same four bytes FF FF FF FF; the next save writes -1. Anything left after the
        // number makes the value bad.
        if (!TakeNumber(text, number) || !text.empty() || number < INT32_MIN ||
            number > UINT32_MAX) {
            error = "the number is not a 32-bit whole number";
            return std::nullopt;
        }
        // The conversion wraps modulo 2^32: -2 becomes FFFFFFFE, stored lowest byte first as FE FF
        // FF FF.
        auto bits = static_cast<std::uint32_t>(number);
        value.bytes = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                       static_cast<std::uint8_t>(bits >> 16),
                       static_cast<std::uint8_t>(bits >> 24)};
        return value;
    }
    if (text.starts_with("text")) {
        text.remove_prefix(4);
        long long size = 0;
        bool sized = false;
        if (!TakeBracketed(text, '[', ']', size, sized) || text.empty() || text[0] != ':') {
            error = "text needs text: or text[size]:";
            return std::nullopt;
        }
        text = TrimSpace(text.substr(1));
        auto decoded = TakeQuoted(text, error);
        if (!decoded)
            return std::nullopt;
        if (!TrimSpace(text).empty()) {
            error = "there is more after the closing quote";
            return std::nullopt;
        }
        // Without a size in brackets the value is the text and one terminator: "AB" takes 3 bytes.
        if (!sized)
            size = static_cast<long long>(decoded->size()) + 1;
        // The size must exceed the length of the decoded text, which keeps room for the terminator
        // and also refuses zero and negative sizes before the cast to size_t below.
        if (size <= static_cast<long long>(decoded->size()) ||
            size > static_cast<long long>(kMaxSettingBytes)) {
            error = "the size does not hold the text and its terminator, or is over 1 MiB";
            return std::nullopt;
        }
        value.type = kSettingText;
        value.bytes.assign(decoded->begin(), decoded->end());
        // Adds the terminator and the padding in one go: text[8]:"AB" is two letters and six
        // zeros.
        value.bytes.resize(static_cast<size_t>(size), 0);
        return value;
    }
    if (text.starts_with("hex")) {
        text.remove_prefix(3);
        long long type = kSettingBinary;
        bool typed = false;
        if (!TakeBracketed(text, '(', ')', type, typed) || text.empty() || text[0] != ':' ||
            type < INT32_MIN || type > INT32_MAX) {
            error = "bytes need hex: or hex(type):";
            return std::nullopt;
        }
        value.type = static_cast<int>(type);
        text = TrimSpace(text.substr(1));
        // Nothing after the colon is a valid, empty value, which is how AppendValue writes one.
        while (!text.empty()) {
            // Tested before a byte is added, so a value of exactly the largest size still passes.
            if (value.bytes.size() == kMaxSettingBytes) {
                error = "the value is over 1 MiB";
                return std::nullopt;
            }
            int high = text.size() >= 2 ? HexDigit(text[0]) : -1;
            int low = text.size() >= 2 ? HexDigit(text[1]) : -1;
            if (high < 0 || low < 0) {
                error = "a byte is not two hex digits";
                return std::nullopt;
            }
            value.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            text = TrimSpace(text.substr(2));
            if (!text.empty()) {
                // A comma must be followed by another byte, so a trailing one is refused. Spaces
                // may stand before a comma but not after it, where the next round expects a digit
                // at once.
                if (text[0] != ',' || text.size() == 1) {
                    error = "bytes are separated by single commas";
                    return std::nullopt;
                }
                text.remove_prefix(1);
            }
        }
        return value;
    }
    error = "the value is not number:, text: or hex:";
    return std::nullopt;
}

// ---- The file ----

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Writes text to path through a temporary file in the same folder, so that the file is
// either the old one or the new one, even after a power cut.
std::optional<std::string> WriteFileAtomically(const fs::path& path, std::string_view text) {
    // The same folder means the same file system, without which rename could not replace the file
    // in one step. mkostemp writes the name it chose over the six X's, so from then on temporary
    // holds the real name. The new file is open to its owner only, and keeps those permissions
    // after the rename.
    std::string temporary =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return "can't create a file in " + path.parent_path().string() + ": " + ErrorText(errno);
    auto fail = [&](const std::string& what) {
        // The message is built first, since close and unlink may overwrite errno.
        std::string message = what + ": " + ErrorText(errno);
        if (file >= 0)
            close(file);
        unlink(temporary.c_str());
        return message;
    };
    // write may take only part of the text, so the loop goes on from the count reached; a call
    // interrupted by a signal is simply repeated.
    for (size_t written = 0; written < text.size();) {
        ssize_t count = write(file, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail("can't write " + temporary);
        written += static_cast<size_t>(count);
    }
    // The contents must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (fsync(file) != 0)
        return fail("can't flush " + temporary);
    int closed = close(file);
    // Marks the descriptor as gone even if close failed, so that fail does not close the same
    // number again, which another thread may have been given by then.
    file = -1;
    if (closed != 0)
        return fail("can't close " + temporary);
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return fail("can't rename " + temporary + " to " + path.string());
    // The rename itself is durable only once the folder is flushed; a file system that
    // can't flush folders still has the complete new file in place.
    int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is in place by now, so trouble with the folder is only traced and the write
    // still counts as done.
    if (folder >= 0) {
        if (fsync(folder) != 0)
            TraceLine(TraceCategory::Files, "settings: can't flush folder %s: %s",
                      path.parent_path().c_str(), ErrorText(errno).c_str());
        close(folder);
    }
    return std::nullopt;
}

// Returns the reason for a failure and nothing on success. After a failure text may hold the part
// read so far, so callers must not use it.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& text) {
    int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return ErrorText(errno);
    text.clear();
    char buffer[65536];
    for (;;) {
        ssize_t count = read(file, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            std::string error = ErrorText(errno);
            close(file);
            return error;
        }
        if (count == 0)
            break;
        // Counted while reading rather than asked of the file beforehand, so a file that grows
        // meanwhile is held to the limit as well.
        if (text.size() + static_cast<size_t>(count) > kMaxFileBytes) {
            close(file);
            return "the file is over 64 MiB";
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    close(file);
    return std::nullopt;
}

using Handler = std::function<void(const std::string&)>;

// One lock guards all the fields. The public methods take it; Load, Save and EnsureLoaded expect
// it to be held already, and since std::mutex is not recursive they must not call a public method.
class Store {
public:
    std::optional<SettingValue> Read(std::string_view key, std::string_view name) {
        std::unique_lock lock(itsLock);
        EnsureLoaded();
        const SettingValue* value = itsTable.Find(key, name);
        // The value is copied while the lock is held. Deliver releases it, and from then on
        // another thread may change or drop the entry that the pointer leads to.
        std::optional<SettingValue> result = value ? std::optional(*value) : std::nullopt;
        Deliver(lock);
        return result;
    }

    bool KeyExists(std::string_view key) {
        std::unique_lock lock(itsLock);
        EnsureLoaded();
        bool exists = itsTable.HasKey(key);
        Deliver(lock);
        return exists;
    }

    // Applies change to the table and writes the file when it changed anything.
    template <class Change>
    SettingsChange Update(Change change) {
        std::unique_lock lock(itsLock);
        EnsureLoaded();
        SettingsChange result = change(itsTable);
        // From the table, Saved only means that something changed; whether it reached the disk is
        // settled here. After a failure the change stays in the table, and the next change tries
        // again with the whole table.
        if (result == SettingsChange::Saved) {
            if (std::optional<std::string> error = Save()) {
                TraceLine(TraceCategory::Files, "settings not saved: %s", error->c_str());
                result = SettingsChange::NotSaved;
                // A run of failures, as with a full disk, is reported to the user once. A
                // successful save clears the mark, so that a later failure is reported again.
                if (!itsFailureReported) {
                    itsFailureReported = true;
                    itsNotices.push_back(
                        {itsFailureHandler, "The settings could not be saved (" + *error +
                                                "). Changes are kept until the program ends."});
                }
            } else {
                itsFailureReported = false;
            }
        }
        Deliver(lock);
        return result;
    }

    // An absent argument leaves that handler as it is, while an empty function given as the
    // argument removes it.
    void SetHandlers(std::optional<Handler> failure, std::optional<Handler> problem) {
        std::lock_guard lock(itsLock);
        if (failure)
            itsFailureHandler = std::move(*failure);
        if (problem)
            itsProblemHandler = std::move(*problem);
    }

    // Reads the file again even if the folder is the same; changes that could not be saved are
    // lost with the old table.
    void Reload() {
        std::unique_lock lock(itsLock);
        Load(TheRoots().config);
        Deliver(lock);
    }

    // Nothing is read here: the next use of the store loads the file of whichever folder is then
    // set.
    void Forget() {
        std::lock_guard lock(itsLock);
        itsLoaded = false;
        itsTable = SettingsTable();
    }

private:
    // Holds its own copy of the handler, so that SetHandlers can replace the store's while a
    // message is being delivered.
    struct Notice {
        Handler handler;
        std::string message;
    };

    // Handlers run without the lock, so that they may use the store themselves.
    void Deliver(std::unique_lock<std::mutex>& lock) {
        // The swap empties the queue under the lock, so each notice is handed out once. The lock
        // is no longer held on return, so callers must finish with the table first. The handlers
        // run on the thread that made the request.
        std::vector<Notice> notices;
        notices.swap(itsNotices);
        lock.unlock();
        for (const Notice& notice : notices)
            if (notice.handler)
                notice.handler(notice.message);
    }

    // Tests point the roots at a new folder for each world; that folder's file is read.
    void EnsureLoaded() {
        const fs::path& folder = TheRoots().config;
        if (!itsLoaded || folder != itsFolder)
            Load(folder);
    }

    void Load(const fs::path& folder) {
        // Set before anything can fail, so that an unreadable file is tried and reported once and
        // not at every request.
        itsLoaded = true;
        itsFolder = folder;
        itsTable = SettingsTable();
        itsKeepBadCopy = false;
        itsFailureReported = false;
        if (folder.empty())
            return;
        fs::path path = folder / kFileName;
        std::error_code error;
        // A file that is plainly absent is the normal first start: an empty table and no message.
        // If even that can't be determined, the read below is tried, and its error gives the
        // reason.
        if (!fs::exists(path, error) && !error)
            return;
        std::string text;
        std::string problem;
        if (auto readError = ReadWholeFile(path, text)) {
            problem = path.string() + " could not be read (" + *readError + ")";
        } else {
            // The good lines are in the table even when others were bad, so one damaged line costs
            // one setting and not all of them.
            int problems = ParseSettings(text, itsTable);
            TraceLine(TraceCategory::Files, "settings: read %s (%d bad lines)", path.c_str(),
                      problems);
            if (problems > 0)
                problem = std::to_string(problems) + (problems == 1 ? " line" : " lines") + " of " +
                          path.string() + " could not be read";
        }
        if (problem.empty())
            return;
        TraceLine(TraceCategory::Files, "settings: %s", problem.c_str());
        // Only noted here; the copy is made by the first Save, so a program that changes nothing
        // leaves the folder as it was.
        itsKeepBadCopy = true;
        std::string message = problem + "; those settings keep their defaults, and the file " +
                              "as it is now is copied to " + kFileName +
                              ".bad before it is next written.";
        itsNotices.push_back({itsProblemHandler, message});
    }

    std::optional<std::string> Save() {
        // Without a folder the settings live in memory only, and each change is answered with
        // NotSaved.
        if (itsFolder.empty())
            return std::string("no settings folder is set");
        std::error_code error;
        fs::create_directories(itsFolder, error);
        if (error)
            return "can't create " + itsFolder.string() + ": " + error.message();
        fs::path path = itsFolder / kFileName;
        if (itsKeepBadCopy) {
            // If the copy fails, the save stops before the original is overwritten. The mark stays
            // set, so the next save tries the copy again.
            if (auto copyError = KeepBadCopy(path))
                return copyError;
            itsKeepBadCopy = false;
        }
        return WriteFileAtomically(path, FormatSettings(itsTable));
    }

    // The file as the user left it goes to the first free "settings.ini.bad" name before
    // the store replaces it, so that nothing the store could not read is lost.
    static std::optional<std::string> KeepBadCopy(const fs::path& path) {
        std::error_code error;
        // The user may have removed the file since it was loaded; then there is nothing left to
        // keep.
        if (!fs::exists(path, error) && !error)
            return std::nullopt;
        std::string text;
        if (auto readError = ReadWholeFile(path, text))
            return "can't copy " + path.string() + " aside: " + *readError;
        fs::path copy = path.string() + ".bad";
        // symlink_status looks at the name itself, so a link that leads nowhere also counts as
        // taken. The names run from .bad through .bad2 to .bad99; when all 99 are taken, the save
        // is refused rather than an older copy replaced.
        for (int n = 2; fs::exists(fs::symlink_status(copy, error)); ++n) {
            if (n > 99)
                return "too many copies of unreadable settings beside " + path.string();
            copy = path.string() + ".bad" + std::to_string(n);
        }
        if (auto writeError = WriteFileAtomically(copy, text))
            return writeError;
        TraceLine(TraceCategory::Files, "settings: kept the unreadable file as %s", copy.c_str());
        return std::nullopt;
    }

    std::mutex itsLock;
    bool itsLoaded = false;
    // The folder that the table was loaded from and that Save writes to. EnsureLoaded compares it
    // with the current root.
    fs::path itsFolder;
    SettingsTable itsTable;
    bool itsKeepBadCopy = false;
    bool itsFailureReported = false;
    Handler itsFailureHandler;
    Handler itsProblemHandler;
    std::vector<Notice> itsNotices;
};

// Built on first use, so that settings read during static initialisation find it.
Store& TheStore() {
    // The language guarantees that a local static is constructed once, even when several threads
    // get here together.
    static Store store;
    return store;
}

} // namespace

// ---- SettingsTable ----

const SettingsTable::Key* SettingsTable::FindKey(std::string_view key) const {
    // A key that NormaliseKey refuses looks the same to the caller as one that is not there.
    auto path = NormaliseKey(key);
    if (!path)
        return nullptr;
    auto found = itsKeys.find(Fold(*path));
    return found == itsKeys.end() ? nullptr : &found->second;
}

SettingsTable::Key* SettingsTable::FindKey(std::string_view key) {
    // as_const selects the const overload; without it this method would call itself for ever.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<Key*>(std::as_const(*this).FindKey(key));
}

SettingsTable::Key* SettingsTable::AddKey(std::string_view key) {
    auto path = NormaliseKey(key);
    if (!path)
        return nullptr;
    // The folded path is only for looking up. The key keeps the spelling it was first given, and
    // that is what the file shows, whatever case later callers use.
    auto [found, added] = itsKeys.try_emplace(Fold(*path));
    if (added)
        found->second.path = *path;
    return &found->second;
}

const SettingValue* SettingsTable::Find(std::string_view key, std::string_view name) const {
    const Key* found = FindKey(key);
    return found ? FindEntry(*found, name) : nullptr;
}

SettingsChange SettingsTable::Set(std::string_view key, std::string_view name, SettingValue value) {
    if (value.bytes.size() > kMaxSettingBytes)
        return SettingsChange::Refused;
    Key* target = AddKey(key);
    if (!target)
        return SettingsChange::Refused;
    // An existing entry is replaced where it stands and keeps its name's first spelling, so the
    // order of lines in the file does not shift. A new one goes to the end.
    if (SettingValue* existing = FindEntry(*target, name)) {
        // An equal value is reported as Unchanged, which spares Update from writing the file.
        if (*existing == value)
            return SettingsChange::Unchanged;
        *existing = std::move(value);
    } else {
        target->entries.push_back({std::string(name), std::move(value)});
    }
    return SettingsChange::Saved;
}

SettingsChange SettingsTable::Remove(std::string_view key, std::string_view name) {
    Key* target = FindKey(key);
    if (!target)
        return SettingsChange::Unchanged;
    auto found =
        std::find_if(target->entries.begin(), target->entries.end(),
                     [&](const Entry& entry) { return SameIgnoringCase(entry.name, name); });
    if (found == target->entries.end())
        return SettingsChange::Unchanged;
    // The key stays even when this was its last value: HasKey still finds it, and it is written as
    // a bare section line. Only RemoveTree drops keys.
    target->entries.erase(found);
    return SettingsChange::Saved;
}

SettingsChange SettingsTable::RemoveTree(std::string_view key) {
    auto path = NormaliseKey(key);
    if (!path)
        return SettingsChange::Refused;
    std::string folded = Fold(*path);
    // The separator at the end keeps neighbours out: removing A takes A and A\B, but not AB or "A
    // B". Fold's order puts all of these keys in one run, which starts at the first child if A
    // itself has no entry.
    std::string below = folded + '\x01';
    auto first = itsKeys.lower_bound(folded);
    auto last = first;
    while (last != itsKeys.end() && (last->first == folded || last->first.starts_with(below)))
        ++last;
    if (first == last)
        return SettingsChange::Unchanged;
    itsKeys.erase(first, last);
    return SettingsChange::Saved;
}

bool SettingsTable::HasKey(std::string_view key) const {
    auto path = NormaliseKey(key);
    if (!path)
        return false;
    std::string folded = Fold(*path);
    // A key also exists when only something below it does: once A\B is written, A is there too.
    // Looking at the first key not less than the folded path is enough, since the key itself or
    // its first child would have to be at that place.
    auto found = itsKeys.lower_bound(folded);
    return found != itsKeys.end() &&
           (found->first == folded || found->first.starts_with(folded + '\x01'));
}

// In the folded order, so each key is followed by those below it. The pointers lead into the table
// and are not to be kept once it changes.
std::vector<const SettingsTable::Key*> SettingsTable::Keys() const {
    std::vector<const Key*> keys;
    for (const auto& [folded, key] : itsKeys)
        keys.push_back(&key);
    return keys;
}

// ---- The text form ----

std::string FormatSettings(const SettingsTable& table) {
    // Written afresh at each save; the leading semicolons make ParseSettings skip these lines.
    std::string out =
        "; Kibo II settings, written by the program (comments are not kept).\n"
        "; [key] starts a key; each line below it is \"name\" = value, where value is\n"
        "; number:N (4-byte binary), text:\"...\" (text and its terminator),\n"
        "; text[size]:\"...\" (text zero-padded to size bytes), hex:0a,ff (binary bytes)\n"
        "; or hex(type):0a,ff (bytes of any other type). Escapes: \\\\ \\\" \\n \\r \\t \\xHH\n";
    for (const SettingsTable::Key* key : table.Keys()) {
        // The path needs no quoting: it holds no control characters, and since the reader strips
        // only the outer brackets, a ] within the path survives.
        out += "\n[" + key->path + "]\n";
        for (const auto& entry : key->entries) {
            AppendQuoted(out, entry.name);
            out += " = ";
            AppendValue(out, entry.value);
            out += '\n';
        }
    }
    return out;
}

// Adds to the table what it can read and returns the number of problems. It does not empty the
// table first, so the caller passes a new one.
int ParseSettings(std::string_view text, SettingsTable& table) {
    // Some editors put a UTF-8 byte order mark at the start, which would otherwise spoil the first
    // line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int problems = 0;
    int lineNumber = 0;
    SettingsTable::Key* key = nullptr;
    auto problem = [&](std::string_view line, const std::string& why) {
        ++problems;
        // The view has no terminating zero, hence the explicit length, which also cuts long lines
        // to 80 bytes in the trace.
        TraceLine(TraceCategory::Files, "settings line %d skipped (%s): %.*s", lineNumber,
                  why.c_str(), static_cast<int>(std::min<size_t>(line.size(), 80)), line.data());
    };
    while (!text.empty()) {
        size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = TrimSpace(text.substr(0, end));
        // The last line may lack a line break; the limit then keeps the step from going past the
        // end.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // After a bad section line key is null, so the values below it are reported as well
            // instead of landing under the previous key. A lone [ fails the test for the closing
            // bracket, so the length minus two can't wrap around.
            key = line.back() == ']' ? table.AddKey(line.substr(1, line.size() - 2)) : nullptr;
            if (!key)
                problem(line, "not a key");
            continue;
        }
        if (line[0] != '"') {
            problem(line, "not a key or a value");
            continue;
        }
        std::string error;
        std::string_view rest = line;
        // The name is taken as a quoted text before = is looked for, so it may itself contain = or
        // brackets.
        auto name = TakeQuoted(rest, error);
        rest = TrimSpace(rest);
        if (name && (rest.empty() || rest[0] != '=')) {
            name.reset();
            error = "= is missing";
        }
        std::optional<SettingValue> value;
        if (name)
            value = ParseValue(TrimSpace(rest.substr(1)), error);
        if (!value) {
            problem(line, error);
            continue;
        }
        // Checked after the value has been parsed, so a line that is wrong in itself is reported
        // for its own error first.
        if (!key) {
            problem(line, "the value comes before any key");
            continue;
        }
        // Counted as a problem although the line is used: the earlier value vanishes at the next
        // save, and the count makes the store keep a copy of the file. Names that differ only in
        // case are duplicates too.
        if (table.Find(key->path, *name))
            problem(line, "the value is there twice; the later one is kept");
        table.Set(key->path, *name, std::move(*value));
    }
    return problems;
}

// ---- The store ----

std::optional<SettingValue> ReadSetting(std::string_view key, std::string_view name) {
    return TheStore().Read(key, name);
}

SettingsChange WriteSetting(std::string_view key, std::string_view name,
                            std::span<const std::uint8_t> bytes, int type) {
    // Set has the same limit, but testing here avoids copying an oversized value and taking the
    // lock.
    if (bytes.size() > kMaxSettingBytes)
        return SettingsChange::Refused;
    SettingValue value{type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    // Moving the value out is fine because Update calls the function once, and does so before it
    // returns, while the captured references are still valid.
    return TheStore().Update(
        [&](SettingsTable& table) { return table.Set(key, name, std::move(value)); });
}

SettingsChange DeleteSetting(std::string_view key, std::string_view name) {
    return TheStore().Update([&](SettingsTable& table) { return table.Remove(key, name); });
}

SettingsChange DeleteSettingsKey(std::string_view key) {
    return TheStore().Update([&](SettingsTable& table) { return table.RemoveTree(key); });
}

bool SettingsKeyExists(std::string_view key) {
    return TheStore().KeyExists(key);
}

void SetSettingsWriteFailureHandler(std::function<void(const std::string& message)> handler) {
    TheStore().SetHandlers(std::move(handler), std::nullopt);
}

// To hear of problems in the first load, set this before any setting is read or written: the
// notice takes the handler of that moment, and Deliver drops a notice that has none.
void SetSettingsReadProblemHandler(std::function<void(const std::string& message)> handler) {
    TheStore().SetHandlers(std::nullopt, std::move(handler));
}

// Follows the current root and does not touch the store, so the file need not exist or have been
// loaded. Empty when no config folder is set.
fs::path SettingsFilePath() {
    const fs::path& folder = TheRoots().config;
    return folder.empty() ? fs::path() : folder / kFileName;
}

void ReloadSettingsStore() {
    TheStore().Reload();
}

void ForgetSettingsStore() {
    TheStore().Forget();
}

} // namespace platform
