// A grooming brush.
#include "playpen/Sprite_Brus.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

const ToyRecipe kRecipe = {
    .kindVariant = "Brus_D1",
    .folder = "Brus_D1",
    .kind = 4,
    .friction = 0.67,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 55, 65), Drawn(7, 55, 65), Fixed(4, 5), Fixed(5, 4), Drawn(16, 15, 25),
                   Drawn(19, 15, 25), Drawn(20, 15, 25), Drawn(22, 15, 25), Drawn(24, 90, 100),
                   Drawn(26, 90, 100), Drawn(27, 35, 45)},
    // Sound list: 0–3 brushing.
    .foley = {{6, 0, 4}},
};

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
