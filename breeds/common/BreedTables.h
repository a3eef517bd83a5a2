#pragma once
// The tables breeds share: the dog's and the cat's base breed-action tables, the
// fresh-toy rule sets, and the trained rules that several sets end with.

#include "breeds/common/BreedRow.h"
#include "pet/BreedBaseTables.h"

namespace breed {

// The species' base breed-action tables are the pet layer's, which the headless world's
// test breed shares.
static_assert(kFirstBreedAction == BreedBaseTables::kFirst &&
              kLastBreedAction == BreedBaseTables::kLast);
inline constexpr const BreedActionTable& kDogBaseActions = BreedBaseTables::kDog;
inline constexpr const BreedActionTable& kCatBaseActions = BreedBaseTables::kCat;

// Cat rule sets.
extern const ToyRules kToyRulesC2;
extern const ToyRules kToyRulesC3;
extern const ToyRules kToyRulesC4;
extern const ToyRules kToyRulesC5;
extern const ToyRules kToyRulesC6;
// Dog rule sets.
extern const ToyRules kToyRulesD1;
extern const ToyRules kToyRulesD2;
extern const ToyRules kToyRulesD4;
// What a trained pet (trained drive exactly 100) likes besides.
extern const std::span<const ToyRule> kTrainedToyRules;

} // namespace breed
