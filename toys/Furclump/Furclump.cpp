// The clump of fur a cat coughs up: deleted, not shelved, when the playpen is cleaned up, and
// never stored with a holder's toys. It is never offered in the toy box.
#include "playpen/Sprite_Ball.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

const ToyRecipe kRecipe = {
    .kindVariant = "Ball_H1",
    .folder = "Ball_H1",
    .kind = 0,
    .friction = 0.92,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 35, 45), Drawn(7, 15, 25), Fixed(4, 9), Fixed(5, 9), Drawn(8, 55, 65),
                   Drawn(9, 15, 25), Drawn(19, 35, 45), Drawn(20, 55, 65), Drawn(21, 75, 85),
                   Drawn(22, 15, 25), Drawn(29, 50, 60)},
    // Sound list: 0–1 put down, 2–3 picked up.
    .foley = {{0, 2, 2}, {1, 0, 2}, {5, 0, 2}},
};

} // namespace

class Sprite_Ball_H1 : public ModuleToy<Sprite_Ball> {
public:
    Sprite_Ball_H1() : ModuleToy(kRecipe) {
        itsShelvable = false;
        itsSavedWithHolder = false;
    }
};

const ModuleDescriptor kModule = {
    LoadInfoFlag::Installed,
    {"Sprite_Ball_H1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Ball_H1>,
    nullptr,
};
