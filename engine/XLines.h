#pragma once
// Lines, polygons and whiskers: the limbs, necks and tails joining a creature's spheres are
// thick, optionally textured and fuzzy four-corner polygons filled a row at a time from a
// span table; whiskers are thin twitching lines; one toy's string is a dotted curve.

#include "engine/XCircle.h"
#include "engine/XStruct.h"

struct LineRenderBlock : RenderBlock {
    explicit LineRenderBlock(RenderMode renderMode) : RenderBlock(renderMode) {}

    // The second colour is the left edge's; a negative edge colour means the main colour.
    XTPoint<int> start;
    XTPoint<int> end;
    int startWidth = 1; // pixels across at each end
    int endWidth = 1;
    int thirdColour = 244; // the right edge's
    int edgeLines = 0;     // non-zero: the long sides as continuous one-pixel lines
};

struct WhiskerRenderBlock {
    int frameCounter = 0; // the whisker twitches on every sixth frame
    XTPoint<int> start;
    XTPoint<int> end;
    int colour = 244;
};

// The pixels of one polygon row, both ends included.
struct VertexInfo {
    int left;
    int right;
};

// A four-corner polygon and the shared span table it is rasterised through.
class Vertex4List {
public:
    Vertex4List(const XTPoint<int>& a, const XTPoint<int>& b, const XTPoint<int>& c,
                const XTPoint<int>& d, int fuzz);

    XTPoint<int>& operator[](int i) { return itsCorners[i]; }
    const XTPoint<int>* GetList() const { return itsCorners; }
    int GetN() const { return 4; }
    int GetW() const { return itsWidth; }
    int GetH() const { return itsHeight; }
    XTPoint<int> GetOrigin() const { return itsOrigin; }
    // The span table of the last polygon rasterised, one row per pixel row.
    static const VertexInfo* GetTableBase() { return s_vinfo.GetData(); }
    static int GetCurHeight() { return s_curheight; }

    // Measures the polygon (room for the fuzz's row shifts included) and makes its corners
    // relative to its origin.
    void CalcBoundsAndNormalize();
    // Fills the span table from the normalised corners, shifting each row by its fuzz
    // jitter.
    void CalcOffsetTable();

private:
    static void GrowTables(int height);

    XTPoint<int> itsCorners[4];
    XTPoint<int> itsOrigin;
    int itsWidth = 0;
    int itsHeight = 0;
    int itsFuzz = 0;

    static vlarray_dyn<VertexInfo> s_vinfo;
    static int s_curheight;
    static vlarray<vlarray_dyn<int>, kFuzzLevels> s_fuzzTables;
};

// A thick line as a polygon; ends outside the port are pulled onto its edge.
void XDrawLine(XDrawPort& port, const LineRenderBlock& block);
// A one-pixel line, drawn only when both ends lie in the port.
void XDrawWhiskerLine(XDrawPort& port, const WhiskerRenderBlock& block);
// A dotted quarter ellipse from second (where it runs level) down to first (where it runs
// upright); nothing unless first lies below second.
void XDrawCurveHack(XDrawPort& port, const XTPoint<int>& first, const XTPoint<int>& second,
                    int colour);
