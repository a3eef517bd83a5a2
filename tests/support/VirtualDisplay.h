#pragma once
// A virtual X display (Xvfb) of a test's own, and a look at what a window on it shows as the
// X server holds it, for tests of what really reaches the screen.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class VirtualDisplay {
public:
    // Starts Xvfb with a 24-bit screen; Name() is empty when it could not.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return itsName; }
    // The pixels (0x00RRGGBB, top row first) of the top-level window with this title;
    // empty when there is none.
    std::vector<uint32_t> WindowPixels(const std::string& title, int width, int height) const;

private:
    pid_t itsServer = -1;
    std::string itsName;
};
