#include "shell/WinMain32.h"

#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMath.h"
#include "engine/XMessages.h"
#include "engine/XSoundPlayer.h"
#include "engine/XStrings.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Roots.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Arguments {
    std::optional<std::filesystem::path> root;
    bool valid = true;
};

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kibo2: --root needs a folder\n");
                arguments.valid = false;
                break;
            }
            arguments.root = argv[++i];
        } else if (std::strncmp(argv[i], "--root=", 7) == 0) {
            arguments.root = argv[i] + 7;
        }
    }
    return arguments;
}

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

// Says where the start ends while the playpen can't open yet.
void ReportHowFarItGot() {
    std::string text = "The settings are loaded and " +
                       std::to_string(g_ShlGlobals->breedList.GetSize()) + " breed and " +
                       std::to_string(g_ShlGlobals->toyList.GetSize()) +
                       " toy modules are catalogued. The playpen can't open yet: the stage, "
                       "sound and the animated creatures are built but not started, and the "
                       "pets' minds are not built.";
    std::fprintf(stderr, "kibo2: %s\n", text.c_str());
    platform::Dialogs().ShowMessageBox(
        {"Kibo II", text, platform::BoxStyle::IconInformation | platform::BoxStyle::TaskModal});
}

// The user chose not to go on at a start-up question: the program ends quietly.
struct StartUpDeclined {};

void StartUp() {
    CreateGlobals();
    g_ShlGlobals->BeginInitGasGuage();
    OfferSettingsReset();
    g_ShlGlobals->LoadGlobals();
    g_SSvGlobals->LoadGlobals();
    g_DlgGlobals->LoadGlobals();
    XSoundOpenAudio();
    if (!CheckACMAvail())
        throw StartUpDeclined{};
    InitMath();
    g_ShlGlobals->EndInitGasGuage();
    g_ShlGlobals->mouseDriver->Open();
}

void SaveSettings() {
    if (g_SSvGlobals->launchedAsSaver)
        return;
    g_ShlGlobals->SaveGlobals();
    g_SSvGlobals->SaveGlobals();
    g_DlgGlobals->SaveGlobals();
}

} // namespace

int KiboMain(int argc, char** argv) {
    Arguments arguments = ReadArguments(argc, argv);
    if (!arguments.valid)
        return 2;
    platform::Roots roots = platform::FindRoots(arguments.root);
    std::error_code error;
    if (roots.program.empty() || !std::filesystem::is_directory(roots.program, error)) {
        std::fprintf(stderr,
                     "kibo2: can't find the program's folder%s%s; give it with --root or "
                     "KIBO_ROOT.\n",
                     roots.program.empty() ? "" : " ", roots.program.c_str());
        return 1;
    }
    platform::SetRoots(roots);
    // A settings file that can't be written is said once; the run goes on with the values.
    platform::SetSettingsWriteFailureHandler([](const std::string& message) {
        std::fprintf(stderr, "kibo2: %s\n", message.c_str());
        platform::Dialogs().ShowMessageBox(
            {"Kibo II", message, platform::BoxStyle::IconExclamation});
    });

    // A settings file with bad lines keeps its good ones; the user hears what was dropped.
    platform::SetSettingsReadProblemHandler(
        [](const std::string& message) { std::fprintf(stderr, "kibo2: %s\n", message.c_str()); });

    bool quietEnd = false;
    try {
        StartUp();
    } catch (ErrorType) {
        // Shown below, once the windows are gone.
    } catch (ESSEarlyAbortError) {
        quietEnd = true;
    } catch (StartUpDeclined) {
        quietEnd = true;
    }
    bool started = XApex::theirError == ErrNone && !quietEnd;
    if (started) {
        ReportHowFarItGot();
        SaveSettings();
    }
    bool failed = XApex::theirError != ErrNone;
    if (failed)
        ShowFatalError(); // last, with the settings objects still there for its text
    XSoundCloseAudio();
    DeleteGlobals();
    XDownload::FreeDLLs();
    platform::SetSettingsWriteFailureHandler(nullptr);
    platform::SetSettingsReadProblemHandler(nullptr);
    // The program can't go on to the playpen yet, so a start that got through still ends
    // with a failure status.
    return failed || started ? 1 : 0;
}
