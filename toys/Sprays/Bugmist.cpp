// The flea spray.
#include "toys/Sprays/SprayBottle.h"

namespace {

// Every adjective is fixed, so the bottle's recipe makes just one random draw, for a friction of
// 0.68 to 0.72.
const ToyRecipe kBottle = {
    .kindVariant = "Spra_F1",
    .folder = "Spra_F1",
    .kind = 17,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(6, 40), Fixed(7, 40), Fixed(4, 0), Fixed(13, 100), Fixed(5, 25),
                   Fixed(12, 20), Fixed(15, 40), Fixed(22, 20), Fixed(27, 20), Fixed(11, 10)},
    .foley = kSprayFoley,
};

// The folder is the bottle's, so the filmstrip is Spra_F1\Mist_F1.flm. With placed false the
// friction is not read, and with parked true the mist waits at (-1000, -1000).
const ToyRecipe kMist = {
    .kindVariant = "Mist_F1",
    .folder = "Spra_F1",
    .kind = 18,
    .friction = 0,
    .frictionRule = ToyFriction::Left,
    .adjectives = {Drawn(6, 75, 85), Drawn(7, 5, 15), Fixed(4, 10), Fixed(5, 18), Drawn(12, 15, 25),
                   Drawn(15, 35, 45), Drawn(27, 55, 65), Drawn(11, 90, 100)},
    .foley = {},
    .fixedName = "Flea Mist",
    .firstGroup = "UsedA",
    .placed = false,
    .parked = true,
    .sounds = false,
    .banners = false,
};

// With the bottle's draw point at (200, 100), the mist shows at (175, 75).
constexpr MistPlacing kPlacing = {-25, -25};

} // namespace

class Sprite_Mist_F1 : public MistOf<kMist, kPlacing> {};
class Sprite_Spra_F1 : public SprayBottleOf<kBottle, Sprite_Mist_F1> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Spra_F1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Spra_F1>,
    nullptr,
};
