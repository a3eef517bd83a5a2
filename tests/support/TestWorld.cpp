/*
 * Gives a test its own program, user and config folders under a random scratch folder, and makes
 * the process-wide roots and environment variables point there. The constructor also clears what
 * earlier tests may have left in the engine's module, string and path caches, and the destructor
 * undoes all this before it deletes the folder. The Install and Write methods then fill the
 * program root, and each one that can change an already mapped path or loaded string drops the
 * caches concerned. As the roots are global, two worlds must not be alive at once.
 */
#include "tests/support/TestWorld.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XProgramResources.h"
#include "engine/XStrings.h"
#include "platform/PathMapper.h"

#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TestWorld::TestWorld() {
    std::random_device random;
    itsBase = fs::temp_directory_path() / ("kibo-test-" + std::to_string(random()));
    itsRoots.program = itsBase / "program";
    itsRoots.user = itsBase / "user";
    itsRoots.config = itsBase / "config";
    for (const fs::path& folder : {itsRoots.program, itsRoots.user, itsRoots.config})
        fs::create_directories(folder);
    // The folders are made first, so that whoever asks for the roots from here on finds them in
    // place.
    platform::SetRoots(itsRoots);
    // Whatever finds the roots afresh (the program's entry) finds these too.
    setenv("KIBO_ROOT", itsRoots.program.c_str(), 1);
    setenv("KIBO_HOME", itsRoots.user.c_str(), 1);
    setenv("KIBO_CONFIG", itsRoots.config.c_str(), 1);
    ForgetProgram();
    XApex::Reset();
}

TestWorld::~TestWorld() {
    SetRedrawAfterBox(nullptr);
    XApex::Reset();
    DeleteGlobals();
    XDownload::FreeDLLs();
    platform::SetRoots({});
    unsetenv("KIBO_ROOT");
    unsetenv("KIBO_HOME");
    unsetenv("KIBO_CONFIG");
    ForgetProgram();
    // The error_code form keeps a failed removal from throwing out of the destructor.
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
    fs::path target = itsRoots.program / "Resource" / "Kibo II.pack";
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(KIBO_BUILD_ROOT_DIR) / "Resource" / "Kibo II.pack", target,
                  fs::copy_options::overwrite_existing);
    // Strings or a module read before the copy would hide the new pack, so all three caches go.
    ForgetProgram();
}

void TestWorld::InstallInstallationPacks() {
    fs::path target = itsRoots.program / "Resource";
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(fs::path(KIBO_BUILD_ROOT_DIR) / "Resource"))
        if (entry.path().extension() == ".pack")
            fs::copy_file(entry.path(), target / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    // The supply shelf's filmstrips lie beside the packs as plain files.
    const fs::path shelfArt = fs::path(KIBO_BUILD_ROOT_DIR) / "art" / "Sprites" / "Shelf";
    // A build without this art is accepted, and the world then simply lacks the folder.
    if (fs::is_directory(shelfArt)) {
        fs::create_directories(itsRoots.program / "art" / "Sprites" / "Shelf");
        fs::copy(shelfArt, itsRoots.program / "art" / "Sprites" / "Shelf",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ForgetProgram();
}

void TestWorld::InstallTestModules() {
    fs::copy(fs::path(KIBO_TEST_MODULES_DIR), itsRoots.program,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::ForgetMappedPaths();
}

void TestWorld::InstallTestToys() {
    fs::copy(fs::path(KIBO_TEST_TOYS_DIR), itsRoots.program,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::ForgetMappedPaths();
}

fs::path TestWorld::WritePack(const std::string& relativePath,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::path path = itsRoots.program / relativePath;
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("can't write the pack " + path.string());
    // libzip reads the sources when the archive closes, so the texts must outlive it.
    std::vector<std::string> keep;
    // Without the reserve, growth would move the strings, and the bytes of a short string lie
    // inside the string object, so pointers already given to libzip would dangle.
    keep.reserve(entries.size());
    for (const auto& [name, contents] : entries) {
        keep.push_back(contents);
        zip_source_t* source =
            zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        // Once added, the source belongs to the archive. The overwrite flag lets a repeated name
        // replace the earlier entry instead of failing.
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    platform::ForgetMappedPaths();
    return path;
}

void TestWorld::ForgetProgram() {
    ForgetProgramModule();
    ForgetKiboStrings();
    platform::ForgetMappedPaths();
}

void TestWorld::CreateGlobals() {
    // Dropping the former objects first lets a test call this more than once. The global function
    // of the same name then makes the new ones.
    DeleteGlobals();
    ::CreateGlobals();
}
