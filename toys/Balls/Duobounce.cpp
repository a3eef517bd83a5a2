// A bouncing rubber ball of two colours.
#include "playpen/Sprite_Ball.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Both foley entries leave out the count, which stands for a single sound, so keys 1 and 5 share
// sound 0. Adding a second bounce sound means giving each entry a count of 2.
const ToyRecipe kRecipe = {
    .kindVariant = "Ball_D1",
    .folder = "Ball_D1",
    .kind = 0,
    .friction = 0.94,
    .frictionRule = ToyFriction::Bouncing,
    .adjectives = {Drawn(6, 35, 45), Drawn(7, 35, 45), Fixed(4, 6), Fixed(5, 1), Drawn(8, 45, 55),
                   Drawn(16, 55, 65), Drawn(19, 15, 25), Drawn(21, 90, 100), Drawn(22, 90, 100),
                   Drawn(23, 15, 25), Drawn(27, 35, 45), Drawn(29, 50, 60)},
    // Sound list: 0 the bounce.
    .foley = {{1, 0}, {5, 0}},
};

} // namespace

class Sprite_Ball_D1 : public ModuleToy<Sprite_Ball> {
public:
    // The class adds no behaviour of its own: what sets this ball apart is the recipe it hands to
    // ModuleToy.
    Sprite_Ball_D1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Ball_D1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Ball_D1>,
    nullptr,
};
