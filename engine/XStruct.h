/*
 * Points and rectangles that start at zero and measure size as right minus left and bottom minus
 * top, so the right and bottom edges lie outside the area.
 */
#pragma once
// Plain value types shared by every interface.

using vlbool = bool;

template <class T>
struct XTPoint {
    T x{};
    T y{};

    XTPoint() = default;
    XTPoint(T xValue, T yValue) : x(xValue), y(yValue) {}

    XTPoint operator-(const XTPoint& q) const { return XTPoint(x - q.x, y - q.y); }
    bool operator==(const XTPoint&) const = default;
};

template <class T>
struct XTRect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    XTRect() = default;
    XTRect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    XTRect& Offset(const XTPoint<T>& p) {
        left += p.x;
        right += p.x;
        top += p.y;
        bottom += p.y;
        return *this;
    }

    // Widens to take in r; an empty r still counts with its corners.
    XTRect& Union(const XTRect& r) {
        // A default rectangle is not neutral here: (0, 0, 0, 0) joined with (10, 10, 20, 20) gives
        // (0, 0, 20, 20), so start from a real rectangle.
        if (r.left < left)
            left = r.left;
        if (r.top < top)
            top = r.top;
        if (r.right > right)
            right = r.right;
        if (r.bottom > bottom)
            bottom = r.bottom;
        return *this;
    }

    // With int, halves are cut towards zero: edges 0 and 5 give 2.
    XTPoint<T> Center() const { return XTPoint<T>((left + right) / 2, (top + bottom) / 2); }
    T Width() const { return right - left; }
    T Height() const { return bottom - top; }
    bool operator==(const XTRect&) const = default;
};
