/*
 * Supplies the random numbers, filters and transforms that the rest of the generator runs sample
 * by sample. The filters separate setting coefficients from stepping: a setter leaves the stored
 * history alone, so a filter can be retuned in mid-stream without a restart. Frequencies are
 * clamped below half the sample rate before use, which keeps the coefficients usable whatever a
 * sweep asks for. Output depends on the exact sequence of draws, so changing how many numbers a
 * function takes changes the sounds made after it.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

uint64_t Rng::Next() {
    uint64_t z = (itsState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::Unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2 to the -53, so the
    // result stays below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
    // An empty or single-value range returns without a draw, so the generator does not advance.
    if (hi <= lo)
        return lo;
    // Int(3, 5) takes the remainder by 3, giving 0 to 2, and so returns 3 to 5.
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

double Rng::Gauss() {
    // Irwin-Hall: twelve uniforms are close enough to a normal draw for noise and jitter.
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += Unit();
    // Twelve uniforms have mean 6 and variance 1, so this is centred on 0 with deviation 1 and
    // never leaves -6 to 6.
    return sum - 6.0;
}

// FNV-1a: the exclusive-or comes before the multiplication. Passing an earlier hash as the seed
// continues it over more text.
uint64_t HashText(std::string_view text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void Resonator::Set(double hertz, double bandwidth) {
    hertz = std::clamp(hertz, 20.0, kRate * 0.48);
    bandwidth = std::max(bandwidth, 10.0);
    // The minimum bandwidth keeps r below 1, without which the resonator would ring for ever. A
    // bandwidth of 100 Hz gives about 0.986.
    const double r = std::exp(-kPi * bandwidth / kRate);
    const double theta = 2 * kPi * hertz / kRate;
    itsA1 = 2 * r * std::cos(theta);
    itsA2 = -r * r;
    // Normalised so that a sine at the centre comes out at about its own amplitude.
    itsGain = (1 - r) * std::sqrt(1 - 2 * r * std::cos(2 * theta) + r * r);
}

double Resonator::Step(double x) {
    const double y = itsGain * x + itsA1 * itsY1 + itsA2 * itsY2;
    itsY2 = itsY1;
    itsY1 = y;
    return y;
}

void Biquad::Setup(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here lets Step leave that coefficient out.
    itsB0 = b0 / a0;
    itsB1 = b1 / a0;
    itsB2 = b2 / a0;
    itsA1 = a1 / a0;
    itsA2 = a2 / a0;
}

void Biquad::LowPass(double hertz, double q) {
    const double w = 2 * kPi * std::clamp(hertz, 10.0, kRate * 0.49) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    Setup((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::LowPassAt(double hertz, double rate, double q) {
    const double w = 2 * kPi * std::clamp(hertz, 10.0, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    Setup((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hertz, double q) {
    const double w = 2 * kPi * std::clamp(hertz, 10.0, kRate * 0.49) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    Setup((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hertz, double q) {
    const double w = 2 * kPi * std::clamp(hertz, 10.0, kRate * 0.49) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    Setup(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Step(double x) {
    const double y = itsB0 * x + itsB1 * itsX1 + itsB2 * itsX2 - itsA1 * itsY1 - itsA2 * itsY2;
    itsX2 = itsX1;
    itsX1 = x;
    itsY2 = itsY1;
    itsY1 = y;
    return y;
}

void Fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    // Puts the elements in bit-reversed order by counting j from the top bit down: for eight
    // elements it runs 4, 2, 6, 1, 5, 3, 7. The test i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Merges transforms of half the length, doubling up to n. The result is not scaled by n.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * kPi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1, 0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = data[i + k];
                const std::complex<double> v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> HannWindow(int size) {
    std::vector<double> window(static_cast<size_t>(size));
    // Divides by size rather than size - 1, so the window is periodic: size 4 gives 0, 0.5, 1,
    // 0.5.
    for (int i = 0; i < size; ++i)
        window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2 * kPi * i / size);
    return window;
}

double DecibelsToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double GainToDecibels(double gain) {
    // Silence gives -200 instead of minus infinity, so later arithmetic stays finite.
    return gain > 0 ? 20.0 * std::log10(gain) : -200.0;
}

} // namespace soundgen
