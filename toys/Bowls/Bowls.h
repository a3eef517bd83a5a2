#pragma once
// The food dishes, which empty in five stages, and the water bowls, which never empty.

#include "playpen/Sprite_Bowl.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

// Sound list: 0 dish put down.
ToyRecipe DishRecipe(const char* kindVariant, double friction, int colour, int material);
// Sound list: 0–1 water.
ToyRecipe WaterBowlRecipe(const char* kindVariant, double friction, int colour);

template <const ToyRecipe& Recipe>
class DishOf : public ModuleToy<Sprite_Bowl> {
public:
    static constexpr int kStages = 5;
    DishOf() : ModuleToy(Recipe) {}

protected:
    void FillKindFields() override { itsStageCount = kStages; }
};

// The stage count stays 0, so the bowl never empties.
template <const ToyRecipe& Recipe>
class WaterBowlOf : public ModuleToy<Sprite_Bowl> {
public:
    WaterBowlOf() : ModuleToy(Recipe) {}
};
