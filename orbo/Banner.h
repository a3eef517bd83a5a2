#pragma once
// One line of a banner file: a tip text or a module picture, with the conditions under
// which it may be shown and how long it stays.

#include "engine/XArray.h"
#include "engine/XStruct.h"

#include <cstdint>

struct Banner {
    static constexpr int kTextSize = 260;
    static constexpr int kKindText = 0;
    static constexpr int kKindPicture = 1;
    static constexpr int kKindOff = -1;

    char text[kTextSize] = {};   // the tip, or the picture's bitmap name
    char module[kTextSize] = {}; // the module holding the picture
    int32_t kind = kKindOff;
    int32_t edition = -1;
    int32_t species = -1;
    int32_t mode = -1;
    int32_t startMonth = -1;
    int32_t endMonth = -1;
    int32_t startDay = -1;
    int32_t endDay = -1;
    int32_t startYear = -1;
    int32_t endYear = -1;
    int32_t pets = -1;
    int32_t rarity = 0;
    int32_t frames = 0;
    int32_t always = 0;
};

// Appends the banner lines of a banner file's text to list. Each line, ended by a line
// break, holds the text, the module and fourteen integers separated by tabs; a last line
// without its break is not read, empty lines are skipped.
void AddBannerLines(const char* text, vlvector<Banner>& list);
