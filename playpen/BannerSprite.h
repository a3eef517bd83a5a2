#pragma once
// The tip banner along the bottom of the stage, and the reader of banner files that every
// object's event banners go through.

#include "engine/XArray.h"
#include "orbo/Banner.h"
#include "orbo/OrboSprite.h"

class BannerSprite : public OrboSprite {
public:
    BannerSprite();
    ~BannerSprite() override;

    // Appends the banner lines of a banner file's text to list (see AddBannerLines).
    static void AddBannerDataToBArray(const char* text, vlvector<Banner>& list) {
        AddBannerLines(text, list);
    }

    // ---- the tips the pets show ----
    // The cycle list of tips; the first is the one a stroke shows.
    vlvector<Banner>& GetTips() { return itsTips; }
    // The tip shown when the discipline toy is used; null until the tips name one.
    const Banner* GetDisciplineTip() const;
    void SetDisciplineTip(int index) { itsDisciplineTip = index; }

    // ---- learning ----
    static constexpr int kTrainingTips = 5;
    // The tip a reward shows, and the five that training starts with (which one: 0 to 4);
    // null until the tips name them.
    const Banner* GetPraiseTip() const { return TipAt(itsPraiseTip); }
    void SetPraiseTip(int index) { itsPraiseTip = index; }
    const Banner* GetTrainingTip(int which) const {
        return which >= 0 && which < kTrainingTips ? TipAt(itsTrainingTips[which]) : nullptr;
    }
    void SetTrainingTip(int which, int index) {
        if (which >= 0 && which < kTrainingTips)
            itsTrainingTips[which] = index;
    }

private:
    // The tip at index, or null outside the list.
    const Banner* TipAt(int index) const;

    vlvector<Banner> itsTips;
    int itsDisciplineTip = -1;
    int itsPraiseTip = -1;
    int itsTrainingTips[kTrainingTips] = {-1, -1, -1, -1, -1};
};

extern BannerSprite* g_BannerSprite;
