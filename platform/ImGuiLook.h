#pragma once
// The look that every Dear ImGui surface of the program shares: the DejaVu face and a light,
// square style. Applies to the current ImGui context.

namespace platform {

void UseProgramLook();

} // namespace platform
