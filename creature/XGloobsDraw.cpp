// The output side of the sphere model: the depth order and shading of the projected spheres,
// the spheres themselves with their lines, spots, eyes and whiskers, the hit tests that
// follow the same order, the thumbnail picture of a pose and the tail entry points of the
// scripts.

#include "creature/XGloobs.h"

#include "creature/XTailSimul.h"
#include "engine/CShlGlobals.h"
#include "engine/XCircle.h"
#include "engine/XDrawPort.h"
#include "engine/XLines.h"
#include "engine/XMath.h"
#include "engine/XMemory.h"
#include "engine/XSprite.h"
#include "engine/XTrace.h"
#include "engine/Xtexture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
using namespace CordixLimits;

// Neighbours in the draw list trade places when the later one is deeper by more than this, so
// spheres at nearly equal depth keep last frame's order instead of flickering. A depth of 10
// followed by 14 stays put; 10 followed by 15 swaps.
constexpr int kZOrderTolerance = 4;
constexpr int kShadeRefresh = 10; // depth change that earns a sphere a new shade
constexpr int kMaxShade = 6;
constexpr int kLidOutline = 244;
// How a sprite layered around the head or behind the model is drawn: before, then after.
constexpr EStackDraw kStackDrawBefore = static_cast<EStackDraw>(1);
constexpr EStackDraw kStackDrawAfter = static_cast<EStackDraw>(2);

// With no globals set up yet this answers false, so drawing falls back to full detail.
bool FastRender() {
    return g_ShlGlobals && g_ShlGlobals->fastRender;
}

bool VeryFastRender() {
    return g_ShlGlobals && g_ShlGlobals->veryFastRender;
}

// atan2 in 256ths of a turn, rounded; 0 when both arguments are 0.
int Atan256(double y, double x) {
    if (y == 0 && x == 0)
        return 0;
    // Results run from -128 to 128. For y = 1 and x = 1 the angle is an eighth of a turn, which
    // gives 32.
    return RoundHalfAway(std::atan2(y, x) * 256.0 / TWO_PI);
}

// The products are formed in double because the squares of large int coordinates could overflow.
int Length2D(int x, int y) {
    return RoundHalfAway(std::sqrt(double(x) * x + double(y) * y));
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Rounds up to a multiple of 4 after lifting negatives to 0: 5 gives 8, 8 stays 8 and -3 gives 0.
int RoundUpTo4(int value) {
    return (std::max(value, 0) + 3) & ~3;
}

// Spots and irises are drawn clipped to their sphere; the clipped drawing reads the
// sphere's square, which is only sure to be inside the port when the sphere was drawn.
bool SquareInPort(XDrawPort& port, const XTRect<int>& rect) {
    const XTRect<int> bounds = port.GetBounds();
    const XTPoint<int> origin = port.GetOrigin();
    // The square is as wide as the rectangle and hangs from its top, so the last test uses the
    // width and not rect.bottom. The sums are 64-bit so that extreme coordinates cannot wrap round
    // and pass.
    const int64_t side = int64_t(rect.right) - rect.left;
    return int64_t(rect.left) + origin.x >= bounds.left &&
           int64_t(rect.top) + origin.y >= bounds.top &&
           int64_t(rect.right) + origin.x <= bounds.right &&
           int64_t(rect.top) + side + origin.y <= bounds.bottom;
}

// On failure a debug build stops at the assert, while a build without asserts returns false and
// the caller leaves out the clipped drawing.
bool ClipCircleDrawn(XDrawPort& port, const CircleRenderBlock& block, int ball, const char* what) {
    if (SquareInPort(port, block.rect))
        return true;
    XTrace("#### %s of sphere %d skipped: the sphere is not wholly inside the port", what, ball);
    assert(!"a clip circle must lie inside the port");
    return false;
}

} // namespace

// ---- depth order and shading ---------------------------------------------------------------

int XGloobs::DrawnBallCount() const {
    // Added spheres are numbered after the set's own and count only once a set supplies some. The
    // cap keeps loops within the arrays of kMaxBalls entries.
    if (itsNumGloobs <= 0)
        return 0;
    return std::min(itsNumGloobs + itsNumAddedToProject, kMaxBalls);
}

// ZOrder and the drawing loops read just the first n entries, so the numbers below n have to be
// gathered there. Entries are swapped, not overwritten, which keeps the list a permutation. With n
// = 3 and a list starting 0, 5, 1, 2, the 5 trades places with the 2, giving 0, 2, 1, 5. The back
// index can move forward only, since a swapped-out number is n or more.
void XGloobs::ArrangeZOrderList() {
    const int n = DrawnBallCount();
    int back = n;
    for (int i = 0; i < n; ++i) {
        if (itsZOrderList[i] < n)
            continue;
        while (back < kMaxBalls && itsZOrderList[back] >= n)
            ++back;
        if (back == kMaxBalls)
            return; // the list holds every number once, so this never happens
        std::swap(itsZOrderList[i], itsZOrderList[back]);
    }
}

// Shading must not leave the colour's own group, or a sphere would take on another hue. If the
// base were 10 and the group size 10, colour 47 with shade 5 would reach 52 and be held at 49.
// Colours outside the grouped range come back unshaded.
int XGloobs::GenerateZDepthColor(int color, int shade) {
    const int base = XDrawPort::theirBaseColorOffset;
    const int size = XDrawPort::theirColorGroupSize;
    if (size <= 0 || color < base || color >= base + size * XDrawPort::theirNumColorGroups)
        return color;
    const int low = base + (color - base) / size * size;
    return std::clamp(color + shade, low, low + size - 1);
}

// Sorts the persistent list from far (large z) to near, refreshes the depth shades, then corrects
// the order of a few named spheres. These corrections must follow the sort, which would otherwise
// undo them. The list carries over between calls, so the result depends on the previous order as
// well as on the depths.
void XGloobs::ZOrder(const BallFrameEx& frame, int tolerance) {
    Cordix* model = Model();
    if (!model)
        return;
    const CordixLook& look = model->Look();
    const int n = DrawnBallCount();
    auto exists = [n](int ball) { return ball >= 0 && ball < n; };
    auto z = [&frame](int ball) { return int(frame.records[ball].z); };
    int* list = itsZOrderList;

    // Only neighbours are compared, because closeness within a tolerance is not transitive and
    // would break std::sort. With tolerance 4, depths 10, 13, 16 stay in that order although the
    // ends differ by 6. The tolerance must not be negative, or equal depths would swap forever.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < n; ++i)
            if (z(list[i]) - z(list[i - 1]) > tolerance) {
                std::swap(list[i], list[i - 1]);
                swapped = true;
            }
    }

    const int key1 = look.keyBalls[1];
    const int key10 = look.keyBalls[10];
    // This extent divides the shade below, so a flat model with an extent of 0 keeps its old
    // shades.
    const int extent = frame.bounds[5] - frame.bounds[2];
    if (exists(key1) && exists(key10) && extent != 0) {
        const int centre = (z(key1) + z(key10)) / 2;
        // With a slope of 0 the factor is 2.2. For an extent of 100, a sphere 30 behind the centre
        // gets 30 * 6 * 2.2 / 100 = 3.96, rounded to 4; one 60 behind would get 8 and is held at
        // 6.
        const double factor = look.values.zShadeSlope * 0.02 + 2.2;
        for (int ball = 0; ball < n; ++ball) {
            if (!IsPresent(ball))
                continue;
            const int d = z(ball) - centre;
            // The comparison is with the depth at which the shade was last set, not with the last
            // frame's depth. Small movements leave the colour steady, yet a slow drift still adds
            // up and earns a new shade.
            if (std::abs(d - itsLastDepthDiff[ball]) <= kShadeRefresh)
                continue;
            itsDepthShade[ball] =
                std::clamp(RoundHalfAway(d * 6 * factor / extent), -kMaxShade, kMaxShade);
            itsLastDepthDiff[ball] = d;
        }
    }

    auto position = [&](int ball) { return int(std::find(list, list + n, ball) - list); };
    const int head = look.keyBalls[0];
    const int key3 = look.keyBalls[3];
    const int key4 = look.keyBalls[4];
    const int key5 = look.keyBalls[5];
    const int key6 = look.keyBalls[6];
    // An eye in front of the head is drawn after it.
    if (exists(head) && exists(look.eyes[0]) && exists(look.eyes[1]) && exists(key3) &&
        exists(key6))
        for (int eye : {look.eyes[1], look.eyes[0]}) {
            // The tolerance can leave an eye at depth 18 ahead of a head at 20 in the list, and
            // the head would then be painted over it. Swapping cures that. Positions are looked up
            // again for the second eye because the first swap may have moved the head.
            const int h = position(head), e = position(eye);
            if (z(eye) < z(head) && h > e)
                std::swap(list[h], list[e]);
        }
    // The mouth's spheres keep one order among themselves whatever their depths.
    if (look.values.skeletonType >= 0 && look.tongueAndKey6Flag && look.tongueAndRootFlag &&
        exists(key3) && exists(key4) && exists(key5) && exists(key6)) {
        const int named[4] = {key3, key6, key4, key5};
        for (int pass = 1; pass <= 3; ++pass)
            for (int pair = 0; pair < pass; ++pair) {
                const int first = position(named[pair]), second = position(named[pair + 1]);
                if (second < first)
                    std::swap(list[first], list[second]);
            }
    }
}

// ---- drawing -------------------------------------------------------------------------------

void XGloobs::DisplayGloobsFrame(XDrawPort& port, const XTRect<int>& rect, BallState& pose) {
    // Paints the model back to front: project the pose, save the background if clipping is on,
    // sort, then walk the list drawing spheres with their spots, eyes, whiskers, lines and stacked
    // sprites. The order left in the list is what HitTest reads later.
    Cordix* model = Model();
    if (!model || itsCache.empty())
        return;
    const CordixLook& look = model->Look();
    const CordixGrowth& growth = model->Growth();
    CircleRenderBlock block(static_cast<RenderMode>(look.values.circleRenderMode));

    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    // Maps projected coordinates to the port so that the frame's minimum corner lands on the
    // rectangle's corner. With rect.left = 100 and bounds[0] = -30 the origin is 130, and a point
    // at x = -30 appears at 100.
    const XTPoint<int> origin(rect.left - frame.bounds[0], rect.top - frame.bounds[1]);
    std::unique_ptr<XDrawPort> saved;
    // The background has to be copied before anything is drawn, the sprite behind the model
    // included, because Clip later puts it back. The shifted origin lets the same rectangle
    // address both ports.
    if (pose.clipFlag && rect.Width() > 0 && rect.Height() > 0) {
        saved = std::make_unique<XDrawPort>();
        saved->XInitPort(XTRect<int>(0, 0, rect.Width(), rect.Height()), 8, false, true, false);
        saved->SetOrigin(-rect.left, -rect.top);
        port.XCopyBits(saved.get(), rect, rect);
    }

    // A line can be listed under both of its end spheres; this flag keeps it from being drawn
    // twice in one frame.
    bool lineDrawn[kMaxBalls] = {};
    const bool linesBefore = look.values.drawCordixBeforeGloobs != 0;
    const int n = DrawnBallCount();
    // DrawAllLines consults these flags only when lines follow the spheres, so the other mode does
    // not need them cleared.
    if (!linesBefore)
        std::fill(itsDrawnThisFrame, itsDrawnThisFrame + n, false);
    // A request for an exact order lasts for one drawing: it sorts with tolerance 0, and the flag
    // is then dropped so that later frames regain the steadying tolerance.
    ZOrder(frame, itsZOrderExactNext ? 0 : kZOrderTolerance);
    itsZOrderExactNext = false;

    XSprite* behind = pose.stacked[BallState::kBehindStackSlot];
    XSprite* aroundHead = pose.stacked[BallState::kHeadStackSlot];
    if (behind)
        behind->DrawStacked(&port, kStackDrawBefore);
    int headsSeen = 0;
    bool clipped = false;
    for (int position = 0; position < n; ++position) {
        const int s = itsZOrderList[position];
        // Head spheres are counted before the presence and omission tests. If skipped ones did not
        // count, the total might not reach bodyPartCounts and the second half of the sprite around
        // the head would be missing.
        if (look.bodyParts[kHeadList][s]) {
            ++headsSeen;
            if (aroundHead && headsSeen == 1)
                aroundHead->DrawStacked(&port, kStackDrawBefore);
            if (aroundHead && headsSeen == look.bodyPartCounts[kHeadList])
                aroundHead->DrawStacked(&port, kStackDrawAfter);
        }
        if (!IsPresent(s))
            continue;
        const bool eye = s == look.eyes[0] || s == look.eyes[1];
        if (s == look.irises[0] || s == look.irises[1])
            continue; // drawn with its eye
        // An omitted sphere still carries its stacked sprite. It is not marked as drawn, and
        // DoDrawLine refuses lines that end on it.
        if (look.omitted[s]) {
            if (pose.stacked[s])
                pose.stacked[s]->DrawStacked(&port, kStackDrawNormal);
            continue;
        }
        const int r = frame.radius[s];
        if (r <= 0)
            continue;
        // Everything painted so far lies behind the clip depth and is cut to the clip rectangle
        // just before the first nearer sphere is drawn; that one and those after it may overlap
        // the edge. With depthBase 0 and clipDepth 20, a sphere at 30 is cut and one at 15
        // triggers the cut.
        if (saved && !clipped && pose.depthBase + pose.clipDepth > frame.records[s].z) {
            Clip(pose, rect, *saved, port);
            clipped = true;
        }
        const XTPoint<int> centre(origin.x + frame.records[s].x, origin.y + frame.records[s].y);
        block.rect = XTRect<int>(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
        const bool hasLines = look.ballLines[s].count > 0;
        if (linesBefore && hasLines)
            DrawAllLines(port, pose, frame, lineDrawn, s, origin);
        // Enlargement changes the drawn rectangle but not r, so DrawEyeball still limits the
        // iris's travel by the normal radius.
        if (eye && pose.eyeEnlargement != 0) {
            const int e = pose.eyeEnlargement;
            block.rect = XTRect<int>(block.rect.left - e, block.rect.top - e, block.rect.right + e,
                                     block.rect.bottom + e);
        }
        block.outlineType = look.outlineType[s];
        // Eyes keep their plain colour whatever their depth; other spheres are shaded within their
        // colour group.
        block.colour =
            eye ? look.ballColor[s] : GenerateZDepthColor(look.ballColor[s], itsDepthShade[s]);
        block.secondColour = look.outlineColor[s];
        block.fuzz = pose.extraFuzz + growth.pettingFuzz[s] + growth.fuzz[s];
        SetBallTextureInfo(block, pose, frame, s);
        // The texture is removed after SetBallTextureInfo has run, so the turn tracking of a
        // rotating texture stays current even while textures are not shown.
        if (FastRender()) {
            block.texture = nullptr;
            block.textureOffset = 0;
            block.textureScroll = nullptr;
        }
        // Spots and irises are clipped to this circle, so they follow only when it was filled, and
        // they come after it so as to lie on top.
        if (XFillCircleEx(port, block)) {
            if (!model->GetTextureInfo(s).spots.empty())
                DrawPaintGloobs(port, s, block, pose, frame);
            if (eye)
                DrawEyeball(port, frame, pose, s, block, r, centre);
            if (look.ballWhiskers[s].count > 0)
                DrawAllWhiskers(port, pose, frame, s, origin);
        }
        // This is set even when the fill drew nothing, so a line waiting for this sphere is still
        // handled.
        itsDrawnThisFrame[s] = true;
        if (pose.stacked[s])
            pose.stacked[s]->DrawStacked(&port, kStackDrawNormal);
        if (!linesBefore && hasLines)
            DrawAllLines(port, pose, frame, lineDrawn, s, origin);
    }
    if (behind)
        behind->DrawStacked(&port, kStackDrawAfter);
    // No sphere came nearer than the clip depth, so the whole model is cut here.
    if (saved && !clipped)
        Clip(pose, rect, *saved, port);
}

// Restores the saved background around the clip rectangle in four bands: full-width strips above
// and below, and side strips between them, so no area is copied twice. For a rectangle 0, 0, 100,
// 100 and a clip of 20, 10, 80, 90, the left band is 0, 10, 20, 90. Empty bands are skipped.
void XGloobs::Clip(const BallState& pose, const XTRect<int>& rect, XDrawPort& saved,
                   XDrawPort& port) {
    const XTRect<int> bands[4] = {
        XTRect<int>(rect.left, rect.top, rect.right, pose.clipTop),
        XTRect<int>(rect.left, pose.clipBottom, rect.right, rect.bottom),
        XTRect<int>(rect.left, pose.clipTop, pose.clipLeft, pose.clipBottom),
        XTRect<int>(pose.clipRight, pose.clipTop, rect.right, pose.clipBottom),
    };
    for (const XTRect<int>& band : bands)
        if (band.Width() > 0 && band.Height() > 0)
            saved.XCopyBits(&port, band, band);
}

// Sets the block's texture and, for a rotating one, the scroll offsets. The scroll pointer stays
// null on the early returns, and DrawPaintGloobs relies on that to tell whether this frame's turn
// steps are fresh.
void XGloobs::SetBallTextureInfo(CircleRenderBlock& block, const BallState& pose,
                                 const BallFrameEx& frame, int ball) {
    block.textureScroll = nullptr;
    if (!XTexture::SetTextureOffsetAndRemap(block, GetBallTexture(ball), GetBallSingleColor(ball)))
        return;
    if (!Model()->GetTextureInfo(ball).rotate)
        return;
    // The texture follows the sphere's turn since the last frame, seen from the front.
    TextureFrame& t = itsTextureFrames[ball];
    const XIntRotation now = RotateBallPoint(pose, ball, frame.records[ball]);
    int turn[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Multiplying the transposed old axes by the new ones gives the turn between the two
            // frames. Dividing by 256 brings the product of two values scaled by 256 back to one
            // such scale. If the sphere has not turned, the off-diagonal terms are about 0 and so
            // are the steps.
            int sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += t.axes.m[k][i] * now.m[k][j];
            turn[i][j] = sum / 256;
        }
    t.stepA = Atan256(turn[2][0], turn[2][2]);
    t.stepB = Atan256(turn[2][1], turn[2][2]);
    // Offsets accumulate from frame to frame, while the steps are kept separately so that the
    // sphere's spots can advance their own offsets by the same turn.
    t.offset[0] += t.stepA;
    t.offset[1] += t.stepB;
    t.axes = now;
    // The block borrows the member array, so the offsets must stay in place until the circle is
    // filled.
    block.textureScroll = t.offset;
}

// Works out a spot's square on its sphere, shared by drawing and hit testing so that both agree on
// where it is. It refreshes the spot's geometry for the current sphere size. When it returns false
// the spot is not to be shown and the output rectangle is left untouched.
bool XGloobs::PlaceSpot(PaintSpot& spot, const XTRect<int>& ballRect, const BallState& pose,
                        const BallFrameEx& frame, int ball, XTRect<int>& out) const {
    spot.ComputeGeometry(ballRect.right - ballRect.left - 1);
    XTVector3<int> offset(spot.offset[0], spot.offset[1], spot.offset[2]);
    RotateBallPoint(offset, pose, ball, frame.records[ball]);
    const int half = spot.halfDiameter;
    int diameter = spot.spotDiameter;
    if (spot.frontOnly) {
        // Negative z faces the viewer, so a front-only spot disappears once it reaches the rim.
        // Testing the half-diameter here also protects the division below.
        if (offset.z >= 0 || half <= 0)
            return false;
        // The spot shrinks as it nears the rim. With a half-diameter of 20, a depth of -10 and a
        // diameter of 8, it becomes 10 * 8 / 20 = 4.
        diameter = std::min(half, -offset.z) * diameter / half;
        if (diameter <= 1)
            return false;
    }
    int dx = offset.x, dy = offset.y;
    if (offset.z > 0) {
        // A spot on the far side peeks out round the edge.
        if (dx == 0 && dy == 0)
            return false;
        // The centre slides outwards the further the spot turns away. With a half-diameter of 20
        // and an offset of 12, 0, 16, the scale is 36 / 12 = 3 and dx becomes 36. Clipping to the
        // sphere then leaves just the part of a large spot that reaches back over the edge. A spot
        // directly behind has no direction to slide in, hence the test for 0 above.
        const double scale = (half + offset.z) / std::sqrt(double(dx) * dx + double(dy) * dy);
        dx = RoundHalfAway(dx * scale);
        dy = RoundHalfAway(dy * scale);
    }
    const int side = diameter + 1;
    const int left = ballRect.left + (ballRect.Width() - side) / 2 + dx;
    const int top = ballRect.top + (ballRect.Width() - side) / 2 + dy;
    out = XTRect<int>(left, top, left + side, top + side);
    return true;
}

void XGloobs::DrawPaintGloobs(XDrawPort& port, int ball, CircleRenderBlock& ballBlock,
                              const BallState& pose, const BallFrameEx& frame) {
    // A sphere of radius r has a width of 2r - 1 here, so spots start at radius 3 when there is no
    // enlargement.
    if (ballBlock.rect.right - ballBlock.rect.left - 1 < 4)
        return;
    if (!ClipCircleDrawn(port, ballBlock, ball, "spots"))
        return;
    Cordix* model = Model();
    std::vector<PaintSpot>& spots = model->GetTextureInfo(ball).spots;
    const TextureFrame& turn = itsTextureFrames[ball];
    // Going backwards paints the first spot in the vector last, so it ends up on top where spots
    // overlap.
    for (int i = static_cast<int>(spots.size()) - 1; i >= 0; --i) {
        PaintSpot& spot = spots[static_cast<size_t>(i)];
        CircleRenderBlock block(ballBlock.mode);
        if (!PlaceSpot(spot, ballBlock.rect, pose, frame, ball, block.rect))
            continue;
        // The spot's own colour gives way to the current colour of its group when the group number
        // is in range and has one set.
        int colour = spot.color;
        if (spot.colorGroup >= 0 && spot.colorGroup < kColorGroups &&
            GetGroupColorIndex(spot.colorGroup) >= 0)
            colour = GetGroupColorIndex(spot.colorGroup);
        // Using the sphere's shade makes spots darken or lighten along with the surface under
        // them.
        spot.drawColor = GenerateZDepthColor(colour, itsDepthShade[ball]);
        block.colour = spot.drawColor;
        block.secondColour = spot.outlineColor;
        block.fuzz = spot.fuzz;
        block.outlineType = spot.outline;
        block.clipCircle = &ballBlock;
        // The spot's texture is the one its texture value names by sphere number.
        const int source = spot.textureIndex;
        const TextureLookup* entry = source >= 0 ? model->GetTextureLookup(source) : nullptr;
        const bool textured = entry && entry->texture;
        XTexture* texture = textured ? GetBallTexture(source) : nullptr;
        const int singleColor = textured ? GetBallSingleColor(source) : 1;
        // The turn steps are current only if the sphere's own scroll was set this frame. Without
        // that test, old steps would be added again and the texture would creep on a still sphere.
        if (XTexture::SetTextureOffsetAndRemap(block, texture, singleColor) &&
            ballBlock.textureScroll) {
            spot.textureScroll[0] += turn.stepA;
            spot.textureScroll[1] += turn.stepB;
            block.textureScroll = spot.textureScroll;
        }
        if (FastRender())
            block.texture = nullptr;
        XFillCircleEx(port, block);
    }
}

// Draws the lines attached to one sphere. In the mode that draws lines first, a line goes in with
// the first of its ends to be reached, so both spheres cover it; in the other mode it waits for
// the second end and lies over both.
void XGloobs::DrawAllLines(XDrawPort& port, const BallState& pose, const BallFrameEx& frame,
                           bool* lineDrawn, int ball, const XTPoint<int>& origin) {
    const CordixLook& look = Model()->Look();
    const bool before = look.values.drawCordixBeforeGloobs != 0;
    const auto& list = look.ballLines[ball];
    for (int i = std::min(list.count, kMaxLinesPerBall) - 1; i >= 0; --i) {
        const int line = list.items[i];
        if (line >= std::min(look.lineCount, kMaxBalls) || lineDrawn[line])
            continue;
        const CordixLine& l = look.lines[line];
        auto drawn = [this](int end) {
            return end >= 0 && end < kMaxBalls && itsDrawnThisFrame[end];
        };
        // Drawn after spheres, a line waits for the later of its two ends.
        if (!before && !(drawn(l.start) && drawn(l.end)))
            continue;
        DoDrawLine(port, pose, frame, line, origin);
        // The line is marked even if DoDrawLine declined it, so its other end does not try again.
        lineDrawn[line] = true;
    }
}

void XGloobs::DoDrawLine(XDrawPort& port, const BallState& pose, const BallFrameEx& frame, int line,
                         const XTPoint<int>& origin) {
    const CordixLook& look = Model()->Look();
    const CordixLine& l = look.lines[line];
    LineRenderBlock block(static_cast<RenderMode>(look.values.lineRenderMode));
    const int n = DrawnBallCount();
    auto usable = [&](int end) {
        return end >= 0 && end < n && IsPresent(end) && !look.omitted[end] && frame.radius[end] > 0;
    };
    const int a = l.start, b = l.end;
    if (!usable(a) || !usable(b))
        return;
    const XPointRot3_16& ra = frame.records[a];
    const XPointRot3_16& rb = frame.records[b];
    // Ends that project to the same point give the line no direction.
    if (ra.x == rb.x && ra.y == rb.y)
        return;
    block.start = XTPoint<int>(origin.x + ra.x - 1, origin.y + ra.y - 1);
    block.end = XTPoint<int>(origin.x + rb.x - 1, origin.y + rb.y - 1);
    // A line is measured against the diameter of the sphere at that end, capped at 127. Radius 10
    // gives 19, so a thickness of 50 percent yields 9; radius 100 would give 199 and is held at
    // 127.
    const int w1 = std::min(2 * frame.radius[a] - 1, 127);
    const int w2 = std::min(2 * frame.radius[b] - 1, 127);
    // Thickness percentages come from model texts; a wild one must not overflow.
    const int startWidth = ClampToInt(int64_t(l.startThickness) * w1 / 100);
    const int endWidth = ClampToInt(int64_t(l.endThickness) * w2 / 100);
    // A line that is thin at both ends is dropped, but one that tapers keeps its thin end at a
    // width of 1.
    if (startWidth <= 1 && endWidth <= 1)
        return;
    block.startWidth = std::max(startWidth, 1);
    block.endWidth = std::max(endWidth, 1);
    block.secondColour = l.leftColor;
    block.thirdColour = l.rightColor;
    block.edgeLines = l.spare;
    const int shade = (itsDepthShade[a] + itsDepthShade[b]) / 2;
    // The line's own colour is used only if it is not negative and neither end was recoloured.
    // Otherwise colour and texture come together from one sphere: the start for a colour of -1,
    // the end in the other cases.
    if (l.color < 0 || GetBallColorChanged(a) || GetBallColorChanged(b)) {
        // A recoloured end must not keep the line in its old colour.
        const int from = l.color == -1 ? a : b;
        block.colour = GenerateZDepthColor(look.ballColor[from], shade);
        XTexture::SetTextureOffsetAndRemap(block, GetBallTexture(from), GetBallSingleColor(from));
    } else {
        block.colour = GenerateZDepthColor(l.color, shade);
    }
    block.fuzz = pose.extraFuzz + l.fuzz;
    if (FastRender()) {
        block.texture = nullptr;
        block.textureOffset = 0;
    }
    // In the fastest mode no line reaches the port, though the caller still counts it as handled.
    if (VeryFastRender())
        return;
    XDrawLine(port, block);
}

void XGloobs::DrawAllWhiskers(XDrawPort& port, const BallState& pose, const BallFrameEx& frame,
                              int ball, const XTPoint<int>& origin) {
    const CordixLook& look = Model()->Look();
    const auto& list = look.ballWhiskers[ball];
    const int n = DrawnBallCount();
    for (int i = std::min(list.count, kMaxWhiskersPerBall) - 1; i >= 0; --i) {
        const int w = list.items[i];
        if (w >= kMaxWhiskers)
            continue;
        const Whisker& whisker = look.whiskers[w];
        // The far end needs a valid number but need not be present or drawn, since just its
        // projected position is used.
        if (whisker.end < 0 || whisker.end >= n)
            continue;
        WhiskerRenderBlock block;
        block.frameCounter = pose.frameCounter;
        block.start =
            XTPoint<int>(origin.x + frame.records[ball].x, origin.y + frame.records[ball].y);
        block.end = XTPoint<int>(origin.x + frame.records[whisker.end].x,
                                 origin.y + frame.records[whisker.end].y);
        block.colour = whisker.color;
        XDrawWhiskerLine(port, block);
    }
}

// ---- eyes ------------------------------------------------------------------------------

XTVector3<int> XGloobs::CalcEyeDir(const XTVector3<int>& v, const BallState& pose,
                                   const BallFrameEx& frame) const {
    const CordixLook& look = Model()->Look();
    const int n = DrawnBallCount();
    // A missing eye borrows the other's number, so the average below becomes that single eye's
    // direction. With neither eye the vector is returned unturned.
    int left = look.eyes[1], right = look.eyes[0];
    if (left < 0 || left >= n)
        left = right;
    if (right < 0 || right >= n)
        right = left;
    if (left < 0 || left >= n)
        return v;
    XTVector3<int> a = v, b = v;
    RotateBallPoint(a, pose, left, frame.records[left]);
    RotateBallPoint(b, pose, right, frame.records[right]);
    // Averaging gives both lids one common direction. The result may be shorter than the input
    // where the eyes diverge, which does no harm because DrawEyeball takes only angles from it.
    return XTVector3<int>((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// Draws the iris and then the lid over an eye that is already filled. The gaze offset is settled
// first, then the lid's angle and height, and finally the iris is moved clear of the lid before
// either is painted.
void XGloobs::DrawEyeball(XDrawPort& port, const BallFrameEx& frame, const BallState& pose, int eye,
                          CircleRenderBlock& eyeBlock, int radius, const XTPoint<int>& centre) {
    if (!ClipCircleDrawn(port, eyeBlock, eye, "iris"))
        return;
    const CordixLook& look = Model()->Look();
    const CordixGrowth& growth = Model()->Growth();
    const bool leftEye = eye == look.eyes[1];
    const int iris = leftEye ? look.irises[1] : look.irises[0];
    const bool hasIris = iris >= 0 && iris < DrawnBallCount() && IsPresent(iris);
    int lid = std::clamp(leftEye ? pose.leftEyelidHeight : pose.rightEyelidHeight, 0, 100);
    const int a = radius;

    int dx = 0, dy = 0;
    if (hasIris) {
        // The recorded gaze is the iris's distance from the eye in the projection. Mode 1 adds the
        // target to it, and mode 2 looks straight ahead.
        dx = frame.records[iris].x - frame.records[eye].x;
        dy = frame.records[iris].y - frame.records[eye].y;
    }
    if (pose.eyeTargetMode == 1) {
        dx += pose.eyeTargetX;
        dy += pose.eyeTargetY;
    } else if (pose.eyeTargetMode == 2) {
        dx = dy = 0;
    }
    if (dx != 0 || dy != 0) {
        // Keeps the iris centre within the eye without changing its direction. With a radius of
        // 10, an offset of 12, 16 has length 20 and becomes 6, 8.
        const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (length > a) {
            dx = static_cast<int>(dx * a / length);
            dy = static_cast<int>(dy * a / length);
        }
    }
    CircleRenderBlock irisBlock(static_cast<RenderMode>(look.values.circleRenderMode));
    const int irisRadius = hasIris ? frame.radius[iris] : 0;
    if (hasIris) {
        irisBlock.colour = look.ballColor[iris];
        irisBlock.secondColour = look.outlineColor[iris];
        irisBlock.outlineType = look.outlineType[iris];
        irisBlock.fuzz = growth.fuzz[iris];
    }
    irisBlock.clipCircle = &eyeBlock;
    // The offsets are captured by reference, so the call after the lid calculation uses the
    // pushed-out position.
    auto drawIris = [&] {
        if (!hasIris)
            return;
        irisBlock.rect = XTRect<int>(centre.x + dx - irisRadius, centre.y + dy - irisRadius,
                                     centre.x + dx + irisRadius, centre.y + dy + irisRadius);
        XFillCircleEx(port, irisBlock);
    };
    if (lid == 0) {
        drawIris();
        return;
    }

    // Which way the lid closes follows the eyes' turn: from their up axis while they face
    // the viewer, from their side axis as they look up or down.
    const XTVector3<int> u = CalcEyeDir(XTVector3<int>(0, 256, 0), pose, frame);
    const XTVector3<int> v = CalcEyeDir(XTVector3<int>(256, 0, 0), pose, frame);
    // The length is not negative, so the angle stays within a quarter turn either way and pitch
    // runs from -256 to 256, a range that then serves directly as a blending weight.
    const int pitch = 4 * Atan256(u.z, Length2D(u.x, u.y));
    const int d = std::abs(pitch);
    int angle;
    // Near level the up axis decides, near vertical the side axis, and between them the two are
    // mixed by pitch. With d = 128, an up-axis angle of -10 and a side-axis angle of 14 give (1280
    // + 1792) / 256 = 12.
    if (d <= 64)
        angle = -Atan256(u.x, u.y);
    else if (d < 192)
        angle = (Atan256(u.x, u.y) * (d - 256) + Atan256(v.y, v.x) * d) / 256;
    else
        angle = Atan256(v.y, v.x);

    // The right eye's tilt is negated so that equal tilts mirror each other across the face.
    const int q = leftEye ? pose.leftEyelidTilt : -pose.rightEyelidTilt;
    // Tilt fades as the lid closes: at lid 40 a tilt of 20 counts as 12, and at lid 100 it has no
    // effect.
    const int t = (100 - lid) * q / 100;
    if (std::abs(t) > 9) {
        angle += t;
    } else {
        // A small tilt is corrected for how far the side axis points in depth. With t = 6 and c =
        // 9 the result is 6 * 36 / 27 - 3 = 5.
        const int c = Atan256(v.z, Length2D(v.x, v.y));
        const int t2 = t * ((t > 0 ? c : -c) + 27) / 27 - c / 3;
        angle += t2;
        if (t2 > 0)
            lid = RoundHalfAway(
                lid * (1 + std::abs(3 * t2) * double(100 - lid) * (100 - lid) * 0.0000015625));
    }
    // Pitch moves the lid by a share of what is still open: lid 43 with pitch 64 gains 14 and
    // becomes 57. The lower limit of 1 keeps a lid that had begun to close from vanishing.
    lid = std::clamp(lid + (100 - lid) * pitch / 256, 1, 100);
    angle = NormalizeAngleFunc(angle);
    const int h = (eyeBlock.rect.bottom - eyeBlock.rect.top) * lid / 100;

    // An iris under the lid is pushed out below its edge.
    const double radians = angle * TWO_PI / 256;
    const double s = std::sin(radians), c = -std::cos(radians);
    // A negative k means the iris centre lies under the lid, and the step moves it exactly to the
    // edge. At angle 0 with a radius of 10, a lid height of 8 and dy = -5, k is -3 and dy becomes
    // -2.
    const double k = -(dx * s + dy * c + h - a);
    if (k < 0) {
        dx += RoundHalfAway(s * k);
        dy += RoundHalfAway(c * k);
    }
    // The iris must be painted before the lid, which then covers the part above its edge.
    drawIris();

    CircleRenderBlock lidBlock(static_cast<RenderMode>(look.values.circleRenderMode));
    lidBlock.rect = eyeBlock.rect;
    lidBlock.colour = look.eyelidColor;
    lidBlock.secondColour = kLidOutline;
    lidBlock.outlineType = kOutlinePartial;
    lidBlock.lidAngle = angle;
    lidBlock.lidHeight = h;
    XFillCircleEx(port, lidBlock);
}

// ---- hit tests and queries -------------------------------------------------------------

int XGloobs::HitTest(const XTRect<int>& rect, BallState& pose, const XTPoint<int>& point, int w,
                     int h) {
    Cordix* model = Model();
    if (!model || itsCache.empty())
        return -1;
    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    // Walks from the nearest sphere back and returns the first match. It uses the order left by
    // the last sort and does not sort again, so the answer fits the picture last drawn.
    for (int position = DrawnBallCount() - 1; position >= 0; --position) {
        const int s = itsZOrderList[position];
        if (!IsPresent(s) || model->Look().omitted[s])
            continue;
        const int cx = rect.left - frame.bounds[0] + frame.records[s].x;
        const int cy = rect.top - frame.bounds[1] + frame.records[s].y;
        // The target is a box, not a circle, widened by half the given size. A radius of 10 with w
        // = 4 accepts points less than 12 from the centre.
        const int halfWidth = frame.radius[s] + w / 2;
        const int halfHeight = frame.radius[s] + h / 2;
        if (cx - halfWidth < point.x && point.x < cx + halfWidth && cy - halfHeight < point.y &&
            point.y < cy + halfHeight)
            return s;
    }
    return -1;
}

int XGloobs::HitColorGroupTest(const XTRect<int>& rect, BallState& pose, const XTPoint<int>& point,
                               int w, int h) {
    const int s = HitTest(rect, pose, point, w, h);
    if (s < 0)
        return -1;
    Cordix* model = Model();
    std::vector<PaintSpot>& spots = model->GetTextureInfo(s).spots;
    // Spots are tested before the sphere because they may belong to a different colour group.
    // Their full squares count here, including corners and parts outside the sphere's circle.
    if (!spots.empty()) {
        const BallFrameEx& frame = GetCartesianCoordinates(pose);
        const int cx = rect.left - frame.bounds[0] + frame.records[s].x;
        const int cy = rect.top - frame.bounds[1] + frame.records[s].y;
        const int r = frame.radius[s];
        const XTRect<int> ballRect(cx - r, cy - r, cx + r, cy + r);
        for (int i = static_cast<int>(spots.size()) - 1; i >= 0; --i) {
            XTRect<int> spotRect;
            if (PlaceSpot(spots[static_cast<size_t>(i)], ballRect, pose, frame, s, spotRect) &&
                spotRect.left <= point.x && point.x <= spotRect.right && spotRect.top <= point.y &&
                point.y <= spotRect.bottom)
                return spots[static_cast<size_t>(i)].colorGroup;
        }
    }
    return model->Look().colorGroup[s];
}

// Finds the first sphere in drawing order that is nearer than the given depth, or the last in the
// list if none is. With depthBase 0 and depth 12, depths 30, 14 and 9 give the sphere at 9. The
// sort here changes the stored order that HitTest reads.
int XGloobs::GetZDepthBall(BallState& pose, int depth) {
    const int n = DrawnBallCount();
    if (!Model() || itsCache.empty() || n == 0)
        return 0;
    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    ZOrder(frame, kZOrderTolerance);
    for (int position = 0; position < n; ++position)
        if (frame.records[itsZOrderList[position]].z < depth + pose.depthBase)
            return itsZOrderList[position];
    return itsZOrderList[n - 1];
}

void XGloobs::GetHeadRectBounds(const XTRect<int>& rect, XTRect<int>& out, BallState& pose) {
    // Cleared first, so a missing model or a model without visible head spheres gives an empty
    // rectangle.
    out = XTRect<int>();
    Cordix* model = Model();
    if (!model || itsCache.empty())
        return;
    const CordixLook& look = model->Look();
    const BallFrameEx& frame = GetCartesianCoordinates(pose);
    for (int position = 0; position < DrawnBallCount(); ++position) {
        const int s = itsZOrderList[position];
        const int r = frame.radius[s];
        if (!IsPresent(s) || look.omitted[s] || r <= 0 || !look.bodyParts[kHeadList][s])
            continue;
        const int cx = rect.left - frame.bounds[0] + frame.records[s].x;
        const int cy = rect.top - frame.bounds[1] + frame.records[s].y;
        out = stagerect::Union(out, XTRect<int>(cx - r, cy - r, cx + r, cy + r));
    }
}

// ---- pictures --------------------------------------------------------------------------

XMemory* XGloobs::Snapshot(const BallState& pose, const XTRect<int>* drawRect,
                           const XTRect<int>* pictureRect, int background, XSprite* behind,
                           XSprite* inFront) {
    // Projection and drawing take a pose they may change, so they work on a copy and the caller's
    // pose is untouched.
    BallState copy = pose;
    XTRect<int> draw, picture;
    if (!drawRect) {
        // This projection is made for the bounds it leaves in the copy, which set the size of the
        // picture next.
        if (Model() && !itsCache.empty())
            GetCartesianCoordinates(copy);
        draw = XTRect<int>(0, 0, std::max(copy.bounds.right - copy.bounds.left, 0),
                           std::max(copy.bounds.bottom - copy.bounds.top, 0));
        picture = draw;
        picture.right = picture.left + RoundUpTo4(picture.Width());
    } else if (pictureRect) {
        draw = *drawRect;
        picture = *pictureRect;
        picture.right = picture.left + RoundUpTo4(picture.Width());
    } else {
        draw = picture = XTRect<int>(0, 0, drawRect->Width(), drawRect->Height());
    }
    // A rectangle given upside down becomes an empty picture instead of one with negative height.
    picture.bottom = std::max(picture.bottom, picture.top);

    // The margin leaves room for fuzz and sprites hanging over the picture's edge.
    auto port = std::make_unique<XDrawPort>();
    port->XInitPort(XTRect<int>(0, 0, picture.Width() + 32, picture.Height() + 32), 8, true, true,
                    false);
    // Shifts the port so that the picture's corner falls at 0, 0, letting drawing use the caller's
    // coordinates.
    port->SetOrigin(-picture.left, -picture.top);
    port->XFillRect(picture, background);
    if (behind)
        behind->Draw(picture, behind->GetDrawRect(), port.get(), kStackDrawNormal);
    DisplayGloobsFrame(*port, draw, copy);
    if (inFront)
        inFront->Draw(picture, inFront->GetDrawRect(), port.get(), kStackDrawNormal);
    return port->MakePictureFromBuffer(picture);
}

void XGloobs::_PrepareSnapshot(const BallState&, const XTRect<int>*, const XTRect<int>*, int,
                               XSprite*, XSprite*, XTRect<int>&) {}

// ---- tail ------------------------------------------------------------------------------

void XGloobs::TailSetNeutral(BallState& pose, int neutral) {
    Cordix* model = Model();
    XTailCordix* tail = model ? model->GetTail() : nullptr;
    // Without a tail or with a negative neutral the simulation is dropped; an existing one is
    // otherwise given the new neutral and not rebuilt.
    if (!tail || neutral < 0) {
        pose.tailSimul.reset();
        return;
    }
    if (pose.tailSimul)
        pose.tailSimul->SetNeutral(*tail, neutral);
    else
        pose.tailSimul.reset(new XTailSimul(*tail, neutral));
}

void XGloobs::TailSetRestoreNeutral(BallState& pose, int32_t frame) {
    if (!pose.tailSimul)
        return;
    Cordix* model = Model();
    XTailCordix* tail = model ? model->GetTail() : nullptr;
    if (!tail || itsCache.empty()) {
        pose.tailSimul.reset();
        return;
    }
    // The copy is projected without the simulation, so its tail spheres sit where the recorded
    // frame puts them and not where the simulation has moved them.
    BallState recorded = pose;
    recorded.tailSimul.reset();
    recorded.frame = frame;
    const BallFrameEx& projected = GetCartesianCoordinates(recorded);
    // Each axis adds its own scale to the master scale, so the simulation receives the combined
    // value.
    const XTVector3<long, long> scale(recorded.masterScale + recorded.scaleX,
                                      recorded.masterScale + recorded.scaleY,
                                      recorded.masterScale + recorded.scaleZ);
    pose.tailSimul->SetRestoreNeutral(*tail, recorded, scale, projected.records);
}

void XGloobs::TailSetWag(BallState& pose, int wag) {
    Cordix* model = Model();
    XTailCordix* tail = model ? model->GetTail() : nullptr;
    // A wag has no effect until TailSetNeutral has created a simulation.
    if (tail && pose.tailSimul)
        pose.tailSimul->SetWag(*tail, wag);
}
