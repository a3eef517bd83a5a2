#pragma once
// The program's own mixer: 80 voices and one streaming voice summed into 16-bit stereo at
// 22050 Hz. Volumes and pans are in hundredths of a decibel of attenuation, as the sound
// player hands them over: a volume of 0 is full and -10000 silent; a negative pan quietens
// the right side, a positive one the left. The mixer is safe to drive from any thread
// while the device's thread renders.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

constexpr int kAudioRate = 22050;

// One voice's sound: mono samples at kAudioRate, made from a wave whose own rate was
// nominalRate (the rate that a frequency of the wave's own speed stands for).
struct VoiceSound {
    std::shared_ptr<const std::vector<int16_t>> samples;
    int nominalRate = kAudioRate;
};

struct VoiceControls {
    int volume = 0;    // -10000 (silent) to 0 (full)
    int pan = 0;       // -10000 (left only) to 10000 (right only)
    int frequency = 0; // hertz of the wave's own samples; 0 plays at its own rate
};

// Feeds the streaming voice. Fill runs on the device's thread with the mixer locked, so
// it must only copy samples that are ready.
class AudioStreamSource {
public:
    virtual ~AudioStreamSource() = default;
    // Writes up to frames stereo frames (left, right) at kAudioRate; fewer ends the stream.
    virtual int Fill(int16_t* stereo, int frames) = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 80;
    static constexpr int kMinFrequency = 100;
    static constexpr int kMaxFrequency = 100000;

    void Load(int voice, VoiceSound sound);
    void SetControls(int voice, const VoiceControls& controls);
    bool Start(int voice, bool loop);
    void Stop(int voice);
    bool Playing(int voice) const;

    void StartStream(std::shared_ptr<AudioStreamSource> source, int volume);
    void StopStream();
    bool StreamPlaying() const;

    // Mixes the next frames stereo frames into out (left, right interleaved).
    void Render(int16_t* out, int frames);
    // The frames rendered so far: the output's own clock.
    uint64_t FramesRendered() const { return itsFramesRendered.load(); }

private:
    struct Voice {
        VoiceSound sound;
        float leftGain = 1.0f;
        float rightGain = 1.0f;
        uint64_t step = uint64_t{1} << 32; // source samples per output frame, 32.32
        uint64_t position = 0;             // 32.32
        bool playing = false;
        bool loop = false;
    };

    static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }
    void MixVoice(Voice& voice, float* mix, int frames);

    mutable std::mutex itsLock;
    std::array<Voice, kVoices> itsVoices;
    std::shared_ptr<AudioStreamSource> itsStream;
    float itsStreamGain = 1.0f;
    std::vector<float> itsMix;
    std::vector<int16_t> itsStreamBuffer;
    std::atomic<uint64_t> itsFramesRendered{0};
};

// The linear gain of an attenuation in hundredths of a decibel; -10000 and below is 0.
float GainOf(int hundredthsOfDecibel);

} // namespace platform
