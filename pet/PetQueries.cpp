// What plans and body states ask about sprites: where they are, how fast they move, who
// holds them, what holds them in, and what another pet is doing. Every query takes none
// (a sprite that has gone reads as none) and answers as for nothing there.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "platform/Chance.h"
#include "playpen/MouseSprite.h"

#include <cmath>

namespace {

constexpr int kHole = 11;
constexpr int kNearTopOfScreen = 20;
constexpr int kJumpReach = 250;

bool IsPetOrMouse(const OrboSprite* s) {
    return s && (IsThisAPet(s) || IsThisAMse(s));
}

// A shelved object that the cursor can't pick up is found where the shelf is.
bool ShelvedAndFixed(PetSprite& pet, OrboSprite* s) {
    return pet.IsSpriteInShelf1(s) && !s->GetGrabable();
}

// A number made even by halving it (truncating) and doubling.
int Even(int n) {
    return n / 2 * 2;
}

} // namespace

XTPoint<int> PetSprite::GetSpriteLocation1(OrboSprite* sprite) {
    if (!sprite)
        return {};
    // Without a shelf or adoption sprite, the sprite's own position serves. IsSpriteInShelf1 also
    // counts a mouse waiting in its hole as shelved, so such a mouse, if it can't be grabbed, is
    // reported at the shelf too.
    if (OrboSprite* shelf = pen::ShelfOrAdoption(); shelf && ShelvedAndFixed(*this, sprite))
        return shelf->GetDrawPoint();
    return sprite->GetDrawPoint();
}

XTRect<int> PetSprite::GetSpriteDrawRect1(OrboSprite* sprite) {
    if (!sprite)
        return {};
    // Uses the same test as GetSpriteLocation1, so that position and rectangle agree. The box is
    // 20 by 20 around the shelf's point: a shelf at (300, 200) gives (290, 190) to (310, 210).
    if (OrboSprite* shelf = pen::ShelfOrAdoption(); shelf && ShelvedAndFixed(*this, sprite)) {
        const XTPoint<int> c = shelf->GetDrawPoint();
        return XTRect<int>(c.x - 10, c.y - 10, c.x + 10, c.y + 10);
    }
    return sprite->GetDrawRect();
}

// Zero means either no distance or no sprite, so a caller that tests for nearness checks the
// pointer first, as the cat's leap does with its target.
int PetSprite::GetDistanceToSprite1(OrboSprite* sprite) {
    return GetDistanceFromPointToSprite2(GetSpriteLocation1(this), sprite);
}

int PetSprite::GetDistanceFromPointToSprite2(XTPoint<int> point, OrboSprite* sprite) {
    if (!sprite)
        return 0;
    return pen::RoundedDistance(point, GetSpriteLocation1(sprite));
}

// Passes the position of a first and that of b second, so the order of the arguments decides which
// way the angle runs. Two sprites at one point have no direction between them and give 0 without a
// call to PtToPtAngle.
int PetSprite::GetAngleBetweenSprites2(OrboSprite* a, OrboSprite* b) {
    if (!a || !b)
        return 0;
    XTPoint<int> from = GetSpriteLocation1(b);
    XTPoint<int> to = GetSpriteLocation1(a);
    return from == to ? 0 : PtToPtAngle(&to, &from);
}

int PetSprite::GetSpriteSpeed1(OrboSprite* sprite) {
    if (!sprite)
        return 0;
    // A sprite in the cursor's hold moves with the mouse, so its speed is the distance between the
    // two newest mouse samples: (100, 100) and (103, 104) give 5. The cursor itself takes this
    // branch as well, since it counts as held by itself.
    if (IsSpriteBeingHeldByCursor1(sprite) && g_ShlGlobals) {
        const XTPoint<int>* history = g_ShlGlobals->mousePosition;
        return pen::RoundedDistance(history[0], history[1]);
    }
    return static_cast<int>(sprite->GetSpeed());
}

int PetSprite::GetSpriteRotation1(OrboSprite* sprite) {
    if (!IsPetOrMouse(sprite))
        return 0;
    return sprite->GetFudger(FudgerId::rotation).GetCurVal();
}

vlbool PetSprite::IsSpriteBeingHeldByCursor1(OrboSprite* sprite) {
    return sprite && (GetHeldByCursor(sprite) || IsPenSprite(sprite, PenRole::Cursor));
}

vlbool PetSprite::IsSpriteBeingHeldByThisPetOrMouse2(OrboSprite* sprite, OrboSprite* holder) {
    // The test of sprite is needed: without it a null sprite would equal the null control sprite
    // of a holder with empty hands, and the answer would be true.
    return sprite && IsPetOrMouse(holder) && holder->GetControlSprite() == sprite;
}

vlbool PetSprite::IsSpriteBeingHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) {
    if (IsPenSprite(holder, PenRole::Cursor))
        return IsSpriteBeingHeldByCursor1(sprite);
    return IsSpriteBeingHeldByThisPetOrMouse2(sprite, holder);
}

vlbool PetSprite::IsSpriteBeingHeldByAPetOrMouse1(OrboSprite* sprite) {
    if (!sprite)
        return false;
    OrboSprite* holders[4];
    const int n = GetAllPetsAndMice(GetPenSprite(PenRole::Desktop), holders, 4);
    for (int i = 0; i < n; ++i)
        if (holders[i] != this && holders[i]->GetControlSprite() == sprite)
            return true;
    return false;
}

OrboSprite* PetSprite::GetSpriteHoldingSprite1(OrboSprite* sprite) {
    return GetSpriteHoldingThis(sprite);
}

OrboSprite* PetSprite::GetWhatThisSpriteIsHolding1(OrboSprite* sprite) {
    if (IsPenSprite(sprite, PenRole::Cursor))
        return Get1OrboByGrabbing();
    if (IsPetOrMouse(sprite))
        return dynamic_cast<OrboSprite*>(sprite->GetControlSprite());
    return nullptr;
}

vlbool PetSprite::IsSpriteInShelf1(OrboSprite* sprite) {
    if (!sprite)
        return false;
    // A mouse is judged by its state alone, before any look at its parent. For other sprites, the
    // shelf itself counts as being in the shelf.
    if (auto* mouse = dynamic_cast<MouseSprite*>(sprite))
        return mouse->GetCurState() == MouseSprite::kStateWaitInHole;
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);
    return shelf && (sprite == shelf || sprite->GetParent() == shelf);
}

vlbool PetSprite::IsSpriteInContainer1(OrboSprite* sprite) {
    if (!sprite)
        return false;
    if (IsSpriteInShelf1(sprite))
        return true;
    return sprite->GetParent() != GetPenSprite(PenRole::Desktop);
}

vlbool PetSprite::IsSpriteInStrongContainer1(OrboSprite* sprite) {
    if (!sprite)
        return false;
    // A mouse that can't be grabbed is not held in by that alone; it needs a hole as its parent,
    // while other sprites that can't be grabbed count at once.
    if (!sprite->GetGrabable() && !IsThisAMse(sprite))
        return true;
    auto* parent = dynamic_cast<OrboSprite*>(sprite->GetParent());
    return parent && parent->GetAdjValue(kAdjKind) == kHole;
}

vlbool PetSprite::IsSpriteInThisContainer2(OrboSprite* sprite, OrboSprite* container) {
    if (!sprite || !container)
        return false;
    if (IsPenSprite(container, PenRole::Shelf))
        return IsSpriteInShelf1(sprite);
    return sprite->GetParent() == container;
}

vlbool PetSprite::AmIAttachedToSprite1(OrboSprite* sprite) {
    return sprite && GetControlSprite() == sprite;
}

vlbool PetSprite::AmIOverlappingWithSprite1(OrboSprite* sprite) {
    return sprite && pen::Overlap(GetDrawRect(), GetSpriteDrawRect1(sprite));
}

PetState PetSprite::GetPetCurrentState1(OrboSprite* pet) {
    if (auto* other = dynamic_cast<PetSprite*>(pet))
        return static_cast<PetState>(other->GetCurState());
    return kStateNone;
}

int PetSprite::GetPetBiorhythm2(PetSprite* pet, PetBiorhythm drive) {
    if (!pet || drive < 0 || drive >= kDriveCount)
        return 0;
    return pet->drives[drive].GetVal();
}

void PetSprite::SetPetBiorhythm3(PetSprite* pet, PetBiorhythm drive, int value) {
    if (pet && drive >= 0 && drive < kDriveCount)
        pet->drives[drive].SetVal(value);
}

XTPoint<int> PetSprite::GetPetBallLocation2(OrboSprite* pet, int ball) {
    auto* other = dynamic_cast<PetSprite*>(pet);
    if (!other)
        return {};
    XGloobs* gloobs = other->GetGloobs();
    // A ball number out of range falls back to the pet's draw point, so the caller still gets the
    // pet's own place.
    if (!gloobs || ball < 0 || ball >= gloobs->GetNumGloobs())
        return other->GetDrawPoint();
    return gloobs->GetBallPoint(other->GetCurBallState(), other->GetDrawRect(), ball);
}

void PetSprite::GetPetGoalInfo5(OrboSprite* pet, PetGoalName* goal, PetPlanName* plan,
                                OrboSprite** planTarget, OrboSprite** planSecond) {
    auto* other = dynamic_cast<PetSprite*>(pet);
    // Slot 0 of goals is read as the active one. An output pointer may be null, and those given
    // are written even when there is no pet, so the caller needs no defaults.
    const PetGoalType* active = other ? &other->goals[0] : nullptr;
    if (goal)
        *goal = active ? active->name : kGoalNone;
    if (plan)
        *plan = active ? active->plan.type : kPlanNone;
    if (planTarget)
        *planTarget = active ? active->plan.target.Get() : nullptr;
    if (planSecond)
        *planSecond = active ? active->plan.second.Get() : nullptr;
}

// Picks a point and a range of angles for the edge asked for and returns the edge chosen. Callers
// must look at the result first: for 0, and for edges without a case, the outputs are left as they
// were.
EdgeName PetSprite::TryToTargetAnEdge6(EdgeName edge, vlbool flag, XTPoint<int>* point,
                                       int* lowAngle, int* highAngle, OrboSprite* sprite) {
    const XTRect<int> screen = GetTheScreenRect();
    const XTPoint<int> here = GetSpriteLocation1(this);
    auto answer = [&](XTPoint<int> p, int low, int high, EdgeName name) {
        if (point)
            *point = p;
        if (lowAngle)
            *lowAngle = low;
        if (highAngle)
            *highAngle = high;
        return name;
    };
    switch (edge) {
    case 1:
        return answer(XTPoint<int>(screen.left + bodyWidth, here.y), 0, 128, 1);
    case 2:
        return answer(XTPoint<int>(screen.right - bodyWidth, here.y), -128, 0, 2);
    case 5: {
        // A target 250 below the pet that comes too near the bottom wraps to near the top. On a
        // screen from 0 to 600 with bodyHeight 75, a pet at 300 aims at 550, past 526, so y
        // becomes 74; a pet at 200 keeps 450.
        int y = here.y + kJumpReach;
        if (y > screen.bottom - Even(bodyHeight))
            y = screen.top + Even(bodyHeight);
        return answer(XTPoint<int>(here.x, y), -32, 32, 5);
    }
    case 8: {
        if (!sprite)
            return 0;
        const XTRect<int> r = GetSpriteDrawRect1(sprite);
        const int half = bodyWidth / 2;
        // A side is free when the gap there is wider than a body. With bodyWidth 80 and the screen
        // starting at 0, r.left must be at least 81. With both sides free a coin is tossed; the
        // result is 7 for right and 6 for left.
        bool leftFree = screen.left + half < r.left - half;
        bool rightFree = r.right + half < screen.right - half;
        if (flag && r.top - screen.top <= kNearTopOfScreen)
            leftFree = rightFree = false;
        if (!leftFree && !rightFree)
            return 0;
        const bool right = leftFree && rightFree ? XRand() % 100 < 50 : rightFree;
        if (right)
            return answer(XTPoint<int>(r.right + bodyWidth, r.top + kJumpReach), 0, 128, 7);
        return answer(XTPoint<int>(r.left - bodyWidth, r.top + kJumpReach), -128, 0, 6);
    }
    default:
        return edge;
    }
}
