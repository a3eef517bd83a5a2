/*
 * Turns run-length and true-colour bitmap pixels into the rows of a packed bitmap. For true
 * colour, MakeChannelMask or PlainTrueColour describes where the channels lie; MapTrueColour then
 * cuts them out, widens them to 8 bits and looks up the palette index. DecodeRunLengths stands
 * apart: its pixels are palette indices already and are copied as they are. Both write into a
 * buffer that the caller must have sized for height full rows.
 */
#include "engine/BmpPixels.h"

#include "engine/XDrawPort.h"

#include <algorithm>
#include <bit>

namespace bmp {

namespace {

// An n-bit channel value as 8 bits, its bits repeated downward (5 bits abcde give
// abcdeabc), so that full scale stays full scale.
int Expand(uint32_t value, int bits) {
    // A wide channel keeps its top 8 bits: 0x3FF of 10 bits gives 0xFF.
    if (bits >= 8)
        return static_cast<int>((value >> (bits - 8)) & 0xFF);
    int out = 0;
    // The 5-bit value 22 (10110) is first shifted up by 3 to 176, then down by 2 to 5, which
    // together give 181 (10110101). bits must be at least 1, or filled would not grow;
    // MakeChannelMask returns no smaller count.
    for (int filled = 0; filled < 8; filled += bits) {
        const int shift = 8 - bits - filled;
        out |= static_cast<int>(shift >= 0 ? value << shift : value >> -shift);
    }
    return out & 0xFF;
}

int Channel(uint32_t pixel, const ChannelMask& channel) {
    return Expand((pixel & channel.mask) >> channel.shift, channel.bits);
}

} // namespace

std::optional<ChannelMask> MakeChannelMask(uint32_t mask) {
    if (mask == 0)
        return std::nullopt;
    const int shift = std::countr_zero(mask);
    const uint32_t run = mask >> shift;
    // A run of ones plus 1 shares no bit with itself: 0x7C00 becomes 0x1F, and 0x1F & 0x20 is 0.
    // The mask 0x0500 becomes 5, and 5 & 6 is 4, so it has a gap. A full 32-bit mask wraps to 0
    // and is accepted.
    if ((run & (run + 1)) != 0)
        return std::nullopt;
    return ChannelMask{mask, shift, std::popcount(run)};
}

TrueColourForm PlainTrueColour(int bits) {
    TrueColourForm form;
    form.bits = bits;
    // The masks below are single runs, so MakeChannelMask returns a value and the dereference is
    // valid.
    if (bits == 16) {
        form.red = *MakeChannelMask(0x7C00);
        form.green = *MakeChannelMask(0x03E0);
        form.blue = *MakeChannelMask(0x001F);
    } else {
        form.red = *MakeChannelMask(0x00FF0000);
        form.green = *MakeChannelMask(0x0000FF00);
        form.blue = *MakeChannelMask(0x000000FF);
    }
    return form;
}

bool DecodeRunLengths(std::span<const unsigned char> stream, int bits, int width, int height,
                      size_t rowBytes, std::span<unsigned char> out, std::string& problem) {
    size_t at = 0;
    int x = 0;
    int y = 0;
    // Pixels past the right edge are dropped; x never passes the width, so that no run of
    // escapes can make it overflow.
    auto put = [&](int value) {
        if (x >= width)
            return;
        // y is below height here: the loop tests it before each pair of bytes, and no pixel is put
        // after y changes in the same pass.
        unsigned char* row = out.data() + static_cast<size_t>(y) * rowBytes;
        if (bits == 8) {
            row[x] = static_cast<unsigned char>(value);
        } else {
            unsigned char& pair = row[x >> 1];
            // Two pixels share a byte, the even x in its high half; the neighbour's half is kept.
            pair = (x & 1) ? static_cast<unsigned char>((pair & 0xF0) | (value & 0x0F))
                           : static_cast<unsigned char>((pair & 0x0F) | (value << 4));
        }
        ++x;
    };
    auto nibble = [](int byte, int i) { return (i & 1) ? byte & 0x0F : byte >> 4; };
    while (y < height && at + 2 <= stream.size()) {
        const int count = stream[at];
        const int code = stream[at + 1];
        at += 2;
        if (count > 0) {
            // A 4-bit run alternates between the two halves of code: count 3 with code 0x12 gives
            // 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? code : nibble(code, i));
            continue;
        }
        switch (code) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return true;
        case 2: // move right and up
            if (at + 2 > stream.size()) {
                problem = "a move past the end of the compressed pixels";
                return false;
            }
            x = std::min(x + stream[at], width);
            // y may pass height here; the loop then ends and the picture counts as complete.
            y += stream[at + 1];
            at += 2;
            break;
        default: { // code pixels as they are, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and a pad byte makes them 4.
            const size_t used = bits == 8 ? static_cast<size_t>(code) : (code + 1) / 2u;
            if (at + used > stream.size()) {
                problem = "a run of pixels past the end of the compressed pixels";
                return false;
            }
            for (int i = 0; i < code; ++i)
                put(bits == 8 ? stream[at + i] : nibble(stream[at + i / 2], i));
            // The pad byte may be absent at the end of the stream, so at is held to the stream's
            // size.
            at += std::min(used + (used & 1), stream.size() - at);
            break;
        }
        }
    }
    // y grows at an end of line or a move, not when a row fills up. A stream may therefore leave
    // out the end-of-picture mark if its last row is closed.
    if (y >= height)
        return true;
    problem = "the compressed pixels end before the picture does";
    return false;
}

void MapTrueColour(std::span<const unsigned char> pixels, const TrueColourForm& form, int width,
                   int height, bool topDown, std::span<unsigned char> out, size_t outRowBytes) {
    // Rounds up to whole 32-bit units: 105 pixels of 24 bits are 315 bytes, stored as 316. pixels
    // must hold height such rows.
    const size_t inRowBytes = ((static_cast<size_t>(form.bits) * width + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        // In a top-down picture the bottom row is stored last, so output row 0 reads input row
        // height - 1.
        const unsigned char* in =
            pixels.data() + static_cast<size_t>(topDown ? height - 1 - y : y) * inRowBytes;
        unsigned char* row = out.data() + static_cast<size_t>(y) * outRowBytes;
        for (int x = 0; x < width; ++x) {
            XRGBColor colour;
            if (form.bits == 24) {
                // The file stores blue, green, red; the colour takes red first.
                const unsigned char* p = in + 3 * static_cast<size_t>(x);
                colour = XRGBColor{p[2], p[1], p[0]};
            } else {
                const unsigned char* p = in + static_cast<size_t>(x) * (form.bits / 8);
                // Built byte by byte, so neither the alignment of the row nor the machine's byte
                // order matters.
                uint32_t pixel = p[0] | (uint32_t(p[1]) << 8);
                if (form.bits == 32)
                    pixel |= (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
                colour = XRGBColor{static_cast<uint8_t>(Channel(pixel, form.red)),
                                   static_cast<uint8_t>(Channel(pixel, form.green)),
                                   static_cast<uint8_t>(Channel(pixel, form.blue))};
            }
            row[x] = static_cast<unsigned char>(XDrawPort::XRGBToIndex(colour));
        }
    }
}

} // namespace bmp
