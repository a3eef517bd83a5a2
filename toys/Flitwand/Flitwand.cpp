// The wand with a pom-pom on its string: the pom-pom is the module's second class, made by
// the wand's set-up and shown by the wand.
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_PPom.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Sound list: six wand sounds, 0–2 the pom-pom's swing, 3–5 the wand put down.
const ToyRecipe kWand = {
    .kindVariant = "Danc_Y1",
    .folder = "Danc_Y1",
    .kind = 6,
    .friction = 0.69,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 45, 55), Drawn(7, 45, 55), Fixed(4, 4), Fixed(5, 0), Drawn(16, 35, 45),
                   Drawn(22, 15, 25), Drawn(23, 90, 100)},
    .foley = {{1, 3, 3}},
};

const ToyRecipe kPomPom = {
    .kindVariant = "PPom_Y1",
    .folder = "Danc_Y1",
    .kind = 7,
    .friction = 0.67,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(3, 100), Drawn(6, 5, 15), Drawn(7, 5, 15), Fixed(4, 5), Fixed(5, 2),
                   Drawn(16, 35, 45), Drawn(19, 55, 65), Drawn(22, 75, 85), Drawn(23, 90, 100)},
    .foley = {{1, 0, 3}},
    .fixedName = "Pom-Pom",
    .firstGroup = "UsedA",
    .hidden = true, // the wand shows it
};

} // namespace

class Sprite_PPom_Y1 : public ModuleToy<Sprite_PPom> {
public:
    Sprite_PPom_Y1() : ModuleToy(kPomPom) {}
};

class Sprite_Danc_Y1 : public ModuleToy<Sprite_Danc> {
public:
    Sprite_Danc_Y1() : ModuleToy(kWand) {}

protected:
    void FillKindFields() override { SetAnchor(-1, -15); }
    void MakeCompanion() override { SetPomPom(MakeToyCompanion(*this, new Sprite_PPom_Y1)); }
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Danc_Y1", "Sprite_PPom_Y1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Danc_Y1, Sprite_PPom_Y1>,
    nullptr,
};
