/*
 * Measures finished frame records against the rig, the clips and the limits, and gathers each
 * breach as a line of text. CheckSet takes the runs in turn: first it tests the frames one by one,
 * then the run as a whole against its successors, its wanted length, its travel and its targets.
 * Positions come from the rounded records, so rounding errors count; the solved bodies supply just
 * the planted paws and the travel. The whole set must be generated beforehand, because joins and
 * meetings read the frames of other runs.
 */
#include "tools/motiongen/FrameCheck.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace motion {

namespace {

// The index must be a real sphere: a negative one, as from a role that was not found, would turn
// into a huge subscript.
Vec3 At(const FrameImage& frame, int sphere) {
    const auto& s = frame.spheres[static_cast<size_t>(sphere)];
    return Vec3(s.x, s.y, s.z);
}

// Both frames need the same number of spheres. On a tie the lower index wins, and which is left
// untouched when no sphere has moved, so callers set it first.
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

// The largest gap once b is moved so that its sphere 0 lies on a's: how far apart the two
// poses look when the program joins one script to the next, keeping sphere 0 in place.
double LargestJoinGap(const FrameImage& a, const FrameImage& b, int* which) {
    // With sphere 0 at x 10 in a and 4 in b the shift is 6, so a sphere at 15 in a and 9 in b has
    // no gap. Sphere 0 itself never counts.
    const Vec3 shift = At(a, 0) - At(b, 0);
    double most = 0;
    for (size_t s = 0; s < a.spheres.size(); ++s) {
        double gap = (At(a, static_cast<int>(s)) - At(b, static_cast<int>(s)) - shift).Length();
        if (gap > most) {
            most = gap;
            *which = static_cast<int>(s);
        }
    }
    return most;
}

// Roles win over sphere names when both match. The caller takes a negative result as unknown.
int SphereNamed(const Rig& rig, const std::string& name) {
    const int byRole = rig.Role(name);
    return byRole >= 0 ? byRole : rig.Find(name);
}

} // namespace

int FrameAlignment(const FrameImage& frame, int butt, int neck) {
    // The vector runs from neck to butt and its height is ignored. A butt 100 units behind the
    // neck gives (0, 100) in x and z, a quarter turn, which is 64.
    Vec3 d = At(frame, butt) - At(frame, neck);
    // Below about 22.4 units of horizontal distance (the square root of 500) the body is too
    // upright or too short to give a direction.
    if ((d.x == 0 && d.z == 0) || d.x * d.x + d.z * d.z < 500)
        return 9999;
    return RoundHalfAway(std::atan2(d.z, d.x) * 256 / TWO_PI);
}

std::vector<std::string> CheckSet(const Rig& rig, const GeneratedSet& set,
                                  const CheckLimits& limits) {
    std::vector<std::string> problems;
    char text[300];
    // The frame number in a report counts from the start of the clip, not of the set. The buffer
    // is shared by all reports, which works because push_back copies it into a string.
    auto report = [&](const ClipRun& run, int frame, const char* format, auto... values) {
        int n = std::snprintf(text, sizeof text, "%s %d: ", run.clip->name.c_str(), frame);
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), format, values...);
        problems.push_back(text);
    };
    int butt = rig.Role("butt"), neck = rig.Role("neck");
    // Kept in leg order, so that the same index serves for the planted flags.
    std::vector<int> paws;
    for (int leg = 0; leg < kLegs; ++leg)
        paws.push_back(rig.Role(std::string(LegName(leg)) + "Paw"));

    for (size_t r = 0; r < set.runs.size(); ++r) {
        const ClipRun& run = set.runs[r];
        const auto frames = set.Frames(run);
        for (size_t f = 0; f < frames.size(); ++f) {
            const FrameImage& frame = frames[f];
            int fi = static_cast<int>(f);
            bool first = f == 0, last = f + 1 == frames.size();
            // A clip of one frame is both first and last and must carry 3; frames in the middle
            // carry neither bit. Higher bits are not looked at.
            if ((frame.flags & 1) != (first ? 1 : 0) || (frame.flags & 2) != (last ? 2 : 0))
                report(run, fi, "run flags %d", frame.flags);
            for (const auto& s : rig.spheres) {
                if (s.parent < 0)
                    continue;
                double length = (At(frame, s.index) - At(frame, s.parent)).Length();
                double rest = rig.BoneLength(s.index);
                // The allowance grows with the bone: at a rest length of 40 and the default slack
                // it is 1.5 + 0.8 = 2.3 units either way.
                if (std::abs(length - rest) > limits.boneSlack + 0.02 * rest)
                    report(run, fi, "bone %s-%s is %.1f long, rest %.1f", s.name.c_str(),
                           rig.spheres[static_cast<size_t>(s.parent)].name.c_str(), length, rest);
            }
            for (const auto& s : rig.spheres) {
                // Y grows downward and the floor is at 0, so the lowest point of a ball is its
                // centre plus its radius, and a positive value lies under the floor.
                double bottom = At(frame, s.index).y + rig.Radius(s.index);
                if (bottom > limits.floorSlack)
                    report(run, fi, "%s sinks %.1f below the floor", s.name.c_str(), bottom);
            }
            for (int leg = 0; leg < kLegs; ++leg) {
                if (!run.bodies[f].planted[static_cast<size_t>(leg)])
                    continue;
                int paw = paws[static_cast<size_t>(leg)];
                double bottom = At(frame, paw).y + rig.Radius(paw);
                // Unlike the test above, this one also catches a paw that hovers. The report flips
                // the sign, so that a positive number means above the floor.
                if (std::abs(bottom) > limits.floorSlack)
                    report(run, fi, "planted %s is %.1f off the floor", LegName(leg), -bottom);
            }
            for (const auto& range : rig.ranges) {
                Vec3 a = At(frame, range.from) - At(frame, range.sphere);
                Vec3 b = At(frame, range.to) - At(frame, range.sphere);
                // The floor of 1e-9 avoids dividing by zero when two spheres coincide; the angle
                // then comes out as 90 degrees. The clamp matters because rounding can push the
                // cosine just past 1, where acos gives NaN, and a NaN would pass both comparisons
                // unreported.
                double cosine = a.Dot(b) / std::max(1e-9, a.Length() * b.Length());
                double angle = Degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
                if (angle < range.least - limits.rangeSlack ||
                    angle > range.most + limits.rangeSlack)
                    report(run, fi, "joint %s at %.0f degrees, range %.0f..%.0f",
                           rig.spheres[static_cast<size_t>(range.sphere)].name.c_str(), angle,
                           range.least, range.most);
            }
            int alignment = FrameAlignment(frame, butt, neck);
            // With the default limits, alignments from 54 to 74 pass. The 9999 is tested by itself
            // so that wide limits cannot let it through.
            if (alignment == 9999 || std::abs(alignment - limits.facing) > limits.facingSlack)
                report(run, fi, "alignment %d, not facing the viewer", alignment);
            if (f > 0) {
                // A limb may move as far again as the whole body does: a gallop or a leap
                // carries the legs with it; a pop moves one part alone.
                int which = 0;
                double gap = LargestGap(frames[f - 1], frame, &which);
                // The butt stands for the whole body. If it moves 30 units, another sphere may
                // move 52 at the default limit before it is reported.
                double body = (At(frames[f - 1], butt) - At(frame, butt)).Length();
                if (gap > limits.stepDistance + body)
                    report(run, fi, "%s jumps %.1f from the frame before",
                           rig.spheres[static_cast<size_t>(which)].name.c_str(), gap);
            }
        }
        const Clip& clip = *run.clip;
        const int last = static_cast<int>(frames.size()) - 1;
        // A copy, so that a loop can be added as its own successor without changing the clip.
        std::vector<std::string> next = clip.next;
        if (clip.loop)
            next.push_back(clip.name);
        for (const auto& name : next) {
            const ClipRun* other = set.FindRun(name);
            int which = 0;
            // The last frame is compared with the first of the successor, so a loop passes when
            // its last frame repeats its opening pose.
            double gap = LargestJoinGap(frames.back(), set.Frames(*other).front(), &which);
            if (gap > limits.joinDistance)
                report(run, last, "ends %.1f away from the start of %s (%s)", gap, name.c_str(),
                       rig.spheres[static_cast<size_t>(which)].name.c_str());
        }
        // A wanted length of zero or less means that the clip asks for none.
        if (clip.wantedLength > 0 && clip.wantedLength != clip.length)
            report(run, last, "has %d frames, %d wanted", clip.length, clip.wantedLength);
        // A loop played again starts where its last but one frame left sphere 0: each cycle
        // that stands on the left hind paw (sphere 0 is its ankle) must carry the body by its
        // travel and bring it back to the same height. A body held in the air is placed by
        // whoever holds it.
        const auto& seam = run.bodies.back().planted;
        if (clip.loop && frames.size() > 2 && seam[2]) {
            const Vec3 moved = At(frames[frames.size() - 2], 0) - At(frames.front(), 0);
            // Forward is toward negative z, so a travel of 60 should show as a moved.z of -60, and
            // the sum tested below is then 0.
            const double travel = run.bodies.back().travel - run.bodies.front().travel;
            if (std::abs(moved.y) > limits.travelSlack ||
                std::abs(moved.z + travel) > limits.travelSlack ||
                std::abs(moved.x) > limits.travelSlack)
                report(run, last,
                       "a cycle moves the body %.1f forward, %.1f up and %.1f to its left, "
                       "not %.1f forward",
                       -moved.z, -moved.y, moved.x, travel);
        }
        for (const auto& meet : clip.meets) {
            const int sphere = SphereNamed(rig, meet.sphere);
            const ClipRun* other = set.FindRun(meet.clip);
            // Tested before any position is read, as an unknown sphere or a frame past the other
            // clip's end would index outside the records.
            if (sphere < 0 || meet.otherFrame >= other->clip->length) {
                report(run, meet.frame, "meets names an unknown sphere or frame");
                continue;
            }
            // No shift is applied here, unlike at a join: both clips must put the sphere at the
            // same coordinates.
            double gap = (At(frames[static_cast<size_t>(meet.frame)], sphere) -
                          At(set.Frames(*other)[static_cast<size_t>(meet.otherFrame)], sphere))
                             .Length();
            if (gap > limits.reachSlack)
                report(run, meet.frame, "%s is %.1f away from %s frame %d", meet.sphere.c_str(),
                       gap, meet.clip.c_str(), meet.otherFrame);
        }
        for (const auto& key : clip.keys) {
            // A key beyond the clip's end has no frame to measure.
            if (key.frame >= clip.length)
                continue;
            for (const auto& reach : key.reaches) {
                // A mirrored clip puts the other side's paw on the mirrored point.
                std::string part = reach.part;
                Vec3 point = reach.point;
                // A target for "fl" at x 12 becomes one for "fr" at x -12. The mouth has no other
                // side, so just its point is flipped.
                if (clip.mirror) {
                    point.x = -point.x;
                    if (part != "mouth")
                        part[1] = part[1] == 'l' ? 'r' : 'l';
                }
                const int sphere = rig.Role(part == "mouth" ? "mouth" : part + "Paw");
                double gap = (At(frames[static_cast<size_t>(key.frame)], sphere) - point).Length();
                if (gap > limits.reachSlack)
                    report(run, key.frame, "the %s misses its target by %.1f", part.c_str(), gap);
            }
        }
    }
    return problems;
}

} // namespace motion
