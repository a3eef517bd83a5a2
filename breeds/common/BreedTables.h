#pragma once
// The tables breeds share: the dog's and the cat's base breed-action tables, the
// fresh-toy rule sets, and the trained rules that several sets end with.

#include "breeds/common/BreedRow.h"

namespace breed {

extern const BreedActionTable kDogBaseActions;
extern const BreedActionTable kCatBaseActions;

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
