// The objects a holder keeps: taking a new toy in, letting the kids go, and saving them
// with the holder in the settings store so that the next run finds them where they were.
#include "orbo/OrboSprite.h"

#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "orbo/PenLinks.h"
#include "orbo/ToyMaker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Ids matter beyond the stage: a toy that holds others saves them under names built from its own
// id, so two holders must not share one.
constexpr int16_t kFirstToyID = 2000;

// Finds the kids by walking the whole stage list for sprites whose parent is this holder, in stage
// order. The result is a separate list, so callers may delete or add sprites while looping over
// it, but its raw pointers go stale once a kid is deleted. Without a stage it is empty.
std::vector<OrboSprite*> KidsOf(const OrboSprite* holder) {
    std::vector<OrboSprite*> kids;
    if (!XStage::theirStage)
        return kids;
    XSprite* const* list = XStage::theirStage->GetSpriteList();
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (list[i]->GetIsOrboSprite() && list[i]->GetParent() == holder)
            if (auto* kid = dynamic_cast<OrboSprite*>(list[i]))
                kids.push_back(kid);
    return kids;
}

// Stored records choose which module runs: only a toy module the folder scan found will do.
bool IsCataloguedToy(const char* path) {
    // An empty path or missing globals counts as not found, so the caller makes nothing from that
    // record. The comparison ignores case.
    if (!g_ShlGlobals || !path || !*path)
        return false;
    for (const LoadInfo& entry : g_ShlGlobals->toyList)
        if (strcasecmp(entry.modulePath, path) == 0)
            return true;
    return false;
}

// A full stage refuses new sprites; an object it refused would live undrawn and unreachable,
// so it is destroyed at once. True when the object is on the stage.
bool KeepIfStaged(OrboSprite* object) {
    // Without a stage there is nothing to refuse the object, so it is kept. After a false answer
    // the pointer is dead and the caller must not touch it.
    if (!XStage::theirStage || XStage::theirStage->IsOnStage(object))
        return true;
    XTrace("###WARNING: \"%s\" was refused by the full stage and is destroyed", object->GetSName());
    delete object;
    return false;
}

// The buffer starts zeroed and has exactly the requested size, with a negative size taken as 0, so
// callers can cut fixed-size records from it without checking its length again.
std::vector<unsigned char> ReadValue(const char* name, int size) {
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0)
        g_DataFile.GetInstData(name, bytes.data(), size, CDataFile::kTypeBinary, true);
    return bytes;
}

// Sets the restoring flag for one toy's set-up and puts back what was there before.
class RestoringToys {
public:
    RestoringToys() : itsBefore(g_ShlGlobals && g_ShlGlobals->restoringToys) {
        if (g_ShlGlobals)
            g_ShlGlobals->restoringToys = true;
    }
    // Putting the old value back, not false, keeps the flag set for an outer restore when one is
    // nested in another.
    ~RestoringToys() {
        if (g_ShlGlobals)
            g_ShlGlobals->restoringToys = itsBefore;
    }
    RestoringToys(const RestoringToys&) = delete;
    RestoringToys& operator=(const RestoringToys&) = delete;

private:
    bool itsBefore;
};

} // namespace

// Saving, loading and deleting all build their names here, so they agree as long as the id stays
// the same. Id 2003 gives "2003's Toy ListSize".
OrboSprite::ToyValueNames OrboSprite::ToyValues() const {
    ToyValueNames names;
    const int id = GetUniqueID();
    std::snprintf(names.size, sizeof names.size, "%d's Toy ListSize", id);
    std::snprintf(names.loadInfo, sizeof names.loadInfo, "%d's Toy LoadInfo", id);
    std::snprintf(names.orboInfo, sizeof names.orboInfo, "%d's Toy OrboInfo", id);
    return names;
}

void OrboSprite::DeleteToyValues() const {
    const ToyValueNames names = ToyValues();
    g_DataFile.DelInstData(names.size);
    g_DataFile.DelInstData(names.loadInfo);
    g_DataFile.DelInstData(names.orboInfo);
}

// SaveToys deletes the stored values when it finds no kids, so a refusal here also protects what
// an earlier run stored.
vlbool OrboSprite::MaySaveToys() const {
    if (!g_ShlGlobals || !g_ShlGlobals->messageLoopReached)
        return false;
    if (g_SSvGlobals && g_SSvGlobals->launchedAsSaver)
        return false;
    return !(const_cast<OrboSprite*>(this)->GetLoadInfo().flags & kNoSaveFlag);
}

void OrboSprite::KillKids(vlbool now) {
    if (now) {
        // Deleting one kid may take others with it, so the search starts again each time.
        for (std::vector<OrboSprite*> kids = KidsOf(this); !kids.empty(); kids = KidsOf(this))
            DeleteSprite(kids.front());
    } else {
        // The qualified call runs the base version directly and passes over any override. The kids
        // are only marked, so they can still be on the stage when this returns.
        for (OrboSprite* kid : KidsOf(this))
            kid->XSprite::SetShouldIBeDeleted(true);
    }
    // Only the count is reset; the entries in itsAddList stay, so readers must go by GetAddSize.
    itsAddSize = 0;
}

void OrboSprite::InitAndAddToy(OrboSprite* made, int cIndex, int shelfSpot) {
    if (!made) {
        XTrace("OrboSprite::InitAndAddToy() - no toy to take in; \"%s\" stays as it is",
               GetSName());
        return;
    }
    // SetUpToy may hand back null, so from here on only its result is used, not the pointer passed
    // in.
    OrboSprite* toy = SetUpToy(made, GetNewUniqueID(kFirstToyID), nullptr, nullptr);
    if (!toy || !KeepIfStaged(toy))
        return;
    toy->SetCIndex(cIndex);
    // The spot must be set before AddSprite, which has no argument for it. A negative spot makes
    // no request.
    if (auto* shelf = dynamic_cast<OrboShelf*>(this);
        shelf && IsPenSprite(this, PenRole::Shelf) && shelfSpot >= 0)
        shelf->SetRequestedSpot(shelfSpot);
    AddSprite(toy, nullptr);
}

// Saves direct kids only; what a kid itself holds is stored under that kid's own id by its own
// SaveToys.
void OrboSprite::SaveToys() {
    if (!MaySaveToys())
        return;
    std::vector<OrboSprite*> saved;
    for (OrboSprite* kid : KidsOf(this))
        if (kid->itsSavedWithHolder && !(kid->GetLoadInfo().flags & kNoSaveFlag))
            saved.push_back(kid);
    if (saved.empty()) {
        // Removing the old values keeps toys that have since left from coming back at the next
        // load.
        DeleteToyValues();
        return;
    }
    const auto n = static_cast<int32_t>(saved.size());
    // Both arrays use the same order: record i starts at i times the record size, so the third
    // OrboInfo starts at byte 256.
    std::vector<unsigned char> loadInfos(static_cast<size_t>(n) * LoadInfo::kStoredSize);
    std::vector<unsigned char> orboInfos(static_cast<size_t>(n) * OrboInfo::kStoredSize);
    for (size_t i = 0; i < saved.size(); ++i) {
        // Kids come back as toys; one the program made itself (a hole) has no load type yet.
        LoadInfo info = saved[i]->GetLoadInfo();
        if (info.loadType < LoadCat || info.loadType > LoadFilmstrip)
            info.loadType = LoadToy;
        info.Write(std::span<unsigned char, LoadInfo::kStoredSize>(
            loadInfos.data() + i * LoadInfo::kStoredSize, LoadInfo::kStoredSize));
        saved[i]->GetOrboInfo().Write(std::span<unsigned char, OrboInfo::kStoredSize>(
            orboInfos.data() + i * OrboInfo::kStoredSize, OrboInfo::kStoredSize));
    }
    const ToyValueNames names = ToyValues();
    // The count is stored lowest byte first whatever the machine's order: 300 becomes 44, 1, 0, 0.
    const unsigned char count[4] = {
        static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
        static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    g_DataFile.SetInstData(names.size, count, 4, CDataFile::kTypeBinary);
    g_DataFile.SetInstData(names.loadInfo, loadInfos.data(), static_cast<int>(loadInfos.size()),
                           CDataFile::kTypeBinary);
    g_DataFile.SetInstData(names.orboInfo, orboInfos.data(), static_cast<int>(orboInfos.size()),
                           CDataFile::kTypeBinary);
}

void OrboSprite::LoadToys() {
    const ToyValueNames names = ToyValues();
    const int stored = g_DataFile.GetInstVLInt(names.size, 0, true);
    if (stored <= 0)
        return;
    UpdateRects(false);
    // The stored count is outside input: only records the two arrays really hold are read.
    const int loadInfoBytes = g_DataFile.GetInstDataSize(names.loadInfo);
    const int orboInfoBytes = g_DataFile.GetInstDataSize(names.orboInfo);
    // The smallest of the three counts wins. With 5 stored, 5 LoadInfo records and 400 bytes of
    // OrboInfo, 400 / 128 gives 3, so three toys are read.
    const int n = std::min({stored, std::max(loadInfoBytes, 0) / LoadInfo::kStoredSize,
                            std::max(orboInfoBytes, 0) / OrboInfo::kStoredSize});
    if (n < stored)
        XTrace("###WARNING: %s says %d toys, the stored records hold %d", names.size, stored, n);
    const std::vector<unsigned char> loadInfos =
        ReadValue(names.loadInfo, n * LoadInfo::kStoredSize);
    const std::vector<unsigned char> orboInfos =
        ReadValue(names.orboInfo, n * OrboInfo::kStoredSize);
    for (int i = 0; i < n; ++i) {
        std::string problem;
        const std::optional<LoadInfo> info =
            LoadInfo::Read(std::span<const unsigned char, LoadInfo::kStoredSize>(
                               loadInfos.data() + static_cast<size_t>(i) * LoadInfo::kStoredSize,
                               LoadInfo::kStoredSize),
                           &problem);
        if (!info) {
            XTrace("###WARNING: toy record %d of %s skipped: %s", i, names.loadInfo,
                   problem.c_str());
            // Skipping a bad record does not shift the others, because i indexes both arrays.
            continue;
        }
        const OrboInfo orbo = OrboInfo::Read(std::span<const unsigned char, OrboInfo::kStoredSize>(
            orboInfos.data() + static_cast<size_t>(i) * OrboInfo::kStoredSize,
            OrboInfo::kStoredSize));
        // Objects the program makes itself are tried first, by display name; only when that gives
        // nothing is a module loaded, and then only a catalogued one.
        XDownload* made = MakeMadeObject(info->displayName);
        if (!made && IsCataloguedToy(info->modulePath))
            made = XDownload::DLLNew(LoadToy, info->modulePath, info->index);
        if (!made) {
            XTrace("OrboSprite::LoadToys() - We didn't load a toy from %s something's amiss!",
                   info->modulePath);
            continue;
        }
        OrboSprite* object = nullptr;
        {
            // The inner block ends the restoring flag right after set-up, before the toy's own
            // kids are loaded and before AddSprite.
            RestoringToys restoring;
            object = SetUpToy(made, -1, nullptr, nullptr);
        }
        if (!object || !KeepIfStaged(object))
            continue;
        object->SetLoadInfo(*info);
        // The id must be settled before the nested LoadToys, which looks up its values by id. That
        // recursion ends at a toy with no stored count.
        object->FixUniqueID();
        object->SetOrboInfo(orbo);
        object->LoadToys();
        // Added last, so the holder receives the toy with its saved state and its own kids already
        // in place.
        AddSprite(object, nullptr);
    }
    UpdateRects(false);
}
