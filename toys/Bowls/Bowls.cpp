/*
 * Builds the recipes for the two bowl families, so that a module passes in just what sets its bowl
 * apart. The emptying stages are no part of a recipe: DishOf sets them.
 */
#include "toys/Bowls/Bowls.h"

ToyRecipe DishRecipe(const char* kindVariant, double friction, int colour, int material) {
    return {
        .kindVariant = kindVariant,
        .folder = kindVariant,
        .kind = 3,
        .friction = friction,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = {Drawn(6, 75, 85), Drawn(7, 90, 100), Fixed(4, colour), Fixed(5, material),
                       Drawn(8, 90, 100), Drawn(9, 75, 85), Drawn(10, 5, 15), Drawn(22, 15, 25),
                       Drawn(27, 15, 25)},
        .foley = {{1, 0}},
    };
}

// Takes no material, since entry 5 is fixed at 6 here. The foley count of 2 covers sounds 0 and 1,
// where a dish has one.
ToyRecipe WaterBowlRecipe(const char* kindVariant, double friction, int colour) {
    return {
        .kindVariant = kindVariant,
        .folder = kindVariant,
        .kind = 3,
        .friction = friction,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = {Drawn(6, 75, 85), Drawn(7, 90, 100), Fixed(4, colour), Fixed(5, 6),
                       Drawn(8, 45, 55), Drawn(9, 75, 85), Drawn(11, 90, 100), Drawn(22, 15, 25),
                       Drawn(27, 15, 25)},
        .foley = {{1, 0, 2}},
    };
}
