/*
 * Places a dialog's controls from top to bottom and works out the dialog's height from them. Begin
 * starts a request and sets the flow position itsY to the top margin; the methods that add rows
 * put their controls at itsY and move it past them, mostly through Add. Finish turns the final
 * position into the height and gives the request away, so Begin must come first and again before
 * the builder is reused. FindControl and SetFormText then change a finished request by control id.
 */
#include "shell/DialogForms.h"

#include "engine/AdoptedPetPath.h"

#include <algorithm>

using platform::FormControl;
using platform::FormFont;

namespace {

constexpr int kFieldHeight = 24;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;

} // namespace

int WrappedLineCount(FormFont font, const std::string& text, int width) {
    // Greedy word wrap: a line takes words while they fit; a word wider than the line
    // stands on a line of its own.
    int lines = 0;
    size_t start = 0;
    // The test includes start == size, so an empty text counts as one line and "a\n" as two: the
    // empty paragraph after the last line break has a line too.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        int paragraphLines = 1;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t next = paragraph.find(' ', at);
            next = next == std::string::npos ? paragraph.size() : next + 1;
            const std::string word = paragraph.substr(at, next - at);
            // Each word carries the blank after it. Blanks at the end are left out of the
            // measurement, so a word that just fits isn't pushed to the next line by the blank
            // behind it.
            std::string trial = line + word;
            while (!trial.empty() && trial.back() == ' ')
                trial.pop_back();
            // The first word on a line is accepted without regard to its width; otherwise an
            // overlong word would leave an empty line before it.
            if (!line.empty() && platform::FormTextWidth(font, trial) > width) {
                ++paragraphLines;
                line = word;
            } else {
                line += word;
            }
            at = next;
        }
        lines += paragraphLines;
        start = end + 1;
    }
    return std::max(lines, 1);
}

void FormBuilder::Begin(std::string caption, int width) {
    itsRequest = {};
    itsRequest.caption = std::move(caption);
    itsRequest.width = width;
    itsY = kMargin;
}

void FormBuilder::Text(int id, const std::string& text, FormFont font) {
    const int width = itsRequest.width - 2 * kMargin;
    FormControl control;
    control.id = id;
    control.text = text;
    control.font = font;
    control.x = kMargin;
    control.y = itsY;
    control.width = width;
    control.height = WrappedLineCount(font, text, width) * platform::FormLineHeight(font);
    Add(std::move(control), true);
}

void FormBuilder::CentredText(int id, const std::string& text, FormFont font) {
    FormControl control;
    control.id = id;
    control.text = text;
    control.font = font;
    control.centred = true;
    control.x = kMargin;
    control.y = itsY;
    control.width = itsRequest.width - 2 * kMargin;
    control.height = platform::FormLineHeight(font) + 2;
    Add(std::move(control), true);
}

void FormBuilder::Field(int id, const std::string& label, const std::string& text,
                        size_t maxLength) {
    constexpr int kLabelColumn = 96;
    FormControl caption;
    caption.text = label;
    caption.x = kMargin;
    // Centres the label's line of text on the height of the field beside it.
    caption.y = itsY + (kFieldHeight - platform::FormLineHeight(FormFont::Dialog)) / 2;
    caption.width = kLabelColumn - kGap;
    caption.height = platform::FormLineHeight(FormFont::Dialog);
    // The label doesn't move the flow, so the field after it still lands on the same row.
    Add(std::move(caption));
    FormControl field;
    field.kind = FormControl::Kind::Field;
    field.id = id;
    field.text = text;
    field.maxLength = maxLength;
    // Every field made here gets the characters forbidden in pet names, whatever its label says.
    field.refused = std::string(kForbiddenPetNameCharacters);
    field.x = kMargin + kLabelColumn;
    field.y = itsY;
    field.width = itsRequest.width - 2 * kMargin - kLabelColumn;
    field.height = kFieldHeight;
    Add(std::move(field), true);
}

void FormBuilder::Buttons(const std::vector<std::pair<int, std::string>>& buttons) {
    const int count = static_cast<int>(buttons.size());
    // Buttons stand two gaps apart. Two of them take 2 * 96 + 16 = 208 pixels, so in a dialog 600
    // wide they start at 196 and 308.
    const int row = count * kButtonWidth + (count - 1) * kGap * 2;
    int x = (itsRequest.width - row) / 2;
    itsY += kGap;
    for (const auto& [command, label] : buttons) {
        FormControl button;
        button.kind = FormControl::Kind::Button;
        button.id = command;
        button.text = label;
        button.x = x;
        button.y = itsY;
        button.width = kButtonWidth;
        button.height = kButtonHeight;
        Add(std::move(button));
        x += kButtonWidth + kGap * 2;
    }
    itsY += kButtonHeight + kGap;
}

// The flow only ever moves down, so a short control placed beside a taller one can't pull it back
// up. Position and height must be set before the call. Treat the returned reference as good only
// until the next Add, which grows the same list.
FormControl& FormBuilder::Add(FormControl control, bool below) {
    if (below)
        itsY = std::max(itsY, control.y + control.height + kGap);
    itsRequest.controls.push_back(std::move(control));
    return itsRequest.controls.back();
}

platform::FormRequest FormBuilder::Finish() {
    // The flow ends one gap below the last row; taking that gap off leaves exactly kMargin at the
    // bottom.
    itsRequest.height = itsY + kMargin - kGap;
    return std::move(itsRequest);
}

// The first control with the id wins. The pointer leads into the request's own list, so it is of
// use only while that list stays unchanged.
FormControl* FindControl(platform::FormRequest& request, int id) {
    for (FormControl& control : request.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

void SetFormText(platform::FormRequest& request, int id, const std::string& text) {
    if (FormControl* control = FindControl(request, id))
        control->text = text;
}
