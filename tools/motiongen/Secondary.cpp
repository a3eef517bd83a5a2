// Secondary motion: ears, tail, cheeks and belly follow the body with lag and settle after
// it stops, each chain a damped spring pulled by how its root accelerates. A loop's chains
// swing as they would after many cycles and meet themselves at the seam; a clip played once
// starts them at rest and lets them settle before its last frame, so clips still join.

#include "tools/motiongen/FrameSet.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

constexpr int kSubsteps = 4;
constexpr double kSettleFrames = 4;

// Where each chain hangs from: the sphere whose acceleration pulls it.
int RootOf(const Rig& rig, const std::string& chain) {
    if (chain == "tail")
        return rig.Role("tail1");
    if (chain == "belly")
        return rig.Role("belly");
    return rig.Role("head"); // ears and cheeks
}

// The spring's stretch over the frames, for root accelerations accel.
std::vector<Vec3> Respond(const Spring& spring, const std::vector<Vec3>& accel, bool loop) {
    const size_t n = accel.size();
    std::vector<Vec3> out(n);
    Vec3 x, v;
    const double dt = 1.0 / kSubsteps;
    auto step = [&](const Vec3& a) {
        for (int i = 0; i < kSubsteps; ++i) {
            Vec3 pull = x * -spring.stiffness - v * spring.damping - a;
            v += pull * dt;
            x += v * dt;
        }
    };
    // A loop repeats frames 0..n-2; several cycles first so it swings as it settles into.
    const size_t cycle = loop ? n - 1 : n;
    for (int warm = 0; loop && warm < 4; ++warm)
        for (size_t f = 0; f < cycle; ++f)
            step(accel[f]);
    for (size_t f = 0; f < cycle; ++f) {
        step(accel[f]);
        out[f] = x;
    }
    if (loop) {
        const Vec3 seam = out[0];
        for (size_t f = 0; f < cycle; ++f)
            out[f] -= seam;
        out[n - 1] = Vec3();
    } else {
        for (size_t f = 0; f < n; ++f)
            out[f] = out[f] * std::min(1.0, static_cast<double>(n - 1 - f) / kSettleFrames);
    }
    return out;
}

} // namespace

void ApplySprings(const Body& body, const ClipBook& book, const Clip& clip,
                  std::vector<Pose>& poses) {
    if (!clip.springs || book.springs.empty() || poses.size() < 3)
        return;
    const Rig& rig = body.GetRig();
    const size_t n = poses.size();
    std::vector<BodyFrame> frames;
    for (const Pose& pose : poses)
        frames.push_back(body.Solve(pose));

    std::vector<std::pair<const Spring*, std::vector<Vec3>>> stretches;
    for (const Spring& spring : book.springs) {
        const int root = RootOf(rig, spring.chain);
        auto at = [&](size_t f) { return frames[f].spheres[static_cast<size_t>(root)].position; };
        std::vector<Vec3> accel(n);
        if (clip.loop) {
            // The loop's frames repeat, moved on by the loop's travel.
            const size_t m = n - 1;
            const Vec3 shift = at(n - 1) - at(0);
            auto wrapped = [&](long f) {
                long k = (f % static_cast<long>(m) + static_cast<long>(m)) % static_cast<long>(m);
                double laps = std::floor(static_cast<double>(f) / static_cast<double>(m));
                return at(static_cast<size_t>(k)) + shift * laps;
            };
            for (size_t f = 0; f < m; ++f) {
                long g = static_cast<long>(f);
                accel[f] = wrapped(g + 1) - wrapped(g) * 2 + wrapped(g - 1);
            }
        } else {
            for (size_t f = 1; f + 1 < n; ++f)
                accel[f] = at(f + 1) - at(f) * 2 + at(f - 1);
        }
        stretches.push_back({&spring, Respond(spring, accel, clip.loop)});
    }

    // The stretch as the chains' channels: a root that drops leaves the chain lifted, one
    // that surges forward leaves it swept back.
    for (size_t f = 0; f < n; ++f) {
        Values& v = poses[f].values;
        for (const auto& [spring, stretch] : stretches) {
            const Vec3 s = stretch[f] * spring->gain;
            if (spring->chain == "ears") {
                v[kEars] += std::clamp(s.z - 0.5 * s.y, -30.0, 30.0);
            } else if (spring->chain == "tail") {
                v[kTail] += std::clamp(-s.y + 0.5 * s.z, -30.0, 30.0);
                v[kCurl] += std::clamp(-0.4 * s.y, -12.0, 12.0);
                v[kTailYaw] += std::clamp(-s.x, -25.0, 25.0);
            } else if (spring->chain == "cheeks") {
                v[kCheeks] += std::clamp(-s.y, -25.0, 25.0);
            } else if (spring->chain == "belly") {
                v[kBelly] += std::clamp(s.y, -3.0, 3.0);
            }
        }
    }
}

} // namespace motion
