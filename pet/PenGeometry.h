#pragma once
// Small questions the body utilities and queries ask of the pen: which pen area serves as
// the shelf (the adoption centre in adoption mode), and the point and rectangle tests they
// share.

#include "engine/CShlGlobals.h"
#include "engine/XStruct.h"
#include "pet/PetShellState.h"
#include "playpen/PenSprites.h"

#include <cmath>

namespace pen {

// The draw-order bias of a pet drawn behind the shelf (or the adoption centre).
inline constexpr int32_t kBehindPenBias = -25000;

using petshell::InAdoptionMode;

// The shelf, or the adoption centre in adoption mode: where shelved things are and where
// the pet door is.
inline OrboSprite* ShelfOrAdoption() {
    if (InAdoptionMode())
        return g_AdoptSprite;
    return g_ShelfSprite;
}

inline PetDoorHolder* PetDoor() {
    if (InAdoptionMode())
        return g_AdoptSprite;
    return g_ShelfSprite;
}

// The distance of two points to the nearest integer.
inline int RoundedDistance(XTPoint<int> a, XTPoint<int> b) {
    const double d = std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    return static_cast<int>(std::floor(d + 0.5));
}

// Left and top edges inside, right and bottom outside.
inline bool Contains(const XTRect<int>& r, XTPoint<int> p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The two rectangles share an area larger than nothing.
inline bool Overlap(const XTRect<int>& a, const XTRect<int>& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace pen
