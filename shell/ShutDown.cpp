// The shut-down sequence: it saves what start-up got as far as loading (nothing in a run
// as the screen saver), frees everything in a fixed order and shows a pending error last.

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/DisplayModes.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XSoundPlayer.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "pet/PetSprite.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/MessageQueue.h"
#include "shell/OneCopy.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/PlaypenPlacement.h"
#include "shell/ShellRun.h"
#include "shell/ShellState.h"
#include "shell/ShlFrame.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kFrameWait = std::chrono::milliseconds(250);

// Read once as shut-down begins: the screen-saver settings go before the others.
bool s_startedAsSaver = false;

bool StartedAsSaver() {
    return s_startedAsSaver;
}

// The shell settings, the screen-saver settings and the pets once the loop was reached,
// the dialog settings once the settings were loaded; nothing in a run as the screen saver.
void SaveShellSettings() {
    if (!StartedAsSaver() && g_ShellRun.startUpStage == StartUpStage::LoopReached && g_ShlGlobals)
        g_ShlGlobals->SaveGlobals();
}
void SaveSaverSettings() {
    if (!StartedAsSaver() && g_ShellRun.startUpStage == StartUpStage::LoopReached && g_SSvGlobals)
        g_SSvGlobals->SaveGlobals();
}
void SaveDialogSettings() {
    if (!StartedAsSaver() && g_ShellRun.startUpStage >= StartUpStage::SettingsLoaded &&
        g_DlgGlobals)
        g_DlgGlobals->SaveGlobals();
}

// A frame re-entered through a message box is given a moment to finish.
void WaitForFrame() {
    const auto until = std::chrono::steady_clock::now() + kFrameWait;
    while (g_InDoDrawFrame && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// The pets on the stage were just saved: destroying them must not save them again.
void MarkPetsSaved() {
    if (!XStage::theirStage)
        return;
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (auto* pet = dynamic_cast<PetSprite*>(XStage::theirStage->GetSpriteList()[i]))
            pet->savedAtShutDown = true;
}

void CloseWindow(ShellRunParts& parts) {
    CShlGlobals* shell = g_ShlGlobals;
    if (shell && shell->currentWindow) {
        const int mode = shell->shellMode;
        if (mode == ShellMode::FullScreen || mode == ShellMode::ScreenSaver)
            shell->currentWindow->Hide();
        else if (!StartedAsSaver() && g_ShellRun.startUpStage == StartUpStage::LoopReached)
            WritePlaypenRect(shell->playpenRect);
    }
    if (parts.instance && parts.queue)
        StopListeningForSecondCopies(*parts.instance, *parts.queue);
    if (shell) {
        shell->currentWindow = nullptr;
        shell->mainWindow = nullptr;
    }
    SetDisplayModes(nullptr);
    g_MessageQueue = nullptr;
    parts.queue.reset();
    parts.window.reset();
}

// Saved again as each goes, in this order.
void SaveAndDeleteGlobals() {
    SaveSaverSettings();
    delete g_SSvGlobals;
    g_SSvGlobals = nullptr;
    SaveShellSettings();
    delete g_ShlGlobals;
    g_ShlGlobals = nullptr;
    SaveDialogSettings();
    delete g_DlgGlobals;
    g_DlgGlobals = nullptr;
}

} // namespace

void ShutDownShell(ShellRunParts& parts) {
    s_startedAsSaver = g_SSvGlobals && g_SSvGlobals->launchedAsSaver;
    ++theTransitioning;
    g_WantToQuit = true;
    // No more frames: what shut-down says comes in windows of its own.
    platform::SetMainWindowDialogLoop({});
    PendingStopFolderWatchers();
    PendingUnloadActiveBackground();
    WaitForFrame();

    if (parts.queue)
        parts.queue->KillTimer(kFrameTimer);
    platform::SetMenuHost(nullptr);
    PendingShowOnlineHelp(true);
    PendingCloseSplashScreen();

    if (!StartedAsSaver() && g_ShellRun.startUpStage == StartUpStage::LoopReached) {
        // The pets' files are the program's own writes: the watcher must not rescan them.
        if (AdoptedPetsWatcher* watcher = GetAdoptedPetsWatcher())
            watcher->ResetEnabledEvent();
        SaveShellSettings();
        g_ShlGlobals->SaveAdoptedPets();
        MarkPetsSaved();
    }
    SaveSaverSettings();
    SaveDialogSettings();

    if (g_ShlGlobals)
        g_ShlGlobals->shuttingDown = true;
    g_PetModule = nullptr;
    parts.module.reset();
    if (XLibraryList::s_HaveDLLsToFree())
        XLibraryList::s_FreeDLLs();
    ShutdownEngine();
    XSoundCloseAudio();

    CloseWindow(parts);
    PendingDestroyFolderWatchers();

    if (XApex::theirError != ErrNone && g_ShlGlobals)
        ShowFatalError(); // last, with the settings objects still there for its text
    SaveAndDeleteGlobals();
    XDownload::FreeDLLs();
}
