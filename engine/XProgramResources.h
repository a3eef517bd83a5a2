#pragma once
// The program's own resources (strings, state-name tables, cursors, pictures): the pack
// "Resource\Kibo II.pack" in the program root, opened on first use.

#include "engine/XDownload.h"

#include <optional>
#include <string_view>
#include <vector>

using ResourceBytes = std::vector<unsigned char>;

// The program's own module; null when its pack is missing or unreadable.
HINSTANCE ProgramModule();
// Opens the pack again on next use (the roots changed).
void ForgetProgramModule();

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, int id);
std::optional<ResourceBytes> LoadProgramResource(std::string_view type, std::string_view name);
