#pragma once
// The one place that names an adopted pet's file and checks a pet's name. Every writer of
// pet files goes through it, so a pet's name can neither lead a file out of "Adopted Kibo"
// nor onto another pet's file. Pet files are named exactly as written (never through the
// case-blind path mapper), so two names that differ only in case stay two pets.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The longest name whose "<name>.pet" still fits a file name of 255 bytes.
constexpr size_t kLongestPetFileName = 251;

// The characters a pet's name may not hold, as a file name may not on any system.
constexpr std::string_view kForbiddenPetNameCharacters = "\\/:*?<>|\"";

// The ending of every pet file; the folder scan takes only files ending exactly so.
constexpr std::string_view kPetFileExtension = ".pet";

// Whether name can be a pet's file name: not empty, none of the forbidden characters, no
// control character, at most kLongestPetFileName bytes.
bool IsUsablePetFileName(std::string_view name);

// The user root's "Adopted Kibo" folder.
std::filesystem::path AdoptedPetFolder();

// Exactly "<name>.pet" in the adopted-pets folder; nothing for a name that is not usable.
std::optional<std::filesystem::path> AdoptedPetFilePath(std::string_view name);

// The pet name a file of the folder stands for ("Rex" for "Rex.pet"); nothing when the
// file is no pet file (another ending, or a name that is not usable).
std::optional<std::string> PetNameOfFile(const std::filesystem::path& file);

enum class PetNameProblem {
    None,
    Empty,
    ForbiddenCharacter, // one of the nine, or a control character
    TooLong,
    FileExists, // a file of the folder has this name or "<name>.pet", ignoring case
};

// The check the naming dialogs use for a new name. The file of ownName (the pet being
// renamed) does not count as taken.
PetNameProblem CheckPetName(std::string_view name, std::string_view ownName = {});
