#pragma once
// The viewer without a window: actions played through the interpreter from a standing
// start, their transitions included, drawn frame by frame into a contact sheet (an 8-bit
// BMP), each action from a new row, with a line per frame on standard output.

#include "engine/XDrawPort.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScriptSprite;
class ToolSession;
class ViewedCreature;
struct ActionNames;

// One cell of a sheet: the creatures over paper, the size of their draw rectangles' union,
// and where they stood on the stage.
struct SheetCell {
    std::unique_ptr<XDrawPort> picture;
    XTRect<int> rect;
    std::string label;
    bool ended = false; // the last frame of what the row plays, marked
};

// Sets up a stage so wide that no walk drawn into a sheet meets its edge (the interpreter
// keeps a creature on screen, which would stop it); the point in its middle.
XTPoint<int> UseSheetStage();

// The sprites as they stand, drawn in this order (the last over the others).
SheetCell Snapshot(const std::vector<ScriptSprite*>& sprites, std::string label);

// Lays the cells out, each row starting a new line of columns cells, every cell as wide as
// the widest and following what it shows across the floor (ticks every 32 pixels of the
// stage), and writes the sheet; 0 when written, 1 with a message on standard error.
int WriteSheet(const std::vector<SheetCell>& cells, const std::vector<size_t>& rowStarts,
               int columns, const std::filesystem::path& out, ToolSession& session);

struct SheetRequest {
    std::vector<int32_t> actions;
    std::optional<int32_t> from; // the action played first, to stand in its neutral
    int frames = 120;            // at most this many frames of each action
    int every = 1;               // draw every n-th frame (and always the last)
    int columns = 8;
    std::filesystem::path out;
};

// 0 when written; 1 with a message on standard error.
int WriteContactSheet(ViewedCreature& creature, const ActionNames& names,
                      const SheetRequest& request, ToolSession& session);
