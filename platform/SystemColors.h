#pragma once
// The colours of the desktop's own elements (window frames, highlight, menu text) that
// the program's drawing asks for by name, in the order of the program's ESysColor: a
// fixed, quiet scheme, since the program draws its own menus and dialogs.

#include <cstdint>

namespace platform {

struct SystemColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr int kSystemColorCount = 21;

SystemColor GetSystemColor(int which);

// The four colours the system keeps for itself in an 8-bit palette (entries 8, 9, 246
// and 247).
SystemColor GetReservedPaletteColor(int entry);

} // namespace platform
