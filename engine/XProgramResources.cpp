/*
 * Opens the program's resource pack on the first request and looks resources up in it by type and
 * name. One attempt is made and its outcome kept, even a failure, until ForgetProgramModule clears
 * it. The lock covers opening and forgetting, but not later use of the returned pointer, which
 * ForgetProgramModule makes invalid.
 */
#include "engine/XProgramResources.h"

#include "engine/XTrace.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"

#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr const char* kProgramPack = "\\Resource\\Kibo II.pack";

std::mutex s_lock;
std::unique_ptr<platform::LoadedModule> s_program;
bool s_tried = false;

} // namespace

HINSTANCE ProgramModule() {
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_tried) {
        s_tried = true;
        if (auto file = platform::FindRootPath(kProgramPack)) {
            std::string error;
            s_program = platform::LoadedModule::LoadData(*file, &error);
            if (!s_program)
                XTrace("###WARNING: the program's resources: %s", error.c_str());
        }
    }
    return s_program.get();
}

void ForgetProgramModule() {
    std::lock_guard<std::mutex> lock(s_lock);
    s_program.reset();
    s_tried = false;
}

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, std::string_view name) {
    HINSTANCE program = ProgramModule();
    if (!program || !program->Pack())
        return std::nullopt;
    return program->Pack()->Find(type, name);
}

std::optional<ResourceBytes> LoadProgramResource(std::string_view type, int id) {
    // Numbered resources are found by their decimal text, so id 5500 is looked up as "5500".
    return LoadProgramResource(type, std::to_string(id));
}
