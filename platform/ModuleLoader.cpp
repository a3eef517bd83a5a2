/*
 * Wraps a dlopen handle, a resource pack or both in one object that owns them. LoadCode opens a
 * shared object and asks one of its exports for the embedded pack, while LoadData reads a pack
 * file and goes through FromPack, which leaves the handle null.
 */
#include "platform/ModuleLoader.h"

#include "platform/Trace.h"

#include <dlfcn.h>

namespace platform {

LoadedModule::~LoadedModule() {
    // The pack was opened on bytes the module handed out, so it goes before dlclose can unmap
    // them; as a member it would otherwise outlive the handle.
    itsPack.reset();
    if (itsHandle)
        dlclose(itsHandle);
}

std::unique_ptr<LoadedModule> LoadedModule::LoadCode(const std::filesystem::path& file,
                                                     std::string* error) {
    // RTLD_NOW makes an unresolved function fail here and not at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = dlerror();
        TraceLine(TraceCategory::Modules, "can't load %s", file.c_str());
        return nullptr;
    }
    std::unique_ptr<LoadedModule> module(new LoadedModule);
    module->itsFile = file;
    module->itsHandle = handle;
    if (auto packExport = reinterpret_cast<ModuleResourcePackFunction>(
            dlsym(handle, kModuleResourcePackExport))) {
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        if (packExport(&data, &size) && data && size > 0) {
            std::string packError;
            module->itsPack = ResourcePack::OpenMemory(std::span<const unsigned char>(data, size),
                                                       file.filename().string(), &packError);
            // A pack that fails to open is only traced: the module still loads, with a null
            // Pack().
            if (!module->itsPack)
                TraceLine(TraceCategory::Modules, "%s: %s", file.c_str(), packError.c_str());
        }
    }
    TraceLine(TraceCategory::Modules, "loaded %s", file.c_str());
    return module;
}

std::unique_ptr<LoadedModule> LoadedModule::LoadData(const std::filesystem::path& file,
                                                     std::string* error) {
    auto pack = ResourcePack::OpenFile(file, error);
    if (!pack)
        return nullptr;
    return FromPack(std::move(pack), file);
}

std::unique_ptr<LoadedModule> LoadedModule::FromPack(std::unique_ptr<ResourcePack> pack,
                                                     std::filesystem::path file) {
    std::unique_ptr<LoadedModule> module(new LoadedModule);
    module->itsFile = std::move(file);
    module->itsPack = std::move(pack);
    return module;
}

void* LoadedModule::FindExport(const char* name) const {
    // On Linux dlsym with a null handle searches the whole program, so a data library must not
    // reach it.
    return itsHandle ? dlsym(itsHandle, name) : nullptr;
}

} // namespace platform
