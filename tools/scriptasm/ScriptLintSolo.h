#pragma once
// Checks a species' solo actions against what their uses ask (SPECIES.solo, written out with
// the neutral poses and the made actions by make_needs.py): every action of a landed family
// is animated, carries the alignment and plays the frame count it asks for, opens on its
// from-neutral's pose and ends near its to-neutral's; when the neutrals and transitions
// have landed, each neutral is a pose of its own, every transition is animated, none passes
// the default neutral and those into an aligned neutral carry the alignment.

#include "creature/BallFrameFile.h"
#include "creature/ScriptFile.h"
#include "tools/scriptasm/ScriptLint.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scriptasm {

struct SoloNeeds {
    struct Action {
        int32_t id = 0;
        int family = 0;
        bool align = false;
        bool noalign = false;
        bool pose = false;
        bool layer = false;
        bool step = false;
        bool back = false; // a step backward
        int frames = 0;    // 0: any count
    };
    std::set<int> landed;
    std::set<int32_t> alignedInto;
    std::vector<Action> actions;
    std::map<int32_t, int32_t> neutralFrames; // neutral -> the frame of its pose
    std::set<int32_t> made;                   // animated actions
    std::set<int32_t> placeholders;           // the actions still to animate
};

// Throws SourceError naming the line of a bad one.
SoloNeeds ParseNeeds(const std::string& text);

// What the lint knows of the frame set.
struct FrameFacts {
    // The flags of a frame (bit 0 a run's first, bit 1 its last), or -1 when it is not in
    // the set.
    std::function<int(int32_t)> flags;
    // How far apart two frames look when one follows the other (sphere 0 kept in place):
    // the largest distance between their spheres, in units.
    std::function<double(int32_t, int32_t)> gap;
};

// The facts of a frame set as read from its files.
FrameFacts FactsOf(const FrameSetImage& set);
// Reads a frame set's header (.bhd) and its groups beside it; throws the program's error.
FrameSetImage ReadFrameSet(const std::string& headerPath);

LintReport LintSolo(const ScriptFileImage& file, const SoloNeeds& needs, const FrameFacts& frames);

} // namespace scriptasm
