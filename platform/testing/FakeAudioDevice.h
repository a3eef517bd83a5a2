#pragma once

#include "platform/AudioDevice.h"

#include <array>
#include <mutex>
#include <vector>

namespace platform::testing {

// A device that mixes like the real one but only when a test pulls frames, and records
// every voice it starts with the clock's time. Installs itself for its lifetime.
class FakeAudioDevice final : public MixerDevice {
public:
    struct Start {
        int voice = -1;
        bool loop = false;
        std::shared_ptr<const std::vector<int16_t>> samples;
        VoiceControls controls;
        uint32_t milliseconds = 0; // the clock's system milliseconds
    };

    FakeAudioDevice() { SetAudioDevice(this); }
    ~FakeAudioDevice() override { SetAudioDevice(nullptr); }
    FakeAudioDevice(const FakeAudioDevice&) = delete;
    FakeAudioDevice& operator=(const FakeAudioDevice&) = delete;

    bool Plays() const override { return plays; }
    int OutputBits() const override { return outputBits; }
    void LoadVoice(int voice, VoiceSound sound) override;
    void SetVoiceControls(int voice, const VoiceControls& controls) override;
    bool StartVoice(int voice, bool loop) override;

    // Mixes the next frames stereo frames; voices move on and end as they would.
    std::vector<int16_t> Render(int frames);
    std::vector<Start> Starts() const;
    void ClearStarts();
    int Loads() const;

    bool plays = true;
    int outputBits = 16;

private:
    mutable std::mutex itsLock;
    std::array<VoiceSound, kVoices> itsSounds;
    std::array<VoiceControls, kVoices> itsControls;
    std::vector<Start> itsStarts;
    int itsLoads = 0;
};

} // namespace platform::testing
