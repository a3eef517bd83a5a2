#pragma once
// The adopted-pet record: what a pet remembers from one run to the next (neglect
// parameters, time stamps, attitudes towards other sprites, the kinds of toys it knows,
// learned tricks and behaviours, drive values, personality, colours, thumbnail). The shell
// keeps one per adopted pet beside its LoadInfo; each pet works on its own copy. The
// stored forms are fixed byte for byte: a pet file holds them, and so do older files.

#include "engine/PetSavedColorInfo.h"
#include "engine/Xdib.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// One attitude of a pet towards another sprite.
struct AttitudeType {
    static constexpr size_t kStoredSize = 28;

    // Stamps the meeting with the time now; the rest starts as a free record.
    AttitudeType();

    int16_t uniqueID = -1;          // -1: a free record
    int32_t kind = -1;              // the sprite's adjective 0; -1 when free
    int32_t like = 0;               // 0 to 100
    int32_t relationship = -1;      // what relationship goals act on
    int32_t freshRelationship = -1; // drawn at the first meeting; what other pets read
    int32_t familiarity = 0;        // 0 to 100
    int64_t time = 0;               // calendar seconds of the last meeting

    void Write(std::span<unsigned char, kStoredSize> out) const;
    void Read(std::span<const unsigned char, kStoredSize> in);
};

// One learned trick.
struct TrickMemoryType {
    static constexpr size_t kStoredSize = 20;

    int32_t plan = 0;
    int32_t argument = 0;
    int32_t alternativeArgument = -1;
    int32_t target = 0; // a unique id, or a rotation for the turning tricks
    int32_t strength = 0;

    void Write(std::span<unsigned char, kStoredSize> out) const;
    void Read(std::span<const unsigned char, kStoredSize> in);
};

// The thumbnail a record owns: a copy of the record holds its own copy of the picture.
class KiboThumbnail {
public:
    KiboThumbnail() = default;
    KiboThumbnail(const KiboThumbnail& other) { *this = other; }
    KiboThumbnail& operator=(const KiboThumbnail& other) {
        if (this != &other)
            itsDib = other.itsDib ? std::make_unique<XDib>(*other.itsDib) : nullptr;
        return *this;
    }
    XDib* Get() const { return itsDib.get(); }
    // Takes over dib (null clears).
    void Reset(XDib* dib = nullptr) { itsDib.reset(dib); }

private:
    std::unique_ptr<XDib> itsDib;
};

struct KiboInfo {
    static constexpr int kAttitudes = 200;
    static constexpr int kKnownToys = 100;
    static constexpr int kAdjectives = 30;
    static constexpr int kKnownToyFree = 666;
    static constexpr int kTrickFlavours = 46;
    static constexpr int kGestures = 5;
    static constexpr int kTrickAlternatives = 3;
    static constexpr int kBehaviors = 21;
    static constexpr int kBehaviorFields = 5;
    static constexpr int kDrives = 17;
    static constexpr int kTraits = 8;
    static constexpr size_t kStoredSize = 33220;

    // Stamps the seven times and every attitude with the time now; no thumbnail.
    KiboInfo();
    // Copies every field and gives the copy its own thumbnail.
    KiboInfo(const KiboInfo&) = default;
    KiboInfo& operator=(const KiboInfo&) = default;

    int32_t freshFlag = 0;
    int32_t trainConfusionLevel = 0;
    int32_t NeglectIncrementFromNoAttention = 0;
    int32_t NeglectIncrementFromNotBeingFed = 0;
    int32_t NeglectIncrementFromDiscipline = 0;
    int32_t NeglectDecrementFromAttention = 0;
    int32_t ShowNeglectThreshold = 0;
    int32_t MaxNeglectLevelFromNoAttention = 0;
    int32_t MaxNeglectLevelFromNotBeingFed = 0;
    int32_t RunawayThreshold = 0;
    int32_t ranAway = 0;
    // Calendar seconds; 64-bit here, unsigned 32-bit in the stored form.
    int64_t lastAttention = 0; // the user last played with the pet
    int64_t attentionMark = 0; // a save at which that was a whole day old
    int64_t lastFed = 0;
    int64_t feedingMark = 0;
    int64_t lastRepeatedDiscipline = 0;    // heavy discipline
    int64_t lastAttentionAfterNeglect = 0; // 0 once neglect reached the show threshold
    int64_t timeLeftStage = 0;             // the pet was put away
    uint32_t modelSeed = 0;
    AttitudeType attitudes[kAttitudes];
    int32_t knownToys[kKnownToys][kAdjectives] = {};
    TrickMemoryType tricks[kTrickFlavours][kGestures][kTrickAlternatives];
    int32_t behaviors[kBehaviors][kBehaviorFields] = {};
    int32_t drives[kDrives] = {};
    int32_t favoriteColor = 0;    // a toy's adjective 4
    int32_t favoriteMaterial = 0; // a toy's adjective 5
    int32_t quirk = 0;
    int32_t catnipReaction = 0;
    int32_t foodFinickiness = 0;
    int32_t foodFinickinessThreshold = 0;
    int32_t traits[kTraits] = {};
    uint32_t identityStamp = 0; // 0: not drawn yet
    PetSavedColorInfo colors;
    KiboThumbnail thumbnail;

    // The stored form: every field but the thumbnail, whose place holds zeros.
    void Write(std::span<unsigned char, kStoredSize> out) const;
    // Reads every stored field; the thumbnail is left as it is.
    void Read(std::span<const unsigned char, kStoredSize> in);
    // True when no pet ever wrote its drives into the record: each stored drive, read as an
    // unsigned number, is above 100.
    bool NoDrivesStored() const;
};
