// The whole program run in a test: its window, its frames and what it saves.

#include "engine/XApex.h"
#include "engine/XSprite.h"
#include "shell/WinMain32.h"
#include "tests/shell/ShellWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using platform::WindowMessage;

namespace {

constexpr int kDefaultWidth = 624;
constexpr int kDefaultHeight = 440; // the stage's 420 and the menu bar's 20

std::vector<int32_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> words;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        words.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                             uint32_t(bytes[i + 3]) << 24));
    return words;
}

void CloseAt(platform::testing::FakeMainWindow& window, uint32_t milliseconds) {
    window.At(milliseconds, {platform::WM_CLOSE, 0, 0});
}

} // namespace

TEST(ShellRun, OpensKiboIICentredDrawsTheStageBelowTheBarAndKeepsItsPlace) {
    ShellWorld shell;
    EXPECT_EQ(shell.Run({}, [](auto& window) { CloseAt(window, 200); }), 0);
    EXPECT_EQ(shell.title, "Kibo II");
    EXPECT_FALSE(shell.systemPosition);
    // The dummy display is 1024 x 768.
    const platform::PresentRect centred{200, 164, 200 + kDefaultWidth, 164 + kDefaultHeight};
    EXPECT_EQ(shell.rect, centred);
    // With no pet adopted it opens in the adoption centre, which takes the default place
    // and size and keeps the window from shrinking below it.
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"move 200 164 824 604", "show", "front", "hide"}));
    EXPECT_EQ(shell.limits, (platform::PresentRect{kDefaultWidth, kDefaultHeight, 1024, 768}));

    // The picture is the client area: a plain bar over the stage's wallpaper.
    ASSERT_EQ(shell.presenter.width, kDefaultWidth);
    ASSERT_EQ(shell.presenter.height, kDefaultHeight);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < kDefaultWidth; x += 7)
            ASSERT_EQ(shell.presenter.At(x, y), shell.presenter.At(0, 0)) << x << ", " << y;
    std::set<uint32_t> stageColours;
    // The wallpaper, right of the supply shelf at the stage's top left.
    for (int y = 20; y < kDefaultHeight; y += 3)
        for (int x = 420; x < kDefaultWidth; x += 3)
            stageColours.insert(shell.presenter.At(x, y));
    EXPECT_GT(stageColours.size(), 1u);
    EXPECT_EQ(stageColours.count(shell.presenter.At(0, 0)), 0u);

    EXPECT_EQ(Words(shell.Setting("Playpen Rect")),
              (std::vector<int32_t>{200, 164, 200 + kDefaultWidth, 164 + kDefaultHeight}));
    EXPECT_EQ(Words(shell.Setting("Number Times Run")), std::vector<int32_t>{1});
}

namespace {

// A sprite whose frame raises a numbered error.
class BrokenSprite : public XSprite {
public:
    vlbool Update(vlbool) override { XTHROW(ErrDataCorruption, "\\KboFiles\\Broken.dat"); }
};

} // namespace

TEST(ShellRun, AnErrorInAFrameEndsTheRunAfterSavingAndIsShownLast) {
    ShellWorld shell;
    auto broken = std::make_unique<BrokenSprite>();
    const int code = shell.Run({}, [&](auto& window) {
        window.At(100, [&] {
            broken->InitSprite(-1, "broken", nullptr);
            broken->SetVisible(true);
        });
        CloseAt(window, 5000); // never reached
    });
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(shell.world.dialogs.shown.empty());
    const platform::DialogRequest& last = shell.world.dialogs.shown.back();
    EXPECT_EQ(last.caption, "Kibo II Error");
    EXPECT_NE(last.text.find("Broken.dat"), std::string::npos) << last.text;
    EXPECT_LT(shell.clock.preciseMilliseconds, 1000u);
    // The loop had been reached: the run's settings and place were saved first.
    EXPECT_FALSE(shell.Setting("Playpen Rect").empty());
}

TEST(ShellRun, ASecondCopyBringsTheRunningOneToTheFrontAndEnds) {
    ShellWorld shell;
    int secondCode = -1;
    const int code = shell.Run({}, [&](auto& window) {
        window.At(100, [&] {
            window.minimised = true;
            // A second start, as another process would make it.
            std::string name = "kibo2";
            char* argv[] = {name.data(), nullptr};
            secondCode = KiboMain(1, argv);
        });
        CloseAt(window, 300);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(secondCode, 0);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"move 200 164 824 604", "show", "front",
                                                     "restore", "front", "hide"}));
}
