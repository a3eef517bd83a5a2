#pragma once
// The look of the pet items in the menus: the species icon at the left, the pet's name
// beside it, grey while the pet can't be chosen, and the run-away mark laid over the item
// in red while it is pointed at. The icons are the program's bitmaps 504 to 507.

#include "platform/Menus.h"

#include <cstdint>
#include <optional>
#include <span>

// The pictures a pet item draws with; an empty picture is left out.
struct PetItemPictures {
    platform::MenuImage dog;     // 504
    platform::MenuImage cat;     // 505
    platform::MenuImage mouse;   // 506
    platform::MenuImage runAway; // 507, its marked pixels only
};

// A bitmap file's pixels as a menu picture, the pixels of see-through colour (0x00RRGGBB)
// left out; nothing when the file is not an uncompressed 1-, 4-, 8- or 24-bit bitmap.
std::optional<platform::MenuImage> MenuImageFromBmp(std::span<const uint8_t> file,
                                                    uint32_t seeThrough);

// The room a pet item takes: its text on one line, with the check mark's room and a margin,
// one menu row high.
platform::MenuItemSize MeasureShlMenuItem(const platform::MenuItem& item,
                                          const platform::MenuCanvas& canvas);
// Draws a pet item over an area of size.
void DrawShlMenuItem(const platform::MenuItem& item, platform::MenuCanvas& canvas,
                     platform::MenuItemSize size, bool selected, const PetItemPictures& pictures);

// The drawer the menus give pet items, with the program's own icons (loaded on first use).
platform::MenuItemDrawer& PetItemDrawer();
