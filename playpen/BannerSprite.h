#pragma once
// The tip banner along the bottom of the stage, and the reader of banner files that every
// object's event banners go through.

#include "creature/OrboSprite.h"
#include "engine/XArray.h"
#include "playpen/Banner.h"

class BannerSprite : public OrboSprite {
public:
    // Appends the banner lines of a banner file's text to list. Each line, ended by a line
    // break, holds the text, the module and fourteen integers separated by tabs; a last
    // line without its break is not read, empty lines are skipped.
    static void AddBannerDataToBArray(const char* text, vlvector<Banner>& list);
};
