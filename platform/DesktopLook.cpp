/*
 * Asks the X display for the desktop's font resolution and rings its bell. Each public call opens
 * a display connection of its own, and DisplayPtr closes it on return.
 */
#include "platform/DesktopLook.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr double kLargeFontDpi = 108.0; // 8 points = 12 pixels

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The value of Xft.dpi in the display's resource string; 0 when it has none.
double XftDpi(Display* display) {
    // The string belongs to the display and is not freed here.
    const char* resources = XResourceManagerString(display);
    if (!resources)
        return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database)
        return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::strtod(value.addr, nullptr);
    // value.addr points into the database, so the number is read before this.
    XrmDestroyDatabase(database);
    return dpi;
}

} // namespace

bool LargeSystemFonts() {
    DisplayPtr display(XOpenDisplay(nullptr));
    // Without a display or an Xft.dpi the answer is false, and so it is at exactly 108.
    return display && XftDpi(display.get()) > kLargeFontDpi;
}

void SystemBeep() {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return;
    XBell(display.get(), 0);
    // XBell only buffers the request; this sends it.
    XFlush(display.get());
}

} // namespace platform
