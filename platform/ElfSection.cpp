/*
 * Finds a section by name in an ELF file and copies its bytes out. One ElfReader serves one
 * lookup: Section checks the file header, loads the table of section headers and the section that
 * holds their names, then walks the table until a name matches. Reads go through ReadAt, which
 * refuses a range outside the file's size, so itsSize must be set before the first read. A failure
 * ends the lookup through Fail, which writes the reason where the caller asked for it.
 */
#include "platform/ElfSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::uint64_t kHeaderSize = 64;
constexpr std::uint64_t kSectionHeaderSize = 64;
constexpr std::uint32_t kNoBits = 8;             // SHT_NOBITS: a section with no file bytes
constexpr std::uint16_t kExtendedIndex = 0xFFFF; // SHN_XINDEX

// Builds the value from its last byte down, so the result doesn't depend on the machine's own byte
// order: the two bytes 34 12 (hex) give 0x1234. A count above 8 would lose the high bytes.
std::uint64_t Little(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Compares by subtraction because offset + length could wrap around for hostile or damaged values.
// With a total of 100, offset 90 and length 20 fail, since 20 is more than the 10 bytes left.
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t total) {
    return offset <= total && length <= total - offset;
}

struct SectionHeader {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t link;
};

// Needs the 64 bytes of a whole entry at bytes. The fields between the type and the offset aren't
// used here and are skipped.
SectionHeader ParseSectionHeader(const unsigned char* bytes) {
    return {static_cast<std::uint32_t>(Little(bytes, 4)),
            static_cast<std::uint32_t>(Little(bytes + 4, 4)), Little(bytes + 24, 8),
            Little(bytes + 32, 8), static_cast<std::uint32_t>(Little(bytes + 40, 4))};
}

class ElfReader {
public:
    ElfReader(const fs::path& file, std::string* error) : itsFile(file), itsError(error) {}

    std::optional<std::vector<unsigned char>> Section(std::string_view wanted) {
        std::error_code status;
        // On failure file_size returns a huge value instead of throwing, so status has to be
        // tested before itsSize means anything.
        itsSize = fs::file_size(itsFile, status);
        itsStream.open(itsFile, std::ios::binary);
        if (status || !itsStream)
            return Fail("cannot read the file" + (status ? ": " + status.message() : ""));
        auto header = ReadAt(0, kHeaderSize);
        if (!header)
            return Fail("too short for an ELF header");
        const unsigned char* h = header->data();
        constexpr unsigned char kMagic[4] = {0x7F, 'E', 'L', 'F'};
        if (std::memcmp(h, kMagic, sizeof kMagic) != 0)
            return Fail("not an ELF file");
        // Byte 4 is the file's class and byte 5 its byte order. The field offsets used below hold
        // for the 64-bit layout only.
        if (h[4] != 2 || h[5] != 1)
            return Fail("not a 64-bit little-endian ELF file");
        std::uint64_t tableOffset = Little(h + 40, 8);
        std::uint64_t entrySize = Little(h + 58, 2);
        std::uint64_t count = Little(h + 60, 2);
        std::uint64_t namesIndex = Little(h + 62, 2);
        if (tableOffset == 0)
            return Fail("no section headers");
        // Longer entries are accepted: the table is walked in steps of entrySize and the first 64
        // bytes of each are read. The check also keeps the division below from dividing by zero.
        if (entrySize < kSectionHeaderSize)
            return Fail("section headers of " + std::to_string(entrySize) + " bytes");
        if (!Fits(tableOffset, entrySize, itsSize))
            return Fail("the section headers lie outside the file");
        // Files with very many sections keep the real count and the index of the names in
        // the first section header.
        if (count == 0 || namesIndex == kExtendedIndex) {
            auto first = ReadAt(tableOffset, kSectionHeaderSize);
            if (!first)
                return Fail("the section headers lie outside the file");
            SectionHeader zero = ParseSectionHeader(first->data());
            if (count == 0)
                count = zero.size;
            if (namesIndex == kExtendedIndex)
                namesIndex = zero.link;
        }
        // Dividing keeps count * entrySize from overflowing. In a file of 1000 bytes with the
        // table at 360 and entries of 64, at most 640 / 64 = 10 sections pass.
        if (count > (itsSize - tableOffset) / entrySize)
            return Fail("the section headers lie outside the file");
        auto table = ReadAt(tableOffset, count * entrySize);
        if (!table)
            return Fail("the section headers lie outside the file");
        // This also turns away a table that still counts zero sections.
        if (namesIndex >= count)
            return Fail("the section names' index is out of range");
        SectionHeader namesHeader = ParseSectionHeader(table->data() + namesIndex * entrySize);
        auto names = Contents(namesHeader);
        if (!names)
            return Fail("the section names lie outside the file");
        for (std::uint64_t i = 0; i < count; ++i) {
            SectionHeader section = ParseSectionHeader(table->data() + i * entrySize);
            // A bad name in a section ahead of the wanted one fails the whole lookup; it isn't
            // skipped.
            if (section.name >= names->size())
                return Fail("section " + std::to_string(i) + " has its name outside the names");
            auto begin = names->begin() + section.name;
            auto end = std::find(begin, names->end(), 0);
            if (end == names->end())
                return Fail("section " + std::to_string(i) + " has an unterminated name");
            if (std::string_view(reinterpret_cast<const char*>(&*begin), end - begin) != wanted)
                continue;
            // Tested before Contents, which also refuses such a section, so that the message gives
            // the true reason.
            if (section.type == kNoBits)
                return Fail("section " + std::string(wanted) + " holds no bytes in the file");
            auto bytes = Contents(section);
            if (!bytes)
                return Fail("section " + std::string(wanted) + " lies outside the file");
            return bytes;
        }
        return Fail("no section " + std::string(wanted));
    }

private:
    std::optional<std::vector<unsigned char>> ReadAt(std::uint64_t offset, std::uint64_t length) {
        if (!Fits(offset, length, itsSize))
            return std::nullopt;
        std::vector<unsigned char> bytes(length);
        // An earlier read may have left the stream's error flags set, and a seek would then fail.
        // A length of zero reads nothing and gives an empty vector, not a failure.
        itsStream.clear();
        itsStream.seekg(static_cast<std::streamoff>(offset));
        itsStream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
        if (!itsStream || static_cast<std::uint64_t>(itsStream.gcount()) != length)
            return std::nullopt;
        return bytes;
    }

    std::optional<std::vector<unsigned char>> Contents(const SectionHeader& section) {
        if (section.type == kNoBits)
            return std::nullopt;
        return ReadAt(section.offset, section.size);
    }

    std::nullopt_t Fail(const std::string& why) {
        if (itsError)
            *itsError = itsFile.string() + ": " + why;
        return std::nullopt;
    }

    fs::path itsFile;
    // Not owned, and null when the caller doesn't want the reason.
    std::string* itsError;
    std::ifstream itsStream;
    std::uint64_t itsSize = 0;
};

} // namespace

std::optional<std::vector<unsigned char>>
ReadElfSection(const fs::path& file, std::string_view sectionName, std::string* error) {
    return ElfReader(file, error).Section(sectionName);
}

} // namespace platform
