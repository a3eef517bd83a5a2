/*
 * Turns the bytes of a RIFF wave into 16-bit mono samples in two steps. The reader checks the
 * structure and returns views into the caller's bytes, which must therefore outlive the decoding.
 * The decoder estimates the playing time, rebuilds a minimal wave from those views, lets SDL
 * decode it and converts the result to the output rate in one pass. A failure at either step
 * returns nothing and leaves its reason in problem, if the caller gave one.
 */
#include "platform/WaveFile.h"

#include "platform/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// Wave fields are little-endian: the bytes 22 56 read as 0x5622, which is 22050. There is no
// bounds check here, so callers make sure that at + 1 lies inside bytes.
uint16_t U16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(U16(bytes, at)) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}

bool IdIs(std::span<const uint8_t> bytes, size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// nullopt converts to any optional, so functions with different results can refuse in one return
// statement.
std::nullopt_t Refuse(std::string* problem, std::string reason) {
    if (problem)
        *problem = std::move(reason);
    return std::nullopt;
}

// Text beyond 159 characters is cut off.
std::string Printed(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The format chunk's fields, once its length is known to cover them.
std::optional<WaveFormat> ReadFormat(std::span<const uint8_t> chunk, std::string* problem) {
    if (chunk.size() < 16)
        return Refuse(problem, Printed("format chunk of %zu bytes, 16 needed", chunk.size()));
    WaveFormat format;
    format.tag = U16(chunk, 0);
    format.channels = U16(chunk, 2);
    format.samplesPerSecond = U32(chunk, 4);
    format.bytesPerSecond = U32(chunk, 8);
    format.blockAlign = U16(chunk, 12);
    format.bitsPerSample = U16(chunk, 14);
    // Formats other than PCM carry a 16-bit extra size at offset 16, and that many bytes must
    // follow it inside the chunk.
    if (format.tag != WaveTag::Pcm) {
        if (chunk.size() < 18)
            return Refuse(problem, Printed("format 0x%04x chunk of %zu bytes has no extra size",
                                           format.tag, chunk.size()));
        format.extraSize = U16(chunk, 16);
        if (chunk.size() < 18u + format.extraSize)
            return Refuse(problem, Printed("format chunk of %zu bytes, its extra size needs %u",
                                           chunk.size(), 18u + format.extraSize));
    }
    return format;
}

// A well-formed copy of a checked wave (format and data only), so that the decoder sees
// exactly what was checked and nothing else.
std::vector<uint8_t> CanonicalWave(const RiffWave& wave) {
    size_t padded = wave.data.size() + (wave.data.size() & 1);
    std::vector<uint8_t> out;
    out.reserve(20 + wave.formatRecord.size() + 8 + padded);
    PutId(out, "RIFF");
    // The RIFF length leaves out its own 8-byte header but counts "WAVE", both chunk headers and
    // the pad byte. A 20-byte format record with 512 data bytes gives 4 + 8 + 20 + 8 + 512 = 552.
    Put32(out, static_cast<uint32_t>(4 + 8 + wave.formatRecord.size() + 8 + padded));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, static_cast<uint32_t>(wave.formatRecord.size()));
    out.insert(out.end(), wave.formatRecord.begin(), wave.formatRecord.end());
    PutId(out, "data");
    // The chunk's own length leaves out the pad byte, unlike the RIFF length above.
    Put32(out, static_cast<uint32_t>(wave.data.size()));
    out.insert(out.end(), wave.data.begin(), wave.data.end());
    if (padded != wave.data.size())
        out.push_back(0);
    return out;
}

// The buffer comes from SDL's allocator, so it has to go back through SDL_FreeWAV, not delete.
struct SdlFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

} // namespace

std::optional<RiffWave> ReadRiffWave(std::span<const uint8_t> bytes, std::string* problem) {
    if (bytes.size() < 12)
        return Refuse(problem, Printed("%zu bytes, too short for a wave", bytes.size()));
    if (!IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE"))
        return Refuse(problem, "not a RIFF WAVE file");
    uint64_t riffLength = U32(bytes, 4);
    // The size check above keeps bytes.size() - 8 from wrapping. Bytes beyond the RIFF length are
    // tolerated and not read.
    if (riffLength < 4 || riffLength > bytes.size() - 8)
        return Refuse(problem,
                      Printed("RIFF length %llu, %zu bytes present",
                              static_cast<unsigned long long>(riffLength), bytes.size() - 8));
    uint64_t end = 8 + riffLength;

    RiffWave wave;
    bool haveFormat = false;
    bool haveData = false;
    // Offsets are 64-bit because a chunk length near 4 GB added to a 32-bit offset would wrap.
    uint64_t at = 12;
    // A chunk header needs 8 bytes before end. The walk stops once both chunks are found, so
    // whatever follows them is not looked at.
    while (at + 8 <= end && !(haveFormat && haveData)) {
        uint64_t length = U32(bytes, static_cast<size_t>(at + 4));
        // The loop condition guarantees at + 8 <= end, so this subtraction can't wrap.
        if (length > end - at - 8) {
            char id[5] = {};
            std::memcpy(id, bytes.data() + at, 4);
            return Refuse(problem, Printed("chunk \"%s\" of %llu bytes, %llu present", id,
                                           static_cast<unsigned long long>(length),
                                           static_cast<unsigned long long>(end - at - 8)));
        }
        auto chunk = bytes.subspan(static_cast<size_t>(at + 8), static_cast<size_t>(length));
        if (!haveFormat && IdIs(bytes, static_cast<size_t>(at), "fmt ")) {
            std::optional<WaveFormat> format = ReadFormat(chunk, problem);
            if (!format)
                return std::nullopt;
            wave.format = *format;
            // Keeps just the part of the chunk that its format defines; ReadFormat has already
            // made sure that it is there. A PCM chunk of 18 bytes is cut to 16, for example.
            size_t recordSize = format->tag == WaveTag::Pcm ? 16u : 18u + format->extraSize;
            wave.formatRecord = chunk.first(recordSize);
            haveFormat = true;
        } else if (!haveData && IdIs(bytes, static_cast<size_t>(at), "data")) {
            wave.data = chunk;
            haveData = true;
        }
        at += 8 + length + (length & 1); // chunks are padded to an even length
    }
    if (!haveFormat)
        return Refuse(problem, "no format chunk");
    if (!haveData)
        return Refuse(problem, "no data chunk");
    // DecodeWave divides by the sample rate and the block alignment, so zeros have to be stopped
    // here.
    if (wave.format.channels == 0)
        return Refuse(problem, "no channels");
    if (wave.format.samplesPerSecond == 0)
        return Refuse(problem, "a sample rate of 0");
    if (wave.format.blockAlign == 0)
        return Refuse(problem, "a block alignment of 0");
    return wave;
}

// Extensible passes whatever format it wraps; the decoder itself decides on that one.
bool WaveTagDecodable(uint16_t tag) {
    switch (tag) {
    case WaveTag::Pcm:
    case WaveTag::MsAdpcm:
    case WaveTag::IeeeFloat:
    case WaveTag::ALaw:
    case WaveTag::MuLaw:
    case WaveTag::ImaAdpcm:
    case WaveTag::Extensible:
        return true;
    default:
        return false;
    }
}

// Expects a wave that ReadRiffWave accepted, with its bytes still alive.
std::optional<std::vector<int16_t>> DecodeWave(const RiffWave& wave, std::string* problem) {
    const WaveFormat& format = wave.format;
    if (!WaveTagDecodable(format.tag))
        return Refuse(problem, Printed("format 0x%04x can't be decoded", format.tag));
    // The length is judged before decoding, so that no wave can make the decoder or the
    // converter fill more memory than a wave of the longest length needs.
    uint64_t framesPerBlock = 1;
    if (format.tag == WaveTag::ImaAdpcm || format.tag == WaveTag::MsAdpcm) {
        if (format.extraSize < 2)
            return Refuse(problem, "no samples per block");
        // The samples per block are the first two extra bytes, at offset 18 of the record, which
        // is why an extra size of at least 2 is required above.
        framesPerBlock = U16(wave.formatRecord, 18);
    }
    // Adding one block covers a partial last one, so the estimate errs upwards. For 512 bytes in
    // 512-byte blocks of 1017 samples it is (1 + 1) * 1017 = 2034 frames.
    uint64_t frames = (wave.data.size() / format.blockAlign + 1) * framesPerBlock;
    if (frames / format.samplesPerSecond >= kMaxWaveSeconds)
        return Refuse(problem,
                      Printed("%llu seconds long, more than %u",
                              static_cast<unsigned long long>(frames / format.samplesPerSecond),
                              kMaxWaveSeconds));

    std::vector<uint8_t> canonical = CanonicalWave(wave);
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The size is tested first because SDL takes it as an int. The argument 1 makes SDL close the
    // memory stream, on failure too.
    if (canonical.size() > 0x7FFF0000u ||
        !SDL_LoadWAV_RW(SDL_RWFromConstMem(canonical.data(), static_cast<int>(canonical.size())), 1,
                        &spec, &raw, &length))
        return Refuse(problem, canonical.size() > 0x7FFF0000u ? "too large" : SDL_GetError());
    std::unique_ptr<Uint8, SdlFree> decoded(raw);

    size_t frameBytes = size_t{SDL_AUDIO_BITSIZE(spec.format) / 8u} * spec.channels;
    if (frameBytes == 0 || spec.freq <= 0)
        return Refuse(problem, "the decoder gave no sample format");
    // Drops an incomplete last frame: with 16-bit stereo a frame is 4 bytes, so 1023 bytes become
    // 1020.
    size_t bytes = length / frameBytes * frameBytes;
    if (bytes == 0)
        return Refuse(problem, "no samples");

    // One conversion over the whole wave: SDL's stream resampler loses the end of large
    // puts, its one-shot converter does not.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1,
                          kAudioRate) < 0)
        return Refuse(problem, SDL_GetError());
    // SDL converts in place, so the buffer must have room for the data at its largest, len_mult
    // times the input, and that product must fit an int. With a len_mult of 4, 1000 bytes need a
    // buffer of 4000.
    if (bytes > static_cast<size_t>(INT32_MAX / std::max(cvt.len_mult, 1)))
        return Refuse(problem, "too large to convert");
    std::vector<uint8_t> work(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), decoded.get(), bytes);
    // The decoded copy is no longer needed, and freeing it now lowers the peak memory use during
    // conversion.
    decoded.reset();
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    // When no conversion is needed SDL_ConvertAudio is skipped, and the result length read below
    // must still be right.
    cvt.len_cvt = cvt.len;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return Refuse(problem, SDL_GetError());
    // A rate far above the output's can leave no sample at all.
    if (cvt.len_cvt < 2)
        return Refuse(problem, "no samples");
    std::vector<int16_t> samples(static_cast<size_t>(cvt.len_cvt) / 2);
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
    return samples;
}

// Builds the sample wave in memory and sends it through the same reader and decoder as real
// sounds, so a pass covers the whole path.
DecoderCheck CheckWaveDecoder(std::string* problem) {
    if (!WaveTagDecodable(WaveTag::ImaAdpcm))
        return DecoderCheck::NoConverter;
    std::vector<uint8_t> sample;
    PutId(sample, "RIFF");
    Put32(sample, 4 + 8 + 20 + 8 + 512);
    PutId(sample, "WAVE");
    PutId(sample, "fmt ");
    Put32(sample, 20);
    Put16(sample, WaveTag::ImaAdpcm);
    Put16(sample, 1);
    Put32(sample, 22050);
    // The average byte rate: 22050 / 1017 blocks a second of 512 bytes each, rounded down.
    Put32(sample, 11100);
    Put16(sample, 512);
    Put16(sample, 4);
    Put16(sample, 2);
    // A mono block has a 4-byte header holding one sample, then 508 bytes with two 4-bit samples
    // each: 1 + 1016 = 1017.
    Put16(sample, 1017);
    PutId(sample, "data");
    Put32(sample, 512);
    sample.resize(sample.size() + 512, 0); // one block of silence
    std::optional<RiffWave> wave = ReadRiffWave(sample, problem);
    if (!wave)
        return DecoderCheck::Failed;
    std::optional<std::vector<int16_t>> samples = DecodeWave(*wave, problem);
    // The count is taken after conversion to kAudioRate, not at the wave's own rate.
    return samples && samples->size() >= 1017 ? DecoderCheck::Ready : DecoderCheck::Failed;
}

} // namespace platform
