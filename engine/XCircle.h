#pragma once
// The circle rasteriser: every sphere of a creature is a filled circle drawn straight into
// a draw port's 8-bit pixels, one table step and one run of bytes per row. The render
// blocks carry what one sphere, line or whisker needs; the line and whisker blocks are in
// XLines.h.
//
// Circles of diameter 1 to 129 are precomputed: for each diameter d its d rows lie at
// offset d(d - 1)/2 of every table (8385 entries in all). Table 0 of the insets is the
// exact circle, tables 1 to 7 the same with a fixed jitter for the fuzz levels.

#include "engine/XDrawPort.h"
#include "engine/XStruct.h"

class XTexture;

enum RenderMode : int {
    kSoftwareRender = 0,      // the rasteriser of this file
    kSystemRender = 1,        // the system shape, filled and outlined
    kSystemOutlineRender = 2, // the system shape, outline only
};

// Outline types of a circle; any other value k draws a ring k - 1 pixels thick.
enum CircleOutline : int {
    kOutlinePlain = -1,
    kOutlineLeftEdge = 0,
    kOutlineRightEdge = -2,
    kOutlineHighlight = -3,
    kOutlinePartial = -4,
};

struct RenderBlock {
    explicit RenderBlock(RenderMode renderMode) : mode(renderMode) {}

    RenderMode mode;
    int colour = 244;
    int secondColour = 244; // edge or outline
    int fuzz = 0;           // 0..7 when drawn
    XTexture* texture = nullptr;
    unsigned char textureOffset = 0; // added to every texel
};

struct CircleRenderBlock : RenderBlock {
    explicit CircleRenderBlock(RenderMode renderMode) : RenderBlock(renderMode) {}

    int outlineType = kOutlinePlain;
    XTRect<int> rect;                        // the square holding the circle; diameter = width - 1
    int* textureScroll = nullptr;            // x and y in 1/128ths of the drawn size, or null
    int lidAngle = 0;                        // partial disc: the side drawn, 256ths of a turn
    int lidHeight = 0;                       // partial disc: one more than the depth drawn
    CircleRenderBlock* clipCircle = nullptr; // draw only inside this circle
};

inline constexpr int kCircleDiameters = 129;
inline constexpr int kFuzzLevels = 8;

// Where the rows of a circle of diameter d start in every circle table.
constexpr int CircleTableOffset(int diameter) {
    return diameter * (diameter - 1) / 2;
}

// The shared tables, built on first use: the insets of fuzz level 0..7 and the exact
// widths.
const signed char* GetCircleInsets(int fuzz);
const unsigned char* GetCircleWidths();

// Sizes and fills the port's eight row-offset tables for its row bytes (XInitPort calls it
// for ports made with circle lookup). A port too wide for 16-bit offsets keeps none.
void InitCircleLookup(XDrawPort& port);

// Draws the circle the block describes; true when something was drawn. The fuzz is
// clamped into the block and a square too big for the tables is shrunk about its centre.
vlbool XFillCircleEx(XDrawPort& port, CircleRenderBlock& block);
