/*
 * Moves and restores act on the shell's current window and do nothing when there is none, while
 * the three mode switches only report a pending step.
 */
#include "shell/PlaypenWindowModes.h"

#include "engine/CShlGlobals.h"
#include "platform/MainWindow.h"
#include "shell/PendingShellSteps.h"
#include "shell/ShlWndProc.h"

void PlaypenWindowModes::ToPlaypenWindow(int) {
    PendingShellStep("ToPlaypenWindow");
}

void PlaypenWindowModes::ToFullscreen(int, int) {
    PendingShellStep("ToFullscreen");
}

void PlaypenWindowModes::ToActiveBackground(int) {
    PendingShellStep("ToActiveBackground");
}

void PlaypenWindowModes::RestoreIfMaximised() {
    platform::MainWindow* window = g_ShlGlobals->currentWindow;
    if (window && window->IsMaximised())
        window->Restore();
}

void PlaypenWindowModes::MoveWindow(const XTRect<int>& r) {
    platform::MainWindow* window = g_ShlGlobals->currentWindow;
    if (!window)
        return;
    // The limits come first, so that the move below is made under those of the current mode.
    ApplyShlSizeLimits();
    window->Move({r.left, r.top, r.right, r.bottom});
}

PlaypenWindowModes& ThePlaypenWindowModes() {
    static PlaypenWindowModes modes;
    return modes;
}
