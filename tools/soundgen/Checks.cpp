/*
 * Renders catalogue waves on a few threads, measures them, and turns the numbers into lines of
 * text wherever a recipe's limits are broken. The bounds that steer the pitch search while
 * measuring are worked out by the same function that later judges the wave, so a change there
 * moves both. Single waves are judged alone. The family checks need the whole measured set at
 * once, because they compare variants in pairs and reduce them to medians per family and voice.
 * Problems are collected rather than thrown, so an empty result means that nothing failed.
 */
#include "tools/soundgen/Checks.h"

#include "tools/soundgen/Render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace soundgen {

namespace {

// The format must hold one to three floating-point conversions and no others, since the arguments
// are passed as doubles; spare ones are ignored. Text beyond 199 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Both ends belong to the range. A NaN fails both comparisons and so counts as outside.
bool Inside(double value, const Range& range) {
    return value >= range.lo && value <= range.hi;
}

// Two variants sound alike when length, centroid, pitch (or pulse rate) and spectral
// envelope all agree closely.
bool Alike(const Measurement& a, const Measurement& b) {
    // Differences are taken relative to the larger value: 1.00 s against 0.98 s gives 0.02 and may
    // still be alike, while 1.00 s against 0.96 s gives 0.04 and settles that they differ.
    if (std::fabs(a.seconds - b.seconds) / std::max(a.seconds, b.seconds) >= 0.03)
        return false;
    if (std::fabs(a.centroid - b.centroid) / std::max(a.centroid, b.centroid) >= 0.03)
        return false;
    // A pitch that only one of the two waves has is no evidence either way, so the decision falls
    // to the other features.
    if (a.pitch && b.pitch && std::fabs(*a.pitch - *b.pitch) / std::max(*a.pitch, *b.pitch) >= 0.03)
        return false;
    if (a.pulseRate && b.pulseRate &&
        std::fabs(*a.pulseRate - *b.pulseRate) / std::max(*a.pulseRate, *b.pulseRate) >= 0.03)
        return false;
    double sum = 0;
    const size_t n = std::min(a.bands.size(), b.bands.size());
    for (size_t i = 0; i < n; ++i) {
        // Levels below -60 are raised to -60, so two bands at -90 and -70 count as equal instead
        // of making near-silent parts look different.
        const double d = std::max(a.bands[i], -60.0) - std::max(b.bands[i], -60.0);
        sum += d * d;
    }
    // This is the root mean square difference over the bands. Without bands the tests above decide
    // alone.
    return n == 0 || std::sqrt(sum / static_cast<double>(n)) < 1.5;
}

// The pitch stays empty unless the family is of the voice kind and at least one of its waves had a
// pitch found.
struct Medians {
    double centroid = 0;
    std::optional<double> pitch;
};

} // namespace

bool WantsPitch(const Family& family) {
    return family.kind == FamilyKind::Voice;
}
bool WantsPulses(const Family& family) {
    return family.kind == FamilyKind::Pulse;
}

// Starts from the family's own bounds, which hold for its native voice, and stretches them for the
// given voice. Length and centroid only ever widen, so a wave that fits the native bounds still
// fits here.
Bounds BoundsIn(const Recipes& recipes, const Family& family, const Voice& voice) {
    const Voice& native = recipes.VoiceNamed(family.voice);
    Bounds bounds{family.length, family.centroid, family.pitch};
    const double pace = voice.pace / native.pace;
    // A pace ratio of 1.5 leaves the lower end alone and raises the upper by half; a ratio of 0.8
    // lowers only the lower end.
    bounds.length.lo *= std::min(1.0, pace);
    bounds.length.hi *= std::max(1.0, pace);
    // The ratio is turned over because the layers divide their frequencies by the tract: a tract
    // half the native one gives 2 and doubles the upper centroid.
    const double tract = native.tract / voice.tract;
    bounds.centroid.lo *= std::min(1.0, tract);
    bounds.centroid.hi *= std::max(1.0, tract);
    // Pulse rates are not scaled by a voice's pitch when rendered, so pulse families keep their
    // bounds. For voices the extremes are set against each other: with 100 to 120 for both voices,
    // the lower bound shrinks by 100/120 and the upper grows by 120/100.
    if (bounds.pitch && family.kind == FamilyKind::Voice) {
        bounds.pitch->lo *= voice.pitch.lo / native.pitch.hi;
        bounds.pitch->hi *= voice.pitch.hi / native.pitch.lo;
    }
    return bounds;
}

// Returns only when all the calls are done. The calls run at the same time and in no fixed order,
// so fn must not write to shared data without care, and an exception leaving it ends the program.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn, unsigned threads) {
    // The hardware count may be reported as 0, which the clamp turns into one thread.
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, and a worker that
            // finishes a short wave simply takes the next index.
            for (size_t i = next++; i < count; i = next++)
                fn(i);
        });
    // The workers hold references to locals of this function, so they must be joined before it
    // returns.
    for (std::thread& worker : workers)
        worker.join();
}

MeasuredWave MeasureOne(const Recipes& recipes, const WaveEntry& wave,
                        std::span<const double> samples) {
    // The pitch is looked for within half an octave of the family's bounds in this voice.
    const Bounds bounds = BoundsIn(recipes, *wave.family, *wave.voice);
    // Bounds of 200 to 400 Hz are searched from 133 to 600 Hz. The margin lets a pitch that is
    // somewhat off be found and reported with its value, rather than as missing.
    const double floor = bounds.pitch ? bounds.pitch->lo / 1.5 : 50;
    const double ceiling = bounds.pitch ? bounds.pitch->hi * 1.5 : 2500;
    return {wave, MeasureWave(samples, WantsPitch(*wave.family), WantsPulses(*wave.family), floor,
                              ceiling)};
}

std::vector<MeasuredWave> MeasureCatalogue(const Recipes& recipes,
                                           const std::vector<WaveEntry>& waves) {
    // Sized before the threads start, so that each writes its own element without a lock and the
    // results keep the catalogue's order.
    std::vector<MeasuredWave> measured(waves.size());
    ParallelFor(waves.size(), [&](size_t i) {
        const WaveEntry& wave = waves[i];
        const std::vector<double> samples =
            ToUnit(RenderWave(recipes, *wave.family, *wave.voice, wave.variant));
        measured[i] = MeasureOne(recipes, wave, samples);
    });
    return measured;
}

std::vector<std::string> CheckWave(const Recipes& recipes, const MeasuredWave& measured) {
    std::vector<std::string> problems;
    const Family& family = *measured.wave.family;
    const Measurement& m = measured.measurement;
    const std::string name = measured.wave.baseName + ": ";
    const Bounds bounds = BoundsIn(recipes, family, *measured.wave.voice);
    if (m.peakDb > -1.0)
        problems.push_back(name + Format("peak %.2f dBFS is above -1", m.peakDb));
    if (std::fabs(m.offset) > 0.002)
        problems.push_back(name + Format("offset %.4f", m.offset));
    if (m.onsetMs > 10)
        problems.push_back(name + Format("sounds only after %.1f ms", m.onsetMs));
    if (m.tailDb > -50)
        problems.push_back(name + Format("its last 5 ms reach %.1f dBFS", m.tailDb));
    // The level may miss by 3 dB in either direction, so waves that are too quiet are reported as
    // well.
    if (std::fabs(m.loudnessDb - family.level) > 3)
        problems.push_back(
            name + Format("loudness %.1f dBFS, family level %.1f", m.loudnessDb, family.level));
    if (!Inside(m.seconds, bounds.length))
        problems.push_back(name + Format("%.3f s outside %.3f to %.3f", m.seconds, bounds.length.lo,
                                         bounds.length.hi));
    if (!Inside(m.centroid, bounds.centroid))
        problems.push_back(name + Format("centroid %.0f Hz outside %.0f to %.0f", m.centroid,
                                         bounds.centroid.lo, bounds.centroid.hi));
    if (bounds.pitch) {
        // For pulse families the pitch bounds are limits on the pulse rate.
        const std::optional<double>& value = WantsPulses(family) ? m.pulseRate : m.pitch;
        if (!value)
            problems.push_back(name + "no pitch or pulse rate found");
        else if (!Inside(*value, *bounds.pitch))
            problems.push_back(name + Format("pitch %.1f Hz outside %.1f to %.1f", *value,
                                             bounds.pitch->lo, bounds.pitch->hi));
    }
    return problems;
}

std::vector<std::string> CheckFamilies(const Recipes& recipes,
                                       const std::vector<MeasuredWave>& waves) {
    std::vector<std::string> problems;
    // Waves grouped by family and voice.
    std::map<std::string, std::vector<const MeasuredWave*>> groups;
    for (const MeasuredWave& wave : waves)
        groups[FamilyKey(wave.wave.family->species, wave.wave.family->name) + "/" +
               wave.wave.voice->name]
            .push_back(&wave);
    std::map<std::string, Medians> medians;
    for (const auto& [key, members] : groups) {
        // Starting j after i visits each pair once: three variants give 1-2, 1-3 and 2-3.
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                if (Alike(members[i]->measurement, members[j]->measurement))
                    problems.push_back(members[i]->wave.baseName + " and " +
                                       members[j]->wave.baseName + " sound alike");
        std::vector<double> centroids, pitches;
        for (const MeasuredWave* member : members) {
            centroids.push_back(member->measurement.centroid);
            if (member->measurement.pitch)
                pitches.push_back(*member->measurement.pitch);
        }
        Medians m{Median(centroids), std::nullopt};
        if (!pitches.empty() && WantsPitch(*members.front()->wave.family))
            m.pitch = Median(pitches);
        medians[key] = m;
    }
    // A young voice's pitch against its adult's, family by family.
    for (const auto& [key, m] : medians) {
        // The key is split at its first slash, so the family part must not contain one.
        const std::string voiceName = key.substr(key.find('/') + 1);
        const Voice& voice = recipes.VoiceNamed(voiceName);
        if (voice.adult.empty() || !m.pitch)
            continue;
        // The slash is kept in the cut key, so appending the adult's name gives the key of the
        // same family in the adult voice.
        auto adult = medians.find(key.substr(0, key.find('/') + 1) + voice.adult);
        if (adult == medians.end() || !adult->second.pitch)
            continue;
        // With a ratio of 1.3 and an adult at 200 Hz, a young median below 260 Hz is reported.
        if (*m.pitch < recipes.youngPitchRatio * *adult->second.pitch)
            problems.push_back(key + Format(": young pitch %.0f Hz is under %.2f times the "
                                            "adult's %.0f Hz",
                                            *m.pitch, recipes.youngPitchRatio,
                                            *adult->second.pitch));
    }
    // Orderings compare each family in its native voice.
    auto native = [&](const std::string& species, const std::string& name) -> const Medians* {
        const Family& family = recipes.FamilyOf(species, name);
        // Gives null when no wave of the family was measured in its native voice; the orderings
        // then skip that comparison.
        auto found = medians.find(FamilyKey(species, name) + "/" + family.voice);
        return found == medians.end() ? nullptr : &found->second;
    };
    for (const Ordering& o : recipes.orderings) {
        if (o.kind == "order") {
            // Only neighbours are compared, so A, B, C checks A against B and B against C. Writing
            // i + 1 on the left keeps an empty list from wrapping round.
            for (size_t i = 0; i + 1 < o.families.size(); ++i) {
                const Medians* high = native(o.species, o.families[i]);
                const Medians* low = native(o.species, o.families[i + 1]);
                if (!high || !low)
                    continue;
                const std::string pair =
                    o.species + " " + o.families[i] + " > " + o.families[i + 1];
                // Equal medians fail too, since the order is strict.
                if (high->centroid <= low->centroid)
                    problems.push_back(pair + Format(": centroid %.0f Hz against %.0f Hz",
                                                     high->centroid, low->centroid));
                if (high->pitch && low->pitch && *high->pitch <= *low->pitch)
                    problems.push_back(pair + Format(": pitch %.0f Hz against %.0f Hz",
                                                     *high->pitch, *low->pitch));
            }
            continue;
        }
        // An ordering of this sort needs at least one family; the first is compared with the
        // species' other families and any further ones are not read.
        const std::string& subject = o.families.front();
        const Medians* own = native(o.species, subject);
        if (!own)
            continue;
        for (const auto& [key, family] : recipes.families) {
            if (family.species != o.species || family.name == subject)
                continue;
            // "above" looks at other voice families only, whereas the opposite test covers every
            // kind.
            if (o.kind == "above" && family.kind != FamilyKind::Voice)
                continue;
            const Medians* other = native(o.species, family.name);
            if (!other)
                continue;
            const bool holds = o.kind == "above" ? own->centroid > other->centroid
                                                 : own->centroid < other->centroid;
            if (!holds)
                problems.push_back(
                    o.species + " " + subject + " is not " + o.kind + " " + family.name +
                    Format(": centroid %.0f Hz against %.0f Hz", own->centroid, other->centroid));
        }
    }
    return problems;
}

} // namespace soundgen
