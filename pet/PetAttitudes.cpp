// Attitudes: what the pet's record remembers of every sprite it has met (how much it likes it,
// its relationship to another pet, how familiar it is), the kinds of toys it knows by their
// adjectives, and the favourite toy. They live in the adopted-pet record and so last from one
// run to the next.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFamiliar = 100;
constexpr int kFamiliarityStep = 50;
constexpr int64_t kHoursBetweenSteps = 12; // more than this many whole hours
constexpr int kSpareLike = 50;
constexpr int kExactAdjectives = 6; // adjectives 0 to 5 must match a known kind exactly
constexpr int kKindTolerance = 10;  // the others may differ by this much
constexpr int kNotStrangeKind = 7;  // toys of this kind never raise the strange event
constexpr int kFavouriteSwap = 75;  // chance that a better-liked toy takes the favourite's place

// The id a pet's memory files a sprite under: a screen-saver copy of a pet goes by the id it
// was adopted with.
int16_t AttitudeKey(OrboSprite* sprite) {
    if (const auto* pet = dynamic_cast<const PetSprite*>(sprite); pet && pet->screenSaverCopy)
        return pet->requestedUniqueID;
    return sprite->GetUniqueID();
}

AttitudeType* FindAttitude(KiboInfo& info, int16_t key) {
    for (AttitudeType& attitude : info.attitudes)
        if (attitude.uniqueID == key)
            return &attitude;
    return nullptr;
}

bool KnownRow(const int32_t (&row)[KiboInfo::kAdjectives]) {
    return row[0] != KiboInfo::kKnownToyFree;
}

} // namespace

// ---- records ----------------------------------------------------------------------------------

void PetSprite::InitPetAttitudeMemory() {
    for (int i = 0; i < KiboInfo::kAttitudes; ++i)
        CShlGlobals::ClearAttitude(i, kiboInfo);
    for (auto& row : kiboInfo.knownToys)
        std::fill(std::begin(row), std::end(row), KiboInfo::kKnownToyFree);
}

AttitudeType* PetSprite::GetAttitudeTowardsSprite(OrboSprite* sprite, vlbool noFamiliarityStep) {
    const int16_t key = sprite ? AttitudeKey(sprite) : -1;
    // A sprite without identity has no record of its own: free records carry its id.
    AttitudeType* record = nullptr;
    if (key != -1) {
        record = FindAttitude(kiboInfo, key);
        if (!record)
            record = CreateandGetPetAttitudeDefault(sprite);
    }
    if (!record) {
        spareAttitude.uniqueID = key;
        spareAttitude.kind = sprite ? sprite->GetAdjValue(kAdjType) : -1;
        spareAttitude.like = kSpareLike;
        spareAttitude.relationship = kRelationshipNeutral;
        spareAttitude.freshRelationship = kRelationshipNeutral;
        spareAttitude.familiarity = 0;
        spareAttitude.time = 0;
        return &spareAttitude;
    }
    // The familiarity step: a thing met again after half a day may have become known.
    const int64_t now = petshell::CalendarNow();
    if (noFamiliarityStep || IsThisAPet(sprite) || record->familiarity >= kFamiliar ||
        (now - record->time) / 3600 <= kHoursBetweenSteps)
        return record;
    if (IsThisATrainableTreat(sprite) || petshell::InScreenSaver()) {
        SetIKnowOfThisKindOfToy(sprite);
        record->familiarity = kFamiliar;
    } else {
        bool strange = !GetIfIKnowOfThisKindOfToy(sprite);
        if (!strange) {
            const int chance = MapBiorhythmToRange(kDriveFearfulness, 0, 50);
            strange = XRand() % 100 < chance;
        }
        if (strange) {
            if (sprite->GetAdjValue(kAdjKind) != kNotStrangeKind)
                PushEvent(kEventStrange, sprite, this, -1);
            return record;
        }
        record->familiarity = std::min(kFamiliar, record->familiarity + kFamiliarityStep);
    }
    record->time = now;
    return record;
}

AttitudeType* PetSprite::CreateandGetPetAttitudeDefault(OrboSprite* sprite) {
    const int16_t key = sprite ? AttitudeKey(sprite) : -1;
    if (key == -1)
        return nullptr; // stored under -1 it would read as a free record
    AttitudeType* record = FindAttitude(kiboInfo, -1);
    if (!record) {
        PetTrace("### BAD!!! ATTITUDE MEMORY IS FULL!!!");
        return nullptr;
    }
    record->uniqueID = key;
    record->kind = sprite->GetAdjValue(kAdjType);
    record->like = 0;
    record->familiarity = 0;
    record->time = 0; // so that the first look-up takes the familiarity step
    if (IsThisAPet(sprite)) {
        const RelationshipName relationship =
            sprite == this ? kRelationshipNeutral : GetFreshPetAttitude(sprite);
        record->relationship = relationship;
        record->freshRelationship = relationship;
    } else if (IsPenSprite(sprite, PenRole::Cursor)) {
        record->like = 100;
    } else if (!IsThisAMse(sprite)) {
        int like = 0;
        GetFreshToyAttitude(sprite, &like);
        record->like = like;
    }
    return record;
}

RelationshipName PetSprite::GetRelationshipTowardsPet(OrboSprite* pet) {
    if (!pet || !IsThisAPet(pet))
        return kRelationshipNone;
    const int16_t key = AttitudeKey(pet);
    const AttitudeType* record = key == -1 ? nullptr : FindAttitude(kiboInfo, key);
    return record ? static_cast<RelationshipName>(record->freshRelationship) : kRelationshipNone;
}

void PetSprite::GetFreshToyAttitude(OrboSprite*, int* like) {
    if (like)
        *like = 50;
}

RelationshipName PetSprite::GetFreshPetAttitude(OrboSprite* pet) {
    return DrawFreshPetAttitude(pet, kPetClassFreshPetBands);
}

RelationshipName PetSprite::DrawFreshPetAttitude(OrboSprite* pet, const FreshPetBands& bands) {
    // Meetings are mutual, except for terror.
    if (auto* other = dynamic_cast<PetSprite*>(pet); other && other != this) {
        const RelationshipName theirs = other->GetRelationshipTowardsPet(this);
        if (theirs != kRelationshipNone && theirs != kRelationshipTerrified)
            return theirs;
    }
    const int a = rand2(1, 16);
    const bool catHere = AmIACat();
    const bool catThere = IsThisACat(pet);
    const RelationshipBands& band = catHere == catThere ? bands.sameSpecies
                                    : catHere           ? bands.catMeetsDog
                                                        : bands.dogMeetsCat;
    if (a <= band.neutral)
        return kRelationshipNeutral;
    if (a <= band.buddy)
        return kRelationshipBuddy;
    if (a <= band.enemy)
        return kRelationshipEnemy;
    return kRelationshipTerrified;
}

OrboSprite* PetSprite::GetFavoriteToy() {
    const AttitudeType* favourite = nullptr;
    int best = 0;
    for (const AttitudeType& attitude : kiboInfo.attitudes) {
        if (attitude.uniqueID == -1 || attitude.kind != kTypeToy || attitude.like <= best)
            continue;
        if (!favourite || XRand() % 100 < kFavouriteSwap) {
            favourite = &attitude;
            best = attitude.like;
        }
    }
    if (!favourite)
        return nullptr;
    return dynamic_cast<OrboSprite*>(GetSpriteByUniqueID(favourite->uniqueID));
}

void PetSprite::PrintAttitudes() {
    const KiboInfo& record = kiboInfo;
    PetTrace("%s %d: quirk %d, catnip reaction %d, food finickiness %d (threshold %d)", GetSName(),
             GetUniqueID(), record.quirk, record.catnipReaction, record.foodFinickiness,
             record.foodFinickinessThreshold);
    PetTrace("  neglect %d: shows at %d, runs away at %d; +%d unattended (up to %d), +%d unfed "
             "(up to %d), +%d disciplined, -%d attended",
             drives[kDriveNeglect].GetVal(), record.ShowNeglectThreshold, record.RunawayThreshold,
             record.NeglectIncrementFromNoAttention, record.MaxNeglectLevelFromNoAttention,
             record.NeglectIncrementFromNotBeingFed, record.MaxNeglectLevelFromNotBeingFed,
             record.NeglectIncrementFromDiscipline, record.NeglectDecrementFromAttention);
    for (int i = 0; i < KiboInfo::kAttitudes; ++i) {
        const AttitudeType& a = record.attitudes[i];
        if (a.uniqueID == -1)
            continue;
        PetTrace("  %d: id %d kind %d like %d relationship %d (fresh %d) familiarity %d", i,
                 a.uniqueID, a.kind, a.like, a.relationship, a.freshRelationship, a.familiarity);
    }
}

// ---- known toy kinds ----------------------------------------------------------------------------

vlbool PetSprite::GetIfIKnowOfThisKindOfToy(OrboSprite* sprite) {
    if (!sprite)
        return false;
    for (const auto& row : kiboInfo.knownToys) {
        if (!KnownRow(row))
            break;
        bool same = true;
        for (int adjective = 0; adjective < KiboInfo::kAdjectives && same; ++adjective) {
            const int32_t value = sprite->GetAdjValue(static_cast<EAdj>(adjective));
            same = adjective < kExactAdjectives
                       ? value == row[adjective]
                       : std::abs(int64_t{value} - row[adjective]) <= kKindTolerance;
        }
        if (same)
            return true;
    }
    return false;
}

void PetSprite::SetIKnowOfThisKindOfToy(OrboSprite* sprite) {
    if (!sprite || GetIfIKnowOfThisKindOfToy(sprite))
        return;
    for (auto& row : kiboInfo.knownToys) {
        if (KnownRow(row))
            continue;
        for (int adjective = 0; adjective < KiboInfo::kAdjectives; ++adjective)
            row[adjective] = sprite->GetAdjValue(static_cast<EAdj>(adjective));
        return;
    }
    PetTrace("### BAD!!! TOY MEMORY IS FULL!!!");
}
