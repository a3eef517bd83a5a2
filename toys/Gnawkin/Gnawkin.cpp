// A squeaky chew toy.
#include "playpen/Sprite_Chew.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Friction comes out at 0.68 to 0.72 in steps of 0.01. Foley values 0 and 6 share the two squeaks,
// each picking entry 0 or 1 at random; other values go on to Sprite_Chew. ModuleToy keeps a
// reference to this recipe, so it must outlive each toy.
const ToyRecipe kRecipe = {
    .kindVariant = "Chew_W1",
    .folder = "Chew_W1",
    .kind = 5,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 35, 45), Drawn(7, 35, 45), Fixed(4, 0), Fixed(5, 2), Drawn(8, 65, 75),
                   Drawn(16, 90, 100), Drawn(19, 15, 25), Drawn(20, 35, 45), Drawn(22, 15, 25)},
    // Sound list: 0–1 squeaks.
    .foley = {{0, 0, 2}, {6, 0, 2}},
};

} // namespace

class Sprite_Chew_W1 : public ModuleToy<Sprite_Chew> {
public:
    Sprite_Chew_W1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Chew_W1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Chew_W1>,
    nullptr,
};
