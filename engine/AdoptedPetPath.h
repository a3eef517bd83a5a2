#pragma once
// The one place that names an adopted pet's file. Every writer of pet files goes through
// it, so a pet's name can neither lead a file out of "Adopted Kibo" nor onto another
// pet's file.

#include <filesystem>
#include <optional>
#include <string_view>

// The longest name whose "<name>.pet" still fits a file name of 255 bytes.
constexpr size_t kLongestPetFileName = 251;

// Whether name can be a pet's file name: not empty, no slash or backslash, no control
// character, at most kLongestPetFileName bytes.
bool IsUsablePetFileName(std::string_view name);

// Exactly "<name>.pet" in the user root's "Adopted Kibo" folder, matched as written (never
// an existing file whose name differs only in case); nothing for a name that is not usable.
std::optional<std::filesystem::path> AdoptedPetFilePath(std::string_view name);
