/*
 * Draws the host's menu bar and at most one popup menu each frame, and tells the host what the
 * user did. DrawMenus walks the item tree through DrawItems and DrawItem, which note the open
 * submenus and the id chosen. The host hears of an opening submenu during the walk, and of menus
 * opening or closing and of the choice after it. ShowPopupMenu only records a request, which the
 * next DrawMenus carries out. The state is shared by all these functions without locks, so they
 * belong on one thread.
 */
#include "platform/ImGuiMenus.h"

#include "platform/ImGuiForms.h"
#include "platform/Menus.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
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
// Filled during the walk and swapped into s_open at its end, so DrawItem can compare this frame
// with the last.
std::set<const MenuItem*> s_openNow;

constexpr const char* kPopupName = "##popup";

// ImGui shows nothing after "##" but counts it in the item's id. An item that moved in memory
// would get a new id, so items must stay put while their menu is open.
std::string ImGuiLabel(const MenuItem& item, std::string* shortcut) {
    // The item's address keeps equal texts apart.
    return MenuLabel(item.text, shortcut) + "##" +
           std::to_string(reinterpret_cast<uintptr_t>(&item));
}

ImU32 ImColour(uint32_t colour, int alpha = 255) {
    return IM_COL32((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, alpha);
}

// A program-drawn item's canvas: the menu window's draw list, from the item's corner.
class ItemCanvas final : public MenuCanvas {
public:
    // The default corner serves measuring, where nothing is drawn.
    explicit ItemCanvas(ImVec2 corner = ImVec2(0, 0)) : itsCorner(corner) {}

    int TextWidth(std::string_view text) const override {
        return static_cast<int>(
            std::ceil(ImGui::CalcTextSize(text.data(), text.data() + text.size()).x));
    }
    int TextHeight() const override { return static_cast<int>(std::ceil(ImGui::GetFontSize())); }
    // Font size 15 with a padding of 3 above and below gives 21.
    int RowHeight() const override {
        return static_cast<int>(
            std::ceil(ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2));
    }
    int CheckWidth() const override {
        return static_cast<int>(std::ceil(ImGui::GetFontSize() + 4));
    }

    void Fill(const PresentRect& r, uint32_t colour) override {
        if (!r.Empty())
            Draw()->AddRectFilled(At(r.left, r.top), At(r.right, r.bottom), ImColour(colour));
    }
    void Picture(int x, int y, const MenuImage& image, std::optional<uint32_t> tint) override {
        DrawPictureRuns(Draw(), At(x, y), image, tint);
    }
    void Text(int x, int y, std::string_view text, uint32_t colour) override {
        Draw()->AddText(At(x, y), ImColour(colour), text.data(), text.data() + text.size());
    }
    void Shade(const PresentRect& r) override {
        // Half the pixels black reads, at menu size, as the area at half its brightness.
        if (!r.Empty())
            Draw()->AddRectFilled(At(r.left, r.top), At(r.right, r.bottom), IM_COL32(0, 0, 0, 128));
    }

private:
    static ImDrawList* Draw() { return ImGui::GetWindowDrawList(); }
    ImVec2 At(int x, int y) const {
        return ImVec2(itsCorner.x + static_cast<float>(x), itsCorner.y + static_cast<float>(y));
    }

    ImVec2 itsCorner;
};

// Declared ahead because DrawItem calls it for submenus, and it calls DrawItem.
void DrawItems(std::vector<MenuItem>& items, uint32_t* chosen);

// An item its drawer draws: ImGui only places it and takes its clicks.
void DrawOwnItem(MenuItem& item, const std::string& label, uint32_t* chosen) {
    const MenuItemSize wanted = item.drawer->Measure(item, ItemCanvas());
    // The item fills the menu's width when that is larger: 120 wanted with 180 available gives
    // 180, so the whole row can be clicked.
    const float width =
        std::max(static_cast<float>(wanted.width), ImGui::GetContentRegionAvail().x);
    // A greyed item can be pointed at, but a click on it neither chooses it nor closes the menu.
    const ImGuiSelectableFlags flags = item.greyed ? ImGuiSelectableFlags_DontClosePopups : 0;
    // No spacing around it: the item is exactly as high as its drawer asked.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    const bool clicked = ImGui::Selectable(label.c_str(), false, flags,
                                           ImVec2(width, static_cast<float>(wanted.height)));
    ImGui::PopStyleVar();
    if (clicked && !item.greyed)
        *chosen = item.id;
    // The rectangle and the hover test refer to the last ImGui item, so no other item may come
    // between the Selectable and these calls. Drawing after it also puts the drawer's work on top
    // of ImGui's highlight.
    const ImVec2 corner = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    ItemCanvas canvas(corner);
    item.drawer->Draw(item, canvas, {static_cast<int>(size.x), static_cast<int>(size.y)},
                      ImGui::IsItemHovered());
}

void DrawItem(MenuItem& item, uint32_t* chosen) {
    if (item.separator) {
        ImGui::Separator();
        return;
    }
    // An item with a submenu goes to BeginMenu even when it has a drawer, since DrawOwnItem opens
    // nothing.
    if (item.drawer && !item.submenu) {
        // The drawer shows the text: the label is only the item's identity.
        DrawOwnItem(item, "##" + std::to_string(reinterpret_cast<uintptr_t>(&item)), chosen);
        return;
    }
    std::string shortcut;
    const std::string label = ImGuiLabel(item, &shortcut);
    if (item.submenu) {
        // EndMenu may be called only when BeginMenu answered true.
        if (!ImGui::BeginMenu(label.c_str(), !item.greyed))
            return;
        s_openNow.insert(&item);
        // Called before the walk enters item.items, so the host can refill that list here. It must
        // leave alone the list that holds item itself, which the calling DrawItems is still going
        // through.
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
    // Read before MenuItem, which moves the cursor on to the next row.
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

// Forgets the popup and the open submenus, whose pointers belong to the former host's menus. That
// host gets no closing MenusOpen call.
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

// The menu is kept by pointer, so it must live until the popup closes or another call replaces it.
// Null takes down a popup that is up and cancels one still waiting.
void ShowPopupMenu(MenuItem* menu, int x, int y, bool centred) {
    s_popup = menu;
    s_popupCentred = centred;
    s_popupAsked = menu != nullptr;
    s_popupPoint = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

const MenuItem* ShownPopupMenu() {
    return s_popup;
}

// A popup counts from the moment it is asked for, before its first frame; s_takesMouse is what
// ImGui wanted when the last frame was drawn.
bool MenusTakeMouse() {
    return s_takesMouse || s_anyOpen || s_popup;
}

void DrawMenus() {
    if (!s_host)
        return;
    s_openNow.clear();
    // Zero means no choice, so an item whose id is 0 is never reported.
    uint32_t chosen = 0;
    if (MenuItem* bar = s_host->MenuBar(); bar && ImGui::BeginMainMenuBar()) {
        DrawItems(bar->items, &chosen);
        ImGui::EndMainMenuBar();
    }
    if (s_popupAsked) {
        s_popupAsked = false;
        // The position applies to the next window begun, so it is set only after the bar is
        // finished. Centred, a popup 200 wide asked for at x 400 spans 300 to 500.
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
    // Must be read before the swap, which leaves last frame's set in s_openNow.
    const bool anyOpen = !s_openNow.empty();
    s_open.swap(s_openNow);
    s_takesMouse = ImGui::GetIO().WantCaptureMouse;
    // Told only on a change: opening a first menu reports true, and a submenu opened inside it
    // reports nothing more.
    if (anyOpen != s_anyOpen) {
        s_anyOpen = anyOpen;
        s_host->MenusOpen(anyOpen);
    }
    // Comes last, when this frame's state is stored, so a popup the host asks for from here is
    // kept for the next frame.
    if (chosen)
        s_host->MenuChosen(chosen);
}

} // namespace platform
