#pragma once
// A pet's thumbnail (its head shot) as a picture the dialogs show: the see-through key 253
// left out.

#include "platform/Menus.h"

class XDib;

// Empty when there is no thumbnail or it is not an 8-bit packed bitmap.
platform::MenuImage ThumbnailPicture(const XDib* thumbnail);
