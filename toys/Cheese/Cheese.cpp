// A wedge of cheese for the cats' shelf: food the mice break crumbs off. Cats may eat it and
// a hunting cat lays it out as bait; the crumbs are a mouse's mouthful, too small to feed a
// pet.
#include "orbo/PenLinks.h"
#include "orbo/ToyMaker.h"
#include "playpen/Sprite_Food.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

// Crumbs take ids from here up, as treats do.
constexpr int16_t kFirstCrumbID = 4000;

// Sound list: 0 cheese put down, 1 cheese picked up.
const ToyRecipe kCheese = {
    .kindVariant = "Food_C1",
    .folder = "Food_C1",
    .kind = 9,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 25, 35), Drawn(7, 15, 25), Fixed(4, 4), Fixed(5, 16), Drawn(8, 80, 90),
                   Fixed(9, 100), Drawn(22, 15, 25)},
    .foley = {{1, 0}, {0, 1}},
};

// Whole in a mouse's mouth; it smells of cheese but is no meal for a pet.
const ToyRecipe kCrumb = {
    .kindVariant = "Crum_C1",
    .folder = "Food_C1",
    .kind = kNoKind,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 3, 6), Drawn(7, 3, 6), Fixed(4, 4), Fixed(5, 16), Drawn(8, 30, 39),
                   Drawn(9, 20, 30)},
    .foley = {},
    .fixedName = "Crumb",
    .banners = false,
};

} // namespace

class Sprite_Crum_C1 : public ModuleToy<Sprite_Crum> {
public:
    Sprite_Crum_C1() : ModuleToy(kCrumb) {}
};

class Sprite_Food_C1 : public ModuleToy<Sprite_Food> {
public:
    Sprite_Food_C1() : ModuleToy(kCheese) {}

    // Made as a treat box makes its treat, then laid on the desktop where the cheese is, for
    // the mouse to carry off.
    OrboSprite* MakeCrumb() override {
        OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
        if (!desktop || !Sprite_Crum::AnyLeft())
            return nullptr;
        auto* crumb = new Sprite_Crum_C1;
        crumb->CopyInstanceList(*this);
        OrboSprite* made = SetUpToy(crumb, GetNewUniqueID(kFirstCrumbID), nullptr, nullptr);
        if (!made)
            return nullptr;
        desktop->AddSprite(made, this);
        made->SetDrawPoint(GetDrawPoint(), true);
        return made;
    }
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Food_C1", "Sprite_Crum_C1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Food_C1, Sprite_Crum_C1>,
    nullptr,
};
