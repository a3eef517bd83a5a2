#pragma once
// The main window's menus: menu 120 (the menu bar), menu 182 (the shelf's popup menu), the
// accelerators of table 166, the states of the items by mode, and the pet submenus filled
// from the adopted pets and the pets and mice on the stage.

#include "platform/Menus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace MenuCommand {
constexpr uint32_t ActivateScreenSaver = 20001;
constexpr uint32_t CreateAdoptionKit = 20002;
constexpr uint32_t Exit = 20003;
constexpr uint32_t GeneralOptions = 20004;
constexpr uint32_t ScreenSaverOptions = 20006;
constexpr uint32_t CleanupPlaypen = 20007;
constexpr uint32_t Help = 20014;
constexpr uint32_t StartupScreens = 20016;
constexpr uint32_t About = 20018;
constexpr uint32_t ClearSupplyShelf = 20021;
constexpr uint32_t GoToPlaypen = 20022;
constexpr uint32_t GoToAdoption = 20023;
constexpr uint32_t GoToToybox = 20024;
constexpr uint32_t AdoptNow = 20025;
constexpr uint32_t ImportDogs = 20026;
constexpr uint32_t ImportCats = 20027;
constexpr uint32_t ExitKibo = 20028;
// The first ids of the pet submenus.
constexpr uint32_t Rename = 22000;
constexpr uint32_t Return = 24000;
constexpr uint32_t Copy = 26000;
constexpr uint32_t RestoreColors = 28000;
} // namespace MenuCommand

// Menu 120 as the resource gives it, with the placeholder item in each pet submenu.
platform::MenuItem MakeMainMenu();
// Menu 182: one submenu holding "Cleanup &Playpen", a separator and "&Exit Kibo".
platform::MenuItem MakeShelfPopupMenu();

// The command that a Control key with a key (its virtual-key number) stands for in table
// 166; none for other keys.
std::optional<uint32_t> AcceleratorCommand(int virtualKey);

// Greys the items of the submenu of menu 120 that opens (File, Options, Kibo, Help) by the
// shell's mode and fills the pet submenus.
void SetMenuStates(platform::MenuItem& menu);
// Sets the states of every submenu of menu 120, as the window does before an accelerator.
void SetAllMenuStates(platform::MenuItem& bar);

// Fills a rename, return or copy submenu: one item per adopted pet, changed in place or
// appended, greyed when the pet is on the stage; items left over from a longer list go.
void BuildAdoptedPetMenu(platform::MenuItem& menu, uint32_t firstId);
// Fills the restore-colours submenu with the pets and then the mice on the stage; the ids
// of what each item stands for are kept in the restore-colours list.
void BuildRestoreColorsMenu(platform::MenuItem& menu, uint32_t firstId);
const std::vector<int16_t>& RestoreColorsList();
