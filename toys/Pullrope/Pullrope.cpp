// A knotted pull rope for the dogs' shelf, drawn as a sphere model: it stretches between a
// dog's mouth and the user's hand when both pull.
#include "playpen/BallModelKinds.h"
#include "toys/common/ModelToy.h"
#include "toys/common/ToyModule.h"

namespace {

// Sound list: 0–1 rope put down, 2–3 rope picked up.
const ToyRecipe kRope = {
    .kindVariant = "Tugs_X1",
    .folder = "Tugs_X1",
    .kind = 23,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(2, 1), Drawn(6, 45, 55), Drawn(7, 15, 25), Fixed(4, 2), Fixed(5, 2),
                   Drawn(8, 40, 50), Drawn(16, 75, 85), Drawn(22, 15, 25)},
    .foley = {{0, 2, 2}, {1, 0, 2}, {5, 0, 2}},
    .firstGroup = nullptr, // the filmstrip holds only the shelf and toy-box pictures
};

} // namespace

class Sprite_Tugs_X1 : public ModuleModelToy<Sprite_Tugs> {
public:
    Sprite_Tugs_X1() : ModuleModelToy(kRope) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Tugs_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Tugs_X1>,
    nullptr,
};
