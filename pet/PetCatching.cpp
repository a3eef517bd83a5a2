// Catching on the run: a dog chasing a thrown toy leaps or skids to meet it, and a sniffing or
// chasing pet checks whether simply standing up would put its mouth on the target (the blend
// align), trying that pose in a saved copy of its scripts.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"

#include <cstdlib>

namespace {

constexpr int kAlignReach = 75; // a predicted target nearer than this may be blend-aligned
constexpr int kMouthReach = 30; // the mouth must come this near
constexpr int kCatchAhead = 10; // frames a catch looks ahead

} // namespace

XTPoint<int> PetSprite::FuturePointOf(OrboSprite* sprite, int frames) {
    // A sprite at rest stays where it is (one never moved has no motion history).
    if (!sprite || sprite->GetSpeed() == 0)
        return GetSpriteLocation1(sprite);
    return sprite->GetFuturePoint(frames);
}

XTPoint<int> PetSprite::GetMyLocomoteFuturePt(int frames) {
    return XTPoint<int>(lastPos.x + frames * (lastPos.x - prevPos.x),
                        lastPos.y + frames * (lastPos.y - prevPos.y));
}

int PetSprite::GetNumFramesInJumpOrSkid(UAction action) {
    switch (action) {
    case 42:
        return 15;
    case 44:
    case 52:
        return 9;
    case 51:
        return 7;
    case 53:
        return 8;
    default:
        return 10;
    }
}

vlbool PetSprite::ComputeCatchToyStuff(XTPoint<int> ownFuture, XTPoint<int> targetFuture,
                                       UAction* action, XTPoint<int>* point, UAction forced) {
    const int angle = DirectionTo(targetFuture);
    const int d = pen::RoundedDistance(ownFuture, targetFuture);
    const int age = drives[kDriveAge].GetVal();
    const bool young = age < 26;
    const bool takeOff = GetCurNeutralPos() == MapFromUNeutral(young ? 10 : 9);
    // A target behind and above: skid round to it.
    if (std::abs(angle) > 96 && targetFuture.y < GetSpriteLocation1(this).y && d < 400 && takeOff) {
        UAction chosen = forced;
        if (!chosen) {
            if (age < 5 && PercentChance(50))
                return false;
            if (young && PercentChance(MapBiorhythmToRange(kDriveAgility, 100, 50)))
                return false;
            if (PercentChance(MapBiorhythmToRange(kDriveAgility, 0, 100)))
                chosen = young ? 53 : PickFrom2(44, 45);
            else
                chosen = young ? 52 : 43;
        }
        *action = chosen;
        *point = targetFuture;
        return true;
    }
    // A target ahead: leap for it when it is within the leap's reach.
    if (std::abs(NormalizeAngleFunc(angle - MyRotation())) < 32 && takeOff) {
        const UAction chosen = forced ? forced : (age > 25 ? 42 : 51);
        if (d < 10 * GetNumFramesInJumpOrSkid(chosen)) {
            *action = chosen;
            *point = targetFuture;
            return true;
        }
    }
    return false;
}

vlbool PetSprite::CheckForCustomLocomoteConditions() {
    OrboSprite* target = locoTarget.Get();
    if (!AmIADog() || gait != 2 || frameCount == 0 || !target)
        return false;
    const XTRect<int> screen = GetTheScreenRect();
    XTPoint<int> own = GetMyLocomoteFuturePt(kCatchAhead);
    XTPoint<int> ahead = FuturePointOf(target, kCatchAhead);
    if (!pen::Contains(screen, ahead))
        return false;
    UAction a = 0;
    XTPoint<int> p;
    if (!ComputeCatchToyStuff(own, ahead, &a, &p, 0))
        return false;
    // The same catch must still work where both will be once the leap or skid has played.
    const int n = GetNumFramesInJumpOrSkid(a);
    own = GetMyLocomoteFuturePt(n);
    ahead = FuturePointOf(target, n);
    UAction b = 0;
    if (!pen::Contains(screen, ahead) || !ComputeCatchToyStuff(own, ahead, &b, &p, a))
        return false;
    catchAction = a;
    targetPoint = p;
    PetTraceAbout(this, "catch %d for %s at %d %d", static_cast<int>(a), target->GetSName(), p.x,
                  p.y);
    return true;
}

vlbool PetSprite::CheckForBlendAlign() {
    OrboSprite* target = locoTarget.Get();
    if ((gait != 1 && gait != 2) || !target) {
        blendAlignDone = 1;
        return false;
    }
    const int neutral = GetCurNeutralPos();
    if (neutral == MapFromUNeutral(9) || neutral == MapFromUNeutral(10) ||
        neutral == MapFromUNeutral(1))
        return false;
    const XTPoint<int> ahead = FuturePointOf(target, neutral == MapFromUNeutral(5) ? 4 : 15);
    const int d = pen::RoundedDistance(GetSpriteLocation1(this), ahead);
    if (d < kAlignReach) {
        if (d > alignBestDist && alignSeen) {
            blendAlignDone = 1;
            return false;
        }
        alignSeen = 1;
        alignBestDist = d;
    }
    if (pen::Contains(GetTheScreenRect(), ahead) &&
        std::abs(NormalizeAngleFunc(DirectionTo(ahead) - MyRotation())) < 32 && d < kAlignReach) {
        stateLatch = 1;
        // Stand up in a copy of the scripts and see where the mouth would be.
        SaveEnvironment(false);
        ResetStack(1, 5);
        PushTransitionToNeutralPos(MapFromUNeutral(1));
        for (int guard = 0; guard < 200 && GetStackRemaining() > 0; ++guard)
            ScriptSprite::PopScript();
        ScriptSprite::PopScript();
        const XTPoint<int> mouth = GetBallPoint(mouthBall);
        RestoreEnvironment();
        const int md = pen::RoundedDistance(mouth, ahead);
        if (md < kMouthReach) {
            blendAligned = 1;
            targetPoint = ahead;
            return true;
        }
        if (md > alignBestMouthDist)
            blendAlignDone = 1;
        else
            alignBestMouthDist = md;
        return false;
    }
    if (stateLatch)
        blendAlignDone = 1;
    return false;
}
