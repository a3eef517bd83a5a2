#pragma once
// The grooming brushes: one recipe, each brush its own variant and colour.
#include "playpen/Sprite_Brus.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

inline ToyRecipe GroomingBrushRecipe(const char* variant, int colour) {
    return {
        .kindVariant = variant,
        .folder = variant,
        .kind = 4,
        .friction = 0.67,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = {Drawn(6, 55, 65), Drawn(7, 55, 65), Fixed(4, colour), Fixed(5, 4),
                       Drawn(16, 15, 25), Drawn(19, 15, 25), Drawn(20, 15, 25), Drawn(22, 15, 25),
                       Drawn(24, 90, 100), Drawn(26, 90, 100), Drawn(27, 35, 45)},
        // Sound list: 0–3 brushing.
        .foley = {{6, 0, 4}},
    };
}
