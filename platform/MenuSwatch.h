#pragma once
// The owner-drawn colour swatch of a menu item (the paint pot's colours), drawn with Dear
// ImGui inside a menu or popup that is being drawn.

namespace platform {

struct MenuItem;

// Size of one swatch item in pixels.
constexpr float kSwatchWidth = 75;
constexpr float kSwatchHeight = 18;

// Draws item's swatch: the highlight behind it while the pointer is on it, a lighter mark
// behind the current colour, its shades as stripes inside a 2-pixel margin. True when it was
// chosen.
bool DrawSwatchItem(const MenuItem& item);

} // namespace platform
