#pragma once
// Steps of start-up, the frame and shut-down whose work belongs to parts of the program
// still to be built. Each is called where the program calls it, and for now writes one
// trace line naming itself the first time it is called in a run, and does nothing more.
// Grouped by the part of the program that will fill it in.

#include "engine/XStruct.h"

// Writes "not built yet: <step>" once per run.
void PendingShellStep(const char* step);
// Lets every step trace again (a new run).
void ForgetPendingShellSteps();

// ---- display modes and the cover window ---------------------------------------------------
void PendingCoverWindow();
void PendingDesktopIconView();
void PendingDisplayModeChecks(); // each tick: pending click, desktop check, repaint
void PendingEnterRequestedMode(int request);
void PendingUnloadActiveBackground();
void PendingActiveBackgroundFrame(); // reason 1 and the rectangle list of each frame

// ---- screen saver -------------------------------------------------------------------------
void PendingStartScreenSaver();
void PendingScreenSaverFrame(vlbool on); // reason 5

// ---- splash and start-up pages ------------------------------------------------------------
void PendingShowSplashScreen();
void PendingCloseSplashScreen();
void PendingShowStartupScreens(const char* sequence);

// ---- folder watchers ----------------------------------------------------------------------
void PendingCreateFolderWatchers();
void PendingStopFolderWatchers();
void PendingDestroyFolderWatchers();

// ---- adopted-pet files and records, import ------------------------------------------------
void PendingOfferImport();

// ---- help, web links, camera, adoption centre, mice ------------------------------------
void PendingShowOnlineHelp(vlbool quit);
void PendingOpenWebShortcut(int stringId);
void PendingTakePhoto();
void PendingMakeMice();
