#pragma once
// The shelf's fixed names and numbers: its filmstrip groups, registry values, sound list and
// the few rectangle helpers its layout code shares.

#include "engine/XStruct.h"
#include "playpen/PanelInput.h"

namespace shelflayout {

inline constexpr const char* kSizeGroups[5] = {"ShelfA", "ShelfB", "ShelfC", "ShelfD", "ShelfE"};
// In the order of ShelfSprite::EArea.
inline constexpr const char* kAreaGroups[7] = {"ToysA", "IconA", "IconB", "DoorA",
                                               "LockA", "MiceA", "YardA"};
inline constexpr const char* kButtonGroups[12] = {"ButtonA", "ButtonB", "ButtonC", "ButtonD",
                                                  "ButtonE", "ButtonF", "ButtonG", "ButtonH",
                                                  "ButtonI", "ButtonJ", "ButtonK", "ButtonL"};
// Spot columns in use by size.
inline constexpr int kToyColumns[5] = {0, 3, 5, 3, 5};
inline constexpr const char* kShelfSizeValue = "Shelf Size";
inline constexpr const char* kShelfPointValue = "Shelf Point";
inline constexpr const char* kToyBoxListSizeValue = "ToyBox's ListSize";
inline constexpr const char* kToyBoxNameListValue = "ToyBox's NameList";
inline constexpr const char* kSoundListPath = "\\Art\\Sprites\\Shelf\\Sounds_Shelf.txt";
// The strip by which the user drags the shelf, and the buttons' end of it that doesn't drag.
inline constexpr int kGrabStripHeight = 20;
inline constexpr int kGrabStripButtons = 60;
// The plank under each row of spots, on which the toys stand.
inline constexpr int kPlankDepth = 3;
// Pop-up texts: the buttons' from 8201, the mouse hole's.
inline constexpr int kFirstButtonText = 8201;
inline constexpr int kMouseHoleText = 8250;

inline XTPoint<int> Corner(const XTRect<int>& r) {
    return XTPoint<int>(r.left, r.top);
}
inline XTPoint<int> Plus(const XTPoint<int>& a, const XTPoint<int>& b) {
    return XTPoint<int>(a.x + b.x, a.y + b.y);
}
inline XTRect<int> Moved(XTRect<int> r, const XTPoint<int>& by) {
    return r.Offset(by);
}
// Edges included, as the buttons and areas take the mouse.
using panelinput::Within;

} // namespace shelflayout
