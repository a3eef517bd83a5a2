#pragma once
// Poses a rig: the trunk from its heights and bends, the head, tail and ears by forward
// kinematics down the skeleton, and each leg by a two-bone solve that puts its paw where
// the pose wants it (planted on the floor, or carried with the body).

#include "tools/motiongen/Clips.h"
#include "tools/motiongen/Rig.h"

#include <array>
#include <utility>
#include <vector>

namespace motion {

struct PlacedSphere {
    Vec3 position;
    Mat3 rotation; // turns the sphere's rest axes into the frame's
};

struct BodyFrame {
    std::vector<PlacedSphere> spheres;
    std::vector<std::pair<int, int>> sizeChanges; // sphere, diameter delta
    std::array<bool, kLegs> planted{};            // paw meant to rest on the floor
    double travel = 0;                            // how far the gaits carried the body
};

class Body {
public:
    explicit Body(const Rig& rig);

    BodyFrame Solve(const Pose& pose) const;
    const Rig& GetRig() const { return itsRig; }

private:
    struct Leg {
        int root, mid, low, paw;
    };

    double ChestHeight(double pitch, const Pose& pose, double hipHeight) const;
    void SolveLeg(int leg, const Pose& pose, BodyFrame& frame) const;
    const Vec3& Rest(int sphere) const { return itsRig.spheres[static_cast<size_t>(sphere)].rest; }

    const Rig& itsRig;
    std::vector<int> itsOrder; // parents before children
    std::vector<bool> itsSolvedByLeg;
    std::vector<bool> itsBelowLegJoint; // solved by a leg, or hanging from such a joint
    std::array<Leg, kLegs> itsLegs{};
    int itsButt, itsBelly, itsChest, itsNeck, itsHead, itsJaw, itsTongue1, itsTongue2;
    int itsEarL, itsEarR, itsPlace1, itsPlace2;
    int itsJowlL, itsJowlR; // -1 when the rig names none
    std::array<int, 6> itsTail{};
};

} // namespace motion
