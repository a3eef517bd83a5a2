#pragma once
// The 3-D rotations of the tail simulation: float 3x3 matrices (row by row, m x v), their
// integer counterpart built from a pose, axis-angle pairs and Euler angles.

#include "creature/XTVector3.h"

struct BallState;
struct XPointRot3_16;

using XFloatVector = XTVector3<float, float>;

struct XEulerAngles {
    int order = 0; // bits 0-1 first axis, bit 2 odd parity, bit 3 repeated, bit 4 rotating
    float a1 = 0;
    float a2 = 0;
    float a3 = 0;
};

struct XAxisAngle;

struct XFloatRotation {
    float m[3][3] = {};

    static const XFloatRotation theIdentity;

    XFloatRotation operator*(const XFloatRotation& other) const;
    XFloatVector operator*(const XFloatVector& v) const;
    XFloatRotation operator*(float factor) const;
    XFloatRotation operator+(const XFloatRotation& other) const;
    XFloatRotation operator-(const XFloatRotation& other) const;
    XFloatRotation Transpose() const;
    // Pulls a nearly orthonormal matrix back with the first terms of (MᵀM)^-1/2 (at most 5).
    void Orthonormalize(int terms);
    void FromEuler(const XEulerAngles& angles);
    void FromAxisAngle(const XAxisAngle& axisAngle);
    // The orientation of a pose's root sphere: the pose's turn times the sphere's angles.
    void BodyFrame(const BallState& pose, const XPointRot3_16& root);
    bool operator==(const XFloatRotation& other) const;
};

struct XIntRotation {
    int m[3][3] = {};

    static const XIntRotation theIdentity;
    // Columns: the unit axes (256 long) turned by the pose's rotation, roll, tilt and
    // after-tilt.
    void FromPose(const BallState& pose);
};

struct XAxisAngle {
    XFloatVector axis{1, 0, 0};
    float angle = 0;

    void Set(const XFloatVector& axisVector, float newAngle);
    void FromMatrix(const XFloatRotation& m);
};
