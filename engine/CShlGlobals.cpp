/*
 * Loads the shared settings at start-up, saves them again, and owns the installation's libraries.
 * LoadGlobals sets the order: paths, resource libraries, user settings, toy and breed catalogues,
 * adopted pets, then the developer switches. Values pass through g_DataFile by name, so the
 * reading and writing methods must agree on names and types. Between BeginInitGasGuage and
 * EndInitGasGuage every LoadAndCheckLibrary call counts one gauge step, and the total scales the
 * bar of the next start. In a screen-saver start such a step can end the loading with an
 * exception.
 */
#include "engine/CShlGlobals.h"

#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CMouseDriver.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "engine/XMessages.h"
#include "engine/XPath.h"
#include "engine/XProgramResources.h"
#include "engine/XStage.h"
#include "engine/XStrings.h"
#include "engine/XTrace.h"
#include "engine/XVersion.h"
#include "platform/Chance.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"
#include "platform/Roots.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <tuple>

namespace {

constexpr int kText = 1; // stored value types
constexpr int kBinary = 3;

// The field's present value goes in as the fallback, so the defaults set in the class apply until
// a setting is stored.
void ReadFlag(const char* name, vlbool& field, vlbool readOnly = false) {
    field = g_DataFile.GetInstVLBool(name, field, readOnly);
}
void ReadInt(const char* name, int& field, vlbool readOnly = false) {
    field = g_DataFile.GetInstVLInt(name, field, readOnly);
}
// Goes through a local int, because an int32_t can't be bound to ReadInt's int reference on a
// platform where the two types differ.
void ReadInt32(const char* name, int32_t& field) {
    int value = field;
    ReadInt(name, value);
    field = value;
}

// Modules already reported as broken: each is reported once per run.
std::set<std::string> s_reportedModules;

} // namespace

// Compares year, month and day in local time, not the seconds between: 23:59 and 00:01 two minutes
// later differ, while 00:01 and 23:59 of one day do not.
vlbool OnAnotherLocalDate(int64_t seconds, int64_t otherSeconds) {
    auto date = [](int64_t at) {
        const auto time = static_cast<std::time_t>(at);
        std::tm local{};
        localtime_r(&time, &local);
        return std::tuple(local.tm_year, local.tm_mon, local.tm_mday);
    };
    return date(seconds) != date(otherSeconds);
}

// timeLastLaunched starts equal to launchTime, so a run with no stored launch time doesn't count
// as a new day.
CShlGlobals::CShlGlobals() : interfaceVersion(kInterfaceVersion) {
    launchTime = platform::TheClock().CalendarSeconds();
    timeLastLaunched = launchTime;
    // A remainder of 0 to 9 gives 210 to 336 frames in steps of 14.
    framesUntilPetComesOut = 210 + 14 * (XRand() % 10);
    programModule = ProgramModule();
    mouseDriver = new CMouseDriver;
}

// The two library lists own their modules, which LoadAndCheckLibrary released to them.
// programModule is not deleted here.
CShlGlobals::~CShlGlobals() {
    delete mouseDriver;
    FreeIcons();
    for (HINSTANCE library : resourceLibraries)
        delete library;
    for (HINSTANCE library : soundLibraries)
        delete library;
}

// Joins the root folder and a path with one backslash between: ".\Resource", "\Resource" and
// "Resource" all give the same result. A caller's buffer must hold kPathSize characters; without
// one the result lies in a shared member buffer and lasts until the next such call.
const char* CShlGlobals::MakeFullPath(const char* path, char* out) {
    if (!out)
        out = itsFullPathBuffer;
    std::string full = rootPath;
    if (path[0] == '.')
        ++path;
    if (path[0] != '\\')
        full += '\\';
    full += path;
    BoundedStrCopy(out, full.c_str(), kPathSize);
    return out;
}

void CShlGlobals::MakeVersionString(char* out, int version) {
    ::MakeVersionString(out, version);
}

// Returns null when the file is missing or won't load, but throws when it loads with another
// interface version. The caller owns the module returned.
HINSTANCE CShlGlobals::LoadAndCheckLibrary(const char* path, vlbool asData) {
    // The step counts before the file is looked for, so a missing optional library moves the gauge
    // too. This call can throw ESSEarlyAbortError.
    if (g_ShlGlobals)
        g_ShlGlobals->UpdateInitGasGuage();
    auto file = platform::FindRootPath(path);
    if (!file)
        return nullptr;
    std::string error;
    std::unique_ptr<platform::LoadedModule> module =
        asData ? platform::LoadedModule::LoadData(*file, &error)
               : platform::LoadedModule::LoadCode(*file, &error);
    if (!module) {
        XTrace("can't load %s: %s", path, error.c_str());
        return nullptr;
    }
    // Stays 0 when a pack has no version text or a code module has no GetDLLVersion, and is then
    // compared like any other version.
    int32_t version = 0;
    if (asData) {
        auto text = module->Pack() ? module->Pack()->Version() : std::nullopt;
        // Base 0 lets the text be decimal or, with a 0x prefix, hexadecimal.
        if (text)
            version = static_cast<int32_t>(std::strtoll(text->c_str(), nullptr, 0));
    } else if (auto entry = reinterpret_cast<int (*)()>(module->FindExport("GetDLLVersion"))) {
        version = entry();
    }
    if (version != kInterfaceVersion)
        XTHROW(ErrIncompatibleVersion, path); // the module is freed on the way out
    return module.release();
}

int CShlGlobals::UniqueIDtoIndex(short id) const {
    for (int i = 0; i < adoptedList.GetSize(); ++i)
        if (adoptedList[i].uniqueID == id)
            return i;
    return -1; // not the count, which callers would index with
}

// Adds up the bytes and keeps the low 16 bits: 300 bytes of 255 add up to 76500, which returns
// 10964.
unsigned short CShlGlobals::CheckSum(const unsigned char* data, unsigned length) {
    unsigned sum = 0;
    for (unsigned i = 0; i < length; ++i)
        sum += data[i];
    return static_cast<unsigned short>(sum);
}

void CShlGlobals::LoadGlobalsNeededForSSV() {
    MakeVersionString(versionText, interfaceVersion);
    // The built-in string goes in first, and the stored setting is then read over it.
    GetKiboString(7002, playpenWallpaper, kPathSize);
    g_DataFile.GetInstData("Playpen Wallpaper", playpenWallpaper, kPathSize, kText, false);
    // A stored text that fills the whole buffer would otherwise have no end.
    playpenWallpaper[kPathSize - 1] = '\0';
    std::string program = (platform::ProgramFolder() / "kibo2").string();
    BoundedStrCopy(fullProgramPath, program.c_str(), kPathSize);
    BoundedStrCopy(rootPath, platform::TheRoots().program.string().c_str(), kPathSize);
    // The root path and program name are worked out afresh and written, never read back, so a
    // moved installation corrects its own entries.
    g_DataFile.SetInstData("Kibo Root Path", rootPath, kPathSize, kText);
    g_DataFile.SetInstData("Kibo Full Program Name", fullProgramPath, kPathSize, kText);
}

void CShlGlobals::LoadGlobals() {
    LoadGlobalsNeededForSSV();
    shellMode = ShellMode::Playpen;
    windowActive = true;
    // A missing required library throws here, before any user setting or catalogue is read.
    LoadResourcesAndInitMode();
    InitIcons();
    platform::ScreenSize screen = platform::DesktopSize();
    screenWidth = screen.width;
    screenHeight = screen.height;
    ReadSettings();
    LoadDownloadedToy();
    LoadDownloadedPet();
    // Stored as 32 unsigned bits, which last until 2106.
    int32_t stored = static_cast<int32_t>(static_cast<uint32_t>(timeLastLaunched));
    ReadInt32("Time Last Launched", stored);
    // The cast through 32 unsigned bits undoes the sign: 3000000000 is stored as -1294967296 and
    // comes back as 3000000000.
    timeLastLaunched = static_cast<uint32_t>(stored);
    // Whole dates: a start a year later to the day is a new day too.
    newDay = OnAnotherLocalDate(launchTime, timeLastLaunched);
    LoadAdoptedPets();
    // Written only after the old time has been read and the pets are loaded. Written earlier, it
    // would replace the very value that newDay depends on; if loading the pets throws, the old
    // time stays stored.
    stored = static_cast<int32_t>(static_cast<uint32_t>(launchTime));
    g_DataFile.SetInstData("Time Last Launched", &stored, 4, kBinary);

    wantAssertions = true;
    ReadFlag("Debug To Mono", debugToMono, true);
    ReadFlag("Keypress Debug Stuff", keypressDebugStuff, true);
    ReadFlag("Fast Render", fastRender, true);
    ReadFlag("Very Fast Render", veryFastRender, true);
    ReadFlag("Special Focus Test Ver", specialFocusTestVer, true);
    ReadFlag("Profile Info", profileInfo, true);
    ReadFlag("Debug Screen Saver", debugScreenSaver, true);
    ReadFlag("Test Exceptions", testExceptions, true);
    ReadFlag("Hyper Mode", hyperMode, true);
    ReadFlag("Show Slider Brain", showSliderBrain, true);
    ReadFlag("Show Goals", showGoals, true);
    ReadFlag("Show Emotions", showEmotions, true);
    ReadFlag("Show Palette Ramp", showPaletteRamp, true);
    ReadFlag("Longevity", longevity, true);
    ReadFlag("No Pets in SSV", noPetsInSSV, true);
    ReadFlag("No XCursor", noXCursor, true);
    ReadFlag("Search Files Only", searchFilesOnly, true);
    ReadFlag("Search Resources Only", searchResourcesOnly, true);
    ReadFlag("Search Default", searchDefault, true);
    ReadInt32("Cprintf Channels", cprintfChannels);
    // Exactly one search switch may be on. Search Default starts on, so turning on Search Files
    // Only alone makes two and falls back to the default; Search Default has to be stored as off
    // as well.
    if (int(searchFilesOnly) + int(searchResourcesOnly) + int(searchDefault) != 1) {
        searchFilesOnly = false;
        searchResourcesOnly = false;
        searchDefault = true;
    }
    filesOnly = searchFilesOnly;
}

void CShlGlobals::ReadSettings() {
    ReadFlag("First Time Run", firstTimeRun);
    ReadInt("Number Times Run", numberTimesRun);
    ReadFlag("Auto Save Photos", autoSavePhotos);
    ReadFlag("Camera Movie Mode", cameraMovieMode);
    ReadInt("Max Number Movies", maxNumberMovies);
    ReadFlag("Want Active Background", wantActiveBackground);
    ReadFlag("Play Sound Effects", playSoundEffects);
    ReadFlag("Only Sound in Front", onlySoundInFront);
    ReadFlag("Cover Mouse Hole", coverMouseHole);
    ReadFlag("Want Pop Up Help", wantPopUpHelp);
    ReadFlag("Want Banner Help", wantBannerHelp);
    ReadFlag("Want Door Locked", wantDoorLocked);
    ReadFlag("Start in Fullscreen", startInFullscreen);
    g_DataFile.GetInstData("Playpen Wallpaper", playpenWallpaper, kPathSize, kText, false);
    playpenWallpaper[kPathSize - 1] = '\0';
    g_DataFile.GetInstData("Pets in Playpen", petsInPlaypen, sizeof petsInPlaypen, kBinary, false);
    // Run Mode is only written here, through a copy of exactly the four bytes stored. The mode of
    // the previous run comes from Last Run Mode, which SaveGlobals writes.
    int32_t mode = runMode;
    g_DataFile.SetInstData("Run Mode", &mode, 4, kBinary);
    ReadInt("Last Run Mode", lastRunMode);
}

// Writes what the user can choose, under the names ReadSettings uses. A setting added to one of
// the two needs its line in the other.
void CShlGlobals::WriteUserSettings() {
    g_DataFile.SetInstVLBool("Auto Save Photos", autoSavePhotos);
    g_DataFile.SetInstVLBool("Camera Movie Mode", cameraMovieMode);
    g_DataFile.SetInstVLInt("Max Number Movies", maxNumberMovies);
    g_DataFile.SetInstVLBool("Want Active Background", wantActiveBackground);
    g_DataFile.SetInstVLBool("Play Sound Effects", playSoundEffects);
    g_DataFile.SetInstVLBool("Only Sound in Front", onlySoundInFront);
    g_DataFile.SetInstVLBool("Cover Mouse Hole", coverMouseHole);
    g_DataFile.SetInstVLBool("Want Pop Up Help", wantPopUpHelp);
    g_DataFile.SetInstVLBool("Want Banner Help", wantBannerHelp);
    g_DataFile.SetInstVLBool("Want Door Locked", wantDoorLocked);
    g_DataFile.SetInstVLBool("Start in Fullscreen", startInFullscreen);
    g_DataFile.SetInstData("Playpen Wallpaper", playpenWallpaper, kPathSize, kText);
}

void CShlGlobals::SaveGlobals() {
    g_DataFile.SetInstData("Kibo Root Path", rootPath, kPathSize, kText);
    g_DataFile.SetInstData("Kibo Full Program Name", fullProgramPath, kPathSize, kText);
    // Cleared even when the run ended before its message loop, so the next start no longer counts
    // as the first.
    if (firstTimeRun) {
        firstTimeRun = false;
        g_DataFile.SetInstVLBool("First Time Run", firstTimeRun);
    }
    g_DataFile.SetInstVLInt("Number Times Run", numberTimesRun);
    // A start that broke off early leaves the user's settings, the last run mode and the pets left
    // out as they were stored.
    if (messageLoopReached) {
        WriteUserSettings();
        g_DataFile.SetInstVLInt("Last Run Mode", runMode);
        SavePetsLeftOut();
    }
}

// Stores the ids of the first two pets found in sprite order, with 0 in a slot left over. Without
// a stage it returns early and keeps the earlier record.
void CShlGlobals::SavePetsLeftOut() {
    XStage* stage = XStage::theirStage;
    if (!messageLoopReached || !stage)
        return;
    // In the adoption centre and the toy box the pets that are out wait in the put-away space.
    const bool waitingCount = shellMode == ShellMode::Adoption || shellMode == ShellMode::ToyBox;
    int16_t ids[2] = {0, 0};
    int found = 0;
    // Stopping at two keeps the index inside ids.
    for (int i = 0; i < stage->GetSpriteNum() && found < 2; ++i) {
        const std::optional<StagePetFact> pet = IdentifyStagePet(stage->GetSpriteList()[i]);
        if (pet && (!pet->putAway || waitingCount))
            ids[found++] = pet->id;
    }
    petsInPlaypen[0] = ids[0];
    petsInPlaypen[1] = ids[1];
    g_DataFile.SetInstData("Pets in Playpen", ids, sizeof ids, kBinary);
}

// The first resource library is required, and at least one of the second and third; the remaining
// resource libraries and all sound libraries may be missing. A wrong version throws for any of
// them.
void CShlGlobals::LoadResourcesAndInitMode() {
    static const char* const kResourceLibraries[] = {
        "\\Resource\\Kibo II Rez.pack",   "\\Resource\\Barko II Rez.pack",
        "\\Resource\\Mewo II Rez.pack",   "\\Resource\\Kibo II RezX.pack",
        "\\Resource\\Barko II RezX.pack", "\\Resource\\Mewo II RezX.pack",
    };
    static const char* const kSoundLibraries[] = {
        "\\Resource\\Kibo II Snd.pack",   "\\Resource\\Barko II Snd.pack",
        "\\Resource\\Mewo II Snd.pack",   "\\Resource\\Kibo II SndX.pack",
        "\\Resource\\Barko II SndX.pack", "\\Resource\\Mewo II SndX.pack",
    };
    HINSTANCE loaded[6] = {};
    // Each library joins the list as soon as it is loaded, so it has an owner if a later one
    // throws.
    for (int i = 0; i < 6; ++i)
        if ((loaded[i] = LoadAndCheckLibrary(kResourceLibraries[i], true)))
            resourceLibraries.Append(loaded[i]);
    if (!loaded[0])
        XTHROW(ErrFileNotFound, platform::MapRootPath(kResourceLibraries[0]).string());
    // With both missing, the error names one of the two at random.
    if (!loaded[1] && !loaded[2])
        XTHROW(ErrFileNotFound,
               platform::MapRootPath(kResourceLibraries[1 + XRand() % 2]).string());
    runMode = 2;
    for (const char* path : kSoundLibraries)
        if (HINSTANCE library = LoadAndCheckLibrary(path, true))
            soundLibraries.Append(library);
}

void CShlGlobals::InitIcons() {
    // The menu check marks; without them the menus show the plain marks. Settings loaded
    // again replace the ones loaded before.
    FreeIcons();
    // All three bitmaps load or none is kept.
    for (int i = 0; i < 3; ++i) {
        auto* bitmap = new XMemory;
        try {
            bitmap->XLoadResource("BMP", 504 + i, 0, true);
            checkMarkBitmaps[i] = bitmap;
        } catch (ErrorType) {
            // This bitmap is not in the array yet, so FreeIcons would miss it; the ones loaded
            // before it are freed there. The error is then cleared, because missing marks don't
            // stop the start.
            delete bitmap;
            FreeIcons();
            XApex::theirError = ErrNone;
            return;
        }
    }
}

// Sets each pointer to null after the delete, so that InitIcons and the destructor can both call
// this without freeing a bitmap twice.
void CShlGlobals::FreeIcons() {
    for (XMemory*& bitmap : checkMarkBitmaps) {
        delete bitmap;
        bitmap = nullptr;
    }
}

void CShlGlobals::BeginInitGasGuage() {
    bool helpFound = platform::FindRootPath("\\Kibo ii.hlp").has_value();
    gaugeActive = true;
    gaugeSteps = 0;
    // A first estimate, used until a finished start has stored its own count under Num Inits.
    gaugeExpected = helpFound ? 305 : 131;
    ReadInt("Num Inits", gaugeExpected);
    // No real edge is expected to be -1, so the first step draws the bar.
    itsGaugeEdgeDrawn = -1;
    itsGaugeCursorKnown = false;
    if (g_SSvGlobals && g_SSvGlobals->launchedAsSaver)
        platform::UserActedSince(0, 0); // drop input that came before the start
}

void CShlGlobals::UpdateInitGasGuage() {
    if (!gaugeActive)
        return;
    // The pointer's place is taken at the first step and not in BeginInitGasGuage; later movement
    // is measured from there.
    if (!itsGaugeCursorKnown) {
        platform::GlobalPointer(&itsGaugeCursor.x, &itsGaugeCursor.y);
        itsGaugeCursorKnown = true;
    }
    ++gaugeSteps;
    // Guards the division below. The step has been counted already, so EndInitGasGuage still
    // stores a usable total.
    if (gaugeExpected <= 0)
        return;
    if (g_SSvGlobals && g_SSvGlobals->launchedAsSaver &&
        platform::UserActedSince(itsGaugeCursor.x, itsGaugeCursor.y)) {
        XTrace("### Eary abort: from key or mouse down");
        throw ESSEarlyAbortError{};
    }
    // Multiplies before dividing, since gaugeSteps / gaugeExpected alone would be 0 for most of
    // the start. With a bar from 10 to 210, step 50 of 200 gives 10 + 200 x 50 / 200 = 60.
    int edge = gaugeBar.left + (gaugeBar.right - gaugeBar.left) * gaugeSteps / gaugeExpected;
    // Many steps can fall on the same pixel; the bar is redrawn only when its edge moves.
    if (edge != itsGaugeEdgeDrawn) {
        itsGaugeEdgeDrawn = edge;
        if (gaugeRedraw)
            gaugeRedraw(edge);
    }
}

void CShlGlobals::EndInitGasGuage() {
    // The steps really taken become the next start's expected number.
    g_DataFile.SetInstVLInt("Num Inits", gaugeSteps);
    gaugeActive = false;
}

void CShlGlobals::LoadDownloadedToy() {
    // Emptied first, so that loading again doesn't list a toy twice.
    toyList.SetSize(0);
    FindDownloadedFile("\\Resource\\Plunx", "*.toy", toyList, LoadToy);
}

// Dogs and cats share one list, with the dogs first.
void CShlGlobals::LoadDownloadedPet() {
    breedList.SetSize(0);
    FindDownloadedFile("\\Resource\\Barko", "*.dog", breedList, LoadDog);
    FindDownloadedFile("\\Resource\\Mewo", "*.cat", breedList, LoadCat);
}

// Adds every usable module in the folder to the list. A breed consists of two files, such as
// Spot.dog and SpotX.dog, and is listed once under the first; toys need no companion.
void CShlGlobals::FindDownloadedFile(const char* folder, const char* pattern,
                                     vlvector<LoadInfo>& list, ELoadType type) {
    FindFiles finder;
    finder.Find(folder, pattern, 0);
    bool breed = type == LoadCat || type == LoadDog;
    for (int i = 0; i < finder.GetNumFoundFiles(); ++i) {
        const std::string& name = finder.GetEntry(i).name;
        size_t dot = name.find_last_of('.');
        // A name without a stem is passed over, which also keeps stem.back() below from reading an
        // empty string.
        if (dot == std::string::npos || dot == 0)
            continue;
        std::string stem = name.substr(0, dot);
        std::string extension = name.substr(dot);
        if (breed && (stem.back() == 'X' || stem.back() == 'x'))
            continue; // a companion, not a module
        if (breed) {
            std::string companion = std::string(folder) + "\\" + stem + "X" + extension;
            // A breed without its companion is left out with only a trace line, and the search
            // goes on.
            if (!platform::FindRootPath(companion)) {
                XTrace("###WARNING: %s has no companion %s", name.c_str(), companion.c_str());
                continue;
            }
        }
        std::string path = std::string(folder) + "\\" + name;
        try {
            XDownload::GetLoadInfoFromDLL(list, type, path.c_str());
        } catch (ErrorType error) {
            // One outdated or broken module must not stop the others: say so once.
            XTrace("###WARNING: module %s refused (error %d)", path.c_str(), int(error));
            // insert reports true only for a path not yet in the set, so loading the catalogues
            // again doesn't repeat the message box.
            if (s_reportedModules.insert(path).second)
                ReportErrorStr(false, error, path.c_str(), 5539, 5513,
                               platform::BoxStyle::IconExclamation);
            // The error has been dealt with, so the shared error state is cleared before the next
            // module.
            XApex::theirError = ErrNone;
        }
    }
}
