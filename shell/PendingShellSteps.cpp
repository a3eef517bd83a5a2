/*
 * Stands in for steps of the program that aren't built, leaving a trace line where each would run.
 * Nearly all the functions here pass a text to PendingShellStep, which remembers it in a shared
 * set and writes it only the first time. The text itself is the key, so calls with different texts
 * are traced separately, and calls with the same text share one line until ForgetPendingShellSteps
 * empties the set.
 */
#include "shell/PendingShellSteps.h"

#include "engine/XTrace.h"

#include <set>
#include <string>
#include <string_view>

namespace {
// The transparent comparison std::less<> lets find take a string_view without building a
// std::string for each lookup.
std::set<std::string, std::less<>> s_traced;
}

void PendingShellStep(const char* step) {
    // Looked up before anything is made: the frame's steps call this every frame.
    if (s_traced.find(std::string_view(step)) != s_traced.end())
        return;
    // The set keeps its own copy of the text, so callers may pass a temporary string. The step
    // must not be null.
    s_traced.emplace(step);
    XTrace("not built yet: %s", step);
}

void ForgetPendingShellSteps() {
    s_traced.clear();
}

// ---- display modes and the cover window ---------------------------------------------------

void PendingCoverWindow() {
    PendingShellStep("the cover window");
}
void PendingDesktopIconView() {
    PendingShellStep("finding the desktop's icon view");
}
void PendingDisplayModeChecks() {
    PendingShellStep("the display-mode checks of the tick");
}
void PendingEnterRequestedMode(int request) {
    // This goes straight to XTrace and not through the set, so every call writes a line. Any
    // request other than 3 gets the second wording.
    XTrace("start request %d: %s is not built yet; the program runs in the playpen window", request,
           request == 3 ? "full screen" : "full screen or active background");
}
void PendingUnloadActiveBackground() {
    PendingShellStep("unloading the active-background module");
}
void PendingActiveBackgroundFrame() {
    PendingShellStep("the active background's part of the frame");
}

// ---- screen saver -------------------------------------------------------------------------

void PendingStartScreenSaver() {
    PendingShellStep("StartScreenSaver");
}
void PendingScreenSaverFrame(vlbool on) {
    // The two states have texts of their own, so entering and leaving are each traced once.
    PendingShellStep(on ? "LimboSprite::ToShlModeSSv" : "leaving screen-saver mode");
}

// ---- splash and start-up pages ------------------------------------------------------------

void PendingShowSplashScreen() {
    PendingShellStep("ShowSplashScreen");
}
void PendingCloseSplashScreen() {
    PendingShellStep("closing the splash window");
}
void PendingShowStartupScreens(const char* sequence) {
    // The joined string lives until the call has returned, which is long enough for c_str(). Each
    // sequence name gets its own line.
    PendingShellStep((std::string("ShowStartupScreens for the ") + sequence).c_str());
}

// ---- folder watchers ----------------------------------------------------------------------

void PendingCreateFolderWatchers() {
    PendingShellStep("the four folder watchers");
}
void PendingStopFolderWatchers() {
    PendingShellStep("DirSpyTask::m_AllThreadsShouldDie");
}
void PendingDestroyFolderWatchers() {
    PendingShellStep("destroying the folder watchers");
}

// ---- import of earlier pets --------------------------------------------------------------

void PendingOfferImport() {
    PendingShellStep("offering the import of earlier pets");
}

// ---- help, web links, camera, adoption centre, mice ------------------------------------

void PendingShowOnlineHelp(vlbool quit) {
    PendingShellStep(quit ? "closing the help window" : "ShowOnlineHelp");
}
void PendingOpenWebShortcut(int stringId) {
    // The id is part of the text, so each web shortcut is traced once and not just the first one
    // opened.
    PendingShellStep(("the web shortcut of string " + std::to_string(stringId)).c_str());
}
void PendingTakePhoto() {
    PendingShellStep("taking a photo");
}
void PendingMakeMice() {
    PendingShellStep("the two mice");
}
