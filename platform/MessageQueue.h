#pragma once
// The window thread's message queue. Messages come in this order: those the program
// posted, the quit message, the window's own events (from a MessageSource), and last the
// timer's tick. The timer works as the system timer the program was written for: while
// its period has passed one tick waits, never more, and ticks the program was too busy to
// take are skipped, not made up. Between messages the thread sleeps until the next tick is
// due, an event comes or a watched descriptor becomes readable.

#include "platform/WindowMessages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class MessageSource {
public:
    virtual ~MessageSource() = default;
    // One event of the window as a message; false when none is waiting.
    virtual bool Take(WindowMessage& out) = 0;
    // Sleeps until an event may be waiting, one of the descriptors is readable or the
    // milliseconds have passed (none given: no limit).
    virtual void Wait(std::optional<uint32_t> milliseconds, std::span<const int> descriptors) = 0;
};

// A timer that fires every period: Due says whether a tick waits, Take takes it.
class TickTimer {
public:
    void Start(uint32_t period, uint32_t now);
    void Stop() { itsRunning = false; }
    bool Running() const { return itsRunning; }
    bool Due(uint32_t now) const;
    // Milliseconds until the tick is due (0 when it is).
    uint32_t Until(uint32_t now) const;
    // Takes the waiting tick: the next falls one period after this one was due, or one
    // period from now when the program fell behind by more than a period.
    void Take(uint32_t now);

private:
    bool itsRunning = false;
    uint32_t itsPeriod = 0;
    uint32_t itsDue = 0;
};

class MessageQueue {
public:
    explicit MessageQueue(MessageSource& source) : itsSource(source) {}

    void Post(const WindowMessage& message) { itsPosted.push_back(message); }
    // Asks the loop to end: Get returns false with the code as the message's wparam once
    // the messages posted before it are taken.
    void PostQuit(uint32_t code);
    void SetTimer(uint32_t id, uint32_t period);
    void KillTimer(uint32_t id);
    // Calls ready on the window thread whenever the descriptor is readable.
    void Watch(int descriptor, std::function<void()> ready);
    void Unwatch(int descriptor);
    // The next message, waiting for one; false for the quit message.
    bool Get(WindowMessage& out);
    // A posted message, or the quit message once none is left, without waiting.
    std::optional<WindowMessage> TakePosted();

    // Milliseconds of the clock the timer runs on.
    static uint32_t Now();

private:
    void ServeDescriptors();

    struct Watched {
        int descriptor;
        std::function<void()> ready;
    };

    MessageSource& itsSource;
    std::deque<WindowMessage> itsPosted;
    std::optional<uint32_t> itsQuitCode;
    TickTimer itsTimer;
    uint32_t itsTimerId = 0;
    std::vector<Watched> itsWatched;
    std::vector<int> itsDescriptors;
};

} // namespace platform
