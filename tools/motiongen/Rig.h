#pragma once
// A species' skeleton as the motion generator reads it: every sphere of the frame records
// with its parent, its place in the rest pose (standing, facing the viewer), its base
// diameter, the body part it is shaded as, and the role the generator drives it by. The
// text format is described at the top of content/motion/dog.rig.

#include "tools/motiongen/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace motion {

struct RigSphere {
    int index = -1;
    std::string name;
    int parent = -1; // -1: the root, or a placement sphere the generator puts itself
    Vec3 rest;
    int diameter = 0;
    std::string part;
    std::string role; // empty: follows its parent rigidly
};

// The inner angle at sphere between the bones to from and to, in degrees.
struct JointRange {
    int sphere = -1;
    int from = -1;
    int to = -1;
    double least = 0;
    double most = 180;
};

struct Rig {
    std::string species;
    std::vector<RigSphere> spheres; // by index
    std::vector<JointRange> ranges;

    // The sphere that plays role, or -1.
    int Role(std::string_view role) const;
    // The sphere of that name, or -1.
    int Find(std::string_view name) const;
    double Radius(int sphere) const { return spheres[static_cast<size_t>(sphere)].diameter / 2.0; }
    // Distance from a sphere to its parent in the rest pose.
    double BoneLength(int sphere) const;
};

// The roles every rig must give (legs as fl, fr, hl, hr with Root, Mid, Low and Paw).
const std::vector<std::string>& RequiredRoles();

// Reads a rig; bad text raises error 9 naming the file and the line.
Rig ParseRig(std::string_view text, const std::string& path);
Rig LoadRig(const std::string& path);

// The whole of a text file, or error 6 naming it.
std::string ReadTextFile(const std::string& path);

} // namespace motion
