#pragma once

#include "platform/Dialogs.h"

#include <memory>

namespace platform {

// The real dialog service: each dialog is a small SDL window drawn with Dear ImGui.
// Null when no video driver can be started (a headless session).
std::unique_ptr<DialogService> MakeImGuiDialogService();

} // namespace platform
