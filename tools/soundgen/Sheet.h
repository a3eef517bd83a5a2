#pragma once
// A family's spectrogram sheet: one row per voice the lists use it in (its native voice
// first), one cell per variant. Each cell shows 0 to 8 kHz upward, 5 ms a column, in heat
// colours over 80 dB below the family's loudest point, with ticks every kilohertz on the
// left and every 100 ms below, and the wave's loudness envelope in a strip underneath.

#include "tools/soundgen/Recipe.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

struct SheetImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // top row first, palette indices
    std::vector<uint32_t> colours; // 256 entries, 0xRRGGBB
};

// family is "NAME" or "SPECIES:NAME"; every family of that name is drawn, one band each.
SheetImage DrawSheet(const Recipes& recipes, const std::string& family);

// An 8-bit BMP with the image's own palette.
void WriteSheetBmp(const SheetImage& image, const std::filesystem::path& file);

} // namespace soundgen
