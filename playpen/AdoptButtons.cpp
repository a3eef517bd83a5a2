// The adoption centre's five buttons: pressing, releasing inside or outside, what they ask of
// the shell, the two errors that refuse them, their pop-up texts and the breed menu.
#include "playpen/AdoptSprite.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMessages.h"
#include "engine/XStrings.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "platform/Dialogs.h"
#include "playpen/BreedMenuItem.h"

#include <cstdio>

namespace {

namespace Action {
// Codes handed to the shell through AskShell, except the pop-up menu's, which PickPet writes to
// pendingShellAction itself.
constexpr int ToPlaypen = 3;
constexpr int AdoptionWebLink = 8;
constexpr int AdoptCertificate = 10;
constexpr int RequestedPopupMenu = 21;
} // namespace Action

constexpr int kClickSound = 0;
constexpr int kSorryLeadIn = 5513;
constexpr int kNoPetToAdoptCaption = 5511;
constexpr int kCantGoToPlaypenCaption = 5523;
constexpr int kNameTagInUseCaption = 5510;
// The texts follow the button order, so button 0 has string 8301 and button 4 has 8305.
constexpr int kFirstButtonText = 8301;

} // namespace

using namespace panelinput;

void AdoptSprite::PreUpdate() {
    // The panel is never dragged: it offers no grab area to the grabbing step.
    SetGrabNull();
    OrboSprite::PreUpdate();
    // Repeated so that no grab area set during the base step remains.
    SetGrabNull();
    if (AmIOrMyParentInLimbo(this))
        return;
    // Only the mouse handling depends on this test. The numbered steps below run during a grab
    // too, so menu requests are still served.
    if (GetGrabbingSprite() || GetBlockingSprite()) {
        // A grab or another sprite's click takes the press from the buttons.
        itsButtons.CancelAll(RedrawButton());
    } else {
        if (LeftPressedNow())
            PressButtons();
        if (LeftReleasedNow())
            itsButtons.Release(MouseNow(), RedrawButton());
        itsButtons.FollowMouse(MouseNow(), RedrawButton());
    }
    // 1. "Adopt Now" from the menu (Ctrl+N) counts as button 0 released inside.
    if (g_DlgGlobals && g_DlgGlobals->adoptNowRequest) {
        // Cleared before acting, so one request adopts once. While the panel is in limbo this
        // point is not reached and the request stays set.
        g_DlgGlobals->adoptNowRequest = false;
        itsButtons.state[kButtonAdopt] = Buttons::kReleasedInside;
    }
    // 2. Buttons 0 to 2 released inside.
    for (int b = kButtonAdopt; b <= kButtonPlaypen; ++b)
        if (itsButtons.TakeReleasedInside(b))
            CarryOutButton(b);
    // 3. An adoption has finished: back to the playpen.
    if (itsLeaveAfterAdoption) {
        // Set by DoAdoptCertificate. The shell is asked directly because CarryOutButton would call
        // NukePet, which marks the pets still in the slots, here the adopted ones, for deletion.
        itsLeaveAfterAdoption = false;
        AskShell(Action::ToPlaypen);
    }
    // 4. "Go to the playpen" from the menu (Ctrl+P).
    if (g_DlgGlobals && g_DlgGlobals->leaveAdoptionRequest && g_ShlGlobals &&
        g_ShlGlobals->shellMode == ShellMode::Adoption) {
        // Cleared only in adoption mode; in any other mode this step leaves the request standing.
        g_DlgGlobals->leaveAdoptionRequest = false;
        CarryOutButton(kButtonPlaypen);
    }
    // 5. The name tags acted when pressed.
    for (int b = kNameTag0; b <= kNameTag1; ++b)
        itsButtons.TakeReleasedInside(b);
}

// Goes through all the buttons on each press: those away from the mouse lose any hold, and the one
// under it is pressed. Buttons 0 to 2 act later, on release inside, while a name tag opens its
// menu at once.
void AdoptSprite::PressButtons() {
    const XTPoint<int> mouse = MouseNow();
    for (int b = 0; b < kButtonCount; ++b) {
        if (!Within(mouse, itsButtons.rects[b])) {
            itsButtons.CancelIfHeld(b, RedrawButton());
            continue;
        }
        if (b == kNameTag0 || b == kNameTag1) {
            const int slot = b - kNameTag0;
            // A tag whose slot is filled only warns. It skips the menu, the countdown and the
            // pressed look, so the candidate there is never replaced.
            if (itsPets[slot].Get()) {
                ReportWarning(true, ErrNameTagInUse, kNameTagInUseCaption, kSorryLeadIn,
                              g_DlgGlobals ? &g_DlgGlobals->warnUsedNametag : nullptr,
                              platform::BoxStyle::Ok | platform::BoxStyle::IconExclamation, nullptr,
                              nullptr, 0);
                continue;
            }
            PickPet(slot);
        }
        // Reached only by a press that counts, since a miss and a filled name tag both leave the
        // loop body earlier.
        if (g_ShlGlobals)
            g_ShlGlobals->clickCountdown = OrboSprite::kClickCountdown;
        itsButtons.Press(b, RedrawButton());
    }
}

// Applies the same test as Adopt: a pet already leaving through the door still fills its slot but
// can't be adopted.
bool AdoptSprite::AnyCandidateToAdopt() const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (PetSprite* pet = GetPet(slot); pet && !pet->leavingThroughDoor)
            return true;
    return false;
}

// Shared by clicks and menu requests, so both meet the same conditions and errors. A refused
// button still clicks, after its error is reported; a number outside the three cases returns
// without a sound.
void AdoptSprite::CarryOutButton(int button) {
    switch (button) {
    case kButtonAdopt:
        if (AnyCandidateToAdopt())
            AskShell(Action::AdoptCertificate);
        else
            ReportError(true, ErrNoPetToAdopt, kNoPetToAdoptCaption, kSorryLeadIn);
        break;
    case kButtonWeb:
        AskShell(Action::AdoptionWebLink);
        break;
    case kButtonPlaypen:
        if (g_ShlGlobals && g_ShlGlobals->adoptedList.GetSize() > 0) {
            // Candidates still in the slots were not adopted, so they are marked for deletion
            // before the shell is asked to change over.
            NukePet();
            AskShell(Action::ToPlaypen);
        } else {
            ReportError(true, ErrNeedAdoptedPet, kCantGoToPlaypenCaption, kSorryLeadIn);
        }
        break;
    default:
        return;
    }
    PlaySoundIndex(kClickSound);
}

// Gives the text of the first button under the mouse, or the sprite's own name when the mouse is
// on none.
void AdoptSprite::GetPopUpText(char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const XTPoint<int> mouse = MouseNow();
    for (int b = 0; b < kButtonCount; ++b)
        if (Within(mouse, itsButtons.rects[b])) {
            GetKiboString(kFirstButtonText + b, buffer, static_cast<unsigned>(size));
            return;
        }
    std::snprintf(buffer, static_cast<size_t>(size), "%s", GetSName());
}

// ---- the breed menu ---------------------------------------------------------------------------

void AdoptSprite::PickPet(int slot) {
    PlaySoundIndex(kClickSound);
    // LoadPet reads this when a breed is chosen. If the slot has been filled by then, it takes the
    // first free one instead.
    itsPetToLoad = slot;
    std::vector<platform::MenuItem> items;
    // The items hold plain pointers into this list, so the drawers must live as long as the menu
    // does.
    std::vector<std::unique_ptr<platform::MenuItemDrawer>> drawers;
    if (g_ShlGlobals) {
        const vlvector<LoadInfo>& breeds = g_ShlGlobals->breedList;
        for (int i = 0; i < breeds.GetSize(); ++i) {
            const LoadInfo& entry = breeds[i];
            // The command carries the breed's place in the list: breed 4 gets kFirstBreedCommand +
            // 4, and LoadPet subtracts the base to get 4 back. The list must therefore keep its
            // order while the menu is in use.
            auto item = platform::MenuItem::Command(entry.kindName,
                                                    static_cast<uint32_t>(kFirstBreedCommand + i));
            item.picture =
                entry.loadType == LoadCat ? platform::MenuPicture::Cat : platform::MenuPicture::Dog;
            // The thumbnails were made for the catalogue of their time: past their count a
            // breed shows its species' icon.
            if (XDrawPort* thumbnail = GetThumbnail(i)) {
                platform::MenuImage picture = HalfSize(MenuImageOfPort(*thumbnail));
                // An empty picture gets no drawer, and the item keeps its species' icon.
                if (picture.width > 0) {
                    drawers.push_back(MakeBreedItemDrawer(std::move(picture)));
                    item.drawer = drawers.back().get();
                }
            }
            items.push_back(std::move(item));
        }
    }
    // The new menu replaces the old one before the old drawers are freed, so no item is left
    // pointing at a freed drawer. Moving the list keeps the drawers' addresses.
    itsBreedMenu = platform::MenuItem::Submenu("", std::move(items));
    itsBreedItemDrawers = std::move(drawers);
    if (g_ShlGlobals) {
        const XTRect<int>& pressed = itsButtons.rects[kNameTag0 + (slot == 0 ? 0 : 1)];
        // The shell gets a pointer to the member, not a copy, so the menu stays valid only until
        // the next PickPet or the end of this sprite.
        g_ShlGlobals->popupMenu = &itsBreedMenu;
        g_ShlGlobals->popupPoint = XTPoint<int>(pressed.right, pressed.top);
        g_ShlGlobals->pendingShellAction = Action::RequestedPopupMenu;
    }
}
