// The stick, drawn as a sphere model; the only installed toy whose display name is "Stick",
// by which a pet that fetches sticks finds it.
#include "playpen/BallModelKinds.h"
#include "toys/common/ModelToy.h"
#include "toys/common/ToyModule.h"

namespace {

// Sound list: 0–3 stick put down, 4–7 stick picked up.
const ToyRecipe kStick = {
    .kindVariant = "Stic_X1",
    .folder = "Stic_X1",
    .kind = 19,
    .friction = 0.6,
    .frictionRule = ToyFriction::Exact,
    .adjectives = {Fixed(2, 1), Drawn(6, 55, 65), Drawn(7, 55, 65), Fixed(4, 0), Fixed(5, 4),
                   Drawn(8, 90, 100), Drawn(16, 90, 100), Drawn(17, 75, 85), Drawn(22, 75, 85),
                   Drawn(28, 55, 65)},
    .foley = {{0, 4, 4}, {1, 0, 4}, {5, 0, 4}},
    .firstGroup = nullptr, // the filmstrip holds only the shelf and toy-box pictures
};

} // namespace

class Sprite_Stic_X1 : public ModuleModelToy<Sprite_Stic> {
public:
    Sprite_Stic_X1() : ModuleModelToy(kStick) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Stic_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Stic_X1>,
    nullptr,
};
