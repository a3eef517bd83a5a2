/*
 * Builds, checks, reads and writes the file of one adopted pet: a catalogue entry, the pet's
 * record, a byte count and a thumbnail bitmap. ComposeAdoptedPet lays these out in memory with a
 * byte sum for the entry and one for the record, and ParseAdoptedPet takes them apart again,
 * testing sizes and sums before using the contents. ReadAdoptedPetFile loads a file and passes it
 * to the parser, while WriteAdoptedPetFile puts given pieces on disk through a temporary file and
 * a rename. Reasons for a refusal go into an optional problem string.
 */
#include "engine/AdoptedPetFile.h"

#include "engine/LittleEndian.h"
#include "engine/XAbstractDraw.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using LittleEndian::Get16;
using LittleEndian::Get32;
using LittleEndian::GetU32;
using LittleEndian::Put16;
using LittleEndian::Put32;

namespace {

// Set through SetPetFileFault; when it returns true for a step, that step is treated as failed.
PetFileFault s_fault;

// Sets errno as a real failure would, so that callers can build their message from ErrorText
// either way. piece is the index of the piece being written and 0 for other steps.
bool Injected(PetFileStep step, int piece = 0) {
    if (s_fault && s_fault(step, piece)) {
        errno = EIO;
        return true;
    }
    return false;
}

// The result is false in both cases, so a check can report and return in one statement; problem
// may be null.
bool Refuse(std::string* problem, std::string why) {
    if (problem)
        *problem = std::move(why);
    return false;
}

std::string ErrorText() {
    return std::strerror(errno);
}

// The catalogue entry's bytes as the sum at 796 covers them: that field as 0.
uint16_t LoadInfoSum(std::span<const unsigned char, LoadInfo::kStoredSize> header) {
    std::array<unsigned char, LoadInfo::kStoredSize> copy;
    std::copy(header.begin(), header.end(), copy.begin());
    // The stored sum can't cover itself; ComposeAdoptedPet likewise sums the entry while this
    // field is 0.
    Put16(copy, PetFile::kLoadInfoSumAt, 0);
    return PetFileCheckSum(copy);
}

// write may take fewer bytes than asked, so the rest is offered again until nothing is left. A
// call broken off by a signal is repeated, and one that takes 0 bytes counts as failure, which
// keeps the loop from running forever.
bool WriteAll(int file, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(file, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
    return true;
}

} // namespace

// Adds the bytes and keeps the low 16 bits: 258 bytes of 255 make 65790, which is returned as 254.
uint16_t PetFileCheckSum(std::span<const unsigned char> bytes) {
    unsigned sum = 0;
    for (unsigned char byte : bytes)
        sum += byte;
    return static_cast<uint16_t>(sum);
}

// Accepts an uncompressed 8-bit bitmap of the pet file's height, with a width inside the allowed
// range. The header's length is checked first because the fields are read from fixed offsets.
bool IsPetThumbnail(std::span<const unsigned char> bytes, std::string* problem) {
    using namespace PetFile;
    if (bytes.size() < kThumbnailHeaderSize)
        return Refuse(problem, "the thumbnail's header is cut short");
    const uint32_t headerSize = GetU32(bytes, 0);
    const int32_t width = Get32(bytes, 4);
    const int32_t height = Get32(bytes, 8);
    const int planes = static_cast<uint16_t>(Get16(bytes, 12));
    const int bits = static_cast<uint16_t>(Get16(bytes, 14));
    const uint32_t compression = GetU32(bytes, 16);
    const uint32_t colours = GetU32(bytes, 32);
    if (headerSize != kThumbnailHeaderSize || planes != 1 || compression != 0)
        return Refuse(problem, "the thumbnail is no uncompressed packed bitmap");
    if (bits != 8)
        return Refuse(problem, "the thumbnail has " + std::to_string(bits) + " bits per pixel");
    // A bitmap with negative height stores its rows from the top down; both orders are accepted.
    if (width < kThumbnailWidth || width > kWidestThumbnail ||
        (height != kThumbnailHeight && height != -kThumbnailHeight))
        return Refuse(problem, "the thumbnail is " + std::to_string(width) + " by " +
                                   std::to_string(height) + " pixels");
    // Has to come before the size is worked out, as it bounds the colour table.
    if (colours > 256)
        return Refuse(problem, "the thumbnail claims " + std::to_string(colours) + " colours");
    // A colour count of 0 stands for a full table of 256 entries: 16 colours take 64 bytes and 0
    // takes 1024. One row size is used for every accepted width, and extra bytes at the end are
    // allowed.
    const size_t needed = kThumbnailHeaderSize + (colours ? colours : 256) * 4 +
                          kThumbnailRowBytes * kThumbnailHeight;
    if (bytes.size() < needed)
        return Refuse(problem, "the thumbnail's " + std::to_string(bytes.size()) +
                                   " bytes hold less than its " + std::to_string(needed));
    return true;
}

// Returns a new bitmap that the caller owns, laid out to have the size and header fields
// IsPetThumbnail asks for.
XMemory* MakeBlankThumbnail() {
    using namespace PetFile;
    auto dib = std::make_unique<XMemory>();
    dib->XAllocate(static_cast<int32_t>(kThumbnailSize), 0);
    std::span<unsigned char> bytes(static_cast<unsigned char*>(dib->XLock()), kThumbnailSize);
    // Header fields not set below rely on this: compression 0 is uncompressed, and colour count 0
    // means the 256 entries that follow. The fourth byte of each entry stays 0 as well.
    std::fill(bytes.begin(), bytes.end(), 0);
    Put32(bytes, 0, kThumbnailHeaderSize);
    Put32(bytes, 4, kThumbnailWidth);
    Put32(bytes, 8, kThumbnailHeight);
    Put16(bytes, 12, 1);
    Put16(bytes, 14, 8);
    Put32(bytes, 20, static_cast<int32_t>(kThumbnailRowBytes * kThumbnailHeight));
    // Every pixel is the transparent key, so the table only has to be the palette's when
    // there is one.
    const tagBIGBITMAPHEADER& palette = XAbstractDraw::GetIdealBitmap();
    for (int i = 0; i < 256; ++i) {
        unsigned char* entry = &bytes[kThumbnailHeaderSize + 4 * i];
        entry[0] = palette.colors[i].blue;
        entry[1] = palette.colors[i].green;
        entry[2] = palette.colors[i].red;
    }
    std::fill(bytes.begin() + kThumbnailHeaderSize + 256 * 4, bytes.end(),
              static_cast<unsigned char>(XDrawPort::kTransparentIndex));
    dib->XUnlock();
    return dib.release();
}

// Returns the whole file as bytes and leaves both new sums in info. The record isn't changed, even
// when a blank picture stands in for a missing one.
std::vector<unsigned char> ComposeAdoptedPet(LoadInfo& info, const KiboInfo& record) {
    using namespace PetFile;
    // Keeps the blank picture alive until its bytes are copied; a picture from the record stays
    // the record's.
    std::unique_ptr<XMemory> blank;
    XMemory* thumbnail = record.thumbnail.Get() ? record.thumbnail.Get()->GetDIB() : nullptr;
    if (!thumbnail || thumbnail->GetSize() <= 0) {
        // A record without a picture is still a pet: it gets a blank one.
        blank.reset(MakeBlankThumbnail());
        thumbnail = blank.get();
    }
    const auto count = static_cast<size_t>(thumbnail->GetSize());
    std::vector<unsigned char> bytes(kThumbnailAt + count);
    std::span<unsigned char> all(bytes);
    // The order matters: the entry holds the record's sum, so the record is written and summed
    // first. The entry's own sum comes last, taken over bytes in which its field is still 0, and
    // is then put in place.
    record.Write(all.subspan<kRecordAt, KiboInfo::kStoredSize>());
    info.kiboInfoCheckSum = PetFileCheckSum(all.subspan(kRecordAt, KiboInfo::kStoredSize));
    info.loadInfoCheckSum = 0;
    info.Write(all.first<LoadInfo::kStoredSize>());
    info.loadInfoCheckSum = PetFileCheckSum(all.first(LoadInfo::kStoredSize));
    Put16(all, kLoadInfoSumAt, info.loadInfoCheckSum);
    Put32(all, kCountAt, static_cast<int32_t>(count));
    std::memcpy(&bytes[kThumbnailAt], thumbnail->XLock(), count);
    thumbnail->XUnlock();
    return bytes;
}

// With a null record just the catalogue entry is checked and returned, and bytes after it are not
// looked at. info and record are assigned at the end, so a refused file leaves both as they were.
ErrorType ParseAdoptedPet(std::span<const unsigned char> bytes, LoadInfo& info, KiboInfo* record,
                          std::string* problem) {
    using namespace PetFile;
    auto corrupt = [problem](std::string why) {
        Refuse(problem, std::move(why));
        return ErrDataCorruption;
    };
    if (bytes.size() < LoadInfo::kStoredSize)
        return corrupt("the catalogue entry is cut short at " + std::to_string(bytes.size()) +
                       " bytes");
    const auto header = bytes.first<LoadInfo::kStoredSize>();
    // The sum is tested before the fields are read, so a damaged entry is reported as such and not
    // as a strange value in some field.
    if (LoadInfoSum(header) != static_cast<uint16_t>(Get16(header, kLoadInfoSumAt)))
        return corrupt("the catalogue entry's sum does not match");
    std::string why;
    std::optional<LoadInfo> entry = LoadInfo::Read(header, &why);
    if (!entry)
        return corrupt(why);
    if (entry->loadType != LoadCat && entry->loadType != LoadDog)
        return corrupt("load type " + std::to_string(entry->loadType) + " is no breed's");
    if (!record) {
        info = *entry;
        return ErrNone;
    }
    // Each length test stands before the read it protects, since taking a part beyond the end of a
    // span is undefined.
    if (bytes.size() < kCountAt)
        return corrupt("the record is cut short at " + std::to_string(bytes.size()) + " bytes");
    const auto stored = bytes.subspan<kRecordAt, KiboInfo::kStoredSize>();
    if (PetFileCheckSum(stored) != entry->kiboInfoCheckSum)
        return corrupt("the record's sum does not match");
    if (bytes.size() < kThumbnailAt)
        return corrupt("the thumbnail's count is cut short");
    const int32_t count = Get32(bytes, kCountAt);
    const size_t present = bytes.size() - kThumbnailAt;
    // The count must match the remaining bytes exactly, so both a cut file and one with extra
    // bytes are refused. Testing for 0 and below first keeps a negative count from turning into a
    // huge size.
    if (count <= 0 || static_cast<size_t>(count) != present)
        return corrupt("a thumbnail count of " + std::to_string(count) + " with " +
                       std::to_string(present) + " bytes after it");
    const auto picture = bytes.subspan(kThumbnailAt);
    // IsPetThumbnail has already filled in problem, so corrupt isn't called here.
    if (!IsPetThumbnail(picture, problem))
        return ErrDataCorruption;
    auto dib = std::make_unique<XMemory>();
    dib->XAllocate(count, 0);
    std::memcpy(dib->XLock(), picture.data(), picture.size());
    dib->XUnlock();
    auto thumbnail = std::make_unique<XDib>();
    // The bitmap is made before info and record are touched, because this can still fail.
    thumbnail->Init(dib.release(), kHighlightColor);
    if (!thumbnail->GetBitmap())
        return corrupt("the thumbnail does not make a bitmap");
    info = *entry;
    record->Read(stored);
    record->thumbnail.Reset(thumbnail.release());
    return ErrNone;
}

// Opens, reads and parses a pet file; without a record it reads no more than the catalogue entry,
// which is enough for a listing. Failures to open or read give ErrFileNotFound, unfit contents
// ErrDataCorruption.
ErrorType ReadAdoptedPetFile(const std::filesystem::path& file, LoadInfo& info, KiboInfo* record,
                             int64_t* writeTime, std::string* problem) {
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link.
    const int handle = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0) {
        Refuse(problem, ErrorText());
        return ErrFileNotFound;
    }
    struct stat facts {};
    // Asking the open handle instead of the path means the type and time belong to the very file
    // being read.
    if (fstat(handle, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        close(handle);
        Refuse(problem, "not a regular file");
        return ErrFileNotFound;
    }
    // One byte more than the largest pet file can hold shows a file that is too long.
    const size_t wanted = record ? PetFile::kLargestFile + 1 : LoadInfo::kStoredSize;
    std::vector<unsigned char> bytes(wanted);
    size_t got = 0;
    // read may return less than asked, so it is repeated until the buffer is full or 0 marks the
    // end of the file. A short file passes through here and is refused by ParseAdoptedPet.
    while (got < wanted) {
        const ssize_t count = read(handle, bytes.data() + got, wanted - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // The message is taken before close, which could change errno.
            Refuse(problem, ErrorText());
            close(handle);
            return ErrFileNotFound;
        }
        if (count == 0)
            break;
        got += static_cast<size_t>(count);
    }
    close(handle);
    bytes.resize(got);
    if (record && got > PetFile::kLargestFile) {
        Refuse(problem, "longer than any pet file");
        return ErrDataCorruption;
    }
    const ErrorType error = ParseAdoptedPet(bytes, info, record, problem);
    // Given in nanoseconds and left alone on failure: 2 seconds and 5 nanoseconds become
    // 2000000005. The seconds are widened first so that the product is worked out in 64 bits.
    if (error == ErrNone && writeTime)
        *writeTime = int64_t{facts.st_mtim.tv_sec} * 1'000'000'000 + facts.st_mtim.tv_nsec;
    return error;
}

// ---- writing -----------------------------------------------------------------------------

void SetPetFileFault(PetFileFault fault) {
    s_fault = std::move(fault);
}

// Writes the pieces one after another as a single file. Until the rename, an existing file of that
// name is untouched, so a failure before it leaves the old contents in place.
bool WriteAdoptedPetFile(const std::filesystem::path& file,
                         std::span<const std::span<const unsigned char>> pieces,
                         std::string* problem) {
    const std::filesystem::path folder = file.parent_path();
    // The temporary file lies in the target's folder because rename can't move a file between file
    // systems. mkostemp replaces the six X in this string, which then holds the real name.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int handle = Injected(PetFileStep::Open) ? -1 : mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0)
        return Refuse(problem, "can't create a file in " + folder.string() + ": " + ErrorText());
    auto fail = [&](int open, const std::string& what) {
        // The reason is put together first, as close and unlink may overwrite errno.
        const std::string why = what + ": " + ErrorText();
        if (open >= 0)
            close(open);
        unlink(temporary.c_str());
        return Refuse(problem, why);
    };
    for (size_t i = 0; i < pieces.size(); ++i)
        if (Injected(PetFileStep::Write, static_cast<int>(i)) || !WriteAll(handle, pieces[i]))
            return fail(handle, "can't write " + temporary);
    // mkostemp creates the file for its owner alone, so reading is opened to others here. The
    // flush comes before the rename so that the final name doesn't appear ahead of the contents
    // after a crash.
    if (fchmod(handle, 0644) != 0 || Injected(PetFileStep::Sync) || fsync(handle) != 0)
        return fail(handle, "can't flush " + temporary);
    // The handle is closed even when a fault is injected for this step. From here on fail gets -1,
    // since closing the number again could hit a file opened in between.
    const bool closed = close(handle) == 0;
    if (Injected(PetFileStep::Close) || !closed)
        return fail(-1, "can't close " + temporary);
    if (Injected(PetFileStep::Rename) || rename(temporary.c_str(), file.c_str()) != 0)
        return fail(-1, "can't put " + temporary + " in place of " + file.string());
    // The rename lasts through a power cut only once the folder is flushed; without that the
    // new file is still whole in its place.
    const int folderHandle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are ignored, because the new file is already in place under its name.
    if (folderHandle >= 0) {
        fsync(folderHandle);
        close(folderHandle);
    }
    return true;
}
