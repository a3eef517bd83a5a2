// A green flying disc.
#include "playpen/Sprite_Toss.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// The three foley entries split the list without overlap: {0, 3} is sound 3 alone, {1, 0, 3}
// covers 0 to 2, and {6, 4, 2} covers 4 and 5. Inserting a sound shifts the start of each later
// range.
const ToyRecipe kRecipe = {
    .kindVariant = "Toss_G1",
    .folder = "Toss_G1",
    .kind = 22,
    .friction = 0.78,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 75, 85), Drawn(7, 75, 85), Fixed(4, 3), Fixed(5, 0), Drawn(16, 55, 65),
                   Drawn(21, 90, 100), Drawn(22, 35, 45), Drawn(27, 15, 25), Drawn(28, 90, 100)},
    // Sound list: 0–2 landing, 3 picked up, 4–5 thrown.
    .foley = {{0, 3}, {1, 0, 3}, {6, 4, 2}},
    .firstGroup = "GrabbedA",
};

} // namespace

class Sprite_Toss_G1 : public ModuleToy<Sprite_Toss> {
public:
    Sprite_Toss_G1() : ModuleToy(kRecipe) {}
};

// MakeToyObject gets the same class that the first slot names.
const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Toss_G1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Toss_G1>,
    nullptr,
};
