#pragma once
// Turns a family's recipe into one wave: its layers rendered in a voice, summed, rid of
// any offset, faded at both ends, brought to the family's level with its peaks held under
// -1 dBFS, and dithered to 16 bits. The wave depends only on the recipes' seed, the
// family, the voice and the variant number.

#include "tools/soundgen/Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// What a voice does to a layer: its fundamental, resonances and durations.
struct VoiceScale {
    double pitch = 1;
    double tract = 1;
    double pace = 1;
    double breath = 0;
};

// The layer renderers (Layers.cpp): each adds its sound into out, which grows as needed.
void RenderLayer(const Layer& layer, const VoiceScale& voice, Rng& rng, std::vector<double>& out);

std::string BaseName(const Voice& voice, const Family& family, int variant);

// The finished samples of one variant.
std::vector<int16_t> RenderWave(const Recipes& recipes, const Family& family, const Voice& voice,
                                int variant);

// The level the finisher aims at, in dBFS, and the ceiling it holds peaks under.
constexpr double kPeakCeiling = -1.3;

} // namespace soundgen
