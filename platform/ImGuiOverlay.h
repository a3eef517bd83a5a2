#pragma once
// Dear ImGui over the picture of a window (the program's menus and dialogs), drawn by SDL's
// software renderer straight onto the window's framebuffer: no GL, and what it draws
// reaches the screen with the picture's changed rectangles. Its context is made on first
// use, so a window that never shows a menu pays nothing for it.

#include "platform/Presenter.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include <SDL.h>

struct ImGuiContext;
struct ImDrawData;

namespace platform {

class ImGuiOverlay {
public:
    explicit ImGuiOverlay(SDL_Window* window) : itsWindow(window) {}
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // Keeps an input event of the window for the next frame; from any thread. Events come
    // to a frame only while frames follow each other: those of a time without one are let go.
    void Queue(const SDL_Event& event);
    // Starts a frame drawn onto target: ImGui calls from here to End build what it shows.
    // False, with no frame begun, when nothing can be drawn onto target.
    bool Begin(SDL_Surface* target);
    // Ends the frame begun, if any: the window area its windows cover, when there are any.
    std::optional<PresentRect> End();
    // Draws the frame that End finished onto target.
    void Draw(SDL_Surface* target);
    // The frame End finished draws exactly what the last one drawn did.
    bool Unchanged() const { return itsUnchanged; }

private:
    void MakeRenderer(SDL_Surface* target);

    SDL_Window* itsWindow;
    ImGuiContext* itsContext = nullptr;
    ImGuiContext* itsCallersContext = nullptr;
    SDL_Renderer* itsRenderer = nullptr;
    SDL_Surface* itsTarget = nullptr;
    bool itsBegun = false;
    std::atomic<bool> itsListening{false};
    ImDrawData* itsDrawn = nullptr;
    size_t itsDrawnHash = 0; // of the last frame drawn onto the target
    bool itsUnchanged = false;
    std::mutex itsLock;
    std::vector<SDL_Event> itsEvents;
};

} // namespace platform
