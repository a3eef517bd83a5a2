#pragma once
// Where the playpen window opens: the rectangle stored as "Playpen Rect" at the last exit,
// with the smallest sizes and the edges of the screen area that windows may use, or the
// default size centred on the screen.

#include "engine/XStruct.h"

#include <cstdint>
#include <optional>

struct PlaypenPlacement {
    XTRect<int> rect;
    bool systemPosition = false; // the window manager chooses the place; rect gives the size
};

// The stored value is left, top, right and bottom, signed 32 bits each; none when the
// setting is missing.
PlaypenPlacement PlacePlaypenWindow(const std::optional<XTRect<int32_t>>& stored,
                                    const XTRect<int>& screen, const XTRect<int>& workArea);

// Reads and writes "Playpen Rect" (16 bytes, raw binary).
std::optional<XTRect<int32_t>> ReadPlaypenRect();
void WritePlaypenRect(const XTRect<int>& rect);
