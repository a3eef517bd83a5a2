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

// Bodies posed in one set of axes, each sphere with its radius, drawn together.
struct PosedBody {
    const Rig* rig = nullptr;
    std::vector<Vec3> at;
    std::vector<double> radius;
};

// The rotation of a view by name; error 9 names an unknown one.
int ViewRotation(const std::string& name);

// The width of a preview cell at zoom 1, in units.
constexpr int kPreviewCellWidth = 170;

// Writes rows of cells, each cell the bodies drawn turned by its row's rotation about the
// middle of the first body's trunk; cells cellWidthFactor times kPreviewCellWidth wide,
// 24-bit BMP.
struct PreviewRow {
    int rotation = 64;
    std::vector<std::vector<PosedBody>> cells;
};
void WriteBodiesPreview(const std::string& path, const std::vector<PreviewRow>& rows, int columns,
                        int zoom, double cellWidthFactor);

// Writes a 24-bit BMP; error 9 names an unknown clip or view.
void WritePreview(const std::string& path, const Rig& rig, const GeneratedSet& set,
                  const PreviewOptions& options);

} // namespace motion
