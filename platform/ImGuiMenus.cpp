#include "platform/ImGuiMenus.h"

#include "platform/MenuSwatch.h"
#include "platform/Menus.h"

#include <imgui.h>

#include <set>

namespace platform {
namespace {

MenuHost* s_host = nullptr;
MenuItem* s_popup = nullptr;
bool s_popupAsked = false;
ImVec2 s_popupPoint;
bool s_popupCentred = false;
bool s_takesMouse = false;
bool s_anyOpen = false;
// The submenus open in the last frame: one that opens now is filled before it shows.
std::set<const MenuItem*> s_open;
std::set<const MenuItem*> s_openNow;

constexpr const char* kPopupName = "##popup";

std::string ImGuiLabel(const MenuItem& item, std::string* shortcut) {
    // The item's address keeps equal texts apart.
    return MenuLabel(item.text, shortcut) + "##" +
           std::to_string(reinterpret_cast<uintptr_t>(&item));
}

void DrawItems(std::vector<MenuItem>& items, uint32_t* chosen);

void DrawItem(MenuItem& item, uint32_t* chosen) {
    if (item.separator) {
        ImGui::Separator();
        return;
    }
    if (!item.swatch.empty()) {
        if (DrawSwatchItem(item))
            *chosen = item.id;
        return;
    }
    std::string shortcut;
    const std::string label = ImGuiLabel(item, &shortcut);
    if (item.submenu) {
        if (!ImGui::BeginMenu(label.c_str(), !item.greyed))
            return;
        s_openNow.insert(&item);
        if (!s_open.count(&item) && s_host)
            s_host->MenuOpening(item);
        DrawItems(item.items, chosen);
        ImGui::EndMenu();
        return;
    }
    const char* mark = item.picture == MenuPicture::Dog     ? "Dog "
                       : item.picture == MenuPicture::Cat   ? "Cat "
                       : item.picture == MenuPicture::Mouse ? "Mouse "
                                                            : nullptr;
    if (mark) {
        ImGui::TextDisabled("%s", mark);
        ImGui::SameLine();
    }
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    if (ImGui::MenuItem(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(), item.checked,
                        !item.greyed))
        *chosen = item.id;
    if (item.runAway && ImGui::IsItemHovered()) {
        // The run-away mark, laid over the selected item in red.
        const ImVec2 size = ImGui::GetItemRectSize();
        ImGui::GetWindowDrawList()->AddLine(corner, ImVec2(corner.x + size.x, corner.y + size.y),
                                            IM_COL32(220, 0, 0, 255), 2.0f);
    }
}

void DrawItems(std::vector<MenuItem>& items, uint32_t* chosen) {
    for (MenuItem& item : items)
        DrawItem(item, chosen);
}

} // namespace

void SetMenuHost(MenuHost* host) {
    s_host = host;
    s_popup = nullptr;
    s_popupAsked = false;
    s_open.clear();
    s_anyOpen = false;
    s_takesMouse = false;
}

MenuHost* TheMenuHost() {
    return s_host;
}

void ShowPopupMenu(MenuItem* menu, int x, int y, bool centred) {
    s_popup = menu;
    s_popupCentred = centred;
    s_popupAsked = menu != nullptr;
    s_popupPoint = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

const MenuItem* ShownPopupMenu() {
    return s_popup;
}

bool MenusTakeMouse() {
    return s_takesMouse || s_anyOpen || s_popup;
}

void DrawMenus() {
    if (!s_host)
        return;
    s_openNow.clear();
    uint32_t chosen = 0;
    if (MenuItem* bar = s_host->MenuBar(); bar && ImGui::BeginMainMenuBar()) {
        DrawItems(bar->items, &chosen);
        ImGui::EndMainMenuBar();
    }
    if (s_popupAsked) {
        s_popupAsked = false;
        ImGui::SetNextWindowPos(s_popupPoint, 0, ImVec2(s_popupCentred ? 0.5f : 0.0f, 0.0f));
        ImGui::OpenPopup(kPopupName);
    }
    if (s_popup) {
        if (ImGui::BeginPopup(kPopupName)) {
            s_openNow.insert(s_popup);
            DrawItems(s_popup->items, &chosen);
            ImGui::EndPopup();
        } else {
            s_popup = nullptr; // closed by a choice or a click elsewhere
        }
    }
    const bool anyOpen = !s_openNow.empty();
    s_open.swap(s_openNow);
    s_takesMouse = ImGui::GetIO().WantCaptureMouse;
    if (anyOpen != s_anyOpen) {
        s_anyOpen = anyOpen;
        s_host->MenusOpen(anyOpen);
    }
    if (chosen)
        s_host->MenuChosen(chosen);
}

} // namespace platform
