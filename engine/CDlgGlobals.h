#pragma once
// The screen-saver settings and the dialog settings that sit beside the shell's.

#include "engine/XStruct.h"

class CSSvGlobals {
public:
    // The program was started as the screen saver: no message boxes.
    vlbool launchedAsSaver = false;
};

class CDlgGlobals {
public:
    // The frame driver skips a tick and lowers this while it is above 0; every message
    // box and modal dialog adds 1 before it opens.
    int frameSkipCount = 0;
};

extern CSSvGlobals* g_SSvGlobals;
extern CDlgGlobals* g_DlgGlobals;
