// The shelf's twelve buttons: pressing, releasing inside or outside, the commands they hand
// the shell, their frames and pop-up texts, and the name tags drawn with their pets.
#include "playpen/ShelfSprite.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMessages.h"
#include "engine/XStrings.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "playpen/ShelfLayout.h"

#include <cstdio>
#include <cstring>

using namespace shelflayout;

namespace {

// Pending shell actions the buttons ask for.
namespace Action {
constexpr int Help = 1;
constexpr int ExitMenu = 2;
constexpr int ToPlaypen = 3;
constexpr int ToFullScreen = 4;
constexpr int ToAdoption = 5;
constexpr int ToToyBox = 6;
constexpr int WebLink = 7;
constexpr int AdoptionKit = 16;
constexpr int Camera = 17;
} // namespace Action

constexpr int kClickSound = 0;
constexpr int kNameTagInUseWarning = 19;
constexpr int kNameTagInUseCaption = 5510;
constexpr int kSorryLeadIn = 5513;
constexpr int kNameTagTextColour = 244;
constexpr const char* kPickAPet = "Pick A Pet";
// Where the exit menu shows, from the shelf's top-right corner.
constexpr int kExitMenuLeft = 20;
constexpr int kExitMenuDown = 18;

using panelinput::AskShell;
using panelinput::LeftPressedNow;
using panelinput::LeftReleasedNow;
using panelinput::MouseNow;

bool CtrlHeld() {
    return platform::TheKeyboard().IsKeyDown(platform::VirtualKey::Control);
}

} // namespace

// Gives the frame of a button's picture in the shelf's filmstrip, or -1 when there is nothing to
// draw: a toy box size, a button out of range, a strip that isn't loaded or a group it lacks.
// DrawButtons relies on the -1 to leave the strip alone, which may be null then.
int ShelfSprite::GetButtonIndex(int button) const {
    Filmstrip* strip = GetFilmstrip();
    if (itsSize > kShelfC || button < 0 || button >= kButtonCount || !strip ||
        !strip->GetFilmstripLoaded())
        return -1;
    const int first = strip->GetCommentIndex(kButtonGroups[button]);
    const int count = strip->GetGroupCount(kButtonGroups[button]);
    if (first < 0 || count <= 0)
        return -1;
    const int pressed = itsButtons.pressedOffset[button];
    if (button <= kButtonShrink) {
        // The size buttons: a picture per size, then the same pictures disabled.
        const int half = count / 2;
        if (half <= 0)
            return first;
        // Each size has an up and a pressed picture. With 12 pictures half is 6: a pressed button
        // at size 1 takes 1 + 2 = 3, and Grow at size 2, which can't grow, takes 4 + 6 = 10 from
        // the disabled half.
        int index = (pressed + 2 * itsSize) % half;
        if ((button == kButtonGrow && itsSize == kShelfC) ||
            (button == kButtonShrink && itsSize == kShelfA))
            index += half;
        return first + index;
    }
    if (button <= kButtonToyBox)
        return first + (pressed + 2 * itsSize) % count;
    // Up and pressed, then the same pair for the full-screen modes. The minimum below keeps a
    // shorter group in range: with 2 pictures, pressed in full screen asks for 3 and gets 1.
    int index = pressed;
    if (button == kButtonFullScreen && g_ShlGlobals &&
        (g_ShlGlobals->shellMode == ShellMode::FullScreen ||
         g_ShlGlobals->shellMode == ShellMode::ActiveBackground))
        index += 2;
    return first + std::min(index, count - 1);
}

// Runs the buttons' whole cycle in one frame: presses, then releases, then the mouse's movement,
// then the commands of buttons released inside. In that order, a press and a release seen in the
// same frame still count as a click.
void ShelfSprite::PreUpdate() {
    OrboSprite::PreUpdate();
    if (AmIOrMyParentInLimbo(this))
        return;
    // 1. A grab or another sprite's click takes the press from the buttons.
    if (GetGrabbingSprite() || GetBlockingSprite()) {
        // This also drops a button already released inside but not yet carried out, so its command
        // doesn't run after the grab.
        itsButtons.CancelAll(RedrawButton());
        return;
    }
    // 2. The toy box's shelf has no buttons.
    if (itsSize > kShelfC)
        return;
    if (LeftPressedNow())
        PressButtons();
    if (LeftReleasedNow())
        itsButtons.Release(MouseNow(), RedrawButton());
    // 5. A press follows the mouse out of its button and back.
    itsButtons.FollowMouse(MouseNow(), RedrawButton());
    // 6. Released inside: carried out.
    for (int b = 0; b < kButtonCount; ++b)
        if (itsButtons.TakeReleasedInside(b))
            CarryOutButton(b);
}

// Goes through all the buttons, not just the one under the mouse, because a press elsewhere must
// also let go of a button that is still held.
void ShelfSprite::PressButtons() {
    const XTPoint<int> mouse = MouseNow();
    for (int b = 0; b < kButtonCount; ++b) {
        if (!Within(mouse, itsButtons.rects[b])) {
            itsButtons.CancelIfHeld(b, RedrawButton());
            continue;
        }
        if (g_ShlGlobals)
            g_ShlGlobals->clickCountdown = OrboSprite::kClickCountdown;
        if (b == kNameTag0 || b == kNameTag1) {
            const int tag = b - kNameTag0;
            // A name tag acts on the press. With nobody adopted it leads to the adoption centre,
            // with its pet already out it warns, and otherwise it asks for the menu of adopted
            // pets.
            if (!g_ShlGlobals || g_ShlGlobals->adoptedList.GetSize() == 0) {
                AskShell(Action::ToAdoption);
            } else if (GetPet(tag)) {
                ReportWarning(true, static_cast<ErrorType>(kNameTagInUseWarning),
                              kNameTagInUseCaption, kSorryLeadIn,
                              g_DlgGlobals ? &g_DlgGlobals->warnUsedNametag : nullptr,
                              platform::BoxStyle::Ok | platform::BoxStyle::IconExclamation, nullptr,
                              nullptr, 0);
                // Skips Press, so a refused name tag never shows its pressed picture and has no
                // release to follow.
                continue;
            } else {
                PickPet(tag);
            }
        }
        itsButtons.Press(b, RedrawButton());
    }
}

// Runs once for each button released inside. TakeReleasedInside has put the button up by then, so
// a command that resizes the shelf and moves the buttons can't repeat itself.
void ShelfSprite::CarryOutButton(int button) {
    const int mode = g_ShlGlobals ? g_ShlGlobals->shellMode : ShellMode::Playpen;
    switch (button) {
    case kButtonGrow:
        // Ctrl is read when the button is released, not when it was pressed. It goes straight to
        // the largest size with buttons; without it the shelf grows by one step.
        if (itsSize == kShelfA || itsSize == kShelfB)
            SetSize(CtrlHeld() ? kShelfC : itsSize + 1);
        break;
    case kButtonShrink:
        if (itsSize > kShelfA)
            SetSize(CtrlHeld() ? kShelfA : itsSize - 1);
        break;
    case kButtonExit:
        if (g_ShlGlobals) {
            const XTRect<int> r = GetDrawRect();
            // The point is set before the menu is asked for. With the shelf's right edge at 500
            // and its top at 10, the menu gets (480, 28).
            g_ShlGlobals->popupPoint = XTPoint<int>(r.right - kExitMenuLeft, r.top + kExitMenuDown);
        }
        AskShell(Action::ExitMenu);
        break;
    case kButtonWeb:
        AskShell(Action::WebLink);
        break;
    case kButtonAdoption:
        AskShell(Action::ToAdoption);
        break;
    case kButtonToyBox:
        AskShell(Action::ToToyBox);
        break;
    case kButtonFullScreen:
        AskShell(mode == ShellMode::FullScreen || mode == ShellMode::ActiveBackground
                     ? Action::ToPlaypen
                     : Action::ToFullScreen);
        break;
    case kButtonCamera:
        // The camera makes its own sound.
        AskShell(Action::Camera);
        // Returns instead of breaking, which skips the click sound after the switch.
        return;
    case kButtonHelp:
        AskShell(Action::Help);
        break;
    case kButtonKit:
        AskShell(Action::AdoptionKit);
        break;
    default:
        // The name tags acted when they were pressed.
        return;
    }
    PlaySoundIndex(kClickSound);
}

void ShelfSprite::GetPopUpText(char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const XTPoint<int> mouse = MouseNow();
    // UpdateRects doesn't refresh the button rectangles at the toy box sizes, so without this test
    // the old ones would still answer to the mouse there.
    if (itsSize <= kShelfC)
        for (int b = 0; b < kButtonCount; ++b)
            if (Within(mouse, itsButtons.rects[b])) {
                // The text numbers follow the button order: button 3 gets 8201 + 3 = 8204.
                // Reordering the buttons means reordering the texts.
                GetKiboString(kFirstButtonText + b, buffer, static_cast<unsigned>(size));
                return;
            }
    // The smallest shelf draws no mouse hole, so its area gives no text there.
    if (itsSize != kShelfA && itsSize <= kShelfC && Within(mouse, itsAreas[kMiceArea])) {
        GetKiboString(kMouseHoleText, buffer, static_cast<unsigned>(size));
        return;
    }
    std::snprintf(buffer, static_cast<size_t>(size), "%s", GetSName());
}

// ---- drawing ------------------------------------------------------------------------------

void ShelfSprite::DrawButtons(XDrawPort* port, const XTRect<int>& clip) {
    Filmstrip* strip = GetFilmstrip();
    for (int b = 0; b < kButtonCount; ++b) {
        const int frame = GetButtonIndex(b);
        if (frame >= 0)
            strip->DrawFilmstripImage(frame, port, itsButtons.rects[b], &clip,
                                      XDrawPort::kTransparentIndex, false);
    }
    DrawNameTag(port, 0);
    DrawNameTag(port, 1);
}

void ShelfSprite::DrawNameTag(XDrawPort* port, int tag) {
    // Without a pet the whole button holds the prompt; with one, the icon comes first and the name
    // gets the rest.
    const XTRect<int>& button = itsButtons.rects[kNameTag0 + tag];
    XTRect<int> textRect = button;
    const char* text = kPickAPet;
    OrboSprite* pet = itsPets[tag].Get();
    if (pet) {
        const EArea iconArea = tag == 0 ? kIconAArea : kIconBArea;
        const XTRect<int>& icon = itsAreas[iconArea];
        Filmstrip* strip = GetFilmstrip();
        const int first = strip->GetCommentIndex(kAreaGroups[iconArea]);
        // The icon group holds the dog's picture first and the cat's second. The icon is clipped
        // to the button.
        if (first >= 0)
            strip->DrawFilmstripImage(first + (IsThisACat(pet) ? 1 : 0), port, icon, &button,
                                      XDrawPort::kTransparentIndex, false);
        textRect.left = icon.right;
        text = pet->GetSName();
    }
    const int width = port->GetTextW(text, 0, 0);
    const int height = port->GetTextH(text, 0, 0);
    // Centred when it fits: 40 wide text in 100 pixels from 200 starts at 200 + 30 - 1 = 229.
    // Wider text starts one pixel in from the left, so that its beginning stays readable.
    const int left = width > textRect.Width() ? textRect.left + 1
                                              : textRect.left + (textRect.Width() - width) / 2 - 1;
    const int top = textRect.top + (textRect.Height() - height) / 2 - 1;
    port->XDrawText(text, XTRect<int>(left, top, textRect.right, textRect.bottom),
                    kNameTagTextColour, -1, 0, 0, pet ? textRect.right - left : 0);
}
