#pragma once
// Lays out the shell's dialogs as forms: controls one under another from the top, texts
// wrapped to the dialog's width and measured in the faces the forms draw with, a labelled
// field per row, a centred row of buttons. A dialog with a grid of its own adds its
// controls where it wants them.

#include "platform/Dialogs.h"

#include <string>
#include <utility>
#include <vector>

class FormBuilder {
public:
    static constexpr int kMargin = 16;
    static constexpr int kGap = 8;

    void Begin(std::string caption, int width);
    // A text wrapped across the dialog.
    void Text(int id, const std::string& text,
              platform::FormFont font = platform::FormFont::Dialog);
    // One line centred across the dialog.
    void CentredText(int id, const std::string& text,
                     platform::FormFont font = platform::FormFont::Dialog);
    // A label with an edit field beside it.
    void Field(int id, const std::string& label, const std::string& text, size_t maxLength);
    void Buttons(const std::vector<std::pair<int, std::string>>& buttons);
    // A control placed by the caller; the flow goes on below it when below is set.
    platform::FormControl& Add(platform::FormControl control, bool below = false);
    void Skip(int pixels) { itsY += pixels; }
    int Y() const { return itsY; }
    int Width() const { return itsRequest.width; }
    platform::FormRequest Finish();

private:
    platform::FormRequest itsRequest;
    int itsY = 0;
};

// The number of lines text takes in font when wrapped at width, as the forms wrap it.
int WrappedLineCount(platform::FormFont font, const std::string& text, int width);

platform::FormControl* FindControl(platform::FormRequest& request, int id);
// Sets the text of control id, when the request has one.
void SetFormText(platform::FormRequest& request, int id, const std::string& text);
