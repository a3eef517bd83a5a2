/*
 * Samples what the stage drew for each pet and finds where a sphere moved furthest between two
 * neighbouring frames. Take appends a pose to a history kept by pet name, Write prints that
 * history as text, and LargestJumps compares each pose with the one before it. Poses must be taken
 * in rising frame order, since two neighbours in the history are compared only when their frame
 * numbers differ by one.
 */
#include "tools/petsim/PoseTrack.h"

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "pet/PetTypes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

void PoseTrack::Take(int frame, const ScenarioPets& pets) {
    for (const auto& [name, pet] : pets) {
        XGloobs* gloobs = pet->GetGloobs();
        // A pet without gloobs gets no pose for this frame, which leaves a gap that LargestJumps
        // won't compare across.
        if (!gloobs)
            continue;
        PetPose pose;
        pose.frame = frame;
        pose.state = pet->GetCurState();
        pose.action = pet->GetCurAction();
        pose.modelFrame = pet->GetNextBallState().frame;
        const int count = gloobs->GetNumGloobs();
        pose.spheres.reserve(static_cast<size_t>(count));
        const Cordix* model = gloobs->GetMainCordix();
        for (int ball = 0; ball < count; ++ball) {
            pose.spheres.push_back(pet->GetBallPoint(ball));
            // One flag a sphere, so drawn and spheres stay the same length and share an index.
            pose.drawn.push_back(gloobs->GetBallSize(pet->GetNextBallState(), ball) > 0 &&
                                 !(model && model->Look().omitted[ball]));
        }
        itsPoses[name].push_back(std::move(pose));
    }
}

void PoseTrack::Write(std::ostream& out) const {
    // The map orders pets by name, so a pet's whole history comes out before the next pet's.
    for (const auto& [name, poses] : itsPoses)
        for (const PetPose& pose : poses) {
            out << pose.frame << ' ' << name << ' ' << PetStateName(pose.state) << ' '
                << pose.action << ' ' << pose.modelFrame;
            for (size_t s = 0; s < pose.spheres.size(); ++s) {
                if (pose.drawn[s])
                    out << ' ' << pose.spheres[s].x << ' ' << pose.spheres[s].y;
                else
                    out << " - -";
            }
            out << '\n';
        }
}

std::vector<SphereJump> PoseTrack::LargestJumps(const std::string& pet, size_t count) const {
    std::vector<SphereJump> jumps;
    const auto found = itsPoses.find(pet);
    if (found == itsPoses.end())
        return jumps;
    const std::vector<PetPose>& poses = found->second;
    for (size_t i = 1; i < poses.size(); ++i) {
        const PetPose& a = poses[i - 1];
        const PetPose& b = poses[i];
        // A pet missing from a frame (out through the door, say) starts afresh.
        if (b.frame != a.frame + 1 || a.spheres.size() != b.spheres.size())
            continue;
        SphereJump jump;
        for (size_t s = 0; s < a.spheres.size(); ++s) {
            if (!a.drawn[s] || !b.drawn[s])
                continue;
            const double d =
                std::hypot(b.spheres[s].x - a.spheres[s].x, b.spheres[s].y - a.spheres[s].y);
            // Strictly greater, so the lowest index wins a tie, and a pair of frames where nothing
            // moved still gives a jump of 0 on sphere 0.
            if (d > jump.distance) {
                jump.distance = d;
                jump.sphere = static_cast<int>(s);
            }
        }
        jump.pet = pet;
        jump.frame = b.frame;
        jump.from = {a.frame, a.state, a.action, a.modelFrame, {}, {}};
        jump.to = {b.frame, b.state, b.action, b.modelFrame, {}, {}};
        jumps.push_back(std::move(jump));
    }
    // Asking for 10 of 3 jumps keeps 3; without the limit, partial_sort's middle would lie past
    // the end.
    const size_t kept = std::min(count, jumps.size());
    std::partial_sort(
        jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(kept), jumps.end(),
        [](const SphereJump& x, const SphereJump& y) { return x.distance > y.distance; });
    jumps.resize(kept);
    return jumps;
}

std::string DescribeJump(const SphereJump& jump) {
    std::ostringstream out;
    const auto side = [&](const PetPose& pose) {
        out << PetStateName(pose.state) << " action " << pose.action << " frame "
            << pose.modelFrame;
    };
    out << jump.pet << " f" << jump.frame << " sphere " << jump.sphere << " jumps "
        << std::lround(jump.distance) << " (";
    side(jump.from);
    out << " -> ";
    side(jump.to);
    out << ')';
    return out.str();
}
