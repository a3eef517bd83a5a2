#pragma once
// The shell's settings and the run-time state that every subsystem shares.

#include "engine/XStruct.h"

class CShlGlobals {
public:
    // Developer switches.
    vlbool keypressDebugStuff = false;

    // Run state.
    vlbool screenSaverRunning = false;

    // Shell state: the action the frame driver carries out after the frame (-1 none).
    int pendingShellAction = -1;

    // Message boxes: how many are open now, and whether one was shown since start.
    int openBoxCount = 0;
    vlbool boxShown = false;
};

namespace ShellAction {
constexpr int None = -1;
constexpr int DeferredError = 20;
constexpr int DeferredWarning = 22;
} // namespace ShellAction

extern CShlGlobals* g_ShlGlobals;

// The mouse buttons as the window last reported them.
extern vlbool g_LButtonPressed;
extern vlbool g_RButtonPressed;
