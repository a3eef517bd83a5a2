#include "platform/ImGuiLook.h"

#include <imgui.h>

#include <filesystem>

namespace platform {
namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

} // namespace

void UseProgramLook() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    for (const char* path : kFontPaths)
        if (std::filesystem::exists(path) && io.Fonts->AddFontFromFileTTF(path, 15.0f))
            break;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameRounding = 3.0f;
}

} // namespace platform
