// Places and things around the pet: territory marks, holes to bury in or dig up, the basket
// and the pillow it lies in, the pet door, the props a screen-saver pet fetches, and what
// the pet's goals and the user's hand say about the moment.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "pet/PenGeometry.h"
#include "platform/Chance.h"
#include "playpen/PenSprites.h"
#include "playpen/ToyKinds.h"

#include <algorithm>
#include <cstdarg>

namespace {

constexpr int kFound = 40; // the most objects a search looks at
constexpr int kHole = 11;
constexpr int kBasket = 1;
constexpr int kPaintPot = 13;
constexpr int kPaintBrush = 14;
constexpr int kBrush = 4;
constexpr int kNotToBeTaken = 100;
constexpr EAdj kAdjProp = static_cast<EAdj>(3); // 100: a prop that must not be taken away
constexpr EAdj kAdjSoft = static_cast<EAdj>(19);
constexpr int kPillow = 75;
constexpr int kDoorReach = 75;
constexpr int16_t kFirstPropID = 4000;

// The fields of a territory mark in the shell's settings.
enum Mark { kMarkX, kMarkY, kMarkStrength, kMarkActive, kMarkOwner, kMarkFrame };

int Holes(OrboSprite** out, int max) {
    return GetNOrboByAdj(nullptr, out, max, kAdjKind, 0, kHole, -1);
}

} // namespace

// ---- territory -------------------------------------------------------------------------------

void PetSprite::SetTerritoryMarking(XTPoint<int> point, int strength) {
    if (!g_ShlGlobals)
        return;
    auto& marks = g_ShlGlobals->territoryMarks;
    int32_t* mark = marks[0][kMarkOwner] == 0                     ? marks[0]
                    : marks[1][kMarkOwner] == 0                   ? marks[1]
                    : marks[1][kMarkFrame] < marks[0][kMarkFrame] ? marks[1]
                                                                  : marks[0];
    mark[kMarkX] = point.x;
    mark[kMarkY] = point.y;
    mark[kMarkStrength] = strength;
    mark[kMarkActive] = 1;
    mark[kMarkOwner] = static_cast<int16_t>(GetUniqueID());
    mark[kMarkFrame] = g_ShlGlobals->frameCount;
}

// A mark counts for its strength over every ten pixels of distance.
vlbool PetSprite::GetStrongestTerritoryMarking(XTPoint<int>* point) {
    if (!g_ShlGlobals)
        return false;
    const XTPoint<int> here = GetSpriteLocation1(this);
    const int32_t* best = nullptr;
    int bestScore = 0;
    for (const int32_t* mark : g_ShlGlobals->territoryMarks) {
        const int16_t owner = static_cast<int16_t>(mark[kMarkOwner]);
        if (owner == 0 || owner == GetUniqueID())
            continue;
        const int d = pen::RoundedDistance(here, XTPoint<int>(mark[kMarkX], mark[kMarkY]));
        const int score = std::max(1, mark[kMarkStrength] / std::max(1, d / 10));
        if (!best || score > bestScore) {
            best = mark;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    if (point)
        *point = XTPoint<int>(best[kMarkX], best[kMarkY]);
    return true;
}

// ---- holes, baskets and pillows ----------------------------------------------------------------

OrboSprite* PetSprite::GetHoleToBuryInto() {
    OrboSprite* holes[2];
    const int n = Holes(holes, 2);
    for (int i = 0; i < n; ++i)
        if (holes[i]->GetAdjValue(kAdjSize) > 0)
            return holes[i];
    return n == 2 ? holes[XRand() % 2] : nullptr;
}

OrboSprite* PetSprite::GetHoleToDigUp() {
    OrboSprite* holes[2];
    const int n = Holes(holes, 2);
    for (int i = 0; i < n; ++i)
        if (holes[i]->GetAddSize() > 0)
            return holes[i];
    return nullptr;
}

OrboSprite* PetSprite::GetBasketNearby() {
    OrboSprite* baskets[kFound];
    const int n = GetNOrboByAdj(g_DesktopSprite, baskets, kFound, kAdjKind, 0, kBasket, -1);
    const XTPoint<int> here = GetSpriteLocation1(this);
    for (int i = 0; i < n; ++i) {
        XTRect<int> r = baskets[i]->GetDrawRect();
        r.Offset(XTPoint<int>(0, -50));
        if (pen::Contains(r, here))
            return baskets[i];
    }
    return nullptr;
}

OrboSprite* PetSprite::GetPillowWeWereDroppedOn() {
    OrboSprite* pillows[kFound];
    const int n = GetNOrboByAdj(g_DesktopSprite, pillows, kFound, kAdjSize, 4, kPillow, kAdjSoft, 4,
                                kPillow, -1);
    const XTPoint<int> under(GetDrawPoint().x, GetDrawRect().bottom + 15);
    for (int i = 0; i < n; ++i) {
        XTRect<int> r = pillows[i]->GetDrawRect();
        r.bottom += 40;
        if (pen::Contains(r, under))
            return pillows[i];
    }
    return nullptr;
}

vlbool PetSprite::AreWeNearPetDoor() {
    PetDoorHolder* door = pen::PetDoor();
    if (!door)
        return false;
    const XTPoint<int> centre = door->GetPetDoorRect().Center();
    return pen::RoundedDistance(GetSpriteLocation1(this), centre) < kDoorReach;
}

OrboSprite* PetSprite::MyGet1OrboByAdj(OrboSprite* parent, int adjective, ...) {
    OrboSprite* found[kFound];
    va_list terms;
    va_start(terms, adjective);
    const int n = RealGetNOrboByAdj(parent, found, kFound, adjective, terms);
    va_end(terms);
    return n > 0 ? found[XRand() % n] : nullptr;
}

// ---- screen-saver props ----------------------------------------------------------------------

// The pet fetches a toy of a random module and carries it in. Whatever can't be a prop (not
// a toy, too big, no room on the stage) is deleted at once, so nothing is left off the stage.
// It is made as every creator makes a toy: a module whose art is damaged leaves the pet
// without a prop and is named in a warning, rather than ending the program.
OrboSprite* PetSprite::GetNewSSProp() {
    if (!g_ShlGlobals || g_ShlGlobals->toyList.GetSize() == 0)
        return nullptr;
    const LoadInfo& entry = g_ShlGlobals->toyList[XRand() % g_ShlGlobals->toyList.GetSize()];
    OrboSprite* made = MakeModuleToy(entry.modulePath, entry.index, GetNewUniqueID(kFirstPropID),
                                     nullptr, nullptr);
    auto* toy = dynamic_cast<ToySprite*>(made);
    if (!toy) {
        if (made)
            DeleteSprite(made);
        return nullptr;
    }
    toy->GetLoadInfo().flags |= OrboSprite::kNoSaveFlag;
    const bool onStage = XStage::theirStage && XStage::theirStage->IsOnStage(toy);
    if (!onStage || toy->GetAdjValue(kAdjSize) == kNotToBeTaken) {
        DeleteSprite(toy);
        return nullptr;
    }
    const int kind = toy->GetAdjValue(kAdjKind);
    if ((kind == kPaintPot || kind == kPaintBrush) && g_ShlGlobals->paintColorCount > 0) {
        const int colour = XRand() % g_ShlGlobals->paintColorCount;
        if (auto* pot = dynamic_cast<Sprite_PCan*>(toy))
            pot->SetColor(colour);
        else if (auto* brush = dynamic_cast<Sprite_PBru*>(toy))
            brush->SetColor(colour);
    }
    if (g_DesktopSprite)
        g_DesktopSprite->AddSprite(toy, nullptr);
    AttachSprite(toy, MapFromUBall(3), 0, -1, nullptr, true);
    toy->SetUsed(this);
    return toy;
}

void PetSprite::ReturnSSProp() {
    auto* held = dynamic_cast<OrboSprite*>(GetControlSprite());
    if (!held || held->GetAdjValue(kAdjProp) == kNotToBeTaken)
        return;
    DetachSprites();
    held->SetShouldIBeDeleted(true);
}

// ---- the moment ----------------------------------------------------------------------------

vlbool PetSprite::IsPetInAnAlignmentGoal(PetSprite* pet) {
    if (!pet)
        return false;
    for (const PetGoalType& goal : pet->goals) {
        switch (goal.name) {
        case kGoalCatFight:
        case kGoalComfortPet:
        case kGoalFaceToFace:
        case kGoalPlayFetch:
        case kGoalScarePet:
        case kGoalStealToy:
        case kGoalTossSprite:
        case kGoalWrestlePet:
            return true;
        case kGoalBringSpriteToSprite:
        case kGoalChaseSprite:
        case kGoalMountSprite:
        case kGoalSpraySprite:
        case kGoalTugOnSprite:
            if (IsThisAPet(goal.target))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

vlbool PetSprite::IsUserHoldingBrush() {
    OrboSprite* held = GetWhatThisSpriteIsHolding1(GetPenSprite(PenRole::Cursor));
    return held && held->GetAdjValue(kAdjKind) == kBrush;
}

vlbool PetSprite::AreWeAsleep() {
    const PetGoalType& active = goals[0];
    return (active.name == kGoalSleep || active.name == kGoalSleepTogether) && active.p1 == 1;
}
