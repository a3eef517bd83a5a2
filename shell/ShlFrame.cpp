/*
 * Turns a timer tick into at most one frame. The tick handler decides whether a frame may run; the
 * frame then fills slot 0 of the input history, sizes the stage, lets the pet module draw while
 * the screen port is open, and last carries out the action number left in pendingShellAction. All
 * of this passes through the shared shell globals, so the input and the stage rectangle must be in
 * place before the module runs. Actions wait until the in-frame flag is down, because they may
 * open menus and boxes.
 */
#include "shell/ShlFrame.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMessages.h"
#include "engine/XTrace.h"
#include "orbo/ToyMaker.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/MainWindow.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/ShellMenuHost.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace {

constexpr int kFirstWebShortcut = 7852; // strings 7852 to 7854

bool ModalDialogUp(const CShlGlobals& shell) {
    return shell.modalDialogUp || shell.openBoxCount > 0;
}

// Copies from the oldest slot down, so each value moves on before it is overwritten; counting
// upwards would spread slot 0 over the whole history. Slot 0 keeps its old value until the
// recorders below replace it.
void ShiftInputHistory(CShlGlobals& shell) {
    for (int i = CShlGlobals::kHistory - 1; i > 0; --i) {
        shell.rightButton[i] = shell.rightButton[i - 1];
        shell.leftButton[i] = shell.leftButton[i - 1];
        shell.rightDoubleClick[i] = shell.rightDoubleClick[i - 1];
        shell.leftDoubleClick[i] = shell.leftDoubleClick[i - 1];
        shell.mousePosition[i] = shell.mousePosition[i - 1];
    }
}

// While the window is inactive or a menu or dialog is up, the frame sees all buttons as up. The
// held flags themselves stay, so a button still held shows again afterwards, but a double click is
// cleared even when it was not recorded and so can't turn up late.
void RecordButtons(CShlGlobals& shell) {
    const bool record = (shell.windowActive || shell.shellMode == ShellMode::ActiveBackground) &&
                        !ModalDialogUp(shell) && !shell.popupMenuUp;
    shell.leftButton[0] = record && g_LButtonPressed;
    shell.rightButton[0] = record && g_RButtonPressed;
    shell.leftDoubleClick[0] = record && g_LButtonDoubleClicked;
    shell.rightDoubleClick[0] = record && g_RButtonDoubleClicked;
    // A double click counts in one frame; a held button until its release.
    g_LButtonDoubleClicked = false;
    g_RButtonDoubleClicked = false;
}

// The stage is the current window's client area below the bar the stage origin leaves
// above it, at (0, 0); the whole screen when there is no window.
void ComputeStageRect(CShlGlobals& shell) {
    platform::PresentRect client{0, 0, shell.screenWidth, shell.screenHeight};
    if (shell.currentWindow)
        client = shell.currentWindow->Rect();
    // A client area 640 by 480 with a stage origin of (0, 20) gives a stage of 640 by 460. The
    // floor of 1 keeps the rectangle from being empty or inverted when the client area is smaller
    // than the origin.
    const int width = std::max(client.right - client.left - shell.stageOrigin.x, 1);
    const int height = std::max(client.bottom - client.top - shell.stageOrigin.y, 1);
    shell.stageRect = XTRect<int>(0, 0, width, height);
}

void RecordMousePosition(CShlGlobals& shell) {
    int x = 0, y = 0;
    if (shell.currentWindow)
        shell.currentWindow->Pointer(&x, &y); // already less the client area's corner
    else
        platform::GlobalPointer(&x, &y);
    // The position is not clamped: with an origin of (0, 20), a pointer at client y 5 is recorded
    // as -15, which tells that it is above the stage.
    shell.mousePosition[0] = XTPoint<int>(x - shell.stageOrigin.x, y - shell.stageOrigin.y);
}

} // namespace

void ShlTimerTick() {
    CShlGlobals& shell = *g_ShlGlobals;
    CDlgGlobals& dialogs = *g_DlgGlobals;
    // A positive count skips that many ticks, one less each time. A negative count is never
    // counted down here and holds frames back until other code changes it.
    if (dialogs.frameSkipCount != 0) {
        if (dialogs.frameSkipCount > 0)
            --dialogs.frameSkipCount;
        return;
    }
    if (shell.modeTransition || g_WantToQuit)
        return;
    if (g_InDoDrawFrame) {
        XTrace("Timer tick arrived inside a frame; no frame this tick");
        return;
    }
    PendingDisplayModeChecks();
    // One request takes one photo, except in movie mode, where the request stays set and each tick
    // that gets this far takes another until the space bar's release clears it.
    if (dialogs.cameraRequest) {
        PendingTakePhoto();
        if (!shell.cameraMovieMode)
            dialogs.cameraRequest = false;
    }
    DoShlFrame(FrameReason::Tick);
}

void DoShlFrame(int reason) {
    CShlGlobals& shell = *g_ShlGlobals;
    shell.frameReason = reason;
    // Cleared before the module runs, so that only an action stored during this frame is carried
    // out.
    shell.pendingShellAction = ShellAction::None;
    // Only ticks move the history on. A frame run for another reason overwrites slot 0 in place.
    if (reason == FrameReason::Tick)
        ShiftInputHistory(shell);
    RecordButtons(shell);
    ComputeStageRect(shell);
    RecordMousePosition(shell);

    XDrawPort::OpenScreenDrawPort();
    g_InDoDrawFrame = true;
    try {
        if (g_PetModule)
            g_PetModule->DoDrawFrame();
    } catch (ErrorType error) {
        // The error stays pending; shut-down shows it once the loop has ended.
        g_InDoDrawFrame = false;
        // The port must be closed on this path too. The return also skips the action the failed
        // frame may have stored.
        XDrawPort::CloseScreenDrawPort();
        XTrace("error %d escaped the frame; the program ends", int(error));
        PostQuitMessage(0);
        return;
    }
    g_InDoDrawFrame = false;
    XDrawPort::CloseScreenDrawPort();

    // The number is taken out and reset before it is acted on, so it can't be carried out twice.
    // Both 0 and None mean that there is nothing to do.
    const int action = shell.pendingShellAction;
    if (action != 0 && action != ShellAction::None) {
        shell.pendingShellAction = ShellAction::None;
        DoPendingShellAction(action);
    }
    // Toys left out for a missing or damaged file are named outside the frame, where a
    // box may run.
    ShowToyWarnings();
}

void DoPendingShellAction(int action) {
    using namespace ShellActionNumber;
    switch (action) {
    case Help:
        PendingShowOnlineHelp(false);
        break;
    case PopupMenu:
        TheShellMenus().ShowShelfPopup();
        break;
    case ToPlaypen:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModePen();
        break;
    case ToFullScreen:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModeFul();
        break;
    case ToAdoption:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModeAdp();
        break;
    case ToToyBox:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModeToy();
        break;
    case ShelfWebLink:
    case AdoptionWebLink:
    case ToyBoxWebLink:
        // The three links follow each other in both numberings: AdoptionWebLink, 8, gives 7852 + 8
        // - 7 = 7853.
        PendingOpenWebShortcut(kFirstWebShortcut + action - ShelfWebLink);
        break;
    case AdoptCertificate:
        if (g_AdoptSprite)
            g_AdoptSprite->DoAdoptCertificate();
        break;
    case AdoptionKit:
        // Goes out as a command message, so it takes the same way through the window procedure as
        // a menu choice.
        PostShellMessage({platform::WM_COMMAND, kCreateAdoptionKitCommand, 0});
        break;
    case Camera:
        // The photo dialog takes the picture itself while it is up; without it the next
        // tick does.
        g_DlgGlobals->cameraRequest = true;
        break;
    case DeferredError:
        ShowDeferredError();
        break;
    case RequestedPopupMenu:
        TheShellMenus().ShowRequestedPopup();
        break;
    case DeferredWarning:
        ShowWarningDialog(platform::BoxStyle::Ok | platform::BoxStyle::IconExclamation);
        break;
    default: // 11 to 15, 18 and 19 do nothing
        break;
    }
}
