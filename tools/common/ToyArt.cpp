/*
 * Generates toy filmstrips from code: a header of frame records and a file of 8-bit pixels.
 * FramesOf picks the builder for a kind, which returns an ordered list of frames, each with a
 * group name, a size and a painter not yet run. WriteFilmstrip turns the list into records, lays
 * out the pixels, runs each painter on a port of its frame's size and writes both files. Order
 * matters, because group boundaries are found by comparing neighbouring names. Painters draw to
 * the width and height they are handed, so one can serve frames of several sizes.
 */
#include "tools/common/ToyArt.h"

#include "engine/XDrawPort.h"
#include "engine/XflmFormat.h"
#include "platform/PathMapper.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace toyart {
namespace {

constexpr int kOutline = 244;
constexpr int kShine = 245;
// First shades of the palette's ramps used here.
constexpr int kCream = 10;
// The painters add 0 to 8 to these ramp starts: red 80 with 3 added is entry 83. An offset of 10
// or more would land in another ramp.
constexpr int kTan = 40;
constexpr int kRed = 80;
constexpr int kDarkBrown = 90;
constexpr int kGold = 100;
constexpr int kBeige = 120;
constexpr int kBlue = 140;
constexpr int kBrown = 50;
constexpr int kGreen = 150;
constexpr int kPink = 70;

// A picture of w x h drawn into a fresh port that starts transparent.
using Painter = std::function<void(XDrawPort& port, int w, int h)>;

// One picture of a strip, still unpainted. WriteFilmstrip uses width and height both for the
// record's bounds and for the call to paint, so the two agree even when a builder alters a size
// after adding the frame.
struct Frame {
    std::string group;
    int width;
    int height;
    Painter paint;
};

// Frames of one group share its name; the first starts the group and the last ends it.
void AddGroup(std::vector<Frame>& frames, const std::string& group, int count, int width,
              int height, const std::function<Painter(int step)>& painter) {
    // The factory is called here, once a step, so its lambda may capture the builder's locals by
    // reference. The painters it returns run later, in WriteFilmstrip, and must hold their values
    // by copy.
    for (int i = 0; i < count; ++i)
        frames.push_back({group, width, height, painter(i)});
}

void Disc(XDrawPort& port, int left, int top, int right, int bottom, int fill, int outline) {
    port.XFillSystemCircle(XTRect<int>(left, top, right, bottom), fill, outline);
}

// ---- the kinds --------------------------------------------------------------------------------

// A red ball with a shine; the seam turns one way or the other as it rolls.
Painter BallPicture(double seamAngle, bool seam, int squashX = 0, int squashY = 0) {
    return [=](XDrawPort& port, int w, int h) {
        Disc(port, 0, 0, w, h, kRed + 3, kOutline);
        if (seam) {
            // The seam spot circles at half the size less 7, its own radius of 5 and a gap of 2,
            // so it stays inside the outline. On a 40 by 40 ball at angle 0 it is centred on (33,
            // 20).
            const int cx = w / 2 + static_cast<int>(std::cos(seamAngle) * (w / 2 - 7));
            const int cy = h / 2 + static_cast<int>(std::sin(seamAngle) * (h / 2 - 7));
            Disc(port, cx - 5, cy - 5, cx + 5, cy + 5, kRed + 8, kRed + 8);
        }
        // The squash values move the left and top edges alone, which shrinks the shine. In the 48
        // by 32 dropped frame, with 2 and 1, it covers x 14 to 24 and y 6 to 13 instead of
        // starting at (12, 5).
        Disc(port, w / 4 + squashX, h / 6 + squashY, w / 4 + w / 4, h / 6 + h / 4, kShine, kShine);
    };
}

std::vector<Frame> Ball() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 40, 40, BallPicture(0, true)});
    frames.push_back({"GrabbedA", 36, 44, BallPicture(-1.57, true)});
    frames.push_back({"DroppedA", 48, 32, BallPicture(0, true, 2, 1)});
    frames.push_back({"DroppedA", 44, 36, BallPicture(0, true, 1, 1)});
    // UsedA..UsedH: left and right, slow (four steps a turn) and fast (three).
    const char* groups[] = {"UsedA", "UsedB", "UsedC", "UsedD", "UsedE", "UsedF", "UsedG", "UsedH"};
    for (int g = 0; g < 8; ++g) {
        const bool fast = g % 2 == 1;
        // UsedA/B and UsedG/H travel left, the others right.
        const double turn = (g < 2 || g >= 6) ? -1 : 1;
        const int steps = fast ? 3 : 4;
        // i stops one short of a whole turn, so the loop joins without showing the same angle
        // twice. A slow roll to the right uses 0, 90, 180 and 270 degrees; y grows downwards,
        // which makes a positive turn clockwise on the screen.
        AddGroup(frames, groups[g], steps, 40, 40,
                 [&](int i) { return BallPicture(turn * 2 * 3.14159265 * i / steps, true); });
    }
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 32, 32, BallPicture(0.8, true)});
    return frames;
}

// A clump of fur a cat coughed up: a tangled brown lump ringed with wisps that turn as it
// rolls; it has the ball's groups, since it rolls and bounces as one.
Painter FurclumpPicture(double turn, int squashX = 0, int squashY = 0) {
    return [=](XDrawPort& port, int w, int h) {
        const int cx = w / 2;
        const int cy = h / 2;
        // The wisps are drawn first and the lump over them, which leaves their outer ends showing.
        // Each centre lies 5 in from the edge and reaches at most 4 further, so the ring stays
        // inside the frame.
        for (int i = 0; i < 7; ++i) {
            const double a = turn + i * 2 * 3.14159265 / 7;
            const int x = cx + static_cast<int>(std::cos(a) * (w / 2 - 5));
            const int y = cy + static_cast<int>(std::sin(a) * (h / 2 - 5));
            Disc(port, x - 4, y - 3, x + 4, y + 3, kTan + 5, kBrown + 7);
        }
        Disc(port, 5 + squashX, 5 + squashY, w - 5, h - 5, kTan + 4, kBrown + 7);
        Disc(port, cx - 6, cy - 3, cx + 2, cy + 3, kBrown + 4, kBrown + 4);
    };
}

std::vector<Frame> Furclump() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 28, 24, FurclumpPicture(0)});
    frames.push_back({"GrabbedA", 24, 30, FurclumpPicture(0.5)});
    frames.push_back({"DroppedA", 32, 20, FurclumpPicture(0, 1, 2)});
    const char* groups[] = {"UsedA", "UsedB", "UsedC", "UsedD", "UsedE", "UsedF", "UsedG", "UsedH"};
    for (int g = 0; g < 8; ++g) {
        const double turn = (g < 2 || g >= 6) ? -1 : 1;
        const int steps = g % 2 == 1 ? 3 : 4;
        AddGroup(frames, groups[g], steps, 28, 24,
                 [&](int i) { return FurclumpPicture(turn * 2 * 3.14159265 * i / steps); });
    }
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 24, 20, FurclumpPicture(0)});
    return frames;
}

// A grooming brush: a wooden back with a row of bristles under it.
Painter BrushPicture(int bristleShift) {
    return [=](XDrawPort& port, int w, int h) {
        port.XFillRect(XTRect<int>(2, 0, w - 2, h / 2), kDarkBrown + 2);
        port.XFrameRect(XTRect<int>(2, 0, w - 2, h / 2), kOutline);
        // The limit of w - 4 keeps the last bristle under the wooden back, which ends at w - 2. At
        // width 56 and a shift of -1 they start at 3, 7 and so on to 51, and the last ends at 53.
        for (int x = 4 + bristleShift; x < w - 4; x += 4)
            port.XFillRect(XTRect<int>(x, h / 2, x + 2, h), kTan + 1);
    };
}

std::vector<Frame> Brush() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 56, 24, BrushPicture(0)});
    frames.push_back({"GrabbedA", 56, 24, BrushPicture(1)});
    frames.push_back({"DroppedA", 56, 24, BrushPicture(0)});
    AddGroup(frames, "UsedA", 4, 56, 24, [](int i) { return BrushPicture(i % 2 == 0 ? -1 : 1); });
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 48, 20, BrushPicture(0)});
    return frames;
}

// A cream chew bone: two knobs at each end of a bar; chewing squeezes it.
Painter ChewPicture() {
    return [](XDrawPort& port, int w, int h) {
        const int knob = h / 2;
        port.XFillRect(XTRect<int>(knob / 2, h / 4, w - knob / 2, h - h / 4), kCream + 3);
        for (int x : {0, w - knob})
            for (int y : {0, h - knob})
                Disc(port, x, y, x + knob, y + knob, kCream + 3, kOutline);
        port.XLineTo(XTPoint<int>(w - knob / 2, h / 4), XTPoint<int>(knob / 2, h / 4), kOutline);
        port.XLineTo(XTPoint<int>(w - knob / 2, h - h / 4 - 1),
                     XTPoint<int>(knob / 2, h - h / 4 - 1), kOutline);
    };
}

std::vector<Frame> Chew() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 60, 24, ChewPicture()});
    frames.push_back({"GrabbedA", 56, 26, ChewPicture()});
    frames.push_back({"DroppedA", 62, 22, ChewPicture()});
    AddGroup(frames, "UsedA", 3, 60, 24, [](int) { return ChewPicture(); });
    // Picks the middle of the three chewing frames, index 4 of 6, which works only while they end
    // the list, so it must stay ahead of the shelf frames. The painter reads its size when it
    // runs, so changing the frame is enough to squeeze the bone from 60 by 24 to 54 by 28.
    frames[frames.size() - 2].width = 54;
    frames[frames.size() - 2].height = 28;
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 48, 20, ChewPicture()});
    return frames;
}

// A soft blue cushion with a stitched seam.
Painter PillowPicture() {
    return [](XDrawPort& port, int w, int h) {
        // The ends are two discs as wide as the pillow is high. At 96 by 40 they cover 0 to 40 and
        // 56 to 96, and the rectangle from 20 to 76 fills the gap. It also covers the inner halves
        // of their outlines, so the two lines after it join the outline up again.
        const int r = h / 2;
        Disc(port, 0, 0, r * 2, h, kBlue + 2, kOutline);
        Disc(port, w - r * 2, 0, w, h, kBlue + 2, kOutline);
        port.XFillRect(XTRect<int>(r, 1, w - r, h - 1), kBlue + 2);
        port.XLineTo(XTPoint<int>(w - r, 0), XTPoint<int>(r, 0), kOutline);
        port.XLineTo(XTPoint<int>(w - r, h - 1), XTPoint<int>(r, h - 1), kOutline);
        for (int x = r; x < w - r; x += 6)
            port.XFillRect(XTRect<int>(x, h / 2, x + 3, h / 2 + 1), kBlue + 6);
        Disc(port, r / 2, h / 5, r / 2 + r, h / 5 + r / 2, kBlue, kBlue);
    };
}

std::vector<Frame> Pillow() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 96, 40, PillowPicture()});
    frames.push_back({"TakeOutA", 88, 44, PillowPicture()});
    frames.push_back({"PickUpA", 90, 44, PillowPicture()});
    frames.push_back({"GrabbedA", 84, 48, PillowPicture()});
    frames.push_back({"DroppedA", 104, 34, PillowPicture()});
    // The bounce: squashed, stretched, settling.
    frames.push_back({"UsedA", 108, 30, PillowPicture()});
    frames.push_back({"UsedA", 90, 46, PillowPicture()});
    frames.push_back({"UsedA", 100, 38, PillowPicture()});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 60, 26, PillowPicture()});
    return frames;
}

// A rope-wound pole on a square base.
Painter PostPicture() {
    return [](XDrawPort& port, int w, int h) {
        const int base = h / 8;
        port.XFillRect(XTRect<int>(0, h - base, w, h), kBrown + 2);
        port.XFrameRect(XTRect<int>(0, h - base, w, h), kOutline);
        const int pole = w / 3;
        port.XFillRect(XTRect<int>((w - pole) / 2, 0, (w + pole) / 2, h - base), kBeige + 2);
        port.XFrameRect(XTRect<int>((w - pole) / 2, 0, (w + pole) / 2, h - base), kOutline);
        for (int y = 4; y < h - base; y += 5)
            port.XFillRect(XTRect<int>((w - pole) / 2 + 1, y, (w + pole) / 2 - 1, y + 1),
                           kBeige + 6);
    };
}

std::vector<Frame> Post() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 48, 96, PostPicture()});
    frames.push_back({"TakeOutA", 44, 98, PostPicture()});
    frames.push_back({"GrabbedA", 46, 96, PostPicture()});
    frames.push_back({"DroppedA", 50, 92, PostPicture()});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 24, 48, PostPicture()});
    return frames;
}

// A wedge of cheese with holes.
Painter FoodPicture() {
    return [](XDrawPort& port, int w, int h) {
        // The corners go round the outline in order, as the sides would cross otherwise. At 44 by
        // 32 they are (0, 31), (43, 31), (43, 10) and (14, 0).
        const XTPoint<int> wedge[4] = {XTPoint<int>(0, h - 1), XTPoint<int>(w - 1, h - 1),
                                       XTPoint<int>(w - 1, h / 3), XTPoint<int>(w / 3, 0)};
        port.XFill4SystemPoly(wedge, kGold + 1, kOutline);
        Disc(port, w / 2, h / 2, w / 2 + 6, h / 2 + 6, kGold + 5, kGold + 5);
        Disc(port, w - 12, h - 12, w - 6, h - 6, kGold + 5, kGold + 5);
    };
}

std::vector<Frame> Food() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 44, 32, FoodPicture()});
    frames.push_back({"GrabbedA", 42, 34, FoodPicture()});
    frames.push_back({"DroppedA", 46, 30, FoodPicture()});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 36, 26, FoodPicture()});
    return frames;
}

std::vector<Frame> Crumb() {
    auto crumb = [](XDrawPort& port, int w, int h) { Disc(port, 0, 0, w, h, kGold + 2, kOutline); };
    return {{"RestingA", 10, 8, crumb}, {"GrabbedA", 9, 9, crumb}, {"DroppedA", 12, 7, crumb}};
}

// ---- bowls: one frame group a stage, "A" full to "F" empty ---------------------------------

const char kStageLetters[] = "ABCDEF";

// A shallow dish seen from the front and a little above; level (0 to 5) empties it.
Painter DishPicture(int level, int fill, bool frontOnly) {
    return [=](XDrawPort& port, int w, int h) {
        // The opening takes the top half. With frontOnly it is left out and fill is not read, so
        // the frame above the wall stays transparent and whatever is drawn behind the rim shows
        // through.
        const int rim = h / 2;
        if (!frontOnly) {
            Disc(port, 0, 0, w, rim, kBlue + 5, kOutline);
            // The contents: a mound that sinks stage by stage.
            const int inset = 4 + level * 2;
            // Each level narrows the mound by 2 on both sides and lowers its top by 1 while the
            // bottom stays put. At 64 by 30, level 0 spans x 4 to 60 and y 2 to 13, level 4 spans
            // x 12 to 52 and y 6 to 13, and level 5 has none.
            if (level < 5)
                Disc(port, inset, 2 + level, w - inset, rim - 2, fill, fill + 4);
        }
        // The front wall and foot, below the opening.
        const int wall = rim - 4;
        // The wall starts 4 rows above the opening's lower edge and is painted after it, so it
        // hides the near side of the opening and the bottom of the mound.
        port.XFillRect(XTRect<int>(2, wall, w - 2, h - 3), kBlue + 2);
        port.XFrameRect(XTRect<int>(2, wall, w - 2, h - 3), kOutline);
        port.XFillRect(XTRect<int>(w / 4, h - 3, w - w / 4, h), kBlue + 6);
        if (frontOnly)
            port.XLineTo(XTPoint<int>(3, wall + 1), XTPoint<int>(w - 4, wall + 1), kShine);
    };
}

// A clay pot with leaves that are eaten away stage by stage.
Painter PlantPicture(int level) {
    return [=](XDrawPort& port, int w, int h) {
        const int pot = h / 3;
        const int leaves = 5 - level;
        // Leaves vanish from the right: leaf i keeps its place and a higher level just stops the
        // loop sooner. At width 56 the five stand at x 10, 19, 28, 37 and 46, and level 2 leaves
        // the first three.
        for (int i = 0; i < leaves; ++i) {
            const int x = w / 2 + (i - 2) * (w / 6);
            const int top = 4 + (i % 2) * 8;
            Disc(port, x - 7, top, x + 7, h - pot, kGreen + 3, kGreen + 7);
        }
        if (leaves == 0)
            port.XFillRect(XTRect<int>(w / 2 - 1, h - pot - 8, w / 2 + 1, h - pot), kGreen + 7);
        port.XFillRect(XTRect<int>(w / 5, h - pot, w - w / 5, h), kBrown + 2);
        port.XFrameRect(XTRect<int>(w / 5, h - pot, w - w / 5, h), kOutline);
    };
}

// Every group a bowl plays, stage by stage, the front rim and the shelf frames.
std::vector<Frame> Bowl(int stages, int width, int height,
                        const std::function<Painter(int level)>& picture, const Painter& front) {
    // stages is the number of the last stage, so 5 uses the six letters A to F, and more would run
    // past kStageLetters. level spreads the stages over the painter's 0 to 5: with 2 stages they
    // would be 0, 2 and 5. Zero stages skip the division and stay at level 0.
    std::vector<Frame> frames;
    auto level = [&](int stage) { return stages == 0 ? 0 : stage * 5 / stages; };
    // Grabbed and dropped come before "RestingA": the rim is drawn only from there on.
    for (int stage = 0; stage <= stages; ++stage)
        frames.push_back({std::string("Grabbed") + kStageLetters[stage], width - 4, height + 2,
                          picture(level(stage))});
    for (int stage = 0; stage <= stages; ++stage)
        frames.push_back({std::string("Dropped") + kStageLetters[stage], width + 4, height - 2,
                          picture(level(stage))});
    for (int stage = 0; stage <= stages; ++stage)
        frames.push_back(
            {std::string("Resting") + kStageLetters[stage], width, height, picture(level(stage))});
    for (int stage = 0; stage <= stages; ++stage)
        AddGroup(frames, std::string("Used") + kStageLetters[stage], 2, width, height,
                 [&](int) { return picture(level(stage)); });
    frames.push_back({"FrontA", width, height, front});
    // The shelf shows the bowl at level 0 and three quarters of the size, fractions dropped: 64 by
    // 30 becomes 48 by 22.
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, width * 3 / 4, height * 3 / 4, picture(0)});
    return frames;
}

std::vector<Frame> Dish() {
    return Bowl(
        5, 64, 30, [](int level) { return DishPicture(level, kBrown + 3, false); },
        DishPicture(0, 0, true));
}

std::vector<Frame> Water() {
    return Bowl(
        0, 64, 30, [](int) { return DishPicture(0, kBlue + 1, false); }, DishPicture(0, 0, true));
}

// The empty painter still gives the strip a FrontA frame, fully transparent, so the plant has the
// same groups as a bowl with a rim.
std::vector<Frame> Plant() {
    return Bowl(5, 56, 64, PlantPicture, [](XDrawPort&, int, int) {});
}

// ---- treats -----------------------------------------------------------------------------------

// A bone-shaped biscuit.
Painter TreatPicture() {
    return [](XDrawPort& port, int w, int h) {
        const int knob = h / 2;
        port.XFillRect(XTRect<int>(knob / 2, h / 4, w - knob / 2, h - h / 4), kTan + 4);
        for (int x : {0, w - knob})
            for (int y : {0, h - knob})
                Disc(port, x, y, x + knob, y + knob, kTan + 4, kOutline);
    };
}

std::vector<Frame> Treat() {
    return {{"RestingA", 24, 12, TreatPicture()},
            {"GrabbedA", 22, 14, TreatPicture()},
            {"DroppedA", 26, 11, TreatPicture()},
            {"InShelfA", 20, 10, TreatPicture()}};
}

// A tin with an open top, a biscuit showing above its rim.
Painter TreatBoxPicture() {
    return [](XDrawPort& port, int w, int h) {
        Disc(port, w / 2 - 12, 0, w / 2 + 12, 12, kTan + 4, kOutline);
        port.XFillRect(XTRect<int>(0, 8, w, h), kRed + 2);
        port.XFrameRect(XTRect<int>(0, 8, w, h), kOutline);
        port.XFillRect(XTRect<int>(0, 8, w, 14), kRed + 6);
        port.XFillRect(XTRect<int>(6, h / 2, w - 6, h / 2 + 10), kCream + 2);
    };
}

std::vector<Frame> TreatBox() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 56, 56, TreatBoxPicture()});
    frames.push_back({"GrabbedA", 54, 58, TreatBoxPicture()});
    frames.push_back({"DroppedA", 58, 54, TreatBoxPicture()});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 40, 40, TreatBoxPicture()});
    return frames;
}

// ---- the basket -------------------------------------------------------------------------------

// A wicker basket with a handle over it: the back (behind what it holds) or its front wall.
Painter BasketPicture(bool front) {
    return [=](XDrawPort& port, int w, int h) {
        const int body = h / 2;
        if (!front) {
            // The handle takes the upper half; the inside is dark.
            Disc(port, 8, 0, w - 8, body * 2, kBrown + 4, kOutline);
            // Filling with the transparent index cuts the disc back out and leaves a band as the
            // handle. It would cut through anything already painted there, so the wall and the
            // opening have to come after it.
            Disc(port, 14, 6, w - 14, body * 2 - 6, XDrawPort::kTransparentIndex, kOutline);
            // The far wall behind the contents, then the dark opening.
            port.XFillRect(XTRect<int>(2, body + 12, w - 2, h - 6), kDarkBrown + 4);
            Disc(port, 0, body, w, body + 24, kDarkBrown + 6, kOutline);
            return;
        }
        // The front wall, from the rim's near edge down, woven, with a rolled lip on top.
        const int top = body + 26;
        // In the 120 by 112 frame the wall starts at row 82, just under the opening's lower edge
        // at 80, and the lip painted last spans 78 to 88 and hides the gap. The rows above stay
        // transparent, so the contents show there.
        port.XFillRect(XTRect<int>(2, top, w - 2, h - 6), kBeige + 3);
        Disc(port, 2, h - 14, w - 2, h, kBeige + 3, kOutline);
        for (int y = top + 6; y < h - 6; y += 5)
            port.XLineTo(XTPoint<int>(3, y), XTPoint<int>(w - 4, y), kBeige + 6);
        port.XLineTo(XTPoint<int>(2, top), XTPoint<int>(2, h - 7), kOutline);
        port.XLineTo(XTPoint<int>(w - 3, top), XTPoint<int>(w - 3, h - 7), kOutline);
        Disc(port, 0, top - 4, w, top + 6, kBeige + 1, kOutline);
    };
}

// Every group followed by its fronts, unless the art is left without them.
std::vector<Frame> Basket(bool fronts) {
    std::vector<Frame> frames;
    // Adds a back group and right after it a front group with the same count and size, so the two
    // match frame for frame: UsedA is followed by FrontUsedA.
    auto group = [&](const std::string& name, int count, int w, int h) {
        AddGroup(frames, name, count, w, h, [](int) { return BasketPicture(false); });
        if (fronts)
            AddGroup(frames, "Front" + name, count, w, h, [](int) { return BasketPicture(true); });
    };
    // Without fronts the resting frame comes last, where a front would lie past the end.
    if (fronts)
        group("RestingA", 1, 120, 112);
    group("TakeOutA", 1, 120, 114);
    group("GrabbedA", 1, 118, 114);
    group("DroppedA", 2, 122, 110);
    group("UsedA", 2, 120, 112);
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        group(shelf, 1, 60, 56);
    if (!fronts)
        group("RestingA", 1, 120, 112);
    return frames;
}

// The wand's handle: a short rod with a grip, its top end (where the string leaves) at
// (-1, -15) from the centre of the frame.
Painter WandPicture(int lean) {
    return [=](XDrawPort& port, int w, int h) {
        // The top end depends on the size and not on lean. The wand's frames are all 40 by 36,
        // which puts it at (19, 3) in each; a height under 34 would push its knob out of the
        // frame. lean moves the grip end, to x 26 when grabbed and 30 when dropped.
        const XTPoint<int> top(w / 2 - 1, h / 2 - 15);
        const XTPoint<int> bottom(w / 2 + 8 + lean, h - 2);
        for (int dx = -1; dx <= 1; ++dx)
            port.XLineTo(XTPoint<int>(top.x + dx, top.y), XTPoint<int>(bottom.x + dx, bottom.y),
                         kBlue + 3);
        Disc(port, bottom.x - 4, bottom.y - 9, bottom.x + 4, bottom.y + 1, kRed + 4, kOutline);
        Disc(port, top.x - 2, top.y - 2, top.x + 3, top.y + 3, kGold + 2, kOutline);
    };
}

std::vector<Frame> Wand() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 40, 36, WandPicture(0)});
    frames.push_back({"GrabbedA", 40, 36, WandPicture(-2)});
    frames.push_back({"DroppedA", 40, 36, WandPicture(2)});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 40, 36, WandPicture(0)});
    return frames;
}

// A fluffy pom-pom: a pink ball ringed with tufts that ruffle as it swings.
Painter PomPomPicture(int ruffle) {
    return [=](XDrawPort& port, int w, int h) {
        const int cx = w / 2;
        const int cy = h / 2;
        for (int i = 0; i < 8; ++i) {
            // Tufts stand 45 degrees apart and one step of ruffle turns the ring by half that. An
            // even ruffle brings it back onto the same places, so the four UsedA frames, with 1 to
            // 4, alternate between two arrangements.
            const double a = (i + ruffle * 0.5) * 3.14159265 / 4;
            const int x = cx + static_cast<int>(std::cos(a) * (w / 2 - 4));
            const int y = cy + static_cast<int>(std::sin(a) * (h / 2 - 4));
            Disc(port, x - 4, y - 4, x + 4, y + 4, kPink + 3, kPink + 6);
        }
        Disc(port, 6, 6, w - 6, h - 6, kPink + 2, kPink + 5);
        Disc(port, cx - 5, cy - 6, cx - 1, cy - 2, kShine, kShine);
    };
}

std::vector<Frame> PomPom() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 24, 24, PomPomPicture(0)});
    frames.push_back({"GrabbedA", 22, 26, PomPomPicture(1)});
    frames.push_back({"DroppedA", 26, 22, PomPomPicture(0)});
    AddGroup(frames, "UsedA", 4, 24, 24, [](int i) { return PomPomPicture(i + 1); });
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 20, 20, PomPomPicture(0)});
    return frames;
}

// The hole: a dent in the floor that deepens into a dark pit ringed with thrown earth.
Painter HolePicture(int step, int steps) {
    return [=](XDrawPort& port, int w, int h) {
        // The clods grow with the step: of 8 steps the first has them 4 across and the last 4 + 42
        // / 8 = 9. The dug floor is inset by the same number. steps is a divisor and must not be
        // 0.
        const int ring = 4 + step * 6 / steps;
        for (int i = 0; i < 10; ++i) {
            const double a = i * 3.14159265 / 5;
            const int x = w / 2 + static_cast<int>(std::cos(a) * (w / 2 - ring / 2 - 1));
            const int y = h / 2 + static_cast<int>(std::sin(a) * (h / 2 - ring / 2 - 1));
            Disc(port, x - ring / 2, y - ring / 2, x + ring / 2, y + ring / 2, kBrown + 4,
                 kBrown + 7);
        }
        const int inset = ring;
        Disc(port, inset, inset, w - inset, h - inset, kBrown + 6, kBrown + 8);
        // The pit's inset shrinks towards the floor's as the steps go by. Dividing by steps + 1
        // keeps it short of the middle at step 0, so a small pit is left. At height 30, step 0
        // gives 4 + 8 * 11 / 9 = 13, and step 7 gives 9 + 6 / 9 = 9, the whole floor.
        const int pit = inset + (steps - step) * (h / 2 - inset) / (steps + 1);
        Disc(port, pit * w / h, pit, w - pit * w / h, h - pit, kOutline, kOutline);
    };
}

std::vector<Frame> Hole() {
    constexpr int kSteps = 8;
    std::vector<Frame> frames;
    AddGroup(frames, "UsedA", kSteps, 64, 30, [](int i) { return HolePicture(i, kSteps); });
    return frames;
}

// ---- paint, spray and the flying disc ----

// The paint brush lies slanted, its painted tip up and left of the centre (18 left, 10 up:
// where it paints), its handle down and right. The tip's paint is drawn in the paint ramp
// (80 to 89) that the toy remaps to its colour.
Painter PaintBrushPicture(int bend) {
    return [=](XDrawPort& port, int w, int h) {
        // The brush's frames are all 48 by 36, shelf included, so the tip is at (6, 8) in each.
        // Another size keeps its distance from the centre, but needs at least 36 by 20 to hold it.
        const XTPoint<int> tip(w / 2 - 18, h / 2 - 10);
        const XTPoint<int> ferrule(tip.x + 12, tip.y + 7);
        const XTPoint<int> end(w - 4, h - 4);
        // d / 2 rounds towards zero, so the five passes give three distinct lines, a pixel apart
        // on the diagonal.
        for (int d = -2; d <= 2; ++d)
            port.XLineTo(XTPoint<int>(end.x + d / 2, end.y - d / 2),
                         XTPoint<int>(ferrule.x + d / 2, ferrule.y - d / 2), kDarkBrown + 3);
        Disc(port, end.x - 4, end.y - 4, end.x + 3, end.y + 3, kDarkBrown + 5, kOutline);
        Disc(port, ferrule.x - 3, ferrule.y - 3, ferrule.x + 4, ferrule.y + 4, kBeige + 1,
             kOutline);
        // bend moves the two corners at the tip while those at the ferrule stay fixed, so the
        // bristles flex. The small square painted after them ignores bend and marks the same
        // painting point in each frame.
        const XTPoint<int> bristles[4] = {
            XTPoint<int>(tip.x + bend, tip.y - 1), XTPoint<int>(ferrule.x - 1, ferrule.y - 5),
            XTPoint<int>(ferrule.x + 1, ferrule.y + 2), XTPoint<int>(tip.x - 1, tip.y + 2 + bend)};
        port.XFill4SystemPoly(bristles, kRed + 3, kRed + 7);
        port.XFillRect(XTRect<int>(tip.x, tip.y, tip.x + 2, tip.y + 2), kRed + 6);
    };
}

std::vector<Frame> PaintBrush() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 48, 36, PaintBrushPicture(0)});
    frames.push_back({"GrabbedA", 48, 36, PaintBrushPicture(-1)});
    frames.push_back({"DroppedA", 48, 36, PaintBrushPicture(1)});
    AddGroup(frames, "UsedA", 4, 48, 36,
             [](int i) { return PaintBrushPicture(i % 2 == 0 ? -2 : 2); });
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 48, 36, PaintBrushPicture(0)});
    return frames;
}

// The pot: a tin with a rim of paint and a drip down its side; with the brush in, the
// brush's handle leans out of it.
Painter PaintPotPicture(bool brush, int slosh) {
    return [=](XDrawPort& port, int w, int h) {
        // With the brush in, the tin starts 10 rows lower to make room for the handle. PaintPot
        // makes its standing frames 10 rows taller to match, 54 against 44, so the tin's wall is
        // 34 rows high in both.
        const int top = brush ? 14 : 4;
        port.XFillRect(XTRect<int>(4, top + 4, w - 4, h - 2), kBeige + 4);
        port.XFrameRect(XTRect<int>(4, top + 4, w - 4, h - 2), kOutline);
        for (int y = top + 10; y < h - 4; y += 8)
            port.XLineTo(XTPoint<int>(w - 6, y), XTPoint<int>(6, y), kBeige + 6);
        Disc(port, 3, top, w - 3, top + 10, kBeige + 2, kOutline);
        Disc(port, 6, top + 2 + slosh, w - 6, top + 8, kRed + 3, kRed + 6);
        port.XFillRect(XTRect<int>(10, top + 6, 14, top + 18), kRed + 4);
        Disc(port, 9, top + 16, 15, top + 21, kRed + 4, kRed + 4);
        if (brush) {
            const XTPoint<int> in(w / 2 + 2, top + 5);
            const XTPoint<int> out(w - 8, 2);
            for (int d = -1; d <= 1; ++d)
                port.XLineTo(XTPoint<int>(out.x + d, out.y), XTPoint<int>(in.x + d, in.y),
                             kDarkBrown + 3);
            Disc(port, out.x - 3, out.y - 2, out.x + 4, out.y + 5, kDarkBrown + 5, kOutline);
            Disc(port, in.x - 3, in.y - 3, in.x + 4, in.y + 3, kBeige + 1, kOutline);
        }
    };
}

std::vector<Frame> PaintPot() {
    std::vector<Frame> frames;
    // Letter A stands for the tin alone and B for the tin with its brush. The shelf groups split
    // the same way, A to D without it and E to H with it; UsedA has no brushed counterpart.
    for (const bool brush : {false, true}) {
        const std::string letter = brush ? "B" : "A";
        const int h = brush ? 54 : 44;
        frames.push_back({"Resting" + letter, 44, h, PaintPotPicture(brush, 0)});
        frames.push_back({"Grabbed" + letter, 44, h, PaintPotPicture(brush, -1)});
        frames.push_back({"Dropped" + letter, 44, h, PaintPotPicture(brush, 1)});
    }
    AddGroup(frames, "UsedA", 2, 44, 44, [](int i) { return PaintPotPicture(false, i); });
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 36, 36, PaintPotPicture(false, 0)});
    for (const char* shelf : {"InShelfE", "InShelfF", "InShelfG", "InShelfH"})
        frames.push_back({shelf, 36, 44, PaintPotPicture(true, 0)});
    return frames;
}

// A blue bottle with a white trigger head; the nozzle points left.
Painter SprayBottlePicture(int squeeze) {
    return [=](XDrawPort& port, int w, int h) {
        const int neck = h / 3;
        Disc(port, 4, neck, w - 4, neck + 12, kBlue + 2, kOutline);
        port.XFillRect(XTRect<int>(4, neck + 6, w - 4, h - 2), kBlue + 2);
        port.XFrameRect(XTRect<int>(4, neck + 6, w - 4, h - 2), kOutline);
        port.XFillRect(XTRect<int>(8, neck + 10, 12, h - 8), kBlue);
        port.XFillRect(XTRect<int>(w / 2 - 6, 4, w / 2 + 8, neck + 2), kShine);
        port.XFrameRect(XTRect<int>(w / 2 - 6, 4, w / 2 + 8, neck + 2), kOutline);
        port.XFillRect(XTRect<int>(2, 6, w / 2 - 6, 11), kShine);
        port.XFrameRect(XTRect<int>(2, 6, w / 2 - 6, 11), kOutline);
        // The trigger turns about its upper end: squeeze shifts the lower end alone, at width 34
        // to x 7, 9 or 11 for -2, 0 and 2.
        port.XLineTo(XTPoint<int>(w / 2 - 8 + squeeze, neck + 8), XTPoint<int>(w / 2 - 6, 12),
                     kOutline);
    };
}

std::vector<Frame> SprayBottle() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 34, 60, SprayBottlePicture(0)});
    frames.push_back({"GrabbedA", 34, 60, SprayBottlePicture(-2)});
    frames.push_back({"DroppedA", 34, 60, SprayBottlePicture(2)});
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 24, 44, SprayBottlePicture(0)});
    return frames;
}

// The puff: droplets that spread to the left of the nozzle and thin out.
Painter MistPicture(int step, int steps) {
    return [=](XDrawPort& port, int w, int h) {
        // The puff reaches further at each step: at width 96 the first of 6 steps covers 88 / 6 =
        // 14 pixels and the last all 88.
        const int reach = (step + 1) * (w - 8) / steps;
        const int fade = step * 10 / steps;
        for (int i = 0; i < 24; ++i) {
            // The remainders scatter the droplets without a random source, so the strip comes out
            // the same each time. spread grows with the distance from the nozzle, which makes a
            // cone. In step 0, droplet 1 lands at x = 92 - 37 % 15 = 85, has a spread of 3 and so
            // y = 28 + 53 % 7 - 3 = 29.
            const int x = w - 4 - (i * 37 % (reach + 1));
            const int spread = (w - x) * h / (2 * w);
            const int y = h / 2 + ((i * 53) % (2 * spread + 1)) - spread;
            const int r = 2 + (i % 3);
            // Over six steps fade is 0, 1, 3, 5, 6 and 8, so the last frame alone leaves out every
            // other droplet. The shade rises by one for each 3 of fade and stops at 2.
            if (fade < 8 || i % 2 == 0)
                Disc(port, x - r, y - r, x + r, y + r, kBlue + std::min(fade / 3, 2), kShine);
        }
    };
}

std::vector<Frame> Mist() {
    constexpr int kSteps = 6;
    std::vector<Frame> frames;
    AddGroup(frames, "UsedA", kSteps, 96, 56, [](int i) { return MistPicture(i, kSteps); });
    frames.push_back({"RestingA", 96, 56, MistPicture(0, kSteps)});
    return frames;
}

// A disc seen from the side: an ellipse with a rim and a stripe; spinning moves the stripe.
Painter DiscPicture(int turn, int tilt) {
    return [=](XDrawPort& port, int w, int h) {
        // Keeps a tilt from flattening the disc to nothing. std::clamp needs a lower bound no
        // higher than the upper one, so h must be at least 8.
        const int t = std::clamp(tilt, 0, h / 2 - 4);
        Disc(port, 0, t, w, h - t, kGold + 2, kOutline);
        Disc(port, 6, t + 3, w - 6, h - t - 3, kGold, kGold + 4);
        // The stripe swings from side to side: at width 56, turns 0 to 3 put it at x 46, 28, 10
        // and 28, so turns 1 and 3 look the same.
        const int x = w / 2 + static_cast<int>(std::cos(turn * 3.14159265 / 2) * (w / 2 - 10));
        port.XFillRect(XTRect<int>(x - 3, t + 3, x + 3, h - t - 3), kGold + 6);
        Disc(port, w / 4, t + 2, w / 4 + 8, t + 6, kShine, kShine);
    };
}

std::vector<Frame> FlyingDisc() {
    std::vector<Frame> frames;
    frames.push_back({"RestingA", 56, 20, DiscPicture(0, 0)});
    frames.push_back({"GrabbedA", 52, 28, DiscPicture(1, 0)});
    frames.push_back({"DroppedA", 56, 22, DiscPicture(2, 0)});
    AddGroup(frames, "UsedA", 4, 56, 24, [](int i) { return DiscPicture(i, 0); });
    AddGroup(frames, "UsedB", 4, 56, 24, [](int i) { return DiscPicture(i, i % 2 == 0 ? 2 : 4); });
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 44, 20, DiscPicture(0, 0)});
    return frames;
}

// The shelf pictures of the toys drawn as sphere models.
Painter IconPicture(Kind kind) {
    return [=](XDrawPort& port, int w, int h) {
        switch (kind) {
        case Kind::BoneIcon:
            port.XFillRect(XTRect<int>(8, h / 2 - 3, w - 8, h / 2 + 3), kCream + 1);
            for (int x : {2, w - 12})
                for (int y : {h / 2 - 9, h / 2 - 1})
                    Disc(port, x, y, x + 10, y + 10, kCream + 1, kOutline);
            break;
        case Kind::StickIcon:
            for (int d = -1; d <= 1; ++d)
                port.XLineTo(XTPoint<int>(2, h / 2 + 4 + d), XTPoint<int>(w - 3, h / 2 - 4 + d),
                             kDarkBrown + 3);
            break;
        case Kind::BottleIcon:
            Disc(port, w / 2 - 3, 0, w / 2 + 4, 8, kPink + 3, kOutline);
            port.XFillRect(XTRect<int>(w / 2 - 7, 7, w / 2 + 8, h - 1), kShine);
            port.XFrameRect(XTRect<int>(w / 2 - 7, 7, w / 2 + 8, h - 1), kOutline);
            break;
        // TugIcon is the kind that FramesOf sends here without a case of its own. Beads are 6 wide
        // and 5 apart, so they overlap, and x / 5 rises by one a bead, which alternates the two
        // colours.
        default:
            for (int x = 6; x < w - 6; x += 5)
                Disc(port, x - 3, h / 2 - 3, x + 3, h / 2 + 3, (x / 5) % 2 ? kRed + 3 : kCream + 2,
                     (x / 5) % 2 ? kRed + 3 : kCream + 2);
            for (int x : {0, w - 10})
                Disc(port, x, h / 2 - 5, x + 10, h / 2 + 5, kRed + 5, kOutline);
            break;
        }
    };
}

std::vector<Frame> Icon(Kind kind) {
    std::vector<Frame> frames;
    for (const char* shelf : {"InShelfA", "InShelfB", "InShelfC", "InShelfD"})
        frames.push_back({shelf, 44, 24, IconPicture(kind)});
    return frames;
}

std::vector<Frame> FramesOf(Kind kind) {
    // A new kind needs a case here and a name in KindNamed. There is no default label, so a
    // compiler that checks switches over enums can point out a missing case; a value outside the
    // enum gives an empty list.
    switch (kind) {
    case Kind::Ball:
        return Ball();
    case Kind::Brush:
        return Brush();
    case Kind::Chew:
        return Chew();
    case Kind::Pillow:
        return Pillow();
    case Kind::Post:
        return Post();
    case Kind::Food:
        return Food();
    case Kind::Crumb:
        return Crumb();
    case Kind::Dish:
        return Dish();
    case Kind::Water:
        return Water();
    case Kind::Plant:
        return Plant();
    case Kind::TreatBox:
        return TreatBox();
    case Kind::Treat:
        return Treat();
    case Kind::Basket:
        return Basket(true);
    case Kind::FrontlessBasket:
        return Basket(false);
    case Kind::Wand:
        return Wand();
    case Kind::PomPom:
        return PomPom();
    case Kind::Hole:
        return Hole();
    case Kind::Furclump:
        return Furclump();
    case Kind::PaintBrush:
        return PaintBrush();
    case Kind::PaintPot:
        return PaintPot();
    case Kind::SprayBottle:
        return SprayBottle();
    case Kind::Mist:
        return Mist();
    case Kind::FlyingDisc:
        return FlyingDisc();
    case Kind::BoneIcon:
    case Kind::StickIcon:
    case Kind::BottleIcon:
    case Kind::TugIcon:
        return Icon(kind);
    }
    return {};
}

bool WriteBytes(const fs::path& file, const char* bytes, size_t size, std::string* error) {
    // A failure to make the folder goes unreported here, since opening the file then fails too and
    // is caught below. An existing file is replaced.
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes, static_cast<std::streamsize>(size));
    if (out)
        return true;
    if (error)
        *error = "can't write " + file.string();
    return false;
}

} // namespace

// Names must match exactly, case and hyphen included. Some differ from the enumerator, such as
// disc for FlyingDisc and bone for BoneIcon.
std::optional<Kind> KindNamed(std::string_view name) {
    const std::pair<std::string_view, Kind> names[] = {{"ball", Kind::Ball},
                                                       {"brush", Kind::Brush},
                                                       {"chew", Kind::Chew},
                                                       {"pillow", Kind::Pillow},
                                                       {"post", Kind::Post},
                                                       {"food", Kind::Food},
                                                       {"crumb", Kind::Crumb},
                                                       {"dish", Kind::Dish},
                                                       {"water", Kind::Water},
                                                       {"plant", Kind::Plant},
                                                       {"treatbox", Kind::TreatBox},
                                                       {"treat", Kind::Treat},
                                                       {"basket", Kind::Basket},
                                                       {"frontless-basket", Kind::FrontlessBasket},
                                                       {"wand", Kind::Wand},
                                                       {"pompom", Kind::PomPom},
                                                       {"hole", Kind::Hole},
                                                       {"bone", Kind::BoneIcon},
                                                       {"stick", Kind::StickIcon},
                                                       {"bottle", Kind::BottleIcon},
                                                       {"tug", Kind::TugIcon},
                                                       {"furclump", Kind::Furclump},
                                                       {"paintbrush", Kind::PaintBrush},
                                                       {"paintpot", Kind::PaintPot},
                                                       {"spraybottle", Kind::SprayBottle},
                                                       {"mist", Kind::Mist},
                                                       {"disc", Kind::FlyingDisc}};
    for (const auto& [text, kind] : names)
        if (text == name)
            return kind;
    return std::nullopt;
}

bool WriteFilmstrip(Kind kind, const fs::path& header, const fs::path& pixels, int16_t format,
                    std::string* error) {
    const std::vector<Frame> frames = FramesOf(kind);
    flm::Header head;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        flm::FrameRecord record;
        // Centred on the point by which the toy is held.
        const int left = 100 - f.width / 2;
        const int top = 90 - f.height / 2;
        // The placement is 200 by 180 and pictures are centred on (100, 90), so a painter's offset
        // from its centre holds in the strip too. A 40 by 40 ball runs from (80, 70) to (120,
        // 110), and the wand's top end lands at (99, 75).
        record.bounds = XTRect<int>(left, top, left + f.width, top + f.height);
        record.placement = XTRect<int>(0, 0, 200, 180);
        record.SetComment(f.group);
        // A change of name between neighbours ends one group and starts the next; a lone frame is
        // both first and last. The tests for the ends of the list come before the neighbour is
        // read, which keeps the index in range.
        const bool first = i == 0 || frames[i - 1].group != f.group;
        const bool last = i + 1 == frames.size() || frames[i + 1].group != f.group;
        record.flags = (first ? flm::FrameFlag::FirstOfGroup : 0) |
                       (last ? flm::FrameFlag::LastOfGroup : 0) |
                       (i + 1 == frames.size() ? flm::FrameFlag::LastFrame : 0);
        head.frames.push_back(record);
    }
    head.UpdateMaxima();
    // The records must have their bounds by now, because the layout sizes the pixel file from
    // them. The pixelOffset values read below are not set anywhere else in this function. The
    // vector starts as zeros, so bytes the copy loop does not reach stay 0.
    std::vector<char> bytes(static_cast<size_t>(flm::LayOutPixels(head)));
    for (size_t i = 0; i < frames.size(); ++i) {
        const flm::FrameRecord& record = head.frames[i];
        const int w = record.Width();
        const int h = record.Height();
        // Each frame gets a port of its own, filled with the transparent index first, so whatever
        // the painter leaves alone stays see-through and nothing carries over from the frame
        // before.
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, w, h), 8, true, true, false);
        port.XFillRect(port.GetBounds(), XDrawPort::kTransparentIndex);
        frames[i].paint(port, w, h);
        for (int y = 0; y < h; ++y) // stored bottom row first
            for (int x = 0; x < w; ++x)
                bytes[static_cast<size_t>(record.pixelOffset) +
                      static_cast<size_t>(h - 1 - y) * static_cast<size_t>(record.RowBytes()) +
                      static_cast<size_t>(x)] = static_cast<char>(port.PixelRow(y)[x]);
    }
    flm::Problem problem;
    // Nothing has been put on disk at this point, so a header that can't be encoded leaves no
    // files behind.
    auto stored = flm::WriteHeader(head, &problem);
    if (!stored) {
        if (error)
            *error = problem.what;
        return false;
    }
    // The writer only writes the format the program reads; another one is put in afterwards.
    (*stored)[0] = static_cast<unsigned char>(format & 0xFF);
    (*stored)[1] = static_cast<unsigned char>((format >> 8) & 0xFF);
    const bool written =
        WriteBytes(header, reinterpret_cast<const char*>(stored->data()), stored->size(), error) &&
        WriteBytes(pixels, bytes.data(), bytes.size(), error);
    // Called on failure too, since the header may have been created even when the pixels were not.
    platform::ForgetMappedPaths();
    return written;
}

} // namespace toyart
