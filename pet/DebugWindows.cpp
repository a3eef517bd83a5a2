/*
 * Holds the text and drive values that the debug windows display, as copies refreshed on request.
 */
#include "pet/DebugWindows.h"

#include "pet/XBrain.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void WatchWindow::SetLine(int line, const char* format, ...) {
    if (line < 0 || line >= kLines || !format)
        return;
    // Longer text is cut to 511 characters plus the terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    itsLines[static_cast<size_t>(line)] = text;
}

const std::string& WatchWindow::GetLine(int line) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return line >= 0 && line < kLines ? itsLines[static_cast<size_t>(line)] : none;
}

void SliderWindow::InitSliderWindow(int id, int count, XBrain* brains, const char* title) {
    itsID = id;
    // A count of 40 becomes 32, keeping later indexing inside itsValues.
    itsCount = std::clamp(count, 0, kMaxSliders);
    itsBrains = brains;
    itsTitle = title ? title : "";
    UpdateSliders();
}

void SliderWindow::UpdateSliders() {
    // Reads through the stored pointer, so the brains must still exist.
    for (int i = 0; i < itsCount && itsBrains; ++i)
        itsValues[static_cast<size_t>(i)] = itsBrains[i].GetVal();
}

int SliderWindow::GetValue(int index) const {
    return index >= 0 && index < itsCount ? itsValues[static_cast<size_t>(index)] : 0;
}
