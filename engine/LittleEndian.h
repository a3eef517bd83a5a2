#pragma once
// Reading and writing the little-endian fields of the program's file formats, byte by
// byte, so that neither the host's byte order nor alignment matters.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace LittleEndian {

inline int16_t Get16(std::span<const unsigned char> b, size_t at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

inline uint32_t GetU32(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

inline int32_t Get32(std::span<const unsigned char> b, size_t at) {
    return static_cast<int32_t>(GetU32(b, at));
}

// Writes over bytes that are already there.
inline void Put16(std::span<unsigned char> b, size_t at, int value) {
    b[at] = static_cast<unsigned char>(value & 0xff);
    b[at + 1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

inline void Put32(std::span<unsigned char> b, size_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>((u >> (8 * i)) & 0xff);
}

// Adds at the end.
inline void Append16(std::vector<unsigned char>& b, int value) {
    b.push_back(static_cast<unsigned char>(value & 0xff));
    b.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
}

inline void Append32(std::vector<unsigned char>& b, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xff));
}

} // namespace LittleEndian
