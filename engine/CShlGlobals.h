#pragma once
// The shell's settings and the run-time state that every subsystem shares: the program's
// folders and version, the installation's libraries, the module catalogues, the adopted
// pets' records, the shell mode and pending action, the mouse history, the start-up
// gauge, the mouse driver and the developer switches.

#include "engine/KiboInfo.h"
#include "engine/XArray.h"
#include "engine/XDLink.h"
#include "engine/XDownload.h"
#include "engine/XMemory.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMouseDriver;
class XSprite;
struct KiboInfo;
namespace platform {
class MainWindow;
struct MenuItem;
} // namespace platform

// Thrown while the gauge runs in a start as the screen saver and the user moves: the
// entry ends quietly.
struct ESSEarlyAbortError {};

namespace ShellAction {
constexpr int None = -1;
constexpr int DeferredError = 20;
constexpr int RequestedPopupMenu = 21; // the popup menu a sprite built
constexpr int DeferredWarning = 22;
} // namespace ShellAction

namespace ShellMode {
constexpr int Playpen = 0;
constexpr int FullScreen = 1;
constexpr int ActiveBackground = 2;
constexpr int Adoption = 3;
constexpr int ToyBox = 4;
constexpr int ScreenSaver = 5;
} // namespace ShellMode

class CShlGlobals {
public:
    static constexpr int kHistory = 10;
    static constexpr int kPathSize = 260;

    CShlGlobals();
    ~CShlGlobals();
    CShlGlobals(const CShlGlobals&) = delete;
    CShlGlobals& operator=(const CShlGlobals&) = delete;

    void LoadGlobalsNeededForSSV();
    void LoadGlobals();
    void SaveGlobals();

    const char* MakeFullPath(const char* path, char* out = nullptr);
    static void MakeVersionString(char* out, int version);
    static HINSTANCE LoadAndCheckLibrary(const char* path, vlbool asData);
    // The index of the adopted pet with that id, or -1.
    int UniqueIDtoIndex(short id) const;
    static unsigned short CheckSum(const unsigned char* data, unsigned length);

    // ---- adopted pets' files ----
    // Reads one pet file into info and record; fileTime gets its last-write time. A file
    // that can't be read is reported (error 6, or 9 when damaged) unless the screen saver
    // runs; with headerOnly only the catalogue entry is read and nothing is reported.
    static vlbool LoadAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info,
                                   KiboInfo& record, int64_t* fileTime, vlbool headerOnly);
    // Builds both lists from the pet files, keeps ids apart and counts what happened to the
    // pets while the program was not running.
    void LoadAdoptedPets();
    // Writes one pet file atomically; askPet first lets the pet on the stage write its mind
    // into record. A failure asks Retry or Cancel, or during a frame is reported after it.
    static void SaveAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info,
                                 KiboInfo& record, vlbool askPet);
    // Brings every record up to date and rewrites every pet file.
    void SaveAdoptedPets();

    // ---- attitude records of an adopted pet ----
    // Empties attitude record index (0 to 199) of record.
    static void ClearAttitude(int index, KiboInfo& record);
    // Empties the first attitude towards id, unless it is one towards a cat or dog and
    // force is false: pets remember each other when one is put away.
    static void DeleteAttitudeTowardsUniqueID(short id, vlbool force, KiboInfo& record);
    // Empties the attitudes towards ids that no sprite and no adopted pet holds any more;
    // false when it emptied any.
    static vlbool CheckPetAttitudeValidity(KiboInfo& record);

    void BeginInitGasGuage();
    void UpdateInitGasGuage();
    void EndInitGasGuage();

    void LoadDownloadedToy();
    void LoadDownloadedPet();

    // Developer switches (read at load, never saved here).
    vlbool wantAssertions = false;
    vlbool debugToMono = true;
    vlbool fastRender = false;
    vlbool veryFastRender = false;
    vlbool keypressDebugStuff = false;
    vlbool specialFocusTestVer = false;
    vlbool profileInfo = false;
    vlbool debugScreenSaver = false;
    vlbool testExceptions = false;
    vlbool hyperMode = false;
    vlbool showSliderBrain = false;
    vlbool showGoals = false;
    vlbool showEmotions = false;
    vlbool showPaletteRamp = false;
    vlbool longevity = false;
    vlbool noPetsInSSV = false;
    vlbool searchFilesOnly = false;
    vlbool searchResourcesOnly = false;
    vlbool searchDefault = true;
    vlbool noXCursor = false;
    int32_t cprintfChannels = -1;
    vlbool filesOnly = false; // the one switch that changes the asset lookup

    // Run state.
    vlbool firstTimeRun = true;
    vlbool windowActive = false;
    vlbool windowMinimised = false;
    vlbool screenSaverRunning = false;
    vlbool messageLoopReached = false;
    vlbool shuttingDown = false;  // set once the shell starts ending the run
    vlbool restoringToys = false; // set while the holders restore their saved toys
    // Frames during which a press no longer counts as a click; the hand cursor counts it
    // down.
    int clickCountdown = 0;
    int32_t interfaceVersion;

    // Identity and folders.
    char rootPath[kPathSize] = {};
    char fullProgramPath[kPathSize] = {};

    // Shell state.
    int redrawRequest = -1;
    int pendingShellAction = ShellAction::None;
    int shellMode = ShellMode::Playpen;
    int runMode = 2;
    int lastRunMode = -1;
    int splashSpecies = 2;
    int screenDepth = 8; // bits per pixel of the screen, set with the palette
    int screenWidth = 0;
    int screenHeight = 0;
    XTRect<int> stageRect;       // the stage in the window, at least 1 x 1
    vlbool paletteOwned = false; // the program's palette is the one in use
    XTPoint<int> stageOrigin;

    // Mouse history: entry 0 is this frame.
    vlbool rightButton[kHistory] = {};
    vlbool leftButton[kHistory] = {};
    vlbool rightDoubleClick[kHistory] = {};
    vlbool leftDoubleClick[kHistory] = {};
    XTPoint<int> mousePosition[kHistory];

    // Launch data.
    int numberTimesRun = 0;
    int64_t launchTime = 0; // calendar seconds
    int64_t timeLastLaunched = 0;
    vlbool newDay = false; // this start falls on another local date than the last one
    int16_t petsInPlaypen[2] = {0, 0};
    int framesUntilPetComesOut = 0;
    vlbool gaugeActive = false;
    int gaugeExpected = 0;
    int gaugeSteps = 0;
    XTRect<int> gaugeBar;                 // the splash window's bar, set by the splash
    std::function<void(int)> gaugeRedraw; // redraws the bar up to a right edge

    // Catalogues and records.
    vlvector<LoadInfo> breedList;
    vlvector<LoadInfo> toyList;
    vlvector<LoadInfo> adoptedList;
    std::vector<KiboInfo> adoptedInfo; // beside adoptedList, index for index

    // Further state.
    int32_t frameCount = 0;          // frames the frame driver has run
    XTSmartPtr<XSprite*> currentPet; // the pet the pet menu acts on
    int backyardCount = 0;           // set to 20 when a screen-saver pet leaves
    int paintColorCount = 14;        // colours a paint pot offers: the palette's groups
    int32_t territoryMarks[2][6] = {};
    vlbool autoSavePhotos = false;
    vlbool cameraMovieMode = false;
    int maxNumberMovies = 210;
    vlbool wantActiveBackground = false;
    vlbool playSoundEffects = true;
    vlbool onlySoundInFront = false;
    vlbool coverMouseHole = false;
    vlbool wantPopUpHelp = true;
    vlbool wantBannerHelp = true;
    vlbool wantDoorLocked = false;
    vlbool startInFullscreen = false;
    char playpenWallpaper[kPathSize] = {};
    HINSTANCE programModule = nullptr; // the program's own resources
    vlvector<HINSTANCE> resourceLibraries;
    vlvector<HINSTANCE> soundLibraries;
    char versionText[256] = {};
    int openBoxCount = 0;
    int busyCount = 0;
    vlbool boxShown = false;
    XMemory* checkMarkBitmaps[3] = {nullptr, nullptr, nullptr};
    CMouseDriver* mouseDriver = nullptr;

    // ---- the shell's window and frame driver ----
    int frameReason = -1;       // the reason of the frame being run
    vlbool popupMenuUp = false; // a menu or popup menu of the program is open
    XTPoint<int> popupPoint;    // where a requested popup menu shows, in stage coordinates
    // The popup menu a requester built for action 21 (not owned: it lives with the
    // requester, which keeps it until the menu closes).
    platform::MenuItem* popupMenu = nullptr;
    // ---- paint ----
    // The sprite a colour menu was built for; the chosen colour goes to it (none once gone).
    XTSmartPtr<XSprite*> popupTarget;
    vlbool modalDialogUp = false;  // a modal dialog of the program is up
    vlbool modeTransition = false; // a display-mode switch or refit is under way
    vlbool jumpCut = false;        // the cursor is to show its shape at once after the frame
    XTRect<int> playpenRect;       // the playpen window on the screen, kept by its moves
    XTRect<int> workArea;          // the part of the screen that windows may use
    platform::MainWindow* mainWindow = nullptr;
    platform::MainWindow* currentWindow = nullptr; // the window whose client area is the stage

private:
    void LoadResourcesAndInitMode();
    void InitIcons();
    void FreeIcons();
    void SavePetsLeftOut();
    void FindDownloadedFile(const char* folder, const char* pattern, vlvector<LoadInfo>& list,
                            ELoadType type);
    void ReadSettings();
    void WriteUserSettings();

    char itsFullPathBuffer[kPathSize] = {};
    XTPoint<int> itsGaugeCursor;
    bool itsGaugeCursorKnown = false;
    int itsGaugeEdgeDrawn = -1;
};

extern CShlGlobals* g_ShlGlobals;

// Whether two calendar times fall on different local dates (a year apart to the day too).
vlbool OnAnotherLocalDate(int64_t seconds, int64_t otherSeconds);

// The mouse buttons as the window last reported them.
extern vlbool g_LButtonPressed;
extern vlbool g_RButtonPressed;

// ---- the shell's window and frame driver ----
// Double clicks the window reported since the last frame.
extern vlbool g_LButtonDoubleClicked;
extern vlbool g_RButtonDoubleClicked;
// Set while a frame is being drawn.
extern vlbool g_InDoDrawFrame;
// The tick count when the main window was made.
extern uint32_t g_WindowID;
