#pragma once
// The main window's procedure, as far as a window needs it before its menus: creation,
// moves and sizes (the playpen rectangle and the frames that refit the stage), the smallest
// and largest sizes by mode, painting, closing, activation, the frame timer's tick and the
// second copy's request to come to the front.

#include "platform/WindowMessages.h"

#include <cstdint>

// The program's own message from a second copy: come to the front.
constexpr uint32_t WM_USER_BRING2FRONT = 2144;

// The wparam the program's own messages carry: its marker in the high half, 0 in the low.
uint32_t OwnMessageWord();

int64_t ShlWndProc(const platform::WindowMessage& message);

// Gives the main window the smallest and largest sizes of the mode it is in.
void ApplyShlSizeLimits();
