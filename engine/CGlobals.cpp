#include "engine/CShlGlobals.h"

CShlGlobals* g_ShlGlobals = nullptr;
vlbool g_LButtonPressed = false;
vlbool g_RButtonPressed = false;

// ---- the shell's window and frame driver ----
vlbool g_LButtonDoubleClicked = false;
vlbool g_RButtonDoubleClicked = false;
vlbool g_InDoDrawFrame = false;
uint32_t g_WindowID = 0;
