#pragma once
// The one way every modal dialog of the program runs: refused while another is up; while it
// runs the modal-dialog flag is set, the held buttons are cleared and the tick after it opens
// is skipped (frames then go on with no input recorded); afterwards the program's palette is
// taken back and every sprite redrawn.

#include <functional>

namespace platform {
class MessageQueue;
}

// Runs dialog under those rules; false, without running it, while a modal dialog is up.
bool RunModalDialog(const std::function<void()>& dialog);

// The message loop beneath a dialog drawn in the main window, until finished() is true:
// every tick runs its frame (or, when none may run, shows the last picture again so that
// the dialog goes on being drawn), and the mouse and keys go to the dialog alone. Closing
// the window or the quit message ends the dialog first and are handled after it.
void RunDialogLoop(platform::MessageQueue& queue, const std::function<bool()>& finished);
