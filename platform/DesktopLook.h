#pragma once
// What the program takes from the desktop's settings: whether its fonts are large, and its
// bell.

namespace platform {

// The desktop's interface font is large: the X resource Xft.dpi is above 108, where the
// 8-point interface font grows past 12 pixels.
bool LargeSystemFonts();

// Sounds the desktop's bell, as a refused key does; nothing without a display.
void SystemBeep();

} // namespace platform
