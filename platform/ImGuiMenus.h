#pragma once
// Draws the main window's menus with Dear ImGui: the host's menu bar along the top and the
// popup menu asked for, inside a frame the overlay has begun.

namespace platform {

// Draws the menus of the installed host, if any, and reports openings, closings and
// choices to it.
void DrawMenus();

} // namespace platform
