/*
 * Builds and combines 3x3 rotation matrices that multiply column vectors, so in a product the
 * right-hand factor acts first. Euler angles, axis-angle pairs and a pose's integer turn become
 * such matrices, and FromMatrix reads an axis-angle pair back out. BodyFrame joins several of
 * these steps: it scales FromPose's integers to floats, straightens them with Orthonormalize and
 * multiplies by a matrix from FromEuler. Euler and axis-angle input share one sense of rotation,
 * in which a positive quarter turn about z takes x to -y, and FromMatrix relies on it for its
 * signs.
 */
#include "creature/XRotation.h"

#include "creature/BallFrameFile.h"
#include "creature/BallState.h"
#include "creature/XGloobsData.h"
#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

const XFloatRotation XFloatRotation::theIdentity = [] {
    XFloatRotation r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0f;
    return r;
}();

// 256 stands for 1.0 here, the scale that FromPose writes and BodyFrame divides out.
const XIntRotation XIntRotation::theIdentity = [] {
    XIntRotation r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = 256;
    return r;
}();

XFloatRotation XFloatRotation::operator*(const XFloatRotation& o) const {
    XFloatRotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

XFloatVector XFloatRotation::operator*(const XFloatVector& v) const {
    return XFloatVector(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                        m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

XFloatRotation XFloatRotation::operator*(float factor) const {
    XFloatRotation r = *this;
    for (auto& row : r.m)
        for (float& value : row)
            value *= factor;
    return r;
}

XFloatRotation XFloatRotation::operator+(const XFloatRotation& o) const {
    XFloatRotation r = *this;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] += o.m[i][j];
    return r;
}

XFloatRotation XFloatRotation::operator-(const XFloatRotation& o) const {
    return *this + o * -1.0f;
}

XFloatRotation XFloatRotation::Transpose() const {
    XFloatRotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

// Exact comparison: the smallest rounding difference makes two matrices unequal, and a NaN equals
// nothing.
bool XFloatRotation::operator==(const XFloatRotation& o) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != o.m[i][j])
                return false;
    return true;
}

void XFloatRotation::Orthonormalize(int terms) {
    static constexpr float kTerms[5] = {1.0f, -0.5f, 0.375f, -0.3125f, 0.2734375f};
    XFloatRotation x = Transpose() * *this - theIdentity;
    XFloatRotation sum = theIdentity;
    XFloatRotation power = theIdentity;
    terms = std::min(terms, 5);
    for (int t = 1; t < terms; ++t) {
        power = power * x;
        sum = sum + power * kTerms[t];
    }
    *this = *this * sum;
}

void XFloatRotation::FromEuler(const XEulerAngles& e) {
    static constexpr int kAxes[2][3][3] = {{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}},
                                           {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}}};
    // kAxes has no row for a first axis of 3, so it is taken as 2.
    const int first = std::clamp(e.order & 3, 0, 2);
    const bool odd = (e.order & 4) != 0;
    const bool repeated = (e.order & 8) != 0;
    const bool rotating = (e.order & 16) != 0;
    const int i = kAxes[odd][first][0], j = kAxes[odd][first][1], k = kAxes[odd][first][2];
    float a1 = e.a1, a2 = e.a2, a3 = e.a3;
    // BodyFrame's order 20 is 16 + 4: first axis 0, odd and rotating. That makes i, j, k equal 0,
    // 2, 1, and after the swap and the sign change the angles used are -a3, -a2, -a1.
    if (rotating)
        std::swap(a1, a3);
    if (odd) {
        a1 = -a1;
        a2 = -a2;
        a3 = -a3;
    }
    const float ci = std::cos(a1), cj = std::cos(a2), ch = std::cos(a3);
    const float si = std::sin(a1), sj = std::sin(a2), sh = std::sin(a3);
    const float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    float r[3][3];
    if (repeated) {
        r[i][i] = cj;
        r[i][j] = sj * si;
        r[i][k] = sj * ci;
        r[j][i] = sj * sh;
        r[j][j] = -cj * ss + cc;
        r[j][k] = -cj * cs - sc;
        r[k][i] = -sj * ch;
        r[k][j] = cj * sc + cs;
        r[k][k] = cj * cc - ss;
    } else {
        r[i][i] = cj * ch;
        r[i][j] = sj * sc - cs;
        r[i][k] = sj * cc + ss;
        r[j][i] = cj * sh;
        r[j][j] = sj * ss + cc;
        r[j][k] = sj * cs - sc;
        r[k][i] = -sj;
        r[k][j] = cj * si;
        r[k][k] = cj * ci;
    }
    // The published routine's rows are our columns.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[column][row] = r[row][column];
}

// The axis must already have unit length, as Set and FromMatrix leave it within rounding; it isn't
// normalised here.
void XFloatRotation::FromAxisAngle(const XAxisAngle& a) {
    if (a.angle == 0) {
        *this = theIdentity;
        return;
    }
    const float x = a.axis.x, y = a.axis.y, z = a.axis.z;
    const float s = std::sin(a.angle), c = std::cos(a.angle), t = 1 - c;
    m[0][0] = c + t * x * x;
    m[0][1] = z * s + t * x * y;
    m[0][2] = t * x * z - y * s;
    m[1][0] = t * x * y - z * s;
    m[1][1] = c + t * y * y;
    m[1][2] = x * s + t * y * z;
    m[2][0] = y * s + t * x * z;
    m[2][1] = t * y * z - x * s;
    m[2][2] = c + t * z * z;
}

void XIntRotation::FromPose(const BallState& pose) {
    for (int column = 0; column < 3; ++column) {
        int v[3] = {0, 0, 0};
        v[column] = 256;
        RotateBallPoint(v[0], v[1], v[2], pose.rotation, pose.roll, pose.tilt, pose.afterTilt);
        for (int row = 0; row < 3; ++row)
            m[row][column] = v[row];
    }
}

void XFloatRotation::BodyFrame(const BallState& pose, const XPointRot3_16& root) {
    XIntRotation turn;
    turn.FromPose(pose);
    XFloatRotation f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            f.m[i][j] = static_cast<float>(turn.m[i][j]) * 0.00390625f;
    // The entries are whole 256ths, so the columns are slightly off unit length and right angles
    // until this call.
    f.Orthonormalize(4);
    // 256 units make a full turn, so an angle of 64 is a quarter turn.
    constexpr float kUnit = static_cast<float>(TWO_PI / 256.0);
    XEulerAngles angles{20, -root.angle1 * kUnit, root.angle2 * kUnit, root.angle3 * kUnit};
    XFloatRotation e;
    e.FromEuler(angles);
    *this = f * e;
}

// A tiny axis or angle gives the default, no turn about x, which also keeps the division below
// away from zero.
void XAxisAngle::Set(const XFloatVector& axisVector, float newAngle) {
    float length = axisVector.Length();
    if (length < 0.0001f || std::fabs(newAngle) < 0.0001f) {
        *this = XAxisAngle();
        return;
    }
    axis = axisVector / length;
    angle = newAngle;
}

void XAxisAngle::FromMatrix(const XFloatRotation& r) {
    // A rotation's trace is 1 + 2 cos(angle), so a trace of 1 means 90 degrees. Rounding can push
    // the cosine past 1, where acos would give NaN.
    float c = std::clamp((r.m[0][0] + r.m[1][1] + r.m[2][2] - 1) * 0.5f, -1.0f, 1.0f);
    float a = std::acos(c);
    float s = std::sin(a);
    // The differences below are 2 sin(angle) times the axis, so a sine near zero would leave
    // nothing but noise to divide.
    if (s > 0.0001f) {
        XFloatVector v(r.m[1][2] - r.m[2][1], r.m[2][0] - r.m[0][2], r.m[0][1] - r.m[1][0]);
        v = v / (2 * s);
        // A true rotation yields a unit axis; one shorter than about 0.9999 means the matrix isn't
        // close enough to a rotation.
        if (v.Dot(v) >= 0.9998f) {
            axis = v;
            angle = a;
            return;
        }
    }
    *this = XAxisAngle();
}
