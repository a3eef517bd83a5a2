// A wicker basket that holds up to twenty toys and pets.
#include "playpen/Sprite_Bask.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Sound list: 0–2 basket put down, 3–4 basket picked up.
const ToyRecipe kBasket = {
    .kindVariant = "Bask_X1",
    .folder = "Bask_X1",
    .kind = 1,
    .friction = 0.7,
    .frictionRule = ToyFriction::Exact,
    .adjectives = {Fixed(6, 100), Fixed(7, 40), Fixed(4, 9), Fixed(5, 4), Fixed(16, 20),
                   Fixed(22, 20), Fixed(27, 40)},
    .foley = {{0, 3, 2}, {1, 0, 3}},
};

} // namespace

class Sprite_Bask_X1 : public ModuleToy<Sprite_Bask> {
public:
    Sprite_Bask_X1() : ModuleToy(kBasket) {}

protected:
    void FillKindFields() override { MakeRoom(); }
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bask_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bask_X1>,
    nullptr,
};
