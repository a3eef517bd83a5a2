// The alignment of toys drawn as small sphere models: in a pet's mouth or paws, dangling
// from the hand, pointing from the hand at the nearest mouth, and stretched between a
// tugging pet and the user.
#include "playpen/ToySprite.h"

#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Radians to the engine's 256ths of a turn, half away from zero.
int ToAngle(double radians) {
    // A quarter turn of PI / 2 gives 64 and a half turn gives 128, so angles taken from atan2 come
    // out between -128 and 128.
    return radians == 0 ? 0 : RoundHalfAway(radians * 256 / (2 * PI));
}

// Euclidean, towards zero.
int Distance(const XTPoint<int>& a, const XTPoint<int>& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The cast drops the fraction: offsets (3, 4) give 5, but (1, 1) give 1.
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int IntegerSqrt(int value) {
    // The floating-point root is only an estimate; the two loops move it to the largest root whose
    // square still fits, so 24 gives 4 and 25 gives 5. The value must not be negative.
    int root = static_cast<int>(std::sqrt(static_cast<double>(value)));
    while (root > 0 && root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// The posed model's bounds, centred where rect was.
void FitRectToPose(XGloobs& model, BallState& pose, XTRect<int>& rect) {
    model.GetCartesianCoordinates(pose);
    const XTPoint<int> centre = rect.Center();
    const int width = pose.bounds.right - pose.bounds.left;
    const int height = pose.bounds.bottom - pose.bounds.top;
    // The far edges are the near ones plus the full size, so halving loses no pixel: width 5
    // around centre 10 spans 8 to 13.
    rect = XTRect<int>(centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
                       centre.y - height / 2 + height);
}

} // namespace

XTPoint<int> ToySprite::GetCursorPoint() {
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
}

XTPoint<int> ToySprite::GetPetSnapPoint(PetSprite* pet) {
    // The universal ball number is translated for each pet, because the same body part may have
    // another index in another pet's model.
    return pet->GetBallPoint(pet->MapFromUBall(GetSnapToUBall()));
}

void ToySprite::AimSmoother(FudgerId id, int target) {
    Fudger& fudger = GetFudger(id);
    fudger.EnableAiming();
    fudger.SetAimTarget(target);
}

void ToySprite::AimPreRotations(RotationTriple which) {
    AimSmoother(FudgerId::preRotation, itsPreRotation[which]);
    AimSmoother(FudgerId::preRoll, itsPreRoll[which]);
    AimSmoother(FudgerId::preTilt, itsPreTilt[which]);
}

// Sets targets only; the caller places the toy. dy is positive when b lies above a on the screen.
// l is never negative, which keeps roll within -64 to 64 and leaves up or down to tilt. With c 0,
// a line straight up gives roll 0 and tilt 0, straight down gives tilt 128, and 10 right with 10
// up gives roll 32 - 64 = -32.
void ToySprite::AimAlong(const XTPoint<int>& a, const XTPoint<int>& b) {
    const int dx = b.x - a.x;
    const int dy = a.y - b.y;
    const int c = theCosTablePtr[NormalizeAngleFunc(GetNextBallState().rotation)] / 5;
    const int l = IntegerSqrt(c * c + dy * dy);
    // Along no line at all the toy keeps the way it hangs.
    if ((l == 0 && dx == 0) || (c == 0 && dy == 0))
        return;
    AimSmoother(FudgerId::roll, ToAngle(std::atan2(l, dx)) - 64);
    AimSmoother(FudgerId::tilt, ToAngle(std::atan2(c, dy)));
}

// ---- distances and placing --------------------------------------------------------------------

int ToySprite::GetToyDistFromPetMouth(PetSprite* pet) {
    return Distance(GetBallPoint(itsMouthBall), GetPetSnapPoint(pet));
}

int ToySprite::GetHandDistFromPetMouth(PetSprite* pet) {
    return Distance(GetCursorPoint(), GetPetSnapPoint(pet));
}

int ToySprite::GetHandDistFromHandBall() {
    return Distance(GetBallPoint(itsHandBall), GetCursorPoint());
}

void ToySprite::PutToyInMouth(PetSprite* pet) {
    const XTPoint<int> mouth = GetBallPoint(itsMouthBall);
    const XTPoint<int> snap = GetPetSnapPoint(pet);
    XTRect<int> rect = GetDrawRect();
    // Moves the rectangle without turning the toy: a mouth ball at (100, 80) and a snap point at
    // (130, 75) shift it by (30, -5).
    rect.Offset(XTPoint<int>(snap.x - mouth.x, snap.y - mouth.y));
    SetDrawRect(rect, true);
}

void ToySprite::PutToyInHand() {
    const XTPoint<int> hand = GetBallPoint(itsHandBall);
    const XTPoint<int> cursor = GetCursorPoint();
    XTRect<int> rect = GetDrawRect();
    rect.Offset(XTPoint<int>(cursor.x - hand.x, cursor.y - hand.y));
    SetDrawRect(rect, true);
}

PetSprite* ToySprite::FindClosestPet() {
    OrboSprite* found[2] = {};
    // The limit passed here must match the size of found; no more than two pets are compared.
    const int n = GetAllPets(GetPenSprite(PenRole::Desktop), found, 2);
    PetSprite* closest = nullptr;
    int closestDistance = 0;
    for (int i = 0; i < n; ++i) {
        auto* pet = dynamic_cast<PetSprite*>(found[i]);
        if (!pet)
            continue;
        const int distance = GetToyDistFromPetMouth(pet);
        if (!closest || distance < closestDistance) {
            closest = pet;
            closestDistance = distance;
        }
    }
    return closest;
}

// ---- alignment ----------------------------------------------------------------------------------

void ToySprite::AlignHeldToyToPet(PetSprite* pet) {
    // Aiming comes first and placing last, so that the hand ball ends on the cursor.
    AimAlong(GetCursorPoint(), GetPetSnapPoint(pet));
    PutToyInHand();
}

// now, withHead and keepRotation matter only in the two follow modes; the paws and suckling modes
// ignore them.
void ToySprite::AlignToPet(PetSprite* pet, vlbool now, vlbool withHead, vlbool keepRotation) {
    if (!pet)
        return;
    switch (its3DAttachMode) {
    case kAttachPaws: {
        const XTPoint<int> first = pet->GetBallPoint(pet->MapFromUBall(21));
        const XTPoint<int> second = pet->GetBallPoint(pet->MapFromUBall(20));
        AlignToyPoints along;
        // With neither ball placed, AlignToPoints centres the toy between the two paw points at
        // its natural length.
        along.mayGrow = along.mayShrink = along.placeFirst = along.placeSecond = 0;
        AlignToPoints(&pet->GetNextBallState(), first, second, &along);
        break;
    }
    case kAttachSuckling:
        AimSmoother(FudgerId::preRoll, 64);
        AimSmoother(FudgerId::preTilt, 12);
        AimAlong(pet->GetBallPoint(pet->MapFromUBall(20)), GetPetSnapPoint(pet));
        PutToyInMouth(pet);
        break;
    default: {
        AimPreRotations(its3DAttachMode == kAttachFollowMode0 ? kMode0 : kMode1);
        const BallState& pose = pet->GetNextBallState();
        // Without the head the default head track is added instead, so the toy follows the body's
        // pose alone.
        const HeadTrackParams head = withHead ? pose.headTrack : HeadTrackParams();
        const int tilt = NormalizeAngleFunc(pose.tilt + head.headTilt);
        const int roll = NormalizeAngleFunc(pose.roll + head.headCock);
        // kKeepRotation is passed on as it is, since normalising 666 would turn it into an
        // ordinary angle.
        const int rotation =
            keepRotation ? kKeepRotation : NormalizeAngleFunc(pose.rotation + head.headRotation);
        SetXYZRotation(tilt, rotation, roll, now);
        break;
    }
    }
    // The pet's redraw takes in what it carries.
    pet->SetExtraRect(stagerect::Union(GetDrawRect(), GetExtraRect()));
}

// Works on copies of the pose and the rectangle: roll is set along the line, the length is fitted,
// the rectangle is moved, and only then are both stored. Coinciding points give no direction, so
// the toy is left untouched for them. The holder's pose is not used.
void ToySprite::AlignToPoints(const BallState*, const XTPoint<int>& first,
                              const XTPoint<int>& second, const AlignToyPoints* params) {
    int ballA = itsMouthBall;
    int ballB = itsHandBall;
    int preRotation = itsPreRotation[kTugged];
    int preRoll = itsPreRoll[kTugged];
    int preTilt = itsPreTilt[kTugged];
    int maxDistance = itsMaxStretchDistance;
    bool grow = false;
    bool shrink = false;
    bool placeFirst = true;
    bool placeSecond = false;
    if (params) {
        grow = params->mayGrow != 0;
        shrink = params->mayShrink != 0;
        placeFirst = params->placeFirst != 0;
        placeSecond = params->placeSecond != 0;
        if (params->firstBall >= 0)
            ballA = params->firstBall;
        if (params->secondBall >= 0)
            ballB = params->secondBall;
        if (params->preRotation != AlignToyPoints::kToysOwnAngle)
            preRotation = params->preRotation;
        if (params->preRoll != AlignToyPoints::kToysOwnAngle)
            preRoll = params->preRoll;
        if (params->preTilt != AlignToyPoints::kToysOwnAngle)
            preTilt = params->preTilt;
        if (params->maxDistance >= 0)
            maxDistance = params->maxDistance;
    }
    XGloobs* model = GetGloobs();
    // Only a sphere model has two spheres to lay along the points.
    if ((first.x == second.x && first.y == second.y) || !model)
        return;

    const struct {
        FudgerId id;
        int target;
    } pre[] = {{FudgerId::preRotation, preRotation},
               {FudgerId::preRoll, preRoll},
               {FudgerId::preTilt, preTilt}};
    for (const auto& smoother : pre) {
        GetFudger(smoother.id).SetDriftTarget(0);
        AimSmoother(smoother.id, smoother.target);
    }
    BallState pose = GetNextBallState();
    // Any stretch of the previous frame is dropped first, so lengths are measured from the natural
    // model. A second point straight below the first gives roll 0, one straight to its right 64.
    pose.scaleZ = 0;
    pose.roll = ToAngle(std::atan2(second.x - first.x, second.y - first.y));
    // Roll jumps to the line at once, while the three pre-rotations above only aim at their
    // targets.
    GetFudger(FudgerId::roll).SetFudgerNow(pose.roll);

    XTRect<int> rect = GetDrawRect();
    XTPoint<int> a;
    XTPoint<int> b;
    auto project = [&] {
        // The rectangle must fit the pose before the balls are read, because their screen points
        // are computed within it.
        FitRectToPose(*model, pose, rect);
        a = model->GetBallPoint(pose, rect, ballA);
        b = model->GetBallPoint(pose, rect, ballB);
    };
    // The second pass measures again with the first pass's stretch applied and corrects what is
    // left, as the projected length need not grow in proportion to scaleZ.
    for (int pass = 0; pass < 2; ++pass) {
        project();
        const int n = Distance(a, b);
        if ((!grow && !shrink) || n == 0)
            continue;
        const int f = std::min(Distance(first, second), maxDistance);
        // With masterScale 256, no stretch yet, n 50 and f 75 this gives 75 * 256 / 50 - 256 =
        // 128. If that makes n 70, the second pass gives 75 * 384 / 70 - 256 = 155. A direction
        // that is not allowed falls back to the natural length.
        int stretch = f * (pose.scaleZ + pose.masterScale) / n - pose.masterScale;
        if ((stretch > 0 && !grow) || (stretch < 0 && !shrink))
            stretch = 0;
        pose.scaleZ = stretch;
    }
    // The last pass may have changed scaleZ, so a, b and the rectangle are stale until projected
    // again.
    project();
    // With neither ball placed the midpoints are matched: points at 100 and 200 with balls at 90
    // and 170 move by (300 - 260) / 2 = 20, to 110 and 190. With both flags set no branch applies.
    XTPoint<int> move;
    if (placeFirst && !placeSecond)
        move = XTPoint<int>(first.x - a.x, first.y - a.y);
    else if (placeSecond && !placeFirst)
        move = XTPoint<int>(second.x - b.x, second.y - b.y);
    else if (!placeFirst && !placeSecond)
        move = XTPoint<int>((first.x + second.x - a.x - b.x) / 2,
                            (first.y + second.y - a.y - b.y) / 2);
    rect.Offset(move);
    SetDrawRect(rect, false);
    GetNextBallState() = pose;
}

void ToySprite::Update3DToy() {
    if (JustDropped())
        SetXYZRotation(itsRestTilt, itsRestRotation, itsRestRoll, false);
    OrboSprite* holder = GetGrabbing();
    PetSprite* tugger = GetTugging();
    if (holder && IsPenSprite(holder, PenRole::Cursor)) {
        if (tugger) {
            // AlignToPoints aims at this triple by itself, but AlignHeldToyToPet does not touch
            // the pre-rotations.
            AimPreRotations(kTugged);
            if (itsTugStretch) {
                AlignToyPoints stretched;
                stretched.mayGrow = stretched.mayShrink = 1;
                stretched.placeFirst = 1;
                stretched.placeSecond = 0;
                AlignToPoints(&tugger->GetNextBallState(), GetPetSnapPoint(tugger),
                              GetCursorPoint(), &stretched);
            } else {
                // This puts the toy in the hand, then PutToyInMouth shifts it again, so the pet's
                // end wins and the hand ball may lie off the cursor.
                AlignHeldToyToPet(tugger);
                PutToyInMouth(tugger);
            }
        } else if (PetSprite* pet = FindClosestPet()) {
            AlignToyPoints pointing;
            pointing.mayShrink = 1;
            AlignToPoints(&pet->GetNextBallState(), GetPetSnapPoint(pet), GetCursorPoint(),
                          &pointing);
            // pointing keeps placeFirst at its default, which lays the toy's mouth ball on the
            // pet's mouth; this brings the toy back to the hand with the turn and squeeze kept.
            PutToyInHand();
        } else {
            // Nobody to point at: it dangles from the hand.
            SetSwingSprite(holder);
            AimSmoother(FudgerId::preTilt, 0);
        }
    } else if (holder && !tugger) {
        // Held by something other than the cursor, the toy goes to its rest angles, unless a pet
        // is tugging on it.
        SetXYZRotation(itsRestTilt, itsRestRotation, itsRestRoll, false);
        AimSmoother(FudgerId::preTilt, 0);
    }
}
