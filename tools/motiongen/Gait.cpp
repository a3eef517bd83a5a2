// Gait cycles as steps on the floor: the body travels forward at the gait's speed, a paw
// that is down stays where it landed, and a lifted paw swings from where it left the floor
// to where it lands next. A cycle carries the body forward by the gait's stride, so that
// back-to-back cycles walk the pet across the floor with planted paws.

#include "tools/motiongen/Clips.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

// Leg phase offsets (fl, fr, hl, hr; a larger offset reaches each event sooner) and the
// share of the cycle a paw is down. The walk lifts left hind, left fore, right hind, right
// fore, a quarter cycle apart; the trot moves diagonal pairs together.
struct GaitPattern {
    double offset[kLegs];
    double duty;
};

GaitPattern PatternOf(GaitKind kind) {
    switch (kind) {
    case GaitKind::Walk:
        return {{0.75, 0.25, 0.0, 0.5}, 0.62};
    case GaitKind::Trot:
        return {{0.0, 0.5, 0.5, 0.0}, 0.5};
    case GaitKind::Run:
        return {{0.48, 0.60, 0.0, 0.1}, 0.38};
    case GaitKind::Bound:
        return {{0.5, 0.56, 0.0, 0.04}, 0.36};
    case GaitKind::Turn:
        return {{0.0, 0.5, 0.5, 0.0}, 0.55};
    }
    return {{0, 0, 0, 0}, 0.5};
}

double Fraction(double v) {
    return v - std::floor(v);
}

constexpr int kHindLeft = 2;

} // namespace

// Fades a layer in over its first frames and out over its last, unless it spans the clip.
double Envelope(int from, int to, int frame, int length) {
    constexpr double kFade = 3;
    if (frame < from || frame > to)
        return 0;
    double in = from > 0 ? Smooth((frame - from) / kFade) : 1.0;
    double out = to < length - 1 ? Smooth((to - frame) / kFade) : 1.0;
    return std::min(in, out);
}

// The cycle position of frame: cycles count from the gait's first frame, shifted so that a
// cycle starts and ends with the left hind paw in the middle of its time on the floor. The
// program joins one script to the next by keeping sphere 0 (the left hind ankle) in place,
// so a cycle played again continues exactly where the last one left the body.
double GaitScale(const Gait& gait, double frame) {
    if ((gait.surge == 1 && gait.ramp == 1) || gait.to <= gait.from)
        return 1.0;
    const double t = std::clamp((frame - gait.from) / (gait.to - gait.from), 0.0, 1.0);
    const double hump = std::sin(PI * t);
    return (1 + (gait.ramp - 1) * Smooth(t)) * (1 + (gait.surge - 1) * hump * hump);
}

double GaitCycle(const Gait& gait, double frame) {
    GaitPattern pattern = PatternOf(gait.kind);
    double shift = pattern.duty / 2 - pattern.offset[kHindLeft];
    return (frame - gait.from) / gait.period + shift;
}

GaitTrack TrackGait(const Gait& gait, int length) {
    const GaitPattern pattern = PatternOf(gait.kind);
    const double duty = pattern.duty;
    const double sweep = gait.stride * duty; // how far a planted paw passes under the body
    const double speed = gait.stride / gait.period;
    const bool turn = gait.kind == GaitKind::Turn;
    // Past the clip's end the gait goes on as it ends (a loop's next cycle).
    auto weight = [&](double f) {
        f = std::min(f, static_cast<double>(length - 1));
        int a = static_cast<int>(std::floor(f));
        double t = f - a;
        return Envelope(gait.from, gait.to, a, length) * (1 - t) +
               Envelope(gait.from, gait.to, a + 1, length) * t;
    };
    // What the stride and lift are scaled by at a time: the gait's ramp and surge.
    auto surge = [&](double f) { return GaitScale(gait, f); };

    GaitTrack track;
    track.travel.assign(static_cast<size_t>(length), 0.0);
    track.steps.assign(static_cast<size_t>(length), {});
    for (int f = gait.from + 1; f < length; ++f)
        track.travel[static_cast<size_t>(f)] =
            track.travel[static_cast<size_t>(f - 1)] +
            speed * (weight(f - 1) * surge(f - 1) + weight(f) * surge(f)) / 2;
    // Travel at any time, carried on at the last speed past the clip's end (a loop's next
    // cycle).
    auto travelAt = [&](double f) {
        if (f <= gait.from)
            return 0.0;
        const double last = static_cast<double>(length - 1);
        if (f >= last)
            return track.travel.back() + speed * weight(last) * (f - last);
        int a = static_cast<int>(std::floor(f));
        double t = f - a;
        return track.travel[static_cast<size_t>(a)] * (1 - t) +
               track.travel[static_cast<size_t>(a + 1)] * t;
    };
    auto landing = [&](double f) { return travelAt(f) + 0.5 * sweep * weight(f) * surge(f); };

    // A gait that stops before the clip ends squares the paws up under the body after it:
    // each paw still away from its place takes one short step there, hind paws first.
    const bool stops = gait.to < length - 1;
    const double end = track.travel[static_cast<size_t>(std::min(gait.to, length - 1))];
    const int settleFrames = std::max(3, static_cast<int>(std::lround((1 - duty) * gait.period)));
    static constexpr int kSettleOrder[kLegs] = {1, 3, 0, 2}; // fl, fr, hl, hr

    for (int leg = 0; leg < kLegs; ++leg) {
        // Where the paw rests when down, and the swing it is in when up.
        double footprint = 0, liftedFrom = 0, landsAt = 0, swingWeight = 0;
        bool swinging = false;
        int settleFrom = -1; // the frame a squaring-up step started, or -1
        const double w0 = weight(gait.from);
        const double p0 = Fraction(GaitCycle(gait, gait.from) + pattern.offset[leg]);
        if (w0 > 0 && p0 >= duty) {
            // Already in the air: it left the floor in the cycle before.
            swinging = true;
            swingWeight = w0;
            liftedFrom = (-speed * (p0 - duty) * gait.period - 0.5 * sweep) * w0;
            landsAt = landing(gait.from + (1 - p0) * gait.period);
        } else {
            footprint = (0.5 - p0 / duty) * sweep * w0;
        }
        for (int f = gait.from; f < length; ++f) {
            const double w = weight(f);
            const double phase = Fraction(GaitCycle(gait, f) + pattern.offset[leg]);
            Vec3& step = track.steps[static_cast<size_t>(f)][static_cast<size_t>(leg)];
            const bool up = phase >= duty;
            if (up && !swinging && w > 0 && f > gait.from && f <= gait.to) {
                swinging = true;
                swingWeight = w;
                liftedFrom = footprint;
                landsAt = landing(f + (1 - phase) * gait.period);
            } else if (swinging && !up) {
                swinging = false;
                footprint = landsAt;
            }
            if (stops && !swinging && settleFrom < 0 && f > gait.to + kSettleOrder[leg] &&
                std::abs(footprint - end) > 0.5)
                settleFrom = f;
            double along;
            if (settleFrom >= 0) {
                double s = static_cast<double>(f - settleFrom + 1) / settleFrames;
                step.z = footprint + (end - footprint) * Smooth(s);
                step.y = 0.6 * gait.lift * std::sin(PI * std::min(s, 1.0));
                along = 0;
            } else if (swinging) {
                double s = (phase - duty) / (1 - duty);
                step.z = liftedFrom + (landsAt - liftedFrom) * Smooth(s);
                step.y = gait.lift * std::sin(PI * s) * swingWeight * surge(f);
                along = Smooth(s) - 0.5;
            } else {
                step.z = footprint;
                along = up ? -0.5 : 0.5 - phase / duty;
            }
            // A turn sweeps each paw along its circle round the middle of the body.
            if (turn)
                step.x = gait.turn * along * w;
        }
    }
    return track;
}

} // namespace motion
