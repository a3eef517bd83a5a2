#pragma once
// A ball toy on a small playpen for the stage demo: the desktop, the put-away space and the
// hand cursor's stage object, and one grabbable ball whose filmstrip (resting, grabbed and
// dropped frames) is drawn here. Each frame takes the window's pointer into the mouse
// history, so the ball can be grabbed, dragged and thrown, and bounces to rest.

#include "platform/PictureLayout.h"

#include <filesystem>
#include <memory>

class DesktopSprite;
class LimboSprite;
class CursorSprite;
class OrboSprite;

class ThrowToyPlaypen {
public:
    // artFolder receives the ball's filmstrip; the ball starts centred on (x, y).
    ThrowToyPlaypen(const std::filesystem::path& artFolder, int x, int y);
    ~ThrowToyPlaypen();
    ThrowToyPlaypen(const ThrowToyPlaypen&) = delete;
    ThrowToyPlaypen& operator=(const ThrowToyPlaypen&) = delete;

    // Records the pointer, over the stage as the window lays it out, and runs PreUpdate and
    // Update of every stage sprite.
    void Frame(const platform::PictureLayout& layout);
    OrboSprite* Ball() const { return itsBall.get(); }

private:
    std::unique_ptr<DesktopSprite> itsDesktop;
    std::unique_ptr<LimboSprite> itsLimbo;
    std::unique_ptr<CursorSprite> itsCursor;
    std::unique_ptr<OrboSprite> itsBall;
};
