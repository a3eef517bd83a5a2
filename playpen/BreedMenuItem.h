#pragma once
// A breed's item in the adoption centre's breed menu: the breed's thumbnail at the left and
// its name beside it, so the user sees the breed before choosing it.

#include "platform/Menus.h"

#include <memory>

class XDrawPort;

// The thumbnail's 8-bit pixels in the program palette's colours.
platform::MenuImage MenuImageOfPort(XDrawPort& port);

// The picture at half its size, each pixel the mean of four: eight breeds' thumbnails then
// fit the playpen's height in one menu.
platform::MenuImage HalfSize(const platform::MenuImage& image);

// A drawer holding one breed's picture.
std::unique_ptr<platform::MenuItemDrawer> MakeBreedItemDrawer(platform::MenuImage picture);
