/*
 * Turns mouse and key messages into flags that later frames read: held buttons, double clicks and
 * the photo request. Apart from capturing the mouse, two things act at once: a control key may run
 * a command, and a press whose earlier release was lost runs a frame. Frames clear the double
 * clicks, while the held flags last until the handlers here clear them.
 */
#include "shell/ShlInput.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XTrace.h"
#include "platform/Keyboard.h"
#include "platform/MainWindow.h"
#include "shell/ShellMenuHost.h"
#include "shell/ShlCommands.h"
#include "shell/ShlFrame.h"

namespace {

using namespace platform;

// While a menu or a modal dialog of the program is up, the mouse belongs to it.
bool InputHeldBack() {
    const CShlGlobals& shell = *g_ShlGlobals;
    return shell.popupMenuUp || shell.modalDialogUp || shell.openBoxCount > 0;
}

void Capture(bool capture) {
    if (MainWindow* window = g_ShlGlobals->currentWindow)
        window->CaptureMouse(capture);
}

void ButtonDown(bool left) {
    XTrace("%s button down", left ? "left" : "right");
    if (InputHeldBack())
        return;
    vlbool& held = left ? g_LButtonPressed : g_RButtonPressed;
    if (held) {
        // The release went astray: one frame sees the button up before the new press.
        held = false;
        // Run as a tick so that the history shifts and the released state gets a slot of its own
        // between the two presses.
        DoShlFrame(FrameReason::Tick);
    }
    held = true;
    Capture(true);
}

// A release that comes while input is held back leaves its flag set, and ButtonDown repairs that
// at the next press. The capture ends only when both buttons are up.
void ButtonUp(bool left) {
    XTrace("%s button up", left ? "left" : "right");
    if (InputHeldBack())
        return;
    (left ? g_LButtonPressed : g_RButtonPressed) = false;
    if (!(left ? g_RButtonPressed : g_LButtonPressed))
        Capture(false);
}

// The second press counts as a double click alone and not as a held button, so the release after
// it finds the flag already clear.
void DoubleClick(bool left) {
    if (InputHeldBack())
        return;
    (left ? g_LButtonDoubleClicked : g_RButtonDoubleClicked) = true;
    (left ? g_LButtonPressed : g_RButtonPressed) = false;
}

// A key with control never gets past the accelerators, so control and space asks for no photo. The
// enabled check keeps a key from running a command that its menu would refuse.
void KeyDown(uint32_t key, int64_t flags) {
    if ((flags & kKeyWithControl) != 0) {
        if (const std::optional<uint32_t> command = AcceleratorCommand(static_cast<int>(key)))
            if (TheShellMenus().CommandEnabled(*command))
                HandleShlCommand(*command);
        return;
    }
    if (key == VirtualKey::Space && g_ShlGlobals->shellMode != ShellMode::ActiveBackground)
        g_DlgGlobals->cameraRequest = true; // the next tick takes the photo
}

void KeyUp(uint32_t key) {
    if (key == VirtualKey::Space)
        g_DlgGlobals->cameraRequest = false;
}

} // namespace

// An input message counts as handled even when a menu or dialog made its handler ignore it.
bool HandleShlInput(const WindowMessage& message) {
    switch (message.message) {
    case WM_LBUTTONDOWN:
        ButtonDown(true);
        return true;
    case WM_RBUTTONDOWN:
        ButtonDown(false);
        return true;
    case WM_LBUTTONUP:
        ButtonUp(true);
        return true;
    case WM_RBUTTONUP:
        ButtonUp(false);
        return true;
    case WM_LBUTTONDBLCLK:
        DoubleClick(true);
        return true;
    case WM_RBUTTONDBLCLK:
        DoubleClick(false);
        return true;
    case WM_KEYDOWN:
        KeyDown(message.wparam, message.lparam);
        return true;
    case WM_KEYUP:
        KeyUp(message.wparam);
        return true;
    default:
        return false;
    }
}
