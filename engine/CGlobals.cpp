#include "engine/CShlGlobals.h"

CShlGlobals* g_ShlGlobals = nullptr;
vlbool g_LButtonPressed = false;
vlbool g_RButtonPressed = false;
