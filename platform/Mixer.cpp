/*
 * Sums the playing voices and the stream as floats and turns the result into 16-bit stereo. A
 * voice walks through its samples by a 32.32 fixed-point position: Start sets it to zero,
 * SetControls sets the step per output frame, and Render has MixVoice advance it. One lock covers
 * voices and stream, so a change falls between two buffers. Load comes before SetControls, because
 * the step is worked out from the loaded sound's rate.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kFractionScale = 1.0f / 4294967296.0f;

// The clamp comes before the narrowing, so a loud sum flattens at the limit instead of wrapping:
// 40000 becomes 32767.
int16_t ToSample(float value) {
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

} // namespace

float GainOf(int hundredthsOfDecibel) {
    if (hundredthsOfDecibel >= 0)
        return 1.0f;
    if (hundredthsOfDecibel <= -10000)
        return 0.0f;
    // Divided by 2000 because 20 dB, 2000 hundredths, is a factor of ten in amplitude: -2000 gives
    // 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void Mixer::Load(int voice, VoiceSound sound) {
    if (!Valid(voice))
        return;
    std::lock_guard lock(itsLock);
    Voice& v = itsVoices[static_cast<size_t>(voice)];
    v.sound = std::move(sound);
    // SetControls divides by this rate, so it must not stay zero.
    if (v.sound.nominalRate <= 0)
        v.sound.nominalRate = kAudioRate;
    v.playing = false;
    v.position = 0;
}

void Mixer::SetControls(int voice, const VoiceControls& controls) {
    if (!Valid(voice))
        return;
    float volume = GainOf(controls.volume);
    int pan = std::clamp(controls.pan, -10000, 10000);
    std::lock_guard lock(itsLock);
    Voice& v = itsVoices[static_cast<size_t>(voice)];
    v.leftGain = volume * (pan > 0 ? GainOf(-pan) : 1.0f);
    v.rightGain = volume * (pan < 0 ? GainOf(pan) : 1.0f);
    if (controls.frequency == 0) {
        v.step = uint64_t{1} << 32;
    } else {
        // The samples were resampled to the output rate, so the wave's own rate maps to a
        // step of one sample per frame.
        uint64_t hertz =
            static_cast<uint64_t>(std::clamp(controls.frequency, kMinFrequency, kMaxFrequency));
        // Source samples per output frame: a wave with a nominal rate of 22050 asked to play at
        // 11025 gives 0.5, stored as 2^31. The highest frequency shifted by 32 still fits well
        // inside 64 bits.
        v.step = (hertz << 32) / static_cast<uint64_t>(v.sound.nominalRate);
    }
}

bool Mixer::Start(int voice, bool loop) {
    if (!Valid(voice))
        return false;
    std::lock_guard lock(itsLock);
    Voice& v = itsVoices[static_cast<size_t>(voice)];
    if (!v.sound.samples || v.sound.samples->empty())
        return false;
    v.position = 0;
    v.loop = loop;
    v.playing = true;
    return true;
}

void Mixer::Stop(int voice) {
    if (!Valid(voice))
        return;
    std::lock_guard lock(itsLock);
    itsVoices[static_cast<size_t>(voice)].playing = false;
}

bool Mixer::Playing(int voice) const {
    if (!Valid(voice))
        return false;
    std::lock_guard lock(itsLock);
    return itsVoices[static_cast<size_t>(voice)].playing;
}

void Mixer::StartStream(std::shared_ptr<AudioStreamSource> source, int volume) {
    std::lock_guard lock(itsLock);
    itsStream = std::move(source);
    itsStreamGain = GainOf(volume);
}

void Mixer::StopStream() {
    std::shared_ptr<AudioStreamSource> old;
    std::lock_guard lock(itsLock);
    old.swap(itsStream); // released after the lock, off the device's thread
}

bool Mixer::StreamPlaying() const {
    std::lock_guard lock(itsLock);
    return itsStream != nullptr;
}

void Mixer::MixVoice(Voice& voice, float* mix, int frames) {
    const std::vector<int16_t>& samples = *voice.sound.samples;
    size_t count = samples.size();
    uint64_t end = static_cast<uint64_t>(count) << 32;
    for (int frame = 0; frame < frames; ++frame) {
        if (voice.position >= end) {
            if (!voice.loop) {
                voice.playing = false;
                return;
            }
            // A remainder and not one subtraction, since a large step can pass a short loop more
            // than once. The fraction survives, so the loop joins evenly: in 4 samples, 4.5
            // becomes 0.5.
            voice.position %= end;
        }
        size_t index = static_cast<size_t>(voice.position >> 32);
        float a = samples[index];
        // After the last sample a loop blends towards its first one, which joins the ends; a voice
        // that plays once holds its last value.
        float b = index + 1 < count ? samples[index + 1] : (voice.loop ? samples[0] : a);
        float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) * kFractionScale;
        float value = a + (b - a) * fraction;
        mix[2 * frame] += value * voice.leftGain;
        mix[2 * frame + 1] += value * voice.rightGain;
        voice.position += voice.step;
    }
}

void Mixer::Render(int16_t* out, int frames) {
    if (frames <= 0)
        return;
    itsFramesRendered += static_cast<uint64_t>(frames);
    size_t values = static_cast<size_t>(frames) * 2;
    std::lock_guard lock(itsLock);
    if (itsMix.size() < values)
        itsMix.resize(values);
    std::fill_n(itsMix.begin(), values, 0.0f);
    for (Voice& voice : itsVoices)
        if (voice.playing && voice.sound.samples && !voice.sound.samples->empty())
            MixVoice(voice, itsMix.data(), frames);
    if (itsStream) {
        if (itsStreamBuffer.size() < values)
            itsStreamBuffer.resize(values);
        // The clamp keeps a wrong count inside the buffer; the frames of a short last fill are
        // still heard.
        int got = std::clamp(itsStream->Fill(itsStreamBuffer.data(), frames), 0, frames);
        for (size_t i = 0; i < static_cast<size_t>(got) * 2; ++i)
            itsMix[i] += itsStreamBuffer[i] * itsStreamGain;
        if (got < frames)
            itsStream.reset();
    }
    for (size_t i = 0; i < values; ++i)
        out[i] = ToSample(itsMix[i]);
}

} // namespace platform
