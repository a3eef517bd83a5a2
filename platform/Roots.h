#pragma once
// The three folders the program works in: the read-only program root (modules, art,
// frame data, resource packs), the user root (adopted pets, photos, modules and songs the
// user adds) and the settings folder.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct Roots {
    std::filesystem::path program;
    std::filesystem::path user;
    std::filesystem::path config;
};

// Finds the roots: the program root from the command line's --root, else KIBO_ROOT, else
// beside the program ("root" in the build tree, "../share/kibo2" when installed); the user
// root from KIBO_HOME, else $XDG_DATA_HOME/kibo2, else ~/.local/share/kibo2; the settings
// folder from KIBO_CONFIG, else $XDG_CONFIG_HOME/kibo2, else ~/.config/kibo2.
// The program root is empty when none of its places exists.
Roots FindRoots(const std::optional<std::filesystem::path>& programRootArgument);

// The folder that holds the running program.
std::filesystem::path ProgramFolder();

// The roots in use, set once at start-up (tests set their own temporary ones).
const Roots& TheRoots();
void SetRoots(const Roots& roots);

} // namespace platform
