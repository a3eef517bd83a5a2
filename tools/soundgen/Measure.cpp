/*
 * Reduces a wave to a set of figures. MeasureWave takes the peak, offset, onset, tail and spectrum
 * itself, then hands the same samples to GatedLoudness and, when asked, to MedianPitch and
 * PulseRate. Those two both compare a signal with itself shifted by a range of lags, one on short
 * frames of the wave, the other on a smoothed envelope of the whole. Nothing is kept between
 * calls. Times and frequencies are worked out from kRate, so samples must be at that rate, and
 * levels take full scale as 1, which ToUnit gives for 16-bit input.
 */
#include "tools/soundgen/Measure.h"

#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace soundgen {

namespace {

constexpr int kBlock = kRate / 100; // 10 ms
// In decibels of mean power, so a mean square of 0.0001. It decides both which blocks count as
// loudness and which frames MedianPitch judges at all.
constexpr double kGate = -40;

// Takes a mean square or a ratio of powers, hence 10 and not 20: 0.01 gives -20. Zero has no
// logarithm and gets -200 instead.
double PowerDb(double power) {
    return power > 0 ? 10 * std::log10(power) : -200;
}

// Power of one frequency in a Hann-windowed stretch (Goertzel).
double PartialPower(const double* x, int count, double hertz) {
    const double w = 2 * kPi * hertz / kRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < count; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * kPi * i / count);
        const double s0 = x[i] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The last two states alone give the squared magnitude. It is not scaled by count or window,
    // so compare it only with results for the same count.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

} // namespace

// -32768 becomes exactly -1, while 32767 stays just short of 1.
std::vector<double> ToUnit(std::span<const int16_t> pcm) {
    std::vector<double> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        out[i] = pcm[i] / 32768.0;
    return out;
}

double GatedLoudness(std::span<const double> samples) {
    double sum = 0;
    int blocks = 0;
    for (size_t start = 0; start < samples.size(); start += kBlock) {
        const size_t end = std::min(samples.size(), start + kBlock);
        double power = 0;
        for (size_t i = start; i < end; ++i)
            power += samples[i] * samples[i];
        // The last block may be short, so it is divided by its own length; it still weighs as much
        // as a full one in the mean.
        power /= static_cast<double>(end - start);
        if (PowerDb(power) > kGate) {
            sum += power;
            ++blocks;
        }
    }
    // Powers are averaged before the logarithm is taken, so loud blocks dominate. With no block
    // above the gate the result is -200.
    return blocks ? PowerDb(sum / blocks) : -200;
}

// Takes its own copy, since sorting reorders it. An even count averages the middle two: 1, 2, 3,
// 10 gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Each frame loud enough to judge yields at most one period; the median of the resulting pitches
// shrugs off a few frames that landed an octave out.
std::optional<double> MedianPitch(std::span<const double> samples, double* voicedShare,
                                  double floor, double ceiling) {
    constexpr int kHop = 220;
    constexpr int kMaxLag = kRate / 50;
    // At least 2, because the dip search also reads the lag before this one.
    const int minLag = std::max(2, static_cast<int>(kRate / std::min(ceiling, 4000.0)));
    const int maxLag = std::min(kMaxLag, static_cast<int>(kRate / std::max(floor, 50.0)) + 1);
    // A window of a few of the longest periods: short enough to follow a fast glide.
    int kWindow = 256;
    while (kWindow < 3 * maxLag && kWindow < 512)
        kWindow *= 2;
    int kSize = 2 * kWindow;
    // The transform must hold the window plus the longest shift, or the circular correlation would
    // wrap round and mix the frame's start into its end.
    while (kSize < kWindow + kMaxLag + 2)
        kSize *= 2;
    const size_t needed = static_cast<size_t>(kWindow + kMaxLag + 2);
    std::vector<double> padded(samples.begin(), samples.end());
    // The zeros let a frame starting at the last sample be read at its longest shift without
    // leaving the array.
    padded.resize(samples.size() + needed, 0.0);
    // Running sums of squares: the energy of any stretch is then one subtraction, whatever its
    // length.
    std::vector<double> squares(padded.size() + 1, 0.0);
    for (size_t i = 0; i < padded.size(); ++i)
        squares[i + 1] = squares[i] + padded[i] * padded[i];

    double loudest = 0;
    for (size_t s = 0; s < samples.size(); s += kHop)
        loudest = std::max(loudest, (squares[s + kWindow] - squares[s]) / kWindow);
    std::vector<double> pitches;
    int judged = 0;
    std::vector<std::complex<double>> a(kSize), b(kSize);
    std::vector<double> difference(kMaxLag + 2);
    for (size_t s = 0; s < samples.size(); s += kHop) {
        const double power = (squares[s + kWindow] - squares[s]) / kWindow;
        // Frames skipped here don't enter judged, so pauses and faded ends leave the voiced share
        // alone.
        if (PowerDb(power) < kGate || power < loudest * DecibelsToGain(-25) * 1.0)
            continue;
        ++judged;
        for (int j = 0; j < kSize; ++j) {
            // Only b reaches past the window, so each lag compares the full window with a full
            // shifted one.
            a[j] = j < kWindow ? padded[s + j] : 0.0;
            b[j] = j < kWindow + kMaxLag + 1 ? padded[s + j] : 0.0;
        }
        Fft(a);
        Fft(b);
        for (int j = 0; j < kSize; ++j)
            a[j] = std::conj(std::conj(a[j]) * b[j]);
        Fft(a); // the inverse, up to conjugation and scale
        const double first = squares[s + kWindow] - squares[s];
        for (int lag = 1; lag <= kMaxLag + 1; ++lag) {
            const double shifted = squares[s + lag + kWindow] - squares[s + lag];
            const double cross = a[lag].real() / kSize;
            // The sum of squared differences, expanded into two energies and a cross term.
            // Rounding can take it slightly below zero, hence the bound.
            difference[lag] = std::max(0.0, first + shifted - 2 * cross);
        }
        // Cumulative mean normalised difference; the first dip under 0.15 is the period.
        double running = 0;
        std::vector<double> normalised(kMaxLag + 2, 1.0);
        for (int lag = 1; lag <= kMaxLag + 1; ++lag) {
            running += difference[lag];
            // Each difference is divided by the mean of those up to its lag, so 1 means no better
            // than average. Without this the smallest lags would win, as a wave hardly differs
            // from itself when barely shifted.
            normalised[lag] = running > 0 ? difference[lag] * lag / running : 1.0;
        }
        // The first dip close to the deepest one is the period; later dips are its multiples.
        int deepest = minLag;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (normalised[lag] < normalised[deepest])
                deepest = lag;
        // No lag matches well enough: the frame counts as judged but adds no pitch, which lowers
        // the voiced share.
        if (normalised[deepest] > 0.4)
            continue;
        // The shortest dip nearly as deep whose multiple the deepest is: deeper dips at
        // whole multiples of the period are the period seen twice.
        const double threshold = std::max(0.12, normalised[deepest] + 0.1);
        int best = deepest;
        for (int lag = minLag; lag < deepest; ++lag) {
            if (normalised[lag] >= threshold || normalised[lag] > normalised[lag - 1] ||
                normalised[lag] > normalised[lag + 1])
                continue;
            const double ratio = static_cast<double>(deepest) / lag;
            const double whole = std::round(ratio);
            // The tolerance grows with the multiple. With the deepest dip at 200, a dip at 101 has
            // ratio 1.98, within 0.12 of 2, and is taken as the period.
            if (whole >= 2 && std::fabs(ratio - whole) < 0.06 * whole) {
                best = lag;
                break;
            }
        }
        // A second harmonic lifted by a formant can pass for the fundamental: when the
        // odd multiples of half the frequency hold real partials, the voice is an octave
        // lower.
        const double found = static_cast<double>(kRate) / best;
        // The lower octave must respect the caller's floor, and the doubled lag must stay where
        // normalised has a neighbour on both sides.
        if (found / 2 >= floor && 2 * best <= kMaxLag) {
            double odd = 0, even = 0;
            // For a found pitch of 220, the odd sum takes 110, 330 and 550 and the even sum 220
            // and 440. The limit keeps the partials under half of kRate.
            for (int k = 1; k <= 5 && k * found / 2 < kRate * 0.45; ++k)
                (k % 2 ? odd : even) += PartialPower(&padded[s], kWindow, k * found / 2);
            if (odd > 0.4 * even)
                best *= 2;
        }
        double lag = best;
        const double l = normalised[best - 1], c = normalised[best], r = normalised[best + 1];
        const double bend = l - 2 * c + r;
        // Fits a parabola through three points to place the dip between whole lags: 0.3, 0.1, 0.2
        // moves it by 0.17 towards the lower neighbour. A curve that doesn't open upwards has no
        // lowest point, so the whole lag stays.
        if (bend > 0)
            lag += 0.5 * (l - r) / bend;
        pitches.push_back(kRate / lag);
    }
    if (voicedShare)
        *voicedShare = judged ? static_cast<double>(pitches.size()) / judged : 0;
    if (pitches.empty())
        return std::nullopt;
    return Median(pitches);
}

// Needs lo above 0 and hi no higher than envelopeRate, as shortest - 1 is used as an index.
std::optional<double> PulseRate(std::span<const double> samples, double lo, double hi) {
    constexpr int kStep = 22; // about 1 kHz
    const double envelopeRate = static_cast<double>(kRate) / kStep;
    Biquad smooth;
    smooth.LowPass(70);
    std::vector<double> envelope;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The filter steps on every sample, though only one in kStep is kept; it has to smooth
        // before the thinning.
        const double y = smooth.Step(std::fabs(samples[i]));
        if (i % kStep == 0)
            envelope.push_back(y);
    }
    double mean = 0;
    for (double y : envelope)
        mean += y;
    mean /= std::max<size_t>(envelope.size(), 1);
    // With the mean left in, every lag would correlate strongly and the pulses would hardly show.
    for (double& y : envelope)
        y -= mean;
    const int shortest = static_cast<int>(envelopeRate / hi);
    const int longest = static_cast<int>(envelopeRate / lo) + 1;
    // Two of the longest periods must fit. For lo at 12 that is a little over a sixth of a second
    // of sound.
    if (static_cast<int>(envelope.size()) < 2 * longest)
        return std::nullopt;
    std::vector<double> correlation(static_cast<size_t>(longest + 2), 0.0);
    // One lag beyond each bound is worked out too, so that the peak has neighbours for the fit
    // below.
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        double sum = 0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < envelope.size(); ++i)
            sum += envelope[i] * envelope[i + static_cast<size_t>(lag)];
        correlation[static_cast<size_t>(lag)] = sum;
    }
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (correlation[static_cast<size_t>(lag)] > correlation[static_cast<size_t>(best)])
            best = lag;
    if (correlation[static_cast<size_t>(best)] <= 0)
        return std::nullopt;
    double lag = best;
    const double l = correlation[static_cast<size_t>(best - 1)];
    const double c = correlation[static_cast<size_t>(best)];
    const double r = correlation[static_cast<size_t>(best + 1)];
    const double bend = l - 2 * c + r;
    if (bend < 0)
        lag += 0.5 * (l - r) / bend;
    return envelopeRate / lag;
}

Measurement MeasureWave(std::span<const double> samples, bool pitch, bool pulses, double pitchFloor,
                        double pitchCeiling) {
    Measurement m;
    m.seconds = static_cast<double>(samples.size()) / kRate;
    double peak = 0;
    double sum = 0;
    for (double x : samples) {
        peak = std::max(peak, std::fabs(x));
        sum += x;
    }
    m.peakDb = GainToDecibels(peak);
    m.offset = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    // In silence the peak is zero and every sample would reach this level, so the loop also asks
    // for a peak and onsetMs stays 0.
    const double onsetLevel = peak * DecibelsToGain(-30);
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) >= onsetLevel && peak > 0) {
            m.onsetMs = 1000.0 * static_cast<double>(i) / kRate;
            break;
        }
    const size_t tail = std::min(samples.size(), static_cast<size_t>(kRate / 200));
    double tailPeak = 0;
    for (size_t i = samples.size() - tail; i < samples.size(); ++i)
        tailPeak = std::max(tailPeak, std::fabs(samples[i]));
    m.tailDb = GainToDecibels(tailPeak);
    m.loudnessDb = GatedLoudness(samples);

    constexpr int kSize = 1024;
    const std::vector<double> window = HannWindow(kSize);
    std::vector<double> spectrum(kSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame(kSize);
    // Frames overlap by half, so what the window fades at the edge of one frame is near the middle
    // of the next. Those running past the end are filled with zeros.
    for (size_t start = 0; start < samples.size(); start += kSize / 2) {
        for (int j = 0; j < kSize; ++j) {
            const size_t i = start + static_cast<size_t>(j);
            frame[j] = i < samples.size() ? samples[i] * window[j] : 0.0;
        }
        Fft(frame);
        for (int k = 0; k <= kSize / 2; ++k)
            spectrum[k] += std::norm(frame[k]);
    }
    double weighted = 0, total = 0;
    // Bin 0 is the constant offset, not sound, and is left out of the centroid and the total.
    for (int k = 1; k <= kSize / 2; ++k) {
        const double hertz = static_cast<double>(k) * kRate / kSize;
        weighted += hertz * spectrum[k];
        total += spectrum[k];
    }
    m.centroid = total > 0 ? weighted / total : 0;
    // Gives 19 bands, the last starting at 6400 Hz. Each is a share of the total, so a louder copy
    // of a wave has nearly the same envelope. The tiny starting power keeps an empty band finite;
    // silence gives -200 throughout.
    for (double edge = 100; edge < 8000; edge *= std::pow(2.0, 1.0 / 3)) {
        const double upper = edge * std::pow(2.0, 1.0 / 3);
        double power = 1e-12;
        for (int k = 1; k <= kSize / 2; ++k) {
            const double hertz = static_cast<double>(k) * kRate / kSize;
            if (hertz >= edge && hertz < upper)
                power += spectrum[k];
        }
        m.bands.push_back(PowerDb(total > 0 ? power / total : 0));
    }
    // When not asked for, or not found, the pitch stays empty rather than 0.
    if (pitch)
        m.pitch = MedianPitch(samples, &m.voicedShare, pitchFloor, pitchCeiling);
    if (pulses)
        m.pulseRate = PulseRate(samples, 12, 45);
    return m;
}

} // namespace soundgen
