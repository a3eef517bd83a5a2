/*
 * Finds the program, user and settings folders and keeps the set in use. Environment variables
 * come before built-in places, and a program root given by the caller comes before both. FindRoots
 * only returns its result; SetRoots puts it into effect and calls ForgetMappedPaths.
 */
#include "platform/Roots.h"

#include "platform/PathMapper.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::optional<fs::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    if (!value || !*value)
        return std::nullopt;
    return fs::path(value);
}

fs::path HomeFolder() {
    if (auto home = Environment("HOME"))
        return *home;
    return fs::path("/tmp");
}

fs::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    // A relative base is ignored, and the folder below home is used instead.
    if (auto base = Environment(variable); base && base->is_absolute())
        return *base / "kibo2";
    return HomeFolder() / fallbackBelowHome / "kibo2";
}

Roots s_roots;

} // namespace

fs::path ProgramFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Without a readable /proc link the current folder stands in.
    if (error)
        return fs::current_path(error);
    return self.parent_path();
}

Roots FindRoots(const std::optional<fs::path>& programRootArgument) {
    Roots roots;
    if (programRootArgument) {
        roots.program = *programRootArgument;
    } else if (auto fromEnvironment = Environment("KIBO_ROOT")) {
        roots.program = *fromEnvironment;
    } else {
        fs::path folder = ProgramFolder();
        for (const fs::path& candidate : {folder / "root", folder / ".." / "share" / "kibo2"}) {
            std::error_code error;
            if (fs::is_directory(candidate, error)) {
                // Resolves the ".." of the installed layout; the first folder that exists wins.
                roots.program = fs::weakly_canonical(candidate, error);
                break;
            }
        }
    }
    // KIBO_HOME is taken as it stands, with no "kibo2" added.
    roots.user = Environment("KIBO_HOME").value_or(XdgFolder("XDG_DATA_HOME", ".local/share"));
    roots.config = Environment("KIBO_CONFIG").value_or(XdgFolder("XDG_CONFIG_HOME", ".config"));
    return roots;
}

const Roots& TheRoots() {
    return s_roots;
}

void SetRoots(const Roots& roots) {
    s_roots = roots;
    ForgetMappedPaths();
}

} // namespace platform
