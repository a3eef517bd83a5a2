// A grooming brush.
#include "toys/Sleekcomb/GroomingBrush.h"

namespace {
// Gives adjective 4 the value 5 and takes the art from the Brus_D1 folder; everything else is
// shared with the other grooming brushes.
const ToyRecipe kRecipe = GroomingBrushRecipe("Brus_D1", 5);
} // namespace

class Sprite_Brus_D1 : public ModuleToy<Sprite_Brus> {
public:
    Sprite_Brus_D1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Brus_D1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Brus_D1>,
    nullptr,
};
