#pragma once
// A spray bottle and the mist it puffs: the bottle makes its mist in its set-up (the module
// offers only the bottle) and places it where it sprays, so the mist moves by no physics.

#include "playpen/Sprite_Spra.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

struct MistPlacing {
    int offsetX, offsetY; // where the mist shows from the bottle's draw point
};

template <const ToyRecipe& Recipe, const MistPlacing& Placing>
class MistOf : public ModuleToy<Sprite_Mist> {
public:
    MistOf() : ModuleToy(Recipe) { SetPhysics(false); }

protected:
    void FillKindFields() override { SetSprayOffset(Placing.offsetX, Placing.offsetY); }
};

template <const ToyRecipe& Recipe, class Mist>
class SprayBottleOf : public ModuleToy<Sprite_Spra> {
public:
    SprayBottleOf() : ModuleToy(Recipe) {}

protected:
    void MakeCompanion() override {
        SetMist(dynamic_cast<Sprite_Mist*>(MakeToyCompanion(*this, new Mist)));
    }
};

// The bottle's one sound, the spray, plays where dropping it sprays: in the playpen.
inline const std::vector<FoleyRule> kSprayFoley = {{1, 0, 1, FoleyWhen::OnDesktop}};
