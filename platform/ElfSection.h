#pragma once
// Reads one section of a 64-bit little-endian ELF file (a module's shared object) with
// plain file reads: nothing is loaded and no code of the file runs, so a module's pack can
// be inspected without trusting the module.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the named section, or nothing with *error filled when the file is not such
// an ELF file, any header points outside it, or no section has that name.
std::optional<std::vector<unsigned char>>
ReadElfSection(const std::filesystem::path& file, std::string_view sectionName, std::string* error);

} // namespace platform
