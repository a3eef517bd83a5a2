// A blue cushion.
#include "playpen/Sprite_Pill.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Foley is empty, so PlayToyFoley returns false for every value and Sprite_Pill plays its own
// sound. With sounds off, no Sounds_Pill_B1.txt is looked for. Adjective 6 is fixed at 100 and
// takes no random draw, unlike the five Drawn rows.
const ToyRecipe kRecipe = {
    .kindVariant = "Pill_B1",
    .folder = "Pill_B1",
    .kind = 15,
    .friction = 0.66,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(6, 100), Drawn(7, 35, 45), Fixed(4, 5), Fixed(5, 2), Drawn(16, 75, 85),
                   Drawn(19, 90, 100), Drawn(20, 15, 25), Drawn(22, 15, 25)},
    .foley = {},
    .sounds = false, // a cushion makes only its material's sounds
};

} // namespace

class Sprite_Pill_B1 : public ModuleToy<Sprite_Pill> {
public:
    Sprite_Pill_B1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Pill_B1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Pill_B1>,
    nullptr,
};
