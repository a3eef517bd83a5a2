/*
 * Carries out a toy's whole set-up from its recipe and later picks its foley sounds. RunToyRecipe
 * names and places the toy, loads its filmstrip, then calls the class's own steps around the
 * setting of adjectives, sounds and banners. Random draws are taken along the way, friction first
 * and adjectives in table order, so reordering steps changes the toy a seed gives.
 * MakeToyCompanion serves the middle step, when the owner has its filmstrip but not yet its
 * adjectives.
 */
#include "toys/common/ToyRecipe.h"

#include "engine/Xflmstrp.h"
#include "orbo/PenLinks.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "playpen/ToySprite.h"

#include <string>

namespace {

std::string ModuleName(const ToySprite& toy) {
    const HINSTANCE* modules = toy.GetInstanceList();
    return GetModuleString(modules ? modules[0] : XDownload::s_NullLibInstance[0], 1000);
}

// Drawn(6, 35, 45) gives 35 + XRand() % 11. A fixed value returns early without a draw, so turning
// a Fixed row into a Drawn one shifts all later draws.
int DrawValue(const ToyAdjective& value) {
    if (value.high <= value.low)
        return value.low;
    return value.low + XRand() % (value.high - value.low + 1);
}

bool Applies(const OrboSprite& toy, FoleyWhen when) {
    switch (when) {
    case FoleyWhen::JustTakenOut:
        return toy.JustTakeOut();
    case FoleyWhen::OnDesktop:
        return IsPenSprite(toy.GetParent(), PenRole::Desktop);
    case FoleyWhen::Always:
        break;
    }
    return true;
}

} // namespace

std::string ToyArtPath(const ToyRecipe& recipe, const char* file, const char* extension) {
    return std::string("\\Art\\Sprites\\Plunx\\") + recipe.folder + "\\" + file + extension;
}

double DrawToyFriction(const ToyRecipe& recipe) {
    switch (recipe.frictionRule) {
    case ToyFriction::Exact:
        return recipe.friction;
    case ToyFriction::Bouncing:
        // Kept as meant: one ball in a hundred never slows down by friction.
        switch (XRand() % 100) {
        // Draws 0 to 4 settle the friction at once; the other 95 fall through to a second draw.
        case 0:
        case 1:
            return 0.995;
        case 2:
        case 3:
            return 0.666;
        case 4:
            return 1.0;
        default:
            break;
        }
        [[fallthrough]];
    case ToyFriction::Drawn:
        return recipe.friction + 0.01 * (XRand() % 5);
    case ToyFriction::Left:
        break;
    }
    return recipe.friction;
}

void RunToyRecipe(ToySprite& toy, const ToyRecipe& recipe, int16_t uniqueID, XSprite* parent,
                  ToySetUpSteps& steps) {
    const std::string name = recipe.fixedName ? recipe.fixedName : ModuleName(toy);
    toy.InitOrboSprite(uniqueID, name.c_str(), parent, kTypeToy);
    if (recipe.placed) {
        toy.SetVisible(!recipe.hidden);
        toy.SetGrabable(true);
        toy.SetFriction(DrawToyFriction(recipe));
    }

    auto* strip = new Filmstrip(toy.GetLibraryList());
    toy.SetFilmstrip(strip);
    strip->LoadFilmstrip(ToyArtPath(recipe, recipe.kindVariant, ".flm").c_str(),
                         recipe.keepResident);
    // Without a group the strip is not moved and the draw rectangle is left as it was.
    if (recipe.firstGroup) {
        strip->JumpCut(recipe.firstGroup);
        toy.SetDrawRect(strip->GetBounds(recipe.firstGroup), false);
    }
    if (recipe.parked)
        toy.SetDrawPoint(XTPoint<int>(-1000, -1000), false);

    steps.FillKindFields();
    steps.MakeCompanion();

    if (recipe.kind != kNoKind)
        toy.SetAdjValue(kAdjKind, recipe.kind);
    for (const ToyAdjective& value : recipe.adjectives)
        toy.SetAdjValue(static_cast<EAdj>(value.adjective), DrawValue(value));

    if (recipe.sounds)
        toy.XSoundInit(
            ToyArtPath(recipe, (std::string("Sounds_") + recipe.folder).c_str(), ".txt").c_str());
    if (recipe.banners)
        toy.GetBannerDataFromFile(
            ToyArtPath(recipe, (std::string("BEvent_") + recipe.kindVariant).c_str(), ".txt")
                .c_str(),
            toy.GetEventBanners());

    steps.CloseSetUp();
}

// The first rule with this value decides: if its moment does not apply, the search ends, and a
// later rule for the same value is not tried.
bool PlayToyFoley(OrboSprite& toy, const std::vector<FoleyRule>& rules, EFoleySound value) {
    for (const FoleyRule& rule : rules) {
        if (rule.value != value)
            continue;
        if (!Applies(toy, rule.when))
            return false;
        toy.PlaySoundIndex(rule.count > 1 ? rule.first + XRand() % rule.count : rule.first);
        return true;
    }
    return false;
}

OrboSprite* MakeToyCompanion(ToySprite& owner, ToySprite* companion) {
    // Has to come before SetUpToy, because the set-up reads the name and the filmstrip through the
    // library list.
    companion->CopyInstanceList(owner);
    OrboSprite* made = SetUpToy(companion, GetNewUniqueID(owner.GetUniqueID()), nullptr, &owner);
    if (made)
        made->SetShuffleSprite(&owner, kShuffleAbove);
    return made;
}
