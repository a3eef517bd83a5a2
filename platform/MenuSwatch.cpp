#include "platform/MenuSwatch.h"

#include "platform/Menus.h"

#include <imgui.h>

#include <string>

namespace platform {
namespace {

ImU32 FromRgb(uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

} // namespace

bool DrawSwatchItem(const MenuItem& item) {
    const std::string id = "##swatch" + std::to_string(item.id);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const bool chosen = ImGui::Selectable(id.c_str(), false, ImGuiSelectableFlags_None,
                                          ImVec2(kSwatchWidth, kSwatchHeight));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 end(corner.x + kSwatchWidth, corner.y + kSwatchHeight);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec4 back = hovered        ? style.Colors[ImGuiCol_HeaderActive]
                        : item.checked ? style.Colors[ImGuiCol_Text]
                                       : style.Colors[ImGuiCol_PopupBg];
    list->AddRectFilled(corner, end, ImGui::ColorConvertFloat4ToU32(back));
    const float left = corner.x + 2;
    const float width = kSwatchWidth - 4;
    const auto shades = static_cast<float>(item.swatch.size());
    for (size_t d = 0; d < item.swatch.size(); ++d) {
        const float from = left + width * static_cast<float>(d) / shades;
        const float to = left + width * static_cast<float>(d + 1) / shades;
        list->AddRectFilled(ImVec2(from, corner.y + 2), ImVec2(to, end.y - 2),
                            FromRgb(item.swatch[d]));
    }
    return chosen && !item.greyed;
}

} // namespace platform
