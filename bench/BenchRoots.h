#pragma once
// What every benchmark world stands on: the build's program root with a scratch user root
// and settings folder of its own, the shell settings loaded, and the palette made. The
// scratch folder goes with it.

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "platform/PathMapper.h"
#include "platform/Roots.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

class BenchRoots {
public:
    explicit BenchRoots(const std::string& name)
        : itsScratch(std::filesystem::temp_directory_path() / ("kibo-bench-" + name)) {
        platform::Roots roots = platform::FindRoots(std::filesystem::path(KIBO_BUILD_ROOT));
        roots.config = itsScratch / "settings";
        roots.user = itsScratch / "user";
        platform::SetRoots(roots);
        itsShell = std::make_unique<CShlGlobals>();
        g_ShlGlobals = itsShell.get();
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
    }
    ~BenchRoots() {
        g_ShlGlobals = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(itsScratch, ignored);
    }
    BenchRoots(const BenchRoots&) = delete;
    BenchRoots& operator=(const BenchRoots&) = delete;

    static void Write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        platform::ForgetMappedPaths();
    }

    // Where a benchmark writes the files it reads back through program paths.
    std::filesystem::path User() const { return itsScratch / "user"; }

private:
    std::filesystem::path itsScratch;
    std::unique_ptr<CShlGlobals> itsShell;
};
