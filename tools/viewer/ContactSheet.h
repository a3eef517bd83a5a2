#pragma once
// The viewer without a window: actions played through the interpreter from a standing
// start, their transitions included, drawn frame by frame into a contact sheet (an 8-bit
// BMP), each action from a new row, with a line per frame on standard output.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class ToolSession;
class ViewedCreature;
struct ActionNames;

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
