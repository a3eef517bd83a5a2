#pragma once
// A vector of three coordinates. T is the coordinate type, S the type its scalars and
// lengths are worked out in. Only what the model text needs is here; the 3-D maths of the
// tail simulation adds to it.

#include <cmath>

template <class T, class S = T>
struct XTVector3 {
    T x{};
    T y{};
    T z{};

    XTVector3() = default;
    XTVector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    XTVector3 operator*(S factor) const {
        return XTVector3(static_cast<T>(x * factor), static_cast<T>(y * factor),
                         static_cast<T>(z * factor));
    }
    S Dot(const XTVector3& v) const { return static_cast<S>(x * v.x + y * v.y + z * v.z); }
    S Length() const { return static_cast<S>(std::sqrt(Dot(*this))); }
    bool operator==(const XTVector3&) const = default;
};
