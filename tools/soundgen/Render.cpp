#include "tools/soundgen/Render.h"

#include "tools/soundgen/Measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {

constexpr double kFadeIn = 0.001;
constexpr double kFadeOut = 0.012;
constexpr double kSilentTail = 0.006;

void RemoveOffset(std::vector<double>& samples) {
    Biquad highPass;
    highPass.HighPass(30);
    for (double& x : samples)
        x = highPass.Step(x);
    double mean = 0;
    for (double x : samples)
        mean += x;
    mean /= static_cast<double>(std::max<size_t>(samples.size(), 1));
    for (double& x : samples)
        x -= mean;
}

// Cuts what follows the last sound 60 dB below the peak (keeping minimum seconds), or
// makes the wave exactly fit seconds long; then fades both ends and adds a silent tail.
void Shape(std::vector<double>& samples, std::optional<double> fit, double minimum) {
    double peak = 0;
    for (double x : samples)
        peak = std::max(peak, std::fabs(x));
    size_t end = samples.size();
    if (fit) {
        end = static_cast<size_t>(*fit * kRate) - static_cast<size_t>(kSilentTail * kRate);
    } else {
        const double floor = peak * DecibelsToGain(-60);
        while (end > 0 && std::fabs(samples[end - 1]) < floor)
            --end;
        end = std::max(end + static_cast<size_t>(0.004 * kRate),
                       static_cast<size_t>(minimum * kRate));
    }
    samples.resize(end, 0.0);
    const size_t fadeIn = std::min(end, static_cast<size_t>(kFadeIn * kRate));
    for (size_t i = 0; i < fadeIn; ++i) {
        const double s = std::sin(0.5 * kPi * static_cast<double>(i) / fadeIn);
        samples[i] *= s * s;
    }
    const size_t fadeOut = std::min(end, static_cast<size_t>(kFadeOut * kRate));
    for (size_t i = 0; i < fadeOut; ++i) {
        const double s = std::sin(0.5 * kPi * static_cast<double>(i) / fadeOut);
        samples[end - 1 - i] *= s * s;
    }
    samples.resize(end + static_cast<size_t>(kSilentTail * kRate), 0.0);
}

double Peak(const std::vector<double>& samples) {
    double peak = 0;
    for (double x : samples)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

// Holds every peak under the ceiling with a gain that falls ahead of a peak and recovers
// after it, never faster than the ear would notice as a click.
void Limit(std::vector<double>& samples, double ceiling) {
    const size_t n = samples.size();
    std::vector<double> need(n, 1.0);
    for (size_t i = 0; i < n; ++i)
        if (std::fabs(samples[i]) > ceiling)
            need[i] = ceiling / std::fabs(samples[i]);
    const size_t hold = static_cast<size_t>(0.003 * kRate);
    std::vector<double> held(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        if (need[i] >= 1.0)
            continue;
        const size_t from = i > 2 * hold ? i - 2 * hold : 0;
        const size_t to = std::min(n, i + 2 * hold + 1);
        for (size_t k = from; k < to; ++k)
            held[k] = std::min(held[k], need[i]);
    }
    // Averaging the held gain over half its hold keeps every peak covered and the gain smooth.
    std::vector<double> sums(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        sums[i + 1] = sums[i] + held[i];
    for (size_t i = 0; i < n; ++i) {
        const size_t from = i > hold ? i - hold : 0;
        const size_t to = std::min(n, i + hold + 1);
        samples[i] *= (sums[to] - sums[from]) / static_cast<double>(to - from);
    }
    // Whatever the smoothing left over the ceiling is scaled down plainly.
    const double peak = Peak(samples);
    if (peak > ceiling)
        for (double& x : samples)
            x *= ceiling / peak;
}

} // namespace

std::string BaseName(const Voice& voice, const Family& family, int variant) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", variant);
    return voice.prefix + "_" + family.name + "_" + number;
}

std::vector<int16_t> RenderWave(const Recipes& recipes, const Family& family, const Voice& voice,
                                int variant) {
    const std::string name = BaseName(voice, family, variant);
    Rng rng(HashText(name, recipes.seed * 0x9e3779b97f4a7c15ull + 0xcbf29ce484222325ull));
    VoiceScale scale;
    scale.pitch = voice.pitch.Draw(rng);
    scale.tract = voice.tract;
    scale.pace = voice.pace;
    scale.breath = voice.breath;
    const double levelOffset = rng.Uniform(-1.0, 1.0);

    std::vector<double> samples;
    for (const Layer& layer : family.layers)
        RenderLayer(layer, scale, rng, samples);
    if (samples.empty())
        samples.assign(kRate / 10, 0.0);
    RemoveOffset(samples);
    Shape(samples, family.fit, family.length.lo * voice.pace);

    // Level and peak pull against each other for sharp sounds: a few rounds settle them.
    const double target = family.level + levelOffset;
    const double ceiling = DecibelsToGain(kPeakCeiling - 0.2);
    for (int round = 0; round < 8; ++round) {
        const double loudness = GatedLoudness(samples);
        if (loudness < -150)
            break;
        if (std::fabs(loudness - target) < 0.1 && Peak(samples) <= ceiling)
            break;
        const double gain = DecibelsToGain(target - loudness);
        for (double& x : samples)
            x *= gain;
        if (Peak(samples) > ceiling)
            Limit(samples, ceiling);
    }
    if (Peak(samples) > ceiling) {
        const double scaleDown = ceiling / Peak(samples);
        for (double& x : samples)
            x *= scaleDown;
    }

    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Triangular dither, quiet where the wave is silent so the tail stays clean.
        const double dither = samples[i] == 0.0 ? 0.0 : (rng.Unit() - rng.Unit());
        const double value = std::round(samples[i] * 32767.0 + dither);
        pcm[i] = static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
    return pcm;
}

} // namespace soundgen
