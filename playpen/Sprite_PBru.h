#pragma once
// The paint brush (kind 13): held over a pet it paints the body part under its tip in its
// colour, and a mouse it touches turns that colour. It takes its colour from the pot it is
// put into (Sprite_PCan) and keeps it between runs. Just after it is taken, grabbed or
// dropped its tip blinks, so the user sees where it paints.

#include "playpen/ToySprite.h"

class Sprite_PBru : public ToySprite {
public:
    // The shelf puts the brush back into a pot (kind 14).
    static constexpr int kGoesIntoKind = 14;
    static constexpr int kTipDotFrames = 20;
    static constexpr int kTipDotEven = 244;
    static constexpr int kTipDotOdd = 245;

    Sprite_PBru();
    ~Sprite_PBru() override;

    // ---- replaced operations ------------------------------------------------------------
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    // Put into a pot, the brush takes the pot's colour.
    void AddExtras() override;
    void SetUsed(OrboSprite* user) override;

    // ---- operations of this class, in slot order ----------------------------------------
    virtual int SetColor(int colour);
    virtual int GetColor() { return itsColor; }
    virtual void Paint();

    // ---- plain members ------------------------------------------------------------------
    int GetPaintDelay() const { return itsPaintDelay; }
    // The palette index of the blinking tip dot, -1 for none.
    int GetTipDotColor() const { return itsTipDotColor; }
    int GetFramesSinceGrab() const { return itsFramesSinceGrab; }

private:
    vlbool itsLoadColor = true;
    int itsPaintDelay = 0;
    int itsColor = 7;
    int itsTipDotColor = -1;
    int itsFramesSinceGrab = 0;
};
