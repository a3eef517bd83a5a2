#pragma once
// A record whose every field holds a value of its own, with the table of where the pet-file
// format puts each field: offsets and strides written out here, not taken from the code
// under test.

#include "engine/KiboInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One stored field: where the pet-file format puts it, its width and the value written.
struct StoredField {
    size_t offset;
    int width;
    int64_t value;
};

// Fills every field of a record with a value of its own and lists where each must lie,
// with the offsets and strides of the pet-file format written out here, not taken from
// the code under test.
class DistinctRecord {
public:
    explicit DistinctRecord(KiboInfo& r) : itsRecord(r) {
        Int(r.freshFlag, 0);
        Int(r.trainConfusionLevel, 4);
        Int(r.NeglectIncrementFromNoAttention, 8);
        Int(r.NeglectIncrementFromNotBeingFed, 12);
        Int(r.NeglectIncrementFromDiscipline, 16);
        Int(r.NeglectDecrementFromAttention, 20);
        Int(r.ShowNeglectThreshold, 24);
        Int(r.MaxNeglectLevelFromNoAttention, 28);
        Int(r.MaxNeglectLevelFromNotBeingFed, 32);
        Int(r.RunawayThreshold, 36);
        Int(r.ranAway, 40);
        Time(r.lastAttention, 44);
        Time(r.attentionMark, 48);
        Time(r.lastFed, 52);
        Time(r.feedingMark, 56);
        Time(r.lastRepeatedDiscipline, 60);
        Time(r.lastAttentionAfterNeglect, 64);
        Time(r.timeLeftStage, 68);
        r.modelSeed = 0xfedcba98u; // above the signed range
        fields.push_back({72, 4, 0xfedcba98u});
        for (size_t i = 0; i < 200; ++i) {
            AttitudeType& a = r.attitudes[i];
            const size_t at = 76 + 28 * i;
            a.uniqueID = static_cast<int16_t>(3000 + i);
            fields.push_back({at, 2, 3000 + static_cast<int64_t>(i)});
            Int(a.kind, at + 4);
            Int(a.like, at + 8);
            Int(a.relationship, at + 12);
            Int(a.freshRelationship, at + 16);
            Int(a.familiarity, at + 20);
            Time(a.time, at + 24);
        }
        for (size_t toy = 0; toy < 100; ++toy)
            for (size_t adjective = 0; adjective < 30; ++adjective)
                Int(r.knownToys[toy][adjective], 5676 + 4 * (30 * toy + adjective));
        for (size_t flavour = 0; flavour < 46; ++flavour)
            for (size_t gesture = 0; gesture < 5; ++gesture)
                for (size_t alternative = 0; alternative < 3; ++alternative) {
                    TrickMemoryType& t = r.tricks[flavour][gesture][alternative];
                    const size_t at = 17676 + 20 * (15 * flavour + 3 * gesture + alternative);
                    Int(t.plan, at);
                    Int(t.argument, at + 4);
                    Int(t.alternativeArgument, at + 8);
                    Int(t.target, at + 12);
                    Int(t.strength, at + 16);
                }
        for (size_t behavior = 0; behavior < 21; ++behavior)
            for (size_t field = 0; field < 5; ++field)
                Int(r.behaviors[behavior][field], 31476 + 4 * (5 * behavior + field));
        for (size_t drive = 0; drive < 17; ++drive)
            Int(r.drives[drive], 31896 + 4 * drive);
        Int(r.favoriteColor, 31964);
        Int(r.favoriteMaterial, 31968);
        Int(r.quirk, 31972);
        Int(r.catnipReaction, 31976);
        Int(r.foodFinickiness, 31980);
        Int(r.foodFinickinessThreshold, 31984);
        for (size_t trait = 0; trait < 8; ++trait)
            Int(r.traits[trait], 31988 + 4 * trait);
        r.identityStamp = 0x89abcdefu;
        fields.push_back({32020, 4, 0x89abcdefu});
        PetSavedColorInfo& c = r.colors;
        Int(c.valid, 32024);
        Int(c.imported, 32028);
        Int(c.eyelidColor, 32032);
        for (size_t ball = 0; ball < 142; ++ball)
            Int(c.changed[ball], 32036 + 4 * ball);
        for (size_t group = 0; group < 11; ++group)
            Int(c.groupIndex[group], 32024 + 580 + 4 * group);
        for (size_t ball = 0; ball < 142; ++ball)
            Int(c.ballColor[ball], 32024 + 624 + 4 * ball);
    }

    std::vector<StoredField> fields;

private:
    void Int(int32_t& field, size_t offset) {
        // Bytes that differ from field to field, with the sign bit set now and then.
        const auto value = static_cast<int32_t>(0x01030507u + itsNext++ * 0x00fd0b11u);
        field = value;
        fields.push_back({offset, 4, static_cast<uint32_t>(value)});
    }
    void Time(int64_t& field, size_t offset) {
        field = 0x80000000LL + itsNext++; // past the signed 32-bit range
        fields.push_back({offset, 4, field});
    }

    KiboInfo& itsRecord;
    uint32_t itsNext = 0;
};
