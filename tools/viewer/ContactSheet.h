#pragma once
// The viewer without a window: one action played through the interpreter from a standing
// start, its transitions included, drawn frame by frame into a contact sheet (an 8-bit
// BMP), with a line per frame on standard output.

#include <cstdint>
#include <filesystem>
#include <optional>

class ToolSession;
class ViewedCreature;
struct ActionNames;

struct SheetRequest {
    int32_t action = 0;
    std::optional<int32_t> from; // the action played first, to stand in its neutral
    int frames = 120;            // at most this many frames of the action
    int columns = 8;
    std::filesystem::path out;
};

// 0 when written; 1 with a message on standard error.
int WriteContactSheet(ViewedCreature& creature, const ActionNames& names,
                      const SheetRequest& request, ToolSession& session);
