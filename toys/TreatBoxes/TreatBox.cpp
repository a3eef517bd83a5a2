/*
 * Turns one flavour into two recipes, for the box and for its treat, which share colour, material
 * and art folder. The class templates call each function once per flavour and keep the result.
 */
#include "toys/TreatBoxes/TreatBox.h"

ToyRecipe TreatBoxRecipe(const TreatFlavour& flavour) {
    // Sound list: 0–3 box put down, 4–5 box picked up.
    return {
        .kindVariant = flavour.boxVariant,
        .folder = flavour.boxVariant,
        .kind = 20,
        .friction = 0.68,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = {Drawn(6, 55, 65), Drawn(7, 55, 65), Fixed(4, flavour.colour),
                       Fixed(5, flavour.material), Drawn(8, 90, 100), Drawn(16, 15, 25),
                       Drawn(27, 55, 65), Drawn(22, 5, 15)},
        .foley = {{0, 4, 2}, {1, 0, 4}},
    };
}

// The treat has no foley rules, yet sounds stays at its default of true, so it still loads the
// box's sound list.
ToyRecipe TreatRecipe(const TreatFlavour& flavour) {
    return {
        .kindVariant = flavour.treatVariant,
        .folder = flavour.boxVariant,
        .kind = 21,
        .friction = 0.68,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = {Drawn(6, 5, 10), Drawn(7, 5, 15), Fixed(4, flavour.colour),
                       Fixed(5, flavour.material), Drawn(8, 90, 100), Fixed(9, 100),
                       Drawn(10, 90, 100), Drawn(19, 15, 25), Drawn(22, 15, 25)},
        .foley = {},
        .fixedName = flavour.treatName,
    };
}
