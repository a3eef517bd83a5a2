// Reach targets: a key that puts the mouth or a paw on a point has the channels that move
// it solved before the clip is evaluated, by damped least squares over the body itself.
// The mouth is brought there by the neck, head and chest; a paw by its own channels.

#include "tools/motiongen/FrameSet.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

struct Unknown {
    int channel;
    double stiffness; // how much a change of this channel costs (the posture's look is kept)
};

std::vector<Unknown> UnknownsFor(const std::string& part) {
    if (part == "mouth")
        return {{kNeck, 0.002}, {kHead, 0.002}, {kNeckYaw, 0.004}, {kChest, 40.0}};
    int leg = 0;
    while (leg < kLegs && part != LegName(leg))
        ++leg;
    return {{LegChannel(leg, kPawForward), 0.001},
            {LegChannel(leg, kPawUp), 0.001},
            {LegChannel(leg, kPawOut), 0.001}};
}

int SphereFor(const Rig& rig, const std::string& part) {
    return rig.Role(part == "mouth" ? "mouth" : part + "Paw");
}

// Solves the small system a x = b in place (a is n by n, row by row); false when singular.
bool SolveLinear(std::vector<double>& a, std::vector<double>& b, size_t n) {
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs(a[r * n + c]) > std::abs(a[pivot * n + c]))
                pivot = r;
        if (std::abs(a[pivot * n + c]) < 1e-12)
            return false;
        for (size_t k = 0; k < n; ++k)
            std::swap(a[c * n + k], a[pivot * n + k]);
        std::swap(b[c], b[pivot]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[r * n + c] / a[c * n + c];
            for (size_t k = 0; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (size_t c = 0; c < n; ++c)
        b[c] /= a[c * n + c];
    return true;
}

void SolveKey(const Body& body, const ClipBook& book, Key& key) {
    const Rig& rig = body.GetRig();
    Pose pose;
    pose.values = book.PostureValues(key.posture);
    for (const auto& [channel, value] : key.values)
        pose.values[static_cast<size_t>(channel)] = value;
    std::vector<Unknown> unknowns;
    for (const Reach& reach : key.reaches)
        for (const Unknown& u : UnknownsFor(reach.part))
            unknowns.push_back(u);
    const size_t n = unknowns.size();
    auto residual = [&](const Pose& p) {
        BodyFrame frame = body.Solve(p);
        std::vector<double> r;
        for (const Reach& reach : key.reaches) {
            const Vec3 at = frame.spheres[static_cast<size_t>(SphereFor(rig, reach.part))].position;
            r.push_back(reach.point.x - at.x);
            r.push_back(reach.point.y - at.y);
            r.push_back(reach.point.z - at.z);
        }
        return r;
    };
    for (int iteration = 0; iteration < 40; ++iteration) {
        const std::vector<double> r = residual(pose);
        double error = 0;
        for (double e : r)
            error += e * e;
        if (error < 0.01)
            break;
        // Jacobian by small steps of each unknown.
        std::vector<std::vector<double>> jacobian(n);
        for (size_t u = 0; u < n; ++u) {
            Pose nudged = pose;
            const double h = unknowns[u].channel == kChest ? 1e-3 : 0.05;
            nudged.values[static_cast<size_t>(unknowns[u].channel)] += h;
            const std::vector<double> moved = residual(nudged);
            jacobian[u].resize(r.size());
            for (size_t i = 0; i < r.size(); ++i)
                jacobian[u][i] = (r[i] - moved[i]) / h;
        }
        std::vector<double> a(n * n), b(n);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j)
                for (size_t k = 0; k < r.size(); ++k)
                    a[i * n + j] += jacobian[i][k] * jacobian[j][k];
            a[i * n + i] += unknowns[i].stiffness * (1 + error);
            for (size_t k = 0; k < r.size(); ++k)
                b[i] += jacobian[i][k] * r[k];
        }
        if (!SolveLinear(a, b, n))
            break;
        for (size_t u = 0; u < n; ++u) {
            double& value = pose.values[static_cast<size_t>(unknowns[u].channel)];
            const double limit = unknowns[u].channel == kChest ? 0.1 : 15;
            value += std::clamp(b[u], -limit, limit);
            if (unknowns[u].channel == kChest)
                value = std::clamp(value, 0.2, 1.3);
        }
    }
    for (const Unknown& u : unknowns)
        key.values[u.channel] = pose.values[static_cast<size_t>(u.channel)];
}

} // namespace

void ResolveReaches(const Rig& rig, ClipBook& book) {
    if (book.reachesResolved)
        return;
    Body body(rig);
    for (Clip& clip : book.clips)
        for (Key& key : clip.keys)
            if (!key.reaches.empty())
                SolveKey(body, book, key);
    book.reachesResolved = true;
}

} // namespace motion
