/*
 * Keeps a cushion toy in its held frames while it is grabbed, and answers drops with an overlap
 * test that marks it used on a hit without taking the dropped sprite in.
 */
#include "playpen/Sprite_Pill.h"

#include "engine/Xflmstrp.h"

#include <algorithm>

Sprite_Pill::Sprite_Pill() {
    itsShelvable = true;
    itsSavedWithHolder = true;
}

vlbool Sprite_Pill::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    // Held, it keeps its grabbed look.
    if (Filmstrip* strip = GetFilmstrip(); strip && GetGrabbing() && strip->GetDone())
        strip->PushGroup("GrabbedA");
    AdvanceFilmstrip();
    return true;
}

void Sprite_Pill::UpdateTakeOutStuff() {
    PlayEventGroups({"TakeOutA", "GrabbedA"});
    SendTakeOutEvents();
}

void Sprite_Pill::UpdateGrabbedStuff() {
    PlayEventGroups({"PickUpA", "GrabbedA"});
    SendGrabbedEvents();
}

EDropped Sprite_Pill::DroppedOn(OrboSprite* s) {
    if (!s || s == this)
        return kNotDropped;
    const XTRect<int> pillow = GetDrawRect();
    const XTRect<int> dropped = s->GetDrawRect();
    // Only the part of the drop below its middle and below the pillow's top quarter counts.
    const int left = std::max(pillow.left, dropped.left);
    const int right = std::min(pillow.right, dropped.right);
    // The larger y is the stricter limit: a pillow from 100 to 180 gives 120, a drop from 90 to
    // 130 gives 110, so the overlap runs from 120 to 130 and counts.
    const int top = std::max(dropped.Center().y, pillow.top + pillow.Height() / 4);
    const int bottom = std::min(pillow.bottom, dropped.bottom);
    // Edges that merely meet do not count, and a hidden pillow catches nothing.
    if (right <= left || bottom <= top || !GetVisible())
        return kNotDropped;
    SetUsed(nullptr);
    return kDroppedOn;
}
