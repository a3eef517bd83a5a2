#pragma once
// Waves made in code for the sound tests: sines, and RIFF files of them in PCM and in the
// two ADPCM forms (with small encoders of their own), plus a builder for malformed files.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testwaves {

// A sine of amplitude (1 is full scale), rate samples a second.
std::vector<int16_t> Sine(double hertz, double seconds, int rate, double amplitude = 0.5);
// The same value throughout.
std::vector<int16_t> Constant(int16_t value, size_t count);

// Chunks of a RIFF WAVE file in order; riffLength replaces the computed length when set.
struct Chunk {
    std::string id;
    std::vector<uint8_t> bytes;
    int64_t declaredLength = -1; // the length written in its header, when not its size
};
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, int64_t riffLength = -1);
// A format chunk's bytes.
std::vector<uint8_t> Format(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t bytesPerSecond,
                            uint16_t blockAlign, uint16_t bits,
                            const std::vector<uint8_t>& extra = {}, bool withExtraSize = true);

// 16-bit PCM; samples interleaved when channels > 1.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples, int rate, int channels = 1);
// 8-bit PCM made from 16-bit samples.
std::vector<uint8_t> Pcm8(const std::vector<int16_t>& samples, int rate, int channels = 1);
// Mono IMA ADPCM (format 0x11), the last block padded with silence.
std::vector<uint8_t> ImaAdpcm(const std::vector<int16_t>& samples, int rate,
                              uint16_t blockAlign = 512);
// Mono MS ADPCM (format 2) with the standard seven coefficient pairs.
std::vector<uint8_t> MsAdpcm(const std::vector<int16_t>& samples, int rate,
                             uint16_t blockAlign = 512);

std::string AsText(const std::vector<uint8_t>& bytes);

} // namespace testwaves
