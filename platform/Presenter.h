#pragma once
// Shows the program's picture. Once a frame the screen port hands over its pixels and the
// rectangles changed since the last showing, and the presenter sends on only those: the
// SDL presenter (SdlPresenter.h) converts them into the window's own framebuffer; tests
// install a recording one (testing/FakePresenter.h).

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct PresentRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left >= right || top >= bottom; }
    bool operator==(const PresentRect&) const = default;
};

// A picture of width x height pixels: 8-bit indices turned into colours through a table of
// 256, or, where deep pixels reached the screen, 32-bit colours. Colours are 0x00RRGGBB.
struct PresentPicture {
    int width = 0;
    int height = 0;
    const uint8_t* indexRows = nullptr; // the top row of indices
    ptrdiff_t indexStride = 0;          // bytes to the row below; negative when stored bottom-up
    const uint32_t* colours = nullptr;  // the colour of each index
    const uint32_t* deepRows = nullptr; // when set, shown instead of the indices; width a row

    const uint8_t* IndexRow(int y) const { return indexRows + y * indexStride; }
    const uint32_t* DeepRow(int y) const { return deepRows + static_cast<ptrdiff_t>(y) * width; }
    uint32_t ColourAt(int x, int y) const {
        return deepRows ? DeepRow(y)[x] : colours[IndexRow(y)[x]];
    }
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Called once a frame; changed is empty when nothing changed.
    virtual void Present(const PresentPicture& picture, std::span<const PresentRect> changed) = 0;
};

// The presenter of the current window; null while there is none.
Presenter* ThePresenter();
void SetPresenter(Presenter* presenter);

} // namespace platform
