// The Corniaud breed module: a mongrel, no two alike, with eyelids that never rest the same way
// twice.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// The empty neglect entry means chance 0 and a run-away range of -1, which leaves the pet class's
// threshold in place. The last trait runs from 100 to 100, so its draw has no spread, unlike
// Range(25, 75).
const BreedRow kRow = {
    .species = kTypeDog,
    .modelPath = "\\KBOFiles\\dog\\mt\\mt.crd",
    .speciesScriptPath = "\\kbofiles\\dog\\dog.scp",
    .breedScriptPath = "\\kbofiles\\dog\\mt\\mt.scp",
    .bannerPath = "\\Kbofiles\\Dog\\mt\\BEvent_Dog_mt.txt",
    .furclump = FurclumpRule::Never,
    .furclumpChance = 0,
    .traits = {Range(90, 100), Range(0, 10), Range(0, 10), Range(10, 40), Range(0, 25),
               Range(25, 75), Range(90, 100), Range(100, 100)},
    .neglect = {},
    .finickinessChance = 0,
    .eyelids = {Eyelids::Kind::Random, 0, 0},
    .postureLayer = 0,
    .neverAfraid = false,
    .toyRules = &kToyRulesD1,
    .terrifiedBecomesEnemy = false,
    .actions = &kDogBaseActions,
};

class MuttSprite final : public BreedSprite {
public:
    MuttSprite() : BreedSprite(kRow) {}
};

} // namespace

// The string fills the first of five class name slots, the other four holding NULL_OBJECT. It is
// written apart from the template argument, so renaming the class does not change it.
const ModuleDescriptor kModule = BreedModule<MuttSprite>("MuttSprite");
