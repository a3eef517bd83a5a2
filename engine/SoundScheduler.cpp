/*
 * Keeps the list of players and repeatedly asks them for their next queue step, serves one that is
 * due, and otherwise sleeps until the nearest step or a notification. The list, the player being
 * served and the generation are guarded by one lock, which is let go while a player's queue is
 * served. A player joins with Add, announces changes with Wake and must be taken out with Remove
 * before it is destroyed.
 */
#include "engine/SoundScheduler.h"

#include "engine/XSoundPlayer.h"
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

std::atomic<SoundScheduler*> s_installed{nullptr};

SoundScheduler& ProgramScheduler() {
    static SoundScheduler scheduler(SoundScheduler::Mode::Thread);
    return scheduler;
}

} // namespace

SoundScheduler::SoundScheduler(Mode mode) : itsMode(mode) {}

SoundScheduler::~SoundScheduler() {
    SoundScheduler* self = this;
    // Uninstalls this scheduler only while it is still the installed one, so a later one stays in
    // place.
    s_installed.compare_exchange_strong(self, nullptr);
    std::thread ending;
    {
        std::lock_guard lock(itsLock);
        ++itsGeneration;
        // Moved out under the lock but joined after it, because Run needs the lock to see the new
        // generation and end.
        ending = std::move(itsThread);
    }
    itsChanged.notify_all();
    if (ending.joinable())
        ending.join();
}

SoundScheduler& SoundScheduler::Current() {
    SoundScheduler* installed = s_installed.load();
    return installed ? *installed : ProgramScheduler();
}

void SoundScheduler::Install(SoundScheduler* scheduler) {
    s_installed.store(scheduler);
}

uint32_t SoundScheduler::Now() const {
    if (itsMode == Mode::Manual) {
        platform::Clock& clock = platform::TheClock();
        return clock.PreciseMilliseconds().value_or(clock.SystemMilliseconds());
    }
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SoundScheduler::Add(CDxSound* player) {
    {
        std::lock_guard lock(itsLock);
        if (std::find(itsPlayers.begin(), itsPlayers.end(), player) == itsPlayers.end())
            itsPlayers.push_back(player);
        // The thread starts with the current generation; one still ending from an earlier Remove
        // holds an older number and can't go on.
        if (itsMode == Mode::Thread && !itsThread.joinable())
            itsThread = std::thread(&SoundScheduler::Run, this, itsGeneration);
    }
    itsChanged.notify_all();
}

void SoundScheduler::Remove(CDxSound* player) {
    std::thread ending;
    {
        std::unique_lock lock(itsLock);
        std::erase(itsPlayers, player);
        // Once erased the player can't be picked again, so after this wait nothing here uses it.
        itsChanged.wait(lock, [&] { return itsServing != player; });
        // The thread lives while there are players; its generation tells it to end.
        if (itsPlayers.empty() && itsThread.joinable()) {
            ++itsGeneration;
            ending = std::move(itsThread);
        }
    }
    itsChanged.notify_all();
    if (ending.joinable())
        ending.join();
}

void SoundScheduler::Wake() {
    // Taken so that a wake can't fall between the thread's look at the queues and its wait.
    { std::lock_guard lock(itsLock); }
    itsChanged.notify_all();
}

CDxSound* SoundScheduler::FindDue(uint32_t now, std::optional<int32_t>* wait) {
    for (CDxSound* player : itsPlayers) {
        std::optional<uint32_t> next = player->NextQueueStep(now);
        if (!next)
            continue;
        // The signed difference holds across the clock's wrap: a step at 5 seen at 4294967290 is
        // 11 milliseconds ahead.
        int32_t delta = static_cast<int32_t>(*next - now);
        if (delta <= 0)
            return player;
        if (!*wait || delta < **wait)
            *wait = delta;
    }
    return nullptr;
}

void SoundScheduler::ServeDue() {
    for (;;) {
        CDxSound* due = nullptr;
        {
            std::lock_guard lock(itsLock);
            std::optional<int32_t> wait;
            // The clock is read afresh each round, so a step that falls due during serving is
            // taken too.
            due = FindDue(Now(), &wait);
            if (!due)
                return;
            itsServing = due;
        }
        due->ServeQueue(*this);
        {
            std::lock_guard lock(itsLock);
            itsServing = nullptr;
        }
        itsChanged.notify_all();
    }
}

void SoundScheduler::Run(uint64_t generation) {
    std::unique_lock lock(itsLock);
    while (itsGeneration == generation) {
        std::optional<int32_t> wait;
        CDxSound* due = FindDue(Now(), &wait);
        if (due) {
            itsServing = due;
            lock.unlock();
            due->ServeQueue(*this);
            lock.lock();
            itsServing = nullptr;
            itsChanged.notify_all();
        } else if (wait) {
            itsChanged.wait_for(lock, std::chrono::milliseconds(*wait));
        } else {
            itsChanged.wait(lock);
        }
    }
}
