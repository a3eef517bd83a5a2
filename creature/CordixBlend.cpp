// Copying a model and blending two of them by percentage: a pet keeps its adult model and
// its young one and grows from the one into the other.

#include "creature/Cordix.h"

#include "creature/XTailCordix.h"
#include "engine/XPath.h"
#include "engine/XTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace CordixLimits;

namespace {

// first + percent * (second - first) / 100, truncated toward zero; the product is worked
// out wide so that large values from a text can't overflow.
int Blend(int first, int second, int percent) {
    // Only the change is truncated, so an inexact result stays on the first value's side: from 10
    // to 5 at 50 percent the change is -250 / 100 = -2, giving 8. With percent from 0 to 100 the
    // result lies between the two values, so the cast back to int loses nothing.
    int64_t difference = static_cast<int64_t>(second) - first;
    return static_cast<int>(first + percent * difference / 100);
}

// The reference sphere doesn't count: an entry with three zero offsets is treated the same as no
// move.
bool HasOffset(const BallMove& move) {
    return move.dx != 0 || move.dy != 0 || move.dz != 0;
}

// Each model's moves by sphere number; a later move of a sphere replaces an earlier one.
void SpreadMoves(const CordixGrowth& growth, BallMove (&table)[kMaxBalls]) {
    // Spheres without a move must read as zero offsets, since the caller tests and blends the
    // whole table.
    std::fill(std::begin(table), std::end(table), BallMove());
    for (int i = 0; i < growth.moveCount; ++i)
        table[growth.moves[i].ball] = growth.moves[i];
}

} // namespace

// Textures are owned one to a slot, so each is duplicated; an empty source slot also drops the
// texture this model held there.
void Cordix::CopyTextures(const Cordix& source) {
    for (int i = 0; i < kMaxTextures; ++i) {
        const TextureLookup& from = source.itsTextures[i];
        itsTextures[i].singleColor = from.singleColor;
        itsTextures[i].texture = from.texture ? std::make_unique<XTexture>(*from.texture) : nullptr;
    }
}

void Cordix::CopyTextureInfo(const Cordix& source) {
    for (int i = 0; i < kMaxBalls; ++i)
        itsTextureInfo[i] = source.itsTextureInfo[i];
}

// With full unset, itsGrowth keeps its old contents and the caller has to fill it, as Average
// does. The module list stays this model's own in either case.
void Cordix::Copy(const Cordix& source, vlbool full) {
    // A self-copy would give up the tail below before taking it again.
    if (&source == this)
        return;
    itsGloobs = source.itsGloobs;
    itsLoaded = source.itsLoaded;
    itsNumGloobs = source.itsNumGloobs;
    itsLook = source.itsLook;
    if (full)
        itsGrowth = source.itsGrowth;
    // The tail is shared and counted by use. If both models already hold the same one, the
    // source's own use keeps it alive between this release and the AddUse.
    XTailCordix::Release(itsTail);
    itsTail = source.itsTail;
    if (itsTail)
        itsTail->AddUse();
    CopyTextures(source);
    CopyTextureInfo(source);
    itsHeadShot = source.itsHeadShot;
    // The seed travels with the name, so a copy reaches the same voice change point as its source.
    SetFileName(source.GetFileName(), source.GetRandSeed());
}

int Cordix::VoiceChangePoint(unsigned seed) {
    // One step of the program's generator on a state of our own, so that the pet's other
    // chances go on undisturbed; seed + 2 keeps it apart from the markings' draws.
    uint32_t state = (seed + 2u) * 214013u + 2531011u;
    // The draw has 15 bits; dropping the lowest two and taking the remainder by 21 gives 0 to 20,
    // an offset to which Average adds 40. Seed 0 makes the state 2959037, the draw 45 and the
    // result 11, so that pet's voice changes at 51 percent.
    int draw = static_cast<int>((state >> 16) & 0x7FFF);
    return (draw >> 2) % 21;
}

void Cordix::Average(const Cordix& first, const Cordix& second, int percent) {
    if (this == &first || this == &second) {
        // The blend reads both models while it writes this one.
        Cordix blend(nullptr);
        // This runs at most one level deep, because the local model is neither of the two sources.
        blend.Average(first, second, percent);
        Copy(blend, true);
        return;
    }
    // Blend relies on this range to stay between its two values.
    int p = std::clamp(percent, 0, 100);
    if (!first.IsLoaded() && !second.IsLoaded()) {
        SetDefaults();
        return;
    }
    // With just one loaded model, or the same model twice, there is nothing to mix: the result is
    // a full copy whatever the percentage.
    if (first.IsLoaded() && (!second.IsLoaded() || &first == &second)) {
        Copy(first, true);
        return;
    }
    if (!first.IsLoaded()) {
        Copy(second, true);
        return;
    }

    // Brings the look, tail, textures, paint spots and sphere count from the first model, which
    // the steps below build on. The growth part is not copied, so each of its fields has to be set
    // in this method or its helpers; a field left out would keep the value from an earlier blend.
    Copy(first, false);
    if (itsTail)
        itsTail->SetLengthsToAdjust();

    const CordixGrowth& a = first.itsGrowth;
    const CordixGrowth& b = second.itsGrowth;
    CordixGrowth& out = itsGrowth;
    int voice = VoiceChangePoint(first.GetRandSeed());
    // A path can't be mixed, so it switches over in one step: with an offset of 11, 50 percent
    // still takes the first model's sounds and 51 the second's.
    BoundedStrCopy(out.soundsPath, p - 40 - voice >= 0 ? b.soundsPath : a.soundsPath, kPathSize);

    for (int i = 0; i < kMaxFactors; ++i) {
        const BrainFactor& f = a.factors[i];
        const BrainFactor& s = b.factors[i];
        out.factors[i].center = Blend(f.center, s.center, p);
        out.factors[i].defaultValue = Blend(f.defaultValue, s.defaultValue, p);
        out.factors[i].rate = Blend(f.rate, s.rate, p);
        // A type is a choice rather than an amount, so the first model's stands at any percentage.
        out.factors[i].movementType = f.movementType;
        out.factors[i].weight = Blend(f.weight, s.weight, p);
    }

    const CordixExtensions& fe = a.extensions;
    const CordixExtensions& se = b.extensions;
    CordixExtensions& oe = out.extensions;
    oe.bodyExtension = Blend(fe.bodyExtension, se.bodyExtension, p);
    oe.faceExtension = Blend(fe.faceExtension, se.faceExtension, p);
    oe.earExtension = Blend(fe.earExtension, se.earExtension, p);
    for (int i = 0; i < 2; ++i) {
        oe.legExtension[i] = Blend(fe.legExtension[i], se.legExtension[i], p);
        oe.headEnlargement[i] = Blend(fe.headEnlargement[i], se.headEnlargement[i], p);
        oe.feetEnlargement[i] = Blend(fe.feetEnlargement[i], se.feetEnlargement[i], p);
        oe.defaultScales[i] = Blend(fe.defaultScales[i], se.defaultScales[i], p);
    }

    AverageTextureInfo(first, second, p);
    AverageFatList(first, second, p);
    AverageBallMoveList(first, second, p);
    // Has to come before the projections, which check their sphere numbers against the added count
    // set here.
    AverageBallAddedList(first, second, p);
    AverageBallProjectList(first, second, p);

    for (int ball = 0; ball < kMaxBalls; ++ball) {
        out.fuzz[ball] = Blend(a.fuzz[ball], b.fuzz[ball], p);
        out.sizeDifference[ball] = Blend(a.sizeDifference[ball], b.sizeDifference[ball], p);
        out.pettingFuzz[ball] = Blend(a.pettingFuzz[ball], b.pettingFuzz[ball], p);
    }
}

// Expects this model to hold the first model's spots already, as Copy leaves them: the loop runs
// over the spots here and indexes both sources alike. Size, fuzz and direction are blended;
// colours, textures and outlines remain the first model's.
void Cordix::AverageTextureInfo(const Cordix& first, const Cordix& second, int percent) {
    float weight = static_cast<float>(percent) * 0.01f;
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        const std::vector<PaintSpot>& from = first.itsTextureInfo[ball].spots;
        const std::vector<PaintSpot>& to = second.itsTextureInfo[ball].spots;
        std::vector<PaintSpot>& spots = itsTextureInfo[ball].spots;
        // Spots are paired by position, so lists of unequal length can't be matched and the sphere
        // keeps the first model's spots.
        if (from.size() != to.size()) {
            XTrace("#### WARNING: paintball lists don't match (ball %d)", ball);
            continue;
        }
        for (size_t i = 0; i < spots.size(); ++i) {
            const PaintSpot& f = from[i];
            const PaintSpot& s = to[i];
            PaintSpot& spot = spots[i];
            spot.diameterPercent = Blend(f.diameterPercent, s.diameterPercent, percent);
            spot.fuzz = Blend(f.fuzz, s.fuzz, percent);
            float direction[3];
            float lengthSquared = 0;
            for (int axis = 0; axis < 3; ++axis) {
                direction[axis] =
                    f.direction[axis] + weight * (s.direction[axis] - f.direction[axis]);
                lengthSquared += direction[axis] * direction[axis];
            }
            // Opposite directions meet at the centre; the first model's spot stays put then.
            if (lengthSquared > 0) {
                // A straight mix of two unit vectors is shorter than one, so it is scaled back:
                // (1, 0, 0) and (0, 1, 0) at 50 percent give (0.5, 0.5, 0), which becomes about
                // (0.707, 0.707, 0).
                float length = std::sqrt(lengthSquared);
                for (int axis = 0; axis < 3; ++axis)
                    spot.direction[axis] = direction[axis] / length;
            }
            // The cache copied from the first model is keyed by sphere diameter alone, so it would
            // otherwise still pass as valid after the direction and size have changed.
            spot.ForgetGeometry();
        }
    }
}

// A sphere that one model leaves out has a delta of 0 there, so its value fades: 10 against 0 at
// 25 percent gives 8.
void Cordix::AverageFatList(const Cordix& first, const Cordix& second, int percent) {
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        itsGrowth.thinDeltas[ball] =
            Blend(first.itsGrowth.thinDeltas[ball], second.itsGrowth.thinDeltas[ball], percent);
        itsGrowth.fatDeltas[ball] =
            Blend(first.itsGrowth.fatDeltas[ball], second.itsGrowth.fatDeltas[ball], percent);
    }
}

// The two lists may name different spheres in different orders, so they are first spread out by
// sphere number. The result has at most one move per sphere, in rising order, and therefore fits
// the table.
void Cordix::AverageBallMoveList(const Cordix& first, const Cordix& second, int percent) {
    BallMove from[kMaxBalls];
    BallMove to[kMaxBalls];
    SpreadMoves(first.itsGrowth, from);
    SpreadMoves(second.itsGrowth, to);
    int count = 0;
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        const BallMove& f = from[ball];
        const BallMove& s = to[ball];
        if (!HasOffset(f) && !HasOffset(s))
            continue;
        BallMove& move = itsGrowth.moves[count++];
        move.ball = ball;
        move.dx = Blend(f.dx, s.dx, percent);
        move.dy = Blend(f.dy, s.dy, percent);
        move.dz = Blend(f.dz, s.dz, percent);
        // A sphere number can't be blended. The second model's reference is used just where the
        // first has no offset for this sphere, and the offset then grows from zero.
        move.reference = HasOffset(f) ? f.reference : s.reference;
    }
    itsGrowth.moveCount = count;
}

void Cordix::AverageBallAddedList(const Cordix& first, const Cordix& second, int percent) {
    const CordixGrowth& a = first.itsGrowth;
    const CordixGrowth& b = second.itsGrowth;
    itsGrowth.sizeFromFlag = a.sizeFromFlag;
    itsGrowth.addGroupCount = a.addGroupCount;
    itsGrowth.addCount = a.addCount;
    std::copy(std::begin(a.added), std::end(a.added), itsGrowth.added);
    // Records are paired by their place in the list. When the counts differ, the first model's
    // list, copied above, stands unblended.
    if (a.addCount != b.addCount) {
        XTrace("# WARNING: Add ball lists are different!  Using %s (instead of %s)",
               first.GetFileName(), second.GetFileName());
        return;
    }
    // Base, colours, groups and texture keep the first model's values; position, fuzz and size are
    // mixed.
    for (int i = 0; i < a.addCount; ++i) {
        BallAdded& added = itsGrowth.added[i];
        added.x = Blend(a.added[i].x, b.added[i].x, percent);
        added.y = Blend(a.added[i].y, b.added[i].y, percent);
        added.z = Blend(a.added[i].z, b.added[i].z, percent);
        added.fuzz = Blend(a.added[i].fuzz, b.added[i].fuzz, percent);
        added.ballSize = Blend(a.added[i].ballSize, b.added[i].ballSize, percent);
    }
}

void Cordix::AverageBallProjectList(const Cordix& first, const Cordix& second, int percent) {
    const CordixGrowth& a = first.itsGrowth;
    const CordixGrowth& b = second.itsGrowth;
    int n = itsNumGloobs;
    // Sphere numbers from here on name nothing in the blend: 67 base spheres and 5 added ones give
    // a limit of 72. The second model may have more added spheres than the first, so its
    // projections can reach past this.
    int limit = n + itsGrowth.addCount;
    int count = 0;
    itsGrowth.projectsInvolveAdded = false;
    for (int i = 0; i < std::max(a.projectCount, b.projectCount); ++i) {
        BallProject project;
        if (i < a.projectCount && i < b.projectCount) {
            const BallProject& f = a.projects[i];
            const BallProject& s = b.projects[i];
            project = f;
            if (f.from == s.from && f.to == s.to) {
                project.percent = Blend(f.percent, s.percent, percent);
            } else {
                XTrace("# WARNING: can't average project gloobs #%d: mismatch %d/%d vs. %d/%d", i,
                       f.from, f.to, s.from, s.to);
                // The first model's projection fades out toward 100 percent, where it has no
                // effect: 60 becomes 80 halfway. The second model's pair at this place is not
                // taken up.
                project.percent = Blend(f.percent, 100, percent);
            }
        } else if (i < a.projectCount) {
            project = a.projects[i];
            project.percent = Blend(project.percent, 100, percent);
        } else {
            // Fades in from 100 percent, where it has no effect.
            project = b.projects[i];
            project.percent = Blend(100, project.percent, percent);
        }
        // Without frame data nothing tells base spheres from added ones.
        if (n >= 0) {
            if (project.from >= limit || project.to >= limit) {
                XTrace("# WARNING: projectBall %d from second list refers to non-existant "
                       "addball!",
                       i);
                continue;
            }
            // Tested after the range check, so that a dropped projection doesn't set the flag.
            if (project.from >= n || project.to >= n)
                itsGrowth.projectsInvolveAdded = true;
        }
        // The separate count closes the gaps left by dropped projections.
        itsGrowth.projects[count++] = project;
    }
    itsGrowth.projectCount = count;
}
