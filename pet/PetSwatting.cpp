// Swatting with a paw: the height of the target picks the swat, a hit sends a toy flying,
// knocks one out of the shelf or a container, or pushes the user's pointer aside; between
// swats the pet may wait and watch.

#include "pet/PetSprite.h"

#include "engine/XCursor.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/HuntingHelpers.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"

#include <cmath>

using namespace hunting;

namespace {

constexpr int kHitReach = 50;         // a paw this near the target hits it
constexpr int kContainedReach = 100;  // a target in a container is hit from further
constexpr int kBehindShelf = 1000;    // the miss of a paw that only meets the shelf
constexpr int kCursorPush = 50;       // how far a hit moves the pointer
constexpr int kUserAwayFrames = 5880; // an idle user's pointer is left alone
constexpr int kContainerKnock = 10;
constexpr int kShelfShake = 25;
constexpr int kBellKind = 20;
constexpr EAdj kAdjBulk = static_cast<EAdj>(6);
constexpr int kGiveUpHeight = 8;

bool InAnyContainer(PetSprite& pet, OrboSprite* sprite) {
    return pet.IsSpriteInShelf1(sprite) || pet.IsSpriteInContainer1(sprite);
}

} // namespace

// ---- the tables ------------------------------------------------------------------------------

int PetSprite::SwatActionFor(bool cat, int paw, int style, TargetHeight height, bool leap) {
    // Heights outside 1 to 8, including the 0 that swatHeight starts with, give -1. Dogs have two
    // pairs of actions, split above height 2. Style matters only to a cat at heights 2 and 3: paw
    // 1, style 2, height 3 gives 87.
    if (height < 1 || height > 8)
        return -1;
    if (!cat)
        return height <= 2 ? (paw ? 312 : 311) : (paw ? 572 : 569);
    const bool left = paw == 0;
    const bool first = style != 2;
    switch (height) {
    case 1:
        return left ? 91 : 92;
    case 2:
        return left ? (first ? 75 : 84) : (first ? 79 : 89);
    case 3:
        return left ? (first ? 74 : 82) : (first ? 78 : 87);
    case 4:
        return 98;
    case 5:
        return 101;
    case 6:
        return left ? 83 : 88;
    case 7:
        return leap ? 549 : (left ? 243 : 244);
    default:
        return left ? 94 : 95;
    }
}

int PetSprite::SwatWaitActionFor(bool cat, int paw, int style, TargetHeight height,
                                 bool alternate) {
    // Height decides first for a cat: 22 at 1 or below, which takes in the reset value 0, and 63
    // from 7 up. In between, style 1 has one action per paw, and only the other style heeds
    // alternate.
    const bool left = paw == 0;
    if (!cat)
        return left ? 872 : 873;
    if (height <= 1)
        return 22;
    if (height >= 7)
        return 63;
    if (style == 1)
        return left ? 293 : 296;
    if (left)
        return alternate ? 292 : 597;
    return alternate ? 295 : 598;
}

TargetHeight PetSprite::GetTargetHeight(OrboSprite* sprite, int sphere) {
    XTPoint<int> difference;
    PetFacingDirection facing = 0;
    GetOrientationInfo(sphere, nullptr, sprite, nullptr, &facing, &difference);
    // The bands are fractions of bodyWidth, tested from the top down, so each test relies on those
    // before it. With a width of 100, 81 and more is band 8, 46 to 80 band 7, 31 to 45 band 6, 21
    // to 30 one of 3 to 5, -19 to 20 band 2, and lower still band 1.
    const int h = -difference.y; // screen rows grow downwards
    const int x = difference.x;
    const double w = bodyWidth;
    if (h > static_cast<int>(0.8 * w))
        return 8;
    if (h > static_cast<int>(0.45 * w))
        return 7;
    if (h > static_cast<int>(0.3 * w))
        return 6;
    if (h > static_cast<int>(0.2 * w)) {
        // This band alone also looks sideways: with facing 1, a positive x gives 4 and an x below
        // -40 gives 5. Anything else stays 3.
        if (x > 0 && facing == 1)
            return 4;
        if (x < -40 && facing == 1)
            return 5;
        return 3;
    }
    if (h > static_cast<int>(-0.2 * w))
        return 2;
    return 1;
}

int PetSprite::GetSwatMissDistance() {
    OrboSprite* target = targetSprite.Get();
    if (!target)
        return kBehindShelf;
    const XTPoint<int> paw = GetBallPoint(SwatPawBall());
    int miss = pen::RoundedDistance(paw, GetSpriteLocation1(target));
    // The distance runs to the target's location point, which can be far from the edge of a big
    // sprite, so a paw inside the drawn rectangle counts as 0. The shelf test comes last because
    // it must overrule even that 0.
    if (pen::Contains(target->GetDrawRect(), paw))
        miss = 0;
    // The shelf is drawn over a pet behind it: the paw meets the shelf, not the toy.
    if (!pen::InAdoptionMode() && g_ShelfSprite && DrawnBehind(this, g_ShelfSprite) &&
        pen::Contains(g_ShelfSprite->GetDrawRect(), paw))
        miss = kBehindShelf;
    return miss;
}

// ---- state 57: swatting ------------------------------------------------------------------------

void PetSprite::DoPetSwatting(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        swatRetried = 0;
        stateLatch = 0;
        if (target && (target == cursor || IsSpriteBeingHeldByCursor1(target)) && PercentChance(50))
            LookAtUser();
        else
            SetHeadTracking(true, target, 0, kHeadTrackRate, false);
        swatStyle = 1;
        swatPaw = PercentChance(50) ? 0 : 1;
        // 0 is no real band, so the first swat sees a changed height, and a cat can't give up
        // before it has measured height 8 twice running.
        swatHeight = 0;
        stepCount = 0;
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The hit is judged on the cue, ahead of the ScriptDone test, so a swat can land before its
    // script has finished.
    if (IsCued(static_cast<int>(CueType::swatObject))) {
        SetHeadTracking(true, target, 0, kHeadTrackRate, false);
        const int miss = GetSwatMissDistance();
        const bool contained = InAnyContainer(*this, target);
        if (miss <= kHitReach || (contained && miss < kContainedReach)) {
            const int spread = static_cast<int>(XRand() % 50);
            const int direction = MyRotation() + (swatPaw ? spread : -spread);
            // Read before the holder may drop the target, because the success test at the end of
            // the hit still needs to know where it was.
            const bool inShelf = IsSpriteInShelf1(target);
            if (target == cursor) {
                auto* hand = dynamic_cast<CursorSprite*>(cursor);
                // The pointer stays put once the hand has idled for more than 5880 frames, yet the
                // swat still counts as a hit.
                if (XCursor::theirCursor && (!hand || hand->GetIdleFrames() <= kUserAwayFrames)) {
                    XTPoint<int> p = HandPoint();
                    ProjectPoint(p, direction, kCursorPush);
                    XCursor::theirCursor->SetCursorPosition(&p);
                }
            } else if (contained) {
                if (inShelf && !target->GetGrabable() && g_ShelfSprite) {
                    XTPoint<int> v(0, 0);
                    ProjectPoint(v, direction, kShelfShake);
                    g_ShelfSprite->SetVelocity(v);
                    g_ShelfSprite->PlaySoundIndex(static_cast<int>(XRand() % 7) + 1);
                }
                auto* holder = dynamic_cast<OrboSprite*>(target->GetParent());
                // While training tricks, a hit takes the target out of its holder; otherwise half
                // the hits do. A target that stays in still gets the small push below.
                if (holder &&
                    (GetCurrentActiveGoal()->name == kGoalTrainTricks || PercentChance(50))) {
                    holder->RemSprite(target, nullptr);
                    target->SetParent(g_DesktopSprite);
                }
                XTPoint<int> v(0, 0);
                ProjectPoint(v, direction, kContainerKnock);
                target->SetVelocity(v);
            } else {
                XTPoint<int> v(0, 0);
                // Bulk slows the throw: 0 gives a speed of 100, 40 gives 80.
                ProjectPoint(v, direction, 100 - target->GetAdjValue(kAdjBulk) / 2);
                target->SetVelocity(v);
                target->SetUsed(this);
                if (target->GetAdjValue(kAdjKind) == kBellKind)
                    target->PlayFoleySound(static_cast<EFoleySound>(1));
            }
            if (inShelf || PercentChance(75))
                SetPlanStepStatus(kPlanStepSucceeded);
            else
                NewState(kStateSwatting);
            return;
        }
        // The first miss only swaps the paw and sets the flag; a second at the same height leads
        // to the waiting state. A swat at a new height clears the flag and so grants another
        // retry.
        if (swatRetried) {
            NewState(kStateMayEndSwatting);
            return;
        }
        swatRetried = 1;
        swatPaw = 1 - swatPaw;
        const int draw = static_cast<int>(XRand() % 100);
        if (draw < 25)
            PushUAction(83);
        else if (draw < 50)
            PushUAction(84);
    }
    if (!ScriptDone(popped))
        return;
    const bool cat = AmIACat();
    const TargetHeight height = GetTargetHeight(target, MapFromUBall(4));
    // swatHeight still holds the previous swat's band here, so a cat gives up only on a second
    // reading of 8 in a row, and then only by chance. Three times in four that fails the plan
    // step; otherwise it swats on.
    if (cat && height == kGiveUpHeight && swatHeight == kGiveUpHeight &&
        PercentChance(MapValue(10, 60, 100 - drives[kDriveAge].GetVal()))) {
        PushCatAction(309);
        if (PercentChance(25))
            NewState(kStateSwatting);
        else
            SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    const bool leap = cat && height == 7 && PercentChance(drives[kDriveAge].GetVal() / 4);
    const int action = SwatActionFor(cat, swatPaw, swatStyle, height, leap);
    // Set after the action was picked, so the change shows from the next swat on.
    if (cat && height == 6 && swatPaw == 0)
        swatStyle = 2;
    if (PercentChance(75))
        MapAndPlayPetSound(25);
    if (cat)
        PushCatAction(action);
    else
        PushDogAction(action);
    PetGetsTiredAndHungry(1, 1);
    if (height != swatHeight)
        swatRetried = 0;
    swatHeight = height;
    stepCount += height == kGiveUpHeight ? 2 : 1;
    if (PercentChance(30))
        swatPaw = PercentChance(50) ? 0 : 1;
    else if (PercentChance(20))
        swatStyle = PercentChance(50) ? 1 : 2;
    // Energy sets how many swats come before a rest: 60 / 20 is 3, so from a count of 4 each swat
    // has an even chance of leading to the wait. Swats at height 8 count double and get there
    // sooner.
    if ((drives[kDriveEnergy].GetVal() / 20 < stepCount && PercentChance(50)) ||
        IsHidingMouse(target))
        NewState(kStateMayEndSwatting);
}

// ---- state 58: waiting between swats ---------------------------------------------------------

void PetSprite::DoPetMayEndSwatting(vlbool enter, vlbool exit) {
    OrboSprite* target = targetSprite.Get();
    if (exit)
        return;
    if (enter) {
        stepReported = false;
        // Only the counter starts afresh: swatPaw, swatStyle and swatHeight keep the last swat's
        // values, which pick the wait action below.
        stepCount = 0;
        return;
    }
    if (HuntTargetGone(target))
        return;
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    const int miss = GetSwatMissDistance();
    stateLatch = miss < kHitReach;
    const bool hides = IsHidingMouse(target);
    // A target out of reach or hiding makes the pet wait, and one in reach does so four times in
    // five. With energy 60 three waits fit; the fourth pass fails the step if the target is beyond
    // 50 or hides, and otherwise falls through to swat again.
    if (miss > kHitReach - 1 || (stateLatch && PercentChance(80)) || hides) {
        ++stepCount;
        if (drives[kDriveEnergy].GetVal() / 20 >= stepCount) {
            if (stepCount > 1 && PercentChance(25))
                LookAtRandomPoint();
            const bool cat = AmIACat();
            const int wait = SwatWaitActionFor(cat, swatPaw, swatStyle, swatHeight,
                                               cat && swatStyle != 1 && PercentChance(50));
            if (cat)
                PushCatAction(wait);
            else
                PushDogAction(wait);
            return;
        }
        if (miss > kHitReach || hides) {
            SetPlanStepStatus(kPlanStepFailed);
            return;
        }
    }
    ResetStack(1, 5);
    SetHeadTracking(true, target, 0, kHeadTrackRate, false);
    NewState(kStateSwatting);
}
