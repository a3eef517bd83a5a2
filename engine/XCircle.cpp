#include "engine/XCircle.h"

#include "engine/XMath.h"
#include "engine/XTrace.h"
#include "engine/Xtexture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTableSize = XDrawPort::kCircleTableSize;
static_assert(CircleTableOffset(kCircleDiameters + 1) == kTableSize);
// The largest square the tables hold, fuzz included.
constexpr int kLargestSquare = 128;

vlarray<vlarray_dyn<signed char>, kFuzzLevels> sCircleDeltaOffsetMemory;
vlarray_dyn<unsigned char> sCircleWidthMemory;
vlbool sStaticCirclesInited = false;

// The jitter of fuzzy edges comes from a generator of its own with a fixed seed, so that
// the same ragged pattern comes back in every run, whatever else drew random numbers.
class JitterSource {
public:
    int Next() {
        itsState = itsState * 214013u + 2531011u;
        return static_cast<int>((itsState >> 16) & 0x7FFF);
    }

private:
    uint32_t itsState = 0x4B1B0;
};

// The area under the upper half of a circle of radius r from the centre line up to x.
double CircleArea(double x, double r) {
    double ratio = std::clamp(x / r, -1.0, 1.0);
    return x * std::sqrt(std::max(r * r - x * x, 0.0)) / 2 + (r * r / 2) * std::asin(ratio);
}

// The exact inset of row m (1-based, upper half) of a circle of diameter d: the first column
// whose pixel the circle covers by half or more.
int ExactInset(int d, int m) {
    double r = d * 0.5;
    double dy = r - m;
    double e = std::sqrt(r * r - dy * dy);
    int h = static_cast<int>(std::floor(r - e));
    if (dy < 0) // the middle row of an odd diameter
        return h;
    double x0 = -e;
    while (h < d / 2) {
        double x1 = h + 1 - r;
        if (CircleArea(x1, r) - CircleArea(x0, r) - dy >= 0.5)
            break;
        x0 = x1;
        ++h;
    }
    return h;
}

void InitStaticCircleLookup() {
    XTrace("begin InitCircleLookup");
    for (vlarray_dyn<signed char>& table : sCircleDeltaOffsetMemory)
        table.SetSize(kTableSize);
    sCircleWidthMemory.SetSize(kTableSize);
    signed char* exact = sCircleDeltaOffsetMemory[0].GetData();
    for (int d = 2; d <= kCircleDiameters; ++d) {
        int offset = CircleTableOffset(d);
        int half = (d + 1) / 2;
        for (int m = 1; m <= half; ++m)
            exact[offset + m - 1] = static_cast<signed char>(ExactInset(d, m));
        for (int m = half + 1; m <= d; ++m)
            exact[offset + m - 1] = exact[offset + d - m];
    }
    JitterSource jitter;
    for (int d = 1; d <= kCircleDiameters; ++d) {
        int offset = CircleTableOffset(d);
        for (int row = 0; row < d; ++row) {
            int inset = exact[offset + row];
            sCircleWidthMemory[offset + row] = static_cast<unsigned char>(d - 2 * inset);
            for (int level = 1; level < kFuzzLevels; ++level) {
                int k = std::min(level, (d + 1) / 2 - 1);
                sCircleDeltaOffsetMemory[level][offset + row] =
                    static_cast<signed char>(inset + jitter.Next() % (k + 1) - k / 2);
            }
        }
    }
    sStaticCirclesInited = true;
    XTrace("end InitCircleLookup");
}

// The port's tables hold offsets for its current row bytes (a port re-made without circle
// lookup keeps stale ones, a port made without has none).
bool PortTablesFit(XDrawPort& port) {
    vlarray_dyn<short>& table = port.GetCircleTable(0);
    // Diameter 2 steps straight down a row.
    return table.GetSize() == kTableSize && table[CircleTableOffset(2) + 1] == port.GetRowBytes();
}

unsigned char Translate(int index) {
    return XDrawPort::ColorIndexTranslate(index);
}

// Squares too big for the tables shrink about their centre; the side is the width.
void FitTables(XTRect<int>& rect, int fuzz) {
    if (int64_t(rect.right) - rect.left + fuzz - 1 < kLargestSquare)
        return;
    int side = kLargestSquare - fuzz;
    rect.left = static_cast<int>((int64_t(rect.left) + rect.right) / 2 - side / 2);
    rect.right = rect.left + side;
    rect.top = static_cast<int>((int64_t(rect.top) + rect.bottom) / 2 - side / 2);
    rect.bottom = rect.top + side;
}

// ---- the texture window ------------------------------------------------------------------

// Where a circle reads its texture: the window's corner, in texture memory rows and columns.
struct TextureWindow {
    const unsigned char* bits = nullptr;
    int rowBytes = 0;
    int width = 0;
    int x = 0;
    int y = 0;
    unsigned char offset = 0;

    // Copies count texels of walk row j from square column column on, each raised by the
    // offset; columns off the texture (a fuzzy row's jitter) repeat its edge texel.
    void Copy(unsigned char* to, int j, int column, int count) const {
        const unsigned char* row = bits + static_cast<ptrdiff_t>(y + j) * rowBytes;
        int first = x + column;
        if (first >= 0 && first + count <= width) {
            for (int i = 0; i < count; ++i)
                to[i] = static_cast<unsigned char>(row[first + i] + offset);
            return;
        }
        for (int i = 0; i < count; ++i)
            to[i] = static_cast<unsigned char>(row[std::clamp(first + i, 0, width - 1)] + offset);
    }
};

// Moves a window position back onto the texture by whole tile distances.
int64_t WrapToTexture(int64_t position, int size, int textureSize, int tile) {
    if (tile > 0) {
        if (position < 0)
            position += (-position + tile - 1) / tile * tile;
        if (position + size > textureSize)
            position -= (position + size - textureSize + tile - 1) / tile * tile;
    }
    // A tile distance larger than the room left would wrap past the near edge.
    return std::clamp<int64_t>(position, 0, textureSize - size);
}

// Locks the texture and places the window for a circle of diameter n and fuzz f; false
// (the texture closed again) when the texture is smaller than the window.
bool OpenTexture(XTexture& texture, unsigned char offset, int n, int fuzz, int* scroll,
                 TextureWindow& window) {
    unsigned char* bits = texture.GetBits();
    XTRect<int> bounds = texture.GetBounds();
    int size = n + fuzz;
    if (!bits || bounds.Width() < size || bounds.Height() < size) {
        XTrace("Circle too big for texture %s", texture.GetName());
        texture.CloseBits();
        return false;
    }
    window.bits = bits;
    window.rowBytes = texture.GetRowBytes();
    window.width = bounds.Width();
    window.offset = offset;
    int centreX = (bounds.Width() - size) / 2;
    int centreY = (bounds.Height() - size) / 2;
    window.x = centreX;
    window.y = centreY;
    if (scroll && (scroll[0] || scroll[1])) {
        int64_t x = centreX + int64_t(scroll[0]) * size / 128;
        int64_t y = centreY + int64_t(scroll[1]) * size / 128;
        int64_t wrappedX = WrapToTexture(x, size, bounds.Width(), texture.GetXTileDist());
        int64_t wrappedY = WrapToTexture(y, size, bounds.Height(), texture.GetYTileDist());
        // The scroll follows the wrap, so that it keeps moving smoothly from there.
        if (wrappedX != x)
            scroll[0] = static_cast<int>((wrappedX - centreX) * 128 / size);
        if (wrappedY != y)
            scroll[1] = static_cast<int>((wrappedY - centreY) * 128 / size);
        window.x = static_cast<int>(wrappedX);
        window.y = static_cast<int>(wrappedY);
    }
    return true;
}

// ---- drawing -----------------------------------------------------------------------------

// One circle placed on a port: its square in buffer columns and rows, its tables and its
// memory walk.
struct Placement {
    XDrawPort* port = nullptr;
    unsigned char* bits = nullptr;
    int rowBytes = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    bool topDown = false;
    int n = 0; // diameter
    int fuzz = 0;
    int offset = 0; // of diameter n in the tables
    int left = 0;   // buffer column of the square's left edge
    int top = 0;    // buffer row of the square's top edge

    Placement(XDrawPort& drawPort, const XTRect<int>& square, int fuzzLevel)
        : port(&drawPort), bits(drawPort.GetBits()), rowBytes(drawPort.GetRowBytes()),
          bufferWidth(drawPort.GetBounds().Width()), bufferHeight(drawPort.GetBounds().Height()),
          topDown(XDrawPort::IsTopDown()), n(square.Width() - 1), fuzz(fuzzLevel),
          offset(CircleTableOffset(n)),
          left(square.left + drawPort.GetOrigin().x - drawPort.GetBounds().left),
          top(square.top + drawPort.GetOrigin().y - drawPort.GetBounds().top) {}

    // Walk row j (memory order) is this buffer row.
    int BufferRow(int j) const { return topDown ? top + j : top + n - 1 - j; }
    int WalkRow(int bufferRow) const { return topDown ? bufferRow - top : top + n - 1 - bufferRow; }
    // Columns of the port, relative to the square's left edge.
    int PortLow() const { return -left; }
    int PortHigh() const { return bufferWidth - left; }

    // Walks the rows in memory order with the port's offset table of the fuzz level:
    // visit(j, the buffer row's first pixel, inset, width) for rows inside the port.
    template <class Visit>
    void Walk(Visit&& visit) const {
        const vlarray_dyn<short>& table = port->GetCircleTable(fuzz);
        const unsigned char* widths = sCircleWidthMemory.GetData();
        int firstRow = BufferRow(0);
        int memoryRow = topDown ? firstRow : bufferHeight - 1 - firstRow;
        ptrdiff_t start = static_cast<ptrdiff_t>(memoryRow) * rowBytes + left;
        ptrdiff_t position = start;
        for (int j = 0; j < n; ++j) {
            position += table[offset + j];
            int row = BufferRow(j);
            if (row < 0 || row >= bufferHeight)
                continue;
            ptrdiff_t rowLeft = start + static_cast<ptrdiff_t>(j) * rowBytes;
            visit(j, bits + (rowLeft - left), static_cast<int>(position - rowLeft),
                  widths[offset + j]);
        }
    }

    void Changed() const {
        XTRect<int> bounds = port->GetBounds();
        int jitter = kFuzzLevels / 2;
        port->PixelsChanged(XTRect<int>(bounds.left + left - jitter, bounds.top + top,
                                        bounds.left + left + n + jitter, bounds.top + top + n));
    }
};

// What a run of pixels is filled with.
struct Ink {
    int index = 0;
    bool textured = false;
};

struct Run {
    int from = 0; // square columns, to exclusive
    int to = 0;
    Ink ink;
};

// The runs of one row of a disc of the plain, edged or ring outline types.
class RowPlanner {
public:
    RowPlanner(int outlineType, int n, int fuzz, Ink body, Ink edge)
        : itsType(outlineType), itsN(n), itsFuzz(fuzz), itsBody(body), itsEdge(edge) {
        bool ring = outlineType != kOutlinePlain && outlineType != kOutlineLeftEdge &&
                    outlineType != kOutlineRightEdge && outlineType != kOutlineHighlight &&
                    outlineType != kOutlinePartial;
        if (ring) {
            // Anything from half the diameter up fills the disc; anything below 1 is the
            // thinnest ring.
            itsThickness = static_cast<int>(std::clamp<int64_t>(int64_t(outlineType) - 1, 0, n));
            itsType = kRing;
            if (itsThickness > 0 && 2 * itsThickness < n)
                itsInnerOffset = CircleTableOffset(n - 2 * itsThickness);
        }
    }

    // Fills runs for walk row j; returns their count.
    int Plan(int j, int inset, int width, Run runs[3]) const {
        int end = inset + width;
        switch (itsType) {
        case kOutlineLeftEdge:
            runs[0] = {inset, inset + 1, itsEdge};
            runs[1] = {inset + 1, end, itsBody};
            return 2;
        case kOutlineRightEdge:
            runs[0] = {inset, end - 1, itsBody};
            runs[1] = {end - 1, end, itsEdge};
            return 2;
        case kRing:
            return PlanRing(j, inset, width, runs);
        default:
            runs[0] = {inset, end, itsBody};
            return 1;
        }
    }

private:
    static constexpr int kRing = INT_MIN;

    int PlanRing(int j, int inset, int width, Run runs[3]) const {
        int t = itsThickness;
        int end = inset + width;
        if (2 * t >= itsN || (t > 0 && (j < t || j >= itsN - t)) || (t <= 0 && width <= 2)) {
            runs[0] = {inset, end, itsEdge};
            return 1;
        }
        if (t <= 0) {
            runs[0] = {inset, inset + 1, itsEdge};
            runs[1] = {inset + 1, end - 1, itsBody};
            runs[2] = {end - 1, end, itsEdge};
            return 3;
        }
        int i = itsInnerOffset + j - t;
        int innerInset = sCircleDeltaOffsetMemory[itsFuzz][i];
        int innerWidth = sCircleWidthMemory[i];
        int outline = std::max(std::min(innerInset + t - inset, width - innerWidth), 1);
        innerWidth = std::min(innerWidth, width - outline);
        runs[0] = {inset, inset + outline, itsEdge};
        runs[1] = {inset + outline, inset + outline + innerWidth, itsBody};
        runs[2] = {inset + outline + innerWidth, end, itsEdge};
        return 3;
    }

    int itsType;
    int itsN;
    int itsFuzz;
    Ink itsBody;
    Ink itsEdge;
    int itsThickness = 0;
    int itsInnerOffset = 0;
};

// Writes runs of walk row j, cut to the square columns low..high, into the buffer row
// whose square starts at column left.
void WriteRuns(unsigned char* row, int left, int j, const Run* runs, int count, int low, int high,
               const TextureWindow* texture) {
    for (int r = 0; r < count; ++r) {
        int from = std::max(runs[r].from, low);
        int to = std::min(runs[r].to, high);
        if (from >= to)
            continue;
        if (runs[r].ink.textured && texture)
            texture->Copy(row + (left + from), j, from, to - from);
        else
            std::memset(row + (left + from), runs[r].ink.index, static_cast<size_t>(to - from));
    }
}

// The main colour or the texture, and the second colour, of a block.
void BlockInks(const CircleRenderBlock& block, bool textured, Ink& body, Ink& edge) {
    body = Ink{Translate(block.colour), textured};
    edge = Ink{Translate(block.secondColour), false};
}

void DrawRings(const Placement& at, const CircleRenderBlock& block, const TextureWindow* texture) {
    Ink body, edge;
    BlockInks(block, texture != nullptr, body, edge);
    RowPlanner planner(block.outlineType, at.n, at.fuzz, body, edge);
    int low = at.PortLow();
    int high = at.PortHigh();
    at.Walk([&](int j, unsigned char* row, int inset, int width) {
        Run runs[3];
        int count = planner.Plan(j, inset, width, runs);
        WriteRuns(row, at.left, j, runs, count, low, high, texture);
    });
}

void DrawPlain(const Placement& at, int index) {
    int low = at.PortLow();
    int high = at.PortHigh();
    at.Walk([&](int, unsigned char* row, int inset, int width) {
        int from = std::max(inset, low);
        int to = std::min(inset + width, high);
        if (from < to)
            std::memset(row + (at.left + from), index, static_cast<size_t>(to - from));
    });
}

// An angle in 256ths of a turn brought into -128..127.
int NormalizeLidAngle(int64_t angle) {
    return static_cast<int>(((angle + 128) % 256 + 256) % 256 - 128);
}

// The part of the disc within c pixels of its edge on the side the lid angle names.
vlbool DrawPartial(const Placement& at, const CircleRenderBlock& block) {
    if (block.lidHeight < 2)
        return false;
    int c = block.lidHeight - 1;
    int n = at.n;
    int angle = NormalizeLidAngle(at.topDown ? block.lidAngle : 128 - int64_t(block.lidAngle));
    int index = Translate(block.colour);
    int low = at.PortLow();
    int high = at.PortHigh();
    auto fill = [&](unsigned char* row, int from, int to) {
        from = std::max(from, low);
        to = std::min(to, high);
        if (from < to)
            std::memset(row + (at.left + from), index, static_cast<size_t>(to - from));
    };
    if (std::abs(angle) <= 2 || c >= n) {
        int rows = std::min(c, n);
        at.Walk([&](int j, unsigned char* row, int inset, int width) {
            if (j < rows)
                fill(row, inset, inset + width);
        });
        return true;
    }
    if (std::abs(angle) >= 126) {
        at.Walk([&](int j, unsigned char* row, int inset, int width) {
            if (j >= n - c)
                fill(row, inset, inset + width);
        });
        return true;
    }
    // The lid's edge is the line through the point w from the centre towards the drawn
    // side, square to that direction; it crosses each row once.
    double theta = NormalizeLidAngle(angle + 64) * TWO_PI / 256;
    double v = n / 2.0;
    double w = v - c;
    double step = -std::tan(theta);
    double first = v + (std::sin(theta) * w - v) * step - std::cos(theta) * w;
    bool rightSide = angle >= 1;
    at.Walk([&](int j, unsigned char* row, int inset, int width) {
        double exact = first + step * j;
        int crossing = static_cast<int>(
            std::clamp<double>(RoundHalfAway(std::clamp(exact, -1e6, 1e6)), inset, inset + width));
        if (rightSide)
            fill(row, crossing, inset + width);
        else
            fill(row, inset, crossing);
    });
    return true;
}

// A black disc with a stack of ever smaller, ever lighter discs towards its upper left.
void DrawHighlight(XDrawPort& port, const XTRect<int>& square, int fuzz) {
    DrawPlain(Placement(port, square, fuzz), Translate(244));
    XTRect<int> r = square;
    auto step = [&r](int move, int shrink) {
        r.left += move - shrink;
        r.right += move + shrink;
        r.top += move - shrink;
        r.bottom += move + shrink;
    };
    step((r.left - r.right) / 10, (r.left - r.right) / 5);
    for (int index : {27, 20, 19, 17, 14, 12, 10}) {
        step((r.left - r.right) / 12, (r.left - r.right) / 6);
        if (r.Height() > 1)
            DrawPlain(Placement(port, r, fuzz), Translate(index));
    }
}

// A clipped circle may hang off the port, but not so far that its buffer coordinates could
// overflow.
bool SquareNearby(XDrawPort& port, const XTRect<int>& square) {
    constexpr int64_t kReach = 1 << 24;
    XTPoint<int> origin = port.GetOrigin();
    return std::llabs(int64_t(square.left) + origin.x) < kReach &&
           std::llabs(int64_t(square.top) + origin.y) < kReach;
}

// This circle drawn only where it lies inside the clip circle (inside that circle's
// outline, when it has one).
vlbool DrawClipped(const Placement& at, const CircleRenderBlock& block,
                   const TextureWindow* texture) {
    CircleRenderBlock clip = *block.clipCircle;
    clip.fuzz = std::clamp(clip.fuzz, 0, kFuzzLevels - 1);
    if (int64_t(clip.rect.right) - clip.rect.left <= 1)
        return false;
    FitTables(clip.rect, clip.fuzz);
    XTRect<int> clipSquare(clip.rect.left, clip.rect.top, clip.rect.right,
                           clip.rect.top + clip.rect.Width());
    if (!SquareNearby(*at.port, clipSquare))
        return false;
    Placement within(*at.port, clipSquare, clip.fuzz);
    int u = clip.outlineType >= 2 ? clip.outlineType - 1 : 0;
    int firstRow = std::max({at.top, within.top + u, 0});
    int lastRow = std::min({at.top + at.n, within.top + within.n - u, at.bufferHeight});
    int clipLeft = within.left + u;
    int clipRight = within.left + within.n - u;
    if (firstRow >= lastRow || clipLeft >= clipRight || at.left >= clipRight ||
        at.left + at.n <= clipLeft)
        return false;

    Ink body, edge;
    BlockInks(block, texture != nullptr, body, edge);
    int type = texture ? kOutlinePlain : block.outlineType;
    if (type == kOutlineHighlight || type == kOutlinePartial)
        type = kOutlinePlain;
    RowPlanner planner(type, at.n, at.fuzz, body, edge);
    const signed char* clipInsets = sCircleDeltaOffsetMemory[within.fuzz].GetData();
    at.Walk([&](int j, unsigned char* row, int inset, int width) {
        int bufferRow = at.BufferRow(j);
        if (bufferRow < firstRow || bufferRow >= lastRow)
            return;
        int i = within.offset + within.WalkRow(bufferRow);
        int spanLeft = within.left + clipInsets[i] + u - at.left;
        int spanRight = within.left + clipInsets[i] + sCircleWidthMemory[i] - u - at.left;
        Run runs[3];
        int count = planner.Plan(j, inset, width, runs);
        WriteRuns(row, at.left, j, runs, count, std::max(spanLeft, at.PortLow()),
                  std::min(spanRight, at.PortHigh()), texture);
    });
    return true;
}

bool SquareInside(XDrawPort& port, const XTRect<int>& square) {
    XTRect<int> bounds = port.GetBounds();
    XTPoint<int> origin = port.GetOrigin();
    return int64_t(square.left) + origin.x >= bounds.left &&
           int64_t(square.top) + origin.y >= bounds.top &&
           int64_t(square.right) + origin.x <= bounds.right &&
           int64_t(square.bottom) + origin.y <= bounds.bottom;
}

// Closes the texture whatever way drawing ends.
struct TextureCloser {
    XTexture* texture = nullptr;
    ~TextureCloser() {
        if (texture)
            texture->CloseBits();
    }
};

} // namespace

const signed char* GetCircleInsets(int fuzz) {
    if (!sStaticCirclesInited)
        InitStaticCircleLookup();
    return sCircleDeltaOffsetMemory[std::clamp(fuzz, 0, kFuzzLevels - 1)].GetData();
}

const unsigned char* GetCircleWidths() {
    if (!sStaticCirclesInited)
        InitStaticCircleLookup();
    return sCircleWidthMemory.GetData();
}

void InitCircleLookup(XDrawPort& port) {
    if (!sStaticCirclesInited)
        InitStaticCircleLookup();
    int rowBytes = port.GetRowBytes();
    if (rowBytes > SHRT_MAX - 2 * kCircleDiameters) {
        XTrace("#### a port %d bytes wide is too wide for circle tables", rowBytes);
        for (int level = 0; level < kFuzzLevels; ++level)
            port.GetCircleTable(level).SetSize(0);
        return;
    }
    for (int level = 0; level < kFuzzLevels; ++level) {
        vlarray_dyn<short>& table = port.GetCircleTable(level);
        table.SetSize(kTableSize);
        const signed char* insets = sCircleDeltaOffsetMemory[level].GetData();
        for (int d = 1; d <= kCircleDiameters; ++d) {
            int offset = CircleTableOffset(d);
            table[offset] = insets[offset];
            for (int j = 1; j < d; ++j)
                table[offset + j] =
                    static_cast<short>(rowBytes + insets[offset + j] - insets[offset + j - 1]);
        }
    }
}

vlbool XFillCircleEx(XDrawPort& port, CircleRenderBlock& block) {
    XTRect<int>& rect = block.rect;
    if (int64_t(rect.right) - rect.left <= 1)
        return false;
    block.fuzz = std::clamp(block.fuzz, 0, kFuzzLevels - 1);
    FitTables(rect, block.fuzz);
    // The circle fills the square of the rectangle's width, whatever its height says.
    XTRect<int> square(rect.left, rect.top, rect.right, rect.top + rect.Width());
    if (block.clipCircle ? !SquareNearby(port, square) : !SquareInside(port, square))
        return false;
    switch (block.mode) {
    case kSystemRender:
        port.XFillSystemCircle(square, Translate(block.colour), Translate(block.secondColour));
        return true;
    case kSystemOutlineRender:
        port.XFillSystemCircle(square, -1, Translate(block.colour));
        return true;
    case kSoftwareRender:
        break;
    default:
        return false;
    }
    if (!PortTablesFit(port))
        InitCircleLookup(port);
    if (!PortTablesFit(port) || !port.GetBits())
        return false;

    Placement at(port, square, block.fuzz);
    vlbool drawn = true;
    if (block.outlineType == kOutlineHighlight && !block.clipCircle) {
        DrawHighlight(port, square, block.fuzz);
    } else if (block.outlineType == kOutlinePartial && !block.clipCircle) {
        drawn = DrawPartial(at, block);
    } else {
        TextureWindow window;
        TextureCloser closer;
        if (block.texture && OpenTexture(*block.texture, block.textureOffset, at.n, at.fuzz,
                                         block.textureScroll, window))
            closer.texture = block.texture;
        const TextureWindow* texture = closer.texture ? &window : nullptr;
        if (block.clipCircle)
            drawn = DrawClipped(at, block, texture);
        else
            DrawRings(at, block, texture);
    }
    port.CloseBits();
    if (drawn)
        at.Changed();
    return drawn;
}
