#pragma once
// A vector of three coordinates. T is the coordinate type, S the type its scalars and
// lengths are worked out in.

#include <cmath>

template <class T, class S = T>
struct XTVector3 {
    // Below this length a vector has no usable direction.
    static constexpr float kTiny = 5.9604645e-6f;

    T x{};
    T y{};
    T z{};

    XTVector3() = default;
    XTVector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    XTVector3 operator*(S factor) const {
        return XTVector3(static_cast<T>(x * factor), static_cast<T>(y * factor),
                         static_cast<T>(z * factor));
    }
    XTVector3 operator/(S divisor) const {
        return XTVector3(static_cast<T>(x / divisor), static_cast<T>(y / divisor),
                         static_cast<T>(z / divisor));
    }
    XTVector3 operator+(const XTVector3& v) const { return XTVector3(x + v.x, y + v.y, z + v.z); }
    XTVector3 operator-(const XTVector3& v) const { return XTVector3(x - v.x, y - v.y, z - v.z); }
    XTVector3& operator+=(const XTVector3& v) { return *this = *this + v; }
    XTVector3& operator-=(const XTVector3& v) { return *this = *this - v; }
    S Dot(const XTVector3& v) const { return static_cast<S>(x * v.x + y * v.y + z * v.z); }
    S Length() const { return static_cast<S>(std::sqrt(Dot(*this))); }
    XTVector3 Cross(const XTVector3& b) const {
        return XTVector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    // Rescales to length; a vector too short to have a direction becomes fallback and the
    // call answers false.
    bool Rescale(S length, const XTVector3& fallback) {
        S current = Length();
        if (current < static_cast<S>(kTiny)) {
            *this = fallback;
            return false;
        }
        *this = *this * (length / current);
        return true;
    }
    bool operator==(const XTVector3&) const = default;
};
