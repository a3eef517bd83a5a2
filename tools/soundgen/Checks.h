#pragma once
// The checks every wave and family must pass: each wave's peak, offset, onset, faded end,
// level, length, centroid and pitch; each family's variants distinct; a young voice pitched
// well above its adult; and the orderings between families.

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Measure.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct MeasuredWave {
    WaveEntry wave;
    Measurement measurement;
};

// The bounds of a family in a voice other than its native one widen by the voices' ratios.
struct Bounds {
    Range length;
    Range centroid;
    std::optional<Range> pitch;
};
Bounds BoundsIn(const Recipes& recipes, const Family& family, const Voice& voice);

// Whether a family's waves get a pitch or a pulse rate measured.
bool WantsPitch(const Family& family);
bool WantsPulses(const Family& family);

// Measures one wave's samples as the checks need.
MeasuredWave MeasureOne(const Recipes& recipes, const WaveEntry& wave,
                        std::span<const double> samples);

// Measures the waves of the catalogue (rendering them) on a few threads.
std::vector<MeasuredWave> MeasureCatalogue(const Recipes& recipes,
                                           const std::vector<WaveEntry>& waves);

// Each failure as one line naming the wave or family.
std::vector<std::string> CheckWave(const Recipes& recipes, const MeasuredWave& wave);
std::vector<std::string> CheckFamilies(const Recipes& recipes,
                                       const std::vector<MeasuredWave>& waves);

// Runs fn(i) for i below count on up to threads threads.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn, unsigned threads = 0);

} // namespace soundgen
