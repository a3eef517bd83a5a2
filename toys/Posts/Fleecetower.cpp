// A scratching post wrapped in wool.
#include "playpen/Sprite_Post.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Foley value 4 plays entry XRand() % 8, so 0 to 7; a longer sound list needs a higher count here.
// The seven Drawn rows take one draw each in the order written, so moving one changes what a seed
// gives the others.
const ToyRecipe kRecipe = {
    .kindVariant = "Post_W1",
    .folder = "Post_W1",
    .kind = 16,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(6, 100), Drawn(7, 90, 100), Fixed(4, 0), Fixed(5, 2), Drawn(16, 35, 45),
                   Drawn(18, 90, 100), Drawn(19, 15, 25), Drawn(20, 55, 65), Drawn(27, 15, 25),
                   Drawn(22, 10, 20)},
    // Sound list: eight scratchings.
    .foley = {{4, 0, 8}},
};

} // namespace

class Sprite_Post_W1 : public ModuleToy<Sprite_Post> {
public:
    Sprite_Post_W1() : ModuleToy(kRecipe) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Post_W1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Post_W1>,
    nullptr,
};
