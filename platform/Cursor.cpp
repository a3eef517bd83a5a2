/*
 * Makes pointer shapes through SDL and shows them. Both Make methods wrap an SDL cursor in a
 * shared SdlShape; Show takes such a shape back, sets its cursor and keeps a share of it. A
 * separate global pointer, not owned, names the service in use.
 */
#include "platform/Cursor.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

CursorService* gService = nullptr;

// Owns its cursor and frees it, so a cursor must go into one shape only.
class SdlShape final : public CursorShape {
public:
    explicit SdlShape(SDL_Cursor* cursor) : itsCursor(cursor) {}
    ~SdlShape() override { SDL_FreeCursor(itsCursor); }
    SDL_Cursor* Get() const { return itsCursor; }

private:
    SDL_Cursor* itsCursor;
};

} // namespace

CursorService* TheCursorService() {
    return gService;
}
void SetCursorService(CursorService* service) {
    gService = service;
}

std::shared_ptr<CursorShape> SdlCursorService::MakeSystemShape(SystemCursor which) {
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (which) {
    case SystemCursor::Arrow:
        id = SDL_SYSTEM_CURSOR_ARROW;
        break;
    case SystemCursor::Wait:
        id = SDL_SYSTEM_CURSOR_WAIT;
        break;
    case SystemCursor::SizeWE:
        id = SDL_SYSTEM_CURSOR_SIZEWE;
        break;
    case SystemCursor::SizeNS:
        id = SDL_SYSTEM_CURSOR_SIZENS;
        break;
    case SystemCursor::SizeNWSE:
        id = SDL_SYSTEM_CURSOR_SIZENWSE;
        break;
    case SystemCursor::SizeNESW:
        id = SDL_SYSTEM_CURSOR_SIZENESW;
        break;
    }
    SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
    return cursor ? std::make_shared<SdlShape>(cursor) : nullptr;
}

std::shared_ptr<CursorShape> SdlCursorService::MakePictureShape(const CursorPicture& picture) {
    // The count must match exactly, because SDL gets a bare pointer and reads width * height
    // pixels from it.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        return nullptr;
    // The surface borrows the picture's pixels instead of copying them, so it must not outlive the
    // picture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    // SDL refuses a hot spot outside the picture; at width 32 a hotX of 40 becomes 31.
    int hotX = std::clamp(picture.hotX, 0, picture.width - 1);
    int hotY = std::clamp(picture.hotY, 0, picture.height - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor ? std::make_shared<SdlShape>(cursor) : nullptr;
}

void SdlCursorService::Show(const std::shared_ptr<CursorShape>& shape) {
    // Null and a shape made by another kind of service both fail the cast and leave the pointer as
    // it is.
    auto* sdl = dynamic_cast<SdlShape*>(shape.get());
    if (!sdl)
        return;
    SDL_SetCursor(sdl->Get());
    // Assigned after the new cursor is set: this may drop the last share of the old shape, which
    // frees its cursor.
    itsShown = shape;
}

bool SdlCursorService::MovePointer(int x, int y) {
    if (!itsWindow)
        return false;
    SDL_WarpMouseInWindow(itsWindow, x, y);
    return true;
}

} // namespace platform
