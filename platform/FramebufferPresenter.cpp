/*
 * Converts a picture of palette indices or deep pixels into a window's framebuffer, enlarged by a
 * whole factor, and sends the areas it touched to the screen. Present compares the framebuffer,
 * layout, sizes and palette with those of the last showing to choose between repainting the window
 * and converting only the changed rectangles, then deals with the overlay and calls Show once at
 * most. The helpers read the framebuffer, layout and picture size from members, so Present sets
 * these before it paints. Changed rectangles come in picture pixels; those collected in itsShown
 * are window pixels.
 */
#include "platform/FramebufferPresenter.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Rectangles that don't meet give one whose edges are crossed or equal, so callers test the result
// with Empty before they paint.
PresentRect Intersect(const PresentRect& a, const PresentRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Gives the box around both, gaps included: {0,0,10,10} and {20,20,30,30} give {0,0,30,30}. An
// empty one is left out, because its edges would stretch the box for nothing.
PresentRect Unite(const PresentRect& a, const PresentRect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void FramebufferPresenter::Present(const PresentPicture& picture,
                                   std::span<const PresentRect> changed) {
    // Deep rows are enough on their own; indices need their colours as well.
    if (picture.width <= 0 || picture.height <= 0 ||
        (!picture.deepRows && (!picture.indexRows || !picture.colours)))
        return;
    const Framebuffer framebuffer = itsSurface.Pixels();
    if (!framebuffer.pixels || framebuffer.width <= 0 || framebuffer.height <= 0)
        return;
    const PictureLayout layout =
        LayoutPicture(framebuffer.width, framebuffer.height, picture.width, picture.height);
    // TakeExposed stands first so that it is asked in every showing. Behind another true condition
    // it would be skipped, and its report would cause a second full repaint later.
    bool whole = itsSurface.TakeExposed() || itsWhole || framebuffer.generation != itsGeneration ||
                 layout != itsLayout || picture.width != itsPictureWidth ||
                 picture.height != itsPictureHeight;
    // The call comes before "|| whole" so that a new palette is taken even when the window is
    // repainted anyway. It must also run before itsGeneration and itsWhole are updated below,
    // since it compares against their old values.
    whole = TakeNewColours(picture, framebuffer) || whole;
    itsFramebuffer = framebuffer;
    itsGeneration = framebuffer.generation;
    itsLayout = layout;
    itsPictureWidth = picture.width;
    itsPictureHeight = picture.height;
    itsWhole = false;

    itsShown.clear();
    const PresentRect window{0, 0, framebuffer.width, framebuffer.height};
    if (whole) {
        itsShown.push_back(PaintWindow(picture, window));
    } else {
        const PresentRect visible = VisiblePicture();
        for (const PresentRect& rect : changed) {
            // ConvertPicture does no clipping, so a part outside the window would be written
            // outside the framebuffer.
            const PresentRect part = Intersect(rect, visible);
            if (part.Empty())
                continue;
            ConvertPicture(picture, part);
            itsShown.push_back(ToWindow(part));
        }
    }

    // The overlay is drawn afresh over the picture in every frame where it changed: what it
    // covered last frame and covers now is repainted first, so that nothing of it lingers.
    // A still overlay over a still picture is left as the screen shows it.
    std::optional<PresentRect> overlay = itsSurface.OverlayArea();
    if (overlay) {
        *overlay = Intersect(*overlay, window);
        if (overlay->Empty())
            overlay.reset();
    }
    // A whole repaint, or a converted rectangle that meets the overlay, has just painted over it
    // in the framebuffer, so in those cases it must be drawn again.
    const bool still = overlay && itsOverlay && *overlay == *itsOverlay && !whole &&
                       itsSurface.OverlayUnchanged() &&
                       std::none_of(itsShown.begin(), itsShown.end(), [&](const PresentRect& r) {
                           return !Intersect(r, *overlay).Empty();
                       });
    if ((overlay || itsOverlay) && !still) {
        // The box covers the old and the new place of the overlay. When the overlay has gone, only
        // the old place counts, and the picture is put back there.
        const PresentRect area =
            Unite(overlay.value_or(PresentRect{}), itsOverlay.value_or(PresentRect{}));
        // After a whole repaint the window is already painted and listed, and only the overlay has
        // to go on top.
        if (!whole)
            itsShown.push_back(PaintWindow(picture, area));
        if (overlay)
            itsSurface.DrawOverlay();
    }
    itsOverlay = overlay;

    if (!itsShown.empty())
        itsSurface.Show(itsShown);
}

bool FramebufferPresenter::TakeNewColours(const PresentPicture& picture,
                                          const Framebuffer& framebuffer) {
    const bool newColours =
        picture.colours && !std::equal(picture.colours, picture.colours + 256, itsColours.begin());
    if (newColours)
        std::copy(picture.colours, picture.colours + 256, itsColours.begin());
    // The native colours are also rebuilt for a remade framebuffer, whose pixel format may differ.
    // The itsWhole test covers the first showing, where an all-black palette equals the initial
    // itsColours and wouldn't count as new.
    if (newColours || itsWhole || framebuffer.generation != itsGeneration)
        for (size_t i = 0; i < itsColours.size(); ++i)
            itsNative[i] = framebuffer.xrgb ? itsColours[i] : itsSurface.Native(itsColours[i]);
    // Deep pixels were coloured when they were made; only indices take the new colours.
    return newColours && !picture.deepRows;
}

PresentRect FramebufferPresenter::VisiblePicture() const {
    // The divisions round down, so a scaled pixel that the window's edge would cut is left out. In
    // a window 1000 wide with left 0 and scale 3, at most 333 columns fit, and the last window
    // column goes black.
    const int scale = itsLayout.scale;
    return {0, 0, std::min(itsPictureWidth, (itsFramebuffer.width - itsLayout.left) / scale),
            std::min(itsPictureHeight, (itsFramebuffer.height - itsLayout.top) / scale)};
}

PresentRect FramebufferPresenter::ToWindow(const PresentRect& rect) const {
    const int scale = itsLayout.scale;
    return {itsLayout.left + rect.left * scale, itsLayout.top + rect.top * scale,
            itsLayout.left + rect.right * scale, itsLayout.top + rect.bottom * scale};
}

// The rectangle must lie within VisiblePicture. Each picture row is converted once and then copied
// to the scale - 1 framebuffer rows beneath it.
void FramebufferPresenter::ConvertPicture(const PresentPicture& picture, const PresentRect& rect) {
    const int scale = itsLayout.scale;
    const size_t rowBytes =
        static_cast<size_t>(rect.right - rect.left) * scale * itsFramebuffer.bytesPerPixel;
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint8_t* out = itsFramebuffer.pixels +
                       static_cast<ptrdiff_t>(itsLayout.top + y * scale) * itsFramebuffer.pitch +
                       static_cast<ptrdiff_t>(itsLayout.left + rect.left * scale) *
                           itsFramebuffer.bytesPerPixel;
        WriteRow(out, picture, y, rect.left, rect.right);
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(out + static_cast<ptrdiff_t>(copy) * itsFramebuffer.pitch, out, rowBytes);
    }
}

void FramebufferPresenter::WriteRow(uint8_t* out, const PresentPicture& picture, int y, int left,
                                    int right) const {
    const int scale = itsLayout.scale;
    if (itsFramebuffer.bytesPerPixel == 4) {
        auto* to = reinterpret_cast<uint32_t*>(out);
        if (!picture.deepRows) {
            const uint8_t* from = picture.IndexRow(y);
            if (scale == 1) {
                for (int x = left; x < right; ++x)
                    *to++ = itsNative[from[x]];
                return;
            }
            for (int x = left; x < right; ++x, to += scale)
                std::fill_n(to, scale, itsNative[from[x]]);
            return;
        }
        const uint32_t* from = picture.DeepRow(y);
        // Deep pixels already have the framebuffer's format here, so the row is copied as it is.
        if (scale == 1 && itsFramebuffer.xrgb) {
            std::memcpy(to, from + left, static_cast<size_t>(right - left) * 4);
            return;
        }
        for (int x = left; x < right; ++x, to += scale)
            std::fill_n(to, scale, itsFramebuffer.xrgb ? from[x] : itsSurface.Native(from[x]));
        return;
    }
    // Two- and three-byte pixels are the low bytes of their value (a little-endian machine).
    const int bytes = itsFramebuffer.bytesPerPixel;
    for (int x = left; x < right; ++x) {
        const uint32_t pixel = picture.deepRows ? itsSurface.Native(picture.DeepRow(y)[x])
                                                : itsNative[picture.IndexRow(y)[x]];
        for (int copy = 0; copy < scale; ++copy, out += bytes)
            std::memcpy(out, &pixel, static_cast<size_t>(bytes));
    }
}

// Callers must send the returned area, not the one they asked for: rounding out to whole scaled
// pixels may have painted beyond it.
PresentRect FramebufferPresenter::PaintWindow(const PresentPicture& picture, PresentRect area) {
    area = Intersect(area, PresentRect{0, 0, itsFramebuffer.width, itsFramebuffer.height});
    if (area.Empty())
        return area;
    // The picture's pixels that the area touches, whole: a scaled pixel is never split.
    const PresentRect placed = ToWindow(VisiblePicture());
    const PresentRect inside = Intersect(area, placed);
    if (!inside.Empty()) {
        // Right and bottom edges are exclusive, so the last pixel inside is looked up and one is
        // added. With left 0 and scale 3, window columns 4 to 8 touch picture columns 1 and 2; the
        // source is 1 to 3 and the area grows to 3 to 9.
        const PresentRect source{itsLayout.PictureX(inside.left), itsLayout.PictureY(inside.top),
                                 itsLayout.PictureX(inside.right - 1) + 1,
                                 itsLayout.PictureY(inside.bottom - 1) + 1};
        ConvertPicture(picture, source);
        area = Unite(area, ToWindow(source));
    }
    // Around a picture smaller than the window lies black.
    FillBlack({area.left, area.top, area.right, std::min(area.bottom, placed.top)});
    FillBlack({area.left, std::max(area.top, placed.bottom), area.right, area.bottom});
    // The bands above and below take the area's full width, so those at the sides are held between
    // them and nothing is filled twice. A band that doesn't exist comes out empty, and FillBlack
    // drops it.
    const int top = std::max(area.top, placed.top);
    const int bottom = std::min(area.bottom, placed.bottom);
    FillBlack({area.left, top, std::min(area.right, placed.left), bottom});
    FillBlack({std::max(area.left, placed.right), top, area.right, bottom});
    return area;
}

void FramebufferPresenter::FillBlack(const PresentRect& area) {
    if (area.Empty())
        return;
    // In other formats black need not be zero, for example where the pixel has opaque alpha bits.
    const uint32_t black = itsFramebuffer.xrgb ? 0 : itsSurface.Native(0);
    const int bytes = itsFramebuffer.bytesPerPixel;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* out = itsFramebuffer.pixels + static_cast<ptrdiff_t>(y) * itsFramebuffer.pitch +
                       static_cast<ptrdiff_t>(area.left) * bytes;
        for (int x = area.left; x < area.right; ++x, out += bytes)
            std::memcpy(out, &black, static_cast<size_t>(bytes));
    }
}

} // namespace platform
