#pragma once
// The two species bases of a breed's action table: for each breed action (UAction 494 to
// 596) the script action of the species' master scripts that plays it, -1 for none. The
// breed modules start from these and change a few entries; the species' own scripts need
// them to voice a pet at all, since every pet sound is a breed action (the adult and young
// vocal overlays, the cat's hiss, yowl, spit and frightened mew).

#include "pet/PetTypes.h"

#include <array>
#include <cstdint>

namespace BreedBaseTables {

constexpr UAction kFirst = 494;
constexpr UAction kLast = 596;
constexpr size_t kSize = kLast - kFirst + 1;

// The bases' entry for action; -1 outside 494 to 596.
int32_t DogBase(UAction action);
int32_t CatBase(UAction action);

} // namespace BreedBaseTables
