// A red food dish for cats.
#include "toys/Bowls/Bowls.h"

namespace {
const ToyRecipe kRecipe = DishRecipe("Bowl_C1", 0.70, 2, 23);
} // namespace

class Sprite_Bowl_C1 : public DishOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_C1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_C1>,
    nullptr,
};
