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
    if (itsDisciplineTip < 0 || itsDisciplineTip >= itsTips.GetSize())
        return nullptr;
    return &itsTips[itsDisciplineTip];
}
