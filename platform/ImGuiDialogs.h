#pragma once

#include "platform/Dialogs.h"

#include <memory>

namespace platform {

// The real dialog service: each dialog is a small SDL window drawn with Dear ImGui.
// Null when no video driver can be started (a headless session).
std::unique_ptr<DialogService> MakeImGuiDialogService();

// The service that draws each dialog in the main window while the installed dialog loop
// runs (SetMainWindowDialogLoop).
std::unique_ptr<DialogService> MakeMainWindowDialogService();
bool MainWindowDialogsInstalled();
// Draws the newest dialog up in the main window, inside a frame the overlay has begun.
void DrawMainWindowDialog();

} // namespace platform
