#pragma once
// The program's own resources (strings, state-name tables, cursors, pictures): kept in
// the program root under "Resource/Kibo II", one folder per resource type, each resource
// a file named by its number or name with any extension, matched ignoring case.

#include <optional>
#include <string_view>
#include <vector>

using ResourceBytes = std::vector<unsigned char>;

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, int id);
std::optional<ResourceBytes> LoadProgramResource(std::string_view type, std::string_view name);
