#pragma once
// Steps of start-up, the frame and shut-down whose work belongs to parts of the program
// still to be built. Each is called where the program calls it, and for now writes one
// trace line naming itself the first time it is called in a run, and does nothing more.
// Grouped by the part of the program that will fill it in.

#include "engine/XStruct.h"

class DesktopSprite;
class LimboSprite;

// Writes "not built yet: <step>" once per run.
void PendingShellStep(const char* step);
// Lets every step trace again (a new run).
void ForgetPendingShellSteps();

// ---- desktop, put-away space, window input and menus -----------------------------------
void PendingInitDesktopSprite(DesktopSprite* desktop, short id, const char* name);
void PendingInitLimboSprite(LimboSprite* limbo, short id, const char* name);
void PendingClipEverythingToPlaypen();
void PendingCleanUpForShutDown();
void PendingPlaceHandCursor(const XTPoint<int>& where);
void PendingMenusAndAccelerators();       // menu 120, table 166, the owner-drawn items' pictures
void PendingDeleteMenuResources();        // and their brushes and bitmaps
void PendingShowPopupMenu(int requested); // action 2 (menu 182) and action 21
void PendingToShlMode(const char* mode);  // LimboSprite's switches, actions 3 to 6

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

// ---- help, web links, camera, adoption centre, mice, pets coming out ------------------
void PendingShowOnlineHelp(vlbool quit);
void PendingOpenWebShortcut(int stringId);
void PendingTakePhoto();
void PendingDoAdoptCertificate();
void PendingAdoptionDoorOrder();
void PendingMakeMice();
void PendingPetsComeOutByThemselves();
