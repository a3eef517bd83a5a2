// The binary records: catalogue records (800 bytes, the head of every adopted-pet file)
// and objects' saved states (128 bytes), read from the two parts of the input; every record
// read, written and read again must write the same bytes.
#include "engine/XDownload.h"
#include "orbo/OrboSprite.h"
#include "tests/fuzz/FuzzWorld.h"

#include <array>
#include <cstdlib>

namespace {

template <size_t N, typename Read, typename Write>
void RoundTrips(fuzz::Bytes bytes, Read read, Write write) {
    for (size_t at = 0; at + N <= bytes.size(); at += N) {
        auto first = read(std::span<const unsigned char, N>(bytes.data() + at, N));
        if (!first)
            continue;
        std::array<unsigned char, N> once{}, twice{};
        write(*first, std::span<unsigned char, N>(once));
        auto second = read(std::span<const unsigned char, N>(once));
        if (!second)
            std::abort(); // a written record is refused
        write(*second, std::span<unsigned char, N>(twice));
        if (once != twice)
            std::abort(); // a written record reads back differently
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<fuzz::Bytes> parts = fuzz::SplitInput({data, size}, 2);
    RoundTrips<LoadInfo::kStoredSize>(
        parts[0],
        [](std::span<const unsigned char, LoadInfo::kStoredSize> in) {
            std::string problem;
            return LoadInfo::Read(in, &problem);
        },
        [](const LoadInfo& info, std::span<unsigned char, LoadInfo::kStoredSize> out) {
            info.Write(out);
        });
    RoundTrips<OrboInfo::kStoredSize>(
        parts[1],
        [](std::span<const unsigned char, OrboInfo::kStoredSize> in) {
            return std::optional<OrboInfo>(OrboInfo::Read(in));
        },
        [](const OrboInfo& info, std::span<unsigned char, OrboInfo::kStoredSize> out) {
            info.Write(out);
        });
    return 0;
}
