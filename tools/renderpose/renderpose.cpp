// Draws a creature as the program draws it: a model text and a frame set, one pose or a
// contact sheet of frames and views, into an 8-bit BMP. The floor (y = 0 of the frames) is
// marked under each cell, so that feet can be checked against it.
//
//   renderpose MODEL FRAMES OUT.bmp [options]
//
// MODEL is a model text and FRAMES a frame set header (.bhd), each either a program path
// ("\KboFiles\Dog\Dog.crd") or a file; a file's group files are taken from beside it.

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "tools/common/ToolSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These are palette indices of the 8-bit picture.
constexpr int kPaper = 245;
constexpr int kFloor = 247;
// Pixels added to the width and height of a cell; half goes before the pose and half after it.
constexpr int kGap = 8;
// A breed's thumbnail: the size of a pet's head shot, on the index shown as transparent.
constexpr int kThumbWidth = 105;
constexpr int kThumbHeight = 80;
constexpr int kThumbMargin = 4;
constexpr int kTransparent = 253;

const char kUsage[] =
    "usage: renderpose MODEL FRAMES OUT.bmp [options]\n"
    "  --frame N            the recorded frame to pose (default: the set's first)\n"
    "  --frames A-B         a contact sheet of frames A to B\n"
    "  --rotations R,R,...  turns in 256ths of a circle, one cell each (default 64: side)\n"
    "  --tilt T             tilt in 256ths\n"
    "  --scale PERCENT      size (default 100)\n"
    "  --head ROT,TILT,COCK head turn in 256ths\n"
    "  --eyelids LEFT,RIGHT eyelid heights in percent\n"
    "  --eye-target X,Y     look at an offset (iris follows it)\n"
    "  --columns N          cells per row of the sheet (default 8)\n"
    "  --seed N             the pet's seed for the model text's random picks\n"
    "  --root FOLDER        the program root (default: the build's)\n"
    "  --thumbnail          one pose fitted into a 105 x 80 picture on the transparent\n"
    "                       index 253, as the adoption centre shows a breed\n";

// What the command line asks for, with the defaults that hold when an option is left out. The
// optional members tell "not given" apart from any number a user could type.
struct Options {
    std::string model, frames, out;
    std::optional<int> frame;
    // A lastFrame below 0 means that no range was asked for; Render then draws the single frame.
    int firstFrame = 0, lastFrame = -1;
    std::vector<int> rotations{64};
    int tilt = 0;
    int scale = 100;
    // Turn, tilt and cock, in the order in which --head lists them.
    int head[3] = {0, 0, 0};
    std::optional<std::pair<int, int>> eyelids;
    std::optional<std::pair<int, int>> eyeTarget;
    int columns = 8;
    unsigned seed = 1;
    std::optional<fs::path> root;
    bool thumbnail = false;
};

// Reads decimal numbers separated by commas and gives an empty list when the text can't be read,
// so callers take empty as failure. "64,128" gives 64 and 128, "64x" gives nothing, and a comma at
// the end is accepted.
std::vector<int> Numbers(const char* text) {
    std::vector<int> out;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        // strtol leaves end at p when it finds no digits, as in "64,,128".
        if (end == p)
            return {};
        out.push_back(static_cast<int>(value));
        p = *end == ',' ? end + 1 : end;
        if (*end && *end != ',')
            return {};
    }
    return out;
}

// Fills o and returns false for a command line that can't be used, with o then perhaps half
// filled. Options and the three file names may come in any mixture.
bool ParseOptions(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Reads the next argument as exactly count numbers, or as any number of them when count is
        // 0, and moves i past it. Since the argument is consumed here, a negative value such as
        // --tilt -10 is not mistaken for an option.
        auto take = [&](size_t count) {
            if (!value)
                return std::vector<int>{};
            std::vector<int> n = Numbers(value);
            ++i;
            return count == 0 || n.size() == count ? n : std::vector<int>{};
        };
        std::vector<int> n;
        // take runs only once the name has matched, so i moves only for the right option. If the
        // value is bad, the list is empty, the rest of the chain doesn't match either, and the
        // test for a leading '-' near its end returns false.
        if (arg == "--frame" && !(n = take(1)).empty())
            o.frame = n[0];
        else if (arg == "--frames" && value) {
            ++i;
            // "3-9" gives the frames 3 to 9; a range that runs backwards is refused.
            if (std::sscanf(value, "%d-%d", &o.firstFrame, &o.lastFrame) != 2 ||
                o.lastFrame < o.firstFrame)
                return false;
        } else if (arg == "--rotations" && !(n = take(0)).empty())
            o.rotations = n;
        else if (arg == "--tilt" && !(n = take(1)).empty())
            o.tilt = n[0];
        else if (arg == "--scale" && !(n = take(1)).empty() && n[0] > 0)
            o.scale = n[0];
        else if (arg == "--head" && !(n = take(3)).empty())
            std::copy(n.begin(), n.end(), o.head);
        else if (arg == "--eyelids" && !(n = take(2)).empty())
            o.eyelids = std::make_pair(n[0], n[1]);
        else if (arg == "--eye-target" && !(n = take(2)).empty())
            o.eyeTarget = std::make_pair(n[0], n[1]);
        else if (arg == "--columns" && !(n = take(1)).empty() && n[0] > 0)
            o.columns = n[0];
        else if (arg == "--seed" && !(n = take(1)).empty())
            o.seed = static_cast<unsigned>(n[0]);
        else if (arg == "--root" && value)
            o.root = argv[++i];
        else if (arg == "--thumbnail")
            o.thumbnail = true;
        else if (arg.empty() || arg[0] == '-')
            return false;
        else
            positional.push_back(arg);
    }
    if (positional.size() != 3)
        return false;
    o.model = positional[0];
    o.frames = positional[1];
    o.out = positional[2];
    return true;
}

// Turns the options into the pose of one cell. Frame and rotation come from the caller because
// they vary between cells; the rest is the same for the whole sheet.
BallState PoseFor(const Options& o, int32_t frame, int rotation) {
    BallState pose;
    pose.frame = frame;
    // Percent becomes 256ths, rounded down: 100 gives 256, 50 gives 128 and 33 gives 84.
    pose.masterScale = o.scale * 256 / 100;
    pose.ballScale = pose.masterScale;
    pose.rotation = rotation;
    pose.tilt = o.tilt;
    pose.headTrack = {o.head[0], o.head[1], o.head[2]};
    // Without the option the lids keep the defaults of BallState.
    if (o.eyelids) {
        pose.leftEyelidHeight = o.eyelids->first;
        pose.rightEyelidHeight = o.eyelids->second;
    }
    if (o.eyeTarget) {
        pose.eyeTargetMode = 1;
        pose.eyeTargetX = o.eyeTarget->first;
        pose.eyeTargetY = o.eyeTarget->second;
    }
    return pose;
}

// One pose scaled to fill the thumbnail, centred, with no floor.
int Thumbnail(const Options& o, XGloobs& gloobs, ToolSession& session) {
    // A thumbnail holds one pose, so only the first rotation counts, and a range given with
    // --frames is not looked at.
    BallState pose = PoseFor(o, o.frame ? *o.frame : gloobs.GetStartFrame(), o.rotations.front());
    // This fills pose.bounds, which the fit below is worked out from.
    gloobs.GetCartesianCoordinates(pose);
    // At least 1, so that an empty extent can't divide by zero. Being doubles, they also keep the
    // divisions below from rounding to whole numbers.
    const double width = std::max(1, pose.bounds.right - pose.bounds.left);
    const double height = std::max(1, pose.bounds.bottom - pose.bounds.top);
    // The smaller ratio wins, so both sides fit. The margins leave 97 x 72 pixels: a pose 194 wide
    // and 96 high gives 0.5 and 0.75, and is drawn at half its scale.
    const double fit = std::min((kThumbWidth - 2 * kThumbMargin) / width,
                                (kThumbHeight - 2 * kThumbMargin) / height);
    pose.masterScale = static_cast<int>(pose.masterScale * fit);
    pose.ballScale = pose.masterScale;
    // The bounds still belong to the old scale, so they have to be worked out again before the
    // pose is centred.
    gloobs.GetCartesianCoordinates(pose);
    // Centres the bounds, not the model origin. Bounds from -40 to 57 are 97 wide, so the origin
    // goes to 4 + 40 = 44 and the pose starts at x = 4.
    const int originX =
        (kThumbWidth - (pose.bounds.right - pose.bounds.left)) / 2 - pose.bounds.left;
    const int originY =
        (kThumbHeight - (pose.bounds.bottom - pose.bounds.top)) / 2 - pose.bounds.top;
    XDrawPort picture;
    picture.XInitPort(XTRect<int>(0, 0, kThumbWidth, kThumbHeight), 8, true, true, false);
    picture.XFillRect(picture.GetBounds(), kTransparent);
    const XTRect<int> rect(originX + pose.bounds.left, originY + pose.bounds.top,
                           originX + pose.bounds.right, originY + pose.bounds.bottom);
    gloobs.DisplayGloobsFrame(picture, rect, pose);
    return session.WriteBmp(picture, o.out) ? 0 : 1;
}

// Loads the model and frame set, lists the poses, measures them all to find a common cell, and
// only then makes the sheet and draws. Returns the program's exit code.
int Render(const Options& o, ToolSession& session) {
    const auto modelPath = session.ProgramPath(o.model, false);
    const auto framesPath = session.ProgramPath(o.frames, true);
    if (!modelPath || !framesPath)
        return 1;
    const auto [folder, base] = ToolSession::FrameSetFolderAndBase(*framesPath);

    // The model is declared first so that it is destroyed after gloobs, which is given its
    // address.
    Cordix model(nullptr);
    XGloobs gloobs(nullptr);
    // The order matters: the frame set is opened first, the model text is then loaded against it,
    // and gloobs is finally made to take up the loaded model.
    gloobs.InitGloobs(folder.c_str(), &model, base.c_str());
    model.LoadCordixFile(modelPath->c_str(), &gloobs, o.seed);
    gloobs.ReloadCordixFile(&model);

    if (o.thumbnail)
        return Thumbnail(o, gloobs, session);

    std::vector<int32_t> frames;
    // A range takes precedence over --frame.
    if (o.lastFrame >= 0) {
        for (int f = o.firstFrame; f <= o.lastFrame; ++f)
            frames.push_back(f);
    } else {
        frames.push_back(o.frame ? *o.frame : gloobs.GetStartFrame());
    }
    // The rotations of one frame stand next to each other: frames 10 to 11 with rotations 64 and
    // 128 give 10/64, 10/128, 11/64, 11/128.
    std::vector<BallState> poses;
    for (int32_t frame : frames)
        for (int rotation : o.rotations)
            poses.push_back(PoseFor(o, frame, rotation));

    // One cell size for all, so that motion reads from cell to cell: the union of every
    // pose's bounds around the model origin.
    int left = 0, top = 0, right = 0, bottom = 0;
    // The limits start at 0, so the union takes in the model origin even if no pose reaches it,
    // and the floor line stays inside the cell.
    for (BallState& pose : poses) {
        gloobs.GetCartesianCoordinates(pose);
        left = std::min(left, pose.bounds.left);
        top = std::min(top, pose.bounds.top);
        right = std::max(right, pose.bounds.right);
        bottom = std::max(bottom, pose.bounds.bottom);
    }
    const int cellWidth = right - left + kGap;
    const int cellHeight = bottom - top + kGap;
    // Fewer poses than columns make a narrower sheet. There is at least one pose and --columns
    // must be above 0, so the divisions below never divide by zero.
    const int columns = std::min<int>(o.columns, static_cast<int>(poses.size()));
    // Rounds up, so that a part-filled row counts: 9 poses in 8 columns need 2 rows.
    const int rows = (static_cast<int>(poses.size()) + columns - 1) / columns;

    XDrawPort sheet;
    sheet.XInitPort(XTRect<int>(0, 0, columns * cellWidth, rows * cellHeight), 8, true, true,
                    false);
    sheet.XFillRect(sheet.GetBounds(), kPaper);
    for (size_t i = 0; i < poses.size(); ++i) {
        BallState& pose = poses[i];
        const int cellLeft = static_cast<int>(i % columns) * cellWidth;
        const int cellTop = static_cast<int>(i / columns) * cellHeight;
        // The model origin sits at the same place in every cell.
        const int originX = cellLeft + kGap / 2 - left;
        // top is 0 or less, so subtracting it moves the origin down far enough for the tallest
        // pose: with top at -50 it lies 54 pixels below the top of the cell.
        const int originY = cellTop + kGap / 2 - top;
        // The floor goes down before the creature, so feet are drawn over it. It stops 2 pixels
        // short of each side, which leaves a break between neighbouring cells.
        sheet.XFillRect(XTRect<int>(cellLeft + 2, originY, cellLeft + cellWidth - 2, originY + 1),
                        kFloor);
        gloobs.GetCartesianCoordinates(pose);
        const XTRect<int> rect(originX + pose.bounds.left, originY + pose.bounds.top,
                               originX + pose.bounds.right, originY + pose.bounds.bottom);
        gloobs.DisplayGloobsFrame(sheet, rect, pose);
    }
    return session.WriteBmp(sheet, o.out) ? 0 : 1;
}

} // namespace

// The exit code is 2 for a wrong command line, 1 when the session can't start, and otherwise what
// Render returns.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ToolSession session("renderpose", options.root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Render(options, session); });
}
