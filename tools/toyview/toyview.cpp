// toyview: toys of plug-in modules on the real stage, to grab, drag and throw with the hand
// cursor in a window; or a scripted session drawn headless into a sheet.
//
//   toyview (--module PATH ... | --all) [--pet dog|cat] [--size W H] [--seconds N]
//           [--groups] [--root FOLDER] [--script FILE --sheet OUT.bmp]
//
// --groups prints each toy's frame group as it changes ("f12 Bouncer Ball UsedE"), and when
// a toy starts moving and where it comes to rest ("f40 Knuckle Bone rests at 300 212"). In the
// window, E makes the bowl under the pointer take a bite ("f40 Kibble Dish bitten: size 97
// stage 0"), so that its stages can be seen. A right click on a paint pot opens its colour
// swatches as the program's popup menu; --groups prints the colour chosen ("Tinted Paint Pot
// colour 3").

#include "engine/CShlGlobals.h"
#include "engine/XCursor.h"
#include "engine/XDrawPort.h"
#include "engine/XMessages.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/SdlPresenter.h"
#include "tools/toyview/ToyMenus.h"
#include "tools/toyview/ToyPlaypen.h"
#include "tools/toyview/ToyScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: toyview (--module PATH ... | --all) [--pet dog|cat] [--size W H]\n"
                         "               [--seconds N] [--groups] [--root FOLDER]\n"
                         "               [--script FILE --sheet OUT.bmp]\n");
    return 2;
}

int RunWindow(ToyPlaypenOptions options, int seconds) {
    std::string error;
    auto presenter =
        platform::SdlPresenter::Create("Kibo II toys", options.width, options.height, &error);
    if (!presenter) {
        std::fprintf(stderr, "toyview: no window: %s\n", error.c_str());
        return 1;
    }
    // A toy's popup menu (the paint pot's colours) is drawn over the picture.
    ToyMenus menus(*presenter, [&](const char* toy, int colour) {
        if (options.groups) {
            std::printf("%s colour %d\n", toy, colour);
            std::fflush(stdout);
        }
    });
    platform::SetPresenter(&menus);
    platform::SdlCursorService cursors(presenter->Window());
    platform::SetCursorService(&cursors);
    int result = 0;
    {
        ToyPlaypen playpen(options);
        g_ShlGlobals->windowActive = true;
        XCursor hand;
        hand.InitCursor();
        hand.JumpCutToCursor(0, false);
        if (!playpen.SetUp()) {
            result = 1;
        } else {
            using Clock = std::chrono::steady_clock;
            const auto end = Clock::now() + std::chrono::seconds(seconds);
            auto next = Clock::now();
            bool biteHeld = false;
            while (seconds <= 0 || Clock::now() < end) {
                if (!presenter->WaitEvents(next))
                    break;
                // The frame driver's 30 ms tick.
                next = std::max(next + std::chrono::milliseconds(PetWorld::kFrameMilliseconds),
                                Clock::now());
                // The pointer over the stage as the window lays the picture out.
                const platform::PointerState pointer = platform::WindowPointer();
                const platform::PictureLayout layout = presenter->Layout();
                MouseFrame mouse;
                mouse.position =
                    XTPoint<int>(layout.PictureX(pointer.x), layout.PictureY(pointer.y));
                // While a menu has the pointer the playpen sees no buttons.
                mouse.left = pointer.left && !menus.TakeMouse();
                mouse.right = pointer.right && !menus.TakeMouse();
                // E bites the bowl under the pointer, once a press.
                const bool bite = platform::TheKeyboard().IsKeyDown('E');
                if (bite && !biteHeld)
                    playpen.BiteBowlAt(mouse.position);
                biteHeld = bite;
                XDrawPort::OpenScreenDrawPort();
                playpen.Frame(mouse);
                XDrawPort::CloseScreenDrawPort();
                menus.CarryOutPending(layout);
            }
        }
    }
    platform::SetCursorService(nullptr);
    platform::SetPresenter(nullptr);
    return result;
}

int RunScript(const ToyPlaypenOptions& options, const std::string& scriptFile,
              const std::string& sheet) {
    std::ifstream in(scriptFile);
    if (!in) {
        std::fprintf(stderr, "toyview: can't read %s\n", scriptFile.c_str());
        return 1;
    }
    std::string error;
    const auto steps = ReadToyScript(in, &error);
    if (!steps) {
        std::fprintf(stderr, "toyview: %s: %s\n", scriptFile.c_str(), error.c_str());
        return 1;
    }
    ToyPlaypen playpen(options);
    if (!playpen.SetUp())
        return 1;
    return RunToyScript(*steps, playpen, sheet) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    ToyPlaypenOptions options;
    std::optional<std::string> script;
    std::optional<std::string> sheet;
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--module" && hasValue) {
            options.modules.emplace_back(argv[++i]);
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--groups") {
            options.groups = true;
        } else if (arg == "--pet" && hasValue) {
            const std::string species = argv[++i];
            if (species != "dog" && species != "cat")
                return Usage();
            options.pet = species == "dog" ? kTypeDog : kTypeCat;
        } else if (arg == "--size" && i + 2 < argc) {
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
            if (options.width < 320 || options.height < 240)
                return Usage();
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::atoi(argv[++i]);
        } else if (arg == "--root" && hasValue) {
            options.programRoot = argv[++i];
        } else if (arg == "--script" && hasValue) {
            script = argv[++i];
        } else if (arg == "--sheet" && hasValue) {
            sheet = argv[++i];
        } else {
            return Usage();
        }
    }
    if ((options.modules.empty() && !options.all) || script.has_value() != sheet.has_value())
        return Usage();
    try {
        return script ? RunScript(options, *script, *sheet) : RunWindow(options, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "toyview: %s\n", e.what());
        return 1;
    } catch (ErrorType error) {
        std::fprintf(stderr, "toyview: %s\n", CurrentErrorMessage().c_str());
        return 1;
    }
}
