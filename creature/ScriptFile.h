#pragma once
// The animation script format (".scp", or a module resource of type "SCP"): a maker text,
// the neutral counts, the action records and the script words, then the maker text again.
// Read and written here field by field in little-endian order. The reader treats a file as
// outside input: every count, offset and script length is checked before anything uses it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ScriptFile {
constexpr int kMakerTextSize = 62; // 61 characters and a 0 byte
constexpr int kHeaderSize = 82;    // maker text, four header values and the action count
constexpr int kRecordSize = 32;
// Far above any species' postures; keeps the transition arrays of a bad file small.
constexpr int kMaxNeutrals = 1024;
constexpr int kMaxExtraNeutrals = 1024;
constexpr int32_t kFirstExtraNeutral = 20000;
constexpr int32_t kFirstDownloadedAction = 100000;
extern const std::array<char, kMakerTextSize> kMakerText;
} // namespace ScriptFile

// One action: where its scripts lie and the postures it joins.
struct ActionRecord {
    int32_t id = 0;
    int32_t scriptCount = 1;
    int32_t fromNeutral = 0;
    int32_t toNeutral = 0;
    int16_t glueBall = -1; // -2: a reset may cut the action off at once
    int16_t reserved = 0;
    int16_t transition = 0; // non-zero: the transition from its from to its to neutral
    int16_t twoPetRole = 3; // 0 leader, 1 follower, 2 opposite of the other pet, 3 none
    int16_t dialogElements = -1;
    int16_t downloaded = 0; // written 0; set in memory for downloaded scripts
    int32_t offset = 0;     // of the first script, in words

    bool operator==(const ActionRecord&) const = default;
};

struct ScriptFileImage {
    int32_t neutralCount = 0;
    int32_t defaultNeutral = 0;
    int32_t anyNeutral = 0;
    int32_t extraNeutralCount = 0;
    std::vector<ActionRecord> actions;
    std::vector<int32_t> words;

    bool operator==(const ScriptFileImage&) const = default;
};

namespace ScriptFile {
// Reads a script file. A maker text that differs at the head or the trailer raises error 10
// with path; sizes that do not add up, bad header counts and action scripts that leave the
// word array or do not run from "startPos" to "endPos" raise error 9 with path.
ScriptFileImage Read(std::span<const unsigned char> bytes, const char* path);
std::vector<unsigned char> Write(const ScriptFileImage& image);

// The words of script index of record (from its "startPos" to its "endPos"), found by
// walking the length words; empty when the record's scripts do not lie whole inside words.
std::span<const int32_t> FindScript(const ActionRecord& record, std::span<const int32_t> words,
                                    int index);
} // namespace ScriptFile
