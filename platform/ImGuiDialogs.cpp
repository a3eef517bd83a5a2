/*
 * Shows dialogs and forms with Dear ImGui in two ways. ImGuiDialogService opens a separate SDL
 * window for each dialog and runs its own event loop in DialogWindow until there is an answer.
 * MainWindowDialogService instead puts the dialog on the s_windowDialogs stack and runs the
 * installed loop, while DrawMainWindowDialog, which has to be called inside the main window's
 * ImGui frames, draws the newest entry and stores the answer that ends the loop. Both ways share
 * DrawDialogBody for message boxes and FormState for forms.
 */
#include "platform/ImGuiDialogs.h"

#include "platform/ImGuiEvents.h"
#include "platform/ImGuiForms.h"
#include "platform/ImGuiLook.h"
#include "platform/Trace.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // A null glyph tells DrawDialogBody to draw no icon and leave no room for one.
    return {0, nullptr};
}

struct BodyResult {
    std::optional<int> command; // the button pressed, if any
    float height = 0;           // the body's height, from the window's top edge
};

// The dialog's icon, text, check box and buttons, laid out in the current ImGui window from
// top (window coordinates) down, kDialogWidth wide.
BodyResult DrawDialogBody(const DialogRequest& request, bool* checked, float top) {
    BodyResult result;
    IconLook look = LookOf(request.icon);
    float textLeft = kMargin;
    if (look.glyph) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        // The draw list works in screen coordinates, while SetCursorPos below takes window
        // coordinates, so the window's corner is added here only.
        const ImVec2 corner = ImGui::GetWindowPos();
        ImVec2 centre(corner.x + kMargin + kIconSize / 2, corner.y + top + kMargin + kIconSize / 2);
        draw->AddCircleFilled(centre, kIconSize / 2, look.colour, 24);
        ImVec2 glyphSize = ImGui::CalcTextSize(look.glyph);
        draw->AddText(ImVec2(centre.x - glyphSize.x / 2, centre.y - glyphSize.y / 2),
                      IM_COL32_WHITE, look.glyph);
        textLeft += kIconSize + kMargin;
    }
    // With an icon the text starts at 16 + 34 + 16 = 66 and has 358 pixels; without one it starts
    // at 16 and has 408.
    float wrapWidth = kDialogWidth - textLeft - kMargin;
    ImGui::SetCursorPos(ImVec2(textLeft, top + kMargin));
    // ImGui takes the position of the right edge here, not a width: 424 in both cases.
    ImGui::PushTextWrapPos(textLeft + wrapWidth);
    ImGui::TextUnformatted(request.text.c_str());
    ImGui::PopTextWrapPos();
    // The next row starts below whichever reaches lower, the text or the icon; a one-line text
    // would otherwise let the buttons run into the icon.
    float y = std::max(ImGui::GetCursorPosY(), look.glyph ? top + kMargin + kIconSize : 0.0f);
    y += kMargin;
    if (!request.checkBoxLabel.empty()) {
        ImGui::SetCursorPos(ImVec2(kMargin, y));
        ImGui::Checkbox(request.checkBoxLabel.c_str(), checked);
        y = ImGui::GetCursorPosY() + kMargin / 2;
    }
    float spacing = ImGui::GetStyle().ItemSpacing.x;
    // There is one gap fewer than there are buttons. With two buttons and a spacing of 8 the row
    // is 2 * 96 - 8 = 184 wide and starts at (440 - 184) / 2 = 128.
    float rowWidth = request.buttons.size() * (kButtonWidth + spacing) - spacing;
    ImGui::SetCursorPos(ImVec2((kDialogWidth - rowWidth) / 2, y));
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        const DialogButton& button = request.buttons[i];
        // ImGui tells buttons apart by their label, so the index is added to keep two with the
        // same label separate.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(button.label.c_str(), ImVec2(kButtonWidth, 0)))
            result.command = button.command;
        ImGui::PopID();
    }
    // Known only once everything is laid out, so callers can fit their window to it no sooner than
    // after the first frame.
    result.height = ImGui::GetCursorPosY() + kMargin;
    return result;
}

// The answer Escape (the close command) or Enter (the first button) gives, if pressed.
std::optional<int> KeyAnswer(const DialogRequest& request) {
    // The false turns key repeat off: a key that is held down counts once, when it goes down.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return request.closeCommand;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))
        return request.buttons.empty() ? request.closeCommand : request.buttons[0].command;
    return std::nullopt;
}

// What a dialog window shows: its caption, its width and a body that draws itself from a
// top edge down and reports a button pressed and the height it took.
struct WindowContent {
    std::string caption;
    bool topmost = false;
    float width = kDialogWidth;
    int closeCommand = 0;
    int enterCommand = 0;
    // Called once a frame. The callbacks given here hold references to the request and its state,
    // which must outlive the window.
    std::function<BodyResult(float top)> draw;
};

// One dialog window with its own renderer and ImGui context, alive for one Run.
class DialogWindow {
public:
    explicit DialogWindow(WindowContent content) : itsContent(std::move(content)) {}
    // Open may have stopped at any step, so each part is released only if it was made. The
    // backends shut down first, while this window's context is still current, because they work on
    // the current one; the renderer goes before its window.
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
        // The window stays hidden because its height isn't known yet; Run fits it after the first
        // frame and then shows it.
        Uint32 flags = SDL_WINDOW_HIDDEN | (itsContent.topmost ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
        itsWindow = SDL_CreateWindow(itsContent.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, static_cast<int>(itsContent.width),
                                     160, flags);
        if (!itsWindow)
            return false;
        itsRenderer = SDL_CreateRenderer(itsWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        // A machine without a usable accelerated renderer still gets its dialog, drawn in
        // software.
        if (!itsRenderer)
            itsRenderer = SDL_CreateRenderer(itsWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!itsRenderer)
            return false;
        // Kept so that the destructor can make it current again; a dialog may open while other
        // code has an ImGui context in use. It may be null.
        itsPreviousContext = ImGui::GetCurrentContext();
        itsContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(itsContext);
        UseProgramLook();
        ImGui_ImplSDL2_InitForSDLRenderer(itsWindow);
        ImGui_ImplSDLRenderer_Init(itsRenderer);
        return true;
    }

    // The command of the button pressed, or of the window closed.
    int Run() {
        bool shown = false;
        while (!itsAnswer) {
            SDL_Event polled;
            while (SDL_PollEvent(&polled))
                itsPending.push_back(polled);
            // ImGui is fed from the front of the list and may take only part of it in one frame.
            // The events it took are handled and erased below, and the rest wait for the next
            // frame in their order.
            const size_t taken = FeedImGuiFrame(itsPending);
            for (size_t i = 0; i < taken; ++i) {
                const SDL_Event& event = itsPending[i];
                // A close event names its window, and one for another window must not answer this
                // dialog; SDL_QUIT closes it whichever window it came from.
                bool closing =
                    event.type == SDL_QUIT ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                     event.window.windowID == SDL_GetWindowID(itsWindow));
                // The loop doesn't stop at the first answer: if one frame's events hold both
                // Escape and Enter, the later one counts.
                if (closing || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                    itsAnswer = itsContent.closeCommand;
                } else if (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_RETURN ||
                                                         event.key.keysym.sym == SDLK_KP_ENTER)) {
                    itsAnswer = itsContent.enterCommand;
                }
            }
            itsPending.erase(itsPending.begin(),
                             itsPending.begin() + static_cast<ptrdiff_t>(taken));
            // An answer from the keyboard or a close needs no further frame. One from a button is
            // set in DrawFrame and ends the loop at its next test.
            if (itsAnswer)
                break;
            DrawFrame();
            if (!shown) {
                // The first frame measured the text: fit the window to it, then show it.
                SDL_SetWindowSize(itsWindow, static_cast<int>(itsContent.width),
                                  static_cast<int>(itsContentHeight));
                SDL_SetWindowPosition(itsWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                SDL_ShowWindow(itsWindow);
                SDL_RaiseWindow(itsWindow);
                shown = true;
            }
            // Keeps the loop from taking a whole processor when presenting doesn't wait for the
            // screen, as with the software renderer.
            SDL_Delay(10);
        }
        return *itsAnswer;
    }

private:
    void DrawFrame() {
        // The backends go before ImGui::NewFrame because they supply the display size and input
        // that it reads.
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        // The ImGui window fills the SDL window and has no frame of its own, so the system's title
        // bar is the only one.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##dialog", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        const BodyResult body = itsContent.draw(0.0f);
        // Set only for a real press, so that a frame without one leaves the answer open.
        if (body.command)
            itsAnswer = body.command;
        itsContentHeight = body.height;
        ImGui::End();
        ImGui::Render();
        SDL_SetRenderDrawColor(itsRenderer, 240, 240, 240, 255);
        SDL_RenderClear(itsRenderer);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        SDL_RenderPresent(itsRenderer);
    }

    WindowContent itsContent;
    SDL_Window* itsWindow = nullptr;
    SDL_Renderer* itsRenderer = nullptr;
    ImGuiContext* itsContext = nullptr;
    ImGuiContext* itsPreviousContext = nullptr;
    std::optional<int> itsAnswer;
    float itsContentHeight = 160.0f;
    std::vector<SDL_Event> itsPending; // polled, for the coming frames
};

class ImGuiDialogService final : public DialogService {
public:
    DialogAnswer Run(const DialogRequest& request) override {
        bool checked = false;
        // Enter answers with the first button, or with the close command when there are no
        // buttons. The callback writes the check box straight into checked, which is read after
        // Run has returned.
        DialogWindow window(WindowContent{
            request.caption, request.topmost, kDialogWidth, request.closeCommand,
            request.buttons.empty() ? request.closeCommand : request.buttons[0].command,
            [&](float top) { return DrawDialogBody(request, &checked, top); }});
        if (!window.Open()) {
            TraceLine(TraceCategory::General, "dialog window failed: %s", SDL_GetError());
            return itsFallback.Run(request);
        }
        const int command = window.Run();
        return {command, checked};
    }

    FormAnswer RunForm(const FormRequest& request) override {
        // Declared before the window so that it is destroyed after it: the window's callback
        // refers to this state.
        FormState state(request);
        DialogWindow window(
            WindowContent{request.caption, false, static_cast<float>(request.width),
                          request.closeCommand, request.defaultCommand, [&](float top) {
                              // A form has a fixed size, so its height comes from the request and
                              // isn't measured.
                              return BodyResult{state.Draw(top), top + request.height};
                          }});
        if (!window.Open()) {
            TraceLine(TraceCategory::General, "dialog window failed: %s", SDL_GetError());
            // ConsoleDialogService doesn't override RunForm, so this gives the form's close
            // command with its fields' texts as they were requested.
            return itsFallback.RunForm(request);
        }
        return state.Answer(window.Run());
    }

private:
    ConsoleDialogService itsFallback;
};

// ---- dialogs in the main window ----
// A dialog up in the main window, the newest last: only the newest is drawn and answered.
struct WindowDialog {
    // This and the two pointers below belong to the caller's Run or RunForm and stay valid because
    // the entry is popped before that returns.
    const DialogRequest* request = nullptr; // a message box or dialog
    const FormRequest* form = nullptr;      // or a form, with its fields' state
    FormState* formState = nullptr;
    bool checked = false;
    std::optional<int> answer;
    bool opened = false;
    float height = 160.0f; // the last frame's, for the next one's window
    int serial = 0;        // keeps the ImGui names of nested dialogs apart
};
// Holds pointers to local variables of the Run and RunForm calls in progress. A dialog opened from
// within another's loop finishes first, so each call finds its own entry at the back when it pops.
std::vector<WindowDialog*> s_windowDialogs;
DialogLoop s_dialogLoop;
int s_dialogSerial = 0;

class MainWindowDialogService final : public DialogService {
public:
    DialogAnswer Run(const DialogRequest& request) override {
        WindowDialog dialog;
        dialog.request = &request;
        dialog.serial = ++s_dialogSerial;
        s_windowDialogs.push_back(&dialog);
        // Pops the entry even when the loop throws. It is declared after dialog and so destroyed
        // before it, which leaves no pointer to a dead dialog on the stack.
        struct Closing {
            ~Closing() { s_windowDialogs.pop_back(); }
        } closing;
        // The loop returns without an answer when the run must end: the dialog is closed.
        s_dialogLoop([&dialog] { return dialog.answer.has_value(); });
        return {dialog.answer.value_or(request.closeCommand), dialog.checked};
    }

    FormAnswer RunForm(const FormRequest& request) override {
        // The fields' texts live here, outside the drawing code, so they last from frame to frame
        // and can be read when the loop ends, with or without an answer.
        FormState state(request);
        WindowDialog dialog;
        dialog.form = &request;
        dialog.formState = &state;
        dialog.serial = ++s_dialogSerial;
        s_windowDialogs.push_back(&dialog);
        struct Closing {
            ~Closing() { s_windowDialogs.pop_back(); }
        } closing;
        // The loop must be installed by now: calling an empty std::function throws.
        s_dialogLoop([&dialog] { return dialog.answer.has_value(); });
        return state.Answer(dialog.answer.value_or(request.closeCommand));
    }
};

} // namespace

void SetMainWindowDialogLoop(DialogLoop loop) {
    s_dialogLoop = std::move(loop);
}

bool MainWindowDialogsInstalled() {
    return static_cast<bool>(s_dialogLoop);
}

std::unique_ptr<DialogService> MakeMainWindowDialogService() {
    return std::make_unique<MainWindowDialogService>();
}

bool MainWindowDialogUp() {
    return !s_windowDialogs.empty();
}

void DrawMainWindowDialog() {
    if (s_windowDialogs.empty())
        return;
    WindowDialog& dialog = *s_windowDialogs.back();
    const std::string& caption = dialog.form ? dialog.form->caption : dialog.request->caption;
    // ImGui shows only what stands before "##" but uses the whole string as the identity:
    // "Quit##dialog3" has the title "Quit" and stays distinct from a second "Quit" nested in it.
    const std::string name = caption + "##dialog" + std::to_string(dialog.serial);
    // Opening it closes any menu that was open.
    if (!dialog.opened || !ImGui::IsPopupOpen(name.c_str())) {
        // This also runs when ImGui has closed the popup while the dialog still waits, so that it
        // can't disappear while its loop goes on.
        ImGui::OpenPopup(name.c_str());
        dialog.opened = true;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // The modal window has a title bar, and positions in the window count from above it, so the
    // contents start this far down.
    const float titleHeight = ImGui::GetFrameHeight();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // A form's height is that of its client area, so the title bar is added. A message box's
    // height was measured from the window's top edge and already includes it; the first frame uses
    // 160 and the next one fits.
    ImGui::SetNextWindowSize(dialog.form
                                 ? ImVec2(static_cast<float>(dialog.form->width),
                                          titleHeight + static_cast<float>(dialog.form->height))
                                 : ImVec2(kDialogWidth, dialog.height));
    if (!ImGui::BeginPopupModal(name.c_str(), nullptr,
                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                    ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoScrollbar))
        return;
    std::optional<int> command;
    if (dialog.form) {
        command = dialog.formState->Draw(titleHeight);
    } else {
        const BodyResult body = DrawDialogBody(*dialog.request, &dialog.checked, titleHeight);
        dialog.height = body.height;
        // A button pressed in this frame goes before the keys. KeyAnswer is asked for message
        // boxes only; a form's answer comes from FormState::Draw alone.
        command = body.command ? body.command : KeyAnswer(*dialog.request);
    }
    // The first answer stays: the loop may draw more frames before it tests for one, and a later
    // press must not change it.
    if (!dialog.answer)
        dialog.answer = command;
    // Has to come before EndPopup, as ImGui closes the popup that is being drawn.
    if (dialog.answer)
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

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
