#include "shell/WinMain32.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMath.h"
#include "engine/XMessages.h"
#include "engine/XPath.h"
#include "platform/Roots.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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

// The settings objects live from start-up to shut-down.
struct Globals {
    std::unique_ptr<CShlGlobals> shell = std::make_unique<CShlGlobals>();
    std::unique_ptr<CSSvGlobals> screenSaver = std::make_unique<CSSvGlobals>();
    std::unique_ptr<CDlgGlobals> dialogs = std::make_unique<CDlgGlobals>();

    Globals() {
        g_ShlGlobals = shell.get();
        g_SSvGlobals = screenSaver.get();
        g_DlgGlobals = dialogs.get();
    }
    ~Globals() {
        g_ShlGlobals = nullptr;
        g_SSvGlobals = nullptr;
        g_DlgGlobals = nullptr;
    }
};

void StartUp() {
    InitMath();
    // The installation's common resource library is required.
    if (FILE* library = OpenRootFile("\\Resource\\Kibo II Rez.pack", "rb", true))
        std::fclose(library);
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

    Globals globals;
    try {
        StartUp();
    } catch (ErrorType) {
        // Shown below, once the windows are gone.
    }
    if (XApex::theirError != ErrNone) {
        ShowFatalError();
        return 1;
    }
    return 0;
}
