/*
 * Guards the running of modal dialogs and supplies a message loop for those drawn in the main
 * window. RunModalDialog holds the shell's modal flag for as long as the dialog function runs, and
 * a dialog started from inside another is refused by that flag. RunDialogLoop passes the remaining
 * messages to ShlWndProc, so timers and the window go on working under the dialog.
 */
#include "shell/ModalDialog.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XStage.h"
#include "platform/MessageQueue.h"
#include "shell/ShlWndProc.h"

bool RunModalDialog(const std::function<void()>& dialog) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.modalDialogUp)
        return false;
    shell.modalDialogUp = true;
    g_LButtonPressed = false;
    g_RButtonPressed = false;
    ++g_DlgGlobals->frameSkipCount;
    // The destructor does the cleaning up, so it happens on a normal return and on an exception
    // alike.
    struct Closing {
        CShlGlobals& shell;
        // Also when the dialog throws: the flag must never stay set.
        ~Closing() {
            shell.modalDialogUp = false;
            shell.paletteOwned = true;
            if (XStage::theirStage)
                XStage::theirStage->InvalidateAllSprites();
        }
    } closing{shell};
    dialog();
    return true;
}

namespace {

bool IsInput(uint32_t message) {
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
        return true;
    default:
        return false;
    }
}

} // namespace

// The loop can also return while finished() is still false, on quit or close, so the caller must
// not take its return as an answer from the user.
void RunDialogLoop(platform::MessageQueue& queue, const std::function<bool()>& finished) {
    platform::WindowMessage message;
    while (!finished()) {
        if (!queue.Get(message)) {
            queue.PostQuit(message.wparam); // for the loop the dialog was opened from
            return;
        }
        if (message.message == platform::WM_CLOSE) {
            // Put back in the queue and not handled here, so the dialog is gone before the window
            // closes.
            queue.Post(message);
            return;
        }
        if (IsInput(message.message))
            continue;
        const unsigned showings = XDrawPort::ScreenShowings();
        ShlWndProc(message);
        // An unchanged count means that this tick put no picture on the screen.
        if (message.message == platform::WM_TIMER && XDrawPort::ScreenShowings() == showings)
            XDrawPort::ShowScreenAgain();
    }
}
