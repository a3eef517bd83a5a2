#include "tools/motiongen/FrameCheck.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace motion {

namespace {

Vec3 At(const FrameImage& frame, int sphere) {
    const auto& s = frame.spheres[static_cast<size_t>(sphere)];
    return Vec3(s.x, s.y, s.z);
}

double LargestGap(const FrameImage& a, const FrameImage& b, int* which) {
    double most = 0;
    for (size_t s = 0; s < a.spheres.size(); ++s) {
        double gap = (At(a, static_cast<int>(s)) - At(b, static_cast<int>(s))).Length();
        if (gap > most) {
            most = gap;
            *which = static_cast<int>(s);
        }
    }
    return most;
}

} // namespace

int FrameAlignment(const FrameImage& frame, int butt, int neck) {
    Vec3 d = At(frame, butt) - At(frame, neck);
    if ((d.x == 0 && d.z == 0) || d.x * d.x + d.z * d.z < 500)
        return 9999;
    return RoundHalfAway(std::atan2(d.z, d.x) * 256 / TWO_PI);
}

std::vector<std::string> CheckSet(const Rig& rig, const GeneratedSet& set,
                                  const CheckLimits& limits) {
    std::vector<std::string> problems;
    char text[300];
    auto report = [&](const ClipRun& run, int frame, const char* format, auto... values) {
        int n = std::snprintf(text, sizeof text, "%s %d: ", run.clip->name.c_str(), frame);
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), format, values...);
        problems.push_back(text);
    };
    int butt = rig.Role("butt"), neck = rig.Role("neck");
    std::vector<int> paws;
    for (int leg = 0; leg < kLegs; ++leg)
        paws.push_back(rig.Role(std::string(LegName(leg)) + "Paw"));

    for (size_t r = 0; r < set.runs.size(); ++r) {
        const ClipRun& run = set.runs[r];
        const auto& frames = set.image.groups[r];
        for (size_t f = 0; f < frames.size(); ++f) {
            const FrameImage& frame = frames[f];
            int fi = static_cast<int>(f);
            bool first = f == 0, last = f + 1 == frames.size();
            if ((frame.flags & 1) != (first ? 1 : 0) || (frame.flags & 2) != (last ? 2 : 0))
                report(run, fi, "run flags %d", frame.flags);
            for (const auto& s : rig.spheres) {
                if (s.parent < 0)
                    continue;
                double length = (At(frame, s.index) - At(frame, s.parent)).Length();
                double rest = rig.BoneLength(s.index);
                if (std::abs(length - rest) > limits.boneSlack + 0.02 * rest)
                    report(run, fi, "bone %s-%s is %.1f long, rest %.1f", s.name.c_str(),
                           rig.spheres[static_cast<size_t>(s.parent)].name.c_str(), length, rest);
            }
            for (const auto& s : rig.spheres) {
                double bottom = At(frame, s.index).y + rig.Radius(s.index);
                if (bottom > limits.floorSlack)
                    report(run, fi, "%s sinks %.1f below the floor", s.name.c_str(), bottom);
            }
            for (int leg = 0; leg < kLegs; ++leg) {
                if (!run.bodies[f].planted[static_cast<size_t>(leg)])
                    continue;
                int paw = paws[static_cast<size_t>(leg)];
                double bottom = At(frame, paw).y + rig.Radius(paw);
                if (std::abs(bottom) > limits.floorSlack)
                    report(run, fi, "planted %s is %.1f off the floor", LegName(leg), -bottom);
            }
            for (const auto& range : rig.ranges) {
                Vec3 a = At(frame, range.from) - At(frame, range.sphere);
                Vec3 b = At(frame, range.to) - At(frame, range.sphere);
                double cosine = a.Dot(b) / std::max(1e-9, a.Length() * b.Length());
                double angle = Degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
                if (angle < range.least - limits.rangeSlack ||
                    angle > range.most + limits.rangeSlack)
                    report(run, fi, "joint %s at %.0f degrees, range %.0f..%.0f",
                           rig.spheres[static_cast<size_t>(range.sphere)].name.c_str(), angle,
                           range.least, range.most);
            }
            int alignment = FrameAlignment(frame, butt, neck);
            if (alignment == 9999 || std::abs(alignment - limits.facing) > limits.facingSlack)
                report(run, fi, "alignment %d, not facing the viewer", alignment);
            if (f > 0) {
                int which = 0;
                double gap = LargestGap(frames[f - 1], frame, &which);
                if (gap > limits.stepDistance)
                    report(run, fi, "%s jumps %.1f from the frame before",
                           rig.spheres[static_cast<size_t>(which)].name.c_str(), gap);
            }
        }
        std::vector<std::string> next = run.clip->next;
        if (run.clip->loop)
            next.push_back(run.clip->name);
        for (const auto& name : next) {
            for (size_t o = 0; o < set.runs.size(); ++o) {
                if (set.runs[o].clip->name != name)
                    continue;
                int which = 0;
                double gap = LargestGap(frames.back(), set.image.groups[o].front(), &which);
                if (gap > limits.joinDistance)
                    report(run, static_cast<int>(frames.size()) - 1,
                           "ends %.1f away from the start of %s (%s)", gap, name.c_str(),
                           rig.spheres[static_cast<size_t>(which)].name.c_str());
            }
        }
    }
    return problems;
}

} // namespace motion
