#pragma once
// Turns a species' clips into its frame set: every clip becomes one run of frames (the
// first flagged as a run's start, the last as its end) in its group's file, numbered from
// the set's start frame in clip order. The chains' springs are laid over each clip and the
// targets keys reach are solved first.

#include "creature/BallFrameFile.h"
#include "tools/motiongen/Body.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace motion {

struct ClipRun {
    const Clip* clip = nullptr;
    int32_t first = 0; // global frame number of the clip's first frame
    int group = 0;     // the group file it is in
    size_t offset = 0; // where its frames start in the group
    std::vector<BodyFrame> bodies;
};

struct GeneratedSet {
    FrameSetImage image;
    std::vector<ClipRun> runs;

    std::span<const FrameImage> Frames(const ClipRun& run) const;
    std::span<FrameImage> Frames(const ClipRun& run);
    const ClipRun* FindRun(std::string_view clip) const;
};

// Frames of the set must end below limit (the first frame of the breeds' sets); beyond it
// error 36 names the frame. Solves the book's reach targets into its keys first.
GeneratedSet Generate(const Rig& rig, ClipBook& book, int32_t startFrame, int32_t limit);

// The reach targets of every key turned into the channel values that meet them (once).
void ResolveReaches(const Rig& rig, ClipBook& book);
// The chains' lag over a clip's poses.
void ApplySprings(const Body& body, const ClipBook& book, const Clip& clip,
                  std::vector<Pose>& poses);

// One frame record as the program reads it.
FrameImage ToRecord(const BodyFrame& body, uint16_t flags);

// The clip list for script authors: each clip's first and last global frame.
std::string ClipList(const GeneratedSet& set, const std::string& species);

// The same as script labels: one line "frame <clip> <first frame> <last frame>" a clip.
std::string ClipLabels(const GeneratedSet& set, const std::string& species);

// Writes base.bhd and base0.bdt, base1.bdt, ... (each through a temporary file).
void WriteSet(const FrameSetImage& image, const std::string& base);

} // namespace motion
