#pragma once
// "Kibo Care Alert!": shown before a further adoption when three or more pets are adopted.
// Pictures and names of the adopted pets in rows of three, as many rows as the screen has
// room for, the dialog shrinking by the rows it doesn't need.

#include "platform/Dialogs.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace CareControl {
constexpr int Text = 1160;
constexpr int FirstPicture = 1140; // to 1148
constexpr int FirstName = 1150;    // to 1158
constexpr int Reminders = 1161;
constexpr int Responsibility = 1162;
constexpr int Offscreen = 1163;
constexpr int CareFor = 1164;
constexpr int Lonely = 1165;
constexpr int RemindersLead = 1166;
constexpr int ResponsibilityLead = 1167;
} // namespace CareControl

constexpr int kCareAlertRowHeight = 110; // between the rows of pictures, in pixels

// The desktop's interface font is large; the adoption sequence sets it as it starts.
bool& TheLargeFontsFlag();

// Pictures the alert has room for, by the height of the work area and the font size.
int CareAlertSlots(int workAreaHeight, bool largeFonts);

using TextMeasure = std::function<int(std::string_view)>;

// name, cut at its end with "..." appended when it is wider than width.
std::string FitName(const std::string& name, int width, const TextMeasure& measure);

struct CareAlertPet {
    std::string name;
    platform::MenuImage picture;
};

// The alert for adopted pets, of which the first min(slots, count) are shown.
platform::FormRequest CareAlertForm(const std::vector<CareAlertPet>& adopted, int slots,
                                    const TextMeasure& measure);

// Shows the alert for the shell's adopted pets: OK (1) for Proceed, else 0.
int CareAlertDlgProc();
