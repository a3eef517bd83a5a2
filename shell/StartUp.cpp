// The start-up sequence, in the order the program has always started: settings objects,
// switches, display check, settings, the main window, the engine and the application
// module, the frame timer, the requested mode, and the first frame.

#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XSoundPlayer.h"
#include "engine/XStage.h"
#include "engine/XStrings.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "pet/PetSprite.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/ReportSignal.h"
#include "playpen/LimboSprite.h"
#include "shell/AdoptionPledge.h"
#include "shell/CommandLine.h"
#include "shell/ModalDialog.h"
#include "shell/OneCopy.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/PetsComeOut.h"
#include "shell/PlaypenPlacement.h"
#include "shell/PlaypenWindowModes.h"
#include "shell/ShellMenuHost.h"
#include "shell/ShellRun.h"
#include "shell/ShellState.h"
#include "shell/ShlFrame.h"
#include "shell/ShlWndProc.h"

#include <algorithm>

namespace {

constexpr int kLeastBitsPerPixel = 8;
constexpr int kFirstTimeCountdown = 14;

// Holding Ctrl, Shift and Home at start offers to forget every setting.
void OfferSettingsReset() {
    platform::Keyboard& keyboard = platform::TheKeyboard();
    using namespace platform::VirtualKey;
    if (!keyboard.IsKeyDown(Control) || !keyboard.IsKeyDown(Shift) || !keyboard.IsKeyDown(Home))
        return;
    platform::MessageBoxRequest box{GetKiboString(5521), GetKiboString(5522),
                                    platform::BoxStyle::OkCancel |
                                        platform::BoxStyle::IconExclamation |
                                        platform::BoxStyle::TaskModal};
    if (platform::Dialogs().ShowMessageBox(box) == platform::BoxResult::Ok)
        g_DataFile.ZapKeys();
}

void CheckDisplay(CShlGlobals& shell) {
    const platform::ScreenSize screen = platform::DesktopSize();
    shell.screenWidth = screen.width;
    shell.screenHeight = screen.height;
    if (platform::DisplayBitsPerPixel() < kLeastBitsPerPixel)
        XTHROW(ErrNeed256Colours);
}

XTRect<int> ToRect(const platform::PresentRect& r) {
    return XTRect<int>(r.left, r.top, r.right, r.bottom);
}

void MakeMainWindow(ShellRunParts& parts) {
    CShlGlobals& shell = *g_ShlGlobals;
    shell.workArea = ToRect(platform::WorkArea());
    const PlaypenPlacement placement = PlacePlaypenWindow(
        ReadPlaypenRect(), XTRect<int>(0, 0, shell.screenWidth, shell.screenHeight),
        shell.workArea);
    shell.playpenRect = placement.rect;
    platform::MainWindowRequest request;
    request.title = "Kibo II";
    request.rect = {placement.rect.left, placement.rect.top, placement.rect.right,
                    placement.rect.bottom};
    request.systemPosition = placement.systemPosition;
    std::string error;
    parts.window = parts.makeWindow(request, &error);
    if (!parts.window)
        XTHROW(ErrGdi, "the main window: " + error);
    parts.queue = std::make_unique<platform::MessageQueue>(parts.window->Events());
    g_MessageQueue = parts.queue.get();
    shell.mainWindow = parts.window.get();
    SetDisplayModes(&ThePlaypenWindowModes());
    ApplyShlSizeLimits();
    ShlWndProc({platform::WM_CREATE, 0, 0});
}

void EnterRequestedMode(int request) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (request == StartRequest::ScreenSaver) {
        --shell.numberTimesRun; // a screen-saver run is not counted
        PendingStartScreenSaver();
    } else if (request == StartRequest::FullScreen ||
               request == StartRequest::FullScreenOrActiveBackground) {
        PendingEnterRequestedMode(request);
    }
}

// The pets on the stage write their minds into the shell's records before their files are
// written, from the top of the drawing order down; id -1 asks every pet, another id only
// the first pet that has it.
void SaveStagePetMind(int16_t id) {
    XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    for (int i = stage->GetSpriteNum() - 1; i >= 0; --i) {
        auto* pet = dynamic_cast<PetSprite*>(stage->GetSpriteList()[i]);
        if (!pet || (id != -1 && pet->GetUniqueID() != id))
            continue;
        pet->SaveKiboInfo(false);
        if (id != -1)
            return;
    }
}

} // namespace

bool StartUpShell(ShellRunParts& parts, const std::string& commandLine) {
    SetAdoptedPetWriter(&CShlGlobals::SaveAnAdoptedPet);
    SetStagePetMindSaver(&SaveStagePetMind);
    SetStagePetIdentifier(&IdentifyPetOnStage);
    SetAdoptionPledgeRunner(&ShowAdoptionPledge);
    CreateGlobals();
    platform::WatchReportSignal();
    CShlGlobals& shell = *g_ShlGlobals;
    g_ShellRun.startRequest = ParseCommandLine(commandLine);
    PendingCoverWindow();
    CheckDisplay(shell);
    // The program's path is kept by the settings loader; no file name is required of it.
    PendingShowSplashScreen();
    platform::SetMenuHost(&TheShellMenus());
    shell.BeginInitGasGuage();
    OfferSettingsReset();

    shell.LoadGlobals();
    g_SSvGlobals->LoadGlobals();
    g_DlgGlobals->LoadGlobals();
    // The palette comes from the installation's resource library, loaded with the settings.
    XDrawPort::CreatePalette();
    g_ShellRun.startUpStage = StartUpStage::SettingsLoaded;
    if (shell.firstTimeRun)
        shell.framesUntilPetComesOut = kFirstTimeCountdown;
    if (shell.startInFullscreen && g_ShellRun.startRequest == StartRequest::None)
        g_ShellRun.startRequest = StartRequest::FullScreenOrActiveBackground;
    XSoundOpenAudio();
    if (!CheckACMAvail())
        return false;

    MakeMainWindow(parts);
    g_WindowID = platform::TheClock().SystemMilliseconds();
    shell.currentWindow = shell.mainWindow;
    if (parts.instance)
        ListenForSecondCopies(*parts.instance, *parts.queue);
    PendingDesktopIconView();
    // The stage lies below the window's menu bar.
    shell.stageOrigin = XTPoint<int>(0, FRAME_HEIGHT);
    const platform::PresentRect client = shell.mainWindow->Rect();
    shell.stageRect = XTRect<int>(0, 0, std::max(client.right - client.left, 1),
                                  std::max(client.bottom - client.top - FRAME_HEIGHT, 1));

    XDrawPort::OpenScreenDrawPort();
    InitEngine();
    XDrawPort::CloseScreenDrawPort();
    parts.module = std::make_unique<PetModule>();
    g_PetModule = parts.module.get();
    g_PetModule->InitPetModule();
    parts.queue->SetTimer(kFrameTimer, kFramePeriod);
    // From here the timer's frames go on beneath a dialog, drawn over the stage.
    platform::SetMainWindowDialogLoop(
        [queue = parts.queue.get()](const auto& finished) { RunDialogLoop(*queue, finished); });
    if (!shell.mouseDriver->Open())
        XTrace("no mouse-speed device; the pointer keeps its speed");
    shell.EndInitGasGuage();
    PendingCloseSplashScreen();

    if (g_ShellRun.startRequest != StartRequest::ScreenSaver &&
        (shell.firstTimeRun || shell.runMode != shell.lastRunMode))
        PendingShowStartupScreens("start-up sequence");
    ++shell.numberTimesRun;
    EnterRequestedMode(g_ShellRun.startRequest);
    if (shell.firstTimeRun && !shell.screenSaverRunning && !shell.modalDialogUp)
        PendingOfferImport();
    if (shell.adoptedList.GetSize() == 0 && g_LimboSprite)
        g_LimboSprite->ToShlModeAdp();

    shell.mainWindow->Show();
    if (shell.shellMode != ShellMode::ActiveBackground)
        shell.mainWindow->BringToFront();
    g_DlgGlobals->frameSkipCount = 0;
    DoShlFrame(FrameReason::ClipToPlaypen);

    g_ShellRun.loopRunning = true;
    g_ShellRun.startUpStage = StartUpStage::LoopReached;
    shell.messageLoopReached = true;
    return true;
}

uint32_t RunMessageLoop(ShellRunParts& parts) {
    platform::WindowMessage message;
    while (parts.queue->Get(message))
        ShlWndProc(message);
    return message.wparam;
}
