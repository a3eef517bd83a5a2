#include "engine/XProgramResources.h"

#include "platform/PathMapper.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramResourceFolder = "\\Resource\\Kibo II\\";

bool SameStemIgnoringCase(const fs::path& file, std::string_view name) {
    std::string stem = file.stem().string();
    if (stem.size() != name.size())
        return false;
    for (size_t i = 0; i < stem.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(stem[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, std::string_view name) {
    auto folder = platform::FindRootPath(std::string(kProgramResourceFolder) + std::string(type));
    if (!folder)
        return std::nullopt;
    std::error_code error;
    for (fs::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error) || !SameStemIgnoringCase(entry->path(), name))
            continue;
        std::ifstream file(entry->path(), std::ios::binary);
        if (!file)
            return std::nullopt;
        return ResourceBytes(std::istreambuf_iterator<char>(file), {});
    }
    return std::nullopt;
}

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, int id) {
    return LoadProgramResource(type, std::to_string(id));
}
