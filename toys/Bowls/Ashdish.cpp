// A grey food dish.
#include "toys/Bowls/Bowls.h"

namespace {
// Colour 10 becomes Fixed(4, 10) and material 21 becomes Fixed(5, 21); DishRecipe supplies the
// other adjectives.
const ToyRecipe kRecipe = DishRecipe("Bowl_D1", 0.68, 10, 21);
} // namespace

class Sprite_Bowl_D1 : public DishOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_D1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_D1>,
    nullptr,
};
