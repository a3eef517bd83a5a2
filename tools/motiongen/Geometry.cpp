#include "tools/motiongen/Geometry.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>

namespace motion {

Mat3 Mat3::operator*(const Mat3& other) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    return r;
}

Vec3 Mat3::operator*(const Vec3& v) const {
    return Vec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

Mat3 Mat3::Transpose() const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

double Degrees(double radians) {
    return radians * 180.0 / PI;
}

double Radians(double degrees) {
    return degrees * PI / 180.0;
}

double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Mat3 PitchUp(double degrees) {
    // Nose (0, 0, -1) toward up (0, -1, 0).
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Mat3 YawLeft(double degrees) {
    // Nose (0, 0, -1) toward the left (1, 0, 0).
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Mat3 RollLeft(double degrees) {
    // Top (0, -1, 0) toward the left (1, 0, 0).
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Mat3 TurnBetween(const Vec3& from, const Vec3& to) {
    double lf = from.Length(), lt = to.Length();
    if (lf < 1e-9 || lt < 1e-9)
        return Mat3();
    Vec3 a = from / lf, b = to / lt;
    Vec3 axis = a.Cross(b);
    double s = axis.Length(), c = a.Dot(b);
    if (s < 1e-9) {
        if (c > 0)
            return Mat3();
        // Opposite directions: half a turn about any axis square to them.
        Vec3 other = std::abs(a.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        axis = a.Cross(other);
        s = 0;
        c = -1;
        axis = axis / axis.Length();
    } else {
        axis = axis / s;
    }
    // Rodrigues: R = cI + s[k]x + (1 - c) k kT.
    double k[3] = {axis.x, axis.y, axis.z};
    double cross[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = (i == j ? c : 0) + s * cross[i][j] + (1 - c) * k[i] * k[j];
    return r;
}

Mat3 FromRecordAngles(double first, double second, double third) {
    // Each step as the format writes it: x' = cos a x + sin a z, z' = cos a z - sin a x
    // (first); x' = cos b x + sin b y, y' = cos b y - sin b x (second); y' = cos c y +
    // sin c z, z' = cos c z - sin c y (third). Angles are 256 a turn.
    auto rad = [](double units) { return units * TWO_PI / 256.0; };
    double ca = std::cos(rad(first)), sa = std::sin(rad(first));
    double cb = std::cos(rad(second)), sb = std::sin(rad(second));
    double cc = std::cos(rad(third)), sc = std::sin(rad(third));
    Mat3 a, b, c;
    a.m[0][0] = ca;
    a.m[0][2] = sa;
    a.m[2][0] = -sa;
    a.m[2][2] = ca;
    b.m[0][0] = cb;
    b.m[0][1] = sb;
    b.m[1][0] = -sb;
    b.m[1][1] = cb;
    c.m[1][1] = cc;
    c.m[1][2] = sc;
    c.m[2][1] = -sc;
    c.m[2][2] = cc;
    return c * (b * a);
}

RecordAngles ToRecordAngles(const Mat3& m) {
    // m = third * second * first: m[0][1] = sin b, m[1][1] = cos c cos b,
    // m[2][1] = -sin c cos b, m[0][0] = cos b cos a, m[0][2] = cos b sin a.
    double b = std::asin(std::clamp(m.m[0][1], -1.0, 1.0));
    double c = std::atan2(-m.m[2][1], m.m[1][1]);
    double a = std::atan2(m.m[0][2], m.m[0][0]);
    auto units = [](double radians) {
        int v = RoundHalfAway(radians * 256.0 / TWO_PI);
        if (v >= 128)
            v -= 256;
        return static_cast<int8_t>(std::clamp(v, -128, 127));
    };
    return {units(a), units(b), units(c)};
}

} // namespace motion
