#pragma once
// The sound player behind every XSound. All players share one table of 80 channels, each
// holding one converted wave in a voice of the audio device; a sound already in an idle
// channel is replayed from there, and a new one takes a free channel or the least used.
// Each player also keeps a queue of delayed sounds, played one after another with each
// starting 0.9 seconds before the one before it ends; one scheduler thread serves the
// queues of all players.

#include "engine/XStruct.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SoundScheduler;

// One playback's effects as the player takes them.
struct SoundPlayerFX {
    int32_t volume = 0;    // hundredths of a decibel of attenuation: 0 full, -10000 silent
    int32_t pan = 0;       // -10000 left to 10000 right
    int32_t frequency = 0; // hertz; 0 plays at the wave's own rate
    int32_t loop = 0;      // 1 or 0

    bool operator==(const SoundPlayerFX&) const = default;
};

class CDxSound {
public:
    static constexpr int kChannels = 80;
    // How long before a queued sound ends the next one starts.
    static constexpr uint32_t kQueueOverlapMs = 900;

    CDxSound() = default;
    CDxSound(const CDxSound&) = delete;
    CDxSound& operator=(const CDxSound&) = delete;

    // Joins the shared channel table and the queue scheduler. False when no sound output
    // is open.
    vlbool Init();
    // 16, or 8 when the output offers no more.
    int OutputBits() const { return itsOutputBits; }

    // Replays an idle channel that holds this sound (the same name, volume, pan and
    // frequency); channel receives its number.
    virtual vlbool PlayCached(const char* name, const SoundPlayerFX& fx, int* channel);
    // Reads the wave into a channel and plays it; channel receives its number, or -1.
    virtual vlbool Play(const char* name, const void* bytes, int length, const SoundPlayerFX& fx,
                        int* channel);
    // Stops every channel of the shared table, those of other players too.
    virtual void StopAll();
    // Adds a copy of the wave to this player's queue; false when the request could not be
    // made (no bytes, no memory, or a player that never joined the scheduler).
    virtual vlbool Queue(const char* name, const void* bytes, int length, const SoundPlayerFX& fx);
    // Drops every waiting request but the newest.
    virtual void CancelQueue();
    // Requests in the queue, the one whose sound is playing included.
    virtual int QueueSize();
    // Cancels the queue, then leaves the scheduler (waiting while it serves this player)
    // and the shared table; the last player to leave empties the table.
    virtual ~CDxSound();

private:
    friend class SoundScheduler;

    struct Request {
        bool valid = true;
        bool started = false;
        std::string name;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        SoundPlayerFX fx;
    };

    bool StartCached(const std::string& name, const SoundPlayerFX& fx, int* channel,
                     uint32_t* duration);
    bool StartWave(const std::string& name, const void* bytes, int length, const SoundPlayerFX& fx,
                   int* channel, uint32_t* duration);

    // For the scheduler: when this player's queue next needs serving (now when a request
    // waits to start, the end of the current wait when one has started), or nothing.
    std::optional<uint32_t> NextQueueStep(uint32_t now);
    // Ends a finished wait and starts the next request that plays.
    void ServeQueue(SoundScheduler& scheduler);

    std::mutex itsQueueLock;
    std::deque<Request> itsRequests; // oldest first
    uint32_t itsWaitEnd = 0;         // when the started oldest request has been waited out
    SoundScheduler* itsScheduler = nullptr;
    bool itsJoined = false;
    int itsOutputBits = 16;
};

class CPlatSoundManager : public CDxSound {
public:
    ~CPlatSoundManager() override = default;
};

// Opens the system's sound output for the run; without one, sound stays silent and every
// player's Init fails. The program's start-up calls it once, before any XSoundInit.
vlbool XSoundOpenAudio();
// Closes it again at the end of the run (players left over fall silent).
void XSoundCloseAudio();

// Start-up's check that the program's compressed sounds can be decoded. False means the
// user chose to quit; true with sound switched off for the run when the user chose to go
// on without it.
vlbool CheckACMAvail();

// What the check does with the decoder's answer: 0 ready, 6 no IMA ADPCM decoder, any
// other number a failure (shown as the error code).
vlbool CheckACMAnswer(int answer);

// Sound switched off for the rest of this run by CheckACMAvail; never saved.
extern vlbool g_SoundOffThisRun;
