// The Siamois breed module: a pale, dark-pointed cat, haughty and capricious; it holds itself
// proudly as it walks.
#include "breeds/common/BreedModule.h"
#include "breeds/common/BreedTables.h"

namespace {

using namespace breed;

// Empty braces for the eyelids select the PetClass kind with the defaults, closure 20 and tilt 10,
// not zeros. The neglect values give show from 50 to 60 and run-away from 80 to 100, so run-away
// is always the higher of the two when the 90 percent draw hits.
const BreedRow kRow = {
    .species = kTypeCat,
    .modelPath = "\\KBOFiles\\cat\\si\\si.crd",
    .speciesScriptPath = "\\kbofiles\\cat\\cat.scp",
    .breedScriptPath = "\\kbofiles\\cat\\si\\si.scp",
    .bannerPath = "\\Kbofiles\\Cat\\Si\\BEvent_Cat_Si.txt",
    .furclump = FurclumpRule::B,
    .furclumpChance = 75,
    .traits = {Range(0, 20), Range(90, 100), Range(90, 100), Range(0, 30), Range(0, 100),
               Range(0, 100), Range(0, 30), ChanceOf100(5)},
    .neglect = {90, 50, 60, 80, 100},
    .finickinessChance = 10,
    .eyelids = {},
    .postureLayer = 92,
    .neverAfraid = false,
    .toyRules = &kToyRulesC6,
    .terrifiedBecomesEnemy = false,
    .actions = &kCatBaseActions,
};

class SiameseSprite final : public BreedSprite {
public:
    SiameseSprite() : BreedSprite(kRow) {}
};

} // namespace

// The descriptor carries the Installed flag and a null last member, as there are no further
// entries.
const ModuleDescriptor kModule = BreedModule<SiameseSprite>("SiameseSprite");
