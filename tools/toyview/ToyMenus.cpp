#include "tools/toyview/ToyMenus.h"

#include "engine/CShlGlobals.h"
#include "platform/ImGuiMenus.h"
#include "platform/SdlPresenter.h"
#include "playpen/PaintStroke.h"
#include "playpen/Sprite_PCan.h"

#include <string>
#include <utility>

ToyMenus::ToyMenus(platform::SdlPresenter& presenter, Report report)
    : itsPresenter(presenter), itsReport(std::move(report)) {
    platform::SetMenuHost(this);
}

ToyMenus::~ToyMenus() {
    platform::SetMenuHost(nullptr);
}

void ToyMenus::CarryOutPending(const platform::PictureLayout& layout) {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.pendingShellAction != ShellAction::RequestedPopupMenu)
        return;
    shell.pendingShellAction = ShellAction::None;
    if (!shell.popupMenu)
        return;
    shell.popupMenuUp = true;
    platform::ShowPopupMenu(shell.popupMenu, layout.left + shell.popupPoint.x * layout.scale,
                            layout.top + shell.popupPoint.y * layout.scale);
    shell.popupPoint = XTPoint<int>();
}

bool ToyMenus::TakeMouse() const {
    return platform::MenusTakeMouse();
}

void ToyMenus::MenusOpen(bool open) {
    g_ShlGlobals->popupMenuUp = open;
}

void ToyMenus::MenuChosen(uint32_t command) {
    const int colour = static_cast<int>(command) - Sprite_PCan::kFirstColorCommand;
    const XSprite* target = g_ShlGlobals->popupTarget.Get();
    const std::string name = target ? target->GetSName() : "";
    if (paint::GiveChosenColor(colour) && itsReport)
        itsReport(name.c_str(), colour);
}

void ToyMenus::Present(const platform::PresentPicture& picture,
                       std::span<const platform::PresentRect> changed) {
    // The overlay only while a menu is up or still has the pointer: the picture alone goes
    // the plain way. The menus learn that the pointer is theirs no more only in a frame they
    // draw, so a menu closed by a click is drawn on until it lets the pointer go.
    if ((platform::ShownPopupMenu() || g_ShlGlobals->popupMenuUp || platform::MenusTakeMouse()) &&
        itsPresenter.BeginOverlay())
        platform::DrawMenus();
    itsPresenter.Present(picture, changed);
}
