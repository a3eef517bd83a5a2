// Showing through a window's framebuffer: which rectangles reach the screen, and that what
// the screen then shows is the picture through its colours, at every scale and layout.
#include "platform/FramebufferPresenter.h"
#include "platform/testing/FakeWindowSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::FramebufferPresenter;
using platform::PresentRect;
using platform::testing::FakeWindowSurface;
using Rects = std::vector<PresentRect>;

// An 8-bit picture stored bottom-up, as the screen port keeps it, with its colour table.
struct Picture {
    Picture(int w, int h) : width(w), height(h), indices(static_cast<size_t>(w) * h) {
        // The multiplier is odd, so the 256 products all differ within 24 bits and a wrong index
        // gives a wrong colour.
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = static_cast<uint32_t>((i * 0x9E3779u + 0x102030u) & 0xFFFFFFu);
        // Neighbours differ by 3 across and 7 down, so a picture shifted by one pixel or row
        // shows. The index wraps at 256 in larger pictures.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = static_cast<uint8_t>(3 * x + 7 * y);
    }
    // Callers count y from the top while the rows are stored from the bottom: in an 8 by 6 picture
    // (1, 1) is at (6 - 1 - 1) * 8 + 1 = 33.
    uint8_t& At(int x, int y) { return indices[static_cast<size_t>(height - 1 - y) * width + x]; }
    // Right and bottom are exclusive, so {1, 1, 3, 2} fills two pixels.
    void Fill(const PresentRect& r, uint8_t index) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                At(x, y) = index;
    }
    // The view borrows pointers into this picture's storage. Take a new one after resizing or
    // replacing any of it, as the tests do for each Present.
    platform::PresentPicture View() {
        platform::PresentPicture view;
        view.width = width;
        view.height = height;
        // The top row is the last one stored, so the view starts there and steps back through
        // memory with a negative stride.
        view.indexRows = indices.data() + static_cast<ptrdiff_t>(height - 1) * width;
        view.indexStride = -width;
        view.colours = colours.data();
        // Deep pixels are optional and null means the picture has only indices. Unlike the indices
        // they are stored from the top row down.
        view.deepRows = deep.empty() ? nullptr : deep.data();
        return view;
    }

    int width;
    int height;
    std::vector<uint8_t> indices;
    std::array<uint32_t, 256> colours{};
    std::vector<uint32_t> deep;
};

// Every window pixel on the screen: the picture's colour under it, black around it.
::testing::AssertionResult ScreenShows(FakeWindowSurface& window, Picture& picture) {
    // The expected screen is worked out pixel by pixel from the layout and the picture, apart from
    // the rectangles the presenter sent, so a change it failed to send is found.
    const platform::PresentPicture view = picture.View();
    const platform::PictureLayout layout =
        platform::LayoutPicture(window.Width(), window.Height(), picture.width, picture.height);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x) {
            // Window points in the margin map to a negative position or one past the picture's
            // edge, and those are expected to be black.
            const int px = layout.PictureX(x), py = layout.PictureY(y);
            const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
            const uint32_t expected = window.Native(inside ? view.ColourAt(px, py) : 0);
            // The count goes up only on a mismatch, because the comparison comes first, and only
            // the first mismatch records its place.
            if (window.ScreenAt(x, y) != expected && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " window pixels wrong, the first at " << first;
}

TEST(Presenter, SendsOnlyTheChangedRectanglesAndNothingOnAStillFrame) {
    FakeWindowSurface window(8, 6);
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    // The list of changes is empty, yet all must be sent, as the window has shown nothing so far.
    presenter.Present(picture.View(), {});
    ASSERT_EQ(window.shows.size(), 1u);
    EXPECT_EQ(window.shows[0], (Rects{{0, 0, 8, 6}})); // the first showing is whole
    EXPECT_TRUE(ScreenShows(window, picture));

    const Rects changed{{1, 1, 3, 2}, {5, 3, 8, 6}};
    picture.Fill(changed[0], 200);
    picture.Fill(changed[1], 201);
    presenter.Present(picture.View(), changed);
    ASSERT_EQ(window.shows.size(), 2u);
    EXPECT_EQ(window.shows[1], changed);
    EXPECT_TRUE(ScreenShows(window, picture));

    presenter.Present(picture.View(), {});
    // Rectangles wholly outside the picture or empty leave nothing to send either.
    presenter.Present(picture.View(), Rects{{-4, -4, -1, -1}, {3, 3, 3, 5}, {9, 0, 12, 2}});
    EXPECT_EQ(window.shows.size(), 2u);
    EXPECT_EQ(window.badRects, 0);
}

TEST(Presenter, RepaintsTheWholeWindowWhenWhatItShowedIsLost) {
    struct Case {
        const char* name;
        // Alters one thing between two presentations that both report no changes, so the second is
        // sent only if the presenter notices by itself, or was asked.
        std::function<void(FakeWindowSurface&, Picture&, FramebufferPresenter&)> happen;
        PresentRect whole;
    };
    // The rectangle is always the whole window, not the picture. With the 6 by 4 picture, the
    // border that the old one covered has to turn black too.
    const Case cases[] = {
        {"uncovered", [](auto& window, auto&, auto&) { window.Expose(); }, {0, 0, 8, 6}},
        {"resized", [](auto& window, auto&, auto&) { window.Resize(20, 15); }, {0, 0, 20, 15}},
        {"new palette",
         [](auto&, auto& picture, auto&) { picture.colours[201] ^= 0x808080; },
         {0, 0, 8, 6}},
        {"new picture size",
         [](auto&, auto& picture, auto&) { picture = Picture(6, 4); },
         {0, 0, 8, 6}},
        {"asked", [](auto&, auto&, auto& presenter) { presenter.RepaintWhole(); }, {0, 0, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowSurface window(8, 6);
        Picture picture(8, 6);
        // Every pixel uses index 201, the entry the palette case alters, so that change is visible
        // all over the window.
        picture.Fill({0, 0, 8, 6}, 201);
        FramebufferPresenter presenter(window);
        presenter.Present(picture.View(), {});
        c.happen(window, picture, presenter);
        presenter.Present(picture.View(), {});
        ASSERT_EQ(window.shows.size(), 2u);
        EXPECT_EQ(window.shows[1], Rects{c.whole});
        EXPECT_TRUE(ScreenShows(window, picture));
    }
}

TEST(Presenter, ScalesByWholeNumbersCentredInALargerWindow) {
    FakeWindowSurface window(20, 15);
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});
    // The scale is the smaller of 20 / 8 and 15 / 6 in whole numbers, so 2. The 16 by 12 result
    // leaves 4 columns and 3 rows, and half of each, rounded down, puts it at (2, 1).
    EXPECT_EQ(presenter.Layout(), (platform::PictureLayout{2, 2, 1}));
    EXPECT_TRUE(ScreenShows(window, picture)); // black round the picture

    picture.Fill({1, 1, 3, 2}, 9);
    presenter.Present(picture.View(), Rects{{1, 1, 3, 2}});
    // Each edge is doubled and moved by the offset: 2 + 1 * 2 = 4, 1 + 1 * 2 = 3, 2 + 3 * 2 = 8
    // and 1 + 2 * 2 = 5.
    EXPECT_EQ(window.shows.back(), (Rects{{4, 3, 8, 5}}));
    EXPECT_TRUE(ScreenShows(window, picture));
    // Window points map back to picture pixels; the margin lies outside the picture.
    EXPECT_EQ(presenter.Layout().PictureX(5), 1);
    // The division must round down: (1 - 2) / 2 cut toward zero would give 0 and take the margin
    // for the first column.
    EXPECT_EQ(presenter.Layout().PictureX(1), -1);
    // (14 - 1) / 2 is 6, one past the last of six rows, so the lower margin is outside as well.
    EXPECT_EQ(presenter.Layout().PictureY(14), 6);
}

TEST(Presenter, ShowsTheTopLeftOfAPictureLargerThanTheWindow) {
    FakeWindowSurface window(5, 4);
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});
    picture.Fill({3, 2, 8, 6}, 9);
    presenter.Present(picture.View(), Rects{{3, 2, 8, 6}});
    // The scale never falls below 1 and the picture starts at the window's corner, so the changed
    // part is cut at the window's edges, 5 and 4.
    EXPECT_EQ(window.shows.back(), (Rects{{3, 2, 5, 4}}));
    EXPECT_EQ(window.badRects, 0);
    EXPECT_TRUE(ScreenShows(window, picture));
}

TEST(Presenter, ConvertsIntoEachFramebufferLayoutAtEachScale) {
    using Layout = FakeWindowSurface::Layout;
    // At 13 rows high, a width of 8 gives scale 1 with black bands above and below, and a width of
    // 17 gives scale 2. Each is tried with indexed and deep pixels in each layout.
    for (Layout layout : {Layout::xrgb, Layout::xbgr, Layout::rgb565})
        for (bool deep : {false, true})
            for (int windowWidth : {8, 17}) {
                SCOPED_TRACE(testing::Message()
                             << "layout " << static_cast<int>(layout) << (deep ? " deep" : "")
                             << " width " << windowWidth);
                FakeWindowSurface window(windowWidth, 13, layout);
                Picture picture(8, 6);
                // One deep pixel for each of the 8 * 6 picture pixels, each with another colour.
                if (deep)
                    for (int i = 0; i < 48; ++i)
                        picture.deep.push_back(0x00A0B0C0u + static_cast<uint32_t>(i) * 0x010305u);
                FramebufferPresenter presenter(window);
                presenter.Present(picture.View(), {});
                EXPECT_TRUE(ScreenShows(window, picture));
                picture.Fill({2, 1, 5, 4}, 17);
                // Fill changes only the indices, so a deep picture needs a change of its own:
                // pixel (3, 1), which lies within the rectangle sent.
                if (deep)
                    picture.deep[1 * 8 + 3] = 0x123456;
                presenter.Present(picture.View(), Rects{{2, 1, 5, 4}});
                EXPECT_TRUE(ScreenShows(window, picture));
            }
}

TEST(Presenter, DeepPixelsKeepTheirColoursWhenThePaletteChanges) {
    FakeWindowSurface window(4, 2);
    Picture picture(4, 2);
    picture.deep.assign(8, 0x445566);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});
    picture.colours[0] ^= 0xFFFFFF;
    presenter.Present(picture.View(), {});
    // An indexed picture would be sent whole after a palette change; here the colours do not come
    // from the table, so nothing goes.
    EXPECT_EQ(window.shows.size(), 1u);
    EXPECT_EQ(window.ScreenAt(3, 1), 0x445566u);
}

TEST(Presenter, AnOverlayIsSentEveryFrameItShowsAndThePictureComesBackUnderIt) {
    FakeWindowSurface window(8, 6);
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});

    window.overlay = PresentRect{2, 1, 6, 4};
    presenter.Present(picture.View(), {});
    // The picture reports no changes, so the overlay's own rectangle is all there is to send.
    EXPECT_EQ(window.shows.back(), (Rects{{2, 1, 6, 4}}));
    EXPECT_EQ(window.ScreenAt(5, 3), FakeWindowSurface::kOverlayColour);
    presenter.Present(picture.View(), {}); // nothing else changed: the overlay goes again
    EXPECT_EQ(window.shows.size(), 3u);

    // A change under the overlay stays under it; the overlay shrinks, uncovering the rest.
    picture.Fill({4, 2, 8, 3}, 77);
    window.overlay = PresentRect{2, 1, 4, 2};
    presenter.Present(picture.View(), Rects{{4, 2, 8, 3}});
    // The picture's change comes first. The second rectangle is the overlay's former extent, which
    // takes in both its new place and the part it has left.
    EXPECT_EQ(window.shows.back(), (Rects{{4, 2, 8, 3}, {2, 1, 6, 4}}));
    EXPECT_EQ(window.ScreenAt(2, 1), FakeWindowSurface::kOverlayColour);
    // This pixel was under the old overlay and not the new one, so it must show the colour filled
    // in while it was covered.
    EXPECT_EQ(window.ScreenAt(5, 2), picture.colours[77]);

    window.overlay.reset();
    presenter.Present(picture.View(), {});
    // Once the overlay is gone its last rectangle is sent one more time to restore the picture,
    // and the next frame sends nothing: the count stays at five.
    EXPECT_EQ(window.shows.back(), (Rects{{2, 1, 4, 2}}));
    EXPECT_TRUE(ScreenShows(window, picture));
    presenter.Present(picture.View(), {});
    EXPECT_EQ(window.shows.size(), 5u);
}

TEST(Presenter, AStillOverlayOverAStillPictureIsNotSentAgain) {
    FakeWindowSurface window(8, 6);
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});
    window.overlay = PresentRect{0, 0, 8, 2}; // a menu bar
    presenter.Present(picture.View(), {});
    const size_t shown = window.shows.size();

    // From here the window reports that the overlay looks as it did, which lets the presenter
    // leave it out of a frame.
    window.overlayUnchanged = true;
    presenter.Present(picture.View(), {});
    EXPECT_EQ(window.shows.size(), shown) << "a still frame sends nothing";
    picture.Fill({4, 4, 6, 5}, 33);
    presenter.Present(picture.View(), Rects{{4, 4, 6, 5}});
    EXPECT_EQ(window.shows.back(), (Rects{{4, 4, 6, 5}})) << "a change beside it goes alone";

    // A change beneath it paints over it: it is drawn again on top.
    picture.Fill({1, 1, 3, 3}, 44);
    presenter.Present(picture.View(), Rects{{1, 1, 3, 3}});
    // The change reaches row 1, which the bar covers, so the whole bar follows it. The order
    // matters: sent first, the bar would be painted over.
    EXPECT_EQ(window.shows.back(), (Rects{{1, 1, 3, 3}, {0, 0, 8, 2}}));
    EXPECT_EQ(window.ScreenAt(1, 1), FakeWindowSurface::kOverlayColour);
    EXPECT_EQ(window.ScreenAt(2, 2), picture.colours[44]);

    // So it is when it moves or the window is uncovered.
    window.overlay = PresentRect{0, 0, 8, 1};
    presenter.Present(picture.View(), {});
    // The overlay is still reported as unchanged, so the new rectangle alone gives the move away.
    // Both old rows are sent, since row 1 has to show the picture again.
    EXPECT_EQ(window.shows.back(), (Rects{{0, 0, 8, 2}}));
    EXPECT_EQ(window.ScreenAt(1, 1), picture.colours[44]);
    window.Expose();
    presenter.Present(picture.View(), {});
    // Uncovering loses the overlay together with the picture, so it must be drawn again even
    // though it is unchanged.
    EXPECT_EQ(window.ScreenAt(3, 0), FakeWindowSurface::kOverlayColour);
}

TEST(Presenter, AnOverlayOnAScaledPictureRepaintsWholeScaledPixels) {
    FakeWindowSurface window(20, 15); // scale 2, the picture at (2, 1)
    Picture picture(8, 6);
    FramebufferPresenter presenter(window);
    presenter.Present(picture.View(), {});
    window.overlay = PresentRect{0, 2, 6, 5}; // over the margin and halves of scaled pixels
    presenter.Present(picture.View(), {});
    window.overlay.reset();
    presenter.Present(picture.View(), {});
    // Window row 2 is the lower half of picture row 0, which starts at window row 1, so the top
    // moves up from 2 to 1. The other edges already fall on whole scaled pixels or in the margin
    // and stay.
    EXPECT_EQ(window.shows.back(), (Rects{{0, 1, 6, 5}}));
    EXPECT_TRUE(ScreenShows(window, picture));
}

} // namespace
