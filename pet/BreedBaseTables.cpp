/*
 * Looks up breed actions for both species through one range-checked helper.
 */
#include "pet/BreedBaseTables.h"

namespace BreedBaseTables {
namespace {

int32_t Entry(const Table& table, UAction action) {
    // Action 494 reads index 0 and 596 index 102.
    return action >= kFirst && action <= kLast ? table[static_cast<size_t>(action - kFirst)] : -1;
}

} // namespace

int32_t DogBase(UAction action) {
    return Entry(kDog, action);
}

int32_t CatBase(UAction action) {
    return Entry(kCat, action);
}

} // namespace BreedBaseTables
