// The Tuxling breed module: a black-and-white cat that fears nothing; it swaggers as it walks.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// The last trait is 100 with a chance of 20 percent and otherwise 0, never a value between. With
// rule B the fur chance of 20 covers fresh records and pets last saved over half an hour ago. The
// negative eyelid value is the tilt; 32 is the closure.
const BreedRow kRow = {
    .species = kTypeCat,
    .modelPath = "\\KBOFiles\\cat\\tx\\tx.crd",
    .speciesScriptPath = "\\kbofiles\\cat\\cat.scp",
    .breedScriptPath = "\\kbofiles\\cat\\tx\\tx.scp",
    .bannerPath = "\\Kbofiles\\cat\\tx\\BEvent_cat_tx.txt",
    .furclump = FurclumpRule::B,
    .furclumpChance = 20,
    .traits = {Range(90, 100), Range(90, 100), Range(90, 100), Range(0, 20), Range(0, 100),
               Range(80, 100), Range(0, 100), ChanceOf100(20)},
    .neglect = {90, 50, 70, 100, 100},
    .finickinessChance = 0,
    .eyelids = {Eyelids::Kind::Fixed, 32, -8},
    .postureLayer = 89,
    .neverAfraid = true,
    .toyRules = &kToyRulesC2,
    .terrifiedBecomesEnemy = true,
    .actions = &kCatBaseActions,
};

class TuxlingSprite final : public BreedSprite {
public:
    TuxlingSprite() : BreedSprite(kRow) {}
};

} // namespace

// The template argument decides which class gets created, while the string only supplies the name
// in the first slot.
const ModuleDescriptor kModule = BreedModule<TuxlingSprite>("TuxlingSprite");
