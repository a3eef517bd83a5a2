/*
 * Decodes an uncompressed 8-bit palette bitmap from a memory block into 32-bit pixels with alpha,
 * top row first. The block is locked only while the decoder runs; the pixels are copied out before
 * the unlock, so the picture doesn't depend on the block. A missing block or a layout the decoder
 * doesn't take gives an empty image.
 */
#include "shell/ThumbnailPicture.h"

#include "engine/XMemory.h"
#include "engine/Xdib.h"

#include <cstdint>
#include <span>

namespace {

constexpr unsigned kSeeThrough = 253;
constexpr size_t kHeaderSize = 40;

uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at] | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
           (uint32_t(bytes[at + 3]) << 24);
}

platform::MenuImage FromPackedBitmap(std::span<const uint8_t> dib) {
    if (dib.size() < kHeaderSize || Read32(dib, 0) < kHeaderSize)
        return {};
    const auto width = static_cast<int32_t>(Read32(dib, 4));
    const auto rawHeight = static_cast<int32_t>(Read32(dib, 8));
    const unsigned bits = dib[14] | (dib[15] << 8);
    const uint32_t compression = Read32(dib, 16);
    uint32_t colours = Read32(dib, 32);
    if (bits != 8 || compression != 0 || width <= 0 || width > 1024 || rawHeight == 0 ||
        rawHeight < -1024 || rawHeight > 1024)
        return {};
    // Zero stands for the full table of 256 entries in this header format.
    if (colours == 0 || colours > 256)
        colours = 256;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    const size_t table = Read32(dib, 0);
    const size_t rows = table + colours * 4;
    // Stored rows are padded to four bytes: a width of 5 takes (5 + 3) / 4 * 4 = 8.
    const size_t rowBytes = (static_cast<size_t>(width) + 3) / 4 * 4;
    if (rows + rowBytes * height > dib.size())
        return {};
    platform::MenuImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: at height 3, y = 0 reads stored
        // row 2.
        const size_t row = rows + rowBytes * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const unsigned index = dib[row + x];
            uint32_t pixel = 0;
            // The key and an index beyond the colour table leave the pixel 0, fully transparent.
            if (index != kSeeThrough && index < colours) {
                const size_t entry = table + index * 4; // blue, green, red, unused
                pixel = 0xFF000000u | (uint32_t(dib[entry + 2]) << 16) |
                        (uint32_t(dib[entry + 1]) << 8) | dib[entry];
            }
            image.pixels[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    return image;
}

} // namespace

platform::MenuImage ThumbnailPicture(const XDib* thumbnail) {
    XMemory* block = thumbnail ? thumbnail->GetDIB() : nullptr;
    if (!block || block->GetSize() <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(block->XLock(true));
    if (!bytes)
        return {};
    platform::MenuImage image = FromPackedBitmap({bytes, static_cast<size_t>(block->GetSize())});
    block->XUnlock();
    return image;
}
