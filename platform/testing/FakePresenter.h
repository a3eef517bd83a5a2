/*
 * Copies each presented picture into a flat array of colours, so a test can read pixels with At
 * after the picture itself is gone. Each Present replaces the size, colours and rectangles of the
 * one before; only the count of presents adds up.
 */
#pragma once

#include "platform/Presenter.h"

#include <vector>

namespace platform::testing {

// Keeps the colours of what was presented and the rectangles sent; installs itself for its
// lifetime.
class FakePresenter final : public Presenter {
public:
    FakePresenter() { SetPresenter(this); }
    ~FakePresenter() override { SetPresenter(nullptr); }
    FakePresenter(const FakePresenter&) = delete;
    FakePresenter& operator=(const FakePresenter&) = delete;

    void Present(const PresentPicture& picture, std::span<const PresentRect> changed) override {
        width = picture.width;
        height = picture.height;
        shown.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shown[static_cast<size_t>(y) * width + x] = picture.ColourAt(x, y);
        rects.assign(changed.begin(), changed.end());
        ++presents;
    }
    // Rows lie one after another: in a picture 10 wide, (3, 2) is entry 23. Nothing checks the
    // range, so the point must lie inside the last picture.
    uint32_t At(int x, int y) const { return shown[static_cast<size_t>(y) * width + x]; }

    int width = 0;
    int height = 0;
    int presents = 0;
    std::vector<uint32_t> shown;
    std::vector<PresentRect> rects;
};

} // namespace platform::testing
