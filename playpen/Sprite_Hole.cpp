/*
 * Keeps a hole's depth and a stack of the toys buried in it. Dig changes the depth adjective and
 * the frame follows from it; DroppedOn reads the same depth to decide whether a toy goes in. The
 * first itsAddSize slots of itsAddList are the stack, its last used slot the top. AddSprite and
 * RemSprite hand the grabable state and the shuffle link from one top to the next, and UpdateRects
 * then adjusts the top to the depth.
 */
#include "playpen/Sprite_Hole.h"

#include "engine/CShlGlobals.h"
#include "engine/Xflmstrp.h"

#include <algorithm>
#include <cstring>

namespace {

// Holders restore a saved hole by its name.
OrboSprite* MakeSavedHole(const char* displayName) {
    return std::strcmp(displayName, "Hole") == 0 ? new Sprite_Hole : nullptr;
}

// The comma expression registers the maker while statics are initialised and yields true; the
// variable exists only to run it.
[[maybe_unused]] const bool s_HoleMakerSet = (SetMadeObjectMaker(MakeSavedHole), true);

constexpr int kHoleDepthOffset = -30000; // every other sprite is drawn over it

bool Inside(const XTPoint<int>& p, const XTRect<int>& r) {
    return stagerect::Contains(r, p);
}

} // namespace

Sprite_Hole::Sprite_Hole() {
    itsSavedWithHolder = true;
    SetClipable(false);
    SetZOrderOffset(kHoleDepthOffset);
}

void Sprite_Hole::InitToy(int16_t uniqueID, const char*, XSprite* parent) {
    InitOrboSprite(uniqueID, "Hole", parent, kTypeOther);
    SetVisible(true);
    SetFriction(0.7);
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    strip->LoadFilmstrip(kFilmstrip, false);
    strip->JumpCut("UsedA");
    SetDrawRect(strip->GetBounds("UsedA"), false);
    itsLastFrame = strip->GetGroupCount("UsedA") - 1;
    // All 50 slots exist from the start, because AddSprite writes by index and never grows the
    // list.
    itsAddList.assign(kMaxBuried, nullptr);
    itsAddSize = 0;
    SetAdjValue(kAdjKind, 11);
    SetAdjValue(static_cast<EAdj>(4), 1);
    SetAdjValue(kAdjMaterial, -1);
    SetAdjValue(static_cast<EAdj>(21), 60);
    SetAdjValue(kAdjSize, 0);
}

OrboSprite* Sprite_Hole::GetTop() const {
    return itsAddSize > 0 ? itsAddList[static_cast<size_t>(itsAddSize - 1)] : nullptr;
}

void Sprite_Hole::ShowDepth() {
    Filmstrip* strip = GetFilmstrip();
    if (!strip)
        return;
    const int first = strip->GetCommentIndex("UsedA");
    if (first < 0)
        return;
    // Integer division rounds down: with itsLastFrame 10, depth 55 gives 550 / 100 = 5, and only
    // depth 100 reaches the last frame.
    strip->PushFrame(first + GetDepth() * itsLastFrame / kFullDepth);
}

vlbool Sprite_Hole::Dig(vlbool deeper) {
    const int depth = GetDepth();
    // The limits make the end tests below exact: 99 + 3 stops at 100 and 4 - 6 stops at 0. From
    // empty, 34 strokes dig the hole fully; 17 fill it again.
    const int now =
        deeper ? std::min(depth + kDigStroke, kFullDepth) : std::max(depth - kFillStroke, 0);
    SetAdjValue(kAdjSize, now);
    ShowDepth();
    return deeper ? now == kFullDepth : now == 0;
}

vlbool Sprite_Hole::Update(vlbool force) {
    // Runs ahead of the base update, so the frame is chosen even when that returns false.
    if (itsShowDepth) {
        itsShowDepth = 0;
        ShowDepth();
    }
    if (!ToySprite::Update(force))
        return false;
    SetZOrderOffset(kHoleDepthOffset);
    itsFresh = 0;
    UpdateFilmstripAndRect();
    UpdateRects(false);
    return true;
}

void Sprite_Hole::UpdateRects(vlbool) {
    const XTRect<int> rect = GetDrawRect();
    SetInsideRect(rect);
    // Buried toys follow the hole only when it has moved; clearing the flag first makes this
    // happen once per move.
    if (GetMoved()) {
        SetMoved(false);
        for (int i = 0; i < itsAddSize; ++i)
            if (OrboSprite* buried = itsAddList[static_cast<size_t>(i)])
                buried->SetDrawPoint(rect.Center(), false);
    }
    if (OrboSprite* top = GetTop()) {
        // Only a deep hole lets its top toy be dug up.
        const bool deep = GetDepth() >= kBuryDepth;
        // Set anew on every call, so filling the hole below 80 locks the top toy in and digging it
        // out again frees it.
        top->SetGrabable(deep);
        if (deep)
            top->SetGrabRect(rect);
    }
}

EDropped Sprite_Hole::DroppedOn(OrboSprite* sprite) {
    if (!sprite || sprite == this)
        return kNotDropped;
    const XTRect<int> rect = GetDrawRect();
    const XTPoint<int> cursor = GetCursorPoint();
    // Either the toy's draw point or the cursor over the hole is enough.
    if (!Inside(sprite->GetDrawPoint(), rect) && !Inside(cursor, rect))
        return kNotDropped;
    if (!GetVisible())
        return kNotDropped;
    // The same limit as a depth of at least 80. A toy that does not qualify still counts as
    // dropped on the hole.
    if (sprite->itsBuryable && itsAddSize < kMaxBuried && GetDepth() > kBuryDepth - 1)
        return kDroppedInto;
    return kDroppedOn;
}

void Sprite_Hole::AddSprite(OrboSprite* sprite, OrboSprite* from) {
    if (!sprite)
        return;
    // A new hole takes nothing in until its first full update or LoadToys clears itsFresh.
    if (itsFresh) {
        if (OrboSprite* shelf = GetPenSprite(PenRole::Shelf))
            shelf->AddSprite(sprite, from);
        return;
    }
    // Depth is not tested here; DroppedOn does that for drops, so a direct caller can add to a
    // shallow hole.
    if (!sprite->itsBuryable || itsAddSize >= kMaxBuried)
        return;
    // The old top gives up its grab and its shuffle link before it is covered, so only the new top
    // is reachable.
    if (OrboSprite* top = GetTop()) {
        top->SetGrabable(false);
        top->SetShuffleSpriteNull();
    }
    itsAddList[static_cast<size_t>(itsAddSize++)] = sprite;
    const XTRect<int> rect = GetDrawRect();
    sprite->SetParent(this);
    sprite->SetVisible(false);
    sprite->SetGrabRect(rect);
    sprite->SetDrawPoint(rect.Center(), false);
    sprite->SetShuffleSprite(this, kShuffleAbove);
    sprite->AddExtras();
    Invalidate(nullptr, true);
}

void Sprite_Hole::RemSprite(OrboSprite* sprite, OrboSprite* to) {
    // A toy further down stays where it is until those above it are taken out.
    if (!sprite || sprite != GetTop())
        return;
    sprite->SetShuffleSpriteNull();
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    if (to && desktop)
        desktop->AddSprite(sprite, to);
    else
        sprite->SetParent(desktop);
    // The slot is emptied after the toy has its new parent; GetTop then finds the toy beneath it.
    itsAddList[static_cast<size_t>(--itsAddSize)] = nullptr;
    if (OrboSprite* top = GetTop()) {
        top->SetGrabable(true);
        top->SetShuffleSprite(this, kShuffleAbove);
    }
    Invalidate(nullptr, true);
}

void Sprite_Hole::ShelveContents() {
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    // Works from a copy and empties the hole first, so a holder that calls back while taking a toy
    // finds no stale entries.
    const std::vector<OrboSprite*> buried(itsAddList.begin(), itsAddList.begin() + itsAddSize);
    std::fill(itsAddList.begin(), itsAddList.end(), nullptr);
    itsAddSize = 0;
    for (OrboSprite* sprite : buried) {
        if (!sprite)
            continue;
        // Toys that cannot be shelved go to the desktop; without a holder they are left with no
        // parent.
        OrboSprite* to = sprite->itsShelvable ? shelf : desktop;
        if (to)
            to->AddSprite(sprite, nullptr);
        else
            sprite->SetParent(nullptr);
    }
    Invalidate(nullptr, true);
}

void Sprite_Hole::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    if (GetDepth() > kShallowest)
        ToySprite::Draw(clip, spriteRect, port, mode);
}

void Sprite_Hole::LoadToys() {
    // Must come before the base call: while itsFresh is set, AddSprite passes toys to the shelf
    // instead of burying them.
    itsFresh = 0;
    ToySprite::LoadToys();
}
