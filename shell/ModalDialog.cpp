#include "shell/ModalDialog.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XStage.h"

bool RunModalDialog(const std::function<void()>& dialog) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.modalDialogUp)
        return false;
    shell.modalDialogUp = true;
    g_LButtonPressed = false;
    g_RButtonPressed = false;
    ++g_DlgGlobals->frameSkipCount;
    struct Closing {
        CShlGlobals& shell;
        // Also when the dialog throws: the flag must never stay set.
        ~Closing() {
            shell.modalDialogUp = false;
            shell.paletteOwned = true;
            if (XStage::theirStage)
                XStage::theirStage->InvalidateAllSprites();
        }
    } closing{shell};
    dialog();
    return true;
}
