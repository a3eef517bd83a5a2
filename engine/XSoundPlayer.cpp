/*
 * Plays waves through voices of one audio device, either at once or from a per-player queue. A
 * request first looks for an idle channel already loaded with the same sound, and only then is the
 * wave read and put into a channel. Queued requests take the same two steps, but on the
 * scheduler's call, one after another. The channel table has one lock and each queue has its own;
 * the two are not held together, so a slow wave load doesn't block a caller that queues a sound.
 * Init has to succeed before Queue accepts anything, and the destructor undoes it.
 */
#include "engine/XSoundPlayer.h"

#include "engine/CDlgGlobals.h"
#include "engine/SoundScheduler.h"
#include "engine/WaveData.h"
#include "engine/XApex.h"
#include "engine/XMessages.h"
#include "platform/AudioDevice.h"
#include "platform/Dialogs.h"
#include "platform/Trace.h"
#include "platform/WaveFile.h"

#include <algorithm>
#include <array>
#include <new>

// CheckACMAnswer sets this when the run goes on without a usable decoder. The players' own methods
// don't consult it.
vlbool g_SoundOffThisRun = false;

namespace {

struct Channel {
    CWave wave;
    bool loaded = false; // its voice holds the wave
    SoundPlayerFX fx;
    unsigned useCount = 0; // grows with every start and every time it is found busy
};

// Shared by every player and guarded by its lock, which is also held wherever the
// device in use is changed or reached.
struct ChannelTable {
    std::mutex lock;
    // Channels 0 to inUse - 1 have been handed out. The number only grows until ForgetChannels
    // sets it back to 0.
    int inUse = 0;
    std::array<Channel, CDxSound::kChannels> channels;
    // Players whose Init succeeded and that are not yet destroyed.
    int players = 0;
    // Owns the device opened by XSoundOpenAudio and is null when none is open. The platform layer
    // gets only a plain pointer to it.
    std::unique_ptr<platform::AudioDevice> systemAudio;
};

ChannelTable& Table() {
    // Never destroyed: a player left at exit may still reach it.
    static ChannelTable* table = new ChannelTable;
    return *table;
}

platform::VoiceControls ControlsOf(const SoundPlayerFX& fx) {
    return {fx.volume, fx.pan, fx.frequency};
}

// Empties every channel; the table's lock is held.
void ForgetChannels(ChannelTable& table, platform::AudioDevice& device) {
    for (int i = 0; i < table.inUse; ++i) {
        device.StopVoice(i);
        // The voice is given an empty wave before the channel is reset, because the reset frees
        // the samples the voice was loaded with.
        device.LoadVoice(i, {});
        table.channels[static_cast<size_t>(i)] = Channel{};
    }
    table.inUse = 0;
}

// With every channel in use: the idle one with the smallest use count, else the busy one
// with the smallest; ties go to the lower number. The table's lock is held.
int LeastUsedChannel(ChannelTable& table, platform::AudioDevice& device) {
    int idle = -1;
    int busy = -1;
    for (int i = 0; i < CDxSound::kChannels; ++i) {
        const Channel& channel = table.channels[static_cast<size_t>(i)];
        // best refers to whichever of the two candidates this channel competes for. With channel 0
        // idle at 3 uses, 1 busy at 1 and 2 idle at 2, idle moves from 0 to 2, busy becomes 1, and
        // 2 is returned even though channel 1 has the smaller count.
        int& best = channel.loaded && device.VoicePlaying(i) ? busy : idle;
        if (best < 0 || channel.useCount < table.channels[static_cast<size_t>(best)].useCount)
            best = i;
    }
    return idle >= 0 ? idle : busy;
}

} // namespace

vlbool CDxSound::Init() {
    // A second call must not count the player twice, since the destructor takes off just one.
    // After a failure itsJoined is still false, so Init can be tried again.
    if (itsJoined)
        return true;
    {
        ChannelTable& table = Table();
        std::lock_guard lock(table.lock);
        platform::AudioDevice& device = platform::TheAudioDevice();
        if (!device.Plays()) {
            platform::TraceLine(platform::TraceCategory::Sound, "No sound output is open");
            return false;
        }
        itsOutputBits = device.OutputBits();
        ++table.players;
    }
    itsJoined = true;
    itsScheduler = &SoundScheduler::Current();
    itsScheduler->Add(this);
    return true;
}

CDxSound::~CDxSound() {
    {
        // Marking the requests first makes a ServeQueue that is still running skip whatever it
        // hasn't begun, which shortens the wait in Remove. The queue lock is let go before Remove
        // because ServeQueue needs it to finish; holding it here would deadlock.
        std::lock_guard lock(itsQueueLock);
        for (Request& request : itsRequests)
            request.valid = false;
    }
    if (itsScheduler)
        itsScheduler->Remove(this);
    {
        std::lock_guard lock(itsQueueLock);
        itsRequests.clear();
    }
    if (!itsJoined)
        return;
    ChannelTable& table = Table();
    std::lock_guard lock(table.lock);
    // While other players remain, the channels keep their waves and any sound this player started
    // plays on.
    if (--table.players == 0)
        ForgetChannels(table, platform::TheAudioDevice());
}

// Both name and channel may be null. On a miss nothing is written to channel, and the caller is
// expected to go on to Play with the bytes.
vlbool CDxSound::PlayCached(const char* name, const SoundPlayerFX& fx, int* channel) {
    int ignored = -1;
    uint32_t duration = 0;
    return StartCached(name ? name : "", fx, channel ? channel : &ignored, &duration);
}

vlbool CDxSound::Play(const char* name, const void* bytes, int length, const SoundPlayerFX& fx,
                      int* channel) {
    int ignored = -1;
    uint32_t duration = 0;
    return StartWave(name ? name : "", bytes, length, fx, channel ? channel : &ignored, &duration);
}

bool CDxSound::StartCached(const std::string& name, const SoundPlayerFX& fx, int* channel,
                           uint32_t* duration) {
    ChannelTable& table = Table();
    std::lock_guard lock(table.lock);
    platform::AudioDevice& device = platform::TheAudioDevice();
    for (int i = 0; i < table.inUse; ++i) {
        Channel& c = table.channels[static_cast<size_t>(i)];
        if (!c.loaded)
            continue;
        if (device.VoicePlaying(i)) {
            // Each search that passes a busy channel raises its count, so long-running sounds
            // become less likely to be picked by LeastUsedChannel.
            ++c.useCount;
            continue;
        }
        // The bytes are not compared, so a name has to stand for one wave. Loop is left out of the
        // match because it is given afresh to StartVoice. A sound whose channel is still busy
        // isn't matched either; StartWave then loads a second copy, and the two can overlap.
        if (c.wave.Name() != name || c.fx.volume != fx.volume || c.fx.pan != fx.pan ||
            c.fx.frequency != fx.frequency)
            continue;
        if (!device.StartVoice(i, fx.loop != 0))
            continue;
        c.fx.loop = fx.loop;
        ++c.useCount;
        *channel = i;
        *duration = c.wave.DurationMs();
        return true;
    }
    return false;
}

bool CDxSound::StartWave(const std::string& name, const void* bytes, int length,
                         const SoundPlayerFX& fx, int* channel, uint32_t* duration) {
    *channel = -1;
    // Read first: a wave that can't be played takes no channel and stops no sound.
    CWave wave;
    std::string problem;
    if (!wave.Load(bytes, length, name.c_str(), &problem)) {
        platform::TraceLine(platform::TraceCategory::Sound, "Sound \"%s\" can't be read: %s",
                            name.c_str(), problem.c_str());
        return false;
    }

    ChannelTable& table = Table();
    std::lock_guard lock(table.lock);
    platform::AudioDevice& device = platform::TheAudioDevice();
    int chosen;
    if (table.inUse < kChannels) {
        // Free channels are used up in number order before any loaded wave is replaced.
        chosen = table.inUse++;
    } else {
        chosen = LeastUsedChannel(table, device);
        // The old sound has to stop before the assignment to c.wave below releases its samples.
        device.StopVoice(chosen);
    }
    Channel& c = table.channels[static_cast<size_t>(chosen)];
    c.wave = std::move(wave);
    c.fx = fx;
    // The samples are taken from the channel's own wave, as the local one has been moved from.
    // That wave must stay in place for as long as the voice is loaded with it.
    device.LoadVoice(chosen, {c.wave.Samples(), c.wave.NominalRate()});
    device.SetVoiceControls(chosen, ControlsOf(fx));
    c.loaded = true;
    *channel = chosen;
    // When the voice won't start, the channel stays loaded and its number is already stored, so a
    // later StartCached can still find the sound.
    if (!device.StartVoice(chosen, fx.loop != 0))
        return false;
    // The count carries on from the channel's earlier wave. With all 80 at 1, the first new sound
    // takes channel 0 and makes it 2, so the next one takes channel 1 rather than channel 0 again.
    ++c.useCount;
    *duration = c.wave.DurationMs();
    return true;
}

void CDxSound::StopAll() {
    ChannelTable& table = Table();
    std::lock_guard lock(table.lock);
    platform::AudioDevice& device = platform::TheAudioDevice();
    for (int i = 0; i < table.inUse; ++i)
        if (table.channels[static_cast<size_t>(i)].loaded)
            device.StopVoice(i);
}

// Returning true means only that the request was stored. The wave is not read until its turn
// comes, and one that can't be played is then dropped by ServeQueue.
vlbool CDxSound::Queue(const char* name, const void* bytes, int length, const SoundPlayerFX& fx) {
    if (!itsScheduler || !bytes || length <= 0)
        return false;
    try {
        Request request;
        request.name = name ? name : "";
        auto* begin = static_cast<const uint8_t*>(bytes);
        // The copy frees the caller to discard its buffer at once. Sharing it lets ServeQueue keep
        // the bytes alive without holding the lock.
        request.bytes = std::make_shared<const std::vector<uint8_t>>(begin, begin + length);
        request.fx = fx;
        std::lock_guard lock(itsQueueLock);
        itsRequests.push_back(std::move(request));
    } catch (ErrorType) {
        // The heap could not hold the copy: the sound is skipped, never shown.
        XApex::lastClearedError = XApex::theirError;
        XApex::theirError = ErrNone;
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Called after the queue lock has been released at the end of the try block, so the woken
    // thread can take it straight away.
    itsScheduler->Wake();
    return true;
}

void CDxSound::CancelQueue() {
    std::lock_guard lock(itsQueueLock);
    // Requests are marked rather than erased, because ServeQueue may be playing the front one with
    // the lock released. They count in QueueSize until it removes them. A sound already started
    // plays on and its wait still runs. Writing i + 1 keeps an empty queue from wrapping below
    // zero.
    for (size_t i = 0; i + 1 < itsRequests.size(); ++i)
        itsRequests[i].valid = false;
}

int CDxSound::QueueSize() {
    std::lock_guard lock(itsQueueLock);
    return static_cast<int>(itsRequests.size());
}

std::optional<uint32_t> CDxSound::NextQueueStep(uint32_t now) {
    std::lock_guard lock(itsQueueLock);
    if (itsRequests.empty())
        return std::nullopt;
    // A cancelled request at the front also answers now, so that ServeQueue comes round to remove
    // it.
    return itsRequests.front().started ? itsWaitEnd : now;
}

void CDxSound::ServeQueue(SoundScheduler& scheduler) {
    std::unique_lock lock(itsQueueLock);
    if (!itsRequests.empty() && itsRequests.front().started) {
        // The signed difference stays right when the 32-bit clock wraps: an end of 5 seen from
        // 0xFFFFFFFB gives 10, so there is still time to wait.
        if (static_cast<int32_t>(itsWaitEnd - scheduler.Now()) > 0)
            return;
        itsRequests.pop_front();
    }
    while (!itsRequests.empty()) {
        Request& oldest = itsRequests.front();
        if (!oldest.valid) {
            itsRequests.pop_front();
            continue;
        }
        // Only the scheduler takes requests off while the player lives, so the oldest
        // stays in place while the lock is released to play it.
        std::string name = oldest.name;
        std::shared_ptr<const std::vector<uint8_t>> bytes = oldest.bytes;
        SoundPlayerFX fx = oldest.fx;
        lock.unlock();
        int channel = -1;
        uint32_t duration = 0;
        bool started = StartCached(name, fx, &channel, &duration) ||
                       StartWave(name, bytes->data(), static_cast<int>(bytes->size()), fx, &channel,
                                 &duration);
        uint32_t now = scheduler.Now();
        lock.lock();
        if (!started) {
            itsRequests.pop_front();
            continue;
        }
        itsRequests.front().started = true;
        // A sound of 5000 ms gives a wait of 4100. One of 500 ms would make the unsigned
        // subtraction wrap, so it gives 0, which the next line raises to 1.
        uint32_t wait = duration > kQueueOverlapMs ? duration - kQueueOverlapMs : 0;
        itsWaitEnd = now + std::max<uint32_t>(wait, 1);
        return;
    }
}

vlbool XSoundOpenAudio() {
    ChannelTable& table = Table();
    {
        std::lock_guard lock(table.lock);
        if (table.systemAudio)
            return true;
    }
    std::string error;
    // Opened without the lock, so that players are not held up meanwhile.
    std::unique_ptr<platform::AudioDevice> device = platform::OpenSystemAudio(&error);
    if (!device) {
        platform::TraceLine(platform::TraceCategory::Sound, "No sound output: %s", error.c_str());
        return false;
    }
    std::lock_guard lock(table.lock);
    // The voices of the device in use until now are emptied before the switch; otherwise the table
    // would list channels that the new device has never loaded.
    ForgetChannels(table, platform::TheAudioDevice());
    table.systemAudio = std::move(device);
    platform::SetAudioDevice(table.systemAudio.get());
    return true;
}

void XSoundCloseAudio() {
    ChannelTable& table = Table();
    std::unique_ptr<platform::AudioDevice> closing;
    {
        std::lock_guard lock(table.lock);
        if (!table.systemAudio)
            return;
        // The order matters: the voices let go of the waves, then the platform drops its pointer,
        // and only then does ownership move out to be destroyed. No player can reach the device
        // once the lock is released.
        ForgetChannels(table, *table.systemAudio);
        platform::SetAudioDevice(nullptr);
        closing = std::move(table.systemAudio);
    }
    closing.reset(); // waits for the device's thread, so outside the lock
}

vlbool CheckACMAvail() {
    std::string problem;
    platform::DecoderCheck check = platform::CheckWaveDecoder(&problem);
    if (check != platform::DecoderCheck::Ready)
        platform::TraceLine(platform::TraceCategory::Sound,
                            "The wave decoder can't read the program's sounds: %s",
                            problem.c_str());
    // The platform's result becomes the number that CheckACMAnswer expects, so both share one set
    // of decisions.
    int answer = check == platform::DecoderCheck::Ready         ? 0
                 : check == platform::DecoderCheck::NoConverter ? 6
                                                                : 1;
    return CheckACMAnswer(answer);
}

vlbool CheckACMAnswer(int answer) {
    if (answer == 0)
        return true;
    using namespace platform;
    if (answer == 6) {
        if (g_DlgGlobals && g_DlgGlobals->warnAboutNoACM) {
            int result = ReportWarning(
                false, ErrAcmConverterMissing, 5529, 5513, &g_DlgGlobals->warnAboutNoACM,
                BoxStyle::OkCancel | BoxStyle::Topmost, nullptr, nullptr, answer);
            // OK quits so that the user can mend it; "Don't Show" goes on without sound.
            if (result == BoxResult::Ok && g_DlgGlobals->warnAboutNoACM)
                return false;
        }
        g_SoundOffThisRun = true;
        return true;
    }
    // Other failures offer no choice to quit: the run always goes on, with sound off.
    if (g_DlgGlobals)
        ReportWarning(false, ErrAcmUnexpected, 5529, 5513, &g_DlgGlobals->warnAboutBadACM,
                      BoxStyle::Topmost, nullptr, nullptr, answer);
    g_SoundOffThisRun = true;
    return true;
}
