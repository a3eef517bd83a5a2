// The toys in the shelf's spots: what a drop puts where, taking toys out, the default toys
// of a first run, the toy box's list of toy modules, and putting the playpen away.
#include "playpen/ShelfSprite.h"

#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"
#include "playpen/DesktopSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/ShelfLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace shelflayout;

namespace {

constexpr int32_t kBasketKind = 1;
constexpr int32_t kHoleKind = 11;
// Starting value for the nearest-spot searches. The comparison there is strict, so a spot this far
// away or farther is never chosen.
constexpr int kFurthest = 32000;
constexpr int kPathBytes = CShlGlobals::kPathSize;

// A full first fill uses spot. When one species' toys join an older shelf, kind selects the rows
// and upgradeSpot replaces spot.
struct DefaultToy {
    const char* path;
    int number;
    int spot;
    int upgradeSpot; // -1: in both editions already
    char kind;       // 'd' dog, 'c' cat, 'b' both
};

// The spot values are all different and leave 2 and 7 empty. The upgrade spots lie in columns 3
// and 4 only, for example 13 % 5 = 3, and both species use the same eight, which works because
// only one species joins at a time.
constexpr DefaultToy kDefaultToys[] = {
    {"\\Resource\\Plunx\\Dyepail.toy", 20, 0, -1, 'b'},
    {"\\Resource\\Plunx\\Mistflask.toy", 28, 1, -1, 'b'},
    {"\\Resource\\Plunx\\Mintsprig.toy", 11, 3, 3, 'c'},
    {"\\Resource\\Plunx\\Cheese.toy", 18, 4, 4, 'c'},
    {"\\Resource\\Plunx\\Gnawkin.toy", 16, 5, 3, 'd'},
    {"\\Resource\\Plunx\\Pullrope.toy", 36, 6, 4, 'd'},
    {"\\Resource\\Plunx\\Mossdish.toy", 8, 8, 8, 'c'},
    {"\\Resource\\Plunx\\Creamvial.toy", 19, 9, 9, 'c'},
    {"\\Resource\\Plunx\\Frostwell.toy", 12, 10, 8, 'd'},
    {"\\Resource\\Plunx\\Pewterdish.toy", 9, 11, 9, 'd'},
    {"\\Resource\\Plunx\\Sirloinbin.toy", 30, 12, 13, 'd'},
    {"\\Resource\\Plunx\\Flitwand.toy", 2, 13, 13, 'c'},
    {"\\Resource\\Plunx\\Oakbristle.toy", 14, 14, 14, 'c'},
    {"\\Resource\\Plunx\\Bone.toy", 6, 15, 14, 'd'},
    {"\\Resource\\Plunx\\Fernglider.toy", 35, 16, 18, 'd'},
    {"\\Resource\\Plunx\\Twinspring.toy", 0, 17, 19, 'd'},
    {"\\Resource\\Plunx\\Minnowbin.toy", 32, 18, 18, 'c'},
    {"\\Resource\\Plunx\\Woolwhorl.toy", 4, 19, 19, 'c'},
};

// The result is cut to a whole number, so spots less than one unit apart can tie; the searches
// below then keep the lower spot.
int Distance(XTPoint<int> a, XTPoint<int> b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool IsShellMode(int mode) {
    return g_ShlGlobals && g_ShlGlobals->shellMode == mode;
}

} // namespace

// ---- taking toys in and out ---------------------------------------------------------------

EDropped ShelfSprite::DroppedOn(OrboSprite* sprite) {
    if (!sprite || sprite == this || itsSize == kShelfA || !GetGrabable() || !GetVisible())
        return kNotDropped;
    // The area starts at the frame's corner plus the toy offset. Its width follows the columns in
    // use, while its height always spans the four rows.
    const XTPoint<int> corner = Plus(Corner(GetDrawRect()), ToyAreaOffset());
    const XTRect<int> toyArea(corner.x, corner.y, corner.x + itsToyAreaWidth,
                              corner.y + kRows * itsSpotHeight);
    const XTPoint<int> mouse = g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
    // Either point is enough: a toy held off-centre still counts when the mouse is over the spots,
    // and so does one whose draw point is inside while the mouse is not.
    if (!Within(sprite->GetDrawPoint(), toyArea) && !Within(mouse, toyArea))
        return kNotDropped;
    // A toy that holds a pet is refused as a shelf item, so the pet never goes into a spot with
    // it.
    if (!sprite->itsShelvable || sprite->GetContainsPet())
        return kDroppedOn;
    return kDroppedInto;
}

bool ShelfSprite::SpotAllowed(int spot, bool fromUser) const {
    if (!fromUser)
        return true;
    // Spots are numbered row by row, five to a row: spot 7 is column 2 and allowed, spot 8 is
    // column 3 and refused.
    if (itsSize == kShelfB || itsSize == kShelfD)
        return spot % kColumns < 3;
    return true;
}

// Returns -1 when no allowed spot is free, which can happen for the user while columns 3 and 4
// still have room.
int ShelfSprite::NearestFreeSpot(XTPoint<int> centre, bool fromUser) const {
    int best = -1;
    int bestDistance = kFurthest;
    for (int spot = 0; spot < kSpots; ++spot) {
        if (GetSpotToy(spot) || !SpotAllowed(spot, fromUser))
            continue;
        const int d = Distance(centre, itsSpotRects[spot].Center());
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

// Distance is measured to the centre of the holder's spot, not to the holder itself. With
// needSpace, full holders are passed over, so a farther one with room can win.
OrboSprite* ShelfSprite::NearestHeldOfKind(int32_t kind, XTPoint<int> centre,
                                           bool needSpace) const {
    OrboSprite* best = nullptr;
    int bestDistance = kFurthest;
    for (int spot = 0; spot < kSpots; ++spot) {
        OrboSprite* toy = GetSpotToy(spot);
        if (!toy || toy->GetAdjValue(kAdjKind) != kind || (needSpace && !toy->GetSpaceInside()))
            continue;
        const int d = Distance(centre, itsSpotRects[spot].Center());
        if (d < bestDistance) {
            bestDistance = d;
            best = toy;
        }
    }
    return best;
}

// Tries the requested spot, then a container, then a companion's spot, then the nearest free one,
// and finally gives the toy to the desktop. itsAddList is indexed by spot with null for empty, so
// an empty list cannot take toys yet. The FindSpot test keeps one toy from filling two spots.
void ShelfSprite::AddSprite(OrboSprite* sprite, OrboSprite* adder) {
    if (!sprite || !sprite->itsShelvable || FindSpot(sprite) >= 0 || itsAddList.empty())
        return;
    const XTPoint<int> centre = sprite->GetDrawPoint();
    int spot = -1;
    // A requested spot that another toy already holds would lose that toy: the nearest
    // free spot serves instead.
    if (itsRequestedSpot >= 0 && itsRequestedSpot < kSpots && !GetSpotToy(itsRequestedSpot))
        spot = itsRequestedSpot;
    // Cleared whether or not it could be used, so a request never carries over to a later toy.
    itsRequestedSpot = -1;
    // A toy that got its requested spot skips this matching and stays a separate item on the
    // shelf.
    if (spot < 0) {
        // A treat goes into the nearest box of its kind that has room.
        if (const int32_t into = sprite->GetShelfContainerKind(); into != -1)
            if (OrboSprite* box = NearestHeldOfKind(into, centre, true)) {
                // The box takes the toy over, so it uses no spot and gets none of the set-up
                // below.
                box->AddSprite(sprite, adder);
                return;
            }
        // A pot takes its brush back from the shelf, and the brush's spot.
        if (const int32_t takes = sprite->GetShelfCompanionKind();
            takes != -1 && sprite->GetSpaceInside())
            if (OrboSprite* companion = NearestHeldOfKind(takes, centre, false)) {
                // The spot must be read before RemSprite clears the entry. The null remover keeps
                // the companion from passing through the desktop's AddSprite on its way into this
                // toy.
                spot = FindSpot(companion);
                RemSprite(companion, nullptr);
                sprite->AddSprite(companion, nullptr);
            }
    }
    // Any adder counts as the user and brings the column limit; loading and tidying pass null and
    // may use every column.
    if (spot < 0)
        spot = NearestFreeSpot(centre, adder != nullptr);
    if (spot < 0) {
        XTrace("ShelfSprite::AddSprite() - Too many sprites in the shelf to add any more!");
        // A toy that came from the basket is sent off in a random direction when the shelf has no
        // place for it.
        if (adder && adder->GetAdjValue(kAdjKind) == kBasketKind) {
            sprite->SetSpeed(30);
            sprite->SetAngle(rand2(-128, 127));
        }
        if (g_DesktopSprite)
            g_DesktopSprite->AddSprite(sprite, adder);
        return;
    }

    itsSpotJitter[spot] = rand2(-3, 3);
    itsAddList[static_cast<size_t>(spot)] = sprite;
    sprite->SetParent(this);
    PlaceToyInSpot(sprite, spot);
    sprite->SetVisible(false);
    // Toys in columns the size hides stay out of reach.
    sprite->SetGrabable(spot % kColumns < kToyColumns[itsSize] && GetGrabable());
    sprite->SetShouldIZOrderNow(true);
    sprite->SetZOrderOffset(kToyZOrder);
    sprite->SetShuffleSprite(this, kShuffleAboveIfBelow);
    if (sprite->GetAdjValue(EAdj(11)) == 1)
        sprite->SetAdjValue(EAdj(11), 0);
    sprite->AddExtras();
    // Without an adder the toy is put in place with no drop sound and no event to the pets.
    if (adder) {
        sprite->PlayFoleySound(kFoleyDrop);
        if (!IsShellMode(ShellMode::ToyBox))
            PushEventToAllKibo(kEventPutAway, sprite, adder, nullptr);
    }
    Invalidate(nullptr, true);
}

void ShelfSprite::RemSprite(OrboSprite* sprite, OrboSprite* remover) {
    const int spot = FindSpot(sprite);
    if (spot < 0)
        return;
    // The entry is set to null rather than erased, since erasing would shift the later toys to
    // other spots.
    itsAddList[static_cast<size_t>(spot)] = nullptr;
    sprite->SetShuffleSpriteNull();
    // With a remover the desktop's own AddSprite takes the toy in; without one only the parent
    // changes, and the caller decides what follows.
    if (remover && g_DesktopSprite)
        g_DesktopSprite->AddSprite(sprite, remover);
    else
        sprite->SetParent(g_DesktopSprite);
    Invalidate(nullptr, true);
}

vlbool ShelfSprite::IsSpriteAccessible(OrboSprite* sprite) const {
    return FindSpot(sprite) >= 0 && sprite->GetGrabable();
}

void ShelfSprite::SetUsed(OrboSprite*) {
    PlaySoundIndex(1 + XRand() % 7);
    SetVelocity(XTPoint<int>(rand2(-1, 1), rand2(-1, 1)));
    OrboSprite* toys[stagequery::kMaxToys] = {};
    // The count is capped at the array's size, so the random index below stays inside it.
    const int found =
        std::min(GetAllToys(this, toys, stagequery::kMaxToys, false), stagequery::kMaxToys);
    if (found <= 0)
        return;
    OrboSprite* toy = toys[XRand() % found];
    // About one use in ten shakes a toy loose. AddSprite makes toys in hidden columns ungrabable,
    // so those stay put.
    if (toy && XRand() % 100 < 10 && toy->GetGrabable()) {
        RemSprite(toy, this);
        toy->SetVelocity(XTPoint<int>(rand2(-5, 5), rand2(-5, 5)));
    }
}

// ---- default toys and the toy box's list ----------------------------------------------------

void ShelfSprite::InitToys() {
    // The toys come first because the list update reads module paths from the filled spots.
    // Without globals, -1 selects the full default set.
    LoadDefaultToys(g_ShlGlobals ? g_ShlGlobals->lastRunMode : -1);
    UpdateToyBoxList();
}

void ShelfSprite::LoadDefaultToys(int lastRunMode) {
    // After a single-species edition the old shelf stays and the other species' toys join.
    const bool upgrade = lastRunMode == 0 || lastRunMode == 1;
    // Mode 0 brings in the dog toys and mode 1 the cat toys; rows of kind 'b' match neither and
    // are skipped. The value is ignored outside an upgrade.
    const char joining = lastRunMode == 0 ? 'd' : 'c';
    if (upgrade)
        LoadToys();
    for (const DefaultToy& toy : kDefaultToys) {
        if (upgrade && toy.kind != joining)
            continue;
        XDownload* made = XDownload::DLLNew(LoadToy, toy.path, 0);
        // The cast gives null both for a module that failed to load and for an object of another
        // type. The delete covers both, as deleting null does nothing.
        auto* object = dynamic_cast<OrboSprite*>(made);
        if (!object) {
            delete made;
            XTrace("ShelfSprite::InitToys() - no toy from %s; skipped", toy.path);
            continue;
        }
        InitAndAddToy(object, toy.number, upgrade ? toy.upgradeSpot : toy.spot);
        XTrace("the shelf's default toy %s is made", toy.path);
    }
}

// Merges the stored names with the modules now on the shelf and writes the result back. Stored
// names keep their order and new ones go at the end.
void ShelfSprite::UpdateToyBoxList() {
    // The stored count is outside input: no more names are read than the list holds.
    int32_t stored = 0;
    if (g_DataFile.GetInstDataSize(kToyBoxListSizeValue) >= 4)
        g_DataFile.GetInstData(kToyBoxListSizeValue, &stored, 4, CDataFile::kTypeBinary, true);
    // Only whole records count, and a negative size becomes 0. With room for 3 names, a stored
    // count of 10 is cut to 3 and a count of -2 becomes 0.
    const int held = std::max(g_DataFile.GetInstDataSize(kToyBoxNameListValue), 0) / kPathBytes;
    const int count = std::clamp(static_cast<int>(stored), 0, held);
    if (stored != count)
        XTrace("###WARNING: %s says %d names, the stored list holds %d", kToyBoxListSizeValue,
               stored, held);
    std::vector<char> bytes(static_cast<size_t>(count) * kPathBytes, '\0');
    if (count > 0)
        g_DataFile.GetInstData(kToyBoxNameListValue, bytes.data(), static_cast<int>(bytes.size()),
                               CDataFile::kTypeBinary, true);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const char* name = bytes.data() + static_cast<size_t>(i) * kPathBytes;
        // The length limit ends a name even when its record has no terminating zero, so reading
        // never runs into the next record.
        names.emplace_back(name, strnlen(name, kPathBytes - 1));
    }
    auto append = [&names](const char* path) {
        // The match is exact, so paths that differ only in letter case are kept as two names.
        if (path && *path && std::find(names.begin(), names.end(), path) == names.end())
            names.emplace_back(path);
    };
    for (int spot = 0; spot < kSpots; ++spot)
        if (OrboSprite* toy = GetSpotToy(spot))
            append(toy->GetLoadInfo().modulePath);
    append(kBasketPath);
    // The buffer starts as zeros and at most kPathBytes - 1 characters are copied per name, which
    // leaves each record terminated.
    std::vector<char> out(names.size() * kPathBytes, '\0');
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(out.data() + i * kPathBytes, names[i].c_str(),
                    std::min<size_t>(names[i].size(), kPathBytes - 1));
    const int32_t newCount = static_cast<int32_t>(names.size());
    g_DataFile.SetInstData(kToyBoxListSizeValue, &newCount, 4, CDataFile::kTypeBinary);
    g_DataFile.SetInstData(kToyBoxNameListValue, out.data(), static_cast<int>(out.size()),
                           CDataFile::kTypeBinary);
}

// ---- putting the playpen away ---------------------------------------------------------------

void ShelfSprite::CleanUpPlaypen() {
    // A pet is reset if it is held by something other than the desktop or is itself holding
    // something.
    for (int tag = 0; tag < 2; ++tag)
        if (PetSprite* pet = GetPet(tag);
            pet && (pet->GetParent() != g_DesktopSprite || pet->GetAddSize() > 0))
            pet->ResetPet();
    XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    // Each call takes a fresh copy of the stage's list, because shelving and moving toys can
    // change that list during the loops.
    auto orbos = [stage] {
        std::vector<OrboSprite*> list;
        for (int i = 0; i < stage->GetSpriteNum(); ++i)
            if (auto* orbo = dynamic_cast<OrboSprite*>(stage->GetSpriteList()[i]))
                list.push_back(orbo);
        return list;
    };
    for (OrboSprite* s : orbos())
        if (s->GetParent() == g_DesktopSprite)
            s->ShelveContents();
    for (OrboSprite* s : orbos()) {
        // Only what lies loose in the playpen: contents went with their holders above.
        if (s->GetAdjValue(kAdjType) != kTypeToy || s->GetParent() != g_DesktopSprite ||
            s->GetGrabbing())
            continue;
        if (s->GetAdjValue(kAdjKind) == kHoleKind)
            s->SetShouldIBeDeleted(true);
        else if (s->itsShelvable)
            AddSprite(s, nullptr);
        else if (s->GetCleanUp())
            s->SetShouldIBeDeleted(true);
    }
    SetSize(itsSize);
}

void ShelfSprite::DestroyAllToys() {
    if (!IsShellMode(ShellMode::ToyBox))
        return;
    for (int spot = 0; spot < kSpots; ++spot)
        if (OrboSprite* toy = GetSpotToy(spot)) {
            // The entry is cleared directly because RemSprite would first make the desktop the
            // toy's parent.
            itsAddList[static_cast<size_t>(spot)] = nullptr;
            if (g_ToyBoxSprite)
                g_ToyBoxSprite->AddSprite(toy, nullptr);
        }
    Invalidate(nullptr, true);
}
