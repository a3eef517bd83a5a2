// The stage's frames on their way to the window. Through the framebuffer presenter only the
// rectangles that changed in the screen port travel, nothing on a still frame and all of it
// after exposure, and still the screen always shows the screen port through the palette.
// On a virtual X display of the test's own, the window holds that frame pixel for pixel,
// and the screen port is the golden picture of it.
#include "engine/XApex.h"
#include "engine/XSprite.h"
#include "engine/XStage.h"
#include "platform/FramebufferPresenter.h"
#include "platform/SdlPresenter.h"
#include "platform/testing/FakeWindowSurface.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/PaletteWorld.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

using Rects = std::vector<platform::PresentRect>;

// A block of one colour with a notch of transparent pixels, so that the background shows.
class BlockSprite : public XSprite {
public:
    explicit BlockSprite(int colour) : itsColour(colour) {}
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        const XTPoint<int> origin = port->GetOrigin();
        const XTRect<int> bounds = port->GetBounds();
        for (int y = std::max(clip.top, spriteRect.top);
             y < std::min(clip.bottom, spriteRect.bottom); ++y)
            for (int x = std::max(clip.left, spriteRect.left);
                 x < std::min(clip.right, spriteRect.right); ++x) {
                const int bx = x + origin.x, by = y + origin.y;
                const bool notch = x - spriteRect.left < 6 && y - spriteRect.top < 6;
                if (!notch && bx >= bounds.left && bx < bounds.right && by >= bounds.top &&
                    by < bounds.bottom)
                    port->PixelRow(by)[bx - bounds.left] =
                        static_cast<unsigned char>(itsColour + (x + y) % 4);
            }
    }

private:
    int itsColour;
};

// Sets an environment variable while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : itsName(name) {
        if (const char* old = std::getenv(name))
            itsOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (itsOld)
            setenv(itsName, itsOld->c_str(), 1);
        else
            unsetenv(itsName);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* itsName;
    std::optional<std::string> itsOld;
};

// Passes frames on to another presenter and keeps the rectangles the screen port reported.
class Recorder final : public platform::Presenter {
public:
    explicit Recorder(platform::Presenter& next) : itsNext(next) {}
    void Present(const platform::PresentPicture& picture,
                 std::span<const platform::PresentRect> changed) override {
        reported.assign(changed.begin(), changed.end());
        itsNext.Present(picture, changed);
    }
    Rects reported;

private:
    platform::Presenter& itsNext;
};

class ScreenShowing : public PaletteWorld {
protected:
    ScreenShowing() {
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        g_ShlGlobals->screenWidth = kWidth;
        g_ShlGlobals->screenHeight = kHeight;
        WriteProgramPicture("Resource/Wallpaper/Checks.bmp", 10, 10,
                            [](int x, int y) { return 20 + (x / 5 + y / 5) % 2 * 30; });
        std::snprintf(g_ShlGlobals->playpenWallpaper, CShlGlobals::kPathSize, "%s", "Checks.bmp");
    }
    ~ScreenShowing() override { platform::SetPresenter(nullptr); }

    // Runs the stage with two blocks for some frames; move(frame) places the front block
    // before each, and after(frame) looks at what was shown.
    void RunStage(int frames, const std::function<XTRect<int>(int)>& move,
                  const std::function<void(int)>& after) {
        screen.XInitScreenPort();
        XStage stage;
        XStage::theirStage = &stage;
        XTRect<int> r = GetTheScreenRect();
        stage.InitStage(&r);
        XStage::InitMixBuffer(nullptr);
        BlockSprite back(60), front(130);
        for (BlockSprite* sprite : {&back, &front}) {
            ASSERT_TRUE(sprite->InitSprite(-1, "block", nullptr));
            sprite->SetVisible(true);
        }
        back.SetDrawRect(XTRect<int>(20, 30, 70, 80));
        stage.ZOrderSprites(true);
        for (int frame = 0; frame < frames; ++frame) {
            const XTRect<int> place = move(frame);
            if (frame == 0 || place != front.GetDrawRect())
                front.SetDrawRect(place);
            XDrawPort::OpenScreenDrawPort();
            stage.ZOrderSprites(false);
            stage.UpdateSprites();
            XDrawPort::CloseScreenDrawPort();
            after(frame);
        }
        XStage::DeleteMixBuffer();
        XStage::theirStage = nullptr;
    }

    // Screen pixels that are not the screen port's colour there.
    int Differing(const std::function<uint32_t(int, int)>& shownAt) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (shownAt(x, y) != XDrawPort::GetScreenColors()[screen.PixelRow(y)[x]])
                    ++differing;
        return differing;
    }

    XDrawPort screen;
};

TEST_F(ScreenShowing, OnlyTheChangedRectanglesTravelAndTheScreenStaysTrue) {
    platform::testing::FakeWindowSurface window(kWidth, kHeight);
    platform::FramebufferPresenter framebuffer(window);
    Recorder recorder(framebuffer);
    platform::SetPresenter(&recorder);
    auto moving = [](int frame) {
        // Moving for four frames, then still, then still again after the window is uncovered.
        const int step = std::min(frame, 3);
        return XTRect<int>(50 + 9 * step, 50 + 4 * step, 90 + 9 * step, 70 + 4 * step);
    };
    RunStage(7, moving, [&](int frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Differing([&](int x, int y) { return window.ScreenAt(x, y); }), 0);
        const size_t shows = window.shows.size();
        if (frame == 0) {
            EXPECT_EQ(shows, 1u);
        } else if (frame <= 3) {
            ASSERT_EQ(shows, static_cast<size_t>(frame + 1));
            EXPECT_FALSE(recorder.reported.empty());
            EXPECT_EQ(window.shows.back(), recorder.reported);
            int area = 0;
            for (const platform::PresentRect& r : window.shows.back())
                area += (r.right - r.left) * (r.bottom - r.top);
            EXPECT_LT(area, kWidth * kHeight / 2); // the blocks' places, not the whole
        } else if (frame == 4) {
            EXPECT_TRUE(recorder.reported.empty());
            EXPECT_EQ(shows, 4u); // a still frame sends nothing
            window.Expose();
        } else if (frame == 5) {
            ASSERT_EQ(shows, 5u);
            EXPECT_EQ(window.shows.back(), (Rects{{0, 0, kWidth, kHeight}}));
        } else {
            EXPECT_EQ(shows, 5u);
        }
    });
    EXPECT_EQ(window.badRects, 0);
}

TEST_F(ScreenShowing, OnAnXDisplayTheWindowHoldsTheScreenPortPixelForPixel) {
    VirtualDisplay display(kWidth + 64, kHeight + 64);
    if (display.Name().empty())
        GTEST_SKIP() << "Xvfb could not start";
    const ScopedVariable displayName("DISPLAY", display.Name());
    const ScopedVariable driver("SDL_VIDEODRIVER", "x11");
    constexpr char kTitle[] = "Kibo II screen test";
    std::string error;
    auto presenter = platform::SdlPresenter::Create(kTitle, kWidth, kHeight, &error);
    ASSERT_TRUE(presenter) << error;
    platform::SetPresenter(presenter.get());
    RunStage(
        6,
        [](int frame) {
            return XTRect<int>(50 + 7 * frame, 50 + 3 * frame, 90 + 7 * frame, 70 + 3 * frame);
        },
        [&](int) { presenter->PumpEvents(); });
    EXPECT_TRUE(MatchesGolden(screen, "screen_frame"));

    const std::vector<uint32_t> shown = display.WindowPixels(kTitle, kWidth, kHeight);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight))
        << "the window is not on the virtual display (did SDL's video start earlier with "
           "another driver?)";
    EXPECT_EQ(Differing([&](int x, int y) { return shown[static_cast<size_t>(y) * kWidth + x]; }),
              0);
}

} // namespace
