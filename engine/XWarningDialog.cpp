/*
 * Builds the dialog's request from style bits, then turns the answered command back into a box
 * result. Both steps need the same style, since the two-button layouts share their control
 * numbers.
 */
#include "engine/XWarningDialog.h"

namespace {
bool IsYesNo(unsigned style) {
    return (style & 4) != 0;
}
// Bit 4 wins over bit 1: style 5 gives YES and NO, style 3 OK and Cancel.
bool IsOkCancel(unsigned style) {
    return !IsYesNo(style) && (style & 1) != 0;
}
} // namespace

platform::DialogRequest WarningDialogRequest(unsigned style, const std::string& caption,
                                             const std::string& text) {
    platform::DialogRequest dialog;
    dialog.caption = caption;
    dialog.text = text;
    dialog.checkBoxLabel = "Don't Show this Message Again";
    dialog.topmost = (style & platform::BoxStyle::Topmost) != 0;
    // 0 matches no button, so closing the window reaches the default case of WarningDialogResult.
    dialog.closeCommand = 0;
    if (IsYesNo(style))
        dialog.buttons = {{WarningControl::Yes, "YES"}, {WarningControl::No, "NO"}};
    else if (IsOkCancel(style))
        dialog.buttons = {{WarningControl::Yes, "OK"}, {WarningControl::No, "Cancel"}};
    else
        dialog.buttons = {{WarningControl::Ok, "OK"}};
    return dialog;
}

int WarningDialogResult(unsigned style, const platform::DialogAnswer& answer) {
    using namespace platform;
    switch (answer.command) {
    case WarningControl::Ok:
        return BoxResult::Ok;
    case WarningControl::Yes:
        return IsOkCancel(style) ? BoxResult::Ok : BoxResult::Yes;
    case WarningControl::No:
        return IsOkCancel(style) ? BoxResult::Cancel : BoxResult::No;
    default:
        // Closing counts as declining, and gives Cancel even when OK was the sole button.
        return IsYesNo(style) ? BoxResult::No : BoxResult::Cancel;
    }
}
