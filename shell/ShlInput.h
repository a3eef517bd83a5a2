#pragma once
// The main window's mouse buttons and keys: the four momentary input values the frame
// records, with the mouse captured while a button is held and a lost release repaired by
// one extra frame; the accelerators of table 166; the space bar's photo request.

#include "platform/WindowMessages.h"

// True when the message was an input message (and is handled).
bool HandleShlInput(const platform::WindowMessage& message);
