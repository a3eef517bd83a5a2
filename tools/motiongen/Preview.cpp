/*
 * Draws posed bodies as shaded discs on a canvas in memory and saves it as an uncompressed 24-bit
 * BMP. Both public writers lay out a grid of cells, choose the point each cell is centred on and
 * pass the bodies to DrawBodies, which turns them, fills in the limbs, sorts all balls from far to
 * near and paints them in that order, because the canvas keeps no depth. WritePreview starts from
 * a rig's generated clips and goes through DrawFrame to make a body of each frame;
 * WriteBodiesPreview takes bodies already posed.
 */
#include "tools/motiongen/Preview.h"

#include "engine/XApex.h"
#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>

namespace motion {

namespace {

// A cell at zoom 1; the floor line lies near its bottom.
constexpr int kCellWidth = kPreviewCellWidth;
constexpr int kCellHeight = 150;
// Pixels below the cell's top at zoom 1, leaving 20 of the 150 under the line; both constants grow
// with the zoom.
constexpr int kFloorY = 130;

// Doubles, so that shading may push a channel past 255; Put clamps on writing.
struct Rgb {
    double r, g, b;
};

// Keyed by a sphere's part. A part without an entry is drawn mid grey by DrawBodies.
const std::map<std::string, Rgb>& Shades() {
    static const std::map<std::string, Rgb> shades = {
        {"body", {196, 140, 84}},     {"head", {206, 150, 92}},    {"face", {226, 196, 150}},
        {"ear", {120, 74, 40}},       {"eye", {245, 245, 235}},    {"iris", {30, 24, 20}},
        {"nose", {40, 30, 30}},       {"tongue", {232, 110, 130}}, {"legF", {180, 126, 74}},
        {"legH", {170, 118, 70}},     {"paw", {236, 220, 190}},    {"tail", {150, 96, 54}},
        {"whisker", {200, 200, 200}}, {"place", {220, 40, 40}}};
    return shades;
}

// Rows are kept top first, each pixel as blue, green, red, which is the byte order of a BMP, so
// that Save can copy whole rows. A later Put replaces an earlier one, so callers must draw in
// depth order.
class Canvas {
public:
    Canvas(int width, int height) : itsWidth(width), itsHeight(height) {
        itsPixels.assign(static_cast<size_t>(width * height * 3), 0);
    }
    // x1 and y1 are excluded, so a rectangle from top to top + 1 is one pixel high. Parts off the
    // canvas are cut away.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(itsHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(itsWidth, x1); ++x)
                Put(x, y, c);
    }
    // Only the canvas edge cuts a drawing: a ball reaching past its cell shows in the neighbouring
    // one.
    void Put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= itsWidth || y >= itsHeight)
            return;
        unsigned char* p = &itsPixels[static_cast<size_t>((y * itsWidth + x) * 3)];
        p[0] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0));
        p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0));
        p[2] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0));
    }
    // A sphere lit from the upper left and the front, darker the farther it lies.
    void Ball(double cx, double cy, double radius, Rgb c, double depthShade) {
        int r = static_cast<int>(std::ceil(radius));
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                // Distance from the pixel's middle to the true centre, keeping its fraction: with
                // cx = 10.3 the pixel at x = 0 is column 10, its middle lies at 10.5 and dx is
                // 0.2. Small movements thus still show between cells.
                double dx = x + 0.5 - (cx - std::floor(cx)), dy = y + 0.5 - (cy - std::floor(cy));
                // The squared radius counts as at least 0.25 (half a pixel), so that a very small
                // ball can still cover a pixel.
                double d2 = (dx * dx + dy * dy) / std::max(0.25, radius * radius);
                if (d2 > 1)
                    continue;
                // The third part of the surface normal, towards the viewer: 1 in the middle of the
                // disc, 0 at its rim.
                double nz = std::sqrt(1 - d2);
                // 0.35 is left where the surface faces away from the light. The middle of the disc
                // gets 0.35 + 0.65 * 0.7 = 0.805 before the depth shade.
                double light =
                    0.35 +
                    0.65 * std::max(0.0, (-dx / radius * 0.45 - dy / radius * 0.55 + nz * 0.7));
                light *= depthShade;
                Put(static_cast<int>(std::floor(cx)) + x, static_cast<int>(std::floor(cy)) + y,
                    {c.r * light, c.g * light, c.b * light});
            }
    }
    bool Save(const std::string& path) const {
        // BMP rows are padded to a multiple of four bytes: 170 pixels need 510 bytes and take 512.
        int rowBytes = (itsWidth * 3 + 3) & ~3;
        uint32_t dataSize = static_cast<uint32_t>(rowBytes * itsHeight);
        // 14 bytes of file header and 40 of image header. Fields not set below stay zero, which
        // for the compression field means plain pixels.
        std::vector<unsigned char> out(54, 0);
        // Writes the low byte first, as the format demands, whatever the byte order of the
        // machine.
        auto put32 = [&out](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
        };
        out[0] = 'B';
        out[1] = 'M';
        put32(2, 54 + dataSize);
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(itsWidth));
        // A positive height tells readers that the bottom row comes first, which the loop below
        // must match.
        put32(22, static_cast<uint32_t>(itsHeight));
        // Colour planes and bits per pixel are 16-bit fields; their high bytes are already zero.
        out[26] = 1;
        out[28] = 24;
        put32(34, dataSize);
        for (int y = itsHeight - 1; y >= 0; --y) {
            const unsigned char* row = &itsPixels[static_cast<size_t>(y * itsWidth * 3)];
            out.insert(out.end(), row, row + itsWidth * 3);
            out.insert(out.end(), static_cast<size_t>(rowBytes - itsWidth * 3), 0);
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        // A file that did not open also fails the write, so this one test covers both.
        return static_cast<bool>(file);
    }

private:
    int itsWidth, itsHeight;
    std::vector<unsigned char> itsPixels;
};

// Draws the bodies turned by rotation about (centreX, centreZ) in a cell width units wide.
void DrawBodies(Canvas& canvas, int left, int top, int width, const std::vector<PosedBody>& bodies,
                int rotation, int zoom, double centreX, double centreZ) {
    // The program's first-angle turn, then a slight look from above for the angled view.
    double a = rotation * TWO_PI / 256;
    // Quarter turns (0, 64, 128) are drawn straight on; others, such as 32, are tilted by 0.18
    // radians, about 10 degrees.
    double tilt = rotation % 64 != 0 ? 0.18 : 0;
    // A ball in view axes: x to the right, y down, z away from the viewer. The sphere pointer
    // leads into the body's rig and is used for its part's shade.
    struct Placed {
        double x, y, z, r;
        const RigSphere* sphere;
    };
    std::vector<Placed> placed;
    for (const auto& body : bodies) {
        // All bodies share one list, so a sphere's index is counted from here. This needs the
        // rig's spheres to stand in index order, and the joining balls to be added only after all
        // of a body's own spheres.
        const size_t first = placed.size();
        for (const auto& s : body.rig->spheres) {
            const Vec3& p = body.at[static_cast<size_t>(s.index)];
            const double px = p.x - centreX, pz = p.z - centreZ;
            // At rotation 64 this gives x = pz and z = -px: the body's length lies across the
            // screen.
            double x = std::cos(a) * px + std::sin(a) * pz;
            double z = std::cos(a) * pz - std::sin(a) * px;
            double y = p.y;
            double y2 = std::cos(tilt) * y + std::sin(tilt) * z;
            double z2 = std::cos(tilt) * z - std::sin(tilt) * y;
            // A size change can take more than the whole diameter, so the radius is held at 0 or
            // above.
            placed.push_back(
                {x, y2, z2, std::max(0.0, body.radius[static_cast<size_t>(s.index)]), &s});
        }
        // The program joins the limbs and the tail with lines; tapered chains of small balls
        // stand in for them.
        for (const auto& s : body.rig->spheres) {
            if (s.parent < 0)
                continue;
            const std::string& parentPart = body.rig->spheres[static_cast<size_t>(s.parent)].part;
            // A paw sphere hanging from another paw sphere gets no chain; one hanging from any
            // other part does.
            bool limb = s.part == "legF" || s.part == "legH" || s.part == "tail" ||
                        (s.part == "paw" && parentPart != "paw");
            if (!limb)
                continue;
            // Copies, not references: the push_back below may move the list's storage.
            const Placed from = placed[first + static_cast<size_t>(s.index)];
            const Placed to = placed[first + static_cast<size_t>(s.parent)];
            double length = std::hypot(from.x - to.x, from.y - to.y, from.z - to.z);
            // About one ball every 1.5 units. A bone 6 units long has 4 steps and so 3 balls
            // between its ends; one shorter than 3 units gets none.
            int steps = static_cast<int>(length / 1.5);
            for (int i = 1; i < steps; ++i) {
                double t = static_cast<double>(i) / steps;
                // Slimmer than the joints: between radii 10 and 6 the chain runs from about 4.6
                // down to 4.2.
                double r = 0.6 * std::min(from.r, to.r) + 0.1 * (from.r + (to.r - from.r) * t);
                // The extra 0.01 puts the ball slightly behind, so that an end sphere at the same
                // depth is painted over it.
                placed.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                  from.z + (to.z - from.z) * t + 0.01, r, &s});
            }
        }
    }
    // Farthest first, over all bodies together, so that limbs of two bodies can pass in front of
    // each other. Sorting goes by centres, so spheres that intersect are not cut along their seam.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& p, const Placed& q) { return p.z > q.z; });
    int floor = top + kFloorY * zoom;
    // Drawn before the balls so that they cover it, and one pixel short so that a gap parts
    // neighbouring cells.
    canvas.Fill(left, floor, left + width * zoom - 1, floor + 1, {90, 110, 90});
    for (const auto& p : placed) {
        auto shade = Shades().find(p.sphere->part);
        Rgb c = shade == Shades().end() ? Rgb{128, 128, 128} : shade->second;
        // Depth 0 leaves the shade as it is; 64 units or more behind gives 0.6, 40 or more in
        // front gives 1.25.
        double depth = std::clamp(1.0 - p.z / 160.0, 0.6, 1.25);
        canvas.Ball(left + width * zoom / 2 + p.x * zoom, floor + p.y * zoom, p.r * zoom, c, depth);
    }
}

void DrawFrame(Canvas& canvas, int left, int top, const Rig& rig, const FrameImage& frame,
               int rotation, int zoom, double centreZ) {
    PosedBody body{&rig, {}, {}};
    for (const auto& s : rig.spheres) {
        const auto& p = frame.spheres[static_cast<size_t>(s.index)];
        // Appended in rig order but read by index in DrawBodies, so the two orders must agree.
        body.at.push_back(Vec3(p.x, p.y, p.z));
        double radius = s.diameter / 2.0;
        // The change applies to the rest diameter: 20 with a change of 4 gives radius 12. If a
        // sphere is listed twice the last entry counts; they do not add up.
        for (const auto& [sphere, delta] : frame.sizeChanges)
            if (sphere == s.index)
                radius = (s.diameter + delta) / 2.0;
        body.radius.push_back(radius);
    }
    DrawBodies(canvas, left, top, kCellWidth, {body}, rotation, zoom, 0, centreZ);
}

} // namespace

const std::vector<PreviewView>& PreviewViews() {
    static const std::vector<PreviewView> views = {
        {"side", 64}, {"front", 0}, {"back", 128}, {"three", 32}};
    return views;
}

int ViewRotation(const std::string& name) {
    // The separate calls may be compared because PreviewViews returns the same static list each
    // time.
    auto view = std::find_if(PreviewViews().begin(), PreviewViews().end(),
                             [&name](const PreviewView& v) { return name == v.name; });
    if (view == PreviewViews().end())
        XTHROW(ErrDataCorruption, "no view named " + name);
    return view->rotation;
}

// Cells beyond columns are dropped, not sampled as WritePreview does; shorter rows leave
// background.
void WriteBodiesPreview(const std::string& path, const std::vector<PreviewRow>& rows, int columns,
                        int zoom, double cellWidthFactor) {
    zoom = std::clamp(zoom, 1, 8);
    // In units, cut to a whole number: a factor of 1.5 gives 255. DrawBodies takes this, while the
    // canvas is laid out with the zoomed width.
    const int cell = static_cast<int>(kCellWidth * cellWidthFactor);
    const int width = cell * zoom, height = kCellHeight * zoom;
    columns = std::max(1, columns);
    // At least one row high, so that an empty list still gives an image with a size.
    Canvas canvas(columns * width, std::max<int>(1, static_cast<int>(rows.size())) * height);
    canvas.Fill(0, 0, columns * width, static_cast<int>(rows.size()) * height, {250, 248, 240});
    for (size_t r = 0; r < rows.size(); ++r) {
        const int top = static_cast<int>(r) * height;
        canvas.Fill(0, top, columns * width, top + 1, {200, 200, 200});
        const auto& cells = rows[r].cells;
        for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(columns); ++c) {
            // Also keeps count above zero for the division below.
            if (cells[c].empty())
                continue;
            // Turned about the middle of the bodies' trunks, so that the pair stays in its cell.
            double x = 0, z = 0;
            int count = 0;
            for (const auto& body : cells[c]) {
                // Each body adds two points, so all weigh the same. Its rig must have both roles,
                // as ParseRig ensures.
                const Vec3& butt = body.at[static_cast<size_t>(body.rig->Role("butt"))];
                const Vec3& chest = body.at[static_cast<size_t>(body.rig->Role("chest"))];
                x += butt.x + chest.x;
                z += butt.z + chest.z;
                count += 2;
            }
            DrawBodies(canvas, static_cast<int>(c) * width, top, cell, cells[c], rows[r].rotation,
                       zoom, x / count, z / count);
        }
    }
    if (!canvas.Save(path))
        XTHROW(ErrReadingFile, path);
}

void WritePreview(const std::string& path, const Rig& rig, const GeneratedSet& set,
                  const PreviewOptions& options) {
    std::vector<size_t> runs;
    if (options.clips.empty()) {
        for (size_t r = 0; r < set.runs.size(); ++r)
            runs.push_back(r);
    } else {
        // Rows follow the order of the names asked for, and a name given twice is drawn twice.
        for (const auto& name : options.clips) {
            size_t r = 0;
            while (r < set.runs.size() && set.runs[r].clip->name != name)
                ++r;
            if (r == set.runs.size())
                XTHROW(ErrDataCorruption, "no clip named " + name);
            runs.push_back(r);
        }
    }
    // Looked up before drawing starts, so an unknown view leaves no file behind.
    std::vector<int> rotations;
    for (const auto& name :
         options.views.empty() ? std::vector<std::string>{"side"} : options.views)
        rotations.push_back(ViewRotation(name));
    int columns = std::max(1, options.columns);
    int zoom = std::clamp(options.zoom, 1, 8);
    int width = kCellWidth * zoom, height = kCellHeight * zoom;
    int rows = static_cast<int>(runs.size() * rotations.size());
    Canvas canvas(columns * width, rows * height);
    canvas.Fill(0, 0, columns * width, rows * height, {250, 248, 240});
    int row = 0;
    const int butt = rig.Role("butt");
    for (size_t r : runs) {
        const auto frames = set.Frames(set.runs[r]);
        int count = static_cast<int>(frames.size());
        // A clip that travels is drawn about the middle of its way, so that the body stays
        // in its cells and the planted paws stay put from cell to cell.
        double centreZ = 0;
        // Measured from the butt's rest place, so a clip that stays there gets 0. A butt moving
        // evenly from 0 to -40 gives -20, used for every cell and view of the clip.
        for (const auto& frame : frames)
            centreZ += frame.spheres[static_cast<size_t>(butt)].z -
                       rig.spheres[static_cast<size_t>(butt)].rest.z;
        centreZ /= count;
        for (int rotation : rotations) {
            int top = row * height;
            canvas.Fill(0, top, columns * width, top + 1, {200, 200, 200});
            // With 31 frames and 16 columns, column c shows frame c * 30 / 15: 0, 2, 4 and so on
            // to 30. A single column is handled apart because columns - 1 would divide by zero.
            for (int c = 0; c < std::min(columns, count); ++c) {
                // Sample long clips evenly, showing the first and (with two columns or more) the
                // last frame.
                int f = count <= columns ? c : columns == 1 ? 0 : c * (count - 1) / (columns - 1);
                DrawFrame(canvas, c * width, top, rig, frames[static_cast<size_t>(f)], rotation,
                          zoom, centreZ);
            }
            ++row;
        }
    }
    if (!canvas.Save(path))
        XTHROW(ErrReadingFile, path);
}

} // namespace motion
