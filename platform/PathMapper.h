#pragma once
// The one place that turns the program's backslash paths ("\Resource\Plunx\Cheese.toy",
// always from the program folder) into files: backslashes become folders, each component
// is matched ignoring case, the program root is searched before the user root. A path
// with "." or ".." components never resolves, so a stored path can't leave the roots.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The existing file or folder the path names, or nothing.
std::optional<std::filesystem::path> FindRootPath(std::string_view rootPath);
// The same, or when nothing exists the path under the program root as written.
std::filesystem::path MapRootPath(std::string_view rootPath);
// Every existing match of the path: the program root's first, then the user root's.
std::vector<std::filesystem::path> FindInEachRoot(std::string_view rootPath);
// The existing file in one folder whose name matches ignoring case.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder,
                                                  std::string_view name);
// Drops remembered answers (a folder changed, or the roots were set anew).
void ForgetMappedPaths();

} // namespace platform
