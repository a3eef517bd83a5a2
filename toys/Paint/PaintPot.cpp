/*
 * Builds the paint pot and its brush as two toys of one module, the pot at object index 0 and the
 * brush at index 1. The pot's closing step asks the module file for object 1 and adds the brush
 * under the pot's toy number. The name and path come from whichever language module is linked in.
 */
#include "toys/Paint/PaintPot.h"

#include "engine/CShlGlobals.h"
#include "toys/common/ToyModule.h"

#include <cstdio>

namespace {

// Must stand before kPot, which copies it during static initialisation; in the other order kPot
// would copy a vector not yet constructed.
const std::vector<ToyAdjective> kPaintAdjectives = {
    Drawn(6, 75, 85),  Drawn(7, 75, 85),  Fixed(4, 8),    Fixed(5, 18),      Drawn(12, 5, 15),
    Drawn(22, 15, 25), Drawn(27, 15, 25), Fixed(25, 100), Drawn(11, 10, 20),
};

// Sound list: 0 brush goes in, 1 brush comes out, 2–3 pot put down, 4–7 pot picked up,
// 8–9 brush strokes.
const ToyRecipe kPot = {
    .kindVariant = "PCan_X1",
    .folder = "PCan_X1",
    .kind = 14,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = kPaintAdjectives,
    .foley = {{0, 4, 4}, {1, 2, 2}, {5, 2, 2}, {3, 1}, {4, 8, 2}, {6, 0}},
    .keepResident = true,
};

ToyRecipe BrushRecipe() {
    return {
        .kindVariant = "PBru_X1",
        .folder = "PCan_X1",
        .kind = 13,
        .friction = 0.68,
        .frictionRule = ToyFriction::Drawn,
        .adjectives = kPaintAdjectives,
        .foley = {{4, 8, 2}},
        .fixedName = kBrushName,
        .keepResident = true,
    };
}

// Builds the recipe on the first call and returns that same object afterwards, so the reference
// each brush keeps stays valid.
const ToyRecipe& Brush() {
    static const ToyRecipe recipe = BrushRecipe();
    return recipe;
}

// The brush's own catalogue entry, outside the toy box.
void AddBrushEntry(vlvector<LoadInfo>& entries, ELoadType type, const char* path) {
    LoadInfo brush{};
    brush.InitLoadInfo();
    std::snprintf(brush.displayName, sizeof brush.displayName, "%s", kBrushName);
    std::snprintf(brush.modulePath, sizeof brush.modulePath, "%s", path ? path : "");
    // Matches the brush's place in kModule and in MakeToyObject, where index 1 gives a
    // Sprite_PBru_X1.
    brush.index = 1;
    brush.loadType = type;
    brush.flags = LoadInfoFlag::Installed;
    entries.Append(brush);
}

} // namespace

Sprite_PBru_X1::Sprite_PBru_X1() : ModuleToy(Brush()) {}

Sprite_PCan_X1::Sprite_PCan_X1() : ModuleToy(kPot) {}

// Runs as the last step of RunToyRecipe, when the pot already has its adjectives, sounds and
// banners.
void Sprite_PCan_X1::CloseSetUp() {
    if (g_ShlGlobals && g_ShlGlobals->restoringToys)
        return;
    XDownload* made = XDownload::DLLNew(LoadToy, kOwnModulePath, 1);
    auto* brush = dynamic_cast<ToySprite*>(made);
    if (!brush)
        delete made;
    InitAndAddToy(brush, kBrushToyNumber, -1);
}

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_PCan_X1", "Sprite_PBru_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_PCan_X1, Sprite_PBru_X1>,
    AddBrushEntry,
};
