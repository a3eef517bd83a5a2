/*
 * Paints a colour swatch item as a background with upright stripes, one per shade; a single shared
 * drawer serves the items, as it keeps no state.
 */
#include "platform/MenuSwatch.h"

#include "platform/Presenter.h"

namespace platform {

MenuItemSize SwatchDrawer::Measure(const MenuItem&, const MenuCanvas&) {
    return {kSwatchWidth, kSwatchHeight};
}

void SwatchDrawer::Draw(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size,
                        bool selected) {
    // Being selected wins over being checked.
    const uint32_t back = selected ? kHighlight : item.checked ? kHighlightText : kMenu;
    canvas.Fill({0, 0, size.width, size.height}, back);
    const int shades = static_cast<int>(item.swatch.size());
    const int width = kSwatchWidth - 4;
    for (int d = 0; d < shades; ++d) {
        // Multiplying before dividing spreads the leftover pixels without gaps: 4 shades over 71
        // pixels have edges at 2, 19, 37, 55 and 73.
        const int from = 2 + width * d / shades;
        const int to = 2 + width * (d + 1) / shades;
        canvas.Fill({from, 2, to, size.height - 2}, item.swatch[static_cast<size_t>(d)]);
    }
}

SwatchDrawer& TheSwatchDrawer() {
    static SwatchDrawer drawer;
    return drawer;
}

} // namespace platform
