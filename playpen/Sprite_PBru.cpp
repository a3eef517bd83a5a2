/*
 * Paints with the brush while it is grabbed or used, at a pace set by its own animation. Update
 * loads the saved colour once, counts the delay down and calls Paint when it reaches zero; it also
 * picks the blinking dot that Draw puts on the tip. The colour changes through SetColor, which
 * remaps the filmstrip, and the destructor hands it to paint::SaveOrForgetColor.
 */
#include "playpen/Sprite_PBru.h"

#include "engine/XDrawPort.h"
#include "engine/Xflmstrp.h"
#include "playpen/PaintStroke.h"
#include "playpen/Sprite_PCan.h"

Sprite_PBru::Sprite_PBru() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsPaintable = true;
    itsSavedWithHolder = true;
    itsShelfContainerKind = kGoesIntoKind;
}

Sprite_PBru::~Sprite_PBru() {
    paint::SaveOrForgetColor(*this, itsColor);
}

int Sprite_PBru::SetColor(int colour) {
    itsColor = colour;
    paint::RemapFilmstrip(*this, colour);
    return itsColor;
}

void Sprite_PBru::Paint() {
    if (!paint::PaintUnderTip(*this, itsColor))
        return;
    Filmstrip* strip = GetFilmstrip();
    // The length of "UsedA" is the wait: 8 frames put strokes 8 updates apart. A stroke that
    // painted nothing sets no delay, so the next update tries again.
    itsPaintDelay = strip ? strip->GetGroupCount("UsedA") : 0;
    // Waiting for the strip to finish keeps strokes from piling up groups.
    if (GetGrabbing() && strip && strip->GetDone())
        strip->PushGroup("UsedA");
    PlayFoleySound(paint::kFoleyPaint);
}

vlbool Sprite_PBru::Update(vlbool force) {
    if (itsLoadColor) {
        itsLoadColor = false;
        SetColor(paint::LoadColor(GetUniqueID(), itsColor));
    }
    if (!ToySprite::Update(force))
        return false;
    if (itsPaintDelay > 0)
        --itsPaintDelay;
    if (GetGrabbing() && itsPaintDelay == 0)
        Paint();
    if (JustTakeOut() || JustGrabbed() || JustDropped()) {
        itsFramesSinceGrab = 0;
    } else {
        ++itsFramesSinceGrab;
        // Counts 1 to 19 blink, odd ones in 245 and even ones in 244; from 20 on the dot is off.
        if (itsFramesSinceGrab < kTipDotFrames)
            itsTipDotColor = itsFramesSinceGrab % 2 == 0 ? kTipDotEven : kTipDotOdd;
        else
            itsTipDotColor = -1;
        UpdateFilmstripAndRect();
    }
    return true;
}

void Sprite_PBru::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    OrboSprite::Draw(clip, spriteRect, port, mode);
    Filmstrip* strip = GetFilmstrip();
    if (!port || itsTipDotColor < 0 || !strip ||
        strip->GetCurIndex() != strip->GetCommentIndex("GrabbedA"))
        return;
    // The tip in the port's coordinates, as the rectangle received is.
    const XTPoint<int> tip = paint::Tip(GetDrawPoint());
    const XTRect<int> rect = GetDrawRect();
    // With the tip at 105, the draw rectangle's left at 100 and spriteRect's left at 20, x is 25.
    const int x = tip.x - rect.left + spriteRect.left;
    const int y = tip.y - rect.top + spriteRect.top;
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
        port->XFillRect(XTRect<int>(x, y, x + 1, y + 1), itsTipDotColor);
}

void Sprite_PBru::AddExtras() {
    // The cast gives null for a missing parent or one that is no pot, and the brush then keeps its
    // colour.
    auto* pot = dynamic_cast<Sprite_PCan*>(GetParent());
    if (pot && pot->GetGrabable() && pot->GetAdjValue(kAdjKind) == kGoesIntoKind)
        SetColor(pot->GetColor());
}

void Sprite_PBru::SetUsed(OrboSprite*) {
    if (itsPaintDelay == 0)
        Paint();
    if (Filmstrip* strip = GetFilmstrip()) {
        strip->PushGroup("DroppedA");
        strip->PushGroup("RestingA");
    }
    PlayFoleySound(kFoleyDrop);
}
