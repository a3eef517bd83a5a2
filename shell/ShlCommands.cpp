/*
 * Carries out one command number. HandleShlCommand tests the number ranges first, where the number
 * itself says which pet or colour is meant, and then the single commands. The work is done by
 * calls to the sprites, by request flags in g_DlgGlobals or by posted messages; when the sprite a
 * command needs does not exist, nothing happens. Steps still to be built are reported through
 * Pending.
 */
#include "shell/ShlCommands.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XTrace.h"
#include "platform/PathMapper.h"
#include "platform/WindowMessages.h"
#include "playpen/AdoptedPetMaker.h"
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
constexpr int kBreedFileCaption = 5530;
constexpr int kBreedFileLeadIn = 5531;

// A block is 1000 ids wide: Rename covers 22000 to 22999.
bool In(uint32_t command, uint32_t first) {
    return command >= first && command < first + 1000;
}

void Pending(const char* what, uint32_t argument) {
    PendingShellStep((std::string(what) + " " + std::to_string(argument)).c_str());
}

// Leaving the adoption centre is only requested through a flag, while the toy box calls NukeToy
// and switches mode at once. Other modes ignore the command.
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

// A missing or refused breed module: error 45 when the breed came with the program, else 46,
// naming the module and its companion. The stored path is shown as a file of this system
// (the program folder joined with the stored backslash path named no file a user could find).
void ReportMissingBreedModule(const LoadInfo& entry) {
    const char* extension = entry.loadType == LoadCat ? ".cat" : ".dog";
    const std::string files = platform::MapRootPath(entry.modulePath).string() + " or " +
                              entry.kindName + "X" + extension;
    const ErrorType error =
        entry.flags & LoadInfoFlag::Installed ? ErrBreedFileInstalled : ErrBreedFileAdded;
    ReportErrorStr2(false, error, files.c_str(), entry.displayName, kBreedFileCaption,
                    kBreedFileLeadIn);
}

// The pet picked from a name tag's menu comes out of the shelf.
void BringOutPickedPet(int16_t id) {
    // adoptedInfo is read at the same index as adoptedList and may be shorter, so the bound is
    // tested first. A pet that ran away is not loaded.
    for (int i = 0; i < g_ShlGlobals->adoptedList.GetSize(); ++i)
        if (g_ShlGlobals->adoptedList[i].uniqueID == id &&
            static_cast<size_t>(i) < g_ShlGlobals->adoptedInfo.size() &&
            g_ShlGlobals->adoptedInfo[static_cast<size_t>(i)].ranAway != 0) {
            Pending("the run-away dialog for", static_cast<uint32_t>(id));
            return;
        }
    // Cleared first, so that a result read after a failed load belongs to this load and not to an
    // earlier one.
    ClearAdoptedPetResult();
    if (!g_ShelfSprite || g_ShelfSprite->LoadPet(id, false))
        return;
    const AdoptedPetResult failed = LastAdoptedPetResult();
    // Other failures end here without a message.
    if (failed.failure == AdoptedPetFailure::ModuleMissing && failed.entry)
        ReportMissingBreedModule(*failed.entry);
}

} // namespace

void HandleShlCommand(uint32_t command) {
    const CShlGlobals& shell = *g_ShlGlobals;
    if (In(command, RestoreColors)) {
        Pending("restoring the colours of entry", command - RestoreColors);
        return;
    }
    if (In(command, Rename) || In(command, Return) || In(command, Copy)) {
        // The three first ids are multiples of 2000, so the remainder is the list index: 26003
        // gives 3.
        Pending(In(command, Rename)   ? "renaming adopted pet"
                : In(command, Return) ? "returning adopted pet"
                                      : "copying adopted pet",
                command % 2000);
        return;
    }
    // The range ends with the current number of colours: with 8 of them, 100 to 107 are taken and
    // 108 falls through.
    if (command >= kFirstPaintColour &&
        command < kFirstPaintColour + static_cast<uint32_t>(shell.paintColorCount)) {
        paint::GiveChosenColor(static_cast<int>(command - kFirstPaintColour));
        return;
    }
    // In the adoption centre LoadPet gets the whole number; elsewhere it is the pet's unique id,
    // and 3999 still fits in 16 bits. Modes beyond ActiveBackground ignore it.
    if (command >= kFirstPet && command <= kLastPet) {
        if (shell.shellMode == ShellMode::Adoption) {
            if (g_AdoptSprite)
                g_AdoptSprite->LoadPet(command, false);
        } else if (shell.shellMode <= ShellMode::ActiveBackground)
            BringOutPickedPet(static_cast<int16_t>(command));
        return;
    }
    switch (command) {
    case Exit:
        // This asks the window to close, whereas ExitKibo below ends the message loop directly.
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
        // The flag stops further frames while the quit message waits behind those posted earlier.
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
