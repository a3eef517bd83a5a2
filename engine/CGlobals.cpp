#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"

CShlGlobals* g_ShlGlobals = nullptr;
CSSvGlobals* g_SSvGlobals = nullptr;
CDlgGlobals* g_DlgGlobals = nullptr;
vlbool g_LButtonPressed = false;
vlbool g_RButtonPressed = false;
