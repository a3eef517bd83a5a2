#pragma once
// Checks the sound verbs of a species' scripts: every sound they may play lies within the
// lists a pet of the species plays them through, every vocal overlay sounds, every script
// sets its pitch and volume before its first sound (both stay on the sprite between
// actions), and nothing loops (nothing could stop it).

#include "creature/ScriptFile.h"
#include "tools/scriptasm/ScriptLint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scriptasm {

struct SoundNeeds {
    int32_t soundCount = 0;        // the fewest sounds of those lists
    std::vector<int32_t> overlays; // actions every script of which must sound
};

// The actions of the "overlay ACTION ..." lines of a SPECIES.sounds text.
std::vector<int32_t> ParseOverlays(const std::string& soundsText);

// The sounds of a sound list text as the program counts them: the lines after "Sounds
// root path=" up to the first empty one. -1 when the first line is not that.
int32_t CountListSounds(const std::string& listText);

LintReport LintSounds(const ScriptFileImage& file, const SoundNeeds& needs);

} // namespace scriptasm
