#pragma once
// The main window's commands: the items of menu 120 and menu 182, the pet submenus, the
// pet pickers' pets and the paint pot's colours.

#include <cstdint>

void HandleShlCommand(uint32_t command);
