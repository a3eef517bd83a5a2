/*
 * Lets a second start of the program wake the first and then give way to it. Both sides build the
 * request with BringToFrontRequest, so what is sent and what is expected can't drift apart.
 */
#include "shell/OneCopy.h"

#include "engine/XTrace.h"
#include "platform/MessageQueue.h"
#include "platform/SingleInstance.h"
#include "shell/ShlWndProc.h"

#include <algorithm>

namespace {

constexpr int kTries = 50;
constexpr int kPauseMilliseconds = 100;

// Low byte first, whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void PutWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

} // namespace

std::vector<uint8_t> BringToFrontRequest() {
    std::vector<uint8_t> request;
    PutWord(request, WM_USER_BRING2FRONT);
    PutWord(request, OwnMessageWord());
    PutWord(request, 0);
    return request;
}

bool IsACopyOfKiboIIAlreadyRunning(const platform::SingleInstance& instance) {
    if (instance.IsFirst())
        return false;
    if (!instance.Send(BringToFrontRequest(), kTries, kPauseMilliseconds))
        XTrace("another copy runs but did not answer; this one ends");
    // The answer is true even when the request got no reply; the running copy still has
    // precedence.
    return true;
}

void ListenForSecondCopies(platform::SingleInstance& instance, platform::MessageQueue& queue) {
    const int socket = instance.Listen();
    if (socket < 0)
        return;
    // The callback keeps references to both objects, so they must outlive the watch;
    // StopListeningForSecondCopies ends it.
    queue.Watch(socket, [&instance, &queue] {
        instance.TakeRequests([&queue](std::span<const uint8_t> request) {
            const std::vector<uint8_t> expected = BringToFrontRequest();
            // Comparing with both ends also checks the length, so a request that is too short or
            // too long fails as well.
            if (!std::equal(request.begin(), request.end(), expected.begin(), expected.end())) {
                XTrace("a request of %zu bytes from another copy ignored", request.size());
                return;
            }
            queue.Post({WM_USER_BRING2FRONT, OwnMessageWord(), 0});
        });
    });
}

void StopListeningForSecondCopies(platform::SingleInstance& instance,
                                  platform::MessageQueue& queue) {
    // Listener is negative when there is no socket, and then nothing was watched.
    if (instance.Listener() >= 0)
        queue.Unwatch(instance.Listener());
}
