#include "engine/AdoptedPetPath.h"

#include "platform/Roots.h"

#include <algorithm>
#include <string>

bool IsUsablePetFileName(std::string_view name) {
    if (name.empty() || name.size() > kLongestPetFileName)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

std::optional<std::filesystem::path> AdoptedPetFilePath(std::string_view name) {
    if (!IsUsablePetFileName(name))
        return std::nullopt;
    return platform::TheRoots().user / "Adopted Kibo" / (std::string(name) + ".pet");
}
