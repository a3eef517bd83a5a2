#pragma once
// The screen-saver settings and the state of a run as screen saver, and the dialog
// settings: the show-again flags of the warnings, dialog positions, the photo limit, the
// frame-skip count and the start-up page library.

#include "engine/XDownload.h"
#include "engine/XStruct.h"

class CSSvGlobals {
public:
    void LoadGlobals();
    void SaveGlobals();
    int SetNumAdoptedKibo(int n);

    int saverMode = 0;
    int slideDelay = 20;
    vlbool playSound = true;
    vlbool useWallpaper = false;
    vlbool passwordWanted = false;
    long saverWindow = 0;
    vlbool launchedAsSaver = false; // message boxes are suppressed
    vlbool showcaseMessage = true;
    vlbool wasMinimised = false;
    int numberAdopted = 0;
};

class CDlgGlobals {
public:
    CDlgGlobals() = default;
    ~CDlgGlobals();
    CDlgGlobals(const CDlgGlobals&) = delete;
    CDlgGlobals& operator=(const CDlgGlobals&) = delete;

    void LoadGlobals();
    void SaveGlobals();

    long splashWindow = 0;
    XTPoint<int> splashOffset;
    int dialogState[7] = {};
    int maxAutoSavePhotos = 256;
    // The frame driver skips a tick and lowers this while it is above 0; every message
    // box and modal dialog adds 1 before it opens; -1 holds frames until reset.
    int frameSkipCount = 0;
    int moreDialogState = 0;
    XTRect<int> photoDialogPosition;
    XTRect<int> makeStarterPosition;
    HINSTANCE startUpPages = nullptr;
    int furtherDialogState[2] = {};
    vlbool confirmWebLaunch = true;
    vlbool warnUsedNametag = true; // warning 19
    int lastDialogState = 0;
    vlbool warnAboutMonitor = true;   // warning 47
    vlbool warnAboutSoundInit = true; // warning 16
    vlbool warnAboutNoACM = true;     // warning 48
    vlbool warnAboutBadACM = true;    // warning 49
    vlbool warnAbout8BitSound = true; // warning 50
    vlbool warnAboutMakingPet = true; // warning 52

    // ---- the frame driver's camera ----
    vlbool cameraRequest = false; // a photo is wanted at the next tick
    int cameraArgument = 0;

    // ---- the adoption centre's requests, from the menus ----
    vlbool adoptNowRequest = false;      // adopt the pet on show
    vlbool leaveAdoptionRequest = false; // go back to the playpen
};

extern CSSvGlobals* g_SSvGlobals;
extern CDlgGlobals* g_DlgGlobals;

// Makes the three settings objects; the entry calls it first.
void CreateGlobals();
// Deletes them again at the end of the run.
void DeleteGlobals();
