#pragma once
// Serves the queues of delayed sounds of every sound player. One thread does it for all
// of them: it starts each player's oldest request, waits out that sound's duration less
// the overlap, and goes on with the next, never holding a player's queue lock while it
// waits, so queueing, cancelling and deleting a player never stall the window thread.
// Tests make a manual scheduler and step it with the installed clock.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CDxSound;

class SoundScheduler {
public:
    enum class Mode {
        Thread, // its own thread on the monotonic clock; started with the first player
        Manual, // served only by ServeDue, on platform::TheClock()
    };

    explicit SoundScheduler(Mode mode);
    ~SoundScheduler();
    SoundScheduler(const SoundScheduler&) = delete;
    SoundScheduler& operator=(const SoundScheduler&) = delete;

    // The scheduler new players join: the one installed, or the program's own.
    static SoundScheduler& Current();
    // Installs a scheduler (not owned) for the players made from now on; null restores
    // the program's own.
    static void Install(SoundScheduler* scheduler);

    void Add(CDxSound* player);
    // Forgets the player, waiting while it is being served.
    void Remove(CDxSound* player);
    // A player's queue changed.
    void Wake();
    // Manual mode: serves every queue whose next step is due now.
    void ServeDue();

    // Milliseconds on this scheduler's clock.
    uint32_t Now() const;

private:
    // The player whose next step is due first, or nothing; wait receives the
    // milliseconds until the first step that is not yet due.
    CDxSound* FindDue(uint32_t now, std::optional<int32_t>* wait);
    void Run(uint64_t generation);

    const Mode itsMode;
    std::mutex itsLock;
    std::condition_variable itsChanged;
    std::vector<CDxSound*> itsPlayers;
    CDxSound* itsServing = nullptr;
    uint64_t itsGeneration = 0; // a thread serves while this still has its start value
    std::thread itsThread;
};
