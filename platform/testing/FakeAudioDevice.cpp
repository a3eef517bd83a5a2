/*
 * Notes what is loaded and set on each voice, then passes the call to the base device, so the
 * mixing goes on as usual. A successful start is stored with the sound and controls its voice had
 * at that moment. One lock guards these records, and it is released before the base device is
 * called.
 */
#include "platform/testing/FakeAudioDevice.h"

#include "platform/Clock.h"

namespace platform::testing {

void FakeAudioDevice::LoadVoice(int voice, VoiceSound sound) {
    if (voice >= 0 && voice < kVoices) {
        std::lock_guard lock(itsLock);
        // Copied before the move below. A sound without samples replaces the record but doesn't
        // count as a load.
        itsSounds[static_cast<size_t>(voice)] = sound;
        if (sound.samples)
            ++itsLoads;
    }
    MixerDevice::LoadVoice(voice, std::move(sound));
}

void FakeAudioDevice::SetVoiceControls(int voice, const VoiceControls& controls) {
    if (voice >= 0 && voice < kVoices) {
        std::lock_guard lock(itsLock);
        itsControls[static_cast<size_t>(voice)] = controls;
    }
    MixerDevice::SetVoiceControls(voice, controls);
}

bool FakeAudioDevice::StartVoice(int voice, bool loop) {
    // The base device decides first, so a refused start leaves no record.
    bool started = MixerDevice::StartVoice(voice, loop);
    if (started) {
        std::lock_guard lock(itsLock);
        size_t v = static_cast<size_t>(voice);
        itsStarts.push_back(
            {voice, loop, itsSounds[v].samples, itsControls[v], TheClock().SystemMilliseconds()});
    }
    return started;
}

std::vector<int16_t> FakeAudioDevice::Render(int frames) {
    // Two values per stereo frame: 100 frames give 200.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    itsMixer.Render(out.data(), frames);
    return out;
}

std::vector<FakeAudioDevice::Start> FakeAudioDevice::Starts() const {
    std::lock_guard lock(itsLock);
    return itsStarts;
}

void FakeAudioDevice::ClearStarts() {
    std::lock_guard lock(itsLock);
    itsStarts.clear();
}

int FakeAudioDevice::Loads() const {
    std::lock_guard lock(itsLock);
    return itsLoads;
}

} // namespace platform::testing
