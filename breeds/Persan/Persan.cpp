// The Persan breed module: a round, long-haired cat that likes its comforts.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// Rule B applies the fur chance of 50 to a fresh record and also to a pet last saved more than
// half an hour ago. The neglect show range of 10 to 30 is low while run-away stays at exactly 100,
// so the two thresholds lie at least 70 apart.
const BreedRow kRow = {
    .species = kTypeCat,
    .modelPath = "\\KBOFiles\\cat\\pr\\pr.crd",
    .speciesScriptPath = "\\kbofiles\\cat\\cat.scp",
    .breedScriptPath = "\\kbofiles\\cat\\pr\\pr.scp",
    .bannerPath = "\\Kbofiles\\cat\\pr\\BEvent_cat_pr.txt",
    .furclump = FurclumpRule::B,
    .furclumpChance = 50,
    .traits = {Range(0, 10), Range(0, 10), Range(0, 10), Range(0, 30), Range(0, 100), Range(0, 20),
               Range(0, 20), ChanceOf100(10)},
    .neglect = {90, 10, 30, 100, 100},
    .finickinessChance = 20,
    .eyelids = {Eyelids::Kind::Fixed, 33, 18},
    .postureLayer = 0,
    .neverAfraid = false,
    .toyRules = &kToyRulesC5,
    .terrifiedBecomesEnemy = false,
    .actions = &kCatBaseActions,
};

class PersianSprite final : public BreedSprite {
public:
    PersianSprite() : BreedSprite(kRow) {}
};

} // namespace

// Index 0 is the one object here; another index yields nullptr.
const ModuleDescriptor kModule = BreedModule<PersianSprite>("PersianSprite");
