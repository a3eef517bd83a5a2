// The Bulldog breed module: a stocky, grumpy dog that fears nothing; it swaggers as it walks.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// Designated initialisers must keep the member order of BreedRow. petBands is left out and so
// keeps the pet class's bands. One draw of the 90 percent neglect chance sets both thresholds:
// show from 50 to 70, run-away from 100 to 100, which leaves no spread.
const BreedRow kRow = {
    .species = kTypeDog,
    .modelPath = "\\KBOFiles\\dog\\bd\\bd.crd",
    .speciesScriptPath = "\\kbofiles\\dog\\dog.scp",
    .breedScriptPath = "\\kbofiles\\dog\\bd\\bd.scp",
    .bannerPath = "\\Kbofiles\\Dog\\Bd\\BEvent_Dog_Bd.txt",
    .furclump = FurclumpRule::Never,
    .furclumpChance = 0,
    .traits = {Range(0, 25), Range(75, 100), Range(90, 100), Range(0, 10), Range(0, 100),
               Range(0, 25), Range(10, 40), Range(100, 100)},
    .neglect = {90, 50, 70, 100, 100},
    .finickinessChance = 0,
    .eyelids = {Eyelids::Kind::Fixed, 32, -8},
    .postureLayer = 89,
    .neverAfraid = true,
    .toyRules = &kToyRulesD2,
    .terrifiedBecomesEnemy = true,
    .actions = &kDogBaseActions,
};

class BulldogSprite final : public BreedSprite {
public:
    BulldogSprite() : BreedSprite(kRow) {}
};

} // namespace

// MakeBreedObject makes a BulldogSprite for index 0 and returns nullptr for other indexes.
const ModuleDescriptor kModule = BreedModule<BulldogSprite>("BulldogSprite");
