/*
 * Reshapes the spheres of a recorded cat or dog frame in place by shifting groups of spheres,
 * stretching leg chains and scaling spheres about a centre. Small integer vector helpers do the
 * sums. ModifyRawFrame takes its amounts from the model and DoSpeciesSpecificMods from a pose, but
 * both run the same routines in the same order: body, legs, face, head, ears, feet. That order
 * counts, because a later step measures from spheres an earlier one has moved. Other species keep
 * their spheres as they are.
 */
#include "creature/BodyModifications.h"

#include "creature/Cordix.h"

#include <cmath>
#include <initializer_list>

namespace SpeciesMods {
namespace {

// Working vector in full ints: products such as n * v.x can outgrow the 16-bit fields of a sphere,
// so Get widens the coordinates and Put narrows them again.
struct V {
    int x, y, z;
};

V Get(const XPointRot3_16& p) {
    return {p.x, p.y, p.z};
}
void Put(XPointRot3_16& p, V v) {
    p.x = static_cast<int16_t>(v.x);
    p.y = static_cast<int16_t>(v.y);
    p.z = static_cast<int16_t>(v.z);
}
V Sub(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V Add(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V Half(V a) {
    return {a.x / 2, a.y / 2, a.z / 2};
}
V Mid(V a, V b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}
int Length(V v) {
    return static_cast<int>(std::sqrt(static_cast<double>(v.x) * v.x +
                                      static_cast<double>(v.y) * v.y +
                                      static_cast<double>(v.z) * v.z));
}

// About n long, from sphere f towards sphere t.
V Push(const XPointRot3_16* s, int n, int f, int t) {
    // v points from t back to f, hence the minus signs in the result. With f at 0, t at 50 on x
    // and n = 10, v.x is -50, l is 50 and the push is +10 on x. A negative n pushes the other way,
    // and two spheres on one spot give no push.
    V v = Sub(Get(s[f]), Get(s[t]));
    int l = Length(v);
    if (l == 0)
        return {0, 0, 0};
    return {-(n * v.x / l), -(n * v.y / l), -(n * v.z / l)};
}

void AddTo(XPointRot3_16* s, V d, std::initializer_list<int> balls) {
    for (int b : balls)
        Put(s[b], Add(Get(s[b]), d));
}

V Resized(V v, int add) {
    int l = Length(v);
    if (l == 0)
        return v; // a segment without length has no direction to grow in
    // A vector 40 long with add = 10 becomes 50 long: a component of 24 turns into 24 * 50 / 40 =
    // 30. Multiplying first keeps the ratio from being lost to integer division.
    int n = l + add;
    return {v.x * n / l, v.y * n / l, v.z * n / l};
}

// Lengthens three joined segments outwards from sphere r, which stays put. They are measured
// before the first Put, because each joint is then rebuilt on the moved one before it. The first
// grows by a fifth of n and the others by n: n = 10 adds 2, 10 and 10, while n = 4 leaves the
// first unchanged.
void LengthenChain(XPointRot3_16* s, int r, int j1, int j2, int j3, int n) {
    V s1 = Sub(Get(s[j1]), Get(s[r]));
    V s2 = Sub(Get(s[j2]), Get(s[j1]));
    V s3 = Sub(Get(s[j3]), Get(s[j2]));
    s1 = Resized(s1, n / 5);
    s2 = Resized(s2, n);
    s3 = Resized(s3, n);
    Put(s[j1], Add(Get(s[r]), s1));
    Put(s[j2], Add(Get(s[j1]), s2));
    Put(s[j3], Add(Get(s[j2]), s3));
}

// p is a percentage of the present distance: 100 changes nothing, and 150 moves a sphere lying 20
// from the centre out to 30. A centre scaled about itself stays put.
void ScaleAbout(XPointRot3_16* s, int centre, int ball, int p) {
    V c = Get(s[centre]);
    V v = Get(s[ball]);
    Put(s[ball],
        {c.x + p * (v.x - c.x) / 100, c.y + p * (v.y - c.y) / 100, c.z + p * (v.z - c.z) / 100});
}

// Four groups of four: the centre sphere of a paw, then the three members that EnlargeFeet scales
// about it.
constexpr int kCatPaws[16] = {23, 19, 20, 21, 22, 16, 17, 18, 42, 52, 53, 54, 41, 49, 50, 51};
constexpr int kDogPaws[16] = {37, 33, 34, 35, 13, 9, 10, 11, 36, 44, 45, 46, 12, 20, 21, 22};

} // namespace

void ExtendBody(int species, XPointRot3_16* s, int n) {
    // The listed spheres move as one block, and sphere 2 (48 for a dog) goes half as far, so the
    // stretch is shared between the gaps on its two sides.
    if (species == kCat) {
        V d = Push(s, n, 6, 3);
        AddTo(s, d, {3, 43, 44, 45, 46, 47, 48, 26, 25, 33, 32, 1,
                     0, 42, 41, 52, 53, 54, 49, 50, 51, 34, 35});
        AddTo(s, Half(d), {2});
    } else if (species == kDog) {
        V d = Push(s, n, 50, 49);
        AddTo(s, d,
              {49, 57, 58, 59, 60, 61, 62, 0, 24, 12, 36, 19, 43, 20, 21, 22, 44, 45, 46, 40, 16});
        AddTo(s, Half(d), {48});
    }
}

void ExtendFace(int species, XPointRot3_16* s, int n) {
    if (species == kCat) {
        V d = Push(s, n, 29, 37);
        AddTo(s, d, {37, 40, 7, 31, 30, 55, 56, 4, 5, 57, 58, 59, 60, 61, 62, 65, 65});
    } else if (species == kDog) {
        V d = Push(s, n, 53, 55);
        AddTo(s, d, {55, 56, 51, 39, 15, 63, 64, 17, 41, 65, 65});
    }
}

void ExtendLegLength(int species, XPointRot3_16* s, int a, int b) {
    if (species == kCat) {
        // LengthenChain moves just the joints of a leg, so the shift of the midpoint between two
        // chain ends is measured and passed on to the spheres that must follow. The chain ends are
        // left out of those lists because they have already moved.
        V hips = Mid(Get(s[25]), Get(s[26]));
        LengthenChain(s, 42, 1, 33, 26, b);
        LengthenChain(s, 41, 0, 32, 25, b);
        V d = Sub(Mid(Get(s[25]), Get(s[26])), hips);
        AddTo(s, d, {3, 43, 44, 45, 46, 47, 48});
        V shoulders = Mid(Get(s[38]), Get(s[39]));
        LengthenChain(s, 42, 64, 13, 39, a);
        LengthenChain(s, 41, 63, 12, 38, a);
        V f = Sub(Mid(Get(s[38]), Get(s[39])), shoulders);
        AddTo(s, f, {10, 11, 8,  9, 15, 28, 14, 27, 24, 29, 7,  40, 31, 30, 55,
                     56, 36, 37, 6, 4,  5,  57, 58, 59, 60, 61, 62, 65, 65});
        AddTo(s, Mid(f, d), {2});
    } else if (species == kDog) {
        V hips = Mid(Get(s[19]), Get(s[43]));
        LengthenChain(s, 36, 24, 40, 43, b);
        LengthenChain(s, 12, 0, 16, 19, b);
        V d = Sub(Mid(Get(s[19]), Get(s[43])), hips);
        AddTo(s, d, {49, 57, 58, 59, 60, 61, 62});
        V shoulders = Mid(Get(s[18]), Get(s[42]));
        LengthenChain(s, 37, 47, 31, 42, a);
        LengthenChain(s, 13, 23, 7, 18, a);
        V f = Sub(Mid(Get(s[18]), Get(s[42])), shoulders);
        AddTo(s, f, {1,  2,  3,  25, 26, 27, 4,  5,  6,  28, 29, 30, 32, 38, 8, 14,
                     52, 53, 51, 56, 39, 15, 63, 64, 54, 55, 50, 17, 41, 65, 65});
        AddTo(s, Mid(f, d), {48});
    }
}

void EnlargeHead(int species, XPointRot3_16* s, const bool* headList, int percent) {
    int head = species == kCat ? 24 : species == kDog ? 52 : -1;
    if (head < 0)
        return;
    for (int ball = 0; ball < kSkeletonSpheres; ++ball)
        if (headList[ball])
            ScaleAbout(s, head, ball, percent);
}

void ExtendEars(int species, XPointRot3_16* s, int p) {
    if (species == kCat) {
        ScaleAbout(s, 24, 9, p);
        ScaleAbout(s, 24, 11, p);
    } else if (species == kDog) {
        ScaleAbout(s, 52, 5, p);
        ScaleAbout(s, 52, 29, p);
        // Spheres 6 and 30 are scaled about 5 and 29 as those stand after their own move, so the
        // order of the two pairs shapes the ear.
        ScaleAbout(s, 5, 6, p);
        ScaleAbout(s, 29, 30, p);
    }
}

void EnlargeFeet(int species, XPointRot3_16* s, int p) {
    struct Paw {
        int centre;
        int members[3];
    };
    static constexpr Paw kCatFeet[4] = {
        {23, {19, 20, 21}}, {22, {16, 17, 18}}, {42, {52, 53, 54}}, {41, {49, 50, 51}}};
    static constexpr Paw kDogFeet[4] = {
        {37, {33, 34, 35}}, {13, {9, 10, 11}}, {36, {44, 45, 46}}, {12, {20, 21, 22}}};
    const Paw* paws = species == kCat ? kCatFeet : species == kDog ? kDogFeet : nullptr;
    if (!paws)
        return;
    for (int i = 0; i < 4; ++i)
        for (int m : paws[i].members)
            ScaleAbout(s, paws[i].centre, m, p);
}

int Alignment(int species, const XPointRot3_16* s) {
    int butt = species == kCat ? 3 : 49;
    int neck = species == kCat ? 36 : 54;
    // Squares of coordinates from frame files can pass the int range.
    const int64_t dx = s[butt].x - s[neck].x;
    const int64_t dz = s[butt].z - s[neck].z;
    if ((dx == 0 && dz == 0) || dx * dx + dz * dz < 500)
        return 9999;
    // A full turn is 256 units, so dx = 0 with dz = 100 gives 64. Halves round away from zero, the
    // same way on both sides.
    double a = std::atan2(static_cast<double>(dz), static_cast<double>(dx)) * 256.0 /
               (2 * 3.14159265358979323846);
    return static_cast<int>(a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5));
}

void ModifyRawFrame(const Cordix& model, XPointRot3_16* s) {
    const int species = model.Look().values.species;
    const CordixExtensions& e = model.Growth().extensions;
    if (e.bodyExtension != 0)
        ExtendBody(species, s, e.bodyExtension);
    if (e.legExtension[0] != 0 || e.legExtension[1] != 0)
        ExtendLegLength(species, s, e.legExtension[0], e.legExtension[1]);
    if (e.faceExtension != 0)
        ExtendFace(species, s, e.faceExtension);
    // Percentages rest at 100, extensions at 0. The second number of a pair is subtracted from the
    // first: 130 and 10 scale to 120 percent.
    if (e.headEnlargement[0] != 100)
        EnlargeHead(species, s, model.Look().bodyParts[CordixLimits::kHeadList],
                    e.headEnlargement[0] - e.headEnlargement[1]);
    if (e.earExtension != 100)
        ExtendEars(species, s, e.earExtension);
    if (e.feetEnlargement[0] != 100)
        EnlargeFeet(species, s, e.feetEnlargement[0] - e.feetEnlargement[1]);
}

void DoSpeciesSpecificMods(const Cordix& model, XPointRot3_16* s, const BallMods& m) {
    const int species = model.Look().values.species;
    if (species != kCat && species != kDog)
        return;
    if (m.body != 0)
        ExtendBody(species, s, m.body);
    if (m.frontLeg != 0 || m.hindLeg != 0)
        ExtendLegLength(species, s, m.frontLeg, m.hindLeg);
    if (m.face != 0)
        ExtendFace(species, s, m.face);
    // Pose amounts rest at 0 and are turned into percentages here. The head enlargement counts in
    // whole steps of 8: 20 with a balance of 1 gives (2 - 1) * 8 + 100 = 108 percent.
    if (m.headEnlargement != 0 || m.headBalance != 0)
        EnlargeHead(species, s, model.Look().bodyParts[CordixLimits::kHeadList],
                    (m.headEnlargement / 8 - m.headBalance) * 8 + 100);
    if (m.ear != 0)
        ExtendEars(species, s, 100 + m.ear);
    if (m.footEnlargement != 0 || m.footBalance != 0)
        EnlargeFeet(species, s, 100 + m.footEnlargement - m.footBalance);
}

void FirstTimeBallMods(const Cordix& model, int* baseSizes) {
    const int species = model.Look().values.species;
    const int* paws = species == kCat ? kCatPaws : species == kDog ? kDogPaws : nullptr;
    if (!paws)
        return;
    const auto& feet = model.Growth().extensions.feetEnlargement;
    // Sizes use the sum of the two numbers where the positions use their difference: 120 and 10
    // turn a size of 50 into 65. The result overwrites its input, so a second run would enlarge
    // the paws again.
    for (int i = 0; i < 16; ++i)
        baseSizes[paws[i]] = baseSizes[paws[i]] * (feet[0] + feet[1]) / 100;
}

} // namespace SpeciesMods
