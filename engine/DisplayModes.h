#pragma once
// The window and display-mode operations that the put-away space's mode switches ask of the
// shell: back to the playpen window, full screen, active background, and the window's own
// moves. The shell installs the real ones; tests install a recording one. Until one is
// installed each call does nothing and says so in the trace.

#include "engine/XStruct.h"

class DisplayModes {
public:
    virtual ~DisplayModes() = default;
    // fromSaver: 1 when a screen-saver run ends.
    virtual void ToPlaypenWindow(int fromSaver) = 0;
    // keep: 1 when switching again from full screen; total: 1 for the saver's mode 5.
    virtual void ToFullscreen(int keep, int total) = 0;
    // reason: 0 on deactivation or at start-up, 1 asked by the shell, 2 after a click.
    virtual void ToActiveBackground(int reason) = 0;
    // A maximised window gets its normal size back.
    virtual void RestoreIfMaximised() = 0;
    // Places the window: left, top, right, bottom on the screen.
    virtual void MoveWindow(const XTRect<int>& rect) = 0;
};

DisplayModes& TheDisplayModes();
// Installs the operations (not owned); null goes back to the tracing ones.
void SetDisplayModes(DisplayModes* modes);
