#pragma once
// The settings store: the program's registry, kept as one human-readable file,
// "settings.ini" in the settings folder. Keys are backslash paths such as
// "Software\Velmora\Kibo II\1.00.01"; each holds named values of raw bytes with the
// registry's type code. Key and value names match without regard to ASCII case, as in the
// registry, and keep the spelling they were first written with.
//
// The file, one item a line:
//   [Software\Velmora\Kibo II\1.00.01]            a key; keys are written sorted
//   "Play Sound Effects" = number:1               4-byte binary (type 3), signed decimal
//   "Playpen Wallpaper" = text[260]:"Logo"        text (type 1) zero-padded to 260 bytes
//   "Kibo Note" = text:"a \"b\"\n"                text with one terminating zero
//   "Playpen Rect" = hex:0a,00,00,00,14,00        other binary (type 3) values
//   "Odd One" = hex(7):41,00,00                   any other type code, kept as given
// Names and texts are quoted with the escapes \\ \" \n \r \t and \xHH. Values keep the
// order they were first written in. Blank lines and lines starting with ; or # are
// ignored (and not kept when the file is written again).
//
// The file is read on first use and kept in memory; every change writes the whole file
// again atomically (temporary file, fsync, rename, fsync of the folder). A write that
// fails is reported once through the write-failure handler and the values stay in memory
// for the run. A file with bad lines loads what it can, traces each bad line (category
// Files), tells the read-problem handler and is copied to "settings.ini.bad" before it is
// first replaced.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The registry's type codes that the program uses; any other code is kept as given.
constexpr int kSettingText = 1;
constexpr int kSettingBinary = 3;
// No value from the program or from the file may be larger.
constexpr size_t kMaxSettingBytes = size_t{1} << 20;

struct SettingValue {
    int type = kSettingBinary;
    std::vector<std::uint8_t> bytes;

    bool operator==(const SettingValue&) const = default;
};

enum class SettingsChange {
    Saved,     // changed and written to the file
    Unchanged, // nothing to change (the value was already so, or was not there)
    NotSaved,  // changed in memory for this run, but the file could not be written
    Refused,   // an empty key, a key with control characters, or a value over the limit
};

std::optional<SettingValue> ReadSetting(std::string_view key, std::string_view name);
SettingsChange WriteSetting(std::string_view key, std::string_view name,
                            std::span<const std::uint8_t> bytes, int type);
SettingsChange DeleteSetting(std::string_view key, std::string_view name);
// Deletes the key, its values and every key below it.
SettingsChange DeleteSettingsKey(std::string_view key);
// True when the key holds values or has keys below it.
bool SettingsKeyExists(std::string_view key);

// Called once with a message when the file can't be written; quiet after that until a
// write succeeds again. Handlers are called without the store's lock held.
void SetSettingsWriteFailureHandler(std::function<void(const std::string& message)> handler);
// Called with a message when a file is read that has lines the store can't take (or that
// can't be read at all), once for each time the file is read.
void SetSettingsReadProblemHandler(std::function<void(const std::string& message)> handler);

// The file the store reads and writes: settings.ini in the settings folder of TheRoots().
std::filesystem::path SettingsFilePath();
// Reads the file again now, dropping what is in memory.
void ReloadSettingsStore();
// Drops what is in memory; the next use reads the file again (as a new run would).
void ForgetSettingsStore();

// Keys with their values, without any file behind them. Empty components of a key are
// dropped, so "\a\\b\" is the key "a\b".
class SettingsTable {
public:
    struct Entry {
        std::string name;
        SettingValue value;
    };
    struct Key {
        std::string path; // as first written
        std::vector<Entry> entries;
    };

    const SettingValue* Find(std::string_view key, std::string_view name) const;
    SettingsChange Set(std::string_view key, std::string_view name, SettingValue value);
    SettingsChange Remove(std::string_view key, std::string_view name);
    SettingsChange RemoveTree(std::string_view key);
    bool HasKey(std::string_view key) const;
    // Adds an empty key (a section of the file without values); null when refused.
    Key* AddKey(std::string_view key);
    // The keys in file order: sorted ignoring case, each followed by the keys below it.
    std::vector<const Key*> Keys() const;

private:
    const Key* FindKey(std::string_view key) const;
    Key* FindKey(std::string_view key);

    std::map<std::string, Key> itsKeys; // by folded path
};

// The file's text form. Parsing adds what it reads to table, skips bad lines (tracing
// each) and returns how many lines it could not take as written.
std::string FormatSettings(const SettingsTable& table);
int ParseSettings(std::string_view text, SettingsTable& table);

} // namespace platform
