/*
 * Does integer geometry in angles of 256 units a turn, multiplying by table values scaled by 256
 * and then dividing by 256. Vectors become table indices through DirectionIndex, while angles
 * handed in by callers pass through TableIndex first. The tables are shared state, filled at load
 * time and again by InitMath. Random picks, angle differences and rectangle clipping complete the
 * set and don't touch the tables.
 */
#include "engine/XMath.h"

#include "platform/Chance.h"
#include "platform/Clock.h"

#include <cmath>

namespace {

constexpr int kTableSize = 257 + 3; // -128..128, then three spare entries
int s_cosTable[kTableSize];
int s_sinTable[kTableSize];

// Both ends are written, so -128 and 128, the same direction, each have an entry. Angle 64 lands
// at index 192 with cosine 0 and sine 256.
void FillTables() {
    for (int a = -128; a <= 128; ++a) {
        double radians = a * PI / 128.0;
        s_cosTable[a + 128] = RoundHalfAway(std::cos(radians) * 256.0);
        s_sinTable[a + 128] = RoundHalfAway(std::sin(radians) * 256.0);
    }
}

// The tables are valid from load time on, so nothing can read them empty.
[[maybe_unused]] const bool s_tablesFilled = (FillTables(), true);

// Measured from the positive x axis towards positive y, unlike the angle ProjectPoint takes: (0,
// 5) gives 64. The result stays within -128..128, so it can index the tables directly.
int DirectionIndex(int dx, int dy) {
    return RoundHalfAway(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 256.0 /
                         TWO_PI);
}

// An angle a table can be indexed with, whatever the caller handed in.
int TableIndex(int angle) {
    // One turn's correction is enough for angles up to a turn out of range; others need the full
    // reduction: 700 becomes 444, then -68.
    int index = ShortestAngle(angle);
    return (index < -128 || index > 128) ? NormalizeAngleFunc(index) : index;
}

} // namespace

const int* theCosTablePtr = s_cosTable + 128;
const int* theSinTablePtr = s_sinTable + 128;

int RoundHalfAway(double value) {
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

unsigned long XGetTicks() {
    platform::Clock& clock = platform::TheClock();
    uint32_t milliseconds = clock.PreciseMilliseconds().value_or(clock.SystemMilliseconds());
    return milliseconds / 17u;
}

void Randomize() {
    XSRand(static_cast<unsigned>(XGetTicks()));
}

void InitMath() {
    Randomize();
    FillTables();
}

// Both ends can come up; an empty or reversed range gives lo.
int rand2(int lo, int hi) {
    return hi - lo <= 0 ? lo : lo + XRand() % (hi - lo + 1);
}

int randNonInclusive2(int lo, int hi) {
    return hi - lo < 2 ? lo : lo + 1 + XRand() % (hi - lo - 1);
}

int PickFrom2(int a, int b) {
    return (XRand() & 1) ? b : a;
}

int PickFrom3(int a, int b, int c) {
    const int choices[] = {a, b, c};
    return choices[XRand() % 3];
}

int PickFrom4(int a, int b, int c, int d) {
    const int choices[] = {a, b, c, d};
    return choices[XRand() & 3];
}

int PickFrom5(int a, int b, int c, int d, int e) {
    const int choices[] = {a, b, c, d, e};
    return choices[XRand() % 5];
}

int PickFrom6(int a, int b, int c, int d, int e, int f) {
    const int choices[] = {a, b, c, d, e, f};
    return choices[XRand() % 6];
}

int MapValue(int from, int to, int percent) {
    return from + (to - from) * percent / 100;
}

// The turn from a forward to b: from 100 to -100 is -200, which wraps to 56.
int DiffAngle(int a, int b) {
    if (b >= a)
        return b - a;
    int d = (b - a) % 256;
    return d < 0 ? d + 256 : d;
}

int MinDiffAngle(int a, int b) {
    int d = DiffAngle(a, b);
    return d <= 128 ? d : d - 256;
}

// Rounding the number of turns up brings any excess into range in one step: -300 needs (427 / 256)
// = 1 turn and becomes -44.
int NormalizeAngleFunc(int a) {
    if (a < -128)
        a += ((-128 - a + 255) / 256) * 256;
    if (a > 128)
        a -= ((a - 128 + 255) / 256) * 256;
    return a;
}

int ShortestAngle(int a) {
    if (a > 128)
        return a - 256;
    if (a < -128)
        return a + 256;
    return a;
}

int ReflectAngle(int a) {
    return a > 0 ? 128 - a : -128 - a;
}

// Folds a direction into steepness, 0 for level and 64 for upright. For (-10, -10) the direction
// -96 becomes 32, the same as for (10, 10).
int Inclination(const XTPoint<int>& from, const XTPoint<int>& to) {
    if (from == to)
        return 0;
    int g = DirectionIndex(to.x - from.x, to.y - from.y);
    if (g < 0)
        g += 128;
    return g < 64 ? g : 128 - g;
}

// The product is taken in 64 bits because distance times 256 can exceed an int.
void ProjectPoint(XTPoint<int>& p, int angle, int32_t distance) {
    int i = TableIndex(angle);
    p.x -= static_cast<int>(static_cast<int64_t>(distance) * theSinTablePtr[i] / 256);
    p.y += static_cast<int>(static_cast<int64_t>(distance) * theCosTablePtr[i] / 256);
}

void NormalizeVector(XTPoint<int>& v, int32_t length) {
    if (v.x == 0 && v.y == 0)
        return;
    int i = DirectionIndex(v.x, v.y);
    v.x = static_cast<int>(static_cast<int64_t>(length) * theCosTablePtr[i] / 256);
    v.y = static_cast<int>(static_cast<int64_t>(length) * theSinTablePtr[i] / 256);
}

// Whatever is cut from r is cut from the same side of partner, so the two keep matching offsets.
// If r misses bounds altogether, its edges come out crossed.
void ClipRects(const XTRect<int>& bounds, XTRect<int>& r, XTRect<int>& partner) {
    if (r.left < bounds.left) {
        partner.left += bounds.left - r.left;
        r.left = bounds.left;
    }
    if (r.top < bounds.top) {
        partner.top += bounds.top - r.top;
        r.top = bounds.top;
    }
    if (r.right > bounds.right) {
        partner.right -= r.right - bounds.right;
        r.right = bounds.right;
    }
    if (r.bottom > bounds.bottom) {
        partner.bottom -= r.bottom - bounds.bottom;
        r.bottom = bounds.bottom;
    }
}
