/*
 * Plays sound through SDL, which pulls the samples: its audio thread calls Fill, and Fill has the
 * mixer render straight into SDL's buffer. OpenSystemAudio hands out a device only once Open has
 * succeeded. Otherwise the device is destroyed, and its destructor undoes just the steps that were
 * completed.
 */
#include "platform/AudioDevice.h"
#include "platform/Trace.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlAudioDevice final : public MixerDevice {
public:
    ~SdlAudioDevice() override {
        // Must come before the base class and its mixer are destroyed, as the callback uses the
        // mixer.
        if (itsDevice != 0)
            SDL_CloseAudioDevice(itsDevice); // waits for the callback to end
        if (itsSubsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Plays() const override { return true; }
    int OutputBits() const override { return 16; }

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = SDL_GetError();
            return false;
        }
        // Set at once, so that the subsystem is also shut down when opening the device fails
        // below.
        itsSubsystemStarted = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kAudioRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 512; // about 23 ms: short enough for sounds to follow the frames
        wanted.callback = &SdlAudioDevice::Fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        itsDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (itsDevice == 0) {
            *error = SDL_GetError();
            return false;
        }
        TraceLine(TraceCategory::Sound, "Sound output: %s, %d Hz, %d channels",
                  SDL_GetCurrentAudioDriver(), obtained.freq, obtained.channels);
        // SDL opens devices paused; this starts the callbacks.
        SDL_PauseAudioDevice(itsDevice, 0);
        return true;
    }

private:
    static void Fill(void* self, Uint8* stream, int length) {
        // A frame is two 16-bit samples, 4 bytes, so 2048 bytes make 512 frames.
        static_cast<SdlAudioDevice*>(self)->itsMixer.Render(reinterpret_cast<int16_t*>(stream),
                                                            length / 4);
    }

    SDL_AudioDeviceID itsDevice = 0;
    bool itsSubsystemStarted = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSystemAudio(std::string* error) {
    auto device = std::make_unique<SdlAudioDevice>();
    // Open writes its reason unconditionally, while the caller's pointer may be null.
    std::string reason;
    if (!device->Open(&reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return device;
}

} // namespace platform
