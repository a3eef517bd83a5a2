// What the main window does with its messages before it has menus: moves and sizes, the
// size limits by mode, activation, closing and a second copy's call to the front.

#include "engine/CShlGlobals.h"
#include "engine/XMessages.h"
#include "platform/MessageQueue.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "shell/ShellState.h"
#include "shell/ShlWndProc.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using platform::WindowMessage;

namespace {

// Calls the window procedure directly, with no loop running, and looks at the globals, the fake
// window's call list and the queue. The clock stands before the window and the window before the
// queue, because each is built from the one before it.
class WindowProcedure : public ::testing::Test {
protected:
    WindowProcedure() : window(clock, {"Kibo II", {100, 50, 724, 490}, false}), queue(window) {
        // The globals have to exist before the lines below write through g_ShlGlobals.
        world.CreateGlobals();
        ResetShellState();
        g_ShlGlobals->mainWindow = g_ShlGlobals->currentWindow = &window;
        g_ShlGlobals->screenWidth = 1280;
        g_ShlGlobals->screenHeight = 1024;
        g_MessageQueue = &queue;
    }
    ~WindowProcedure() override {
        // This runs before the members are destroyed, so the global pointer is cleared while the
        // queue is still there.
        g_MessageQueue = nullptr;
        ResetShellState();
    }

    TestWorld world;
    platform::testing::FakeClock clock;
    platform::testing::FakeMainWindow window;
    platform::MessageQueue queue;
};

} // namespace

TEST_F(WindowProcedure, AMoveIsThePlaypenRectangleOnlyWhileNothingElseMovesTheWindow) {
    struct Case {
        const char* what;
        int mode;
        int transitioning;
        bool modeSwitch;
        bool minimised;
        bool maximised;
        bool kept;
    };
    // Each later case differs from the first in one condition, which alone must be enough to leave
    // the playpen rectangle as it was.
    const Case cases[] = {
        {"playpen, settled", ShellMode::Playpen, 0, false, false, false, true},
        {"still starting", ShellMode::Playpen, 1, false, false, false, false},
        {"a mode switch runs", ShellMode::Playpen, 0, true, false, false, false},
        {"minimised", ShellMode::Playpen, 0, false, true, false, false},
        {"maximised", ShellMode::Playpen, 0, false, false, true, false},
        {"adoption centre", ShellMode::Adoption, 0, false, false, false, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        g_ShlGlobals->shellMode = c.mode;
        theTransitioning = c.transitioning;
        g_ShlGlobals->modeTransition = c.modeSwitch;
        window.minimised = c.minimised;
        window.maximised = c.maximised;
        const XTRect<int> before = g_ShlGlobals->playpenRect;
        // A new place for each case, so that a move wrongly kept shows up: the first stores 10,
        // 60, 510, 460, and the second, at x = 20, must leave that standing.
        x += 10;
        window.rect = {x, 60, x + 500, 460};
        // The message carries only the corner. The right and bottom edges expected below can come
        // only from the window's own rectangle.
        ShlWndProc({platform::WM_MOVE, 0, platform::PackPoint(x, 60)});
        const XTRect<int> expected = c.kept ? XTRect<int>(x, 60, x + 500, 460) : before;
        EXPECT_EQ(g_ShlGlobals->playpenRect, expected) << c.what;
    }
}

TEST_F(WindowProcedure, SizingKeepsTheMinimisedFlagAndTheRestoredRectangle) {
    // The fixture's reset leaves this at 1, and while it is not 0 no rectangle would be kept.
    theTransitioning = 0;
    window.rect = {100, 50, 900, 650};
    ShlWndProc({platform::WM_SIZE, platform::SIZE_MINIMIZED, 0});
    EXPECT_TRUE(g_ShlGlobals->windowMinimised);
    EXPECT_EQ(g_ShlGlobals->playpenRect, XTRect<int>());
    ShlWndProc({platform::WM_SIZE, platform::SIZE_MAXIMIZED, platform::PackPoint(800, 600)});
    EXPECT_FALSE(g_ShlGlobals->windowMinimised);
    EXPECT_EQ(g_ShlGlobals->playpenRect, XTRect<int>());
    // Only the restored size is stored, and as the window's place on the screen: 800 x 600 at 100,
    // 50 gives 900, 650. The two messages before it leave the rectangle empty.
    ShlWndProc({platform::WM_SIZE, platform::SIZE_RESTORED, platform::PackPoint(800, 600)});
    EXPECT_EQ(g_ShlGlobals->playpenRect, XTRect<int>(100, 50, 900, 650));
}

TEST_F(WindowProcedure, SizeLimitsFollowTheMode) {
    struct Case {
        int mode;
        platform::PresentRect limits; // smallest width, height, largest width, height
    };
    // The largest size is the screen size set by the fixture. The playpen may shrink to 400 x 370,
    // the adoption centre and toy box only to 624 x 440. The two modes with zeros come after modes
    // with real limits, so limits left over from the case before would be found.
    const Case cases[] = {
        {ShellMode::Playpen, {400, 370, 1280, 1024}}, {ShellMode::Adoption, {624, 440, 1280, 1024}},
        {ShellMode::ToyBox, {624, 440, 1280, 1024}},  {ShellMode::FullScreen, {0, 0, 0, 0}},
        {ShellMode::ScreenSaver, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        g_ShlGlobals->shellMode = c.mode;
        ApplyShlSizeLimits();
        EXPECT_EQ(window.limits, c.limits) << c.mode;
    }
}

TEST_F(WindowProcedure, TheFirstActivationInTheLoopEndsTheStartsTransition) {
    ShlWndProc({platform::WM_ACTIVATEAPP, 1, 0}); // before the loop: no change
    EXPECT_EQ(theTransitioning, 1);
    EXPECT_TRUE(g_ShlGlobals->windowActive);
    // From here an activation may end the transition. The one above came before the loop and
    // changed only the active flag, and the deactivation that follows changes only that flag too.
    g_ShellRun.loopRunning = true;
    ShlWndProc({platform::WM_ACTIVATEAPP, 0, 0});
    EXPECT_EQ(theTransitioning, 1);
    EXPECT_FALSE(g_ShlGlobals->windowActive);
    ShlWndProc({platform::WM_ACTIVATEAPP, 1, 0});
    // A second activation must leave the count at 0 and not take it below.
    ShlWndProc({platform::WM_ACTIVATEAPP, 1, 0});
    EXPECT_EQ(theTransitioning, 0);
}

TEST_F(WindowProcedure, ASecondCopysCallRestoresAndRaisesOnlyWithTheExactWord) {
    struct Case {
        const char* what;
        int mode;
        bool minimised;
        uint32_t wparam;
        std::vector<std::string> calls;
    };
    // The marker fills the high word and the low word must be 0, so own | 1 is refused just like
    // another marker.
    const uint32_t own = kOwnMessageMarker << 16;
    const Case cases[] = {
        {"playpen", ShellMode::Playpen, false, own, {"front"}},
        {"minimised playpen", ShellMode::Playpen, true, own, {"restore", "front"}},
        {"minimised adoption centre", ShellMode::Adoption, true, own, {"restore", "front"}},
        {"full screen", ShellMode::FullScreen, true, own, {"front"}},
        {"active background: the cover window", ShellMode::ActiveBackground, true, own, {}},
        {"another marker", ShellMode::Playpen, true, 0x12340000, {}},
        {"a low word", ShellMode::Playpen, true, own | 1, {}},
    };
    for (const Case& c : cases) {
        g_ShlGlobals->shellMode = c.mode;
        window.minimised = c.minimised;
        // The window keeps adding to its call list, so it is emptied to leave only this message's
        // calls. In full screen even a minimised window is raised without a restore.
        window.calls.clear();
        ShlWndProc({WM_USER_BRING2FRONT, c.wparam, 0});
        EXPECT_EQ(window.calls, c.calls) << c.what;
    }
}

TEST_F(WindowProcedure, ClosingHidesTheWindowAndEndsTheLoop) {
    ShlWndProc({platform::WM_CLOSE, 0, 0});
    EXPECT_EQ(window.calls, std::vector<std::string>{"hide"});
    EXPECT_TRUE(g_WantToQuit);
    // Closing does not end the loop by itself: it posts WM_QUIT with exit code 0, which is taken
    // from the queue here.
    const auto quit = queue.TakePosted();
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->message, platform::WM_QUIT);
    EXPECT_EQ(quit->wparam, 0u);
}
