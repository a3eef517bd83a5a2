#pragma once
// The playpen wallpaper: the picture that the "Playpen Wallpaper" setting names in the
// program's wallpaper folder, or the program's own "Logo" picture (bitmap 508) when that
// name is missing, unreadable or not a plain file name. The stage's background and the
// desktop's stand-in both show it.

#include "engine/XDrawPort.h"

#include <memory>

class Filmstrip;

struct WallpaperTile {
    // The picture drawn into every cell of a port just over 256 pixels each way; null
    // when not even the built-in picture could be had.
    std::unique_ptr<XDrawPort> tile;
    // The named picture failed and the built-in one stands in for it.
    bool builtIn = false;
};

// Loads the named wallpaper, falling back to the built-in picture with a trace line;
// errors met on the way are cleared.
WallpaperTile LoadPlaypenWallpaper(const char* name);

// Frame 0 of a picture drawn into every cell of a port of (256 / w + 1) x w by
// (256 / h + 1) x h pixels; null for an empty picture.
std::unique_ptr<XDrawPort> PreTile(Filmstrip& picture);
