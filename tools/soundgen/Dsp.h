#pragma once
// The small signal toolkit the synthesiser and the measurements share: a seeded generator
// that gives the same numbers everywhere, resonators and filters whose coefficients can
// move while they run, and a radix-2 FFT.

#include <complex>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// splitmix64: every draw comes from integer arithmetic, so a seed gives the same sounds on
// every machine that has the same libm.
class Rng {
public:
    explicit Rng(uint64_t seed) : itsState(seed) {}
    uint64_t Next();
    double Unit(); // [0, 1)
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    double Signed() { return 2.0 * Unit() - 1.0; } // [-1, 1)
    int Int(int lo, int hi);                       // lo to hi inclusive
    double Gauss();

private:
    uint64_t itsState;
};

uint64_t HashText(std::string_view text, uint64_t seed = 0xcbf29ce484222325ull);

// A two-pole resonator with unit peak gain near its centre; frequency and bandwidth may
// change between samples.
class Resonator {
public:
    void Set(double hertz, double bandwidth);
    double Step(double x);
    void Reset() { itsY1 = itsY2 = 0; }

private:
    double itsA1 = 0, itsA2 = 0, itsGain = 0, itsY1 = 0, itsY2 = 0;
};

// Second-order sections (the audio cookbook's low-pass, high-pass and band-pass).
class Biquad {
public:
    void LowPass(double hertz, double q = 0.7071);
    // A low-pass for a stream at another sample rate.
    void LowPassAt(double hertz, double rate, double q = 0.7071);
    void HighPass(double hertz, double q = 0.7071);
    void BandPass(double hertz, double q);
    double Step(double x);
    void Reset() { itsX1 = itsX2 = itsY1 = itsY2 = 0; }

private:
    void Setup(double b0, double b1, double b2, double a0, double a1, double a2);
    double itsB0 = 1, itsB1 = 0, itsB2 = 0, itsA1 = 0, itsA2 = 0;
    double itsX1 = 0, itsX2 = 0, itsY1 = 0, itsY2 = 0;
};

// In-place FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& data);

std::vector<double> HannWindow(int size);

double DecibelsToGain(double db);
double GainToDecibels(double gain);

} // namespace soundgen
