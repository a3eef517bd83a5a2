/*
 * Turns a pet's name into the path of its file and back, and judges names for new pets. One
 * character test stands behind the path, the way back and the naming check, so the three agree on
 * what a name may hold. The naming check then also scans the folder for a clash.
 */
#include "engine/AdoptedPetPath.h"

#include "platform/Roots.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace {

bool IsControl(char c) {
    // Without the cast, a signed char of 0x80 or more would be negative and count as a control
    // character; with it, the bytes of UTF-8 letters pass.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

PetNameProblem CharacterProblem(std::string_view name) {
    if (name.empty())
        return PetNameProblem::Empty;
    if (std::any_of(name.begin(), name.end(), [](char c) {
            return IsControl(c) || kForbiddenPetNameCharacters.find(c) != std::string_view::npos;
        }))
        return PetNameProblem::ForbiddenCharacter;
    if (name.size() > kLongestPetFileName)
        return PetNameProblem::TooLong;
    return PetNameProblem::None;
}

} // namespace

bool IsUsablePetFileName(std::string_view name) {
    return CharacterProblem(name) == PetNameProblem::None;
}

std::filesystem::path AdoptedPetFolder() {
    return platform::TheRoots().user / "Adopted Kibo";
}

std::optional<std::filesystem::path> AdoptedPetFilePath(std::string_view name) {
    if (!IsUsablePetFileName(name))
        return std::nullopt;
    return AdoptedPetFolder() / (std::string(name) + std::string(kPetFileExtension));
}

std::optional<std::string> PetNameOfFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The <= refuses a file called just ".pet", which would leave an empty name. "Rex.PET" is
    // refused too, as the ending must match in case.
    if (name.size() <= kPetFileExtension.size() || !name.ends_with(kPetFileExtension))
        return std::nullopt;
    std::string stem = name.substr(0, name.size() - kPetFileExtension.size());
    if (!IsUsablePetFileName(stem))
        return std::nullopt;
    return stem;
}

PetNameProblem CheckPetName(std::string_view name, std::string_view ownName) {
    if (const PetNameProblem problem = CharacterProblem(name); problem != PetNameProblem::None)
        return problem;
    const std::string asFile = std::string(name) + std::string(kPetFileExtension);
    const std::string ownFile =
        ownName.empty() ? std::string() : std::string(ownName) + std::string(kPetFileExtension);
    std::error_code error;
    // Given an error code, a missing folder yields no entries instead of an exception, and the
    // name counts as free.
    for (const auto& entry : std::filesystem::directory_iterator(AdoptedPetFolder(), error)) {
        const std::string existing = entry.path().filename().string();
        // Compared exactly, so Rex may be renamed to rex, while another pet's REX.pet still
        // clashes.
        if (!ownFile.empty() && existing == ownFile)
            continue;
        // A file Rex.pet clashes with the name "rex" and with the name "rex.pet".
        if (SameIgnoringCase(existing, name) || SameIgnoringCase(existing, asFile))
            return PetNameProblem::FileExists;
    }
    return PetNameProblem::None;
}
