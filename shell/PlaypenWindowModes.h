#pragma once
// The display-mode operations as the playpen window carries them out: the window's own
// moves, and, until full screen and active background are built, a trace line for each
// switch into them.

#include "engine/DisplayModes.h"

class PlaypenWindowModes final : public DisplayModes {
public:
    void ToPlaypenWindow(int fromSaver) override;
    void ToFullscreen(int keep, int total) override;
    void ToActiveBackground(int reason) override;
    void RestoreIfMaximised() override;
    // Gives the window the size limits of the mode it is now in, then places it.
    void MoveWindow(const XTRect<int>& rect) override;
};

// The operations the shell installs while its window exists.
PlaypenWindowModes& ThePlaypenWindowModes();
