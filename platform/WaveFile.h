#pragma once
// RIFF wave files: a reader that checks every length against the bytes present before
// anything else looks at them, and a decoder (SDL's, for PCM, IMA ADPCM, MS ADPCM and a
// few more) that turns a checked wave into 16-bit mono samples at the output rate.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

namespace WaveTag {
constexpr uint16_t Pcm = 1;
constexpr uint16_t MsAdpcm = 2;
constexpr uint16_t IeeeFloat = 3;
constexpr uint16_t ALaw = 6;
constexpr uint16_t MuLaw = 7;
constexpr uint16_t ImaAdpcm = 0x11;
constexpr uint16_t Extensible = 0xFFFE;
} // namespace WaveTag

struct WaveFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t bytesPerSecond = 0; // as the file says; nothing relies on it
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0; // 0 for PCM
};

// A checked wave: views into the bytes it was read from.
struct RiffWave {
    WaveFormat format;
    std::span<const uint8_t> formatRecord; // 16 bytes for PCM, else 18 + the extra size
    std::span<const uint8_t> data;
};

// The longest wave the decoder turns into samples.
constexpr uint32_t kMaxWaveSeconds = 300;

// Reads the RIFF structure: the header, every chunk length against the RIFF length and
// the RIFF length against the bytes present, a format chunk long enough for its kind
// (16 bytes for PCM, 18 plus its extra size for others), a data chunk, and a format
// with channels, a sample rate and a block alignment. Nothing, with the reason, when
// any of it fails.
std::optional<RiffWave> ReadRiffWave(std::span<const uint8_t> bytes, std::string* problem);

// Whether the decoder can turn waves of this format tag into samples.
bool WaveTagDecodable(uint16_t tag);

// Decodes a checked wave into mono samples at kAudioRate; nothing, with the reason, when
// its format can't be decoded, its data is malformed, it holds no samples or it is
// longer than kMaxWaveSeconds.
std::optional<std::vector<int16_t>> DecodeWave(const RiffWave& wave, std::string* problem);

enum class DecoderCheck {
    Ready,       // IMA ADPCM waves decode
    NoConverter, // the decoder has no IMA ADPCM support
    Failed,      // it has, but a sample wave did not decode
};

// Decodes one block of a small IMA ADPCM wave (22050 Hz, mono, 512-byte blocks of 1017
// samples), the form the program's own sounds are kept in.
DecoderCheck CheckWaveDecoder(std::string* problem);

} // namespace platform
