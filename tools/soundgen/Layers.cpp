// The six layer types of a recipe. Each draws its parameters (ranges) from the wave's
// generator in the order the recipe writes them, so a recipe always renders the same.
//
//   call    a voice: glottal pulses along a pitch contour, with jitter, shimmer, vibrato,
//           subharmonics and roughness, mixed with aspiration, through parallel formant
//           resonators (the first may move as the mouth opens), optionally nasal
//   noise   breath, hiss, sniff or friction: noise through a band or formants that may
//           sweep, with flutter and strokes
//   pulses  a train of short noise bursts at a rate along a contour (purrs, snores, rumble)
//   modes   struck objects: decaying partials and a filtered click, once or repeated
//   grains  many small events at a rate: crunches, rustles, jingles, rolls, scrapes
//   tone    notes of a few partials: whistles, chimes, the shutter's spring
#include "tools/soundgen/Render.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace soundgen {

namespace {

// A layer's parameters, drawn once for one rendering of the layer.
class Drawn {
public:
    // Draws every range, including parameters the layer type never reads. Adding, removing or
    // reordering a parameter therefore shifts all the random numbers that follow in the wave.
    Drawn(const Layer& layer, Rng& rng) {
        for (const Param& param : layer.params) {
            Values values;
            values.contour = param.contour;
            for (const Range& range : param.items)
                values.items.push_back(range.Draw(rng));
            itsValues.emplace_back(param.key, std::move(values));
        }
    }

    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    double Get(const std::string& key, double fallback) const {
        // Takes the first item, so a parameter that is present must have at least one. The
        // fallback is for a missing key only.
        const Values* values = Find(key);
        return values ? values->items.front() : fallback;
    }
    // Each position falls back by itself: "click 0.01" sets the length and leaves the level at its
    // default.
    double At(const std::string& key, size_t index, double fallback) const {
        const Values* values = Find(key);
        return values && index < values->items.size() ? values->items[index] : fallback;
    }
    std::vector<double> List(const std::string& key) const {
        const Values* values = Find(key);
        return values ? values->items : std::vector<double>{};
    }
    // The value at u (0 to 1) of a contour, eased between evenly spaced points.
    double Curve(const std::string& key, double u, double fallback) const {
        const Values* values = Find(key);
        if (!values)
            return fallback;
        const auto& points = values->items;
        if (points.size() == 1)
            return points[0];
        // With three points, u = 0.75 gives x = 1.5: segment 1, halfway along, so the result is
        // midway between the second and third points.
        const double x = std::clamp(u, 0.0, 1.0) * static_cast<double>(points.size() - 1);
        // At u = 1 the plain index would be the last point, which has no successor. Stepping back
        // one gives f = 1 and lands exactly on that point.
        const size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
        const double f = x - static_cast<double>(i);
        const double eased = 0.5 - 0.5 * std::cos(kPi * f);
        return points[i] + (points[i + 1] - points[i]) * eased;
    }

private:
    struct Values {
        std::vector<double> items;
        bool contour = false;
    };
    const Values* Find(const std::string& key) const {
        // If a key is written twice, the first one counts, although both were drawn.
        for (const auto& [name, values] : itsValues)
            if (name == key)
                return &values;
        return nullptr;
    }
    std::vector<std::pair<std::string, Values>> itsValues;
};

// The common envelope: a smooth attack, an optional exponential decay and a smooth release.
struct Envelope {
    double duration = 0.1;
    double attack = 0.005;
    double release = 0.02;
    double decay = 0; // time constant in seconds; 0 holds

    double operator()(double t) const {
        // Silent outside the duration, so callers may ask for any time.
        if (t < 0 || t >= duration)
            return 0;
        double gain = 1;
        // The squared sine passes 0.5 halfway through the attack and is flat at both ends, which
        // avoids a click.
        if (attack > 0 && t < attack) {
            const double s = std::sin(0.5 * kPi * t / attack);
            gain = s * s;
        } else if (decay > 0) {
            // The decay is counted from the end of the attack, where the gain is 1, so the two
            // meet without a step. One time constant later the gain is about 0.37.
            gain = std::exp(-(t - attack) / decay);
        }
        const double fromEnd = duration - t;
        // The release multiplies whatever the attack or decay gave, so the gain reaches zero at
        // the end even when the phases overlap.
        if (release > 0 && fromEnd < release) {
            const double s = std::sin(0.5 * kPi * fromEnd / release);
            gain *= s * s;
        }
        return gain;
    }
};

// Times stretch with the voice's pace, then are capped so that short sounds keep their shape: at
// 0.02 s the attack is at most 0.01 s and the release at most 0.016 s.
Envelope MakeEnvelope(const Drawn& d, const VoiceScale& v, double duration) {
    Envelope e;
    e.duration = duration;
    e.attack = std::min(d.Get("attack", 0.004) * v.pace, duration * 0.5);
    e.release = std::min(d.Get("release", 0.03) * v.pace, duration * 0.8);
    e.decay = d.Get("decay", 0) * v.pace;
    return e;
}

// Amplitude flutter: "flutter RATE DEPTH" dips the sound DEPTH deep RATE times a second.
double Flutter(const Drawn& d, double t) {
    if (!d.Has("flutter"))
        return 1;
    const double rate = d.At("flutter", 0, 25);
    const double depth = std::clamp(d.At("flutter", 1, 0.5), 0.0, 1.0);
    // The cosine is 1 at time 0, so the sound begins undimmed. At the bottom of each cycle c is 0
    // and the gain is 1 - depth.
    const double c = 0.5 + 0.5 * std::cos(2 * kPi * rate * t);
    return 1 - depth * (1 - c * c);
}

void Add(std::vector<double>& out, size_t at, double value) {
    // Grows the buffer with a tenth of a second to spare, so that adding sample by sample does not
    // resize each time. The buffer can thus end in zeros past the last sample written.
    if (at >= out.size())
        out.resize(at + 1 + kRate / 10, 0.0);
    out[at] += value;
}

// Parallel formant resonators; "formants" lists the centres, "famps" their levels, "bw"
// widens them, and the first may follow a contour ("f1").
class FormantBank {
public:
    FormantBank(const Drawn& d, const VoiceScale& v, double bandwidthScale) {
        itsCentres = d.List("formants");
        if (itsCentres.empty())
            itsCentres = {600, 1400, 2500, 3500};
        // A longer tract lowers the resonances: a tract of 2 halves every centre.
        for (double& centre : itsCentres)
            centre /= v.tract;
        itsLevels = d.List("famps");
        static const double kLevels[] = {1.0, 0.6, 0.35, 0.2, 0.12, 0.08};
        // Fills up missing levels by position: "famps 1 0.8" with four formants gives 1, 0.8,
        // 0.35, 0.2. From the sixth on the last default is used.
        for (size_t i = itsLevels.size(); i < itsCentres.size(); ++i)
            itsLevels.push_back(kLevels[std::min<size_t>(i, 5)]);
        itsWidth = d.Get("bw", 1.0) * bandwidthScale;
        itsResonators.resize(itsCentres.size());
        // Kept because the "f1" contour is read later, in Aim, and must be divided there; the
        // listed centres have already been.
        itsTract = v.tract;
        itsHasF1 = d.Has("f1");
    }

    // Moves the resonators for position u of the layer (every few samples).
    void Aim(const Drawn& d, double u, double sweep) {
        for (size_t i = 0; i < itsResonators.size(); ++i) {
            double centre = itsCentres[i];
            // The contour replaces the first listed centre altogether rather than shifting it.
            if (i == 0 && itsHasF1)
                centre = d.Curve("f1", u, centre) / itsTract;
            centre *= sweep;
            // Bandwidth grows with frequency: 600 Hz gives 86 Hz before widening. The resonators
            // have no gain until they are set here, so Aim must run before the first Step.
            itsResonators[i].Set(centre, (50 + 0.06 * centre) * itsWidth);
        }
    }

    double Step(double x) {
        double y = 0;
        // Every resonator hears the same input and the outputs are summed, so each formant's level
        // can be set without changing the others.
        for (size_t i = 0; i < itsResonators.size(); ++i)
            y += itsLevels[i] * itsResonators[i].Step(x);
        return y;
    }

private:
    std::vector<double> itsCentres;
    std::vector<double> itsLevels;
    std::vector<Resonator> itsResonators;
    double itsWidth = 1;
    double itsTract = 1;
    bool itsHasF1 = false;
};

// Optional low- and high-pass at the end of a layer.
class Tone {
public:
    Tone(const Drawn& d, const VoiceScale& v) {
        // Two low-pass sections in a row make the slope twice as steep as the single high-pass.
        // Both cutoffs follow the tract, like the formants.
        if (d.Has("lowpass")) {
            itsLow = true;
            itsLowA.LowPass(d.Get("lowpass", 8000) / v.tract);
            itsLowB.LowPass(d.Get("lowpass", 8000) / v.tract);
        }
        if (d.Has("highpass")) {
            itsHigh = true;
            itsHighA.HighPass(d.Get("highpass", 50) / v.tract);
        }
    }
    // The filters carry history from sample to sample, so one object serves one rendering and must
    // see the samples in order. With neither parameter present the sample passes unchanged.
    double Step(double x) {
        if (itsLow)
            x = itsLowB.Step(itsLowA.Step(x));
        if (itsHigh)
            x = itsHighA.Step(x);
        return x;
    }

private:
    bool itsLow = false, itsHigh = false;
    Biquad itsLowA, itsLowB, itsHighA;
};

// A band "band LO HI" as a fourth-order high-pass and low-pass pair that can sweep.
class Band {
public:
    // Aims at once, since unset filters would let everything through.
    Band(double lo, double hi) : itsLo(lo), itsHi(hi) { Aim(1); }
    void Aim(double sweep) {
        // The edges are held between 20 Hz and about 10360 Hz, so a wide sweep cannot push the
        // upper one past half the sample rate.
        const double lo = std::max(20.0, itsLo * sweep);
        const double hi = std::min(kRate * 0.47, itsHi * sweep);
        itsHp1.HighPass(lo);
        itsHp2.HighPass(lo);
        itsLp1.LowPass(hi);
        itsLp2.LowPass(hi);
    }
    double Step(double x) { return itsLp2.Step(itsLp1.Step(itsHp2.Step(itsHp1.Step(x)))); }

private:
    double itsLo, itsHi;
    Biquad itsHp1, itsHp2, itsLp1, itsLp2;
};

// At 22050 Hz this is a move about every 0.7 ms, fine enough for a smooth sweep without new sines
// and cosines for each sample.
constexpr int kControlStep = 16; // samples between moves of the filters

void RenderCall(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                std::vector<double>& out) {
    const double duration = d.Get("dur", 0.3) * v.pace;
    const Envelope envelope = MakeEnvelope(d, v, duration);
    // A "pitchfixed" above 0 makes the contour hold in plain hertz, whatever the voice's pitch.
    const double pitch = d.Get("pitchfixed", 0) > 0 ? 1.0 : v.pitch;
    const double jitter = d.Get("jitter", 0.01);
    const double shimmer = d.Get("shimmer", 0.05);
    const double subharmonic = d.Get("subh", 0);
    const double rough = d.Get("rough", 0);
    const double openQuotient = std::clamp(d.Get("oq", 0.6), 0.2, 0.95);
    // The voice's own breath comes on top of the recipe's, so a breathy voice is breathy in all
    // its calls.
    const double breath = d.Get("breath", 0.05) + v.breath;
    const double nasal = std::clamp(d.Get("nasal", 0), 0.0, 1.0);
    const double vibratoRate = d.At("vibrato", 0, 0);
    const double vibratoDepth = d.At("vibrato", 1, 0);
    const double gain = DecibelsToGain(d.Get("gain", 0));
    FormantBank formants(d, v, 1.0);
    Resonator nasalResonator;
    nasalResonator.Set(260 / v.tract, 90);
    Biquad breathShape;
    breathShape.HighPass(900 / v.tract);
    Tone tone(d, v);

    const size_t count = static_cast<size_t>(duration * kRate);
    double phase = 0;
    double periodGain = 1;
    double periodScale = 1;
    bool oddPeriod = false;
    double lastFlow = 0;
    double lastOpenFlow = 0;
    double roughGain = 1;
    constexpr int kOversample = 6;
    Biquad antiAliasA, antiAliasB;
    // Both filters run at the raised rate, and their cutoff lies below 11025 Hz, half the output
    // rate. Two in a row remove more of what would fold back.
    antiAliasA.LowPassAt(9000, kRate * kOversample);
    antiAliasB.LowPassAt(9000, kRate * kOversample);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / duration;
        // Includes i = 0, so the formants are tuned before the first sample.
        if (i % kControlStep == 0)
            formants.Aim(d, u, 1.0);
        double f0 = d.Curve("f0", u, 200) * pitch;
        if (vibratoRate > 0)
            f0 *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoRate * t);
        // The scale multiplies the frequency, so a value above 1 makes the period shorter. It is
        // held until the next period starts.
        f0 *= periodScale;
        // The pulses are made at six times the rate and filtered down, so that high voices
        // keep clean harmonics instead of aliases.
        double source = 0;
        for (int sub = 0; sub < kOversample; ++sub) {
            // Phase counts periods from 0 to 1. At 220 Hz each substep adds 220 / 132300, so a
            // period takes about 601 substeps.
            phase += f0 / (kRate * kOversample);
            if (phase >= 1) {
                // Keeps the remainder instead of starting at 0; otherwise periods would be rounded
                // to whole substeps and high pitches would drift.
                phase -= 1;
                // A new glottal period: its own small changes of length and strength.
                oddPeriod = !oddPeriod;
                periodScale = 1 + jitter * rng.Gauss() * 0.5;
                // Alternate periods run up to 8 % fast and slow and every second one is weaker, so
                // the pattern repeats every two periods and is heard an octave lower.
                if (subharmonic > 0)
                    periodScale *= oddPeriod ? 1 + 0.08 * subharmonic : 1 - 0.08 * subharmonic;
                // The floor keeps an unlucky draw from silencing a pulse or turning it upside
                // down.
                periodGain = std::max(0.1, 1 + shimmer * rng.Gauss() * 0.5);
                if (subharmonic > 0 && oddPeriod)
                    periodGain *= 1 - 0.6 * subharmonic;
                // Roughness only weakens: at 0.4 the period's gain falls between 0.6 and 1. It
                // draws a number only when switched on, so turning it on also changes later draws.
                if (rough > 0)
                    roughGain = std::max(0.0, 1 - rough * rng.Unit());
            }
            // Rosenberg flow: opens over 60 % of the open phase, closes over the rest.
            const double open = openQuotient * 0.6;
            // With an open quotient of 0.6 the flow rises until phase 0.36, falls to zero at 0.6
            // and stays closed for the rest of the period.
            const double close = openQuotient * 0.4;
            double flow = 0;
            if (phase < open)
                flow = 0.5 - 0.5 * std::cos(kPi * phase / open);
            else if (phase < open + close)
                flow = std::cos(0.5 * kPi * (phase - open) / close);
            // The slope of the flow excites the formants. Dividing by the pitch offsets the
            // steeper slopes of short periods, so high calls are not louder merely for being high;
            // the floor of 40 stops very low pitches from blowing up.
            const double derivative =
                (flow - lastFlow) * kRate * kOversample / std::max(f0, 40.0) * 0.15;
            lastFlow = flow;
            // All six substeps must pass through the filters to keep their history right, but only
            // the last result is used, which brings the rate back down.
            source = antiAliasB.Step(antiAliasA.Step(derivative * periodGain * roughGain));
            lastOpenFlow = flow;
        }
        const double flow = lastOpenFlow;
        // The hiss follows the flow, from 0.35 of its strength with the glottis closed to full
        // when open, so it pulses with the voice instead of lying over it.
        const double aspiration = breathShape.Step(rng.Signed()) * breath * (0.35 + 0.65 * flow);
        const double excitation = source + aspiration;
        double y = formants.Step(excitation);
        // Fades from the formants to the nasal resonance: at 1 only the latter remains, with a
        // factor of 2.5 to make up its level.
        if (nasal > 0)
            y = (1 - nasal) * y + nasal * 2.5 * nasalResonator.Step(excitation);
        y = tone.Step(y);
        Add(out, start + i, gain * envelope(t) * Flutter(d, t) * y);
    }
}

void RenderNoise(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                 std::vector<double>& out) {
    const double duration = d.Get("dur", 0.3) * v.pace;
    const Envelope envelope = MakeEnvelope(d, v, duration);
    const double gain = DecibelsToGain(d.Get("gain", 0));
    // Without a "formants" parameter the noise goes through the band. Both are built in either
    // case, which costs no draws.
    const bool useFormants = d.Has("formants");
    FormantBank formants(d, v, 2.0);
    Band band(d.At("band", 0, 500) / v.tract, d.At("band", 1, 4000) / v.tract);
    Tone tone(d, v);
    // Stopping at 0.99 keeps the division by the square root of 1 - tilt finite.
    const double tilt = std::clamp(d.Get("tilt", 0), 0.0, 0.99);
    const int strokes = static_cast<int>(d.Get("strokes", 0));
    std::vector<double> strokeLevels;
    // One level is drawn even without strokes, so the generator has always moved on by at least
    // one number here.
    for (int s = 0; s < std::max(strokes, 1); ++s)
        strokeLevels.push_back(0.6 + 0.4 * rng.Unit());
    double tilted = 0;
    const size_t count = static_cast<size_t>(duration * kRate);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / duration;
        double strokeGain = 1;
        double strokeSweep = 1;
        if (strokes > 0) {
            const double x = u * strokes;
            // With three strokes, u = 0.5 gives x = 1.5, the middle of stroke 1. The minimum
            // guards the index should x reach the number of strokes.
            const int s = std::min(static_cast<int>(x), strokes - 1);
            const double within = std::sin(kPi * (x - s));
            // Strokes swell and ebb but never quite stop, so the sound starts at once.
            strokeGain = (0.2 + 0.8 * within * within) * strokeLevels[static_cast<size_t>(s)];
            // Each stroke also moves the filter, from 0.85 at its edges to 1.15 at its middle, so
            // it brightens as it swells.
            strokeSweep = 0.85 + 0.3 * within;
        }
        if (i % kControlStep == 0) {
            const double sweep = d.Curve("sweep", u, 1.0) * strokeSweep;
            if (useFormants)
                formants.Aim(d, u, sweep);
            else
                band.Aim(sweep);
        }
        // A one-pole low-pass darkens the noise and also weakens it; the division on the next line
        // restores most of the level. With no tilt this draw is still made and a second one used,
        // so dropping it would change every such sound.
        tilted = tilt * tilted + (1 - tilt) * rng.Signed();
        const double x = tilt > 0 ? tilted / std::sqrt(1 - tilt) : rng.Signed();
        double y = useFormants ? formants.Step(x) : band.Step(x);
        y = tone.Step(y);
        Add(out, start + i, gain * envelope(t) * strokeGain * Flutter(d, t) * y);
    }
}

void RenderPulses(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                  std::vector<double>& out) {
    const double duration = d.Get("dur", 0.5) * v.pace;
    const Envelope envelope = MakeEnvelope(d, v, duration);
    const double gain = DecibelsToGain(d.Get("gain", 0));
    // The share of each period that sounds; the rest is a gap before the next burst.
    const double width = std::clamp(d.Get("width", 0.35), 0.05, 0.95);
    const double jitter = d.Get("jitter", 0.03);
    const double accent = d.Get("accent", 0);
    const double click = d.Get("click", 0.2);
    Band band(d.At("band", 0, 60) / v.tract, d.At("band", 1, 600) / v.tract);
    Tone tone(d, v);
    const size_t count = static_cast<size_t>(duration * kRate);
    // Bursts are gathered unfiltered first, so that a single run of the band and tone filters lets
    // each one ring on into the gap after it.
    std::vector<double> dry(count, 0.0);
    double t = 0;
    bool odd = false;
    while (t < duration) {
        // The floor of 2 keeps the period at half a second or less and rules out a division by
        // zero.
        const double rate = std::max(2.0, d.Curve("rate", t / duration, 25));
        const double period = 1.0 / rate;
        // Taken from the even period, before jitter: at 25 a second and a width of 0.35 a burst
        // lasts 14 ms.
        const double burst = period * width;
        // Each burst takes the envelope's level at its middle, so the first one sounds.
        const double level = envelope(std::min(t + burst * 0.5, duration * 0.999)) *
                             (1 + 0.15 * rng.Gauss()) * (odd ? 1 - accent : 1.0);
        const size_t first = static_cast<size_t>(t * kRate);
        const size_t length = static_cast<size_t>(burst * kRate);
        // Cuts the last burst at the end of the layer.
        for (size_t k = 0; k < length && first + k < count; ++k) {
            const double s = std::sin(kPi * static_cast<double>(k) / static_cast<double>(length));
            double x = rng.Signed() * s * s;
            // The three click values, 3, -1.5 and -1.5, add up to zero, so the click sharpens the
            // start without adding an offset.
            if (k < 3)
                x += click * (k == 0 ? 3.0 : -1.5);
            dry[first + k] += level * x;
        }
        odd = !odd;
        // Jitter moves only the start of the next burst, with half the parameter as its deviation.
        t += period * (1 + jitter * rng.Gauss() * 0.5);
    }
    for (size_t i = 0; i < count; ++i)
        Add(out, start + i, gain * tone.Step(band.Step(dry[i])));
}

void RenderModes(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                 std::vector<double>& out) {
    const double gain = DecibelsToGain(d.Get("gain", 0));
    const std::vector<double> freqs = d.List("freqs");
    std::vector<double> decays = d.List("decays");
    std::vector<double> amps = d.List("amps");
    const double spread = d.Get("spread", 0.01);
    const double clickLength = d.Get("click", 0.002);
    const double clickLevel = d.At("click", 1, 0.5);
    double longest = 0.02;
    // Short lists are filled up: decays repeat the last one, while amplitudes shrink by 0.7, so
    // "amps 1" with three partials gives 1, 0.7, 0.49.
    for (size_t i = 0; i < freqs.size(); ++i) {
        if (i >= decays.size())
            decays.push_back(decays.empty() ? 0.05 : decays.back());
        if (i >= amps.size())
            amps.push_back(amps.empty() ? 1.0 : amps.back() * 0.7);
        longest = std::max(longest, decays[i] * v.pace);
    }
    // Six time constants bring the slowest partial down to about 0.0025 of its start. A "dur" from
    // the recipe is taken as it stands, without the pace.
    const double duration = d.Get("dur", longest * 6);
    const size_t count = static_cast<size_t>(duration * kRate);
    for (size_t m = 0; m < freqs.size(); ++m) {
        // Each partial is detuned on its own, so repeated strikes differ slightly in timbre.
        const double f = freqs[m] / v.tract * (1 + spread * rng.Gauss());
        const double decay = decays[m] * v.pace;
        const double phase = rng.Unit() * 2 * kPi;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The random phase can start a partial away from zero. This ramp of about nine samples
            // hides the jump yet still sounds like a strike.
            const double onset = std::min(1.0, t / 0.0004);
            Add(out, start + i,
                gain * amps[m] * onset * std::exp(-t / decay) * std::sin(2 * kPi * f * t + phase));
        }
    }
    if (clickLength > 0 && clickLevel > 0) {
        Band band(d.At("band", 0, 800) / v.tract, d.At("band", 1, 8000) / v.tract);
        // A click of 0.002 s is 44 samples; at least two are kept for very short ones.
        const size_t length = std::max<size_t>(2, static_cast<size_t>(clickLength * kRate));
        // The further 64 samples feed in silence so that the band filter can ring out instead of
        // being cut off.
        for (size_t i = 0; i < length + 64; ++i) {
            double x = 0;
            if (i < length) {
                const double s = std::sin(kPi * static_cast<double>(i) / length);
                x = rng.Signed() * s;
            }
            Add(out, start + i, gain * clickLevel * band.Step(x) * 2);
        }
    }
}

void RenderGrains(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                  std::vector<double>& out) {
    const double duration = d.Get("dur", 0.4) * v.pace;
    const Envelope envelope = MakeEnvelope(d, v, duration);
    const double gain = DecibelsToGain(d.Get("gain", 0));
    const double grainLength = d.Get("glen", 0.01);
    const double lo = d.At("band", 0, 1000) / v.tract;
    const double hi = d.At("band", 1, 5000) / v.tract;
    const double grainDecay = d.Get("gdecay", 0.01) * v.pace;
    const double chirp = d.Get("chirp", 1);
    const double tonal = d.Get("tonal", 0);
    const double variation = d.Get("gvar", 0.5);
    Tone tone(d, v);
    // Leaves room for a grain that starts just before the end and rings on for its full length.
    std::vector<double> dry(
        static_cast<size_t>((duration + grainLength + 6 * grainDecay) * kRate) + 1, 0.0);
    double t = 0.0005;
    while (t < duration) {
        // The first grain is a full one, so the layer sounds from its start.
        const double spread = std::exp(variation * rng.Gauss() * 0.5);
        // In the first millisecond the envelope is bypassed, because its attack would still hold
        // the grain near silence.
        const double level = t < 0.001 ? std::max(1.0, spread) : envelope(t) * spread;
        // Spreads the centres evenly by ratio, not by hertz: in a band of 1000 to 4000 a draw of
        // 0.5 gives 2000. The lower edge must therefore be above 0.
        const double centre = lo * std::pow(hi / lo, rng.Unit());
        const size_t first = static_cast<size_t>(t * kRate);
        // "tonal" is the chance that a grain is a ringing sine rather than a noise burst: 0 gives
        // none, 1 gives nothing else.
        if (rng.Unit() < tonal) {
            const size_t length = static_cast<size_t>(grainDecay * 6 * kRate);
            const double phase = rng.Unit() * 2 * kPi;
            double angle = phase;
            for (size_t k = 0; k < length && first + k < dry.size(); ++k) {
                const double tk = static_cast<double>(k) / kRate;
                // A chirp of 2 has risen an octave after one grain length and keeps rising while
                // the grain rings. Adding up the angle step by step keeps the wave unbroken while
                // its frequency moves.
                const double f = centre * std::pow(chirp, tk / std::max(grainLength, 1e-3));
                angle += 2 * kPi * f / kRate;
                dry[first + k] += level * std::exp(-tk / grainDecay) * std::sin(angle) *
                                  std::min(1.0, tk / 0.0003);
            }
        } else {
            // A new filter for each grain, so that nothing rings over from the one before.
            Biquad filter;
            const size_t length = std::max<size_t>(4, static_cast<size_t>(grainLength * kRate));
            // The 32 samples after the burst carry no noise and only let the filter die away.
            for (size_t k = 0; k < length + 32 && first + k < dry.size(); ++k) {
                if (k % 8 == 0) {
                    const double f = centre * std::pow(chirp, static_cast<double>(k) /
                                                                  static_cast<double>(length));
                    filter.BandPass(std::min(f, kRate * 0.45), 2.5);
                }
                double x = 0;
                if (k < length) {
                    const double s = std::sin(kPi * static_cast<double>(k) / length);
                    x = rng.Signed() * s * s;
                }
                dry[first + k] += level * 2 * filter.Step(x);
            }
        }
        // At 40 a second the mean gap is 25 ms and the shortest 2.5 ms. The factor 0.999 keeps the
        // logarithm finite, so the longest is about 6.9 means, or 173 ms.
        const double rate = std::max(0.5, d.Curve("rate", t / duration, 40));
        // Poisson spacing, never closer than a tenth of the mean.
        t += std::max(0.1 / rate, -std::log(1 - rng.Unit() * 0.999) / rate);
    }
    // Runs over the whole buffer, so grains still ringing after the layer's duration are kept.
    for (size_t i = 0; i < dry.size(); ++i)
        Add(out, start + i, gain * tone.Step(dry[i]));
}

void RenderTone(const Drawn& d, const VoiceScale& v, Rng& rng, size_t start,
                std::vector<double>& out) {
    const double gain = DecibelsToGain(d.Get("gain", 0));
    const std::vector<double> notes = d.List("notes");
    const double noteLength = d.Get("notelen", 0.15) * v.pace;
    const int partials = std::max(1, static_cast<int>(d.Get("partials", 1)));
    const double rolloff = d.Get("rolloff", 0.5);
    const double inharm = d.Get("inharm", 0);
    const double decay = d.Get("decay", 0) * v.pace;
    const double vibratoRate = d.At("vibrato", 0, 0);
    const double vibratoDepth = d.At("vibrato", 1, 0);
    const double breath = d.Get("breath", 0);
    const double glide = d.Get("glide", 0) * v.pace;
    const double attack = d.Get("attack", 0.005);
    const double release = d.Get("release", 0.03);
    for (size_t n = 0; n < notes.size(); ++n) {
        const double f = notes[n] * v.pitch;
        // A glide starts from the note before, so the first note has none.
        const double from = n > 0 && glide > 0 ? notes[n - 1] * v.pitch : f;
        // A decaying note lasts four time constants beyond its slot and overlaps the next: a
        // "notelen" of 0.15 and a decay of 0.1 last 0.55 s.
        const double length = noteLength + (decay > 0 ? decay * 4 : 0);
        // Notes start one note length apart, whatever their ringing time, so the third of 0.15 s
        // notes starts at 0.3 s.
        const size_t first = start + static_cast<size_t>(n * noteLength * kRate);
        Envelope envelope{length, attack, decay > 0 ? decay : release, decay};
        if (decay <= 0)
            envelope = Envelope{noteLength, attack, release, 0};
        // Centred on the note being reached; it does not follow the glide or vibrato.
        Biquad breathBand;
        breathBand.BandPass(f, 6);
        std::vector<double> angles(static_cast<size_t>(partials), 0.0);
        for (double& angle : angles)
            angle = rng.Unit() * 2 * kPi;
        const size_t count = static_cast<size_t>(envelope.duration * kRate);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double base = glide > 0 && t < glide ? from + (f - from) * (t / glide) : f;
            if (vibratoRate > 0)
                base *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoRate * t);
            double y = 0;
            double level = 1;
            for (int p = 0; p < partials; ++p) {
                const double k = p + 1;
                // Inharmonicity stretches higher partials more: at 0.001 the third lies at 3.027
                // times the base instead of 3.
                angles[static_cast<size_t>(p)] += 2 * kPi * base * k * (1 + inharm * k * k) / kRate;
                // Partials above about 9900 Hz are left out, as they would come near half the
                // sample rate and fold back. Their angle still advances, so one that glides back
                // into range continues smoothly.
                if (base * k * (1 + inharm * k * k) < kRate * 0.45)
                    y += level * std::sin(angles[static_cast<size_t>(p)]);
                level *= rolloff;
            }
            if (breath > 0)
                y += breath * breathBand.Step(rng.Signed()) * 3;
            Add(out, first + i, gain * envelope(t) * y * 0.5);
        }
    }
}

} // namespace

void RenderLayer(const Layer& layer, const VoiceScale& voice, Rng& rng, std::vector<double>& out) {
    // "repeat N" renders the layer N times, "gap" seconds apart, each with fresh draws.
    const Drawn first(layer, rng);
    // Rounded to the nearest whole number, so a drawn 2.7 renders three times and anything below
    // 1.5 once.
    const int repeats = std::max(1, static_cast<int>(std::lround(first.Get("repeat", 1))));
    double at = first.Get("at", 0) * voice.pace;
    for (int r = 0; r < repeats; ++r) {
        // The first rendering reuses the values already drawn, so a layer without repeats draws
        // them only once. Later ones draw "repeat" and "at" again without using them.
        const Drawn d = r == 0 ? first : Drawn(layer, rng);
        // A negative start is moved to the beginning of the wave.
        const size_t start = static_cast<size_t>(std::max(0.0, at) * kRate);
        if (layer.type == "call")
            RenderCall(d, voice, rng, start, out);
        else if (layer.type == "noise")
            RenderNoise(d, voice, rng, start, out);
        else if (layer.type == "pulses")
            RenderPulses(d, voice, rng, start, out);
        else if (layer.type == "modes")
            RenderModes(d, voice, rng, start, out);
        else if (layer.type == "grains")
            RenderGrains(d, voice, rng, start, out);
        else if (layer.type == "tone")
            RenderTone(d, voice, rng, start, out);
        // The gap runs from start to start, so renderings longer than it overlap and add up. It
        // comes from the rendering just made, which lets the spacing vary.
        at += d.Get("gap", 0.2) * voice.pace;
    }
}

} // namespace soundgen
