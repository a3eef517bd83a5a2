#pragma once
// One breed's row of the breed template: the paths its class loads, the ranges of its
// personality, and the values its template operations answer with. Each breed module
// brings its own row; the template (BreedSprite) does the rest.

#include "orbo/OrboSprite.h"
#include "pet/PetSprite.h"
#include "pet/PetTypes.h"

#include <array>
#include <span>

namespace breed {

// The species-neutral actions a breed maps itself: the pet sounds and the signature.
constexpr UAction kFirstBreedAction = 494;
constexpr UAction kLastBreedAction = 596;
constexpr int kBreedActions = kLastBreedAction - kFirstBreedAction + 1;
using BreedActionTable = std::array<int32_t, kBreedActions>;

// A trait drawn with rand2(low, high); a chance trait ("p% 100") is 100 with that chance
// and 0 otherwise.
struct TraitRange {
    int low = 0;
    int high = 0;
    int chanceOf100 = -1; // -1: a range
};
constexpr TraitRange Range(int low, int high) {
    return {low, high, -1};
}
constexpr TraitRange ChanceOf100(int percent) {
    return {0, 0, percent};
}

// The two neglect thresholds, set together on one draw of the chance; a run-away range of
// -1 leaves the pet class's threshold.
struct NeglectThresholds {
    int chance = 0;
    int showLow = 0, showHigh = 0;
    int runAwayLow = -1, runAwayHigh = -1;
};

enum class FurclumpRule {
    Never, // dogs, and cats that never cough up fur at set-up
    A,     // the chance only for a fresh record
    B,     // also when the pet was last saved more than half an hour ago
};

struct Eyelids {
    enum class Kind { PetClass, Fixed, Random };
    Kind kind = Kind::PetClass;
    int closure = 20;
    int tilt = 10;
};

// A test of one adjective of a toy; with orAdjective set, the test also holds when that
// adjective passes the same comparison with orValue.
enum class Compare { Equal, NotEqual, Above, AtLeast };
struct AdjTest {
    int adjective = -1; // -1: no test
    Compare compare = Compare::Equal;
    int value = 0;
    int orAdjective = -1;
    int orValue = 0;
};
constexpr AdjTest Kind(int kind) {
    return {kAdjKind, Compare::Equal, kind};
}
constexpr AdjTest KindEither(int a, int b) {
    return {kAdjKind, Compare::Equal, a, kAdjKind, b};
}
constexpr AdjTest Material(int material) {
    return {kAdjMaterial, Compare::Equal, material};
}
constexpr AdjTest MaterialNot(int material) {
    return {kAdjMaterial, Compare::NotEqual, material};
}
constexpr AdjTest Above(int adjective, int value) {
    return {adjective, Compare::Above, value};
}
constexpr AdjTest AtLeast(int adjective, int value) {
    return {adjective, Compare::AtLeast, value};
}
constexpr AdjTest EitherAtLeast(int a, int b, int value) {
    return {a, Compare::AtLeast, value, b, value};
}

// A fresh-toy rule: when every test holds (and then the chance, drawn only then, hits)
// the liking becomes rand2(low, high).
struct ToyRule {
    AdjTest tests[3];
    int chance = 0; // 0: no chance
    int low = 0, high = 0;
};
constexpr ToyRule WithChance(ToyRule rule, int chance) {
    rule.chance = chance;
    return rule;
}

// A breed's rule set; with thenTrained, the trained rules follow for a pet whose
// trained drive is exactly 100.
struct ToyRules {
    std::span<const ToyRule> rules;
    bool thenTrained = false;
};

struct BreedRow {
    EType species = kTypeDog;
    // Data paths as the module spells them.
    const char* modelPath = nullptr;
    const char* speciesScriptPath = nullptr;
    const char* breedScriptPath = nullptr;
    const char* bannerPath = nullptr;
    FurclumpRule furclump = FurclumpRule::Never;
    int furclumpChance = 0;
    TraitRange traits[8];
    NeglectThresholds neglect;
    int finickinessChance = 0;
    Eyelids eyelids;
    UAction postureLayer = 0;
    bool neverAfraid = false;
    const ToyRules* toyRules = nullptr;
    PetSprite::FreshPetBands petBands = PetSprite::kPetClassFreshPetBands;
    bool terrifiedBecomesEnemy = false;
    const BreedActionTable* actions = nullptr;
};

} // namespace breed
