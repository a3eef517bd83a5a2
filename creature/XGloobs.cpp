/*
 * Turns stored animation frames of a creature built from spheres into scaled, rotated positions
 * and radii, then places the resulting box on screen. Set-up loads the header and fills the tables
 * of base sizes, added spheres and fatness that projection reads. GetCartesianCoordinates does the
 * central work: it layers frame differences and a blend in one shared scratch buffer, attaches
 * added spheres, turns the head, applies the pose and stores the result in a four-slot cache.
 * Changes to sizes, added groups or the model must invalidate that cache. The rectangle and
 * comparison methods build on its records and on the bounds it writes into the pose.
 */
#include "creature/XGloobs.h"

#include "creature/BodyModifications.h"
#include "creature/XTailSimul.h"
#include "engine/XMath.h"
#include "engine/XSprite.h"
#include "engine/Xtexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {
using namespace CordixLimits;
// Byte layout of a frame: a 14-byte header, 10 bytes per base sphere, a 2-byte count, then 4 bytes
// per size change. There is room for one size change per base sphere, so a full list still fits.
constexpr int kScratchSize = 14 + 10 * kMaxBaseBalls + 2 + 4 * kMaxBaseBalls;

// Halves move away from zero on both sides, so mirrored offsets stay mirrored: 2.5 gives 3 and
// -2.5 gives -3.
int RoundHalfAwayF(double value) {
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// Records hold 16-bit coordinates. Saturating keeps an overflow at the edge, where a plain cast
// would turn 40000 into -25536 and throw the sphere to the other side.
int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Angles count 256 steps to a turn and wrap into -128..127, the range used to index the table: 200
// becomes -56. Results are scaled by 256, which is why callers shift right by 8 after multiplying.
int Cos(int a) {
    return theCosTablePtr[((a + 128) & 255) - 128];
}
int Sin(int a) {
    return theSinTablePtr[((a + 128) & 255) - 128];
}
// The head tracking's cock, tilt and rotation about the origin.
void TurnByHead(int& x, int& y, int& z, const HeadTrackParams& head) {
    // The three turns do not commute, so cock, tilt and rotation must keep this order. In each one
    // the second coordinate goes through a temporary because both formulas need the old pair.
    if (int c = head.headCock) {
        int ny = (Cos(c) * y - Sin(c) * x) >> 8;
        x = (Sin(c) * y + Cos(c) * x) >> 8;
        y = ny;
    }
    if (int t = head.headTilt) {
        int nz = (Cos(t) * z - Sin(t) * y) >> 8;
        y = (Cos(t) * y + Sin(t) * z) >> 8;
        z = nz;
    }
    if (int rot = head.headRotation) {
        int nz = (Cos(rot) * z - Sin(rot) * x) >> 8;
        x = (Cos(rot) * x + Sin(rot) * z) >> 8;
        z = nz;
    }
}
} // namespace

XGloobs::XGloobs(const XLibraryList* modules) {
    if (modules)
        itsLibraryList = std::make_unique<XLibraryList>(*modules);
    // -1 marks a group that no added sphere uses, and MorphAddedGloobs refuses such a group. A
    // used group holds its percentage, where 0 means hidden.
    std::fill(std::begin(itsGroupPercent), std::end(itsGroupPercent), -1);
    std::fill(std::begin(itsBallSingleColor), std::end(itsBallSingleColor), 1);
    std::fill(std::begin(itsGroupColorIndex), std::end(itsGroupColorIndex), -1);
    std::iota(std::begin(itsZOrderList), std::end(itsZOrderList), 0);
    std::fill(std::begin(itsLastDepthDiff), std::end(itsLastDepthDiff), kNoDepthDifference);
}

XGloobs::~XGloobs() = default;

// The steps depend on one another: the tables in SetupGloobsData are sized and filled by the
// sphere count, and FirstTimeBallMods scales the base sizes that SetupGloobsData has just written.
void XGloobs::InitGloobs(const char* folder, Cordix* cordix, const char* baseName) {
    InitGloobsData(folder, cordix, baseName);
    LoadGloobsHeader();
    SetupGloobsData();
    LoadTextures();
    FirstTimeBallMods();
}

// Cache entries get room for the base spheres plus the largest number of added ones, so showing an
// added group later needs no reallocation. The base sizes must be in place before InitAddedGloobs
// appends the added spheres' sizes after them.
void XGloobs::SetupGloobsData() {
    itsCache.clear();
    for (int i = 0; i < 4; ++i)
        itsCache.push_back(std::make_unique<BallFrameEx>(itsNumGloobs + kMaxAddBalls));
    itsScratch.assign(kScratchSize, 0);
    int sizes[kMaxBalls] = {};
    InitBallSize(sizes);
    std::copy(sizes, sizes + itsNumGloobs, itsBaseSizes);
    InitAddedGloobs();
}

void XGloobs::ReloadCordixFile(Cordix* cordix) {
    PurgeAllBallData();
    SetMainCordix(cordix);
    LoadGloobsHeader();
    // Base sizes start again from the header, so that the head enlargement is not applied
    // on top of the previous model's.
    int sizes[kMaxBalls] = {};
    InitBallSize(sizes);
    std::copy(sizes, sizes + itsNumGloobs, itsBaseSizes);
    InitAddedGloobs();
    // A cached projection is found by its pose alone, so one made from the previous model would
    // otherwise still match.
    ForgetProjections();
    LoadTextures();
    FirstTimeBallMods();
}

// Scales itsBaseSizes in place, so it must run once for each fresh set of base sizes; a second run
// would compound the enlargement. The two head values add up to a percentage: 100 and 20 turn a
// size of 50 into 60. Species changes are applied first, and only when the model has enough
// spheres for the skeleton they index.
void XGloobs::FirstTimeBallMods() {
    Cordix* model = Model();
    if (!model)
        return;
    if (itsNumGloobs >= SpeciesMods::kSkeletonSpheres)
        SpeciesMods::FirstTimeBallMods(*model, itsBaseSizes);
    const auto& head = model->Growth().extensions.headEnlargement;
    // Every sphere of the head list, added ones too.
    for (int ball = 0; ball < kMaxBalls; ++ball)
        if (model->Look().bodyParts[kHeadList][ball])
            itsBaseSizes[ball] = itsBaseSizes[ball] * (head[0] + head[1]) / 100;
}

// Copies each added sphere's properties into the per-sphere tables at index itsNumGloobs + i, then
// sets its group to its starting state. Group 0 is permanently shown at 100 percent. Spheres of
// other groups start at zero size and offset until MorphAddedGloobs raises their group.
void XGloobs::InitAddedGloobs() {
    std::fill(std::begin(itsGroupPercent), std::end(itsGroupPercent), -1);
    itsGroupPercent[0] = 100;
    Cordix* model = Model();
    if (model) {
        CordixGrowth& growth = model->Growth();
        // Lets the projection skip its loop over the projects when they all join base spheres
        // only.
        growth.projectsInvolveAdded = false;
        for (int p = 0; p < growth.projectCount; ++p)
            if (growth.projects[p].from >= itsNumGloobs || growth.projects[p].to >= itsNumGloobs)
                growth.projectsInvolveAdded = true;
        for (int i = 0; i < growth.addCount && i < kMaxAddBalls; ++i)
            model->SetRealBaseBall(i);
        CordixLook& look = model->Look();
        for (int i = 0; i < growth.addCount && i < kMaxAddBalls; ++i) {
            const BallAdded& added = growth.added[i];
            // The drawing reads added spheres from the same per-sphere tables as base ones.
            const int ball = itsNumGloobs + i;
            look.ballColor[ball] = look.parsedBallColor[ball] = added.color;
            look.outlineColor[ball] = added.outlineColor;
            look.outlineType[ball] = added.outline;
            look.colorGroup[ball] = added.group;
            growth.fuzz[ball] = added.fuzz;
            model->GetTextureInfo(ball).textureIndex = added.texture;
            if (added.bodyArea >= 0 && added.bodyArea < kNumBodyParts)
                look.bodyParts[added.bodyArea][ball] = true;
            int group = std::clamp(added.addGroup, 0, kMaxAddGroups - 1);
            if (group != 0) {
                itsGroupPercent[group] = 0;
                std::fill(std::begin(itsAddedOffsets[i]), std::end(itsAddedOffsets[i]), 0);
                itsBaseSizes[itsNumGloobs + i] = 0;
            } else {
                itsAddedOffsets[i][0] = added.x;
                itsAddedOffsets[i][1] = added.y;
                itsAddedOffsets[i][2] = added.z;
                itsBaseSizes[itsNumGloobs + i] = added.ballSize;
            }
        }
        model->CleanupTextureInfo();
        // Recounted after the loop above because added spheres may have joined body parts.
        for (int part = 0; part < kNumBodyParts; ++part)
            look.bodyPartCounts[part] = static_cast<int>(
                std::count(std::begin(look.bodyParts[part]), std::end(look.bodyParts[part]), true));
    }
    std::iota(std::begin(itsZOrderList), std::end(itsZOrderList), 0);
    // Group 0 already holds 100, so without force this call would return early and leave
    // itsPresence and itsNumAddedToProject unset. Fatness 50 is the neutral value and is forced
    // for the same reason: the deltas must be rebuilt from the new model.
    MorphAddedGloobs(0, 100, true);
    SetFatness(50, true);
}

// Scales the offsets and sizes of one group from the model's full values, not from the current
// ones, so repeated calls do not build up rounding errors. An x of -25 at 50 percent gives -12.5,
// stored as -13. An unused group, or an unchanged percentage without force, does nothing.
void XGloobs::MorphAddedGloobs(int group, int percent, vlbool force) {
    if (group < 0 || group >= kMaxAddGroups || itsGroupPercent[group] < 0)
        return;
    if (percent == itsGroupPercent[group] && !force)
        return;
    const bool wasShown = itsGroupPercent[group] > 0;
    itsGroupPercent[group] = percent;
    itsNumAddedToProject = 0;
    ForgetProjections();
    Cordix* model = Model();
    if (!model)
        return;
    const CordixGrowth& growth = model->Growth();
    const double f = percent * 0.01;
    const int count = std::min(growth.addCount, kMaxAddBalls);
    for (int i = 0; i < count; ++i) {
        const BallAdded& added = growth.added[i];
        int own = std::clamp(added.addGroup, 0, kMaxAddGroups - 1);
        if (own == group) {
            itsAddedOffsets[i][0] = RoundHalfAwayF(added.x * f);
            itsAddedOffsets[i][1] = RoundHalfAwayF(added.y * f);
            itsAddedOffsets[i][2] = RoundHalfAwayF(added.z * f);
            // With sizeFrom set, the radius is taken from another sphere during projection, so the
            // base size is left alone here.
            if (added.sizeFrom < 0)
                itsBaseSizes[itsNumGloobs + i] = RoundHalfAwayF(added.ballSize * f);
        }
        // Presence is refreshed for all groups, because itsNumAddedToProject is rebuilt from zero.
        // It is one past the last sphere needed, not a count of shown ones: presences of 100, 0,
        // 100 give 3, and the hidden one in the middle is filtered by IsPresent. Head spheres
        // extend the range even while hidden.
        itsPresence[i] = itsGroupPercent[own];
        if (itsPresence[i] > 0 || model->Look().bodyParts[kHeadList][itsNumGloobs + i])
            itsNumAddedToProject = i + 1;
    }
    // The drawing order needs rebuilding only when the group appears or disappears; a change from
    // 40 to 60 percent keeps the same set of spheres.
    if (wasShown != (percent > 0)) {
        itsZOrderExactNext = true;
        ArrangeZOrderList();
    }
}

// Fatness 50 leaves only sizeDifference. Below it the thin delta is blended in, reaching its full
// value at 0; above it the fat delta grows to its full value at 100. With a fat delta of 10,
// fatness 75 adds 10 + 10 * -25 / 50 = 5.
void XGloobs::SetFatness(int fatness, vlbool force) {
    if (fatness == itsFatness && !force)
        return;
    itsFatness = fatness;
    ForgetProjections();
    Cordix* model = Model();
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        if (!model) {
            itsFatDeltas[ball] = 0;
            continue;
        }
        const CordixGrowth& growth = model->Growth();
        int delta = growth.sizeDifference[ball];
        int thin = growth.thinDeltas[ball];
        int fat = growth.fatDeltas[ball];
        if (fatness < 50)
            delta += thin - fatness * thin / 50;
        else if (fatness > 50)
            delta += fat + fat * (fatness - 100) / 50;
        itsFatDeltas[ball] = delta;
    }
}

// Needed after any change that alters a projection without altering the pose, such as new sizes or
// offsets, since a lookup compares poses only.
void XGloobs::ForgetProjections() {
    for (auto& frame : itsCache)
        frame->valid = false;
}

// Gives the full scaled size, where the projection shifts by 9 to get a radius. Size changes
// stored in the frame and the pose's own size offsets are not included. A base of 60 with a delta
// of 4 at ballScale 256 gives 64.
int XGloobs::GetBallSize(const BallState& pose, int ball) const {
    return (itsFatDeltas[ball] + itsBaseSizes[ball]) * pose.ballScale >> 8;
}

// Base spheres are present by definition. An added one must lie inside the projected range and
// also belong to a group above 0 percent.
bool XGloobs::IsPresent(int ball) const {
    return ball < itsNumGloobs ||
           (ball - itsNumGloobs < itsNumAddedToProject && itsPresence[ball - itsNumGloobs] > 0);
}

// Finds which way the key sphere faces by turning a forward vector (0, 0, 100) by its angles, and
// adds that heading to the pose's rotation. The result is kAfterTiltBase at a quarter turn either
// way (64 or -64) and falls by up to 6 towards 0 and a half turn.
int XGloobs::CalcAfterTilt(int rotation, const BallFrame* frame) const {
    int sum = rotation;
    Cordix* model = Model();
    int key = model ? model->Look().keyBalls[1] : -1;
    if (key >= 0 && key < itsNumGloobs) {
        const XPointRot3_16& s = frame->Spheres()[key];
        int x = 0, y = 0, z = 100;
        ::RotateBallPoint(x, y, z, s.angle1, s.angle2, s.angle3);
        if (x != 0 || z != 0)
            sum += RoundHalfAwayF(std::atan2(static_cast<double>(x), z) * 256.0 / TWO_PI);
    }
    int c = ((sum + 128) & 255) - 128;
    return kAfterTiltBase - std::abs(64 - std::abs(c)) / 10;
}

// Mixes two frames by position: blendPercent weighs the first, the remainder weighs the second. At
// 75, an x of 40 and one of 20 give (3000 + 500) / 100 = 35. The second frame is first turned to
// the heading of the first, then shifted by the blend offset. Angles stay those of the first
// frame.
const BallFrame* XGloobs::GenerateBlendFrame(const BallFrame* first, const BallState& pose) {
    auto* out = reinterpret_cast<BallFrame*>(itsScratch.data());
    // After a difference frame, first is already the scratch buffer, so source and target may be
    // the same memory; memmove allows that.
    std::memmove(out, first, 14 + 10 * static_cast<size_t>(itsNumGloobs));
    const BallFrame* second = GetRawFramePtr(pose.secondFrame);
    int a = CheckAlignment(pose.frame, pose.secondFrame);
    a = ((a + 128) & 255) - 128;
    const int w = pose.blendPercent;
    const int offset[3] = {pose.blendOffsetX, pose.blendOffsetY, pose.blendOffsetZ};
    for (int i = 0; i < itsNumGloobs; ++i) {
        const XPointRot3_16& f = first->Spheres()[i];
        const XPointRot3_16& s = second->Spheres()[i];
        int x = s.x, z = s.z;
        if (a != 0) {
            int nx = (Cos(a) * x + Sin(a) * z) >> 8;
            int nz = (Cos(a) * z - Sin(a) * x) >> 8;
            x = nx;
            z = nz;
        }
        XPointRot3_16& r = out->Spheres()[i];
        r.x = Clamp16((w * f.x + (100 - w) * (x + offset[0])) / 100);
        r.y = Clamp16((w * f.y + (100 - w) * (s.y + offset[1])) / 100);
        r.z = Clamp16((w * f.z + (100 - w) * (z + offset[2])) / 100);
    }
    ReleaseRawFramePtr(pose.secondFrame);
    // A blend carries no size changes. The zero count must be written, or readers would take
    // whatever an earlier difference frame left at this position as a list.
    int16_t none = 0;
    std::memcpy(reinterpret_cast<char*>(out) + 14 + 10 * itsNumGloobs, &none, 2);
    return out;
}

// Adds the movement from frame a to frame b on top of raw, so one animation can be layered over
// another. Sizes are merged in d and written at the end. The result lives in the shared scratch
// buffer and lasts only until the next difference or blend; passing it back in as raw is how
// several layers stack up.
const BallFrame* XGloobs::GenerateDiffFrame(const BallFrame* raw, int32_t a, int32_t b,
                                            bool keepLocal) {
    const int n = itsNumGloobs;
    // R's spheres as they were: R may be the scratch frame itself.
    XPointRot3_16 before[kMaxBaseBalls];
    std::memcpy(before, raw->Spheres(), sizeof(XPointRot3_16) * static_cast<size_t>(n));
    int d[kMaxBalls] = {}, own[kMaxBalls] = {}, share[kMaxBalls] = {};
    auto* out = reinterpret_cast<BallFrame*>(itsScratch.data());
    if (out != raw)
        std::memcpy(out, raw, 14 + 10 * static_cast<size_t>(n));

    const CordixLook* look = Model() ? &Model()->Look() : nullptr;
    const bool tongue = look && look->tongueAndRootFlag;
    const int key3 = tongue ? look->keyBalls[3] : -1;
    const int tongues[2] = {tongue ? look->keyBalls[4] : -1, tongue ? look->keyBalls[5] : -1};
    auto isTongue = [&](int k) { return k >= 0 && (k == tongues[0] || k == tongues[1]); };
    const bool keysFit = tongue && key3 >= 0 && key3 < n && tongues[0] >= 0 && tongues[0] < n &&
                         tongues[1] >= 0 && tongues[1] < n;

    const BallFrame* fa = GetRawFramePtr(a);
    const BallFrame* fb = nullptr;
    // The caller releases only the pose's own frame, so if loading b throws, a has to be released
    // here.
    try {
        fb = GetRawFramePtr(b);
    } catch (...) {
        ReleaseRawFramePtr(a);
        throw;
    }
    // Leaves the size change between the two frames: a sphere listed with 3 in a and 5 in b ends
    // up with 2.
    for (int i = 0, count = fa->SizeChangeCount(n); i < count; ++i)
        d[fa->SizeChangeBall(n, i)] -= fa->SizeChangeDelta(n, i);
    for (int i = 0, count = fb->SizeChangeCount(n); i < count; ++i)
        d[fb->SizeChangeBall(n, i)] += fb->SizeChangeDelta(n, i);
    // Tongue spheres do not add their size changes. They take the larger of the layer's and raw's
    // value, neither below zero, while share and own remember the two parts as weights for placing
    // them further down.
    if (keysFit)
        for (int k : tongues) {
            d[k] = std::max(d[k], 0);
            share[k] = d[k];
            own[k] = 0;
        }
    for (int i = 0, count = raw->SizeChangeCount(n); i < count; ++i) {
        int k = raw->SizeChangeBall(n, i);
        int delta = raw->SizeChangeDelta(n, i);
        if (keysFit && isTongue(k)) {
            own[k] = std::max(delta, 0);
            d[k] = std::max(d[k], own[k]);
        } else {
            d[k] += delta;
        }
    }
    XPointRot3_16* s = out->Spheres();
    for (int k = 0; k < n; ++k) {
        if (look && look->doNotLayer[k])
            continue;
        int dx = fb->Spheres()[k].x - fa->Spheres()[k].x;
        int dy = fb->Spheres()[k].y - fa->Spheres()[k].y;
        int dz = fb->Spheres()[k].z - fa->Spheres()[k].z;
        if (dx == 0 && dy == 0 && dz == 0)
            continue;
        // The movement is turned by the sphere's own angles in raw, so it follows the way that
        // part of the body points there. With keepLocal it is added along the frame's axes
        // unchanged.
        if (!keepLocal)
            ::RotateBallPoint(dx, dy, dz, s[k].angle1, s[k].angle2, s[k].angle3);
        s[k].x = Clamp16(s[k].x + dx);
        s[k].y = Clamp16(s[k].y + dy);
        s[k].z = Clamp16(s[k].z + dz);
    }
    // Places visible tongue spheres relative to the key3 sphere, replacing the movement added by
    // the loop above. oR is the offset raw had, ob the one the layer asks for.
    if (keysFit && (d[tongues[0]] > 0 || d[tongues[1]] > 0)) {
        for (int k : tongues) {
            int oR[3] = {before[k].x - before[key3].x, before[k].y - before[key3].y,
                         before[k].z - before[key3].z};
            int ob[3] = {fb->Spheres()[k].x - fa->Spheres()[key3].x,
                         fb->Spheres()[k].y - fa->Spheres()[key3].y,
                         fb->Spheres()[k].z - fa->Spheres()[key3].z};
            if (!keepLocal)
                ::RotateBallPoint(ob[0], ob[1], ob[2], s[key3].angle1, s[key3].angle2,
                                  s[key3].angle3);
            int offset[3];
            for (int c = 0; c < 3; ++c) {
                if (share[k] + own[k] > 0) {
                    // Moves from raw's offset towards the layer's in proportion to the sizes: a
                    // share of 30 and an own of 10 give w = 75, three quarters of the way to ob.
                    // If both are zero there is nothing to weigh, and ob is used whole.
                    int w = share[k] * 100 / (share[k] + own[k]);
                    offset[c] = oR[c] + w * (ob[c] - oR[c]) / 100;
                } else {
                    offset[c] = ob[c];
                }
            }
            // Copies the whole record, so the sphere also takes on the angles of key3. It reads
            // from before because s may already have been moved.
            s[k] = before[key3];
            s[k].x = Clamp16(s[k].x + offset[0]);
            s[k].y = Clamp16(s[k].y + offset[1]);
            s[k].z = Clamp16(s[k].z + offset[2]);
        }
    }
    ReleaseRawFramePtr(b);
    ReleaseRawFramePtr(a);

    // Only base spheres change size here, so the list fits the scratch frame's 67 entries.
    auto* tail = reinterpret_cast<unsigned char*>(out) + 14 + 10 * n;
    int16_t count = 0;
    for (int k = 0; k < n; ++k) {
        if (d[k] == 0)
            continue;
        int16_t pair[2] = {static_cast<int16_t>(k), Clamp16(d[k])};
        std::memcpy(tail + 2 + 4 * count, pair, 4);
        ++count;
    }
    // The list is rewritten only now because raw may share this buffer, and its old entries had to
    // be merged into d first. Spheres whose changes cancel out to 0 are left out of it.
    std::memcpy(tail, &count, 2);
    return out;
}

// Turns the head spheres about the key sphere before the pose's own rotation is applied, so head
// tracking is relative to the body. Only positions change; the angles in the records stay as they
// were, and RotateBallPoint repeats the turn for directions.
void XGloobs::TurnHead(BallFrameEx& out, const BallState& pose) const {
    const HeadTrackParams& head = pose.headTrack;
    Cordix* model = Model();
    if (!model || (head.headCock == 0 && head.headTilt == 0 && head.headRotation == 0))
        return;
    int key = model->Look().keyBalls[2];
    if (key < 0 || key >= itsNumGloobs)
        return; // no centre to turn the head about
    // Taken by value: the key sphere may itself be in the head list, and the centre must not shift
    // while the loop runs.
    const XPointRot3_16 centre = out.records[key];
    for (int ball = 0; ball < itsNumGloobs + itsNumAddedToProject; ++ball) {
        if (!model->Look().bodyParts[kHeadList][ball] || !IsPresent(ball))
            continue;
        XPointRot3_16& r = out.records[ball];
        int x = r.x - centre.x, y = r.y - centre.y, z = r.z - centre.z;
        TurnByHead(x, y, z, head);
        r.x = Clamp16(x + centre.x);
        r.y = Clamp16(y + centre.y);
        r.z = Clamp16(z + centre.z);
    }
}

// Returns the cached projection for an equal pose or builds a new one, and writes the bounds back
// into the pose in both cases. The reference is short-lived: a hit does not move itsRoundRobin, so
// after a hit in slot 2 with itsRoundRobin at 1, the very next miss overwrites slot 2. Copy what
// must outlive another call.
const BallFrameEx& XGloobs::GetCartesianCoordinates(BallState& pose) {
    for (int i = 0; i < 4; ++i) {
        BallFrameEx& cached = *itsCache[static_cast<size_t>(i)];
        if (cached.valid && cached.state.SamePose(pose)) {
            itsCurrentSlot = i;
            pose.bounds = cached.state.bounds;
            return cached;
        }
    }
    itsRoundRobin = (itsRoundRobin + 1) % 4;
    itsCurrentSlot = itsRoundRobin;
    BallFrameEx& out = *itsCache[static_cast<size_t>(itsRoundRobin)];
    // The slot stays invalid until the last step, so an exception while loading cannot leave a
    // half-built projection that a later lookup would accept.
    out.valid = false;
    Cordix* model = Model();
    const int n = itsNumGloobs;

    const BallFrame* raw = GetRawFramePtr(pose.frame);
    const BallFrame* frame = raw;
    try {
        // Each layer takes the previous result as its base, so the order in diffFrames matters.
        // Pairs with equal frames add no movement and are skipped, as are unset or unknown frame
        // numbers. The blend comes last and works on the layered result.
        for (const BallState::DiffFrame& diff : pose.diffFrames)
            if (diff.a >= 0 && diff.b >= 0 && diff.a != diff.b && IsOKFrameNum(diff.a) &&
                IsOKFrameNum(diff.b))
                frame = GenerateDiffFrame(frame, diff.a, diff.b, diff.keepLocal != 0);
        if (pose.blendPercent != 0)
            frame = GenerateBlendFrame(frame, pose);
    } catch (...) {
        ReleaseRawFramePtr(pose.frame);
        throw;
    }

    std::fill(std::begin(out.radius), std::end(out.radius), 0);
    for (int i = 0; i < n; ++i)
        out.records[i] = frame->Spheres()[i];
    // Done before added spheres are attached, because they copy the record of their base sphere
    // and so follow its altered position.
    if (model && n >= SpeciesMods::kSkeletonSpheres)
        SpeciesMods::DoSpeciesSpecificMods(*model, &out.records[0], pose.mods);

    const int added = itsNumAddedToProject;
    for (int i = 0; i < added; ++i) {
        XPointRot3_16& r = out.records[n + i];
        int base = model ? model->Growth().added[i].realBase : -1;
        if (itsPresence[i] > 0 && base >= 0 && base < n) {
            // The added sphere starts as a copy of its base sphere, angles included, and its
            // offset is turned by those angles. It therefore stays fixed to the same spot on the
            // base sphere as that one turns.
            r = out.records[base];
            int dx = itsAddedOffsets[i][0], dy = itsAddedOffsets[i][1], dz = itsAddedOffsets[i][2];
            if (dx != 0 || dy != 0 || dz != 0) {
                ::RotateBallPoint(dx, dy, dz, r.angle1, r.angle2, r.angle3);
                r.x = Clamp16(r.x + dx);
                r.y = Clamp16(r.y + dy);
                r.z = Clamp16(r.z + dz);
            }
        } else {
            r = XPointRot3_16{kFarAway, kFarAway, kFarAway, 0, 0, 0, 0};
        }
    }
    // Moves the target along the line from the source: 100 percent leaves it, 50 halves the
    // distance, more than 100 stretches it. From 10 to 30 at 50 percent gives 20. Pairs of two
    // base spheres are passed over here. List order matters, since a later project may start at a
    // sphere that an earlier one moved.
    if (model && model->Growth().projectsInvolveAdded) {
        const CordixGrowth& growth = model->Growth();
        for (int p = 0; p < growth.projectCount; ++p) {
            const BallProject& e = growth.projects[p];
            if (e.from < 0 || e.to < 0 || e.from >= n + added || e.to >= n + added ||
                (e.from < n && e.to < n))
                continue;
            const XPointRot3_16& a = out.records[e.from];
            XPointRot3_16& b = out.records[e.to];
            b.x = Clamp16(a.x + e.percent * (b.x - a.x) / 100);
            b.y = Clamp16(a.y + e.percent * (b.y - a.y) / 100);
            b.z = Clamp16(a.z + e.percent * (b.z - a.z) / 100);
        }
    }
    TurnHead(out, pose);
    if (!pose.afterTiltFixed)
        pose.afterTilt = CalcAfterTilt(pose.rotation, raw);

    // 256 stands for a scale of 1 and the axis values are added to masterScale: 256 with a scaleX
    // of -64 gives 192, so an x of 100 becomes 75. Scaling comes before the rotations and so
    // stretches the body along its own axes, not along those of the screen.
    const int sx = pose.masterScale + pose.scaleX;
    const int sy = pose.masterScale + pose.scaleY;
    const int sz = pose.masterScale + pose.scaleZ;
    const bool pre = pose.preRotation || pose.preTilt || pose.preRoll || pose.preFourth;
    for (int ball = 0; ball < n + added; ++ball) {
        XPointRot3_16& r = out.records[ball];
        if (!IsPresent(ball)) {
            r.x = r.y = kFarAway;
            continue;
        }
        int x = r.x * sx >> 8, y = r.y * sy >> 8, z = r.z * sz >> 8;
        if (pre)
            ::RotateBallPoint(x, y, z, pose.preRotation, pose.preRoll, pose.preTilt,
                              pose.preFourth);
        ::RotateBallPoint(x, y, z, pose.rotation, pose.roll, pose.tilt, pose.afterTilt);
        r.x = Clamp16(x);
        r.y = Clamp16(y);
        r.z = Clamp16(z);
        // The shift by 9 applies the scale and halves the size to a radius: (60 + 4) * 256 >> 9 is
        // 32.
        out.radius[ball] = Clamp16((itsBaseSizes[ball] + itsFatDeltas[ball]) * pose.ballScale >> 9);
    }

    // Sizes that change with the frame and the pose.
    const int changes = frame->SizeChangeCount(n);
    for (int c = 0; c < changes; ++c) {
        int k = frame->SizeChangeBall(n, c);
        if (k < 0 || k >= n)
            continue; // the loader checked the file; a blend frame has none
        // Replaces the radius set above instead of adding to it, so size, fatness and frame change
        // are scaled and rounded together once.
        out.radius[k] = Clamp16((frame->SizeChangeDelta(n, c) + itsFatDeltas[k] + itsBaseSizes[k]) *
                                    pose.ballScale >>
                                9);
    }
    if (model) {
        const CordixLook& look = model->Look();
        // The indexes cross: eyes[0] takes eyeSizeOffset[1], and eyes[1] takes eyeSizeOffset[0].
        if (look.eyes[0] >= 0 && look.eyes[0] < n)
            out.radius[look.eyes[0]] = Clamp16(out.radius[look.eyes[0]] + pose.eyeSizeOffset[1]);
        if (look.eyes[1] >= 0 && look.eyes[1] < n)
            out.radius[look.eyes[1]] = Clamp16(out.radius[look.eyes[1]] + pose.eyeSizeOffset[0]);
        for (int part = 0; part < kNumBodyParts; ++part)
            if (int offset = pose.bodyPartSizeOffsets[part])
                for (int ball = 0; ball < n; ++ball)
                    if (look.bodyParts[part][ball])
                        out.radius[ball] = Clamp16(out.radius[ball] + offset);
        // Runs after the frame, eye and body-part changes so that the borrowed radius includes
        // them. The sphere's own size is shifted by 8, not 9, and so counts in full as an extra
        // radius: a size of 3 on a source radius of 20 gives 23 at ballScale 256. A source that
        // borrows its own size has to come earlier in the list.
        if (model->Growth().sizeFromFlag)
            for (int i = 0; i < added; ++i) {
                int from = model->Growth().added[i].sizeFrom;
                if (from >= 0 && from < n + added && IsPresent(n + i))
                    out.radius[n + i] =
                        Clamp16((itsBaseSizes[n + i] * pose.ballScale >> 8) + out.radius[from]);
            }
    }
    // Limited only after all offsets are in, so a negative intermediate value can still be made up
    // by a later one.
    for (int ball = 0; ball < n + added; ++ball)
        out.radius[ball] = static_cast<int16_t>(std::clamp<int>(out.radius[ball], 0, 64));
    for (int i = 0; i < added; ++i)
        if (!IsPresent(n + i))
            out.radius[n + i] = 0;

    // The tail moves spheres in the finished records, so it must run before the bounds are
    // measured or the box could miss it.
    if (pose.tailSimul)
        pose.tailSimul->DoIt(pose, XTVector3<long, long>(sx, sy, sz), out.records);

    // Measures the box around the spheres, radius included. Hidden and omitted spheres are left
    // out; those parked at kFarAway would otherwise blow it up.
    int lo[3] = {9999, 9999, 9999}, hi[3] = {-9999, -9999, -9999};
    for (int ball = 0; ball < n + added; ++ball) {
        if (!IsPresent(ball) || (model && model->Look().omitted[ball]))
            continue;
        const XPointRot3_16& r = out.records[ball];
        const int v[3] = {r.x, r.y, r.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a] - out.radius[ball]);
            hi[a] = std::max(hi[a], v[a] + out.radius[ball]);
        }
    }
    // The margin leaves room for fuzz on the outlines and widens only the screen axes. nearZ, farZ
    // and depth stay exact.
    const int margin = pose.extraFuzz + 5;
    pose.bounds.left = lo[0] - margin;
    pose.bounds.top = lo[1] - margin;
    pose.bounds.right = hi[0] + margin;
    pose.bounds.bottom = hi[1] + margin;
    pose.bounds.nearZ = lo[2];
    pose.bounds.farZ = hi[2];
    pose.bounds.depth = hi[2] - lo[2];
    out.bounds[0] = Clamp16(pose.bounds.left);
    out.bounds[1] = Clamp16(pose.bounds.top);
    out.bounds[2] = Clamp16(lo[2]);
    out.bounds[3] = Clamp16(pose.bounds.right);
    out.bounds[4] = Clamp16(pose.bounds.bottom);
    out.bounds[5] = Clamp16(hi[2]);
    // Copied after the bounds and afterTilt are filled in, since a later cache hit hands back the
    // bounds from this copy.
    out.state = pose;
    out.valid = true;
    ReleaseRawFramePtr(pose.frame);
    return out;
}

void XGloobs::ShowOrHideBall(int ball, vlbool show) {
    Cordix* model = Model();
    if (model && ball >= 0 && ball < kMaxBalls)
        model->Look().omitted[ball] = !show;
}

XTPoint<int> XGloobs::GetBallPoint(BallState& pose, const XTRect<int>& rect, int ball) {
    XTPoint<int> point;
    GetBallOffset(point, pose, rect, ball);
    return point;
}

// The rectangle's top left corner corresponds to the left and top of the bounds, so a sphere at x
// 20 with a left bound of -50 in a rectangle at 300 lands on 370. The ball index is not checked
// and must be within the projected records.
const BallFrameEx& XGloobs::GetBallOffset(XTPoint<int>& out, BallState& pose,
                                          const XTRect<int>& rect, int ball) {
    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    const XPointRot3_16& r = frame.records[ball];
    out = XTPoint<int>(r.x - frame.bounds[0] + rect.left, r.y - frame.bounds[1] + rect.top);
    return frame;
}

// Works from the bounds already stored in the poses, so both must have been projected before.
// Adding up first and halving once avoids rounding each centre separately.
void XGloobs::GetCenterOffset(const BallState& a, const BallState& b, XTPoint<int>& out) {
    const BallState::Bounds& p = a.bounds;
    const BallState::Bounds& q = b.bounds;
    out = XTPoint<int>((p.left + p.right - q.right - q.left) / 2,
                       (p.bottom + p.top - q.bottom - q.top) / 2);
}

// Moves the rectangle from the old pose to the new one so that the model's origin keeps its place
// on screen: if the left bound goes from -50 to -60, a rectangle at 300 moves to 290, and the
// origin stays at 350. With an anchor ball set, that sphere is held still instead.
void XGloobs::MoveFrameRect(XTRect<int>& rect, BallState& newPose, BallState& oldPose) {
    if (newPose.SamePose(oldPose))
        return;
    if (newPose.anchorBall != BallState::kNoAnchor) {
        MoveFrameRectBall(rect, newPose, oldPose, newPose.anchorBall);
        return;
    }
    GetCartesianCoordinates(newPose);
    const BallState::Bounds now = newPose.bounds;
    // The old pose seen from the new angles, so that only the change of shape moves it.
    const int saved[5] = {oldPose.rotation, oldPose.tilt, oldPose.roll, oldPose.afterTilt,
                          oldPose.afterTiltFixed};
    oldPose.rotation = newPose.rotation;
    oldPose.tilt = newPose.tilt;
    oldPose.roll = newPose.roll;
    oldPose.afterTilt = newPose.afterTilt;
    // Without this, projecting the old pose would compute afterTilt afresh and discard the value
    // just copied from the new pose.
    oldPose.afterTiltFixed = 1;
    GetCartesianCoordinates(oldPose);
    const BallState::Bounds before = oldPose.bounds;
    oldPose.rotation = saved[0];
    oldPose.tilt = saved[1];
    oldPose.roll = saved[2];
    oldPose.afterTilt = saved[3];
    oldPose.afterTiltFixed = saved[4];
    rect.left += now.left - before.left;
    rect.top += now.top - before.top;
    rect.right = rect.left + now.right - now.left;
    rect.bottom = rect.top + now.bottom - now.top;
}

void XGloobs::MoveFrameRectBall(XTRect<int>& rect, BallState& newPose, BallState& oldPose,
                                int ball) {
    XTPoint<int> kept;
    // The screen point and depth are read out at once as plain values, because the next projection
    // may reuse the slot this record sits in.
    const int oldDepth = GetBallOffset(kept, oldPose, rect, ball).records[ball].z;
    const BallFrameEx* frame = &GetCartesianCoordinates(newPose);
    // The first projection of the new pose has run by now. Once the tail's origin is matched to
    // the old pose, the pose is projected again, and the record and bounds used below come from
    // that second call.
    if (newPose.tailSimul) {
        newPose.tailSimul->MatchWorldOrigin(oldPose.tailSimul.get());
        frame = &GetCartesianCoordinates(newPose);
    }
    const XPointRot3_16& r = frame->records[ball];
    // Makes up for the sphere's change in depth so that its z plus depthBase stays the same: going
    // from 40 to 25 raises depthBase by 15.
    if (newPose.carryDepth || oldPose.carryDepth)
        newPose.depthBase += oldDepth - r.z;
    rect.left = kept.x - (r.x - newPose.bounds.left);
    rect.top = kept.y - (r.y - newPose.bounds.top);
    rect.right = rect.left + newPose.bounds.right - newPose.bounds.left;
    rect.bottom = rect.top + newPose.bounds.bottom - newPose.bounds.top;
}

void XGloobs::CenterFrameOnBall(XTRect<int>& rect, BallState& pose, const XTPoint<int>& point) {
    Cordix* model = Model();
    int ball = model ? model->Look().keyBalls[1] : 0;
    // With no key sphere set, or without a model, the rectangle is centred by sphere 0.
    if (ball <= 0)
        ball = 0;
    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    const XPointRot3_16& r = frame.records[ball];
    rect.left = point.x - (r.x - pose.bounds.left);
    rect.top = point.y - (r.y - pose.bounds.top);
    rect.right = rect.left + pose.bounds.right - pose.bounds.left;
    rect.bottom = rect.top + pose.bounds.bottom - pose.bounds.top;
}

// Projects both frames at neutral scale, with a turned to the heading of b, and lines them up on
// the key sphere. They are equivalent if no base sphere that is drawn differs by more than
// tolerance on any axis, so a mere shift or turn between the frames does not count.
vlbool XGloobs::AreRawFramesEquivalent(int32_t a, int32_t b, int tolerance) {
    if (a == b)
        return true;
    BallState pose;
    pose.masterScale = 256;
    pose.ballScale = 256;
    // Keeps afterTilt the same for both projections; computed from the heading, it could tilt the
    // two frames differently and make equal shapes look unequal.
    pose.afterTiltFixed = 1;
    pose.frame = a;
    pose.rotation = CheckAlignment(b, a);
    const BallFrameEx& first = GetCartesianCoordinates(pose);
    // A copy is needed because the second projection may overwrite the slot that first refers to.
    std::vector<XPointRot3_16> turned(static_cast<size_t>(itsNumGloobs));
    for (int ball = 0; ball < itsNumGloobs; ++ball)
        turned[static_cast<size_t>(ball)] = first.records[ball];
    pose.frame = b;
    pose.rotation = 0;
    const BallFrameEx& second = GetCartesianCoordinates(pose);
    Cordix* model = Model();
    int dx = 0, dy = 0, dz = 0;
    const int key = model ? model->Look().keyBalls[1] : -1;
    if (key >= 0 && key < itsNumGloobs) {
        dx = turned[static_cast<size_t>(key)].x - second.records[key].x;
        dy = turned[static_cast<size_t>(key)].y - second.records[key].y;
        dz = turned[static_cast<size_t>(key)].z - second.records[key].z;
    }
    for (int ball = 0; ball < itsNumGloobs; ++ball) {
        if (model && model->Look().omitted[ball])
            continue;
        const XPointRot3_16& p = turned[static_cast<size_t>(ball)];
        const XPointRot3_16& q = second.records[ball];
        if (std::abs(p.x - dx - q.x) > tolerance || std::abs(p.y - dy - q.y) > tolerance ||
            std::abs(p.z - dz - q.z) > tolerance)
            return false;
    }
    return true;
}

// Gives how far the sphere in a lies from the same sphere in b once b is turned to the heading of
// a, in the frames' own units without pose scaling. Each record is copied out before its frame is
// released, so only one frame is held at a time.
XTVector3<int> XGloobs::GetRawOffset(int32_t a, int32_t b, int ball) {
    int angle = CheckAlignment(a, b);
    angle = ((angle + 128) & 255) - 128;
    const BallFrame* first = GetRawFramePtr(a);
    const XPointRot3_16 p = first->Spheres()[ball];
    ReleaseRawFramePtr(a);
    const BallFrame* second = GetRawFramePtr(b);
    const XPointRot3_16 q = second->Spheres()[ball];
    ReleaseRawFramePtr(b);
    const int x = (Cos(angle) * q.x + Sin(angle) * q.z) >> 8;
    const int z = (Cos(angle) * q.z - Sin(angle) * q.x) >> 8;
    return XTVector3<int>(p.x - x, p.y - q.y, p.z - z);
}

int XGloobs::GetBallFrameFlags(int32_t frame) {
    // The flags are read before the release, after which the frame pointer must not be used.
    const int flags = GetRawFramePtr(frame)->flags;
    ReleaseRawFramePtr(frame);
    return flags;
}

void XGloobs::sRotatePoint(XTVector3<int>& v, int a1, int a2, int a3, int a4) {
    ::RotateBallPoint(v.x, v.y, v.z, a1, a2, a3, a4);
}

// Roll is passed before tilt, in the order the projection uses for positions; swapping them would
// turn points differently from the spheres they belong to.
void XGloobs::sRotatePoint(XTVector3<int>& v, const BallState& pose) {
    sRotatePoint(v, pose.rotation, pose.roll, pose.tilt, pose.afterTilt);
}

void XGloobs::sRotatePoint(XTVector3<int>& v, const RotateParams& params) {
    sRotatePoint(v, params.rotation, params.roll, params.tilt, params.afterTilt);
}

// The pose keeps a bare pointer in a slot chosen by the mode: one for each ball, one around the
// head and one behind. A null sprite empties the slot. An unknown mode or a ball out of range
// changes nothing.
void XGloobs::SetStackedSprite(BallState& pose, XSprite* sprite, EStackMode mode, int ball) {
    int slot;
    switch (mode) {
    case kStackOnBall:
        if (ball < 0 || ball >= kMaxBalls)
            return;
        slot = ball;
        break;
    case kStackAroundHead:
        slot = BallState::kHeadStackSlot;
        break;
    case kStackBehind:
        slot = BallState::kBehindStackSlot;
        break;
    default:
        return;
    }
    pose.stacked[slot] = sprite;
    if (sprite)
        sprite->SetStacked(true);
}

// Clears the stacked mark on the sprites still held and empties all slots, without deleting the
// sprites.
void XGloobs::EndStackedSprite(BallState& pose) {
    for (XSprite*& sprite : pose.stacked) {
        if (sprite)
            sprite->SetStacked(false);
        sprite = nullptr;
    }
}

void XGloobs::sRotatePoint(XTVector3<int>& v, const XPointRot3_16& record) {
    sRotatePoint(v, record.angle1, record.angle2, record.angle3);
}

// Takes a direction from the sphere's own axes to the screen: first the record's angles, then the
// head turn for a present head sphere, then the pose's rotation. The order must stay, because each
// step works in the axes left by the one before. No scaling or position is involved.
void XGloobs::RotateBallPoint(XTVector3<int>& v, const BallState& pose, int ball,
                              const XPointRot3_16& record) const {
    sRotatePoint(v, record);
    Cordix* model = Model();
    if (model && ball >= 0 && ball < kMaxBalls && model->Look().bodyParts[kHeadList][ball] &&
        IsPresent(ball))
        TurnByHead(v.x, v.y, v.z, pose.headTrack);
    sRotatePoint(v, pose);
}

// Builds the same rotation as a matrix by sending the three axis vectors through it; each result
// becomes one column. The vectors are 256 long, so an entry of 256 stands for 1, and a product
// with this matrix must be shifted right by 8.
XIntRotation XGloobs::RotateBallPoint(const BallState& pose, int ball,
                                      const XPointRot3_16& record) const {
    XIntRotation out;
    for (int axis = 0; axis < 3; ++axis) {
        XTVector3<int> v;
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = 256;
        RotateBallPoint(v, pose, ball, record);
        out.m[0][axis] = v.x;
        out.m[1][axis] = v.y;
        out.m[2][axis] = v.z;
    }
    return out;
}
