#pragma once
// Checks a species' action table against the species' scripts and against what behaviour
// code pushes of each species-neutral action (content/scripts/uactions.txt).

#include "creature/ScriptFile.h"
#include "tools/scriptasm/ScriptLint.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace scriptasm {

// How behaviour code pushes one species-neutral action.
struct UActionUse {
    enum class How { stored, layered, unused, none, breed };
    How how = How::unused;
    bool cat = false; // pushed for cats
    bool dog = false; // pushed for dogs
};

enum class Species { cat, dog };

// Lines "<UAction> <how> <species>", one for each UAction 0 to 597 in order, where how is
// stored, layered, unused, none or breed and species cat, dog, both or -; "#" starts a
// comment. Throws SourceError naming the line of a bad one.
std::vector<UActionUse> ParseUActionUses(const std::string& text);

// The table must load as the program loads it; every UAction the code pushes for the species
// must map to an action of the right kind (no transition; a layered one goes from and to the
// any-neutral code, as a layer never moves the body between neutrals); UAction 0 and the
// breed range stay -1. The species' fallback, which plays for every unmapped stored push,
// must be harmless from any neutral: no transition, no part in a two-pet script, no cue, no
// verb that moves or holds anything but the body, and a from-neutral that every neutral the
// scripts use reaches.
LintReport LintActionTable(const std::string& table, const ScriptFileImage& master,
                           const std::vector<UActionUse>& uses, Species species);

// What is animated in a species' scripts: the made actions, and the placeholders of the
// actions still to animate (the rest are spares that nothing names).
struct Animated {
    std::set<int32_t> made;
    std::set<int32_t> placeholders;
};

// An action (or a table entry) of the species that may stay unanimated, and why.
struct Unanimated {
    int32_t action = -1; // -1: the entry of a UAction maps to nothing
    int uaction = -1;    // the UAction whose entry it is, or -1 for a raw action number
    std::string reason;
};

// A gap in the animation: what the code can push that shows no animation.
struct Gap {
    int32_t action = -1;
    std::string text;
};

struct Coverage {
    std::vector<Gap> gaps;
    std::vector<Unanimated> allowed; // every placeholder and -1 entry left, with its reason
};

// Whether everything the code can push for the species is animated: every UAction pushed
// for it maps to a made action, and every placeholder left is one the allow list names
// (an action only a breed's own script makes, or one the code never pushes by its number)
// or one that only UActions the species never pushes reach. A -1 entry is left only for a
// UAction nothing pushes, one only the other species pushes, UAction 0 and the breed
// range; the table lint above holds those.
Coverage LintCoverage(const std::string& table, const ScriptFileImage& master,
                      const std::vector<UActionUse>& uses, Species species,
                      const Animated& animated);

// The lint's allow list: the species' placeholders that no pushed UAction reaches and no
// code of the program pushes by number, each with its reason.
std::vector<Unanimated> AllowedPlaceholders(Species species);

} // namespace scriptasm
