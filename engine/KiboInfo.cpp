/*
 * Turns an adopted pet's record into its fixed byte form and back. Named offsets, built one upon
 * another and pinned by compile-time checks, say where the fields go, and shared field lists drive
 * both directions so that Write and Read keep the same order. The record hands its attitudes,
 * tricks and colours to those types' own Write and Read, which work on slices of the buffer. Times
 * are 64-bit in memory but unsigned 32-bit when stored. The clock is read only when a record or
 * attitude is default-constructed.
 */
#include "engine/KiboInfo.h"

#include "engine/LittleEndian.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <utility>

using LittleEndian::Get16;
using LittleEndian::Get32;
using LittleEndian::GetU32;
using LittleEndian::Put16;
using LittleEndian::Put32;

namespace {

// Where each field lies in the stored records. Every offset follows from the one before
// it, and the checks below pin the places that pet files rely on.
namespace attitude {
constexpr size_t kID = 0; // 2 bytes, then 2 of padding
constexpr size_t kKind = 4;
constexpr size_t kLike = 8;
constexpr size_t kRelationship = 12;
constexpr size_t kFreshRelationship = 16;
constexpr size_t kFamiliarity = 20;
constexpr size_t kTime = 24;
constexpr size_t kEnd = kTime + 4;
} // namespace attitude
static_assert(attitude::kEnd == AttitudeType::kStoredSize);

constexpr size_t kTrickFields = 5;
static_assert(kTrickFields * 4 == TrickMemoryType::kStoredSize);

namespace colors {
constexpr size_t kValid = 0;
constexpr size_t kImported = 4;
constexpr size_t kEyelid = 8;
constexpr size_t kChanged = 12;
// The checks below imply 142 spheres and 11 groups: 12 + 142 * 4 = 580, then 580 + 11 * 4 = 624,
// and the block ends at 624 + 568 = 1192.
constexpr size_t kGroups = kChanged + PetSavedColorInfo::kSpheres * 4;
constexpr size_t kBallColors = kGroups + PetSavedColorInfo::kColorGroups * 4;
constexpr size_t kEnd = kBallColors + PetSavedColorInfo::kSpheres * 4;
} // namespace colors
static_assert(colors::kGroups == 580 && colors::kBallColors == 624);
static_assert(colors::kEnd == PetSavedColorInfo::kStoredSize);

namespace record {
constexpr size_t kFresh = 0; // then the ten neglect values and the ran-away flag, 4 bytes each
constexpr size_t kTimes = 44;
// Must equal the number of entries in Times(): 44 + 7 * 4 puts the model seed at 72.
constexpr size_t kTimeCount = 7;
constexpr size_t kModelSeed = kTimes + kTimeCount * 4;
constexpr size_t kAttitudes = kModelSeed + 4;
constexpr size_t kKnownToys = kAttitudes + KiboInfo::kAttitudes * AttitudeType::kStoredSize;
// 100 toys of 30 four-byte adjectives take 12000 bytes, so the tricks start at 5676 + 12000 =
// 17676.
constexpr size_t kTricks = kKnownToys + KiboInfo::kKnownToys * KiboInfo::kAdjectives * 4;
// 46 * 5 * 3 = 690 tricks of 20 bytes take 13800, so the behaviours start at 17676 + 13800 =
// 31476.
constexpr size_t kBehaviors = kTricks + KiboInfo::kTrickFlavours * KiboInfo::kGestures *
                                            KiboInfo::kTrickAlternatives *
                                            TrickMemoryType::kStoredSize;
constexpr size_t kDrives = kBehaviors + KiboInfo::kBehaviors * KiboInfo::kBehaviorFields * 4;
constexpr size_t kFavoriteColor = kDrives + KiboInfo::kDrives * 4;
constexpr size_t kTraits = kFavoriteColor + 6 * 4; // the six preference values
constexpr size_t kIdentityStamp = kTraits + KiboInfo::kTraits * 4;
constexpr size_t kColors = kIdentityStamp + 4;
constexpr size_t kThumbnail = kColors + PetSavedColorInfo::kStoredSize;
constexpr size_t kEnd = kThumbnail + 4;
} // namespace record
// The 11 is written out here and not taken from LeadingInts, so a change to that list must be
// matched here by hand.
static_assert(record::kFresh + 11 * 4 == record::kTimes);
static_assert(record::kModelSeed == 72 && record::kAttitudes == 76);
static_assert(record::kKnownToys == 5676 && record::kTricks == 17676);
static_assert(record::kBehaviors == 31476 && record::kDrives == 31896);
static_assert(record::kFavoriteColor == 31964 && record::kTraits == 31988);
static_assert(record::kIdentityStamp == 32020 && record::kColors == 32024);
static_assert(record::kThumbnail == 33216 && record::kEnd == KiboInfo::kStoredSize);

int64_t Now() {
    return platform::TheClock().CalendarSeconds();
}

// Times are unsigned 32-bit seconds when stored; one outside that range is kept at its end.
void PutTime(std::span<unsigned char> out, size_t at, int64_t seconds) {
    // Without the clamp a time past the range would wrap: 4294967296 would be stored as 0, while
    // here it becomes 4294967295. A negative time becomes 0.
    const int64_t stored = std::clamp<int64_t>(seconds, 0, UINT32_MAX);
    // The casts keep the bit pattern: 3000000000 passes through Put32 as a negative number, and
    // GetTime reads the same bits back as 3000000000.
    Put32(out, at, static_cast<int32_t>(static_cast<uint32_t>(stored)));
}

int64_t GetTime(std::span<const unsigned char> in, size_t at) {
    // Widened from the unsigned value, so a stored time with its top bit set doesn't come back
    // negative.
    return static_cast<int64_t>(GetU32(in, at));
}

void PutInts(std::span<unsigned char> out, size_t at, const int32_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        Put32(out, at + 4 * i, values[i]);
}

void GetInts(std::span<const unsigned char> in, size_t at, int32_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        values[i] = Get32(in, at + 4 * i);
}

// The seven times in their stored order.
template <class Record>
auto Times(Record& r) {
    // Pointers let the constructor, Write and Read share this one list; a const record yields
    // pointers to const. Reordering the entries changes the stored form. The pointers are good
    // only while r lives.
    return std::array{&r.lastAttention, &r.attentionMark,          &r.lastFed,
                      &r.feedingMark,   &r.lastRepeatedDiscipline, &r.lastAttentionAfterNeglect,
                      &r.timeLeftStage};
}

// The int fields from the fresh flag to the ran-away flag, in stored order.
template <class Record>
auto LeadingInts(Record& r) {
    // Eleven entries fill bytes 0 to 43. One more would run into the times at 44, and a swapped
    // pair would exchange two fields of existing files.
    return std::array{&r.freshFlag,
                      &r.trainConfusionLevel,
                      &r.NeglectIncrementFromNoAttention,
                      &r.NeglectIncrementFromNotBeingFed,
                      &r.NeglectIncrementFromDiscipline,
                      &r.NeglectDecrementFromAttention,
                      &r.ShowNeglectThreshold,
                      &r.MaxNeglectLevelFromNoAttention,
                      &r.MaxNeglectLevelFromNotBeingFed,
                      &r.RunawayThreshold,
                      &r.ranAway};
}

// The int fields from the favourite colour to the food finickiness threshold.
template <class Record>
auto PreferenceInts(Record& r) {
    // Six entries, matching the 6 * 4 bytes set aside between the favourite colour at 31964 and
    // the traits at 31988.
    return std::array{&r.favoriteColor,  &r.favoriteMaterial, &r.quirk,
                      &r.catnipReaction, &r.foodFinickiness,  &r.foodFinickinessThreshold};
}

} // namespace

// ---- AttitudeType ----------------------------------------------------------------------

AttitudeType::AttitudeType() : time(Now()) {}

void AttitudeType::Write(std::span<unsigned char, kStoredSize> out) const {
    // Bytes 2 and 3 belong to no field; zeroing first gives them a fixed value whatever the buffer
    // held before.
    std::fill(out.begin(), out.end(), 0);
    Put16(out, attitude::kID, uniqueID);
    Put32(out, attitude::kKind, kind);
    Put32(out, attitude::kLike, like);
    Put32(out, attitude::kRelationship, relationship);
    Put32(out, attitude::kFreshRelationship, freshRelationship);
    Put32(out, attitude::kFamiliarity, familiarity);
    PutTime(out, attitude::kTime, time);
}

void AttitudeType::Read(std::span<const unsigned char, kStoredSize> in) {
    uniqueID = Get16(in, attitude::kID);
    kind = Get32(in, attitude::kKind);
    like = Get32(in, attitude::kLike);
    relationship = Get32(in, attitude::kRelationship);
    freshRelationship = Get32(in, attitude::kFreshRelationship);
    familiarity = Get32(in, attitude::kFamiliarity);
    time = GetTime(in, attitude::kTime);
}

// ---- TrickMemoryType -------------------------------------------------------------------

void TrickMemoryType::Write(std::span<unsigned char, kStoredSize> out) const {
    // This order is the stored one, and Read takes the fields back by the same index.
    const int32_t fields[kTrickFields] = {plan, argument, alternativeArgument, target, strength};
    PutInts(out, 0, fields, kTrickFields);
}

void TrickMemoryType::Read(std::span<const unsigned char, kStoredSize> in) {
    int32_t fields[kTrickFields];
    GetInts(in, 0, fields, kTrickFields);
    plan = fields[0];
    argument = fields[1];
    alternativeArgument = fields[2];
    target = fields[3];
    strength = fields[4];
}

// ---- PetSavedColorInfo -----------------------------------------------------------------

void PetSavedColorInfo::Write(std::span<unsigned char, kStoredSize> out) const {
    Put32(out, colors::kValid, valid);
    Put32(out, colors::kImported, imported);
    Put32(out, colors::kEyelid, eyelidColor);
    PutInts(out, colors::kChanged, changed, kSpheres);
    PutInts(out, colors::kGroups, groupIndex, kColorGroups);
    PutInts(out, colors::kBallColors, ballColor, kSpheres);
}

void PetSavedColorInfo::Read(std::span<const unsigned char, kStoredSize> in) {
    valid = Get32(in, colors::kValid);
    imported = Get32(in, colors::kImported);
    eyelidColor = Get32(in, colors::kEyelid);
    GetInts(in, colors::kChanged, changed, kSpheres);
    GetInts(in, colors::kGroups, groupIndex, kColorGroups);
    GetInts(in, colors::kBallColors, ballColor, kSpheres);
}

// ---- KiboInfo --------------------------------------------------------------------------

KiboInfo::KiboInfo() {
    // One clock reading serves all seven stamps, so they start out equal. The attitudes have
    // already stamped themselves in their own constructors, which run before this body.
    const int64_t now = Now();
    for (int64_t* stamp : Times(*this))
        *stamp = now;
}

// The buffer isn't cleared first. That is enough because the offsets leave no gaps between fields,
// and the padding inside an attitude is zeroed by its own Write. A new field must keep this true.
void KiboInfo::Write(std::span<unsigned char, kStoredSize> out) const {
    size_t at = record::kFresh;
    // std::exchange hands out the current offset and then moves it on by four, so the values land
    // at 0, 4 and so on up to 40.
    for (const int32_t* value : LeadingInts(*this))
        Put32(out, std::exchange(at, at + 4), *value);
    at = record::kTimes;
    for (const int64_t* stamp : Times(*this))
        PutTime(out, std::exchange(at, at + 4), *stamp);
    Put32(out, record::kModelSeed, static_cast<int32_t>(modelSeed));
    // A subspan at a run-time offset has no fixed length; first<28>() gives it the one that the
    // attitude's Write asks for. Attitude 1, for example, starts at 76 + 28 = 104.
    for (int i = 0; i < kAttitudes; ++i)
        attitudes[i].Write(out.subspan(record::kAttitudes + i * AttitudeType::kStoredSize)
                               .first<AttitudeType::kStoredSize>());
    for (int toy = 0; toy < kKnownToys; ++toy)
        PutInts(out, record::kKnownToys + toy * kAdjectives * 4, knownToys[toy], kAdjectives);
    // A running count over the three nested loops, with the alternative changing fastest.
    // tricks[1][0][2] is number 1 * 15 + 0 * 3 + 2 = 17 and lies at 17676 + 17 * 20 = 18016. Read
    // must nest its loops the same way.
    size_t trick = 0;
    for (const auto& flavour : tricks)
        for (const auto& gesture : flavour)
            for (const TrickMemoryType& alternative : gesture)
                alternative.Write(
                    out.subspan(record::kTricks + trick++ * TrickMemoryType::kStoredSize)
                        .first<TrickMemoryType::kStoredSize>());
    // Behaviours lie row after row, 20 bytes each: number 2 starts at 31476 + 40 = 31516.
    for (int behavior = 0; behavior < kBehaviors; ++behavior)
        PutInts(out, record::kBehaviors + behavior * kBehaviorFields * 4, behaviors[behavior],
                kBehaviorFields);
    PutInts(out, record::kDrives, drives, kDrives);
    at = record::kFavoriteColor;
    for (const int32_t* value : PreferenceInts(*this))
        Put32(out, std::exchange(at, at + 4), *value);
    PutInts(out, record::kTraits, traits, kTraits);
    Put32(out, record::kIdentityStamp, static_cast<int32_t>(identityStamp));
    colors.Write(out.subspan<record::kColors, PetSavedColorInfo::kStoredSize>());
    // The thumbnail's place: a reference that means nothing outside this run.
    Put32(out, record::kThumbnail, 0);
}

// Mirrors Write step by step, so a change to one needs the same change in the other. The stored
// thumbnail place is skipped; a caller that reuses a record must clear the old picture itself, as
// LoadAnAdoptedPet does before reading.
void KiboInfo::Read(std::span<const unsigned char, kStoredSize> in) {
    size_t at = record::kFresh;
    for (int32_t* value : LeadingInts(*this))
        *value = Get32(in, std::exchange(at, at + 4));
    at = record::kTimes;
    for (int64_t* stamp : Times(*this))
        *stamp = GetTime(in, std::exchange(at, at + 4));
    modelSeed = GetU32(in, record::kModelSeed);
    for (int i = 0; i < kAttitudes; ++i)
        attitudes[i].Read(in.subspan(record::kAttitudes + i * AttitudeType::kStoredSize)
                              .first<AttitudeType::kStoredSize>());
    for (int toy = 0; toy < kKnownToys; ++toy)
        GetInts(in, record::kKnownToys + toy * kAdjectives * 4, knownToys[toy], kAdjectives);
    // Counts in the same order as in Write, which is what brings a trick back to its own flavour,
    // gesture and alternative.
    size_t trick = 0;
    for (auto& flavour : tricks)
        for (auto& gesture : flavour)
            for (TrickMemoryType& alternative : gesture)
                alternative.Read(
                    in.subspan(record::kTricks + trick++ * TrickMemoryType::kStoredSize)
                        .first<TrickMemoryType::kStoredSize>());
    for (int behavior = 0; behavior < kBehaviors; ++behavior)
        GetInts(in, record::kBehaviors + behavior * kBehaviorFields * 4, behaviors[behavior],
                kBehaviorFields);
    GetInts(in, record::kDrives, drives, kDrives);
    at = record::kFavoriteColor;
    for (int32_t* value : PreferenceInts(*this))
        *value = Get32(in, std::exchange(at, at + 4));
    GetInts(in, record::kTraits, traits, kTraits);
    identityStamp = GetU32(in, record::kIdentityStamp);
    colors.Read(in.subspan<record::kColors, PetSavedColorInfo::kStoredSize>());
}

bool KiboInfo::NoDrivesStored() const {
    // The cast makes one comparison cover both ends: -1 becomes 4294967295 and counts as above
    // 100. A single drive from 0 to 100 makes the answer false, so a default-constructed record,
    // whose drives are 0, counts as stored. On true, LoadAdoptedPets skips neglect and ageing.
    return std::all_of(std::begin(drives), std::end(drives),
                       [](int32_t value) { return static_cast<uint32_t>(value) > 100; });
}
