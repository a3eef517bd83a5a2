// A bristle grooming brush with an oak back.
#include "toys/Sleekcomb/GroomingBrush.h"

namespace {
const ToyRecipe kRecipe = GroomingBrushRecipe("Brus_O1", 9);
} // namespace

class Sprite_Brus_O1 : public ModuleToy<Sprite_Brus> {
public:
    Sprite_Brus_O1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Brus_O1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Brus_O1>,
    nullptr,
};
