#pragma once
// Contact sheets of generated frames drawn as plain shaded circles (depth-sorted, the
// nearer drawn last, one shade per body part) so that motion can be judged by eye before
// the sphere renderer draws it: one row per clip and view, one cell per frame.

#include "tools/motiongen/FrameSet.h"

#include <string>
#include <vector>

namespace motion {

// How the program would turn the pet: 64 side-on facing left, 0 facing the viewer, 128
// from behind, 32 three-quarter.
struct PreviewView {
    const char* name;
    int rotation;
};
const std::vector<PreviewView>& PreviewViews();

struct PreviewOptions {
    std::vector<std::string> clips; // empty: every clip
    std::vector<std::string> views; // names of PreviewViews(); empty: side only
    int columns = 16;               // frames per row; longer clips are sampled
    int zoom = 1;                   // pixels per unit
};

// Writes a 24-bit BMP; error 9 names an unknown clip or view.
void WritePreview(const std::string& path, const Rig& rig, const GeneratedSet& set,
                  const PreviewOptions& options);

} // namespace motion
