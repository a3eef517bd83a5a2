#pragma once
// The adopted-pet file: the pet's catalogue entry (800 bytes), its record (33220 bytes),
// a signed 32-bit byte count and the head-shot thumbnail, a packed 8-bit bitmap of 105 by
// 80 pixels (108 wide as the head shot makes it, with the picture's spare bytes after its
// rows). Nothing follows the thumbnail. The file is outside input: every size, sum and
// count is checked before use. It is replaced atomically, so that a crash or a full disk
// leaves either the old file or the new one, never half of one.

#include "engine/KiboInfo.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

class XMemory;

namespace PetFile {
constexpr size_t kRecordAt = LoadInfo::kStoredSize;            // 800
constexpr size_t kCountAt = kRecordAt + KiboInfo::kStoredSize; // 34020
constexpr size_t kThumbnailAt = kCountAt + 4;                  // 34024
constexpr size_t kLoadInfoSumAt = 796;                         // in the catalogue entry
constexpr size_t kKiboInfoSumAt = 798;
constexpr int kThumbnailWidth = 105;
constexpr int kThumbnailHeight = 80;
constexpr size_t kThumbnailHeaderSize = 40;
constexpr size_t kThumbnailRowBytes = (kThumbnailWidth + 3) / 4 * 4; // rows padded to 4 bytes
// The head shot is a picture of its rows' full width (108), and a picture made from a port
// carries spare bytes after its rows; a thumbnail may be as wide as its rows.
constexpr int kWidestThumbnail = static_cast<int>(kThumbnailRowBytes);
// A thumbnail with a full colour table and no more than its rows.
constexpr size_t kThumbnailSize =
    kThumbnailHeaderSize + 256 * 4 + kThumbnailRowBytes * kThumbnailHeight;
// The largest thumbnail: one with the spare bytes pictures are made with.
constexpr size_t kLargestThumbnail = kThumbnailSize + XDrawPort::kPictureSpareBytes;
constexpr size_t kLargestFile = kThumbnailAt + kLargestThumbnail;
} // namespace PetFile

// The byte sum of the format: every byte added as 0 to 255, the low 16 bits kept.
uint16_t PetFileCheckSum(std::span<const unsigned char> bytes);

// Whether bytes are a complete uncompressed 8-bit packed bitmap of 105 (up to 108) by 80
// pixels with its header, colour table and rows inside them; the reason when not.
bool IsPetThumbnail(std::span<const unsigned char> bytes, std::string* problem = nullptr);

// A thumbnail showing nothing: every pixel the transparent key.
XMemory* MakeBlankThumbnail();

// The whole file: sets info's two sums, then lays out the entry, the record, the count and
// the thumbnail (a blank one when the record has none).
std::vector<unsigned char> ComposeAdoptedPet(LoadInfo& info, const KiboInfo& record);

// Checks and reads a whole file's bytes. With record null only the catalogue entry is
// read and checked. On success the record's thumbnail is the file's; on failure info and
// record are left as they were. ErrNone, or ErrDataCorruption with the reason.
ErrorType ParseAdoptedPet(std::span<const unsigned char> bytes, LoadInfo& info, KiboInfo* record,
                          std::string* problem = nullptr);

// Reads and checks the file (opened by its exact name, no link followed). writeTime gets
// its last-write time in nanoseconds since 1970. ErrFileNotFound when it can't be opened
// or read, ErrDataCorruption when it fails a check.
ErrorType ReadAdoptedPetFile(const std::filesystem::path& file, LoadInfo& info, KiboInfo* record,
                             int64_t* writeTime = nullptr, std::string* problem = nullptr);

// ---- writing -----------------------------------------------------------------------------

// The steps of a write, in order; a failure at any of them leaves the old file whole.
enum class PetFileStep { Open, Write, Sync, Close, Rename };

// Writes the pieces one after another into a temporary file of the same folder (a name the
// "*.pet" scan never takes), flushes it, renames it over file and flushes the folder.
// False, with the reason, when any step failed; the temporary file is then removed.
bool WriteAdoptedPetFile(const std::filesystem::path& file,
                         std::span<const std::span<const unsigned char>> pieces,
                         std::string* problem = nullptr);

// Tests make a step fail: the fault is asked before each step (with the piece's index for
// a write) and the step fails as the system would when it answers true. Empty for none.
using PetFileFault = std::function<bool(PetFileStep step, int piece)>;
void SetPetFileFault(PetFileFault fault);
