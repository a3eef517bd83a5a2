#pragma once
// The look that every Dear ImGui surface of the program shares: the DejaVu face and a light,
// square style. Applies to the current ImGui context.

#include "platform/Dialogs.h"

struct ImFont;

namespace platform {

// Loads the program's faces (the dialogs' own first, so it is ImGui's default) and its style.
void UseProgramLook();

// A face UseProgramLook loaded into the current context; ImGui's default when it is missing.
ImFont* ProgramFont(FormFont font);

} // namespace platform
