#pragma once
// Sizes of the parts of a top-level window that lie around its playpen. The window
// manager draws the frame and caption outside the client area on Linux, so only the
// program's own menu bar, drawn inside the window, counts.

namespace platform {

struct WindowFrameMetrics {
    int sizingFrameWidth = 0;
    int sizingFrameHeight = 0;
    int menuBarHeight = 0;
    int captionHeight = 0;
};

constexpr int kMenuBarHeight = 20;

inline WindowFrameMetrics SystemWindowFrameMetrics() {
    return {0, 0, kMenuBarHeight, 0};
}

} // namespace platform
