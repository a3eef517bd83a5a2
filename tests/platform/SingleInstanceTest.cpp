// One copy per user root: the lock, the socket only the user may use, and requests read
// whole and handed on.

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each test gets its own root with a random number in its parent's name, so tests running side by
// side don't share a lock or socket.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        std::random_device random;
        // Only the path is built here; nothing creates the directory.
        folder = fs::temp_directory_path() / ("kibo-one-" + std::to_string(random())) / "user";
    }
    ~SingleInstanceTest() override {
        // The overload with an error code doesn't throw, which matters in a destructor, where an
        // escaping exception would end the program.
        std::error_code error;
        fs::remove_all(folder.parent_path(), error);
    }
    // Takes every waiting request of the first copy.
    std::vector<std::vector<uint8_t>> Requests(platform::SingleInstance& first) {
        std::vector<std::vector<uint8_t>> requests;
        // The span only views the request, so its bytes are copied to outlive the callback.
        first.TakeRequests(
            [&](std::span<const uint8_t> r) { requests.emplace_back(r.begin(), r.end()); });
        return requests;
    }
    fs::path folder;
};

} // namespace

TEST_F(SingleInstanceTest, TheFirstCopyHoldsTheLockUntilItEnds) {
    {
        platform::SingleInstance first(folder);
        EXPECT_TRUE(first.IsFirst());
        platform::SingleInstance second(folder);
        EXPECT_FALSE(second.IsFirst());
        EXPECT_EQ(second.Listen(), -1); // only the first listens
    }
    // Both copies above are gone by now, so the same process can take the lock again.
    platform::SingleInstance next(folder);
    EXPECT_TRUE(next.IsFirst());
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersAloneAndRequestsArriveWhole) {
    platform::SingleInstance first(folder);
    // A socket left by a run that ended is replaced.
    fs::create_directories(folder);
    { std::ofstream(folder / platform::SingleInstance::kSocketName) << "stale"; }
    // Binding a socket to a path that already exists fails, so Listen has to clear the ordinary
    // file first.
    ASSERT_GE(first.Listen(), 0);
    struct stat info {};
    ASSERT_EQ(stat(first.SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    platform::SingleInstance second(folder);
    const std::vector<uint8_t> request{1, 2, 3, 4, 5};
    ASSERT_TRUE(second.Send(request, 1, 1));
    const auto requests = Requests(first);
    // Send returned before anything was read: the request waited until TakeRequests ran on this
    // same thread.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], request);
    EXPECT_TRUE(Requests(first).empty());

    // Too long a request is not handed on.
    ASSERT_TRUE(
        second.Send(std::vector<uint8_t>(platform::SingleInstance::kMaxRequest + 1, 7), 1, 1));
    // Send still succeeds for one byte over the limit; it is the receiving side that drops the
    // request.
    EXPECT_TRUE(Requests(first).empty());
}

TEST_F(SingleInstanceTest, ASecondCopyGivesUpWhenNobodyListens) {
    platform::SingleInstance first(folder);
    platform::SingleInstance second(folder);
    const auto start = std::chrono::steady_clock::now();
    // The first copy holds the lock but never calls Listen. Three tries 20 ms apart make the 60 ms
    // checked below.
    EXPECT_FALSE(second.Send(std::vector<uint8_t>{1}, 3, 20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST_F(SingleInstanceTest, AFolderPathTooLongForASocketAddressStillWorks) {
    // These 120 characters alone overflow the path field of a Unix socket address, which holds 108
    // bytes on Linux.
    folder /= std::string(120, 'k');
    platform::SingleInstance first(folder);
    ASSERT_TRUE(first.IsFirst());
    ASSERT_GE(first.Listen(), 0);
    platform::SingleInstance second(folder);
    ASSERT_TRUE(second.Send(std::vector<uint8_t>{9}, 1, 1));
    EXPECT_EQ(Requests(first).size(), 1u);
}
