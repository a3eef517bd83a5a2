/*
 * Converts script files between their little-endian byte form and a ScriptFileImage, and finds
 * single scripts in the word array. A file is the maker text, five 32-bit header values, the
 * action records, a word count, the words, and the maker text again. Read checks each count before
 * using it and finally walks every action's scripts with FindScript, so later lookups on its image
 * can rely on them. Write emits the same layout without checking anything.
 */
#include "creature/ScriptFile.h"

#include "creature/ScriptVerbs.h"
#include "engine/LittleEndian.h"
#include "engine/XApex.h"
#include "engine/XTrace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ScriptFile {
// The text has 61 characters and the array 62, so the last byte stays zero and is compared and
// written along with the rest.
const std::array<char, kMakerTextSize> kMakerText = [] {
    std::array<char, kMakerTextSize> text{};
    constexpr std::string_view proof =
        "Kibo II animation scripts; made by the kibo2 script assembler";
    static_assert(proof.size() == kMakerTextSize - 1);
    std::copy(proof.begin(), proof.end(), text.begin());
    return text;
}();
} // namespace ScriptFile

namespace {
using namespace ScriptFile;

using LittleEndian::Append16;
using LittleEndian::Append32;
using LittleEndian::Get16;
using LittleEndian::Get32;

// The length test comes first, so a position too near the end gives false instead of reading past
// the data.
bool HasMakerText(std::span<const unsigned char> bytes, size_t at) {
    return at + kMakerTextSize <= bytes.size() &&
           std::memcmp(bytes.data() + at, kMakerText.data(), kMakerTextSize) == 0;
}

[[noreturn]] void Corrupt(const char* path, const char* why) {
    XTrace("###WARNING corrupt script file %s: %s", path ? path : "", why);
    XTHROW(ErrDataCorruption, path ? path : "");
}

// A script: its length word, "startPos", the body and "endPos" as its last word.
bool ScriptIsWhole(std::span<const int32_t> words, size_t at) {
    if (at >= words.size())
        return false;
    int32_t length = words[at];
    if (length < 3 || static_cast<size_t>(length) > words.size() - at)
        return false;
    return ScriptWords::Is(words[at + 1], EScriptVerb::startPos) &&
           ScriptWords::Is(words[at + length - 1], EScriptVerb::endPos);
}

} // namespace

namespace ScriptFile {

ScriptFileImage Read(std::span<const unsigned char> bytes, const char* path) {
    // Input long enough to hold the maker text but starting differently is reported as another
    // version; anything shorter falls through to the corruption error.
    if (bytes.size() >= kMakerTextSize && !HasMakerText(bytes, 0))
        XTHROW(ErrIncompatibleVersion, path ? path : "");
    if (bytes.size() < kHeaderSize)
        Corrupt(path, "shorter than its header");

    ScriptFileImage image;
    // The header values follow directly on the 62 bytes of maker text.
    image.neutralCount = Get32(bytes, 62);
    image.defaultNeutral = Get32(bytes, 66);
    image.anyNeutral = Get32(bytes, 70);
    image.extraNeutralCount = Get32(bytes, 74);
    int32_t actionCount = Get32(bytes, 78);
    if (image.neutralCount < 0 || image.neutralCount > kMaxNeutrals)
        Corrupt(path, "neutral count out of range");
    if (image.extraNeutralCount < 0 || image.extraNeutralCount > kMaxExtraNeutrals)
        Corrupt(path, "extra neutral count out of range");
    // Sizes are compared in 64 bits so that no count can wrap them.
    const uint64_t size = bytes.size();
    // The 4 is the word count that must follow the records. The sign is tested first because a
    // negative count would turn into a huge unsigned one, and all of this precedes the resize, so
    // a damaged count cannot ask for a huge allocation.
    if (actionCount < 0 || kHeaderSize + uint64_t{kRecordSize} * actionCount + 4 > size)
        Corrupt(path, "action count larger than the file");
    size_t at = kHeaderSize;
    image.actions.resize(static_cast<size_t>(actionCount));
    for (ActionRecord& record : image.actions) {
        record.id = Get32(bytes, at);
        record.scriptCount = Get32(bytes, at + 4);
        record.fromNeutral = Get32(bytes, at + 8);
        record.toNeutral = Get32(bytes, at + 12);
        record.glueBall = Get16(bytes, at + 16);
        record.reserved = Get16(bytes, at + 18);
        record.transition = Get16(bytes, at + 20);
        record.twoPetRole = Get16(bytes, at + 22);
        record.dialogElements = Get16(bytes, at + 24);
        record.downloaded = Get16(bytes, at + 26);
        record.offset = Get32(bytes, at + 28);
        at += kRecordSize;
    }
    int32_t wordCount = Get32(bytes, at);
    at += 4;
    // Room for the closing maker text is included, so the word loop below cannot run off the data.
    if (wordCount < 0 || at + uint64_t{4} * wordCount + kMakerTextSize > size)
        Corrupt(path, "word count larger than the file");
    image.words.resize(static_cast<size_t>(wordCount));
    for (int32_t& word : image.words) {
        word = Get32(bytes, at);
        at += 4;
    }
    if (!HasMakerText(bytes, at))
        XTHROW(ErrIncompatibleVersion, path ? path : "");
    // The size must match exactly, so surplus bytes are an error too.
    if (at + kMakerTextSize != size)
        Corrupt(path, "bytes after the trailer");

    // Asking for the last script is enough to check them all, since FindScript steps through each
    // earlier one to reach it. The minimum of one script is what lets ScriptActions::GetScript
    // take an index modulo the count.
    for (size_t a = 0; a < image.actions.size(); ++a) {
        const ActionRecord& record = image.actions[a];
        if (record.scriptCount < 1 || record.offset < 0 ||
            FindScript(record, image.words, record.scriptCount - 1).empty()) {
            XTrace("###WARNING corruption (action = %d script = %d)", static_cast<int>(a),
                   static_cast<int>(record.id));
            Corrupt(path, "an action's scripts leave the word array");
        }
    }
    return image;
}

// The field order and widths must mirror Read. Flags such as downloaded and reserved are written
// as they stand, and an image that breaks Read's rules is written without complaint but refused on
// reading.
std::vector<unsigned char> Write(const ScriptFileImage& image) {
    std::vector<unsigned char> bytes(kMakerText.begin(), kMakerText.end());
    Append32(bytes, image.neutralCount);
    Append32(bytes, image.defaultNeutral);
    Append32(bytes, image.anyNeutral);
    Append32(bytes, image.extraNeutralCount);
    Append32(bytes, static_cast<int32_t>(image.actions.size()));
    for (const ActionRecord& record : image.actions) {
        Append32(bytes, record.id);
        Append32(bytes, record.scriptCount);
        Append32(bytes, record.fromNeutral);
        Append32(bytes, record.toNeutral);
        Append16(bytes, record.glueBall);
        Append16(bytes, record.reserved);
        Append16(bytes, record.transition);
        Append16(bytes, record.twoPetRole);
        Append16(bytes, record.dialogElements);
        Append16(bytes, record.downloaded);
        Append32(bytes, record.offset);
    }
    Append32(bytes, static_cast<int32_t>(image.words.size()));
    for (int32_t word : image.words)
        Append32(bytes, word);
    bytes.insert(bytes.end(), kMakerText.begin(), kMakerText.end());
    return bytes;
}

// An action's scripts lie back to back, so the search hops from length word to length word. With
// offset 10 and a length of 4 there, script 0 is words 11 to 13 and script 1 has its length at 14.
// The result leaves out the length word and views the caller's array, so it lasts no longer than
// that array.
std::span<const int32_t> FindScript(const ActionRecord& record, std::span<const int32_t> words,
                                    int index) {
    if (record.offset < 0 || index < 0 || index >= record.scriptCount)
        return {};
    size_t at = static_cast<size_t>(record.offset);
    // The loop needs no bound of its own: a whole script is at least 3 words long, so the position
    // keeps rising until the index is reached or the check fails.
    for (int k = 0;; ++k) {
        if (!ScriptIsWhole(words, at))
            return {};
        if (k == index)
            return words.subspan(at + 1, static_cast<size_t>(words[at] - 1));
        at += static_cast<size_t>(words[at]);
    }
}

} // namespace ScriptFile
