/*
 * Turns error numbers into text from the string table and shows them at once or leaves them for
 * the shell. The Report functions store the error and its parameters in XApex's shared fields,
 * then open a box or set a pending shell action and return -2. ShowDeferredError and
 * ShowWarningDialog later display what was left. BeforeBox and AfterBox bracket error boxes and
 * warnings, and a running screen saver keeps every box from opening, which gives -1.
 */
#include "engine/XMessages.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XStrings.h"
#include "engine/XTrace.h"
#include "engine/XWarningDialog.h"
#include "platform/Dialogs.h"

#include <cstdarg>
#include <cstdio>

namespace {

struct DeferredReport {
    int captionId = 0;
    int leadInId = 0;
    unsigned style = 0;
};
// There is one slot, so a second deferred error replaces the first. The error number and
// parameters are not kept here but read from XApex when the box is finally shown.
DeferredReport s_deferred;

// The warning that ReportWarning prepared for ShowWarningDialog.
struct PreparedWarning {
    std::string caption;
    std::string text;
    // Written when the dialog closes, so for a deferred warning the caller's flag must live until
    // then. Null means there is no such flag.
    vlbool* showAgain = nullptr;
};
PreparedWarning s_warning;

std::function<void()> s_redrawAfterBox;

bool ScreenSaverSuppresses() {
    return (g_ShlGlobals && g_ShlGlobals->screenSaverRunning) ||
           (g_SSvGlobals && g_SSvGlobals->launchedAsSaver);
}

// The open-box count is lowered again by AfterBox, but the frame skip count is not.
void BeforeBox() {
    if (g_ShlGlobals)
        ++g_ShlGlobals->openBoxCount;
    g_LButtonPressed = false;
    g_RButtonPressed = false;
    if (g_DlgGlobals)
        ++g_DlgGlobals->frameSkipCount;
}

void AfterBox() {
    if (g_ShlGlobals) {
        --g_ShlGlobals->openBoxCount;
        g_ShlGlobals->boxShown = true;
    }
    // Showing the box settles the error, so the message has to be built before this runs.
    XApex::lastClearedError = XApex::theirError;
    XApex::theirError = ErrNone;
    if (s_redrawAfterBox)
        s_redrawAfterBox();
}

void SetPendingAction(int action) {
    if (g_ShlGlobals)
        g_ShlGlobals->pendingShellAction = action;
}

// The default style becomes a stop icon when shown now, but 0 when deferred. The -2 lets callers
// tell a postponed report from a suppressed one, which gives -1.
int ShowOrDefer(vlbool defer, int captionId, int leadInId, unsigned style) {
    if (!defer)
        return ShowErrorBox(captionId, leadInId,
                            style == kDefaultReportStyle ? platform::BoxStyle::IconStop : style);
    s_deferred = {captionId, leadInId, style == kDefaultReportStyle ? 0u : style};
    SetPendingAction(ShellAction::DeferredError);
    return -2;
}

} // namespace

// Each conversion takes the next parameter as text, whatever its letter, so "%d of %s" with "3"
// and "Ball" gives "3 of Ball". A third conversion produces nothing.
std::string FormatMessageText(std::string_view format, std::string_view param1,
                              std::string_view param2) {
    std::string out;
    std::string_view params[] = {param1, param2};
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Skip flags, width and precision up to the conversion letter.
        size_t j = i + 1;
        // The length letter l is skipped as well, so "%-5ld" counts as one conversion ending at d.
        while (j < format.size() &&
               std::string_view("-+ #0123456789.l").find(format[j]) != std::string_view::npos)
            ++j;
        // With no conversion letter before the end, the remainder is copied literally, percent
        // sign included.
        if (j == format.size()) {
            out.append(format.substr(i));
            break;
        }
        if (next < 2)
            out.append(params[next]);
        ++next;
        i = j;
    }
    return out;
}

std::string CurrentErrorMessage() {
    // Error texts lie in numeric order in the string table, so the error number is an offset from
    // the first one.
    return FormatMessageText(GetKiboString(MessageText::FirstErrorFormat + XApex::theirError),
                             XApex::theirErrorParamString1, XApex::theirErrorParamString2);
}

void SetRedrawAfterBox(std::function<void()> redraw) {
    s_redrawAfterBox = std::move(redraw);
}

int ShowErrorBox(int captionId, int leadInId, unsigned style) {
    // Returning here bypasses AfterBox, so the error stays in theirError.
    if (!g_ShlGlobals || ScreenSaverSuppresses())
        return -1;
    platform::MessageBoxRequest box;
    box.caption = GetKiboString(captionId);
    box.text = GetKiboString(leadInId) + CurrentErrorMessage();
    box.style = style | platform::BoxStyle::TaskModal;
    // The box's words in the trace too, for whoever reads the run afterwards.
    XTrace("error %d: %s", static_cast<int>(XApex::theirError), box.text.c_str());
    BeforeBox();
    int result = platform::Dialogs().ShowMessageBox(box);
    AfterBox();
    return result;
}

int ShowFatalError() {
    return ShowErrorBox(MessageText::ErrorCaption, MessageText::ErrorLeadIn,
                        platform::BoxStyle::IconStop | platform::BoxStyle::Topmost);
}

int ShowDeferredError() {
    return ShowErrorBox(s_deferred.captionId, s_deferred.leadInId, s_deferred.style);
}

int ReportError(vlbool defer, ErrorType error, int captionId, int leadInId, unsigned style) {
    // Both parameters are emptied so that words from an earlier error can't turn up in this
    // message.
    XApex::SetParam1("");
    XApex::SetParam2("");
    XApex::theirError = error;
    return ShowOrDefer(defer, captionId, leadInId, style);
}

int ReportErrorNum(vlbool defer, ErrorType error, int number, int captionId, int leadInId,
                   unsigned style) {
    XApex::SetParam1(std::to_string(number));
    XApex::SetParam2("");
    XApex::theirError = error;
    return ShowOrDefer(defer, captionId, leadInId, style);
}

int ReportErrorStr(vlbool defer, ErrorType error, const char* text, int captionId, int leadInId,
                   unsigned style) {
    XApex::SetParam1(text ? text : "");
    XApex::SetParam2("");
    XApex::theirError = error;
    return ShowOrDefer(defer, captionId, leadInId, style);
}

int ReportErrorStr2(vlbool defer, ErrorType error, const char* text1, const char* text2,
                    int captionId, int leadInId, unsigned style) {
    XApex::SetParam1(text1 ? text1 : "");
    XApex::SetParam2(text2 ? text2 : "");
    XApex::theirError = error;
    return ShowOrDefer(defer, captionId, leadInId, style);
}

int ReportWarning(vlbool defer, ErrorType error, int captionId, int leadInId, vlbool* showAgain,
                  unsigned style, const char* text1, const char* text2, int number) {
    if (ScreenSaverSuppresses())
        return -1;
    s_warning.showAgain = showAgain;
    XApex::theirError = error;
    // A warning the user has switched off is still recorded as the last cleared error, but no text
    // is built.
    if (showAgain && !*showAgain) {
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
        return -1;
    }
    std::string leadIn = GetKiboString(leadInId);
    std::string format = GetKiboString(MessageText::FirstErrorFormat + error);
    std::string message;
    // The number is used only when both texts are null; otherwise it is ignored.
    if (text1 || text2) {
        message = FormatMessageText(format, text1 ? text1 : "", text2 ? text2 : "");
    } else {
        XApex::SetParam1(std::to_string(number));
        message = FormatMessageText(format, XApex::theirErrorParamString1);
    }
    s_warning.text = leadIn + message;
    s_warning.caption = GetKiboString(captionId);
    // From here on the shared parameters hold the finished text and caption, no longer the values
    // that were put into the message.
    XApex::SetParam1(s_warning.text);
    XApex::SetParam2(s_warning.caption);
    if (!defer)
        return ShowWarningDialog(style);
    // The style is not stored with the warning, so the later call to ShowWarningDialog must supply
    // it.
    SetPendingAction(ShellAction::DeferredWarning);
    return -2;
}

int ShowWarningDialog(unsigned style) {
    if (ScreenSaverSuppresses())
        return -1;
    BeforeBox();
    platform::DialogAnswer answer =
        platform::Dialogs().Run(WarningDialogRequest(style, s_warning.caption, s_warning.text));
    int result = WarningDialogResult(style, answer);
    // A ticked box means the warning should stop appearing, hence the inversion.
    if (s_warning.showAgain)
        *s_warning.showAgain = !answer.checked;
    AfterBox();
    return result;
}

int ShowFormattedMessage(void* owner, int textId, int captionId, unsigned type, ...) {
    if (ScreenSaverSuppresses())
        return -1;
    std::string format = GetKiboString(textId);
    va_list args;
    va_start(args, type);
    // Measuring uses up an argument list, so it works on a copy and leaves args intact for the
    // second pass.
    va_list sizing;
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format.c_str(), sizing);
    va_end(sizing);
    // A formatting failure gives a negative length and so an empty message; the box still appears.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format.c_str(), args);
    va_end(args);
    platform::MessageBoxRequest box{GetKiboString(captionId), text, type};
    // This path does without BeforeBox and AfterBox, so the open-box count and any pending error
    // stay as they were.
    if (g_DlgGlobals)
        ++g_DlgGlobals->frameSkipCount;
    int result = platform::Dialogs().ShowMessageBox(box);
    if (s_redrawAfterBox)
        s_redrawAfterBox();
    return result;
}
