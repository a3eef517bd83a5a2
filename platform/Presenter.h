#pragma once
// Shows the program's picture: a buffer of 32-bit pixels (0x00RRGGBB, top row first) of
// which only the changed rectangles are sent on. The SDL presenter streams them into a
// texture scaled to its window with nearest sampling; tests install a recording one.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct PresentRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // pixels has width x height entries, pitch entries from one row to the next.
    virtual void Present(const uint32_t* pixels, int pitch, int width, int height,
                         std::span<const PresentRect> changed) = 0;
};

// The presenter of the current window; null while there is none.
Presenter* ThePresenter();
void SetPresenter(Presenter* presenter);

// A window of its own, or one made elsewhere; null with the reason when SDL can't.
class SdlPresenter final : public Presenter {
public:
    static std::unique_ptr<SdlPresenter> Create(const std::string& title, int width, int height,
                                                std::string* error);
    ~SdlPresenter() override;
    void Present(const uint32_t* pixels, int pitch, int width, int height,
                 std::span<const PresentRect> changed) override;
    SDL_Window* Window() const { return itsWindow; }
    // Handles the window's pending events; false once the user closed it.
    bool PumpEvents();

private:
    SdlPresenter() = default;
    bool EnsureTexture(int width, int height);

    SDL_Window* itsWindow = nullptr;
    SDL_Renderer* itsRenderer = nullptr;
    SDL_Texture* itsTexture = nullptr;
    int itsTextureWidth = 0;
    int itsTextureHeight = 0;
};

} // namespace platform
