// A brown bowl of water.
#include "toys/Bowls/Bowls.h"

namespace {
// A function call fills this when the module loads, so no bowl may be constructed before then.
const ToyRecipe kRecipe = WaterBowlRecipe("Bowl_W2", 0.66, 9);
} // namespace

class Sprite_Bowl_W2 : public WaterBowlOf<kRecipe> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_W2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_W2>,
    nullptr,
};
