#pragma once
// The shell's side of the main window's menus: it holds menu 120 and menu 182, sets the
// items' states as a menu opens, keeps the popup-menu flag while any menu is open, and
// turns a choice into the window's WM_COMMAND.

#include "platform/Menus.h"
#include "shell/ShellMenus.h"

class ShellMenus final : public platform::MenuHost {
public:
    ShellMenus();
    platform::MenuItem* MenuBar() override;
    void MenuOpening(platform::MenuItem& menu) override;
    void MenusOpen(bool open) override;
    void MenuChosen(uint32_t command) override;

    // An accelerator's command is carried out only when its menu item is enabled.
    bool CommandEnabled(uint32_t command);
    platform::MenuItem& Bar() { return itsBar; }
    // Shows submenu 0 of menu 182 centred below the stored popup point (action 2).
    void ShowShelfPopup();
    // Shows the requester's popup menu at the stored popup point (action 21).
    void ShowRequestedPopup();

private:
    platform::MenuItem itsBar;
    platform::MenuItem itsShelfPopup;
};

ShellMenus& TheShellMenus();
