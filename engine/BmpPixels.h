#pragma once
// The pixel forms of BMP files that the program's packed bitmaps don't keep: 4- and
// 8-bit run lengths and 16-, 24- and 32-bit true colour. Each becomes uncompressed rows of
// the packed form, the bottom row first; true colour becomes 8-bit indices of the program
// palette through its inverse table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace bmp {

// Where one colour lies in a 16- or 32-bit pixel.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// A mask of one run of bits; nothing for 0 or a mask with gaps.
std::optional<ChannelMask> MakeChannelMask(uint32_t mask);

struct TrueColourForm {
    int bits = 24;                // 16, 24 or 32
    ChannelMask red, green, blue; // for 16 and 32 bits
};

// The 5-5-5 and 8-8-8 layouts of files without bit fields.
TrueColourForm PlainTrueColour(int bits);

// Decodes a run-length stream of 8-bit (bits 8) or 4-bit (bits 4) pixels into height rows
// of rowBytes each, the bottom row first; out starts zeroed, and pixels that the stream
// skips keep index 0. Runs past the right edge are cut there. False, with the reason, when
// the stream ends before its end-of-picture mark and before its last row.
bool DecodeRunLengths(std::span<const unsigned char> stream, int bits, int width, int height,
                      size_t rowBytes, std::span<unsigned char> out, std::string& problem);

// Maps true-colour rows (as stored: bottom row first unless topDown, each padded to 4
// bytes) to 8-bit palette indices in rows of outRowBytes, the bottom row first.
void MapTrueColour(std::span<const unsigned char> pixels, const TrueColourForm& form, int width,
                   int height, bool topDown, std::span<unsigned char> out, size_t outRowBytes);

} // namespace bmp
