#include "shell/WinMain32.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XTrace.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Roots.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "shell/CommandLine.h"
#include "shell/OneCopy.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/ShellRun.h"
#include "shell/ShellState.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Arguments {
    std::optional<std::filesystem::path> root;
    std::vector<std::string> switches; // everything but --root, for the command line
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
        } else {
            arguments.switches.emplace_back(argv[i]);
        }
    }
    return arguments;
}

} // namespace

int WinMain(ShellRunParts& parts, const std::string& commandLine) {
    uint32_t exitCode = 0;
    bool quiet = false; // ended at the user's word or by an early abort: no exit pages
    try {
        if (StartUpShell(parts, commandLine))
            exitCode = RunMessageLoop(parts);
        else
            quiet = true;
    } catch (ErrorType) {
        // Pending: shut-down shows it last.
    } catch (ESSEarlyAbortError) {
        XApex::lastClearedError = XApex::theirError;
        XApex::theirError = ErrNone;
        quiet = true;
    } catch (...) {
        // In a run as the screen saver anything else ends the program at once.
        if (!g_SSvGlobals || !g_SSvGlobals->launchedAsSaver)
            throw;
        g_ShellRun.quitAtOnce = true;
    }
    if (g_ShellRun.quitAtOnce)
        return static_cast<int>(exitCode);
    const bool failed = XApex::theirError != ErrNone;
    if (!failed && !quiet && g_ShlGlobals && !g_ShlGlobals->screenSaverRunning &&
        !(g_SSvGlobals && g_SSvGlobals->launchedAsSaver))
        PendingShowStartupScreens("exit sequence");
    ShutDownShell(parts);
    // A run that ended on an error says so to whoever started it.
    return failed ? 1 : static_cast<int>(exitCode);
}

int KiboMain(int argc, char** argv, const platform::MainWindowMaker& makeWindow) {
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

    // One copy per user root: a second start brings the first to the front and ends.
    platform::SingleInstance instance(roots.user);
    if (IsACopyOfKiboIIAlreadyRunning(instance))
        return 0;
    ResetShellState();
    ForgetPendingShellSteps();

    // A settings file that can't be written is said once; the run goes on with the values.
    platform::SetSettingsWriteFailureHandler([](const std::string& message) {
        std::fprintf(stderr, "kibo2: %s\n", message.c_str());
        platform::Dialogs().ShowMessageBox(
            {"Kibo II", message, platform::BoxStyle::IconExclamation});
    });
    // A settings file with bad lines keeps its good ones; the user hears what was dropped.
    platform::SetSettingsReadProblemHandler(
        [](const std::string& message) { std::fprintf(stderr, "kibo2: %s\n", message.c_str()); });

    platform::DisplaySession display;
    if (!display.IsOpen())
        XTrace("no display: %s", display.Error().c_str());
    ShellRunParts parts;
    parts.makeWindow = makeWindow;
    parts.instance = &instance;
    const int exitCode = WinMain(parts, JoinArguments(arguments.switches));

    platform::SetSettingsWriteFailureHandler(nullptr);
    platform::SetSettingsReadProblemHandler(nullptr);
    return exitCode;
}

int KiboMain(int argc, char** argv) {
    return KiboMain(argc, argv, platform::MakeSdlMainWindow);
}
