// The Cuivrette breed module: a slim copper cat, very timid.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// ChanceOf100(5) is no range: the eighth trait becomes 100 five times in a hundred and 0
// otherwise. Neglect reads as chance 90, show from 30 to 50 and run-away from 70 to 100, both set
// on the same draw.
const BreedRow kRow = {
    .species = kTypeCat,
    .modelPath = "\\KBOFiles\\cat\\or\\or.crd",
    .speciesScriptPath = "\\kbofiles\\cat\\cat.scp",
    .breedScriptPath = "\\kbofiles\\cat\\or\\or.scp",
    .bannerPath = "\\Kbofiles\\cat\\or\\BEvent_cat_or.txt",
    .furclump = FurclumpRule::B,
    .furclumpChance = 20,
    .traits = {Range(90, 100), Range(0, 10), Range(0, 10), Range(80, 100), Range(0, 30),
               Range(90, 100), Range(0, 20), ChanceOf100(5)},
    .neglect = {90, 30, 50, 70, 100},
    .finickinessChance = 10,
    .eyelids = {Eyelids::Kind::Fixed, 16, 33},
    .postureLayer = 0,
    .neverAfraid = false,
    .toyRules = &kToyRulesC3,
    .terrifiedBecomesEnemy = false,
    .actions = &kCatBaseActions,
};

class CuivretteSprite final : public BreedSprite {
public:
    // A constructor without arguments is required, because MakeBreedObject creates the sprite with
    // a plain new.
    CuivretteSprite() : BreedSprite(kRow) {}
};

} // namespace

const ModuleDescriptor kModule = BreedModule<CuivretteSprite>("CuivretteSprite");
