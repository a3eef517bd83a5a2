// What mixing costs: one device callback (512 stereo frames, 23 ms of sound) with 1, 8
// and all 80 voices playing at the output rate, and with every voice resampled (a
// frequency other than the wave's own). The callback must stay far below 23 ms.

#include "platform/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 512;

void MixVoices(benchmark::State& state) {
    int voices = static_cast<int>(state.range(0));
    bool resampled = state.range(1) != 0;
    auto samples = std::make_shared<std::vector<int16_t>>(platform::kAudioRate * 2);
    for (size_t i = 0; i < samples->size(); ++i)
        (*samples)[i] = static_cast<int16_t>(8000 * std::sin(double(i) * 0.05));
    platform::Mixer mixer;
    for (int v = 0; v < voices; ++v) {
        mixer.Load(v, {samples, platform::kAudioRate});
        mixer.SetControls(v, {-600, (v % 21 - 10) * 1000, resampled ? 17000 + v * 100 : 0});
        mixer.Start(v, true);
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(voices) + (resampled ? " resampled" : " at own rate"));
}

} // namespace

BENCHMARK(MixVoices)->Args({1, 0})->Args({8, 0})->Args({80, 0})->Args({80, 1})->Unit(
    benchmark::kMicrosecond);

BENCHMARK_MAIN();
