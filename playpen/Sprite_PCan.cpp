/*
 * Holds at most one paintable sprite and shares the pot's colour with a brush inside. AddSprite
 * and RemSprite fill and empty the single slot, and itsAddSize then selects the full or empty
 * frame groups. A right click builds the swatch menu and leaves it with the shell as a request,
 * aimed at this pot. Update loads the saved colour once, counts down the paint delay and refreshes
 * the rectangle of the opening, where the brush can be grabbed.
 */
#include "playpen/Sprite_PCan.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/Xflmstrp.h"
#include "platform/MenuSwatch.h"
#include "playpen/PaintStroke.h"
#include "playpen/Sprite_PBru.h"

#include <algorithm>

namespace {

// The shelf's four frame sets, with the brush in and without.
const char* const kInShelfFull[] = {"InShelfE", "InShelfF", "InShelfG", "InShelfH"};
// Both tables are indexed by the same frame set, so their order and length must match.
const char* const kInShelfEmpty[] = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};
// How far below its top the pot's opening reaches.
constexpr int kOpeningOnShelf = 15;
constexpr int kOpening = 30;

bool OnShelf(const XSprite* s) {
    return IsPenSprite(s->GetParent(), PenRole::Shelf);
}

// One swatch: the colour's shades as the screen shows them, left to right.
platform::MenuItem Swatch(int colour, bool current) {
    // Colour 7 gets command id 107; whoever handles the choice subtracts the base to get the
    // colour back.
    platform::MenuItem item = platform::MenuItem::Command(
        "", static_cast<uint32_t>(Sprite_PCan::kFirstColorCommand + colour));
    item.checked = current;
    item.drawer = &platform::TheSwatchDrawer();
    const uint32_t* screen = XDrawPort::GetScreenColors();
    // Without screen colours the swatch still gets its full number of entries, all 0.
    for (int i = 0; i < XDrawPort::theirColorGroupSize; ++i)
        item.swatch.push_back(screen ? screen[paint::Shade(colour, i)] : 0);
    return item;
}

} // namespace

Sprite_PCan::Sprite_PCan() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
    itsShelfCompanionKind = kTakesInKind;
}

Sprite_PCan::~Sprite_PCan() {
    paint::SaveOrForgetColor(*this, itsColor);
    // A menu up for a pot that is gone chooses nothing.
    if (g_ShlGlobals && g_ShlGlobals->popupTarget.Get() == this)
        g_ShlGlobals->popupTarget = nullptr;
}

platform::MenuItem& Sprite_PCan::ColorMenu() {
    // One menu serves all pots and lives until the program ends, so the shell's pointer to it
    // outlasts the pot that built it.
    static platform::MenuItem menu;
    return menu;
}

// ---- colour -----------------------------------------------------------------------------------

int Sprite_PCan::SetColor(int colour) {
    itsColor = colour;
    paint::RemapFilmstrip(*this, colour);
    // The brush is recoloured through its own SetColor, so its filmstrip changes too. Other
    // paintable contents are left alone.
    for (int i = 0; i < itsAddSize; ++i) {
        OrboSprite* content = itsAddList[static_cast<size_t>(i)];
        if (content && content->GetAdjValue(kAdjKind) == kTakesInKind)
            if (auto* brush = dynamic_cast<Sprite_PBru*>(content))
                brush->SetColor(colour);
    }
    return itsColor;
}

void Sprite_PCan::Paint() {
    if (!paint::PaintUnderTip(*this, itsColor))
        return;
    // Set only after a stroke that painted; a failed one may be repeated at once.
    itsPaintDelay = kPaintDelay;
    Filmstrip* strip = GetFilmstrip();
    if (GetGrabbing() && strip && strip->GetDone())
        strip->PushGroup("UsedA");
    PlayFoleySound(paint::kFoleyPaint);
}

void Sprite_PCan::PreUpdateRightClick() {
    CShlGlobals* shell = g_ShlGlobals;
    if (!shell)
        return;
    platform::MenuItem& menu = ColorMenu();
    // The shell lets go of the shared menu before it is rebuilt, so it does not hold a menu that
    // is half filled.
    if (shell->popupMenu == &menu)
        shell->popupMenu = nullptr;
    menu = platform::MenuItem();
    for (int colour = 0; colour < paint::ColorCount(); ++colour)
        menu.items.push_back(Swatch(colour, colour == itsColor));
    const XTRect<int> rect = GetDrawRect();
    shell->popupMenu = &menu;
    shell->popupPoint = XTPoint<int>(rect.right - 3, rect.Center().y);
    // The destructor clears this target if the pot goes while the menu is up.
    shell->popupTarget = this;
    shell->pendingShellAction = ShellAction::RequestedPopupMenu;
}

// ---- the frame --------------------------------------------------------------------------------

vlbool Sprite_PCan::Update(vlbool force) {
    if (itsLoadColor) {
        itsLoadColor = false;
        // Loading here rather than in the constructor lets the pot have its unique ID and
        // filmstrip first. A brush already inside is coloured along with it.
        SetColor(paint::LoadColor(GetUniqueID(), itsColor));
    }
    if (!ToySprite::Update(force))
        return false;
    if (itsPaintDelay > 0)
        --itsPaintDelay;
    AdvanceFilmstrip();
    // Follows the filmstrip step so that the opening fits the frame now shown.
    UpdateRects(false);
    return true;
}

void Sprite_PCan::UpdateTakeOutStuff() {
    PlayEventGroups({Group("GrabbedA", "GrabbedB")});
    SendTakeOutEvents();
}

void Sprite_PCan::UpdateGrabbedStuff() {
    PlayEventGroups({Group("GrabbedA", "GrabbedB")});
    SendGrabbedEvents();
}

void Sprite_PCan::UpdateDroppedStuff() {
    PlayEventGroups({Group("DroppedA", "DroppedB"), Group("RestingA", "RestingB")});
    SendDroppedEvents();
}

void Sprite_PCan::UpdateRects(vlbool) {
    XTRect<int> inside = GetDrawRect();
    // The opening is cut from the top: a pot from 100 to 180 has it down to 130, or 115 on the
    // shelf. One only 10 high keeps its own bottom.
    inside.bottom =
        std::min(inside.bottom, inside.top + (OnShelf(this) ? kOpeningOnShelf : kOpening));
    SetInsideRect(inside);
    OrboSprite* brush = GetContent();
    // The brush's draw point changes only after a move, but its grab rectangle is renewed on every
    // call.
    if (GetMoved()) {
        SetMoved(false);
        if (brush)
            brush->SetDrawPoint(inside.Center(), false);
    }
    if (brush)
        brush->SetGrabRect(inside);
}

void Sprite_PCan::SetUsed(OrboSprite* user) {
    if (itsPaintDelay == 0)
        Paint();
    OrboSprite::SetUsed(user);
}

int Sprite_PCan::FindInShelfIndex(int frameSet) {
    Filmstrip* strip = GetFilmstrip();
    if (!strip || frameSet < 0 || frameSet >= static_cast<int>(std::size(kInShelfFull)))
        return -1;
    // Frame set 2 gives "InShelfG" with the brush in and "InShelfC" without; a set outside 0 to 3
    // gives -1.
    return strip->GetCommentIndex(itsAddSize > 0 ? kInShelfFull[frameSet]
                                                 : kInShelfEmpty[frameSet]);
}

// ---- the brush inside -------------------------------------------------------------------------

EDropped Sprite_PCan::DroppedOn(OrboSprite* s) {
    if (!s || s == this)
        return kNotDropped;
    const XTRect<int> rect = GetDrawRect();
    if (!Within(s->GetDrawPoint(), rect) && !Within(GetCursorPoint(), rect))
        return kNotDropped;
    // Until MakeRoom has made the slot the list is empty and nothing fits, which also guards the
    // write in AddSprite.
    const bool fits = s->itsPaintable && itsAddSize == 0 && !itsAddList.empty();
    // On the shelf a fitting brush goes in even when the pot is not visible; elsewhere the pot
    // must be visible.
    if (GetGrabable() && OnShelf(this) && fits)
        return kDroppedInto;
    if (GetGrabable() && GetVisible())
        return fits ? kDroppedInto : kDroppedOn;
    return kNotDropped;
}

void Sprite_PCan::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite || !sprite->itsPaintable || itsAddSize > 0 || itsAddList.empty())
        return;
    itsAddList[static_cast<size_t>(itsAddSize++)] = sprite;
    // The parent must be set before AddExtras below, because the brush looks at its parent to take
    // over the pot's colour.
    sprite->SetParent(this);
    sprite->SetVisible(false); // the pot's own frames show it
    XTRect<int> inside = GetDrawRect();
    // The opening is worked out afresh, since the last update may have used the other depth, on or
    // off the shelf.
    inside.bottom =
        std::min(inside.bottom, inside.top + (OnShelf(this) ? kOpeningOnShelf : kOpening));
    SetInsideRect(inside);
    sprite->SetDrawPoint(inside.Center(), false);
    sprite->SetGrabRect(inside);
    sprite->SetShuffleSprite(this, kShuffleAbove);
    sprite->AddExtras();
    if (Filmstrip* strip = GetFilmstrip())
        strip->PushGroup("RestingB");
    RedrawWithHolder();
    // Not while the playpen is put back at start-up.
    if (g_ShlGlobals && g_ShlGlobals->frameCount > 0)
        PlayFoleySound(kFoleyAction);
}

void Sprite_PCan::RemSprite(OrboSprite* sprite, OrboSprite* to) {
    if (!sprite || itsAddSize == 0 || itsAddList[0] != sprite)
        return;
    // The brush is passed on while it is still in the slot; only then is the slot cleared and the
    // empty frame pushed.
    LeaveForPlaypen(sprite, to);
    itsAddList[static_cast<size_t>(--itsAddSize)] = nullptr;
    if (Filmstrip* strip = GetFilmstrip())
        strip->PushGroup("RestingA");
    RedrawWithHolder();
    PlayFoleySound(kFoleyRoll);
}

vlbool Sprite_PCan::SetGrabable(vlbool b) {
    // The brush inside follows the pot, so it cannot be pulled out of a pot that is locked.
    if (OrboSprite* brush = GetContent())
        brush->SetGrabable(b);
    return OrboSprite::SetGrabable(b);
}

void Sprite_PCan::RedrawWithHolder() {
    Invalidate(nullptr, true);
    XSprite* parent = GetParent();
    // The holder may draw the pot as part of itself, so it is redrawn too.
    if (parent && !IsPenSprite(parent, PenRole::Desktop))
        parent->Invalidate(nullptr, true);
    if (OnShelf(this))
        if (OrboSprite* shelf = GetPenSprite(PenRole::Shelf))
            shelf->UpdateRects(true);
}
