#pragma once
// Checks a species' action table against the species' scripts and against what behaviour
// code pushes of each species-neutral action (content/scripts/uactions.txt).

#include "creature/ScriptFile.h"
#include "tools/scriptasm/ScriptLint.h"

#include <cstdint>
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

} // namespace scriptasm
