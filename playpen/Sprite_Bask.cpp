/*
 * Stacks sprites inside another sprite: taking one makes the basket its parent, hides it and
 * appends it to itsAddList, and letting one go closes the gap. The first itsAddSize slots are in
 * use, bottom of the stack first. Update carries the contents along when the basket has moved,
 * updates them and collects the area to redraw. Draw paints the basket, its contents and the front
 * in that order. When the shelf becomes the parent, AddExtras empties the basket.
 */
#include "playpen/Sprite_Bask.h"

#include "engine/XDrawPort.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "orbo/ToyMaker.h"

#include <algorithm>
#include <vector>

Sprite_Bask::Sprite_Bask() {
    itsShelvable = true;
    itsSavedWithHolder = true;
}

// Zero until MakeRoom has sized the list, so a basket that is not set up takes nothing.
int Sprite_Bask::Room() const {
    return std::min(kMaxContents, static_cast<int>(itsAddList.size()));
}

XTPoint<int> Sprite_Bask::GetInBasketPoint() {
    const XTPoint<int> p = GetDrawPoint();
    return XTPoint<int>(p.x, p.y + 50);
}

XTPoint<int> Sprite_Bask::GetCenterLipPoint() {
    const XTPoint<int> p = GetDrawPoint();
    return XTPoint<int>(p.x, p.y + 10);
}

// ---- per frame ------------------------------------------------------------------------------

vlbool Sprite_Bask::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    // A finished group is queued again for as long as the basket is held, so the grabbed animation
    // repeats.
    if (Filmstrip* strip = GetFilmstrip(); strip && GetGrabbing() && strip->GetDone())
        strip->PushGroup("GrabbedA");
    AdvanceFilmstrip();
    // Comes before the loop, so that the contents are already shifted to the basket's new place
    // when their rectangles are collected.
    UpdateRects(false);
    // The contents take their frame from the basket, and it redraws what they cover.
    XTRect<int> combined = GetDrawRect();
    for (int i = 0; i < itsAddSize; ++i) {
        OrboSprite* content = Content(i);
        content->Update(true);
        combined = stagerect::Union(combined, content->GetDrawRect());
        combined = stagerect::Union(combined, content->GetExtraRect());
    }
    SetExtraRect(combined);
    return true;
}

void Sprite_Bask::UpdateTakeOutStuff() {
    PlayEventGroups({"TakeOutA", "GrabbedA"});
    SendTakeOutEvents();
}

// Later tests win over earlier ones: a toy too wide for both margins ends up aligned to the right
// one, and a toy taller than the inside stands on its bottom and sticks out above. With the
// basket's top at 100 the inside runs from 155 to 195. A toy 60 high with its top at 170 passes
// the depth test (155 to 175), but its bottom at 230 moves it up by 35, to a top of 135.
void Sprite_Bask::KeepInside(OrboSprite* toy) {
    const XTRect<int> inside = GetInsideRect();
    XTRect<int> r = toy->GetDrawRect();
    auto shift = [&r](int dx, int dy) { r.Offset(XTPoint<int>(dx, dy)); };
    if (r.left < inside.left + kToyMargin)
        shift(inside.left + kToyMargin - r.left, 0);
    if (r.right > inside.right - kToyMargin)
        shift(inside.right - kToyMargin - r.right, 0);
    if (r.top < inside.top)
        shift(0, inside.top - r.top);
    else if (r.top > inside.top + kToyMargin)
        shift(0, inside.top + kToyMargin - r.top);
    if (r.bottom > inside.bottom)
        shift(0, inside.bottom - r.bottom);
    toy->SetDrawRect(r, false);
}

void Sprite_Bask::UpdateRects(vlbool placeContents) {
    // On the shelf the inside is empty, which makes DroppedOn refuse every sprite.
    if (IsPenSprite(GetParent(), PenRole::Shelf)) {
        SetInsideRect(XTRect<int>());
        return;
    }
    const XTRect<int> draw = GetDrawRect();
    SetInsideRect(
        XTRect<int>(draw.left, draw.top + kInsideTop, draw.right, draw.top + kInsideBottom));
    const XTPoint<int> origin(draw.left, draw.top);
    if (GetMoved()) {
        SetMoved(false);
        // The contents move by the basket's own step and so keep their places in it: an origin
        // going from (100, 200) to (110, 195) moves each by (10, -5). The first call has no
        // earlier origin and only records one.
        if (itsOriginKnown && origin != itsContentsOrigin) {
            const XTPoint<int> by = origin - itsContentsOrigin;
            for (int i = 0; i < itsAddSize; ++i) {
                const XTPoint<int> p = Content(i)->GetDrawPoint();
                Content(i)->SetDrawPoint(XTPoint<int>(p.x + by.x, p.y + by.y), false);
            }
        }
    }
    itsContentsOrigin = origin;
    itsOriginKnown = true;
    if (placeContents) {
        for (int i = 0; i < itsAddSize; ++i)
            if (Content(i)->GetAdjValue(kAdjType) == kTypeToy)
                KeepInside(Content(i));
        Invalidate(nullptr, true);
    }
    SetGrabRect(XTRect<int>(draw.left, draw.top, draw.right, draw.top + kGrabHeight));
}

// ---- contents -------------------------------------------------------------------------------

EDropped Sprite_Bask::DroppedOn(OrboSprite* s) {
    if (!s || s == this)
        return kNotDropped;
    const XTRect<int> inside = GetInsideRect();
    // Either the sprite's draw point or the cursor has to be inside, so a toy held off-centre
    // still counts.
    if (stagerect::IsEmpty(inside) ||
        (!Within(s->GetDrawPoint(), inside) && !Within(GetCursorPoint(), inside)))
        return kNotDropped;
    if (!GetGrabable() || !GetVisible())
        return kNotDropped;
    return s->itsBasketable && itsAddSize < Room() ? kDroppedInto : kDroppedOn;
}

void Sprite_Bask::StackContents() {
    for (int i = 1; i < itsAddSize; ++i)
        Content(i)->SetShuffleSprite(Content(i - 1), kShuffleAbove);
}

void Sprite_Bask::AllowCache() {
    // Only a basket set up with a cached picture has one to use.
    if (GetLazyPort())
        SetLazy(itsLiveContents == 0);
}

void Sprite_Bask::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite || !sprite->itsBasketable || itsAddSize >= Room())
        return;
    Take(sprite);
}

// Unlike AddSprite this does not ask for itsBasketable. The parent test keeps a pet from being
// listed twice.
vlbool Sprite_Bask::TakePet(OrboSprite* pet) {
    if (!pet || pet->GetParent() == this || itsAddSize >= Room())
        return false;
    Take(pet);
    return true;
}

void Sprite_Bask::Take(OrboSprite* sprite) {
    if (sprite->GetAdjValue(kAdjType) == kTypeToy)
        KeepInside(sprite);
    // The callers have compared itsAddSize with Room(), which keeps this index in range.
    itsAddList[static_cast<size_t>(itsAddSize++)] = sprite;
    sprite->SetParent(this);
    sprite->SetVisible(false); // drawn by the basket
    sprite->SetShuffleSprite(this, kShuffleAboveIfBelow);
    // Needs the new parent in place, because AddExtras may read it: Sprite_Danc decides there
    // whether its pom-pom shows.
    sprite->AddExtras();
    StackContents();
    if (!sprite->GetLazy())
        ++itsLiveContents;
    AllowCache();
    // Widened at once, so that the newcomer's area is covered before the next Update rebuilds the
    // rectangle.
    XTRect<int> combined = stagerect::Union(GetExtraRect(), sprite->GetDrawRect());
    SetExtraRect(stagerect::Union(combined, sprite->GetExtraRect()));
    Invalidate(nullptr, true);
}

void Sprite_Bask::RemSprite(OrboSprite* sprite, OrboSprite* to) {
    if (!sprite || sprite->GetParent() != this)
        return;
    OrboSprite** first = itsAddList.data();
    OrboSprite** last = first + itsAddSize;
    OrboSprite** found = std::find(first, last, sprite);
    if (found == last)
        return;
    LeaveForPlaypen(sprite, to);
    std::move(found + 1, last, found);
    itsAddList[static_cast<size_t>(--itsAddSize)] = nullptr;
    Invalidate(nullptr, true);
    if (!sprite->GetLazy())
        itsLiveContents = std::max(itsLiveContents - 1, 0);
    AllowCache();
    // The sprite removed may have been the first, which StackContents does not place, so the new
    // first is tied to the basket again.
    if (itsAddSize > 0)
        Content(0)->SetShuffleSprite(this, kShuffleAboveIfBelow);
    StackContents();
}

void Sprite_Bask::AddExtras() {
    if (IsPenSprite(GetParent(), PenRole::Shelf)) {
        ShelveContents();
        return;
    }
    const bool onDesktop = IsPenSprite(GetParent(), PenRole::Desktop);
    for (int i = 0; i < itsAddSize; ++i)
        Content(i)->SetGrabable(onDesktop);
}

void Sprite_Bask::ShelveContents() {
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    // Taken out first: the new parents' AddSprite may ask this basket to let go.
    std::vector<OrboSprite*> contents(itsAddList.begin(), itsAddList.begin() + itsAddSize);
    // With the list empty, a RemSprite call for one of these finds no entry and returns without
    // touching the counts.
    std::fill(itsAddList.begin(), itsAddList.end(), nullptr);
    itsAddSize = 0;
    itsLiveContents = 0;
    AllowCache();
    for (OrboSprite* content : contents) {
        content->SetShuffleSpriteNull();
        // A content that may not lie on the shelf, or finds no shelf, goes to the desktop.
        OrboSprite* to = content->itsShelvable && shelf ? shelf : desktop;
        if (to)
            to->AddSprite(content, this);
    }
    Invalidate(nullptr, true);
}

vlbool Sprite_Bask::SetGrabable(vlbool b) {
    for (int i = 0; i < itsAddSize; ++i)
        Content(i)->SetGrabable(b);
    return OrboSprite::SetGrabable(b);
}

// ---- drawing --------------------------------------------------------------------------------

int Sprite_Bask::FrontFrame() {
    Filmstrip* strip = GetFilmstrip();
    const int current = strip ? strip->GetCurIndex() : -1;
    if (current < 0)
        return -1;
    // Walks back to the start of the group shown, whose length is the distance to the front. With
    // a group of four at frames 10 to 13 and frame 12 showing, first is 10 and the front is 12 + 4
    // = 16, the third frame of the group starting at 14.
    int first = current;
    while (first > 0 && !(strip->GetFlags(first) & flm::FrameFlag::FirstOfGroup))
        --first;
    const int front = current + strip->GetGroupCount(first);
    if (front < strip->GetNumFrames())
        return front;
    // Module art without fronts: the basket goes on without them.
    if (!itsFrontsWarned) {
        itsFrontsWarned = true;
        QueueToyWarning(ErrBadFrame, strip->GetDebugName());
    }
    return -1;
}

void Sprite_Bask::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    OrboSprite::Draw(clip, spriteRect, port, mode);
    // Stacked inside, limited like the basket to the area being redrawn.
    for (int i = 0; i < itsAddSize; ++i)
        Content(i)->Draw(clip, Content(i)->GetDrawRect(), port, kStackDrawNormal);
    const int front = FrontFrame();
    if (front < 0 || !port)
        return;
    Filmstrip* strip = GetFilmstrip();
    XTRect<int> rect = spriteRect;
    strip->MoveFrameRect(rect, front, strip->GetCurIndex());
    strip->DrawFilmstripImage(front, port, rect, &clip, XDrawPort::kTransparentIndex, false);
}
