#include "platform/Presenter.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {
Presenter* s_presenter = nullptr;
}

Presenter* ThePresenter() {
    return s_presenter;
}

void SetPresenter(Presenter* presenter) {
    s_presenter = presenter;
}

std::unique_ptr<SdlPresenter> SdlPresenter::Create(const std::string& title, int width, int height,
                                                   std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlPresenter> presenter(new SdlPresenter);
    presenter->itsWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE);
    if (!presenter->itsWindow) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // nearest: pixel art stays crisp
    presenter->itsRenderer = SDL_CreateRenderer(presenter->itsWindow, -1, 0);
    if (!presenter->itsRenderer) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    return presenter;
}

SdlPresenter::~SdlPresenter() {
    if (ThePresenter() == this)
        SetPresenter(nullptr);
    if (itsTexture)
        SDL_DestroyTexture(itsTexture);
    if (itsRenderer)
        SDL_DestroyRenderer(itsRenderer);
    if (itsWindow)
        SDL_DestroyWindow(itsWindow);
}

bool SdlPresenter::PumpEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            open = false;
    return open;
}

bool SdlPresenter::EnsureTexture(int width, int height) {
    if (itsTexture && itsTextureWidth == width && itsTextureHeight == height)
        return true;
    if (itsTexture)
        SDL_DestroyTexture(itsTexture);
    itsTexture = SDL_CreateTexture(itsRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    itsTextureWidth = width;
    itsTextureHeight = height;
    return itsTexture != nullptr;
}

void SdlPresenter::Present(const uint32_t* pixels, int pitch, int width, int height,
                           std::span<const PresentRect> changed) {
    if (width <= 0 || height <= 0)
        return;
    bool fresh = !itsTexture || itsTextureWidth != width || itsTextureHeight != height;
    if (!EnsureTexture(width, height))
        return;
    if (fresh) {
        SDL_UpdateTexture(itsTexture, nullptr, pixels, pitch * 4);
    } else {
        for (const PresentRect& rect : changed) {
            SDL_Rect area{std::max(rect.left, 0), std::max(rect.top, 0), 0, 0};
            area.w = std::min(rect.right, width) - area.x;
            area.h = std::min(rect.bottom, height) - area.y;
            if (area.w <= 0 || area.h <= 0)
                continue;
            SDL_UpdateTexture(itsTexture, &area, pixels + area.y * pitch + area.x, pitch * 4);
        }
    }
    SDL_RenderClear(itsRenderer);
    SDL_RenderCopy(itsRenderer, itsTexture, nullptr, nullptr);
    SDL_RenderPresent(itsRenderer);
}

} // namespace platform
