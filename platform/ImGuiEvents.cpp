/*
 * Passes queued SDL events to Dear ImGui in order, stopping before one that has to wait for the
 * next frame. A single pass remembers which keys have changed and whether text has arrived, and
 * the count it returns tells the caller where the next frame's events begin.
 */
#include "platform/ImGuiEvents.h"

#include <algorithm>
#include <vector>

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace platform {
namespace {

bool IsModifier(SDL_Keycode key) {
    switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
        return true;
    default:
        return false;
    }
}

} // namespace

size_t FeedImGuiFrame(std::span<const SDL_Event> events) {
    std::vector<SDL_Scancode> changed;
    bool typed = false;
    size_t taken = 0;
    for (const SDL_Event& event : events) {
        const bool isKey = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
        if (isKey) {
            const SDL_Keysym& key = event.key.keysym;
            // Down A, up A: the first is taken, the second stops the loop and the answer is 1.
            // Both records start empty, so the first event always passes.
            if (std::find(changed.begin(), changed.end(), key.scancode) != changed.end())
                break;
            // Releases and modifiers may follow text, as they do no editing of their own.
            if (typed && event.type == SDL_KEYDOWN && !IsModifier(key.sym))
                break;
            changed.push_back(key.scancode);
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (isKey) {
            // The modifiers that went with the key, not those of the moment.
            ImGuiIO& io = ImGui::GetIO();
            const Uint16 modifiers = event.key.keysym.mod;
            io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
            io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
            io.KeyAlt = (modifiers & KMOD_ALT) != 0;
            io.KeySuper = (modifiers & KMOD_GUI) != 0;
        }
        typed = typed || event.type == SDL_TEXTINPUT;
        ++taken;
    }
    return taken;
}

} // namespace platform
