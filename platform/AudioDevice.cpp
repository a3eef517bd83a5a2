/*
 * Keeps the pointer to the audio device in use, with a silent device to fall back on. The pointer
 * starts at the silent device and SetAudioDevice swaps null for it, so TheAudioDevice always has
 * something to dereference.
 */
#include "platform/AudioDevice.h"

#include <atomic>

namespace platform {
namespace {

// Stands in when no output could be opened: nothing plays and nothing is kept.
class SilentAudioDevice final : public AudioDevice {
public:
    bool Plays() const override { return false; }
    int OutputBits() const override { return 16; }
    void LoadVoice(int, VoiceSound) override {}
    void SetVoiceControls(int, const VoiceControls&) override {}
    bool StartVoice(int, bool) override { return false; }
    void StopVoice(int) override {}
    bool VoicePlaying(int) const override { return false; }
    void StartStream(std::shared_ptr<AudioStreamSource>, int) override {}
    void StopStream() override {}
};

SilentAudioDevice s_silent;
// Atomic, so that one thread can install a device while another looks it up.
std::atomic<AudioDevice*> s_device{&s_silent};

} // namespace

AudioDevice& TheAudioDevice() {
    return *s_device.load();
}

void SetAudioDevice(AudioDevice* device) {
    s_device.store(device ? device : &s_silent);
}

} // namespace platform
