// A blue food dish.
#include "toys/Bowls/Bowls.h"

namespace {
const ToyRecipe kRecipe = DishRecipe("Bowl_D2", 0.66, 5, 21);
} // namespace

// The template takes the recipe by reference, so kRecipe must be a namespace-scope object, not a
// temporary.
class Sprite_Bowl_D2 : public DishOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_D2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_D2>,
    nullptr,
};
