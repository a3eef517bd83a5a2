#pragma once
// The title over the adoption centre: the program's logo, drawn once into the background.

#include "orbo/OrboSprite.h"

class TitleSprite : public OrboSprite {
public:
    static constexpr const char* kLogoPath = "\\Art\\AutoBuild\\KiboLogo.bmp";
    static constexpr int kCentreX = 405;
    static constexpr int kCentreY = 95;

    TitleSprite();
    ~TitleSprite() override;

    void InitTitleSprite(int16_t id, const char* name, XSprite* parent);
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
};

extern TitleSprite* g_TitleSprite;
