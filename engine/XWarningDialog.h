#pragma once
// The "Warning" dialog: a text, the buttons its style asks for and the check box
// "Don't Show this Message Again".

#include "platform/Dialogs.h"

#include <string>

// Control numbers of the dialog's buttons.
namespace WarningControl {
constexpr int Yes = 6; // left
constexpr int Ok = 1;  // centre
constexpr int No = 7;  // right
} // namespace WarningControl

platform::DialogRequest WarningDialogRequest(unsigned style, const std::string& caption,
                                             const std::string& text);
// The dialog's result for the button pressed (or the window closed, command 0).
int WarningDialogResult(unsigned style, const platform::DialogAnswer& answer);
