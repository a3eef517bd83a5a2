/*
 * Publishes the newest banner sprite as the global one and turns stored tip numbers into pointers
 * into its list.
 */
#include "playpen/BannerSprite.h"

BannerSprite* g_BannerSprite = nullptr;

BannerSprite::BannerSprite() {
    g_BannerSprite = this;
}

BannerSprite::~BannerSprite() {
    if (g_BannerSprite == this)
        g_BannerSprite = nullptr;
}

const Banner* BannerSprite::GetDisciplineTip() const {
    return TipAt(itsDisciplineTip);
}

const Banner* BannerSprite::TipAt(int index) const {
    if (index < 0 || index >= itsTips.GetSize())
        return nullptr;
    return &itsTips[index];
}
