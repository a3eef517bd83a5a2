/*
 * Turns a line script into steps, then plays them on a playpen and pastes each shot into one
 * bitmap sheet. The whole script is read before anything runs, so a bad line stops the session
 * before its first frame. A mouse step only changes the pointer state kept by the run; the frames
 * steps hand it to the playpen. The playpen must already be set up when the run starts.
 */
#include "tools/toyview/ToyScript.h"

#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

constexpr int kColumns = 2;
constexpr int kBlack = 244;
constexpr int kWhite = 245;

// A cross on the pointer, white edged so that it shows on any floor.
void MarkPointer(XDrawPort& sheet, XTPoint<int> at, bool down) {
    const int arm = 7;
    // The white pass is one pixel larger on every side and has to come first, or it would cover
    // the black. The black bars are 15 by 3 pixels, the white ones under them 17 by 5.
    for (int pass = 0; pass < 2; ++pass) {
        const int grow = pass == 0 ? 1 : 0;
        const int colour = pass == 0 ? kWhite : kBlack;
        sheet.XFillRect(
            XTRect<int>(at.x - arm - grow, at.y - 1 - grow, at.x + arm + 1 + grow, at.y + 2 + grow),
            colour);
        sheet.XFillRect(
            XTRect<int>(at.x - 1 - grow, at.y - arm - grow, at.x + 2 + grow, at.y + arm + 1 + grow),
            colour);
    }
    if (down)
        sheet.XFillRect(XTRect<int>(at.x - 3, at.y - 3, at.x + 4, at.y + 4), kBlack);
}

} // namespace

// All or nothing: the first bad line drops the steps read so far. A script of blanks and comments
// gives an empty list, not a failure.
std::optional<std::vector<ToyScriptStep>> ReadToyScript(std::istream& in, std::string* error) {
    std::vector<ToyScriptStep> steps;
    std::string line;
    // Blank and comment lines are counted too, so the number in the error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        ToyScriptStep step;
        std::string extra;
        bool ok = true;
        if (command == "mouse") {
            step.kind = ToyScriptStep::Mouse;
            ok = static_cast<bool>(words >> step.mouse.position.x >> step.mouse.position.y);
            if (ok && words >> extra) {
                // The button flag is set even for a wrong word, which does no harm since the step
                // is then thrown away.
                ok = extra == "down";
                step.mouse.left = true;
            }
        } else if (command == "frames") {
            step.kind = ToyScriptStep::Frames;
            ok = static_cast<bool>(words >> step.frames) && step.frames >= 0;
        } else if (command == "shot") {
            step.kind = ToyScriptStep::Shot;
        } else {
            ok = false;
        }
        // One test for leftovers after any command. It also catches "frames 3x", where the number
        // reads as 3 and the "x" remains.
        if (!ok || words >> extra) {
            if (error)
                *error = "line " + std::to_string(number) + ": can't read \"" + line + "\"";
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

bool RunToyScript(const std::vector<ToyScriptStep>& steps, ToyPlaypen& playpen,
                  const std::filesystem::path& sheetFile) {
    PetWorld& world = playpen.World();
    XDrawPort& screen = world.Screen();
    const XTRect<int> stage = screen.GetBounds();
    int shots = 0;
    // Counted ahead because the sheet's size must be known before the first shot is copied.
    for (const ToyScriptStep& step : steps)
        shots += step.kind == ToyScriptStep::Shot ? 1 : 0;
    if (shots == 0) {
        std::fprintf(stderr, "toyview: the script takes no shot\n");
        return false;
    }
    // Three shots make two rows of two; a single shot gets a sheet one stage wide.
    const int rows = (shots + kColumns - 1) / kColumns;
    const int columns = shots < kColumns ? shots : kColumns;
    XDrawPort sheet;
    sheet.XInitPort(XTRect<int>(0, 0, columns * stage.Width(), rows * stage.Height()), 8, true,
                    true, false);
    // With an odd number of shots above one, the last cell stays this white.
    sheet.XFillRect(sheet.GetBounds(), kWhite);
    // Kept between steps, so a shot right after a mouse step marks the new pointer on the picture
    // of an earlier frame.
    MouseFrame mouse;
    int shot = 0;
    for (const ToyScriptStep& step : steps) {
        switch (step.kind) {
        case ToyScriptStep::Mouse:
            mouse = step.mouse;
            break;
        case ToyScriptStep::Frames:
            for (int i = 0; i < step.frames; ++i)
                playpen.Frame(mouse);
            break;
        case ToyScriptStep::Shot: {
            // On a 640 by 480 stage the third shot (index 2) goes to 0,480.
            const XTPoint<int> at((shot % kColumns) * stage.Width(),
                                  (shot / kColumns) * stage.Height());
            const XTRect<int> cell(at.x, at.y, at.x + stage.Width(), at.y + stage.Height());
            screen.XCopyBits(&sheet, stage, cell);
            // Drawn on the sheet, not the stage, so the mark doesn't get into later frames.
            MarkPointer(sheet, XTPoint<int>(at.x + mouse.position.x, at.y + mouse.position.y),
                        mouse.left);
            ++shot;
            break;
        }
        }
    }
    std::unique_ptr<XMemory> picture(sheet.MakePictureFromBuffer(sheet.GetBounds()));
    if (!picture || !WriteBMPFile(sheetFile.c_str(), picture.get())) {
        std::fprintf(stderr, "toyview: can't write %s\n", sheetFile.c_str());
        return false;
    }
    return true;
}
