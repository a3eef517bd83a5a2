#pragma once
// The tip banner along the bottom of the stage, and the reader of banner files that every
// object's event banners go through.

#include "engine/XArray.h"
#include "orbo/Banner.h"
#include "orbo/OrboSprite.h"

class BannerSprite : public OrboSprite {
public:
    // Appends the banner lines of a banner file's text to list (see AddBannerLines).
    static void AddBannerDataToBArray(const char* text, vlvector<Banner>& list) {
        AddBannerLines(text, list);
    }
};
