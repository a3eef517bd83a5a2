#pragma once
// Turns a species' clips into its frame set: every clip becomes one run of frames (the
// first flagged as a run's start, the last as its end) in a group file of its own, numbered
// from the set's start frame in clip order.

#include "creature/BallFrameFile.h"
#include "tools/motiongen/Body.h"

#include <string>
#include <vector>

namespace motion {

struct ClipRun {
    const Clip* clip = nullptr;
    int32_t first = 0; // global frame number of the clip's first frame
    std::vector<BodyFrame> bodies;
};

struct GeneratedSet {
    FrameSetImage image;
    std::vector<ClipRun> runs;
};

// Frames of the set must end below limit (the first frame of the breeds' sets); beyond it
// error 36 names the frame.
GeneratedSet Generate(const Rig& rig, const ClipBook& book, int32_t startFrame, int32_t limit);

// One frame record as the program reads it.
FrameImage ToRecord(const BodyFrame& body, uint16_t flags);

// The clip list for script authors: each clip's first and last global frame.
std::string ClipList(const GeneratedSet& set, const std::string& species);

// The same as script labels: one line "frame <clip> <first frame>" a clip.
std::string ClipLabels(const GeneratedSet& set, const std::string& species);

// Writes base.bhd and base0.bdt, base1.bdt, ... (each through a temporary file).
void WriteSet(const FrameSetImage& image, const std::string& base);

} // namespace motion
