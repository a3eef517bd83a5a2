#pragma once
// Showing errors and warnings to the user. Show and report operations return the box's
// result (1 OK, 2 Cancel, 6 Yes, 7 No), -1 when nothing was shown (the screen saver is
// running, or a silenced warning), or -2 when the box was left to the frame driver.

#include "engine/XApex.h"
#include "engine/XStruct.h"

#include <functional>
#include <string>
#include <string_view>

// The marker the program's own posted messages carry in the high half of their word; a
// report style of the marker alone stands for "the default style".
constexpr unsigned kOwnMessageMarker = 0x4B49;
constexpr unsigned kDefaultReportStyle = kOwnMessageMarker << 16;

// Caption and lead-in strings.
namespace MessageText {
constexpr int ErrorCaption = 5500;
constexpr int ErrorLeadIn = 5501;
constexpr int WarningCaption = 5539;
constexpr int FirstErrorFormat = 5599; // + the error number
} // namespace MessageText

int ShowErrorBox(int captionId, int leadInId, unsigned style);
int ShowFatalError();
int ShowDeferredError();
int ReportError(vlbool defer, ErrorType error, int captionId, int leadInId,
                unsigned style = kDefaultReportStyle);
int ReportErrorNum(vlbool defer, ErrorType error, int number, int captionId, int leadInId,
                   unsigned style = kDefaultReportStyle);
int ReportErrorStr(vlbool defer, ErrorType error, const char* text, int captionId, int leadInId,
                   unsigned style = kDefaultReportStyle);
int ReportErrorStr2(vlbool defer, ErrorType error, const char* text1, const char* text2,
                    int captionId, int leadInId, unsigned style = kDefaultReportStyle);
int ReportWarning(vlbool defer, ErrorType error, int captionId, int leadInId, vlbool* showAgain,
                  unsigned style, const char* text1, const char* text2, int number);
int ShowWarningDialog(unsigned style);
int ShowFormattedMessage(void* owner, int textId, int captionId, unsigned type, ...);

// A message format from the string table with the parameter texts put in: each
// conversion ("%s") takes the next parameter, "%%" is a percent sign; a format can't
// reach past the parameters it is given.
std::string FormatMessageText(std::string_view format, std::string_view param1,
                              std::string_view param2 = {});

// The message of the current error: its format with both parameter texts.
std::string CurrentErrorMessage();

// What the stage does once a box has closed (every sprite redrawn); set by the stage.
void SetRedrawAfterBox(std::function<void()> redraw);
