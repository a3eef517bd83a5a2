/*
 * Treat boxes keep their contents as a stack: itsAddList holds the sprites, itsAddSize counts
 * them, and the last one is the top that the user can lift. TakeIn pushes and RemSprite pops, and
 * both hand the grabbable state on to the right sprite. A lifted last treat is replaced at once,
 * while one swallowed by an empty box is replaced from Update. For that delay the boxes share
 * s_TreaMine, the box whose turn it is, and s_TreaMake, the permission to go ahead.
 */
#include "playpen/Sprite_TBox.h"

#include "orbo/ToyMaker.h"

#include <algorithm>

// Raised by the constructor and lowered by the destructor, so a treat marked for deletion still
// counts until it is destroyed.
int Sprite_Trea::s_TreaNum = 0;
Sprite_TBox* Sprite_TBox::s_TreaMine = nullptr;
vlbool Sprite_TBox::s_TreaMake = false;

namespace {

constexpr int kTreatKind = 21;
constexpr int16_t kFirstTreatID = 4000;

} // namespace

// ---- the treat --------------------------------------------------------------------------------

Sprite_Trea::Sprite_Trea() {
    itsBuryable = true;
    itsTreat = true;
    ++s_TreaNum;
}

Sprite_Trea::~Sprite_Trea() {
    --s_TreaNum;
}

vlbool Sprite_Trea::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    AdvanceFilmstrip();
    return true;
}

// ---- the box ----------------------------------------------------------------------------------

Sprite_TBox::Sprite_TBox() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

Sprite_TBox::~Sprite_TBox() {
    // A box that goes while it waits to refill would keep every other empty box waiting.
    if (s_TreaMine == this) {
        s_TreaMine = nullptr;
        s_TreaMake = false;
    }
}

// The list must have its slots before TakeIn can accept anything: with 10 slots the room is 10,
// with none it is 0.
int Sprite_TBox::Room() const {
    return std::min(kMaxContents, static_cast<int>(itsAddList.size()));
}

vlbool Sprite_TBox::OnShelf() const {
    return IsPenSprite(GetParent(), PenRole::Shelf);
}

OrboSprite* Sprite_TBox::GetTop() {
    return itsAddSize > 0 ? itsAddList[static_cast<size_t>(itsAddSize - 1)] : nullptr;
}

// The flag is shared, so one box outside limbo is enough to raise it for the box that is waiting.
void Sprite_TBox::PreUpdate() {
    OrboSprite::PreUpdate();
    if (!IsPenSprite(GetParent(), PenRole::Limbo))
        s_TreaMake = true;
}

vlbool Sprite_TBox::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    // With no box waiting, an empty one refills straight away. Otherwise only the waiting box may,
    // once the flag is up, and it gives up its turn first so that the others can follow.
    if (itsAddSize == 0 && Sprite_Trea::AnyLeft()) {
        if (!s_TreaMine) {
            MakeTreat();
        } else if (s_TreaMine == this && s_TreaMake) {
            s_TreaMine = nullptr;
            MakeTreat();
        }
    }
    AdvanceFilmstrip();
    UpdateRects(false);
    return true;
}

void Sprite_TBox::CentreContents() {
    const XTPoint<int> centre = GetInsideRect().Center();
    for (int i = 0; i < itsAddSize; ++i)
        itsAddList[static_cast<size_t>(i)]->SetDrawPoint(centre, false);
}

// For a box whose top is at 200, the area ends at 220 on the shelf and at 225 elsewhere, across
// the box's full width.
XTRect<int> Sprite_TBox::InsideOf() const {
    XTRect<int> inside = GetDrawRect();
    inside.bottom = inside.top + (OnShelf() ? kInsideHeightOnShelf : kInsideHeight);
    return inside;
}

void Sprite_TBox::UpdateRects(vlbool) {
    const XTRect<int> inside = InsideOf();
    SetInsideRect(inside);
    // Clearing the flag keeps the contents from being centred again on each frame. The top's grab
    // rectangle is renewed below in either case, since the hidden treat is picked up through it.
    if (GetMoved()) {
        SetMoved(false);
        CentreContents();
    }
    if (OrboSprite* top = GetTop())
        top->SetGrabRect(inside);
}

EDropped Sprite_TBox::DroppedOn(OrboSprite* s) {
    if (!s || s == this)
        return kNotDropped;
    const XTRect<int> box = GetDrawRect();
    // Either point will do: the sprite's own draw point or the cursor that carries it.
    if (!Within(s->GetDrawPoint(), box) && !Within(GetCursorPoint(), box))
        return kNotDropped;
    const bool fits = s->itsTreat && itsAddSize < kMaxContents;
    // On the shelf a fitting treat is accepted without asking whether the box is visible;
    // elsewhere visibility is required.
    if (OnShelf() && GetGrabable() && fits)
        return kDroppedInto;
    if (GetGrabable() && GetVisible())
        return fits ? kDroppedInto : kDroppedOn;
    return kNotDropped;
}

vlbool Sprite_TBox::TakeIn(OrboSprite* sprite) {
    if (itsAddSize >= Room())
        return false;
    // The old top is buried before the new one goes on, so two treats cannot be grabbed from the
    // same box at once.
    if (OrboSprite* top = GetTop()) {
        top->SetGrabable(false);
        top->SetShuffleSpriteNull();
    }
    // Up to date even before the first frame: a new box makes its treat in its set-up.
    const XTRect<int> inside = InsideOf();
    SetInsideRect(inside);
    sprite->SetParent(this);
    sprite->SetVisible(false);
    sprite->SetGrabRect(inside);
    sprite->SetDrawPoint(inside.Center(), false);
    sprite->SetShuffleSprite(this, kShuffleAbove);
    itsAddList[static_cast<size_t>(itsAddSize++)] = sprite;
    return true;
}

void Sprite_TBox::OfferTreat(ToySprite* treat) {
    treat->CopyInstanceList(*this);
    OrboSprite* made = SetUpToy(treat, GetNewUniqueID(kFirstTreatID), nullptr, nullptr);
    if (!made)
        return;
    // Nothing holds a treat that was refused, so it is marked for deletion here.
    if (!TakeIn(made)) {
        made->SetShouldIBeDeleted(true);
        return;
    }
    Redraw();
}

void Sprite_TBox::Redraw() {
    Invalidate(nullptr, true);
    if (OnShelf())
        if (auto* shelf = dynamic_cast<OrboSprite*>(GetParent()))
            shelf->UpdateRects(true);
}

void Sprite_TBox::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite || !sprite->itsTreat)
        return;
    if (sprite->GetAdjValue(kAdjKind) == kTreatKind) {
        // A treat given back is swallowed; an emptied box makes the next one after a frame.
        const bool wasEmpty = itsAddSize == 0;
        sprite->SetShouldIBeDeleted(true);
        if (wasEmpty) {
            s_TreaMine = this;
            s_TreaMake = false;
        }
        return;
    }
    if (!TakeIn(sprite))
        return;
    sprite->AddExtras();
    Redraw();
}

void Sprite_TBox::RemSprite(OrboSprite* sprite, OrboSprite* to) {
    if (!sprite || sprite != GetTop())
        return;
    // The count drops before GetTop is asked again. With three treats, slot 2 is cleared, the
    // count becomes 2 and the treat in slot 1 becomes grabbable.
    LeaveForPlaypen(sprite, to);
    itsAddList[static_cast<size_t>(--itsAddSize)] = nullptr;
    if (OrboSprite* top = GetTop()) {
        top->SetGrabable(true);
        top->SetShuffleSprite(this, kShuffleAbove);
    } else {
        MakeTreat();
    }
    Redraw();
}

// The top treat follows the box, so a box that is locked cannot be emptied either; the result
// returned is the box's own.
vlbool Sprite_TBox::SetGrabable(vlbool b) {
    if (OrboSprite* top = GetTop())
        top->SetGrabable(b);
    return OrboSprite::SetGrabable(b);
}
