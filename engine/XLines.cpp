/*
 * Draws thick, fuzzy or textured lines, one-pixel whiskers and dotted quarter ellipses straight
 * into a port's 8-bit pixels. A thick line becomes four corners, which are held inside the port;
 * Vertex4List then reduces them to a left and a right column for each row, and XDrawLine fills the
 * rows between those columns. The row table is shared by all polygons, so one must be measured,
 * tabulated and drawn before the next is begun. What is drawn is reported through PixelsChanged,
 * which queues it when the port is the screen.
 */
#include "engine/XLines.h"

#include "engine/XMath.h"
#include "engine/XTrace.h"
#include "engine/Xtexture.h"
#include "platform/Chance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Holds the rows of the polygon tabulated last; only the first s_curheight entries belong to it.
vlarray_dyn<VertexInfo> Vertex4List::s_vinfo;
int Vertex4List::s_curheight = 0;
// Kept from one polygon to the next. Level 0 has no use for its table, since CalcOffsetTable
// returns before reading it.
vlarray<vlarray_dyn<int>, kFuzzLevels> Vertex4List::s_fuzzTables;

namespace {

constexpr int kStartRows = 128;

// Each fuzz level's row jitter comes from a generator of its own seeded with the level, so
// that row r shifts the same way in every polygon, every run and every test.
uint32_t s_jitterState[kFuzzLevels];
bool s_jitterSeeded = false;

int NextJitter(int level) {
    if (!s_jitterSeeded) {
        for (int i = 0; i < kFuzzLevels; ++i)
            s_jitterState[i] = 0x5EED0u + static_cast<uint32_t>(i);
        s_jitterSeeded = true;
    }
    uint32_t& state = s_jitterState[level];
    // Unsigned arithmetic wraps round, as the generator needs. The result comes from the upper
    // bits because the low bits of such a generator repeat after short periods.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// Every pixel of the line from a to b, both ends included: the larger doubled distance is
// the major axis; the error term starts at minor - major / 2.
template <class Visit>
void StepLine(XTPoint<int> a, XTPoint<int> b, Visit&& visit) {
    // Taken in 64 bits so that neither the difference of two ints nor its double can overflow.
    int64_t dx = int64_t(b.x) - a.x;
    int64_t dy = int64_t(b.y) - a.y;
    int64_t ax = 2 * std::llabs(dx);
    int64_t ay = 2 * std::llabs(dy);
    int sx = dx < 0 ? -1 : 1;
    int sy = dy < 0 ? -1 : 1;
    int x = a.x;
    int y = a.y;
    if (ax > ay) {
        // From (0, 0) to (4, 2) the doubled distances are 8 and 4 and d starts at 0, so the pixels
        // are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Ties step at once, so the same line
        // walked backwards can pass through other pixels.
        int64_t d = ay - ax / 2;
        while (true) {
            visit(x, y);
            if (x == b.x)
                return;
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    }
    // Equal distances come here too, and so does a single point, which is visited once.
    int64_t d = ax - ay / 2;
    while (true) {
        visit(x, y);
        if (y == b.y)
            return;
        if (d >= 0) {
            x += sx;
            d -= ay;
        }
        y += sy;
        d += ax;
    }
}

// A port's pixels addressed by buffer column and row (bounds-relative, origin added).
struct Buffer {
    unsigned char* bits;
    int rowBytes;
    int width;
    int height;
    bool topDown;

    // The pointer is null when the port has no pixels, so callers test bits before using a row.
    explicit Buffer(XDrawPort& port)
        : bits(port.GetBits()), rowBytes(port.GetRowBytes()), width(port.GetBounds().Width()),
          height(port.GetBounds().Height()), topDown(XDrawPort::IsTopDown()) {}

    // The same mapping as XDrawPort::PixelRow, but without a range check: the row must lie in the
    // buffer.
    int MemoryRow(int row) const { return topDown ? row : height - 1 - row; }
    unsigned char* Row(int row) const {
        return bits + static_cast<ptrdiff_t>(MemoryRow(row)) * rowBytes;
    }
    bool Inside(const XTPoint<int>& p) const {
        return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
    }
};

// Adds the origin and takes off the corner of the bounds. The sum is made in 64 bits and held to
// half the int range, so a far point stays far outside and small additions to it later can't
// overflow.
XTPoint<int> ToBuffer(XDrawPort& port, const XTPoint<int>& p) {
    XTRect<int> bounds = port.GetBounds();
    XTPoint<int> origin = port.GetOrigin();
    auto shift = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
    };
    return XTPoint<int>(shift(int64_t(p.x) + origin.x - bounds.left),
                        shift(int64_t(p.y) + origin.y - bounds.top));
}

// A one-pixel line between two buffer points that both lie in the buffer.
void PlotLine(const Buffer& buffer, XTPoint<int> a, XTPoint<int> b, unsigned char index) {
    // StepLine stays within the box of its two ends, so both ends being inside is enough to keep
    // every pixel inside.
    StepLine(a, b, [&](int x, int y) { buffer.Row(y)[x] = index; });
}

unsigned char Translate(int index) {
    return XDrawPort::ColorIndexTranslate(index);
}

// The four corners of a line: each end spreads (width - 1) / 2 pixels to each side, square
// to the line. A line of no length is a square dot of its larger width.
void LineCorners(const LineRenderBlock& block, int64_t corners[4][2]) {
    int64_t x1 = block.start.x, y1 = block.start.y;
    int64_t x2 = block.end.x, y2 = block.end.y;
    // The signs differ on purpose: dx runs from end to start and dy from start to end, which makes
    // (dy, dx) the direction square to the line.
    double dx = double(x1 - x2);
    double dy = double(y2 - y1);
    double length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction to spread along, and the scale below would divide by
    // zero. A width of 5 gives h = 2 and a square of 5 x 5 pixels.
    if (length == 0) {
        double half = (double(std::max(block.startWidth, block.endWidth)) - 1) / 2;
        int64_t h = RoundHalfAway(std::clamp(half, -1e9, 1e9));
        int64_t square[4][2] = {
            {x1 - h, y1 - h}, {x1 + h, y1 - h}, {x1 + h, y1 + h}, {x1 - h, y1 + h}};
        std::memcpy(corners, square, sizeof square);
        return;
    }
    auto spread = [&](int width, int64_t& ax, int64_t& ay) {
        // From (0, 0) to (10, 0) with width 5 the scale is 4 / 20 = 0.2, so the spread is (0, -2)
        // and the line covers rows -2 to 2.
        double scale = (double(width) - 1) / (2 * length);
        ax = RoundHalfAway(std::clamp(dy * scale, -1e9, 1e9));
        ay = RoundHalfAway(std::clamp(dx * scale, -1e9, 1e9));
    };
    int64_t ax, ay, bx, by;
    spread(block.startWidth, ax, ay);
    spread(block.endWidth, bx, by);
    // Corners 0 and 1 belong to the start, 2 and 3 to the end, so 0 to 3 and 1 to 2 are the long
    // sides. XDrawLine relies on this order for its edge lines.
    int64_t result[4][2] = {
        {x1 - ax, y1 - ay}, {x1 + ax, y1 + ay}, {x2 + bx, y2 + by}, {x2 - bx, y2 - by}};
    std::memcpy(corners, result, sizeof result);
}

// Closes a texture whatever way drawing ends.
struct TextureCloser {
    XTexture* texture = nullptr;
    ~TextureCloser() {
        if (texture)
            texture->CloseBits();
    }
};

} // namespace

// ---- Vertex4List -------------------------------------------------------------------------

Vertex4List::Vertex4List(const XTPoint<int>& a, const XTPoint<int>& b, const XTPoint<int>& c,
                         const XTPoint<int>& d, int fuzz)
    : itsCorners{a, b, c, d}, itsFuzz(std::clamp(fuzz, 0, kFuzzLevels - 1)) {}

// Makes the corners relative to the polygon's box. Call it once, before CalcOffsetTable: a second
// call would measure the shifted corners and lose the box's place in the port.
void Vertex4List::CalcBoundsAndNormalize() {
    auto [minX, maxX] =
        std::minmax({itsCorners[0].x, itsCorners[1].x, itsCorners[2].x, itsCorners[3].x});
    auto [minY, maxY] =
        std::minmax({itsCorners[0].y, itsCorners[1].y, itsCorners[2].y, itsCorners[3].y});
    // The box is wider by the fuzz so that shifted rows still fit. With fuzz 3 and corners from x
    // = 10 to 20 the width is 14 and the box starts at 9; the corners become 1 to 11, and shifts
    // of -1 to 2 stay within 0 to 13.
    itsWidth = maxX + itsFuzz - minX + 1;
    itsHeight = maxY - minY + 1;
    itsOrigin = XTPoint<int>(minX - itsFuzz / 2, minY);
    for (XTPoint<int>& corner : itsCorners)
        corner = corner - itsOrigin;
}

void Vertex4List::GrowTables(int height) {
    if (s_vinfo.GetSize() == 0)
        s_vinfo.SetSize(kStartRows);
    // At least doubles, so that growing heights seldom reallocate: from 128 rows, a height of 200
    // gives 256 and a height of 600 gives 600.
    if (s_vinfo.GetSize() < height)
        s_vinfo.SetSize(std::max(height, 2 * s_vinfo.GetSize()));
}

void Vertex4List::CalcOffsetTable() {
    GrowTables(itsHeight);
    // Fetched after GrowTables, which may move the table.
    VertexInfo* rows = s_vinfo.GetData();
    // Starts each row inside out, so that the first pixel met sets both its left and its right.
    for (int y = 0; y < itsHeight; ++y)
        rows[y] = VertexInfo{32767, -32768};
    s_curheight = itsHeight;
    // The edges run round the polygon in a fixed direction. StepLine settles ties by direction, so
    // another order could move an edge by a pixel.
    const int order[5] = {3, 2, 1, 0, 3};
    for (int edge = 0; edge < 4; ++edge)
        StepLine(itsCorners[order[edge]], itsCorners[order[edge + 1]], [rows](int x, int y) {
            rows[y].left = std::min(rows[y].left, x);
            rows[y].right = std::max(rows[y].right, x);
        });
    if (itsFuzz < 1)
        return;
    vlarray_dyn<int>& jitter = s_fuzzTables[itsFuzz];
    if (jitter.GetSize() < itsHeight) {
        // New entries are drawn once; the ones already there keep their values.
        vlarray_dyn<int> grown(s_vinfo.GetSize());
        int kept = jitter.GetSize();
        std::copy(jitter.begin(), jitter.end(), grown.begin());
        // The generator goes on from where it stopped, so a row's shift doesn't depend on how many
        // steps the table grew in. For fuzz 3 the remainder is 0 to 3 and the shift -1 to 2.
        for (int i = kept; i < grown.GetSize(); ++i)
            grown[i] = NextJitter(itsFuzz) % (itsFuzz + 1) - itsFuzz / 2;
        jitter = grown;
    }
    // Both ends move by the same amount, so a row keeps its width and only its place wavers.
    for (int y = 0; y < itsHeight; ++y) {
        rows[y].left += jitter[y];
        rows[y].right += jitter[y];
    }
}

// ---- drawing -----------------------------------------------------------------------------

void XDrawLine(XDrawPort& port, const LineRenderBlock& block) {
    // Clamped just as in the Vertex4List constructor, because the limits below must allow for the
    // same fuzz that the polygon will use.
    int fuzz = std::clamp(block.fuzz, 0, kFuzzLevels - 1);
    int64_t raw[4][2];
    LineCorners(block, raw);
    XTRect<int> bounds = port.GetBounds();
    XTPoint<int> origin = port.GetOrigin();
    // These limits keep the whole box, fuzz included, inside the port. For columns 0 to 99, origin
    // 0 and fuzz 3, corners may lie from 1 to 97, and the widest box then covers exactly 0 to 99.
    int64_t lowX = int64_t(bounds.left) + fuzz / 2 - origin.x;
    int64_t highX = int64_t(bounds.right) - fuzz - origin.x + fuzz / 2 - 1;
    int64_t lowY = int64_t(bounds.top) - origin.y;
    int64_t highY = int64_t(bounds.bottom) - origin.y - 1;
    if (lowX > highX || lowY > highY)
        return; // no room in the port for even one fuzzy pixel
    XTPoint<int> corners[4];
    // Corners are moved to the nearest allowed point instead of the line being cut, so a line that
    // reaches outside changes its slope. In return the row loop needs no clipping against the
    // port.
    for (int i = 0; i < 4; ++i)
        corners[i] = XTPoint<int>(static_cast<int>(std::clamp(raw[i][0], lowX, highX)),
                                  static_cast<int>(std::clamp(raw[i][1], lowY, highY)));
    int main = Translate(block.colour);
    // A negative second or third colour stands for the main one.
    int left = Translate(block.secondColour < 0 ? block.colour : block.secondColour);
    int right = Translate(block.thirdColour < 0 ? block.colour : block.thirdColour);
    switch (block.mode) {
    case kSystemRender:
        port.XFill4SystemPoly(corners, main, left);
        return;
    case kSystemOutlineRender:
        port.XFill4SystemPoly(corners, -1, left);
        return;
    case kSoftwareRender:
        break;
    default:
        return;
    }

    Vertex4List polygon(corners[0], corners[1], corners[2], corners[3], fuzz);
    polygon.CalcBoundsAndNormalize();
    int width = polygon.GetW();
    int height = polygon.GetH();
    XTexture* texture = block.texture;
    // The texture must cover the whole box, including the columns added for fuzz; otherwise the
    // centred window below would start before the texels or run past them.
    if (texture &&
        (texture->GetBounds().Width() < width || texture->GetBounds().Height() < height)) {
        XTrace("Polygon too big for given texture");
        return;
    }
    polygon.CalcOffsetTable();
    Buffer buffer(port);
    if (!buffer.bits)
        return;
    TextureCloser closer;
    const unsigned char* texels = nullptr;
    int textureRowBytes = 0;
    if (texture)
        texels = texture->GetBits();
    // When the texture yields no bits the line is filled with the plain colour, and the closer is
    // left empty so that nothing is closed.
    if (texels) {
        closer.texture = texture;
        textureRowBytes = texture->GetRowBytes();
        // The window centred on the polygon's box.
        XTRect<int> textureBounds = texture->GetBounds();
        // A texture 100 wide and 64 high under a box of 40 x 20 is read from column 30 and row 22.
        texels += static_cast<ptrdiff_t>((textureBounds.Height() - height) / 2) * textureRowBytes +
                  (textureBounds.Width() - width) / 2;
    }
    XTPoint<int> at = ToBuffer(port, polygon.GetOrigin());
    // Points into the shared table, so no other polygon may be tabulated until the loop below is
    // done.
    const VertexInfo* rows = Vertex4List::GetTableBase();
    bool edgeLines = block.edgeLines != 0;
    for (int step = 0; step < height; ++step) {
        // Rows go in memory order: from the last table row first when rows run bottom-up.
        int row = buffer.topDown ? step : height - 1 - step;
        // Columns count from the box's left edge; the limits keep a row within the box's width.
        int from = std::max(rows[row].left, 0);
        int to = std::min(rows[row].right, width - 1);
        if (from > to)
            continue;
        unsigned char* pixels = buffer.Row(at.y + row) + at.x;
        auto body = [&](int first, int last) {
            if (first > last)
                return;
            if (texels) {
                // Texture rows follow the step, not the polygon row, so they advance in memory
                // order together with the buffer's. Bottom-up with a height of 20, step 0 is
                // polygon row 19.
                const unsigned char* texel =
                    texels + static_cast<ptrdiff_t>(step) * textureRowBytes;
                // The sum is cut to a byte and wraps: texel 250 with an offset of 10 gives index
                // 4.
                for (int x = first; x <= last; ++x)
                    pixels[x] = static_cast<unsigned char>(texel[x] + block.textureOffset);
            } else {
                std::memset(pixels + first, main, static_cast<size_t>(last - first + 1));
            }
        };
        if (edgeLines) {
            body(from, to);
        } else if (to - from + 1 < 3) {
            // One or two pixels leave no room for two edges and a body, so the whole row takes the
            // left colour.
            std::memset(pixels + from, left, static_cast<size_t>(to - from + 1));
        } else {
            pixels[from] = static_cast<unsigned char>(left);
            pixels[to] = static_cast<unsigned char>(right);
            body(from + 1, to - 1);
        }
    }
    // Drawn after the fill so that they lie on top of it. They join the corners as they were
    // before any jitter, so they stay straight while the rows waver.
    if (edgeLines) {
        PlotLine(buffer, ToBuffer(port, corners[0]), ToBuffer(port, corners[3]),
                 static_cast<unsigned char>(left));
        PlotLine(buffer, ToBuffer(port, corners[1]), ToBuffer(port, corners[2]),
                 static_cast<unsigned char>(right));
    }
    port.CloseBits();
    // The box is relative to the bounds, while PixelsChanged expects the corner of the bounds
    // included.
    XTRect<int> changed(bounds.left + at.x, bounds.top + at.y, bounds.left + at.x + width,
                        bounds.top + at.y + height);
    port.PixelsChanged(changed);
}

void XDrawWhiskerLine(XDrawPort& port, const WhiskerRenderBlock& block) {
    XTPoint<int> first = block.start;
    XTPoint<int> second = block.end;
    // Two equal ends draw nothing, which also keeps the length below from being zero.
    if (first == second)
        return;
    if (block.frameCounter % 6 == 0) {
        // The tip twitches across the line by up to one and a half pixels.
        int r = XRand() % 6 - 3;
        // Moves the tip by r / 2 pixels square to the line: from (0, 0) to (10, 0), r = -3 adds
        // 1.5 to y before rounding. Only the local copy moves, so frames between the twitches show
        // the tip at rest.
        double dx = double(second.x) - first.x;
        double dy = double(second.y) - first.y;
        double length = std::sqrt(dx * dx + dy * dy);
        second.x += RoundHalfAway(r * dy / (2 * length));
        second.y += RoundHalfAway(r * -dx / (2 * length));
    }
    Buffer buffer(port);
    XTPoint<int> a = ToBuffer(port, first);
    XTPoint<int> b = ToBuffer(port, second);
    // Tested after the twitch, which may carry the tip out. The line is drawn whole or not at all,
    // so PlotLine needs no clipping.
    if (!buffer.bits || !buffer.Inside(a) || !buffer.Inside(b))
        return;
    PlotLine(buffer, a, b, Translate(block.colour));
    port.CloseBits();
    XTRect<int> bounds = port.GetBounds();
    port.PixelsChanged(
        XTRect<int>(bounds.left + std::min(a.x, b.x), bounds.top + std::min(a.y, b.y),
                    bounds.left + std::max(a.x, b.x) + 1, bounds.top + std::max(a.y, b.y) + 1));
}

void XDrawCurveHack(XDrawPort& port, const XTPoint<int>& first, const XTPoint<int>& second,
                    int colour) {
    // The curve runs from second down to first, so first must lie lower; anything else draws
    // nothing. This also makes b positive.
    if (first.y <= second.y)
        return;
    Buffer buffer(port);
    if (!buffer.bits)
        return;
    unsigned char index = Translate(colour);
    double a = std::fabs(double(first.x) - second.x);
    double b = double(first.y) - second.y;
    int towards = first.x >= second.x ? 1 : -1;
    // The ellipse is centred below second and level with first, with half axes a and b. At x = 0,
    // y = b the curve is at second, and at y = 0 it has come down to first's level.
    XTPoint<int> centre = ToBuffer(port, XTPoint<int>(second.x, first.y));
    XTRect<int> bounds = port.GetBounds();
    XTRect<int> changed;
    bool touched = false;
    int steps = 0;
    // Every fourth step leaves a 2 x 2 dot: this memory row and the next one up in memory.
    auto step = [&](double x, double y) {
        // Counted before the range tests, so that steps falling outside the port don't disturb the
        // spacing of the dots inside.
        if (++steps % 4 != 0)
            return;
        int64_t px = centre.x + towards * int64_t(x);
        int64_t py = centre.y - int64_t(y);
        if (px < 0 || px + 1 >= buffer.width || py < 0 || py >= buffer.height)
            return;
        // A dot takes two memory rows, so one starting on the last memory row is left out.
        int memoryRow = buffer.MemoryRow(static_cast<int>(py));
        if (memoryRow + 1 >= buffer.height)
            return;
        unsigned char* pixel =
            buffer.bits + static_cast<ptrdiff_t>(memoryRow) * buffer.rowBytes + px;
        pixel[0] = pixel[1] = pixel[buffer.rowBytes] = pixel[buffer.rowBytes + 1] = index;
        // The second row of the dot lies above in the picture when rows run bottom-up. With a
        // height of 100, row 40 is memory row 59 and the next one, 60, is row 39.
        int otherRow = static_cast<int>(py) + (buffer.topDown ? 1 : -1);
        XTRect<int> dot(
            bounds.left + static_cast<int>(px), bounds.top + std::min<int>(py, otherRow),
            bounds.left + static_cast<int>(px) + 2, bounds.top + std::max<int>(py, otherRow) + 1);
        // The first dot replaces the default rectangle, which marks no drawn area and must not
        // enter the union.
        if (!touched)
            changed = dot;
        else
            changed.Union(dot);
        touched = true;
    };
    // The midpoint method in two regions: x steps while the curve runs flatter than 45
    // degrees, y steps after.
    double a2 = a * a;
    double b2 = b * b;
    double x = 0;
    double y = b;
    // The slopes are 2 * b2 * x and 2 * a2 * y, kept up to date by adding and subtracting. With a
    // = 0 both are zero, the first loop is skipped and the second draws a vertical run of dots.
    double slopeX = 0;
    double slopeY = 2 * a2 * y;
    // With a = 3 and b = 2, d starts at 4 - 18 + 2.25 = -11.75, and the steps are (1, 2), (2, 1)
    // and (3, 0).
    double d = b2 - a2 * b + a2 / 4;
    while (slopeX < slopeY) {
        if (d < 0) {
            ++x;
            slopeX += 2 * b2;
            d += slopeX + b2;
        } else {
            ++x;
            --y;
            slopeX += 2 * b2;
            slopeY -= 2 * a2;
            d += slopeX - slopeY + b2;
        }
        step(x, y);
    }
    // Worked out afresh, because steps in y test the midpoint at (x + 0.5, y - 1) instead of (x +
    // 1, y - 0.5).
    d = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y > 0) {
        if (d > 0) {
            --y;
            slopeY -= 2 * a2;
            d += a2 - slopeY;
        } else {
            --y;
            ++x;
            slopeX += 2 * b2;
            slopeY -= 2 * a2;
            d += slopeX - slopeY + a2;
        }
        step(x, y);
    }
    port.CloseBits();
    if (touched)
        port.PixelsChanged(changed);
}
