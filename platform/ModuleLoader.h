#pragma once
// Plug-in modules and data libraries. A code module is a shared object loaded with
// dlopen, carrying its resources as an embedded pack; a data library (the installation's
// resource and sound libraries, a breed's companion) is a pack file whose code, if it had
// any, never runs.

#include "platform/ResourcePack.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LoadedModule {
public:
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // A shared object, loaded with its code; null with the reason in error.
    static std::unique_ptr<LoadedModule> LoadCode(const std::filesystem::path& file,
                                                  std::string* error);
    // A pack file, resources only; null with the reason in error.
    static std::unique_ptr<LoadedModule> LoadData(const std::filesystem::path& file,
                                                  std::string* error);
    // A module made from a pack already in memory (tests and the program's own pack).
    static std::unique_ptr<LoadedModule> FromPack(std::unique_ptr<ResourcePack> pack,
                                                  std::filesystem::path file);

    // An exported function of a code module; null for a data library.
    void* FindExport(const char* name) const;
    bool IsCode() const { return itsHandle != nullptr; }
    // The module's resources; null when it carries none.
    const ResourcePack* Pack() const { return itsPack.get(); }
    const std::filesystem::path& File() const { return itsFile; }

private:
    LoadedModule() = default;

    std::filesystem::path itsFile;
    void* itsHandle = nullptr;
    std::unique_ptr<ResourcePack> itsPack;
};

} // namespace platform
