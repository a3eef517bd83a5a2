// A second start of the program: it asks the first to come to the front, and the first
// acts on that exact request only.

#include "shell/OneCopy.h"
#include "platform/MessageQueue.h"
#include "platform/SingleInstance.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "shell/ShlWndProc.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

TEST(OneCopy, TheRunningCopyComesToTheFrontForTheExactRequestOnly) {
    TestWorld world;
    platform::testing::FakeClock clock;
    platform::testing::FakeMainWindow window(clock, {"Kibo II", {0, 0, 624, 440}, false});
    platform::MessageQueue queue(window);
    platform::SingleInstance first(world.Roots().user);
    EXPECT_FALSE(IsACopyOfKiboIIAlreadyRunning(first));
    ListenForSecondCopies(first, queue);

    platform::SingleInstance second(world.Roots().user);
    std::vector<uint8_t> wrong = BringToFrontRequest();
    wrong[4] ^= 1; // another word
    ASSERT_TRUE(second.Send(wrong, 1, 1));
    std::vector<uint8_t> longer = BringToFrontRequest();
    longer.push_back(0);
    ASSERT_TRUE(second.Send(longer, 1, 1));
    EXPECT_TRUE(IsACopyOfKiboIIAlreadyRunning(second)); // sends the real one

    platform::WindowMessage message;
    ASSERT_TRUE(queue.Get(message)); // all three are read; one message comes of them
    EXPECT_EQ(message.message, WM_USER_BRING2FRONT);
    EXPECT_EQ(message.wparam, OwnMessageWord());
    queue.PostQuit(0);
    EXPECT_FALSE(queue.Get(message));
    StopListeningForSecondCopies(first, queue);
}
