#include "tests/support/TestWorld.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMessages.h"
#include "engine/XStrings.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

TestWorld::TestWorld() {
    std::random_device random;
    itsBase = fs::temp_directory_path() / ("kibo-test-" + std::to_string(random()));
    itsRoots.program = itsBase / "program";
    itsRoots.user = itsBase / "user";
    itsRoots.config = itsBase / "config";
    for (const fs::path& folder : {itsRoots.program, itsRoots.user, itsRoots.config})
        fs::create_directories(folder);
    platform::SetRoots(itsRoots);
    ForgetKiboStrings();
    XApex::Reset();
}

TestWorld::~TestWorld() {
    g_ShlGlobals = nullptr;
    g_SSvGlobals = nullptr;
    g_DlgGlobals = nullptr;
    SetRedrawAfterBox(nullptr);
    XApex::Reset();
    platform::SetRoots({});
    ForgetKiboStrings();
    std::error_code error;
    fs::remove_all(itsBase, error);
}

fs::path TestWorld::WriteProgramFile(const std::string& relativePath, const std::string& contents) {
    fs::path path = itsRoots.program / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

void TestWorld::InstallProgramStrings() {
    const char* table = "Resource/Kibo II/STR/Program.txt";
    fs::path target = itsRoots.program / table;
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(KIBO_CONTENT_DIR) / "packs" / "Kibo II" / "STR" / "Program.txt", target,
                  fs::copy_options::overwrite_existing);
    ForgetKiboStrings();
}

void TestWorld::CreateGlobals() {
    itsShell = std::make_unique<CShlGlobals>();
    itsScreenSaver = std::make_unique<CSSvGlobals>();
    itsDialogs = std::make_unique<CDlgGlobals>();
    g_ShlGlobals = itsShell.get();
    g_SSvGlobals = itsScreenSaver.get();
    g_DlgGlobals = itsDialogs.get();
}
