#pragma once
// What the playpen's panels (the shelf, the adoption centre, the pet door) read of the mouse
// and hand the shell, from this frame's globals.

#include "engine/CShlGlobals.h"
#include "engine/XStruct.h"

namespace panelinput {

inline XTPoint<int> MouseNow() {
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
}
inline bool LeftPressedNow() {
    return g_ShlGlobals && g_ShlGlobals->leftButton[0] && !g_ShlGlobals->leftButton[1];
}
inline bool LeftReleasedNow() {
    return g_ShlGlobals && !g_ShlGlobals->leftButton[0] && g_ShlGlobals->leftButton[1];
}
// A panel hands the shell one action a frame.
inline void AskShell(int action) {
    if (g_ShlGlobals)
        g_ShlGlobals->pendingShellAction = action;
}
// Edges included, as the buttons take the mouse.
inline bool Within(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace panelinput
