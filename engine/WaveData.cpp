/*
 * Turns the bytes of a wave file into mixer samples in two stages, reading the file's structure
 * and then decoding its data. Load empties the object first and fills in format, timing and
 * samples only after both stages succeed. A failed Load therefore leaves just the new name behind.
 */
#include "engine/WaveData.h"

#include "platform/Mixer.h"
#include "platform/WaveFile.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

// The data's playing time at bytes per second = rate x block alignment, which the
// reader has checked are not 0.
uint32_t DurationOf(uint64_t dataBytes, uint64_t rate, uint64_t blockAlign) {
    // Multiplying before dividing keeps the fraction of a second: 11025 bytes at rate 22050 and
    // alignment 2 give 11025000 / 44100 = 250 ms.
    uint64_t milliseconds = dataBytes * 1000 / (rate * blockAlign);
    return milliseconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(milliseconds);
}

} // namespace

void CWave::Clear() {
    itsName.clear();
    itsFormat.clear();
    // Drops this object's share only; a holder of a copied pointer keeps its samples.
    itsSamples.reset();
    itsDurationMs = 0;
    itsNominalRate = 0;
}

int32_t CWave::DataLength() const {
    // Two bytes for each 16-bit sample.
    return itsSamples ? static_cast<int32_t>(itsSamples->size() * 2) : 0;
}

bool CWave::Load(const void* bytes, int length, const char* name, std::string* problem) {
    Clear();
    itsName = name ? name : "";
    if (!bytes || length <= 0) {
        if (problem)
            *problem = "no bytes";
        return false;
    }
    std::span<const uint8_t> file(static_cast<const uint8_t*>(bytes), static_cast<size_t>(length));
    std::optional<platform::RiffWave> wave = platform::ReadRiffWave(file, problem);
    if (!wave)
        return false;
    std::optional<std::vector<int16_t>> samples = platform::DecodeWave(*wave, problem);
    if (!samples)
        return false;

    itsFormat.assign(wave->formatRecord.begin(), wave->formatRecord.end());
    const platform::WaveFormat& format = wave->format;
    if (format.tag == platform::WaveTag::Pcm) {
        itsDurationMs = DurationOf(wave->data.size(), format.samplesPerSecond, format.blockAlign);
        // Capped because a larger rate would not fit in an int.
        itsNominalRate = static_cast<int>(std::min<uint32_t>(format.samplesPerSecond, INT32_MAX));
    } else {
        // Compressed data is timed by what it became: 16-bit mono at the output rate.
        itsDurationMs = DurationOf(samples->size() * 2, platform::kAudioRate, 2);
        itsNominalRate = platform::kAudioRate;
    }
    // The move empties the local vector, so its size must be read before this.
    itsSamples = std::make_shared<const std::vector<int16_t>>(std::move(*samples));
    return true;
}
