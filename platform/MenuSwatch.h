#pragma once
// The paint pot's colour swatches as program-drawn menu items: an item whose swatch holds the
// colour's shades carries this drawer.

#include "platform/Menus.h"

namespace platform {

// One swatch item's size in pixels.
constexpr int kSwatchWidth = 75;
constexpr int kSwatchHeight = 18;

// Fills the item with the highlight while the pointer is on it, with the highlight's text
// colour behind the requester's current colour (the item checked), else with the menu's
// colour; then, 2 pixels in from each side, one upright stripe per shade, left to right.
class SwatchDrawer final : public MenuItemDrawer {
public:
    static constexpr uint32_t kHighlight = 0x2F5FBF;
    static constexpr uint32_t kHighlightText = 0xFFFFFF;
    static constexpr uint32_t kMenu = 0xE8E8E8;

    MenuItemSize Measure(const MenuItem& item, const MenuCanvas& canvas) override;
    void Draw(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size, bool selected) override;
};

// The one drawer every swatch item shares.
SwatchDrawer& TheSwatchDrawer();

} // namespace platform
