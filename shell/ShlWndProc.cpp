/*
 * Sends each window message to its handler, which mostly updates the shared shell state that
 * frames read. Frame timer messages lead to a tick, while commands and input go to their own
 * handlers. The playpen rectangle is kept only while the main window is in playpen mode and no
 * transition is under way, which theTransitioning and modeTransition tell. Closing only starts the
 * end: it stops the frames and posts the quit message, and the freeing is left to shut-down.
 */
#include "shell/ShlWndProc.h"

#include "engine/CDlgGlobals.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XCursor.h"
#include "engine/XMessages.h"
#include "engine/XStage.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "platform/MainWindow.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/ShellState.h"
#include "shell/ShlCommands.h"
#include "shell/ShlFrame.h"
#include "shell/ShlInput.h"

#include <algorithm>

namespace {

using namespace platform;

bool InPlaypenWindow() {
    return g_ShlGlobals->shellMode == ShellMode::Playpen;
}

// Window moves and sizes are the playpen rectangle only while nothing else moves the window.
bool RecordsPlaypenRect() {
    // A yes also promises that currentWindow is not null, which the callers rely on.
    const CShlGlobals& shell = *g_ShlGlobals;
    return InPlaypenWindow() && shell.currentWindow && shell.currentWindow == shell.mainWindow &&
           theTransitioning == 0 && !shell.modeTransition;
}

// Call it only after RecordsPlaypenRect has said yes, as the window is used without a check. The
// rectangle holds corners, not a width and height.
void KeepPlaypenRect() {
    const PresentRect r = g_ShlGlobals->currentWindow->Rect();
    g_ShlGlobals->playpenRect = XTRect<int>(r.left, r.top, r.right, r.bottom);
}

void OnCreate() {
    // With the count at 0, ticks are free to run frames.
    g_DlgGlobals->frameSkipCount = 0;
    PendingCreateFolderWatchers();
}

void OnMove() {
    const CShlGlobals& shell = *g_ShlGlobals;
    // A maximised or minimised window's place is not kept, so the last ordinary one survives for
    // saving at shut-down.
    if (RecordsPlaypenRect() && !shell.currentWindow->IsMaximised() &&
        !shell.currentWindow->IsMinimised())
        KeepPlaypenRect();
}

void OnSize(uint32_t kind) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.shellMode == ShellMode::ActiveBackground)
        return;
    // Set before the frames below, so that they already see the new state.
    shell.windowMinimised = kind == SIZE_MINIMIZED;
    const int mode = shell.shellMode;
    // This frame refits the stage to the new client area. It is left out while minimised, when
    // there is no useful area to fit.
    if (g_PetModule && !shell.windowMinimised && shell.currentWindow == shell.mainWindow &&
        (mode == ShellMode::Playpen || mode == ShellMode::Adoption || mode == ShellMode::ToyBox))
        DoShlFrame(FrameReason::NewWindowRect);
    if (RecordsPlaypenRect() && kind == SIZE_RESTORED)
        KeepPlaypenRect();
    // Comes after the rectangle is kept, so that this frame works with the new playpenRect.
    if (g_DesktopSprite && theTransitioning == 0 && !shell.modeTransition)
        DoShlFrame(FrameReason::ClipToPlaypen);
}

// The window was uncovered: the stage redraws that part in the next frame. The window
// system gives no rectangle, so the whole client area counts.
void OnPaint() {
    const CShlGlobals& shell = *g_ShlGlobals;
    if (!XStage::theirStage || g_WantToQuit || !shell.currentWindow)
        return;
    const PresentRect r = shell.currentWindow->Rect();
    // The client area in stage coordinates: 640 by 480 with a stage origin of (0, 20) gives (0,
    // -20, 640, 460), which the clipping below turns into (0, 0, 640, 460).
    XTRect<int> painted(-shell.stageOrigin.x, -shell.stageOrigin.y,
                        r.right - r.left - shell.stageOrigin.x,
                        r.bottom - r.top - shell.stageOrigin.y);
    // The bar above the stage is the screen port's own, which the presenter repaints.
    painted = XTRect<int>(std::max(painted.left, 0), std::max(painted.top, 0),
                          std::min(painted.right, shell.stageRect.right),
                          std::min(painted.bottom, shell.stageRect.bottom));
    XStage::theirStage->InvalidateRect(&painted);
}

// The quit flag is needed besides the message: a tick that is handled before the loop ends sees it
// and runs no frame.
void OnClose() {
    if (g_LimboSprite)
        g_LimboSprite->CleanUpForShutDown();
    if (MainWindow* window = g_ShlGlobals->currentWindow)
        window->Hide();
    g_WantToQuit = true;
    PostQuitMessage(0);
}

void OnActivateApp(bool active) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.mouseDriver) {
        if (active)
            shell.mouseDriver->Activate();
        else
            shell.mouseDriver->Deactivate();
    }
    shell.windowActive = active;
    if (active && XCursor::theirCursor)
        XCursor::theirCursor->JumpCutToCursor(0, false);
    // Happens once in a run. Until this takes its one off theTransitioning, the count holds back
    // both the recording of the playpen rectangle and the clipping frame in OnSize.
    if (active && g_ShellRun.loopRunning && g_ShellRun.firstActivation) {
        g_ShellRun.firstActivation = false;
        --theTransitioning;
    }
}

// A second copy asked this one to come to the front.
void OnBringToFront(uint32_t wparam) {
    // The message number alone is not enough; a message without the program's marker is ignored.
    if (wparam != OwnMessageWord())
        return;
    CShlGlobals& shell = *g_ShlGlobals;
    MainWindow* window = shell.currentWindow;
    if (!window)
        return;
    const int mode = shell.shellMode;
    // Only the modes that run in an ordinary window are restored from minimised, and before the
    // window is brought forward.
    if ((mode == ShellMode::Playpen || mode == ShellMode::Adoption || mode == ShellMode::ToyBox) &&
        window->IsMinimised())
        window->Restore();
    if (mode == ShellMode::ActiveBackground)
        PendingCoverWindow();
    else
        window->BringToFront();
}

} // namespace

uint32_t OwnMessageWord() {
    return kOwnMessageMarker << 16;
}

// The limits are those of the mode at the time of the call, so a change of mode needs another
// call. It works on mainWindow, which may differ from currentWindow.
void ApplyShlSizeLimits() {
    const CShlGlobals& shell = *g_ShlGlobals;
    MainWindow* window = shell.mainWindow;
    if (!window)
        return;
    switch (shell.shellMode) {
    case ShellMode::Playpen:
        window->SetSizeLimits(MIN_TRACK_WIDTH, MIN_TRACK_HEIGHT, shell.screenWidth,
                              shell.screenHeight);
        break;
    case ShellMode::Adoption:
    case ShellMode::ToyBox:
        window->SetSizeLimits(DEFAULT_WIDTH, DEFAULT_HEIGHT, shell.screenWidth, shell.screenHeight);
        break;
    default:
        window->SetSizeLimits(0, 0, 0, 0);
        break;
    }
}

// The answer is 0 for every message, known or not. DoShlFrame catches the errors its module
// throws, so the catch here is for those from elsewhere, such as commands and the steps before a
// frame.
int64_t ShlWndProc(const WindowMessage& message) {
    try {
        switch (message.message) {
        case WM_CREATE:
            OnCreate();
            break;
        case WM_MOVE:
            OnMove();
            break;
        case WM_SIZE:
            OnSize(message.wparam);
            break;
        case WM_PAINT:
            OnPaint();
            break;
        case WM_CLOSE:
            OnClose();
            break;
        case WM_ACTIVATEAPP:
            OnActivateApp(message.wparam != 0);
            break;
        case WM_TIMER:
            // Ticks of other timers are dropped.
            if (message.wparam == kFrameTimer)
                ShlTimerTick();
            break;
        case WM_COMMAND:
            // Only the low 16 bits carry the command number.
            HandleShlCommand(message.wparam & 0xFFFF);
            break;
        case WM_USER_BRING2FRONT:
            OnBringToFront(message.wparam);
            break;
        default:
            // Input is tried last, and a message it doesn't know either is only traced.
            if (!HandleShlInput(message))
                XTrace("message %u not handled yet", message.message);
            break;
        }
    } catch (ErrorType error) {
        // Shown at shut-down, after the loop this ends.
        XTrace("error %d in the window procedure; the program ends", int(error));
        PostQuitMessage(0);
    }
    return 0;
}
