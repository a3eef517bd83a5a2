#pragma once
// The popup menus a toy asks for (the paint pot's colour swatches, pending shell action 21),
// carried out in toyview's window as the shell does: the same Dear ImGui popup drawn over
// the picture, the chosen colour handed to the pot that asked.

#include "platform/Menus.h"
#include "platform/PictureLayout.h"
#include "platform/Presenter.h"

#include <cstdint>
#include <functional>

namespace platform {
class SdlPresenter;
}

class ToyMenus final : public platform::MenuHost, public platform::Presenter {
public:
    // report is told of each colour handed over and to whom (for --groups).
    using Report = std::function<void(const char* toy, int colour)>;
    ToyMenus(platform::SdlPresenter& presenter, Report report);
    ~ToyMenus() override;

    // After a frame: shows the menu a toy asked for, at its point in the window.
    void CarryOutPending(const platform::PictureLayout& layout);
    // The menus have the pointer: the playpen sees no buttons.
    bool TakeMouse() const;

    // ---- the menu host ----
    platform::MenuItem* MenuBar() override { return nullptr; }
    void MenuOpening(platform::MenuItem&) override {}
    void MenusOpen(bool open) override;
    void MenuChosen(uint32_t command) override;

    // ---- the picture with the menus drawn over it ----
    void Present(const platform::PresentPicture& picture,
                 std::span<const platform::PresentRect> changed) override;

private:
    platform::SdlPresenter& itsPresenter;
    Report itsReport;
};
