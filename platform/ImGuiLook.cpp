#include "platform/ImGuiLook.h"

#include "platform/Text.h"

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr const char* kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/local/share/fonts/",
};

constexpr float kDialogFontSize = 15.0f;

struct FaceFile {
    const char* file;
    float size;
};

// In FormFont's order.
constexpr FaceFile kFaces[] = {
    {"DejaVuSans.ttf", kDialogFontSize},
    {"DejaVuSans-Bold.ttf", kDialogFontSize},
    {"DejaVuSans-Bold.ttf", 33.0f},
    {"DejaVuSans-Bold.ttf", 40.0f},
};
constexpr int kFaceCount = static_cast<int>(std::size(kFaces));

// Loads every face into atlas, in FormFont's order; a face whose file is missing becomes
// ImGui's own, so the indices hold.
void LoadFaces(ImFontAtlas& atlas) {
    // Windows-1252 reaches beyond Latin-1 for a few letters and marks.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0152, 0x0192, 0x02C6, 0x02DC, 0x2013,
                                      0x2044, 0x20AC, 0x20AC, 0x2122, 0x2122, 0};
    for (const FaceFile& face : kFaces) {
        ImFont* loaded = nullptr;
        for (const char* folder : kFontFolders) {
            const std::string path = std::string(folder) + face.file;
            if (std::filesystem::exists(path) &&
                (loaded = atlas.AddFontFromFileTTF(path.c_str(), face.size, nullptr, kRanges)))
                break;
        }
        if (!loaded) {
            ImFontConfig config;
            config.SizePixels = face.size;
            atlas.AddFontDefault(&config);
        }
    }
}

} // namespace

void UseProgramLook() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    LoadFaces(*io.Fonts);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameRounding = 3.0f;
}

ImFont* ProgramFont(FormFont font) {
    const ImGuiIO& io = ImGui::GetIO();
    const int index = static_cast<int>(font);
    if (io.Fonts->Fonts.Size != kFaceCount || index < 0 || index >= kFaceCount)
        return ImGui::GetFont();
    return io.Fonts->Fonts[index];
}

namespace {

// The faces as the forms draw them, in an atlas of their own: measuring needs no window and
// no ImGui context.
ImFont* MeasuringFace(FormFont font) {
    static const std::unique_ptr<ImFontAtlas> atlas = [] {
        auto made = std::make_unique<ImFontAtlas>();
        LoadFaces(*made);
        made->Build();
        return made;
    }();
    const int index = static_cast<int>(font);
    return index >= 0 && index < atlas->Fonts.Size ? atlas->Fonts[index] : nullptr;
}

} // namespace

int FormLineHeight(FormFont font) {
    const ImFont* face = MeasuringFace(font);
    return face ? static_cast<int>(std::ceil(face->FontSize)) : 0;
}

int FormTextWidth(FormFont font, std::string_view text) {
    ImFont* face = MeasuringFace(font);
    if (!face)
        return 0;
    const std::string utf8 = AnsiToUtf8(text);
    const ImVec2 size =
        face->CalcTextSizeA(face->FontSize, 1e9f, 0.0f, utf8.data(), utf8.data() + utf8.size());
    return static_cast<int>(std::ceil(size.x));
}

} // namespace platform
