// A white bowl of water.
#include "toys/Bowls/Bowls.h"

namespace {
// Friction and colour are the choices made here: colour 0 becomes Fixed(4, 0), an explicit entry
// like the rest.
const ToyRecipe kRecipe = WaterBowlRecipe("Bowl_W1", 0.68, 0);
} // namespace

class Sprite_Bowl_W1 : public WaterBowlOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_W1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_W1>,
    nullptr,
};
