// The Calicot breed module: a white cat with patches of ginger and black, and an eye that never
// rests the same way twice.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

const BreedRow kRow = {
    .species = kTypeCat,
    .modelPath = "\\KBOFiles\\cat\\ca\\ca.crd",
    .speciesScriptPath = "\\kbofiles\\cat\\cat.scp",
    .breedScriptPath = "\\kbofiles\\cat\\ca\\ca.scp",
    .bannerPath = "\\Kbofiles\\cat\\ca\\BEvent_cat_ca.txt",
    .furclump = FurclumpRule::B,
    .furclumpChance = 30,
    .traits = {Range(90, 100), Range(0, 10), Range(0, 10), Range(0, 30), Range(0, 100),
               Range(70, 100), Range(0, 100), ChanceOf100(50)},
    .neglect = {},
    .finickinessChance = 10,
    .eyelids = {Eyelids::Kind::Random, 0, 0},
    .postureLayer = 0,
    .neverAfraid = false,
    .toyRules = &kToyRulesC4,
    .terrifiedBecomesEnemy = false,
    .actions = &kCatBaseActions,
};

class CalicoSprite final : public BreedSprite {
public:
    CalicoSprite() : BreedSprite(kRow) {}
};

} // namespace

const ModuleDescriptor kModule = BreedModule<CalicoSprite>("CalicoSprite");
