#include "shell/ShlCommands.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XTrace.h"
#include "platform/WindowMessages.h"
#include "playpen/PaintStroke.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"
#include "shell/ShellMenus.h"
#include "shell/ShellState.h"

#include <string>

namespace {

using namespace MenuCommand;

constexpr uint32_t kFirstPaintColour = 100;
constexpr uint32_t kFirstPet = 3000;
constexpr uint32_t kLastPet = 3999;

bool In(uint32_t command, uint32_t first) {
    return command >= first && command < first + 1000;
}

void Pending(const char* what, uint32_t argument) {
    PendingShellStep((std::string(what) + " " + std::to_string(argument)).c_str());
}

void GoToPlaypenCommand() {
    const int mode = g_ShlGlobals->shellMode;
    if (mode == ShellMode::Adoption) {
        g_DlgGlobals->leaveAdoptionRequest = true; // the adoption centre leaves when it may
    } else if (mode == ShellMode::ToyBox) {
        if (g_ToyBoxSprite)
            g_ToyBoxSprite->NukeToy();
        if (g_LimboSprite)
            g_LimboSprite->ToShlModePen();
    }
}

} // namespace

void HandleShlCommand(uint32_t command) {
    const CShlGlobals& shell = *g_ShlGlobals;
    if (In(command, RestoreColors)) {
        Pending("restoring the colours of entry", command - RestoreColors);
        return;
    }
    if (In(command, Rename) || In(command, Return) || In(command, Copy)) {
        Pending(In(command, Rename)   ? "renaming adopted pet"
                : In(command, Return) ? "returning adopted pet"
                                      : "copying adopted pet",
                command % 2000);
        return;
    }
    if (command >= kFirstPaintColour &&
        command < kFirstPaintColour + static_cast<uint32_t>(shell.paintColorCount)) {
        paint::GiveChosenColor(static_cast<int>(command - kFirstPaintColour));
        return;
    }
    if (command >= kFirstPet && command <= kLastPet) {
        if (shell.shellMode <= ShellMode::ActiveBackground) {
            if (g_ShelfSprite)
                g_ShelfSprite->LoadPet(static_cast<int16_t>(command), false);
        } else if (shell.shellMode == ShellMode::Adoption) {
            Pending("AdoptSprite::LoadPet", command);
        }
        return;
    }
    switch (command) {
    case Exit:
        PostShellMessage({platform::WM_CLOSE, 0, 0});
        break;
    case CleanupPlaypen:
        if (g_ShelfSprite)
            g_ShelfSprite->CleanUpPlaypen();
        break;
    case ClearSupplyShelf:
        if (g_ShelfSprite)
            g_ShelfSprite->DestroyAllToys();
        break;
    case GoToPlaypen:
        GoToPlaypenCommand();
        break;
    case GoToAdoption:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModeAdp();
        break;
    case GoToToybox:
        if (g_LimboSprite)
            g_LimboSprite->ToShlModeToy();
        break;
    case AdoptNow:
        g_DlgGlobals->adoptNowRequest = true;
        break;
    case ExitKibo:
        g_WantToQuit = true;
        PostQuitMessage(0);
        break;
    case ActivateScreenSaver:
    case CreateAdoptionKit:
    case GeneralOptions:
    case ScreenSaverOptions:
    case Help:
    case StartupScreens:
    case About:
    case ImportDogs:
    case ImportCats:
        Pending("menu command", command);
        break;
    default:
        XTrace("command %u not handled", command);
        break;
    }
}
