#include "platform/ImGuiDialogs.h"

#include "platform/ImGuiLook.h"
#include "platform/Trace.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr float kDialogWidth = 440.0f;
constexpr float kMargin = 16.0f;
constexpr float kIconSize = 34.0f;
constexpr float kButtonWidth = 88.0f;

struct IconLook {
    ImU32 colour;
    const char* glyph;
};

IconLook LookOf(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop:
        return {IM_COL32(200, 40, 40, 255), "X"};
    case BoxIcon::Question:
        return {IM_COL32(40, 90, 200, 255), "?"};
    case BoxIcon::Exclamation:
        return {IM_COL32(220, 160, 20, 255), "!"};
    case BoxIcon::Information:
        return {IM_COL32(40, 90, 200, 255), "i"};
    case BoxIcon::None:
        break;
    }
    return {0, nullptr};
}

// One dialog window with its own renderer and ImGui context, alive for one Run.
class DialogWindow {
public:
    explicit DialogWindow(const DialogRequest& request) : itsRequest(request) {}
    ~DialogWindow() {
        if (itsContext) {
            ImGui_ImplSDLRenderer_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(itsContext);
            ImGui::SetCurrentContext(itsPreviousContext);
        }
        if (itsRenderer)
            SDL_DestroyRenderer(itsRenderer);
        if (itsWindow)
            SDL_DestroyWindow(itsWindow);
    }

    bool Open() {
        Uint32 flags = SDL_WINDOW_HIDDEN | (itsRequest.topmost ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
        itsWindow =
            SDL_CreateWindow(itsRequest.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, static_cast<int>(kDialogWidth), 160, flags);
        if (!itsWindow)
            return false;
        itsRenderer = SDL_CreateRenderer(itsWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!itsRenderer)
            itsRenderer = SDL_CreateRenderer(itsWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!itsRenderer)
            return false;
        itsPreviousContext = ImGui::GetCurrentContext();
        itsContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(itsContext);
        UseProgramLook();
        ImGui_ImplSDL2_InitForSDLRenderer(itsWindow);
        ImGui_ImplSDLRenderer_Init(itsRenderer);
        return true;
    }

    DialogAnswer Run() {
        bool shown = false;
        while (!itsAnswered) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                bool closing =
                    event.type == SDL_QUIT ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                     event.window.windowID == SDL_GetWindowID(itsWindow));
                if (closing || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                    Answer(itsRequest.closeCommand);
                } else if (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_RETURN ||
                                                         event.key.keysym.sym == SDLK_KP_ENTER)) {
                    Answer(itsRequest.buttons.empty() ? itsRequest.closeCommand
                                                      : itsRequest.buttons[0].command);
                }
            }
            if (itsAnswered)
                break;
            DrawFrame();
            if (!shown) {
                // The first frame measured the text: fit the window to it, then show it.
                SDL_SetWindowSize(itsWindow, static_cast<int>(kDialogWidth),
                                  static_cast<int>(itsContentHeight));
                SDL_SetWindowPosition(itsWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                SDL_ShowWindow(itsWindow);
                SDL_RaiseWindow(itsWindow);
                shown = true;
            }
            SDL_Delay(10);
        }
        return itsAnswer;
    }

private:
    void Answer(int command) {
        itsAnswer.command = command;
        itsAnswer.checked = itsChecked;
        itsAnswered = true;
    }

    void DrawFrame() {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##dialog", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        IconLook look = LookOf(itsRequest.icon);
        float textLeft = kMargin;
        if (look.glyph) {
            ImDrawList* draw = ImGui::GetWindowDrawList();
            ImVec2 centre(kMargin + kIconSize / 2, kMargin + kIconSize / 2);
            draw->AddCircleFilled(centre, kIconSize / 2, look.colour, 24);
            ImVec2 glyphSize = ImGui::CalcTextSize(look.glyph);
            draw->AddText(ImVec2(centre.x - glyphSize.x / 2, centre.y - glyphSize.y / 2),
                          IM_COL32_WHITE, look.glyph);
            textLeft += kIconSize + kMargin;
        }
        float wrapWidth = kDialogWidth - textLeft - kMargin;
        ImGui::SetCursorPos(ImVec2(textLeft, kMargin));
        ImGui::PushTextWrapPos(textLeft + wrapWidth);
        ImGui::TextUnformatted(itsRequest.text.c_str());
        ImGui::PopTextWrapPos();
        float y = std::max(ImGui::GetCursorPosY(), look.glyph ? kMargin + kIconSize : 0.0f);
        y += kMargin;
        if (!itsRequest.checkBoxLabel.empty()) {
            ImGui::SetCursorPos(ImVec2(kMargin, y));
            ImGui::Checkbox(itsRequest.checkBoxLabel.c_str(), &itsChecked);
            y = ImGui::GetCursorPosY() + kMargin / 2;
        }
        float spacing = ImGui::GetStyle().ItemSpacing.x;
        float rowWidth = itsRequest.buttons.size() * (kButtonWidth + spacing) - spacing;
        ImGui::SetCursorPos(ImVec2((kDialogWidth - rowWidth) / 2, y));
        for (size_t i = 0; i < itsRequest.buttons.size(); ++i) {
            if (i > 0)
                ImGui::SameLine();
            const DialogButton& button = itsRequest.buttons[i];
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Button(button.label.c_str(), ImVec2(kButtonWidth, 0)))
                Answer(button.command);
            ImGui::PopID();
        }
        itsContentHeight = ImGui::GetCursorPosY() + kMargin;
        ImGui::End();
        ImGui::Render();
        SDL_SetRenderDrawColor(itsRenderer, 240, 240, 240, 255);
        SDL_RenderClear(itsRenderer);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        SDL_RenderPresent(itsRenderer);
    }

    const DialogRequest& itsRequest;
    SDL_Window* itsWindow = nullptr;
    SDL_Renderer* itsRenderer = nullptr;
    ImGuiContext* itsContext = nullptr;
    ImGuiContext* itsPreviousContext = nullptr;
    bool itsChecked = false;
    bool itsAnswered = false;
    DialogAnswer itsAnswer;
    float itsContentHeight = 160.0f;
};

class ImGuiDialogService final : public DialogService {
public:
    DialogAnswer Run(const DialogRequest& request) override {
        DialogWindow window(request);
        if (!window.Open()) {
            TraceLine(TraceCategory::General, "dialog window failed: %s", SDL_GetError());
            return itsFallback.Run(request);
        }
        return window.Run();
    }

private:
    ConsoleDialogService itsFallback;
};

} // namespace

std::unique_ptr<DialogService> MakeImGuiDialogService() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        TraceLine(TraceCategory::General, "no display for dialogs: %s", SDL_GetError());
        return nullptr;
    }
    // The dummy and offscreen drivers take windows but never deliver a click: a box
    // there would wait for ever.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen")
        return nullptr;
    return std::make_unique<ImGuiDialogService>();
}

} // namespace platform
