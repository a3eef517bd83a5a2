#pragma once
// Where a picture sits in a window: at the largest whole-number scale that fits (1 when the
// window is smaller), centred where the window is larger, from the top-left corner where it
// is smaller. The presenter draws by it and input maps window points back through it.

#include <algorithm>

namespace platform {

struct PictureLayout {
    int scale = 1;
    int left = 0; // the window position of the picture's top-left pixel
    int top = 0;

    bool operator==(const PictureLayout&) const = default;
    // The picture pixel under a window point (outside the picture when the point is).
    int PictureX(int windowX) const { return FloorDivide(windowX - left); }
    int PictureY(int windowY) const { return FloorDivide(windowY - top); }

private:
    int FloorDivide(int n) const { return n >= 0 ? n / scale : -((-n + scale - 1) / scale); }
};

inline PictureLayout LayoutPicture(int windowWidth, int windowHeight, int pictureWidth,
                                   int pictureHeight) {
    PictureLayout layout;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return layout;
    layout.scale = std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
    layout.left = std::max(0, (windowWidth - pictureWidth * layout.scale) / 2);
    layout.top = std::max(0, (windowHeight - pictureHeight * layout.scale) / 2);
    return layout;
}

} // namespace platform
