#pragma once
// Message boxes and the program's own small dialogs. The engine decides what a box says
// and which buttons it has; a DialogService shows it and reports the answer. The real
// service draws with Dear ImGui in an SDL window; without a display it writes the box to
// standard error; tests install a fake that records what was shown.

#include "platform/Menus.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Message box styles and results, with the values the engine's callers use.
namespace BoxStyle {
constexpr unsigned Ok = 0x0;
constexpr unsigned OkCancel = 0x1;
constexpr unsigned AbortRetryIgnore = 0x2;
constexpr unsigned YesNoCancel = 0x3;
constexpr unsigned YesNo = 0x4;
constexpr unsigned RetryCancel = 0x5;
constexpr unsigned TypeMask = 0xF;
constexpr unsigned IconStop = 0x10;
constexpr unsigned IconQuestion = 0x20;
constexpr unsigned IconExclamation = 0x30;
constexpr unsigned IconInformation = 0x40;
constexpr unsigned IconMask = 0xF0;
constexpr unsigned TaskModal = 0x2000;
constexpr unsigned Topmost = 0x40000;
} // namespace BoxStyle

namespace BoxResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace BoxResult

enum class BoxIcon { None, Stop, Question, Exclamation, Information };

struct DialogButton {
    int command = 0; // what pressing it answers
    std::string label;
};

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    unsigned style = 0;
};

// A dialog with a text, a row of buttons and an optional check box.
struct DialogRequest {
    std::string caption;
    std::string text;
    std::vector<DialogButton> buttons;
    std::string checkBoxLabel; // empty: no check box
    BoxIcon icon = BoxIcon::None;
    bool topmost = false;
    int closeCommand = 0; // what closing the window answers
};

struct DialogAnswer {
    int command = 0;
    bool checked = false;
};

// The buttons, icon and close answer of a standard message box of the given style.
DialogRequest MessageBoxDialog(const MessageBoxRequest& request);

// ---- forms: the program's own dialogs, laid out control by control ----
// The faces a form's texts use: the dialogs' own, its bold form (DejaVu Sans Bold at the
// same size), and the bold title faces of 33 and 40 pixels.
enum class FormFont { Dialog, DialogBold, Title, LargeTitle };

struct FormControl {
    enum class Kind { Text, Field, Picture, Button, Frame };
    Kind kind = Kind::Text;
    int id = 0;
    // Where it lies in the dialog's client area, in pixels.
    int x = 0, y = 0, width = 0, height = 0;
    std::string text; // the program's single-byte (Windows-1252) text
    FormFont font = FormFont::Dialog;
    bool centred = false; // a text: centred in its box, else wrapped from its left edge
    bool hidden = false;
    size_t maxLength = 0; // a field: the most bytes it takes
    std::string refused;  // a field: characters that typing can't enter (it beeps instead)
    MenuImage picture;    // a picture: drawn centred in its box
    // A frame is a double border around its box.
};

struct FormRequest {
    std::string caption;
    int width = 0; // of the client area
    int height = 0;
    std::vector<FormControl> controls;
    int defaultCommand = 0; // what Enter presses
    int closeCommand = 0;   // what Escape or closing the window answers
    int focus = 0;          // the field that opens with the focus and all of its text selected
};

struct FormAnswer {
    int command = 0;
    std::vector<std::pair<int, std::string>> fields; // each field's id and text
    // The text of field id; empty when there is none.
    std::string Field(int id) const;
};

// The texts of a form's fields as they stand, answered with command.
FormAnswer FormAsItStands(const FormRequest& request, int command);
// The width of one line of text in a form's face, measured as the forms draw it, and the
// height of its lines.
int FormTextWidth(FormFont font, std::string_view text);
int FormLineHeight(FormFont font);

class DialogService {
public:
    virtual ~DialogService() = default;
    // Runs the dialog modally and returns the command of the button pressed (or the
    // close command) and the state of the check box.
    virtual DialogAnswer Run(const DialogRequest& request) = 0;

    // Runs a form modally and returns the command of the button pressed (or its close
    // command) with its fields' texts; a service that can't draw forms closes it.
    virtual FormAnswer RunForm(const FormRequest& request) {
        return FormAsItStands(request, request.closeCommand);
    }

    int ShowMessageBox(const MessageBoxRequest& request) {
        return Run(MessageBoxDialog(request)).command;
    }
};

// The service in use: the installed one, or else the real one made on first use.
DialogService& Dialogs();
// Installs a service (not owned); null goes back to the real one.
void SetDialogService(DialogService* service);

// ---- dialogs in the main window ----
// Runs the window thread's messages until finished() is true, keeping the window's frames
// going; it may return sooner when the run is ending, and the dialog then takes its close
// answer.
using DialogLoop = std::function<void(const std::function<bool()>& finished)>;
// Once the main window shows frames, the program installs the loop that keeps them going:
// from then on each dialog is drawn over the main window's picture, modal, while the
// frames go on beneath it. Empty goes back to a small window of the dialog's own.
void SetMainWindowDialogLoop(DialogLoop loop);
// A dialog is up in the main window.
bool MainWindowDialogUp();

// Answers every dialog with its first button after writing it to standard error; used
// when no display can be opened.
class ConsoleDialogService final : public DialogService {
public:
    DialogAnswer Run(const DialogRequest& request) override;
};

} // namespace platform
