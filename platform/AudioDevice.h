#pragma once
// The sound output: a device with 80 voices, each holding one sound (16-bit mono samples
// at the output rate) played with its own volume, pan, frequency and loop, plus one
// streaming voice that a source feeds as it plays. The SDL device mixes them with the
// project's own mixer; the silent device stands in when no output can be opened; tests
// install a fake that records what was played.

#include "platform/Mixer.h"

#include <memory>
#include <string>

namespace platform {

class AudioDevice {
public:
    static constexpr int kVoices = Mixer::kVoices;

    virtual ~AudioDevice() = default;

    // Whether sound reaches the user (false for the silent device).
    virtual bool Plays() const = 0;
    // Bits per sample of the output.
    virtual int OutputBits() const = 0;
    // Stereo frames the output has taken so far (its own clock, which need not keep pace
    // with the system's); 0 for the silent device.
    virtual uint64_t FramesRendered() const { return 0; }

    // Voice operations; voice is 0 to kVoices - 1, anything else is ignored. Loading
    // stops the voice; an empty sound releases it.
    virtual void LoadVoice(int voice, VoiceSound sound) = 0;
    virtual void SetVoiceControls(int voice, const VoiceControls& controls) = 0;
    // Plays the voice's sound from its start; false when it holds none.
    virtual bool StartVoice(int voice, bool loop) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual bool VoicePlaying(int voice) const = 0;

    virtual void StartStream(std::shared_ptr<AudioStreamSource> source, int volume) = 0;
    virtual void StopStream() = 0;
};

// A device whose voices are mixed by a Mixer; the SDL device and the fake build on it.
class MixerDevice : public AudioDevice {
public:
    uint64_t FramesRendered() const override { return itsMixer.FramesRendered(); }
    void LoadVoice(int voice, VoiceSound sound) override { itsMixer.Load(voice, std::move(sound)); }
    void SetVoiceControls(int voice, const VoiceControls& controls) override {
        itsMixer.SetControls(voice, controls);
    }
    bool StartVoice(int voice, bool loop) override { return itsMixer.Start(voice, loop); }
    void StopVoice(int voice) override { itsMixer.Stop(voice); }
    bool VoicePlaying(int voice) const override { return itsMixer.Playing(voice); }
    void StartStream(std::shared_ptr<AudioStreamSource> source, int volume) override {
        itsMixer.StartStream(std::move(source), volume);
    }
    void StopStream() override { itsMixer.StopStream(); }

protected:
    Mixer itsMixer;
};

// The device in use: the one installed, or the silent device.
AudioDevice& TheAudioDevice();
// Installs a device (not owned); null restores the silent device.
void SetAudioDevice(AudioDevice* device);

// Opens the system's sound output through SDL (kAudioRate, 16-bit, stereo); null with
// the reason when there is none.
std::unique_ptr<AudioDevice> OpenSystemAudio(std::string* error);

} // namespace platform
