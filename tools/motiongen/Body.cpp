#include "tools/motiongen/Body.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
    return a + (b - a) * t;
}

} // namespace

Body::Body(const Rig& rig) : itsRig(rig) {
    for (int leg = 0; leg < kLegs; ++leg) {
        std::string name = LegName(leg);
        itsLegs[static_cast<size_t>(leg)] = {rig.Role(name + "Root"), rig.Role(name + "Mid"),
                                             rig.Role(name + "Low"), rig.Role(name + "Paw")};
    }
    itsButt = rig.Role("butt");
    itsBelly = rig.Role("belly");
    itsChest = rig.Role("chest");
    itsNeck = rig.Role("neck");
    itsHead = rig.Role("head");
    itsJaw = rig.Role("jaw");
    itsTongue1 = rig.Role("tongue1");
    itsTongue2 = rig.Role("tongue2");
    itsEarL = rig.Role("earL");
    itsEarR = rig.Role("earR");
    itsPlace1 = rig.Role("place1");
    itsPlace2 = rig.Role("place2");
    itsJowlL = rig.Role("jowlL");
    itsJowlR = rig.Role("jowlR");
    for (int i = 0; i < 6; ++i)
        itsTail[static_cast<size_t>(i)] = rig.Role("tail" + std::to_string(i + 1));
    // Order by depth below the root so that every parent is placed first.
    std::vector<std::pair<int, int>> depths;
    for (const auto& s : rig.spheres) {
        int depth = 0;
        for (int at = s.parent; at >= 0; at = rig.spheres[static_cast<size_t>(at)].parent)
            ++depth;
        depths.push_back({depth, s.index});
    }
    std::sort(depths.begin(), depths.end());
    for (const auto& d : depths)
        itsOrder.push_back(d.second);
    // The two-bone solve places the middle, low and paw joints of each leg; whatever hangs
    // below them is placed after it.
    itsSolvedByLeg.assign(rig.spheres.size(), false);
    for (const Leg& leg : itsLegs)
        for (int s : {leg.mid, leg.low, leg.paw})
            itsSolvedByLeg[static_cast<size_t>(s)] = true;
    itsBelowLegJoint.assign(rig.spheres.size(), false);
    for (const auto& s : rig.spheres)
        for (int at = s.index; at >= 0; at = rig.spheres[static_cast<size_t>(at)].parent)
            if (itsSolvedByLeg[static_cast<size_t>(at)])
                itsBelowLegJoint[static_cast<size_t>(s.index)] = true;
}

double Body::ChestHeight(double pitch, const Pose& pose, double hipHeight) const {
    const Values& v = pose.values;
    Mat3 trunk = RollLeft(v[kRoll]) * PitchUp(pitch);
    Mat3 butt = trunk * YawLeft(v[kBend] / 2) * PitchUp(v[kArch] / 2);
    Mat3 belly = butt * YawLeft(v[kBend] / 2) * PitchUp(-v[kArch]);
    Vec3 chest =
        butt * (Rest(itsBelly) - Rest(itsButt)) + belly * (Rest(itsChest) - Rest(itsBelly));
    return hipHeight - chest.y;
}

BodyFrame Body::Solve(const Pose& pose) const {
    const Values& v = pose.values;
    BodyFrame frame;
    frame.travel = pose.travel;
    frame.spheres.resize(itsRig.spheres.size());
    auto at = [&frame](int sphere) -> PlacedSphere& {
        return frame.spheres[static_cast<size_t>(sphere)];
    };

    // Trunk pitch: the angle that brings the chest to its height, by bisection (the chest
    // rises as the trunk turns nose up).
    double hipHeight = -Rest(itsButt).y * v[kHip];
    double chestHeight = -Rest(itsChest).y * v[kChest];
    double low = -85, high = 85;
    for (int i = 0; i < 60; ++i) {
        double mid = (low + high) / 2;
        if (ChestHeight(mid, pose, hipHeight) < chestHeight)
            low = mid;
        else
            high = mid;
    }
    double trunkPitch = (low + high) / 2;

    Mat3 trunk = RollLeft(v[kRoll]) * PitchUp(trunkPitch);
    Mat3 buttLocal = YawLeft(v[kBend] / 2) * PitchUp(v[kArch] / 2);
    Vec3 buttAt(Rest(itsButt).x + v[kSide], -hipHeight, Rest(itsButt).z - v[kForward]);

    // Local turns of the driven joints; every other sphere keeps its rest turn. The tail
    // points backward, so its turns to the left and up are the nose's turns reversed.
    std::vector<Mat3> local(itsRig.spheres.size());
    local[static_cast<size_t>(itsBelly)] = YawLeft(v[kBend] / 2) * PitchUp(-v[kArch]);
    local[static_cast<size_t>(itsNeck)] = YawLeft(v[kNeckYaw]) * PitchUp(v[kNeck]);
    local[static_cast<size_t>(itsHead)] =
        YawLeft(v[kHeadYaw]) * PitchUp(v[kHead]) * RollLeft(v[kHeadRoll]);
    local[static_cast<size_t>(itsJaw)] = PitchUp(-v[kJaw]);
    local[static_cast<size_t>(itsTongue1)] = PitchUp(-40 * v[kTongue]);
    local[static_cast<size_t>(itsEarL)] = PitchUp(v[kEars] + v[kEarL]);
    local[static_cast<size_t>(itsEarR)] = PitchUp(v[kEars] + v[kEarR]);
    // Jowls swing up and out about the snout; their whiskers go with them.
    std::vector<Mat3> swing(itsRig.spheres.size());
    if (itsJowlL >= 0)
        swing[static_cast<size_t>(itsJowlL)] = RollLeft(-v[kCheeks]);
    if (itsJowlR >= 0)
        swing[static_cast<size_t>(itsJowlR)] = RollLeft(v[kCheeks]);
    for (int jowl : {itsJowlL, itsJowlR})
        if (jowl >= 0)
            local[static_cast<size_t>(jowl)] = swing[static_cast<size_t>(jowl)];
    local[static_cast<size_t>(itsTail[0])] = YawLeft(-v[kTailYaw]) * PitchUp(-v[kTail]);
    for (size_t i = 1; i < itsTail.size(); ++i)
        local[static_cast<size_t>(itsTail[i])] = YawLeft(-v[kTailWave]) * PitchUp(-v[kCurl]);

    at(itsButt) = {buttAt, trunk * buttLocal};
    for (int s : itsOrder) {
        const RigSphere& sphere = itsRig.spheres[static_cast<size_t>(s)];
        if (sphere.parent < 0 || itsBelowLegJoint[static_cast<size_t>(s)])
            continue;
        const PlacedSphere& parent = at(sphere.parent);
        at(s) = {parent.position + parent.rotation * swing[static_cast<size_t>(s)] *
                                       (sphere.rest - Rest(sphere.parent)),
                 parent.rotation * local[static_cast<size_t>(s)]};
    }

    // The whole body turns about the middle of the trunk and lifts; the legs are solved
    // after, so that planted paws stay on the floor.
    Vec3 middle = (at(itsButt).position + at(itsChest).position) * 0.5;
    Mat3 turn = YawLeft(v[kYaw]) * PitchUp(v[kPitch]);
    Vec3 lift(0, -v[kLift], 0);
    for (int s : itsOrder) {
        const RigSphere& sphere = itsRig.spheres[static_cast<size_t>(s)];
        if (itsBelowLegJoint[static_cast<size_t>(s)] || (sphere.parent < 0 && s != itsButt))
            continue;
        at(s).position = middle + turn * (at(s).position - middle) + lift;
        at(s).rotation = turn * at(s).rotation;
    }

    for (int leg = 0; leg < kLegs; ++leg)
        SolveLeg(leg, pose, frame);
    // Spheres hanging from the solved leg joints (fingers, toes, knuckles).
    for (int s : itsOrder) {
        const RigSphere& sphere = itsRig.spheres[static_cast<size_t>(s)];
        if (!itsBelowLegJoint[static_cast<size_t>(s)] || itsSolvedByLeg[static_cast<size_t>(s)])
            continue;
        const PlacedSphere& parent = at(sphere.parent);
        at(s) = {parent.position + parent.rotation * (sphere.rest - Rest(sphere.parent)),
                 parent.rotation * local[static_cast<size_t>(s)]};
    }

    // A body that stands on no paw (rolled over, lying on its side, held) rests on the floor
    // instead of sinking into it: it is lifted until its lowest sphere touches the floor.
    bool standing = false;
    for (int leg = 0; leg < kLegs; ++leg)
        standing = standing || frame.planted[static_cast<size_t>(leg)];
    if (!standing) {
        double sunk = 0;
        for (const auto& s : itsRig.spheres)
            if (s.parent >= 0 || s.index == itsButt)
                sunk = std::max(sunk, at(s.index).position.y + itsRig.Radius(s.index));
        for (auto& placed : frame.spheres)
            placed.position.y -= sunk;
    }

    // Placement spheres: between the forepaws, and a stretch ahead of it along the body.
    const Vec3& pawL = at(itsLegs[0].paw).position;
    const Vec3& pawR = at(itsLegs[1].paw).position;
    Vec3 between = (pawL + pawR) * 0.5;
    Vec3 ahead = at(itsChest).position - at(itsButt).position;
    ahead.y = 0;
    ahead.Rescale(1, Vec3(0, 0, -1));
    double reach = Rest(itsPlace2).z - Rest(itsPlace1).z;
    Mat3 heading = YawLeft(Degrees(std::atan2(ahead.x, -ahead.z)));
    const Vec3 hold = between + heading * Vec3(v[kHoldSide], -v[kHoldUp], -v[kHoldForward]);
    at(itsPlace2) = {hold, heading};
    at(itsPlace1) = {hold + ahead * reach, heading};

    auto change = [&frame](int sphere, double delta) {
        int d = static_cast<int>(std::lround(delta));
        if (d != 0)
            frame.sizeChanges.push_back({sphere, d});
    };
    change(itsBelly, 3 * v[kBreath] + v[kBelly]);
    change(itsChest, 2 * v[kBreath]);
    change(itsTongue1, 3 * v[kTongue]);
    change(itsTongue2, 4 * v[kTongue]);
    std::sort(frame.sizeChanges.begin(), frame.sizeChanges.end());
    return frame;
}

void Body::SolveLeg(int legIndex, const Pose& pose, BodyFrame& frame) const {
    const Values& v = pose.values;
    const Leg& leg = itsLegs[static_cast<size_t>(legIndex)];
    auto at = [&frame](int sphere) -> PlacedSphere& {
        return frame.spheres[static_cast<size_t>(sphere)];
    };
    const PlacedSphere& root = at(leg.root);
    const Mat3& carrier = at(itsRig.spheres[static_cast<size_t>(leg.root)].parent).rotation;
    double outward = IsLeftLeg(legIndex) ? 1 : -1;
    double forward = v[static_cast<size_t>(LegChannel(legIndex, kPawForward))];
    double up = v[static_cast<size_t>(LegChannel(legIndex, kPawUp))];
    double out = v[static_cast<size_t>(LegChannel(legIndex, kPawOut))];
    double heel = v[static_cast<size_t>(LegChannel(legIndex, kPawHeel))];
    const Vec3& step = pose.step[static_cast<size_t>(legIndex)];
    double free = std::clamp(v[kFree], 0.0, 1.0);

    // Where the paw goes: on the floor below its rest place, or carried by the body.
    Vec3 rest = Rest(leg.paw);
    Vec3 tangent(-rest.z, 0, rest.x);
    tangent.Rescale(1, Vec3(0, 0, 0));
    Vec3 offset(out * outward, -(up + step.y), -(forward + step.z));
    offset += tangent * step.x;
    Vec3 planted = rest + offset;
    // A carried paw goes with the body, so the body's travel is not added to it again.
    Vec3 carried =
        root.position + carrier * (rest - Rest(leg.root) + offset + Vec3(0, 0, pose.travel));
    Vec3 pawTarget = Lerp(planted, carried, free);
    // Paws lie flat on the floor and tip their toes down as they lift; the heel may be laid
    // down behind the paw (sitting, lying).
    // A carried paw turns with the body that carries it (rolled, pitched), so its wrist or
    // ankle keeps the angle the heel gives it.
    double swingTip = 1.6 * step.y;
    Mat3 floorTurn = PitchUp(-swingTip + heel);
    Mat3 carriedTurn = carrier * PitchUp(heel);
    Vec3 heelFloor = floorTurn * (Rest(leg.low) - rest);
    Vec3 heelCarried = carriedTurn * (Rest(leg.low) - rest);
    Vec3 heelOffset = Lerp(heelFloor, heelCarried, free);
    heelOffset.Rescale((Rest(leg.low) - rest).Length(), heelFloor);
    Mat3 pawTurn = free < 0.5 ? PitchUp(-swingTip) : carrier;
    Vec3 lowTarget = pawTarget + heelOffset;

    // Two bones from the root to the low joint; the middle joint bends backward on the
    // forelegs (elbow) and forward on the hind legs (knee).
    double a = (Rest(leg.mid) - Rest(leg.root)).Length();
    double b = (Rest(leg.low) - Rest(leg.mid)).Length();
    Vec3 toTarget = lowTarget - root.position;
    double d = toTarget.Length();
    Vec3 dir = toTarget;
    dir.Rescale(1, Vec3(0, 1, 0));
    d = std::clamp(d, std::abs(a - b) + 1e-3, a + b - 1e-3);
    // Leaning the pole toward the floor keeps the bend on its side when a paw is raised
    // or reaches far forward.
    Vec3 pole = carrier * Vec3(0, 0.4, IsFrontLeg(legIndex) ? 1 : -1);
    pole = pole - dir * pole.Dot(dir);
    pole.Rescale(1, Vec3(0, 0, 1));
    double x = (a * a - b * b + d * d) / (2 * d);
    double h = std::sqrt(std::max(0.0, a * a - x * x));
    Vec3 mid = root.position + dir * x + pole * h;
    Vec3 low = root.position + dir * d;
    Vec3 paw = low - heelOffset;

    Mat3 rootTurn =
        TurnBetween(carrier * (Rest(leg.mid) - Rest(leg.root)), mid - root.position) * carrier;
    Mat3 midTurn = TurnBetween(rootTurn * (Rest(leg.low) - Rest(leg.mid)), low - mid) * rootTurn;
    Mat3 lowTurn = TurnBetween(midTurn * (rest - Rest(leg.low)), paw - low) * midTurn;
    at(leg.root).rotation = rootTurn;
    at(leg.mid) = {mid, midTurn};
    at(leg.low) = {low, lowTurn};
    at(leg.paw) = {paw, pawTurn};
    frame.planted[static_cast<size_t>(legIndex)] = free < 1e-6 && up + step.y < 1e-6;
}

} // namespace motion
