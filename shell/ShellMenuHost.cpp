/*
 * Connects the window's menu callbacks to the item states and the message queue. A choice is
 * posted rather than carried out in place, so it is handled when the message loop reaches it. The
 * popup flag, point and menu live in g_ShlGlobals, shared with whatever asks for a popup.
 */
#include "shell/ShellMenuHost.h"

#include "engine/CShlGlobals.h"
#include "engine/XMessages.h"
#include "engine/XStage.h"
#include "platform/MainWindow.h"
#include "shell/ShellState.h"
#include "shell/ShlMenuItems.h"

using platform::MenuItem;

ShellMenus::ShellMenus() : itsBar(MakeMainMenu()), itsShelfPopup(MakeShelfPopupMenu()) {}

MenuItem* ShellMenus::MenuBar() {
    return &itsBar;
}

void ShellMenus::MenuOpening(MenuItem& menu) {
    SetMenuStates(menu);
}

// Both opening and closing release the mouse and clear the button flags, so a press begun before
// does not still count as held.
void ShellMenus::MenusOpen(bool open) {
    CShlGlobals& shell = *g_ShlGlobals;
    shell.popupMenuUp = open;
    if (shell.currentWindow)
        shell.currentWindow->CaptureMouse(false);
    g_LButtonPressed = false;
    g_RButtonPressed = false;
    if (!open && XStage::theirStage)
        XStage::theirStage->InvalidateAllSprites();
}

void ShellMenus::MenuChosen(uint32_t command) {
    PostShellMessage({platform::WM_COMMAND, command, 0});
}

bool ShellMenus::CommandEnabled(uint32_t command) {
    // States are otherwise set only as a menu opens and could date from another mode, so they are
    // refreshed before the test.
    SetAllMenuStates(itsBar);
    const MenuItem* item = itsBar.Find(command);
    return item && !item->greyed;
}

void ShellMenus::ShowShelfPopup() {
    const CShlGlobals& shell = *g_ShlGlobals;
    g_ShlGlobals->popupMenuUp = true;
    // Item 0 is the real menu inside its holder. The stored point is relative to the stage, hence
    // the added origin.
    platform::ShowPopupMenu(&itsShelfPopup.items[0], shell.popupPoint.x + shell.stageOrigin.x,
                            shell.popupPoint.y + shell.stageOrigin.y, true);
}

void ShellMenus::ShowRequestedPopup() {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.shellMode == ShellMode::ActiveBackground) {
        g_LButtonPressed = false;
        if (shell.currentWindow)
            shell.currentWindow->CaptureMouse(false);
    }
    if (shell.popupMenu) {
        // A sprite's menu of pets (the shelf's name tags) shows them as the program's own
        // pet items, with their species pictures, like the menu bar's.
        for (MenuItem& item : shell.popupMenu->items)
            if (!item.drawer && item.picture != platform::MenuPicture::None)
                item.drawer = &PetItemDrawer();
        platform::ShowPopupMenu(shell.popupMenu, shell.popupPoint.x + shell.stageOrigin.x,
                                shell.popupPoint.y + shell.stageOrigin.y);
    }
    // The point is used up even when no menu was shown.
    shell.popupPoint = XTPoint<int>();
}

ShellMenus& TheShellMenus() {
    static ShellMenus menus;
    return menus;
}
