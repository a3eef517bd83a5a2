#pragma once
// The one way every modal dialog of the program runs: refused while another is up; while it
// runs the modal-dialog flag is set, the held buttons are cleared and the tick after it opens
// is skipped (frames then go on with no input recorded); afterwards the program's palette is
// taken back and every sprite redrawn.

#include <functional>

// Runs dialog under those rules; false, without running it, while a modal dialog is up.
bool RunModalDialog(const std::function<void()>& dialog);
