// A green food dish for cats.
#include "toys/Bowls/Bowls.h"

namespace {
const ToyRecipe kRecipe = DishRecipe("Bowl_C2", 0.68, 3, 22);
} // namespace

class Sprite_Bowl_C2 : public DishOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_C2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_C2>,
    nullptr,
};
