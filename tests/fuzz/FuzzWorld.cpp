/*
 * Builds the temporary program, settings and stage that fuzz targets run against, and packs
 * several files into one input. The first World::Get call makes the world, then the screen port,
 * then the stage; later calls return the same world. Its destructor and the holder's take these
 * down in reverse, ending with the folders on disk. SplitInput and JoinParts are inverses that
 * share a length-prefixed layout.
 */
#include "tests/fuzz/FuzzWorld.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XProgramResources.h"
#include "engine/XStage.h"
#include "engine/XStrings.h"
#include "platform/PathMapper.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Errors are swallowed, so a source folder that is missing leaves an empty destination and the run
// goes on.
void CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ignored;
    fs::create_directories(to, ignored);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

} // namespace

// Holds the world so that it is taken down, the temporary folders with it, when the
// process ends normally.
struct WorldHolder {
    std::unique_ptr<World> world;
    std::unique_ptr<XDrawPort> screen;
    std::unique_ptr<XStage> stage;
    // The order is the reverse of World::Get: the stage goes before the screen, and both go before
    // the world whose destructor deletes the globals.
    ~WorldHolder() {
        stage.reset();
        XStage::theirStage = nullptr;
        XStage::DeleteMixBuffer();
        screen.reset();
        world.reset();
    }
};

World& World::Get() {
    static WorldHolder holder;
    if (!holder.world) {
        // The constructor is private, so make_unique could not call it.
        holder.world.reset(new World());
        // The stage the creatures of the script target are put on.
        holder.screen = std::make_unique<XDrawPort>();
        holder.screen->XInitScreenPort();
        holder.stage = std::make_unique<XStage>();
        XStage::theirStage = holder.stage.get();
        XTRect<int> r = GetTheScreenRect();
        holder.stage->InitStage(&r);
        XStage::InitMixBuffer(nullptr);
    }
    return *holder.world;
}

World::World() {
    // Sound goes nowhere and no window opens.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The last argument 0 keeps a driver already chosen in the environment. The KIBO_ variables
    // below use 1 and replace what was there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Memory-backed where there is such a folder: the settings store syncs every write.
    std::error_code error;
    const fs::path shared = "/dev/shm";
    const fs::path temporary = fs::is_directory(shared, error) && access(shared.c_str(), W_OK) == 0
                                   ? shared
                                   : fs::temp_directory_path();
    // The process id keeps runs that happen side by side out of each other's folders.
    itsBase = temporary / ("kibo-fuzz-" + std::to_string(getpid()));
    itsRoots.program = itsBase / "program";
    itsRoots.user = itsBase / "user";
    itsRoots.config = itsBase / "config";
    for (const fs::path& folder : {itsRoots.program, itsRoots.user, itsRoots.config})
        fs::create_directories(folder);
    const fs::path built = KIBO_BUILD_ROOT_DIR;
    CopyFolder(built / "Resource", itsRoots.program / "Resource");
    CopyFolder(built / "KboFiles", itsRoots.program / "KboFiles");
    CopyFolder(built / "art", itsRoots.program / "art");
    // The roots must be in place before the caches are dropped and the globals created and loaded,
    // so that lookups start from the temporary folders.
    platform::SetRoots(itsRoots);
    setenv("KIBO_ROOT", itsRoots.program.c_str(), 1);
    setenv("KIBO_HOME", itsRoots.user.c_str(), 1);
    setenv("KIBO_CONFIG", itsRoots.config.c_str(), 1);
    ForgetProgramModule();
    ForgetKiboStrings();
    platform::ForgetMappedPaths();
    XApex::Reset();
    ::CreateGlobals();
    g_ShlGlobals->LoadGlobals();
    // Set after LoadGlobals so that these sizes stand whatever was loaded.
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, 320, 240);
    g_ShlGlobals->screenWidth = 320;
    g_ShlGlobals->screenHeight = 240;
    XDrawPort::CreatePalette();
}

World::~World() {
    XApex::Reset();
    DeleteGlobals();
    XDownload::FreeDLLs();
    XDrawPort::NilDrawPortGlobals();
    XDrawPort::FreeITable();
    platform::SetRoots({});
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(itsBase, ignored);
}

// The path must be relative, as joining an absolute one would replace the root. An existing file
// is overwritten.
fs::path World::WriteProgramFile(const std::string& relativePath, Bytes bytes) {
    fs::path path = itsRoots.program / relativePath;
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the mapper forgets its paths.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    platform::ForgetMappedPaths();
    return path;
}

fs::path World::WriteScratchFile(const std::string& name, Bytes bytes) {
    fs::path path = itsBase / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

void World::ClearError() {
    // The error is kept in lastClearedError before it is reset, so it can still be looked up.
    XApex::lastClearedError = XApex::theirError;
    XApex::theirError = ErrNone;
}

// The spans point into the input, so its bytes must outlive them. With two parts, 02 00 00 00 41
// 42 43 gives 41 42 and then 43. Short input still yields the full number of parts, the later ones
// empty.
std::vector<Bytes> SplitInput(Bytes input, int parts) {
    std::vector<Bytes> out;
    for (int i = 0; i + 1 < parts; ++i) {
        uint32_t length = 0;
        // Missing length bytes count as zero. The cast comes before the shift so that a high byte
        // moved by 24 stays unsigned.
        for (size_t b = 0; b < 4 && b < input.size(); ++b)
            length |= uint32_t(input[b]) << (8 * b);
        input = input.subspan(std::min<size_t>(4, input.size()));
        const size_t taken = std::min<size_t>(length, input.size());
        out.push_back(input.first(taken));
        input = input.subspan(taken);
    }
    out.push_back(input);
    return out;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part gets no length, since the split gives it whatever remains.
        if (i + 1 < parts.size()) {
            const auto length = static_cast<uint32_t>(parts[i].size());
            for (int b = 0; b < 4; ++b)
                out += static_cast<char>(length >> (8 * b));
        }
        out += parts[i];
    }
    return out;
}

} // namespace fuzz
