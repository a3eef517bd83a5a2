// SIGTERM and SIGINT end the frame loop however they fall: also when they come while a frame
// is being made rather than while the loop sleeps on a still X window, where nothing else
// would wake it.
#include "platform/QuitSignals.h"
#include "platform/SdlPresenter.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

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

std::chrono::steady_clock::time_point In(int milliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

} // namespace

TEST(QuitSignals, ASignalThatCameBetweenSleepsEndsTheLoopOnAStillXWindow) {
    VirtualDisplay display(200, 150);
    if (display.Name().empty())
        GTEST_SKIP() << "Xvfb could not start";
    const ScopedVariable displayName("DISPLAY", display.Name());
    const ScopedVariable driver("SDL_VIDEODRIVER", "x11");
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::string error;
        auto presenter = platform::SdlPresenter::Create("quit signal test", 64, 48, &error);
        ASSERT_TRUE(presenter) << error;
        // The window's mapping and first exposure are taken: the connection is still after.
        ASSERT_TRUE(presenter->WaitEvents(In(400)));
        // Raised here it is handled at once, outside the loop's sleep.
        std::raise(signal);
        EXPECT_FALSE(presenter->WaitEvents(In(2000))) << "the loop slept through the signal";
        EXPECT_FALSE(platform::TakeQuitSignal()) << "the signal was taken once only";
        // A still window after it sleeps its time out and stays open.
        EXPECT_TRUE(presenter->WaitEvents(In(100)));
    }
}
