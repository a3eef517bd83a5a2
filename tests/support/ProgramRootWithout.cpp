/*
 * Swaps the program root in use for a scratch folder of symbolic links that lacks the named files,
 * and puts the saved roots back at the end. The constructor fills the folder before it switches to
 * it, and the destructor switches back before it deletes it, so the roots do not point at a
 * half-built or removed folder. Mapped paths are dropped after each switch, since one found under
 * the former root could otherwise still be answered.
 */
#include "tests/support/ProgramRootWithout.h"

#include "platform/PathMapper.h"

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Links every entry of from into to, descending only into the folders on the way to a left
// out file.
void LinkAllBut(const fs::path& from, const fs::path& to, const std::vector<fs::path>& leftOut,
                const fs::path& below) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path relative = below / entry.path().filename();
        if (std::find(leftOut.begin(), leftOut.end(), relative) != leftOut.end())
            continue;
        // To leave out "Resource/Plunx/Reedcrib.toy", "Resource" and "Resource/Plunx" become real
        // folders, and their other entries become links. The added slash keeps a sibling such as
        // "Resource/Plu" from counting as a parent.
        const bool onTheWay = std::any_of(leftOut.begin(), leftOut.end(), [&](const fs::path& p) {
            return p.string().rfind(relative.string() + "/", 0) == 0;
        });
        if (onTheWay && entry.is_directory())
            LinkAllBut(entry.path(), to / entry.path().filename(), leftOut, relative);
        else
            fs::create_symlink(entry.path(), to / entry.path().filename());
    }
}

} // namespace

ProgramRootWithout::ProgramRootWithout(std::initializer_list<std::string> files)
    : itsRoots(platform::TheRoots()) {
    static std::atomic<int> made{0};
    itsFolder = fs::temp_directory_path() /
                ("kibo-root-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    fs::remove_all(itsFolder);
    std::vector<fs::path> leftOut(files.begin(), files.end());
    LinkAllBut(itsRoots.program, itsFolder, leftOut, fs::path());
    platform::SetRoots({itsFolder, itsRoots.user, itsRoots.config});
    platform::ForgetMappedPaths();
}

ProgramRootWithout::~ProgramRootWithout() {
    platform::SetRoots(itsRoots);
    platform::ForgetMappedPaths();
    std::error_code ignored;
    fs::remove_all(itsFolder, ignored);
}
