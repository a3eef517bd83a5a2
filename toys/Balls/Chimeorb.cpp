// A ball with a chime inside.
#include "playpen/Sprite_Ball.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Each foley entry gives a key, the first sound and how many follow on from it. Keys 1 and 6 both
// use {2, 4}, which is sounds 2 to 5, while key 5 takes 0 and 1.
const ToyRecipe kRecipe = {
    .kindVariant = "Ball_J1",
    .folder = "Ball_J1",
    .kind = 0,
    .friction = 0.94,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 15, 25), Drawn(7, 35, 45), Fixed(4, 0), Fixed(5, 5), Drawn(16, 35, 45),
                   Drawn(21, 90, 100), Drawn(22, 75, 85), Drawn(23, 45, 55), Drawn(27, 90, 100)},
    // Sound list: 0–1 drops, 2–5 rolling.
    .foley = {{1, 2, 4}, {6, 2, 4}, {5, 0, 2}},
};

} // namespace

class Sprite_Ball_J1 : public ModuleToy<Sprite_Ball> {
public:
    Sprite_Ball_J1() : ModuleToy(kRecipe) {}
};

// The name in the first slot pairs with the first class given to MakeToyObject, so the two must be
// changed together.
const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Ball_J1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Ball_J1>,
    nullptr,
};
