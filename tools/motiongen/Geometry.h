#pragma once
// Double-precision vectors and rotation matrices for posing, and the conversion of a
// rotation into the three angles of a frame record (first about the vertical axis, then in
// the x-y plane, then in the y-z plane, 256 units a turn).

#include "creature/XTVector3.h"

#include <cstdint>

namespace motion {

using Vec3 = XTVector3<double, double>;

// A rotation, row by row; m * v turns a vector of the rotated frame into its parent's.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Mat3 operator*(const Mat3& other) const;
    Vec3 operator*(const Vec3& v) const;
    Mat3 Transpose() const;
};

// Turns in the model's axes (x right, y down, z away from the viewer; the pet faces -z).
// Degrees; each names the way a positive angle moves the pet's nose.
Mat3 PitchUp(double degrees);  // nose up, about the x axis
Mat3 YawLeft(double degrees);  // nose to the pet's left (+x)
Mat3 RollLeft(double degrees); // top of the head toward the pet's left
// The smallest turn that carries direction from onto direction to.
Mat3 TurnBetween(const Vec3& from, const Vec3& to);

// The record angles (first, second, third) whose three steps, applied in that order as the
// frame format defines them, give the rotation m.
struct RecordAngles {
    int8_t first = 0;
    int8_t second = 0;
    int8_t third = 0;
};
RecordAngles ToRecordAngles(const Mat3& m);
// The rotation that the record's three steps make, exactly as the format defines them.
Mat3 FromRecordAngles(double first, double second, double third);

double Degrees(double radians);
double Radians(double degrees);
// 0 at t <= 0, 1 at t >= 1, easing in and out between.
double Smooth(double t);

} // namespace motion
