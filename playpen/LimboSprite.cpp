/*
 * Switches the program between its modes and holds, as hidden children, the objects a mode does
 * not show. Hiding moves children of the desktop here and records parent, visibility and
 * grabability in parallel arrays under one entry number; restoring reads the same arrays on the
 * way back. A flag pairs the two, so a second hide or a restore without a hide does nothing. The
 * title, the adoption centre and the toy box are residents outside that bookkeeping, lent to the
 * desktop while their mode runs. Each mode change therefore has to order its resets, window moves,
 * hiding and lending with care.
 */
#include "playpen/LimboSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/DisplayModes.h"
#include "engine/ShellSeams.h"
#include "engine/XCursor.h"
#include "engine/XDrawPort.h"
#include "engine/XSystem.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/ToySprite.h"

LimboSprite* g_LimboSprite = nullptr;

namespace {

constexpr CursorType kResetCursor = -99;
// Frames before a pet comes out by itself in the adoption centre: soon on the very first
// run, else after 15 to 19 seconds.
constexpr int kFirstRunCountdown = 14;
constexpr int kCountdownBase = 210;
constexpr int kCountdownStep = 14;
// The shelf in the toy box: size ShelfE, its right edge 15 and its bottom edge 45 pixels
// inside the 624 by 420 playpen.
constexpr int kToyBoxShelfSize = 4;
constexpr int kToyBoxShelfRight = 609;
constexpr int kToyBoxShelfBottom = 375;
constexpr int kToyBoxBanner = 19;

template <class T>
void ForEachOnStage(void (*visit)(T&)) {
    // Without a stage nothing is visited. The visitor is a plain function pointer, so only lambdas
    // without captures fit.
    XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    XSprite* const* list = stage->GetSpriteList();
    for (int i = 0; i < stage->GetSpriteNum(); ++i)
        if (auto* s = dynamic_cast<T*>(list[i]))
            visit(*s);
}

void ResetCursor() {
    if (XCursor::theirCursor)
        XCursor::theirCursor->JumpCutToCursor(kResetCursor, false);
}

void InvalidateAllSprites() {
    if (XStage::theirStage)
        XStage::theirStage->InvalidateAllSprites();
}

// The background under the stage is drawn anew and shown at once.
void RefreshWindow() {
    XStage* stage = XStage::theirStage;
    XSaveBuffer* save = stage ? stage->GetSaveBuffer() : nullptr;
    if (!save || !g_ShlGlobals)
        return;
    if (XDrawPort::OpenScreenDrawPort())
        return; // already open (inside a frame) or no window: the frame shows it
    const XTRect<int> stageRect = g_ShlGlobals->stageRect;
    save->RefreshSaveBuffer(&stageRect);
    if (XDrawPort::theirScreenDrawPort)
        save->Update(XDrawPort::theirScreenDrawPort, &stageRect);
    // Reached only when the port was opened here, so a port that a frame already holds is never
    // closed under it.
    XDrawPort::CloseScreenDrawPort();
}

// The playpen window's default size, centred on the screen.
XTRect<int> DefaultWindowRect() {
    const CShlGlobals& shell = *g_ShlGlobals;
    // A screen smaller than the window gives a negative corner: a window 100 pixels wider than the
    // screen starts at -50.
    const int left = (shell.screenWidth - DEFAULT_WIDTH) / 2;
    const int top = (shell.screenHeight - DEFAULT_HEIGHT) / 2;
    return XTRect<int>(left, top, left + DEFAULT_WIDTH, top + DEFAULT_HEIGHT);
}

void ClipEverything() {
    if (g_DesktopSprite)
        g_DesktopSprite->ClipEverythingToPlaypen();
}

// The sprite must not be null.
bool IsMouse(const OrboSprite* s) {
    return s->GetAdjValue(kAdjType) == kTypeMouse;
}

} // namespace

LimboSprite::LimboSprite() {
    g_LimboSprite = this;
    SetPenSprite(PenRole::Limbo, this);
}

LimboSprite::~LimboSprite() {
    // The residents it made go with it, wherever they are; the title too, which would
    // otherwise be left over.
    for (XTSmartPtr<OrboSprite*>& resident : itsResidents) {
        OrboSprite* made = resident;
        // Cleared before the deletion, so code that runs during it no longer finds the object
        // among the residents.
        resident = nullptr;
        DeleteSprite(made);
    }
    if (g_LimboSprite == this)
        g_LimboSprite = nullptr;
}

void LimboSprite::InitLimboSprite(int16_t id, const char* name, XSprite* parent) {
    InitOrboSprite(id, name, parent, kTypeRoot);
    auto* title = new TitleSprite;
    itsResidents[0] = title;
    // Residents start without a parent; AddSprite then makes each a hidden child of limbo that
    // cannot be grabbed.
    title->InitTitleSprite(GetNewUniqueID(1000), "Title", nullptr);
    AddSprite(title, nullptr);
    auto* adopt = new AdoptSprite;
    itsResidents[1] = adopt;
    adopt->InitAdoptSprite(GetNewUniqueID(1000), "Adoption Center", nullptr);
    AddSprite(adopt, nullptr);
    auto* toyBox = new ToyBoxSprite;
    itsResidents[2] = toyBox;
    toyBox->InitOrboSprite(GetNewUniqueID(1000), "Toybox", nullptr, kTypePen);
    AddSprite(toyBox, nullptr);
    // A null object marks an entry as free. The saved flags need no clearing, since they are read
    // only for an entry that holds an object.
    for (int i = 0; i < kHiddenEntries; ++i) {
        itsHidden[i] = nullptr;
        itsSavedParent[i] = nullptr;
    }
}

// Puts an object away without recording its former state, so RestorePlaypen does not bring it
// back. RemSprite is the opposite step.
void LimboSprite::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite)
        return;
    if (sprite->GetParent() != g_LimboSprite)
        sprite->SetParent(g_LimboSprite);
    sprite->SetVisible(false);
    sprite->SetGrabable(false);
    sprite->AddExtras();
}

void LimboSprite::RemSprite(OrboSprite* sprite) {
    if (!sprite)
        return;
    if (sprite->GetParent() != g_DesktopSprite)
        sprite->SetParent(g_DesktopSprite);
    sprite->SetVisible(true);
    sprite->SetGrabable(true);
    sprite->AddExtras();
}

// Records the state before changing it, since the new parent and the hiding would overwrite what
// has to be saved. The caller must pass a free entry, and decides itself whether the object stays
// grabable.
void LimboSprite::HideEntry(int i, OrboSprite* sprite) {
    itsHidden[i] = sprite;
    itsSavedParent[i] = sprite->GetParent();
    itsSavedVisible[i] = sprite->GetVisible();
    itsSavedGrabable[i] = sprite->GetGrabable();
    if (sprite->GetParent() != this)
        sprite->SetParent(this);
    sprite->SetVisible(false);
}

// Takes the first free entry but does not mark the playpen as hidden. The object therefore comes
// back with the next RestorePlaypen that follows a hide, not with one called on its own.
void LimboSprite::AddSpriteToLimbo(OrboSprite* sprite) {
    if (!sprite)
        return;
    for (int i = 0; i < kHiddenEntries; ++i) {
        if (itsHidden[i])
            continue;
        // Read before HideEntry, which makes limbo the parent. An object that did not lie on the
        // desktop keeps its grabability.
        XSprite* former = sprite->GetParent();
        HideEntry(i, sprite);
        if (former == g_DesktopSprite)
            sprite->SetGrabable(false);
        return;
    }
    // A full table: the object stays where it is.
}

// Hides the desktop's children that chosen accepts. Returns true when this call did the hiding and
// false when the playpen was hidden already, which lets a caller leave out its follow-up steps.
// With skipMarked, objects marked for deletion are passed over.
template <class Choose>
vlbool LimboSprite::HidePlaypen(Choose chosen, vlbool skipMarked) {
    if (itsPlaypenHidden)
        return false;
    // Set even when there is no stage, so that a later RestorePlaypen still runs and clears it.
    itsPlaypenHidden = true;
    XStage* stage = XStage::theirStage;
    if (!stage)
        return true;
    XSprite* const* list = stage->GetSpriteList();
    for (int i = 0; i < stage->GetSpriteNum() && i < kHiddenEntries; ++i) {
        auto* sprite = dynamic_cast<OrboSprite*>(list[i]);
        if (!sprite || sprite->GetParent() != g_DesktopSprite || sprite == this || !chosen(sprite))
            continue;
        if (skipMarked && sprite->GetShouldIBeDeleted())
            continue;
        // An entry that AddSpriteToLimbo took keeps its object; this one takes the next free.
        int entry = i;
        // If entries 3 and 4 are taken, the sprite at list position 3 goes to entry 5 and the one
        // at position 4 to entry 6. With no free entry left the sprite stays visible where it is.
        while (entry < kHiddenEntries && itsHidden[entry])
            ++entry;
        if (entry == kHiddenEntries)
            continue;
        HideEntry(entry, sprite);
        // Comes after HideEntry, which has to record the old grabability first.
        sprite->SetGrabable(false);
    }
    return true;
}

void LimboSprite::HidePlaypenForAdopt() {
    const bool hid = HidePlaypen(
        [](OrboSprite* s) { return s != g_CursorSprite && s != g_BannerSprite && !IsMouse(s); },
        false);
    if (!hid)
        return;
    CShlGlobals& shell = *g_ShlGlobals;
    // The short wait needs both the first run and frame 0. Otherwise a remainder of 3 gives 210 +
    // 14 * 3 = 252 frames, 18 seconds at 14 frames a second.
    shell.framesUntilPetComesOut = shell.firstTimeRun && shell.frameCount == 0
                                       ? kFirstRunCountdown
                                       : kCountdownBase + kCountdownStep * (XRand() % 5);
    if (g_DesktopSprite) {
        // Lent to the desktop after the hide, which would otherwise sweep them up with the
        // desktop's other children.
        g_DesktopSprite->AddSprite(g_TitleSprite, nullptr);
        g_DesktopSprite->AddSprite(g_AdoptSprite, nullptr);
    }
}

void LimboSprite::HidePlaypenForToyBox() {
    // Tested here as well as in HidePlaypen: a second call would save the toy box's shelf size and
    // place over the playpen's.
    if (itsPlaypenHidden)
        return;
    if (ShelfSprite* shelf = g_ShelfSprite) {
        shelf->CleanUpPlaypen();
        shelf->SetSpeed(0);
        itsSavedShelfSize = shelf->GetSize();
        itsSavedShelfPoint = shelf->GetDrawPoint();
        shelf->SetSize(kToyBoxShelfSize);
        // Measured after the new size is set. The point is the shelf's centre, so a shelf of 100
        // by 60 goes to 609 - 50 = 559 and 375 - 30 = 345.
        const XTRect<int> r = shelf->GetDrawRect();
        shelf->SetDrawPoint(
            XTPoint<int>(kToyBoxShelfRight - r.Width() / 2, kToyBoxShelfBottom - r.Height() / 2),
            false);
    }
    HidePlaypen(
        [](OrboSprite* s) {
            // Mice are hidden too, unlike in the adoption centre, and the shelf stays out.
            return s != g_CursorSprite && s != g_BannerSprite && s != g_ShelfSprite;
        },
        false);
    if (g_DesktopSprite)
        g_DesktopSprite->AddSprite(g_ToyBoxSprite, nullptr);
    SetBannerToDisplayNow(kToyBoxBanner);
}

void LimboSprite::HidePlaypenForScreenSaver() {
    // Mice alone are spared; even the cursor goes. Objects already marked for deletion get no
    // entry, so the restore does not revive them.
    HidePlaypen([](OrboSprite* s) { return !IsMouse(s); }, true);
}

void LimboSprite::RestorePlaypen() {
    if (!itsPlaypenHidden)
        return;
    // Cleared first, so a restore called from within this loop returns at once.
    itsPlaypenHidden = false;
    for (int i = 0; i < kHiddenEntries; ++i) {
        OrboSprite* sprite = itsHidden[i];
        XSprite* parent = itsSavedParent[i];
        // The entry is freed before its object is handled, whichever way the loop goes on.
        itsHidden[i] = nullptr;
        itsSavedParent[i] = nullptr;
        if (!sprite)
            continue;
        auto* pet = dynamic_cast<PetSprite*>(sprite);
        // A pet that was on its way out when it was hidden finishes leaving; its saved parent and
        // visibility are dropped.
        if (pet && pet->leavingThroughDoor) {
            pet->EnterBackyard();
            continue;
        }
        // An object that had no parent when it was hidden joins the desktop.
        if (!parent)
            parent = g_DesktopSprite;
        if (sprite->GetParent() != parent)
            sprite->SetParent(parent);
        sprite->SetVisible(itsSavedVisible[i]);
        sprite->SetGrabable(itsSavedGrabable[i]);
        sprite->AddExtras();
    }
}

void LimboSprite::ResetAllPets() {
    ForEachOnStage<PetSprite>([](PetSprite& pet) { pet.ResetPet(); });
    // During shutdown the pets alone are reset; otherwise toys being tugged are let go as well.
    if (g_ShlGlobals && g_ShlGlobals->shuttingDown)
        return;
    ForEachOnStage<ToySprite>([](ToySprite& toy) {
        if (toy.GetAdjValue(kAdjType) == kTypeToy && toy.GetTugging())
            toy.SetTugging(nullptr);
    });
}

void LimboSprite::ResetAllMice() {
    ForEachOnStage<MouseSprite>([](MouseSprite& mouse) { mouse.ResetMouse(); });
}

// Returns to the playpen by undoing the entry steps of the current mode. Full screen and active
// background hide nothing, so they change the window and return without the final clipping; a mode
// not listed gets nothing but the cursor reset.
void LimboSprite::ToShlModePen() {
    CShlGlobals& shell = *g_ShlGlobals;
    // Copied on entry, so the window goes back to this rectangle whatever the calls in between do
    // to the shell's own.
    const XTRect<int> playpen = shell.playpenRect;
    ResetCursor();
    DisplayModes& modes = TheDisplayModes();
    switch (shell.shellMode) {
    case ShellMode::FullScreen:
    case ShellMode::ActiveBackground:
        modes.ToPlaypenWindow(0);
        return;
    case ShellMode::Adoption:
        modes.RestoreIfMaximised();
        InvalidateAllSprites();
        RestorePlaypen();
        if (g_AdoptSprite)
            g_AdoptSprite->MovePet();
        // The title and the adoption centre were lent after the hide and have no table entry, so
        // they are put away by hand.
        AddSprite(g_TitleSprite, nullptr);
        AddSprite(g_AdoptSprite, nullptr);
        shell.shellMode = ShellMode::Playpen;
        modes.MoveWindow(playpen);
        RefreshWindow();
        break;
    case ShellMode::ToyBox:
        modes.RestoreIfMaximised();
        InvalidateAllSprites();
        RestorePlaypen();
        if (ShelfSprite* shelf = g_ShelfSprite) {
            // The shelf was never hidden in this mode, so its size and place come from their own
            // saved values and not from the table.
            shelf->SetSize(itsSavedShelfSize);
            shelf->SetDrawPoint(itsSavedShelfPoint, false);
            // The door closes at once, with no animation.
            shelf->SetDoorShut(true);
        }
        AddSprite(g_ToyBoxSprite, nullptr);
        shell.shellMode = ShellMode::Playpen;
        modes.MoveWindow(playpen);
        RefreshWindow();
        break;
    case ShellMode::ScreenSaver: {
        // Whatever the saver brought onto the stage goes.
        XStage* stage = XStage::theirStage;
        XSprite* const* list = stage ? stage->GetSpriteList() : nullptr;
        for (int i = 0; stage && i < stage->GetSpriteNum(); ++i) {
            auto* s = dynamic_cast<OrboSprite*>(list[i]);
            // Must run before RestorePlaypen. The user's objects are still under limbo at this
            // point and escape the mark; restored first, they would be deleted with the saver's.
            // Mice stayed on the desktop throughout and are spared by type.
            if (s && s->GetParent() == g_DesktopSprite && !IsMouse(s))
                s->SetShouldIBeDeleted(true);
        }
        ResetAllMice();
        RestorePlaypen();
        shell.shellMode = ShellMode::Playpen;
        break;
    }
    default:
        return;
    }
    ClipEverything();
}

// Works as a toggle: the playpen goes to full screen or active background, the active background
// goes back to the playpen window, and other modes are left alone.
void LimboSprite::ToShlModeFul() {
    CShlGlobals& shell = *g_ShlGlobals;
    DisplayModes& modes = TheDisplayModes();
    if (shell.shellMode == ShellMode::Playpen) {
        XTRect<int> others;
        GetVisibleWindowsRect(&others);
        // Multiplied in 64 bits, so large screens cannot overflow the product.
        const int64_t screenArea = int64_t{shell.screenWidth} * shell.screenHeight;
        const int64_t othersArea = int64_t{others.Width()} * others.Height();
        // On a 1024 by 768 screen a third is 262144 pixels: other windows spanning 600 by 400
        // (240000) allow the active background, while 640 by 480 (307200) leads to full screen.
        if (shell.wantActiveBackground && screenArea / 3 >= othersArea) {
            modes.ToActiveBackground(1);
            InvalidateAllSprites();
            if (XStage::theirStage)
                XStage::theirStage->InvalidateRect(&shell.stageRect);
        } else {
            modes.ToFullscreen(0, 0);
        }
        PushEventToAllKibo(kEventFullScreen, g_CursorSprite, g_CursorSprite, nullptr);
    } else if (shell.shellMode == ShellMode::ActiveBackground) {
        modes.ToPlaypenWindow(0);
    } else {
        return;
    }
    ClipEverything();
}

// Enters the adoption centre or the toy box. Full screen and active background first fall back to
// the playpen window; from the adoption centre, the toy box or the screen saver nothing but the
// cursor is reset, so one of these modes never starts on top of another.
void LimboSprite::ToShlModeAdpOrToy(int mode) {
    CShlGlobals& shell = *g_ShlGlobals;
    DisplayModes& modes = TheDisplayModes();
    ResetCursor();
    switch (shell.shellMode) {
    case ShellMode::FullScreen:
    case ShellMode::ActiveBackground:
        modes.ToPlaypenWindow(0);
        ResetCursor();
        break;
    case ShellMode::Playpen:
        break;
    default:
        return;
    }
    shell.shellMode = mode;
    modes.RestoreIfMaximised();
    // The default size comes before the hiding, because the toy box puts the shelf at fixed
    // coordinates.
    modes.MoveWindow(DefaultWindowRect());
    RefreshWindow();
    InvalidateAllSprites();
    if (mode == ShellMode::Adoption && g_AdoptSprite) {
        g_AdoptSprite->LoadKiboInfo();
        g_AdoptSprite->SetDoorShut(true);
    }
    // Pets and mice are reset while still in the playpen, so the table records their state after
    // the reset.
    ResetAllPets();
    ResetAllMice();
    if (mode == ShellMode::Adoption)
        HidePlaypenForAdopt();
    else
        HidePlaypenForToyBox();
    ClipEverything();
}

void LimboSprite::ToShlModeAdp() {
    ToShlModeAdpOrToy(ShellMode::Adoption);
}

void LimboSprite::ToShlModeToy() {
    ToShlModeAdpOrToy(ShellMode::ToyBox);
}

void LimboSprite::ToShlModeSSv() {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.shellMode == ShellMode::Adoption)
        return;
    // The same wait as on the first run: 14 frames, one second.
    shell.framesUntilPetComesOut = kFirstRunCountdown;
    shell.shellMode = ShellMode::ScreenSaver;
    // The resets come before the hide, so what is saved for the pets is their state after it.
    ResetAllMice();
    ResetAllPets();
    HidePlaypenForScreenSaver();
}

// Puts back what the mode hid, without moving the window or changing the shell's mode. The mode's
// own objects are dealt with first and the restore comes last; modes that hide no playpen return
// early.
void LimboSprite::CleanUpForShutDown() {
    switch (g_ShlGlobals->shellMode) {
    case ShellMode::Adoption:
        if (g_AdoptSprite)
            g_AdoptSprite->NukePet();
        break;
    case ShellMode::ToyBox:
        if (g_ToyBoxSprite)
            g_ToyBoxSprite->NukeToy();
        if (ShelfSprite* shelf = g_ShelfSprite) {
            // As on the normal way out of the toy box, the shelf needs its saved size and place
            // back separately from the table.
            shelf->SetSize(itsSavedShelfSize);
            shelf->SetDrawPoint(itsSavedShelfPoint, false);
        }
        break;
    case ShellMode::ScreenSaver:
        break;
    default:
        return;
    }
    RestorePlaypen();
}
