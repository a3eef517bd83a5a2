// The water spray.
#include "toys/Sprays/SprayBottle.h"

namespace {

// Adjective 11 is the one value that varies from bottle to bottle, drawn from 20 to 30 after the
// friction draw.
const ToyRecipe kBottle = {
    .kindVariant = "Spra_W1",
    .folder = "Spra_W1",
    .kind = 17,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(6, 80), Fixed(7, 80), Fixed(4, 5), Fixed(5, 6), Fixed(8, 20),
                   Fixed(15, 100), Fixed(16, 40), Fixed(22, 20), Fixed(27, 40), Drawn(11, 20, 30)},
    .foley = kSprayFoley,
};

// The fixed name is used in place of string 1000, which would be read from the library list copied
// from the bottle. FillKindFields passes kPlacing on before these adjectives are set.
const ToyRecipe kMist = {
    .kindVariant = "Mist_W1",
    .folder = "Spra_W1",
    .kind = 18,
    .friction = 0,
    .frictionRule = ToyFriction::Left,
    .adjectives = {Drawn(6, 75, 85), Drawn(7, 5, 15), Fixed(4, 5), Fixed(5, 6), Drawn(8, 15, 25),
                   Drawn(27, 55, 65), Drawn(11, 90, 100)},
    .foley = {},
    .fixedName = "Water Mist",
    .firstGroup = "UsedA",
    .placed = false,
    .parked = true,
    .sounds = false,
    .banners = false,
};

constexpr MistPlacing kPlacing = {-53, -23};

} // namespace

class Sprite_Mist_W1 : public MistOf<kMist, kPlacing> {};
class Sprite_Spra_W1 : public SprayBottleOf<kBottle, Sprite_Mist_W1> {};

// Lists the bottle alone: the mist is made with new in the bottle's MakeCompanion step, so it
// needs no object index.
const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Spra_W1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Spra_W1>,
    nullptr,
};
