#pragma once
// What can be said of a wave without hearing it: its length, peak, offset, how soon it
// sounds, whether its end is faded, its gated loudness, its spectral centroid, its pitch
// (or, for a purr, its pulse rate), and a coarse spectral envelope to tell variants apart.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace soundgen {

struct Measurement {
    double seconds = 0;
    double peakDb = -200;            // dBFS of the largest sample
    double offset = 0;               // mean sample, full scale 1
    double onsetMs = 0;              // first sample within 30 dB of the peak
    double tailDb = -200;            // dBFS of the largest sample in the last 5 ms
    double loudnessDb = -200;        // mean power of the 10 ms blocks above -40 dBFS
    double centroid = 0;             // hertz, of the power spectrum over the whole wave
    std::optional<double> pitch;     // median fundamental of the voiced frames, hertz
    double voicedShare = 0;          // of the frames loud enough to judge
    std::optional<double> pulseRate; // pulses a second of the loudness envelope
    std::vector<double> bands;       // dB per third-octave band, 100 Hz to 8 kHz
};

double GatedLoudness(std::span<const double> samples);

std::vector<double> ToUnit(std::span<const int16_t> pcm);

// pitch asks for the fundamental, looked for between floor and ceiling, pulses for the
// pulse rate (both cost time).
Measurement MeasureWave(std::span<const double> samples, bool pitch, bool pulses,
                        double pitchFloor = 50, double pitchCeiling = 2500);

// Median fundamental of the voiced frames (YIN), and the share of frames that are voiced.
std::optional<double> MedianPitch(std::span<const double> samples, double* voicedShare,
                                  double floor = 50, double ceiling = 2500);

// The rate of the pulses in the loudness envelope between lo and hi a second.
std::optional<double> PulseRate(std::span<const double> samples, double lo, double hi);

double Median(std::vector<double> values);

} // namespace soundgen
