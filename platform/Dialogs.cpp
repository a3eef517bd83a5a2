/*
 * Turns message box styles into dialog descriptions and picks the service that runs them.
 * MessageBoxDialog reads the icon, the buttons and the close command from the style's bits.
 * Dialogs prefers an installed service, then one of the two ImGui services, and falls back to the
 * console. FormAsItStands fills a form's answer, from which Field reads single texts.
 */
#include "platform/Dialogs.h"

#include "platform/ImGuiDialogs.h"

#include <cstdio>
#include <memory>

namespace platform {

DialogRequest MessageBoxDialog(const MessageBoxRequest& request) {
    DialogRequest dialog;
    dialog.caption = request.caption;
    dialog.text = request.text;
    dialog.topmost = (request.style & BoxStyle::Topmost) != 0;
    switch (request.style & BoxStyle::IconMask) {
    case BoxStyle::IconStop:
        dialog.icon = BoxIcon::Stop;
        break;
    case BoxStyle::IconQuestion:
        dialog.icon = BoxIcon::Question;
        break;
    case BoxStyle::IconExclamation:
        dialog.icon = BoxIcon::Exclamation;
        break;
    case BoxStyle::IconInformation:
        dialog.icon = BoxIcon::Information;
        break;
    default:
        dialog.icon = BoxIcon::None;
        break;
    }
    using R = DialogButton;
    // The close command is Cancel where there is such a button, otherwise Abort, No or OK, so it
    // matches a button in each case. An unknown type gets a lone OK.
    switch (request.style & BoxStyle::TypeMask) {
    case BoxStyle::OkCancel:
        dialog.buttons = {R{BoxResult::Ok, "OK"}, R{BoxResult::Cancel, "Cancel"}};
        dialog.closeCommand = BoxResult::Cancel;
        break;
    case BoxStyle::AbortRetryIgnore:
        dialog.buttons = {R{BoxResult::Abort, "Abort"}, R{BoxResult::Retry, "Retry"},
                          R{BoxResult::Ignore, "Ignore"}};
        dialog.closeCommand = BoxResult::Abort;
        break;
    case BoxStyle::YesNoCancel:
        dialog.buttons = {R{BoxResult::Yes, "Yes"}, R{BoxResult::No, "No"},
                          R{BoxResult::Cancel, "Cancel"}};
        dialog.closeCommand = BoxResult::Cancel;
        break;
    case BoxStyle::YesNo:
        dialog.buttons = {R{BoxResult::Yes, "Yes"}, R{BoxResult::No, "No"}};
        dialog.closeCommand = BoxResult::No;
        break;
    case BoxStyle::RetryCancel:
        dialog.buttons = {R{BoxResult::Retry, "Retry"}, R{BoxResult::Cancel, "Cancel"}};
        dialog.closeCommand = BoxResult::Cancel;
        break;
    default:
        dialog.buttons = {R{BoxResult::Ok, "OK"}};
        dialog.closeCommand = BoxResult::Ok;
        break;
    }
    return dialog;
}

// The first match wins. An unknown id gives an empty string, just as a field left empty does.
std::string FormAnswer::Field(int id) const {
    for (const auto& [field, text] : fields)
        if (field == id)
            return text;
    return {};
}

// Answers with the texts the request came with, as if nothing had been typed. Other kinds of
// control are left out, so Field finds nothing for their ids.
FormAnswer FormAsItStands(const FormRequest& request, int command) {
    FormAnswer answer;
    answer.command = command;
    for (const FormControl& control : request.controls)
        if (control.kind == FormControl::Kind::Field)
            answer.fields.emplace_back(control.id, control.text);
    return answer;
}

// Waits for no input: it prints the dialog and answers with the first button, so a Yes/No box is
// answered Yes.
DialogAnswer ConsoleDialogService::Run(const DialogRequest& request) {
    std::fprintf(stderr, "== %s ==\n%s\n", request.caption.c_str(), request.text.c_str());
    DialogAnswer answer;
    answer.command = request.buttons.empty() ? request.closeCommand : request.buttons[0].command;
    if (!request.buttons.empty())
        std::fprintf(stderr, "[%s]\n", request.buttons[0].label.c_str());
    return answer;
}

namespace {
DialogService* s_installed = nullptr;
}

DialogService& Dialogs() {
    // Looked at on each call, so installing a service takes effect at once and null brings back
    // the choice below.
    if (s_installed)
        return *s_installed;
    // Made once, on the first call that gets this far; a null result is kept too, so it is not
    // tried again.
    static std::unique_ptr<DialogService> real = MakeImGuiDialogService();
    // Asked anew each time, so the choice can follow the main window while both services, once
    // made, are kept.
    if (real && MainWindowDialogsInstalled()) {
        static std::unique_ptr<DialogService> inWindow = MakeMainWindowDialogService();
        return *inWindow;
    }
    if (real)
        return *real;
    static ConsoleDialogService console;
    return console;
}

// The service is not owned: it must stay alive until another one or null is installed.
void SetDialogService(DialogService* service) {
    s_installed = service;
}

} // namespace platform
