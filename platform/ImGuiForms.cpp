/*
 * Draws a form's controls anew each frame as Dear ImGui widgets and gathers what the user typed.
 * FormState copies the field texts into UTF-8 buffers when it is built, Draw lets ImGui edit those
 * buffers in place, and Answer turns them back into ANSI. Draw has a value only in a frame where a
 * command is given, and that value is what Answer expects. DrawPictureRuns paints small pixel
 * images straight onto a draw list, with no widget involved.
 */
#include "platform/ImGuiForms.h"

#include "platform/ImGuiLook.h"
#include "platform/Text.h"

#include "platform/DesktopLook.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 255, green 128, blue 0.
ImU32 Colour(uint32_t rgb, int alpha) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

// Swallows a typed character the field refuses, with a beep. Pasted text goes through
// whole, so that the dialog's own check refuses it and says why.
int FilterTypedCharacter(ImGuiInputTextCallbackData* data) {
    const auto& control = *static_cast<const FormControl*>(data->UserData);
    const ImGuiIO& io = ImGui::GetIO();
    // Ctrl or Insert held down is how a paste (Ctrl+V, Shift+Insert) is told from typing, since
    // ImGui runs this filter on pasted characters too.
    if (io.KeyCtrl || ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Insert)))
        return 0;
    // A character with no ANSI form is refused as well, because Answer could not give it back.
    // Returning 1 makes ImGui drop the character.
    const std::optional<char> byte = AnsiOf(static_cast<char32_t>(data->EventChar));
    if (byte && control.refused.find(*byte) == std::string::npos)
        return 0;
    SystemBeep();
    return 1;
}

// The false turns off key repeat, so an Enter or Escape held down counts once.
bool Pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

} // namespace

// Keeps a reference to the request, not a copy, so the request must outlive this object.
FormState::FormState(const FormRequest& request) : itsRequest(request) {
    itsFields.resize(request.controls.size());
    for (size_t i = 0; i < request.controls.size(); ++i) {
        const FormControl& control = request.controls[i];
        if (control.kind != FormControl::Kind::Field)
            continue;
        const std::string text = AnsiToUtf8(control.text);
        // InputText cannot grow this buffer, so it is sized once, in bytes, for the longer of the
        // limit and the starting text, plus the closing zero. A limit of 8 with a 12-byte text
        // gives 13 bytes, and the text is not cut.
        itsFields[i].assign(std::max(control.maxLength, text.size()) + 1, '\0');
        std::memcpy(itsFields[i].data(), text.data(), text.size());
    }
}

std::optional<int> FormState::Draw(float top) {
    std::optional<int> command;
    const ImVec2 corner = ImGui::GetWindowPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The field asked for, else the first one.
    const FormControl* focus = nullptr;
    // With visible fields 5, 7 and 9 and focus 7, field 5 is taken first, 7 replaces it, and 9 is
    // turned down because the wanted one is already held.
    for (const FormControl& control : itsRequest.controls)
        if (control.kind == FormControl::Kind::Field && !control.hidden &&
            (!focus || control.id == itsRequest.focus) && !(focus && focus->id == itsRequest.focus))
            focus = &control;
    for (size_t i = 0; i < itsRequest.controls.size(); ++i) {
        const FormControl& control = itsRequest.controls[i];
        if (control.hidden)
            continue;
        const ImVec2 at(static_cast<float>(control.x), top + static_cast<float>(control.y));
        const float width = static_cast<float>(control.width);
        const float height = static_cast<float>(control.height);
        // Every field has the label "##field" and buttons may share a text, so the index keeps
        // their ImGui ids apart. This push and the font's are undone after the switch; a case that
        // returned early would leave both stacks unbalanced.
        ImGui::PushID(static_cast<int>(i));
        ImGui::PushFont(ProgramFont(control.font));
        switch (control.kind) {
        case FormControl::Kind::Text: {
            const std::string text = AnsiToUtf8(control.text);
            if (control.centred) {
                const ImVec2 size = ImGui::CalcTextSize(text.c_str());
                // A 120-wide text in a 200-wide control starts 40 in. Text taller than the control
                // starts at its top edge instead of above it.
                ImGui::SetCursorPos(ImVec2(at.x + (width - size.x) / 2,
                                           at.y + std::max(0.0f, height - size.y) / 2));
                ImGui::TextUnformatted(text.c_str());
            } else {
                ImGui::SetCursorPos(at);
                ImGui::PushTextWrapPos(at.x + width);
                ImGui::TextUnformatted(text.c_str());
                ImGui::PopTextWrapPos();
            }
            break;
        }
        case FormControl::Kind::Field: {
            ImGui::SetCursorPos(at);
            ImGui::SetNextItemWidth(width);
            // Asked for once only: repeating it each frame would pull the keyboard back from
            // whichever field the user moved to.
            if (!itsFocusGiven && &control == focus) {
                ImGui::SetKeyboardFocusHere();
                itsFocusGiven = true;
            }
            std::vector<char>& buffer = itsFields[i];
            ImGui::InputText("##field", buffer.data(), buffer.size(),
                             ImGuiInputTextFlags_AutoSelectAll |
                                 ImGuiInputTextFlags_CallbackCharFilter,
                             FilterTypedCharacter, const_cast<FormControl*>(&control));
            break;
        }
        case FormControl::Kind::Picture: {
            const MenuImage& image = control.picture;
            // Draw lists work in screen coordinates while SetCursorPos works within the window,
            // hence the window's corner added here and for the frame.
            DrawPictureRuns(draw,
                            ImVec2(corner.x + at.x + (width - image.width) / 2,
                                   corner.y + at.y + (height - image.height) / 2),
                            image);
            break;
        }
        case FormControl::Kind::Frame: {
            const ImVec2 from(corner.x + at.x, corner.y + at.y);
            const ImVec2 to(from.x + width, from.y + height);
            const ImU32 gold = IM_COL32(150, 112, 40, 255);
            draw->AddRect(from, to, gold, 0.0f, 0, 3.0f);
            draw->AddRect(ImVec2(from.x + 6, from.y + 6), ImVec2(to.x - 6, to.y - 6), gold);
            break;
        }
        case FormControl::Kind::Button:
            ImGui::SetCursorPos(at);
            if (ImGui::Button(AnsiToUtf8(control.text).c_str(), ImVec2(width, height)))
                command = control.id;
            break;
        }
        ImGui::PopFont();
        ImGui::PopID();
    }
    // A button pressed in this frame wins over the keys, and Escape wins over Enter.
    if (!command && Pressed(ImGuiKey_Escape))
        command = itsRequest.closeCommand;
    if (!command && (Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter)))
        command = itsRequest.defaultCommand;
    return command;
}

FormAnswer FormState::Answer(int command) const {
    FormAnswer answer;
    answer.command = command;
    // Hidden fields are answered too; as Draw skips them, they still hold their starting text.
    for (size_t i = 0; i < itsRequest.controls.size(); ++i)
        if (itsRequest.controls[i].kind == FormControl::Kind::Field)
            answer.fields.emplace_back(itsRequest.controls[i].id, Utf8ToAnsi(itsFields[i].data()));
    return answer;
}

void DrawPictureRuns(ImDrawList* draw, const ImVec2& corner, const MenuImage& image,
                     std::optional<uint32_t> tint) {
    // Too few pixels for the stated size draws nothing, which keeps the row pointers below inside
    // the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return;
    for (int row = 0; row < image.height; ++row) {
        const uint32_t* pixels = &image.pixels[static_cast<size_t>(row) * image.width];
        // A row A A B becomes two rectangles, columns 0 to 2 and 2 to 3, rather than three.
        for (int start = 0; start < image.width;) {
            int end = start + 1;
            while (end < image.width && pixels[end] == pixels[start])
                ++end;
            const uint32_t pixel = pixels[start];
            // Runs are compared with their alpha byte included, so one alpha holds for the whole
            // run. Fully transparent runs are skipped, and a tint changes the colour but keeps the
            // pixel's alpha.
            if ((pixel >> 24) != 0)
                draw->AddRectFilled(ImVec2(corner.x + start, corner.y + row),
                                    ImVec2(corner.x + end, corner.y + row + 1),
                                    Colour(tint.value_or(pixel), (pixel >> 24) & 0xFF));
            start = end;
        }
    }
}

} // namespace platform
