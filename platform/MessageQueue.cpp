/*
 * Gathers posted messages, a quit request, watched descriptors, the window's event source and one
 * timer into a single stream of messages. Get tries them in that order and sleeps in the source
 * when none has anything. Descriptor callbacks run inside Get, and what they post is delivered
 * before the source's next message.
 */
#include "platform/MessageQueue.h"

#include "platform/Clock.h"

#include <poll.h>

#include <algorithm>

namespace platform {

// ---- TickTimer ------------------------------------------------------------------------------

namespace {
// Differences of the wrapping millisecond clock.
int32_t Ahead(uint32_t later, uint32_t earlier) {
    // The signed difference survives the clock's wrap: 5 against 0xFFFFFFFB gives 10. It holds
    // while the two times are less than 2^31 ms, about 24 days, apart.
    return static_cast<int32_t>(later - earlier);
}
} // namespace

void TickTimer::Start(uint32_t period, uint32_t now) {
    itsRunning = true;
    // A period of 0 becomes 1, so the due time always moves forward.
    itsPeriod = std::max<uint32_t>(period, 1);
    itsDue = now + itsPeriod;
}

bool TickTimer::Due(uint32_t now) const {
    return itsRunning && Ahead(now, itsDue) >= 0;
}

uint32_t TickTimer::Until(uint32_t now) const {
    const int32_t left = Ahead(itsDue, now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// Steps from the due time rather than from now, so late ticks don't add up to drift. With period
// 50 and due 100, taking at 120 makes 150 due; taking at 260 skips the missed ticks and makes 310
// due.
void TickTimer::Take(uint32_t now) {
    itsDue += itsPeriod;
    if (Ahead(itsDue, now) <= 0)
        itsDue = now + itsPeriod;
}

// ---- MessageQueue ---------------------------------------------------------------------------

uint32_t MessageQueue::Now() {
    Clock& clock = TheClock();
    return clock.PreciseMilliseconds().value_or(clock.SystemMilliseconds());
}

void MessageQueue::PostQuit(uint32_t code) {
    itsQuitCode = code;
}

// There is one timer: setting another id replaces the one running.
void MessageQueue::SetTimer(uint32_t id, uint32_t period) {
    itsTimerId = id;
    itsTimer.Start(period, Now());
}

void MessageQueue::KillTimer(uint32_t id) {
    if (id == itsTimerId)
        itsTimer.Stop();
}

// Watching a descriptor again replaces its callback. The two lists must change together, as one
// serves the callbacks and the other the waiting.
void MessageQueue::Watch(int descriptor, std::function<void()> ready) {
    Unwatch(descriptor);
    itsWatched.push_back({descriptor, std::move(ready)});
    itsDescriptors.push_back(descriptor);
}

void MessageQueue::Unwatch(int descriptor) {
    std::erase_if(itsWatched, [&](const Watched& w) { return w.descriptor == descriptor; });
    std::erase(itsDescriptors, descriptor);
}

void MessageQueue::ServeDescriptors() {
    if (itsDescriptors.empty())
        return;
    std::vector<pollfd> polled;
    for (int descriptor : itsDescriptors)
        polled.push_back({descriptor, POLLIN, 0});
    // A timeout of 0 only looks; nothing ready, or a failed poll, leaves the descriptors for the
    // next pass.
    if (poll(polled.data(), polled.size(), 0) <= 0)
        return;
    for (const pollfd& p : polled) {
        // Hang-ups and errors count as ready too, so the callback gets to notice a closed
        // descriptor.
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // The callback may unwatch descriptors; find it again by number.
        for (const Watched& w : itsWatched)
            if (w.descriptor == p.fd) {
                // Called through a copy, since the callback may unwatch itself and destroy the
                // stored one. The loop must then stop, as itsWatched may have changed under it.
                std::function<void()> ready = w.ready;
                ready();
                break;
            }
    }
}

std::optional<WindowMessage> MessageQueue::TakePosted() {
    if (!itsPosted.empty()) {
        const WindowMessage message = itsPosted.front();
        itsPosted.pop_front();
        return message;
    }
    // The quit waits until the posted messages are used up, and is given once.
    if (itsQuitCode) {
        const WindowMessage quit{WM_QUIT, *itsQuitCode, 0};
        itsQuitCode.reset();
        return quit;
    }
    return std::nullopt;
}

// Blocks until there is a message; false only for WM_QUIT, which out then holds with its code.
bool MessageQueue::Get(WindowMessage& out) {
    for (;;) {
        if (!itsPosted.empty()) {
            out = itsPosted.front();
            itsPosted.pop_front();
            return true;
        }
        if (itsQuitCode) {
            out = {WM_QUIT, *itsQuitCode, 0};
            itsQuitCode.reset();
            return false;
        }
        ServeDescriptors();
        if (!itsPosted.empty())
            continue;
        if (itsSource.Take(out))
            return true;
        const uint32_t now = Now();
        // The timer comes last, so a tick is given only when no other message is waiting.
        if (itsTimer.Due(now)) {
            itsTimer.Take(now);
            out = {WM_TIMER, itsTimerId, 0};
            return true;
        }
        // Left empty when no timer runs, so the wait has no time limit. The descriptors are passed
        // along so that they can end it too.
        std::optional<uint32_t> wait;
        if (itsTimer.Running())
            wait = itsTimer.Until(now);
        itsSource.Wait(wait, itsDescriptors);
    }
}

} // namespace platform
