// What every toy shares: the frame the shelf shows it in, its first event banner when the
// user grabs it, and the count of live toys.
#include "engine/XDrawPort.h"
#include "tests/playpen/ToyWorld.h"

#include <cstring>

namespace toytest {
namespace {

// Checks what a toy gets from its common base, using ball toys and one model toy in a headless
// world. The shelf test draws straight into an in-memory port and reads the pixels back, while the
// banner test works through a scripted mouse and stepped frames. Each test starts with nothing
// grabbed and an empty banner on the desktop, as ToyWorld's constructor leaves them.
class ToyBase : public ToyWorld {};

// Every pixel of rect in port has the index.
bool AllOf(XDrawPort& port, const XTRect<int>& rect, int index) {
    // The right and bottom edges are left out, so a rectangle without pixels passes.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (port.PixelRow(y)[x] != index)
                return false;
    return true;
}

TEST_F(ToyBase, ShelfFrameSetsZeroToThreeShowTheirFramesAndAnyOtherNothing) {
    auto* toy = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(100, 100));
    Filmstrip* strip = toy->GetFilmstrip();
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 200, 200), 8, true, true, false);
    const char* groups[] = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};
    for (int set = 0; set < 4; ++set) {
        // Index 7 marks pixels the draw did not touch: a middle that is neither 7 nor transparent
        // must come from the frame.
        port.XFillRect(port.GetBounds(), 7);
        const int before = strip->GetCurIndex();
        XTRect<int> expected = toy->GetDrawRect();
        const int frame = strip->GetCommentIndex(groups[set]);
        ASSERT_GE(frame, 0);
        EXPECT_EQ(toy->FindInShelfIndex(set), frame);
        // The expected place is worked out before the draw, from the frame still showing. If that
        // is already the wanted frame, the rectangle stays where it is.
        if (frame != before)
            strip->MoveFrameRect(expected, frame, before);
        toy->DrawInShelfFrame(&port, set);
        EXPECT_EQ(strip->GetCurIndex(), frame) << set;
        // The frame is drawn where the rectangle moved to; the ball's middle is red.
        EXPECT_NE(port.PixelRow(expected.Center().y)[expected.Center().x], 7) << set;
        EXPECT_NE(port.PixelRow(expected.Center().y)[expected.Center().x],
                  XDrawPort::kTransparentIndex)
            << set;
    }
    // The loop leaves the fourth set's frame showing. Sets 4 and -1 lie just outside 0 to 3, so
    // they must keep that frame yet clear the rectangle from 7 to transparent.
    const int shown = strip->GetCurIndex();
    for (int set : {4, -1}) {
        EXPECT_EQ(toy->FindInShelfIndex(set), -1);
        port.XFillRect(port.GetBounds(), 7);
        toy->DrawInShelfFrame(&port, set);
        EXPECT_EQ(strip->GetCurIndex(), shown);
        EXPECT_TRUE(AllOf(port, toy->GetDrawRect(), XDrawPort::kTransparentIndex)) << set;
    }

    auto* bare = BareToy<Sprite_Ball>(XTPoint<int>(60, 60));
    port.XFillRect(port.GetBounds(), 7);
    EXPECT_EQ(bare->FindInShelfIndex(0), -1);
    bare->DrawInShelfFrame(&port, 0);
    EXPECT_TRUE(AllOf(port, bare->GetDrawRect(), XDrawPort::kTransparentIndex));
}

TEST_F(ToyBase, TheFirstEventBannerShowsOnlyOnTheFrameTheToyIsGrabbed) {
    auto* plain = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(100, 100));
    auto* told = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(300, 100));
    for (const char* text : {"First tip", "Second tip"}) {
        Banner banner;
        std::strcpy(banner.text, text);
        banner.kind = Banner::kKindText;
        told->GetEventBanners().Append(banner);
    }
    // A toy without banners shows none.
    Mouse(XTPoint<int>(100, 100), true);
    world.Step(1);
    ASSERT_EQ(OrboSprite::GetGrabbingSprite(), plain);
    EXPECT_STREQ(plain->GetBannerToDisplayNow().text, "");
    Mouse(XTPoint<int>(100, 100), false);
    world.Step(1);

    Mouse(XTPoint<int>(300, 100), true);
    world.Step(1);
    ASSERT_EQ(OrboSprite::GetGrabbingSprite(), told);
    EXPECT_STREQ(told->GetBannerToDisplayNow().text, "First tip");
    // Emptied by hand while the toy stays held, so text after the next two frames would mean the
    // toy had shown its banner again.
    world.desktop->SetBannerToDisplayNow(Banner());
    Mouse(XTPoint<int>(320, 120), true);
    world.Step(2);
    EXPECT_STREQ(told->GetBannerToDisplayNow().text, "");
}

TEST_F(ToyBase, EveryLiveToyIsCounted) {
    // The count is shared between toys, so the test measures against its starting value.
    const int before = ToySprite::GetToyNum();
    auto* ball = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(100, 100));
    auto* model = Model();
    EXPECT_EQ(ToySprite::GetToyNum(), before + 2);
    world.Delete(ball);
    world.Delete(model);
    EXPECT_EQ(ToySprite::GetToyNum(), before);
}

} // namespace
} // namespace toytest
