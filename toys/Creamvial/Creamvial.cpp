// A bottle of milk for the cats' shelf and the adoption centre, drawn as a sphere model; a
// pet takes it for a bottle to suckle from.
#include "playpen/BallModelKinds.h"
#include "toys/common/ModelToy.h"
#include "toys/common/ToyModule.h"

namespace {

// Sound list: 0 bottle put down, 1 bottle picked up, 2 suckled.
const ToyRecipe kBottle = {
    .kindVariant = "Milk_X1",
    .folder = "Milk_X1",
    .kind = 12,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(2, 1), Drawn(6, 35, 45), Drawn(7, 35, 45), Fixed(4, 0), Fixed(5, 0),
                   Drawn(8, 75, 85), Drawn(9, 15, 25), Drawn(22, 25, 35)},
    .foley = {{1, 0}, {0, 1}, {6, 2}},
    .firstGroup = nullptr, // the filmstrip holds only the shelf and toy-box pictures
};

} // namespace

class Sprite_Milk_X1 : public ModuleModelToy<Sprite_Milk> {
public:
    Sprite_Milk_X1() : ModuleModelToy(kBottle) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Milk_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Milk_X1>,
    nullptr,
};
