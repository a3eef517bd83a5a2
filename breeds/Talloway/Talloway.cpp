// The Talloway breed module: a big, long-legged, confident dog.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// Neglect is left empty, so its chance is 0 and the run-away range stays at the -1 that keeps the
// pet class's threshold. The eyelids are Fixed with closure 33 and tilt 18, given in that order.
const BreedRow kRow = {
    .species = kTypeDog,
    .modelPath = "\\KBOFiles\\dog\\tw\\tw.crd",
    .speciesScriptPath = "\\kbofiles\\dog\\dog.scp",
    .breedScriptPath = "\\kbofiles\\dog\\tw\\tw.scp",
    .bannerPath = "\\Kbofiles\\Dog\\tw\\BEvent_Dog_tw.txt",
    .furclump = FurclumpRule::Never,
    .furclumpChance = 0,
    .traits = {Range(0, 25), Range(10, 40), Range(0, 10), Range(0, 10), Range(0, 100),
               Range(10, 40), Range(10, 40), Range(100, 100)},
    .neglect = {},
    .finickinessChance = 0,
    .eyelids = {Eyelids::Kind::Fixed, 33, 18},
    .postureLayer = 0,
    .neverAfraid = false,
    .toyRules = &kToyRulesD4,
    .terrifiedBecomesEnemy = false,
    .actions = &kDogBaseActions,
};

class TallowaySprite final : public BreedSprite {
public:
    // The row is this breed's only difference from the template; the class overrides nothing.
    TallowaySprite() : BreedSprite(kRow) {}
};

} // namespace

const ModuleDescriptor kModule = BreedModule<TallowaySprite>("TallowaySprite");
