#pragma once
// A pet's colour changes as saved with the pet: what painting changed, or the colours a pet
// brought along from the earlier edition.

#include <cstddef>
#include <cstdint>
#include <span>

struct PetSavedColorInfo {
    static constexpr int kSpheres = 142; // every per-sphere table of a model
    static constexpr int kColorGroups = 11;
    static constexpr size_t kStoredSize = 1192;

    int32_t valid = 0;
    int32_t imported = 0; // the colours come from an earlier edition's pet
    int32_t eyelidColor = -1;
    int32_t changed[kSpheres] = {};
    int32_t groupIndex[kColorGroups] = {};
    int32_t ballColor[kSpheres] = {};

    void SetToDefault() {
        valid = 0;
        imported = 0;
    }
    // Takes the earlier edition's colours: a sphere with a colour of 0 or more was changed.
    void ImportKiboIColor(int eyelid, const int* colors, int count);

    // The stored form, little-endian, field by field.
    void Write(std::span<unsigned char, kStoredSize> out) const;
    void Read(std::span<const unsigned char, kStoredSize> in);
};
