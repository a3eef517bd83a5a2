// How fast the synthesiser makes the program's sounds: every wave of every list, on one
// thread, as a multiple of real time (seconds of sound made per second of work).

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Render.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RenderEveryWave(benchmark::State& state) {
    const soundgen::Recipes recipes = soundgen::ReadRecipes(KIBO_SOUND_RECIPES);
    const std::vector<soundgen::WaveEntry> waves = soundgen::CatalogueWaves(recipes);
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const soundgen::WaveEntry& wave : waves) {
            const auto samples =
                soundgen::RenderWave(recipes, *wave.family, *wave.voice, wave.variant);
            seconds += static_cast<double>(samples.size()) / soundgen::kRate;
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["waves"] = static_cast<double>(waves.size());
    state.counters["sound_seconds"] = seconds;
    // Seconds of sound per second of work: the multiple of real time.
    state.counters["x_real_time"] = benchmark::Counter(
        seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderEveryWave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
