/*
 * Makes sample vectors and packs them into complete RIFF WAVE files held in memory. The file
 * makers first encode their samples into a data chunk, then let Format build the matching format
 * chunk and Riff join the two behind a header. Both ADPCM encoders run the decoder's arithmetic
 * alongside their own and carry on from the decoded value, not the source sample, so their
 * rounding errors do not pile up. Nothing is shared between calls, and the same arguments give the
 * same bytes.
 */
#include "tests/support/TestWaves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testwaves {
namespace {

// Writes the low byte first, as RIFF files want it: 0x0102 goes out as 02 01. Put32 relies on this
// and sends its low half first.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        Put16(bytes, static_cast<uint16_t>(s));
    return bytes;
}

const int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kImaIndexChange[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Codes one sample as a sign bit and three magnitude bits, and moves predictor and index just as a
// decoder would. From predictor 0 and index 0, sample 10 meets step 7: bit 4 is set and leaves 3,
// bit 2 is set at step 3 and leaves 0, so the nibble is 6, the predictor 10 and the index 6.
uint8_t ImaNibble(int sample, int& predictor, int& index) {
    int step = kImaSteps[index];
    int diff = sample - predictor;
    uint8_t nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    // A decoder adds this eighth of a step whatever the bits are, so it must be counted here too
    // or the two predictors drift apart.
    int change = step >> 3;
    for (uint8_t bit = 4; bit > 0; bit >>= 1) {
        if (diff >= step) {
            nibble |= bit;
            diff -= step;
            change += step;
        }
        step >>= 1;
    }
    predictor = std::clamp(nibble & 8 ? predictor - change : predictor + change, -32768, 32767);
    index = std::clamp(index + kImaIndexChange[nibble], 0, 88);
    return nibble;
}

const int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                          768, 614, 512, 409, 307, 230, 230, 230};
const int kMsCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                   {240, 0}, {460, -208}, {392, -232}};

} // namespace

std::vector<int16_t> Sine(double hertz, double seconds, int rate, double amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * rate)));
    // Full scale is 32767, and Clamp16 flattens the peaks of an amplitude above 1 instead of
    // letting them wrap round.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = Clamp16(static_cast<int>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * hertz * double(i) / rate))));
    return samples;
}

std::vector<int16_t> Constant(int16_t value, size_t count) {
    return std::vector<int16_t>(count, value);
}

std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, int64_t riffLength) {
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    for (const Chunk& chunk : chunks) {
        // The id must have at least four characters; further ones are dropped.
        body.insert(body.end(), chunk.id.begin(), chunk.id.begin() + 4);
        // A declared length of 0 or more is written as it stands while the real bytes still
        // follow, which is how a malformed file is made. A negative one means the true size.
        Put32(body, static_cast<uint32_t>(chunk.declaredLength >= 0 ? chunk.declaredLength
                                                                    : chunk.bytes.size()));
        body.insert(body.end(), chunk.bytes.begin(), chunk.bytes.end());
        // Chunks start on even offsets, so an odd one gets a zero byte that its own length leaves
        // out but the RIFF length counts: a lone 3-byte chunk makes 4 + 8 + 3 + 1 = 16.
        if (chunk.bytes.size() % 2)
            body.push_back(0);
    }
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(riffLength >= 0 ? riffLength : body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> Format(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t bytesPerSecond,
                            uint16_t blockAlign, uint16_t bits, const std::vector<uint8_t>& extra,
                            bool withExtraSize) {
    std::vector<uint8_t> out;
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, bytesPerSecond);
    Put16(out, blockAlign);
    Put16(out, bits);
    if (withExtraSize) {
        Put16(out, static_cast<uint16_t>(extra.size()));
        out.insert(out.end(), extra.begin(), extra.end());
    }
    return out;
}

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples, int rate, int channels) {
    uint16_t align = static_cast<uint16_t>(2 * channels);
    return Riff({{"fmt ", Format(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                                 static_cast<uint32_t>(rate) * align, align, 16, {}, false)},
                 {"data", Samples16(samples)}});
}

std::vector<uint8_t> Pcm8(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> data;
    // 8-bit PCM is unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
    // 255.
    for (int16_t s : samples)
        data.push_back(static_cast<uint8_t>((s >> 8) + 128));
    uint16_t align = static_cast<uint16_t>(channels);
    return Riff({{"fmt ", Format(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                                 static_cast<uint32_t>(rate) * align, align, 8, {}, false)},
                 {"data", data}});
}

std::vector<uint8_t> ImaAdpcm(const std::vector<int16_t>& samples, int rate, uint16_t blockAlign) {
    // The 4-byte header holds one whole sample and each later byte holds two, so 512 bytes give
    // 508 * 2 + 1 = 1017 samples. blockAlign must be at least 4.
    size_t perBlock = static_cast<size_t>(blockAlign - 4) * 2 + 1;
    std::vector<uint8_t> data;
    for (size_t start = 0; start < samples.size(); start += perBlock) {
        auto at = [&](size_t i) { return start + i < samples.size() ? samples[start + i] : 0; };
        int predictor = at(0);
        int index = 0;
        Put16(data, static_cast<uint16_t>(predictor));
        data.push_back(0);
        data.push_back(0);
        // The earlier sample goes into the low nibble. The block is filled to its end, with at()
        // giving 0 past the last sample.
        for (size_t i = 1; i < perBlock; i += 2) {
            uint8_t low = ImaNibble(at(i), predictor, index);
            uint8_t high = ImaNibble(at(i + 1), predictor, index);
            data.push_back(static_cast<uint8_t>(low | high << 4));
        }
    }
    std::vector<uint8_t> extra;
    Put16(extra, static_cast<uint16_t>(perBlock));
    uint32_t bytesPerSecond = static_cast<uint32_t>(rate * blockAlign / perBlock);
    return Riff({{"fmt ", Format(0x11, 1, static_cast<uint32_t>(rate), bytesPerSecond, blockAlign,
                                 4, extra)},
                 {"data", data}});
}

std::vector<uint8_t> MsAdpcm(const std::vector<int16_t>& samples, int rate, uint16_t blockAlign) {
    // The 7-byte header carries two whole samples, so 512 bytes give 505 * 2 + 2 = 1012.
    // blockAlign must be at least 7.
    size_t perBlock = static_cast<size_t>(blockAlign - 7) * 2 + 2;
    std::vector<uint8_t> data;
    for (size_t start = 0; start < samples.size(); start += perBlock) {
        auto at = [&](size_t i) { return start + i < samples.size() ? samples[start + i] : 0; };
        int delta = 16;
        int older = at(0); // played first
        int newer = at(1);
        data.push_back(0); // coefficient pair 0
        Put16(data, static_cast<uint16_t>(delta));
        // The header stores the later sample before the earlier one, the reverse of the playing
        // order.
        Put16(data, static_cast<uint16_t>(newer));
        Put16(data, static_cast<uint16_t>(older));
        uint8_t pending = 0;
        for (size_t i = 2; i < perBlock; ++i) {
            // Pair 0 is {256, 0}, so the prediction is simply the last decoded sample.
            int predicted = (newer * kMsCoefficients[0][0] + older * kMsCoefficients[0][1]) / 256;
            int code = static_cast<int>(std::lround(double(at(i) - predicted) / delta));
            code = std::clamp(code, -8, 7);
            int value = std::clamp(predicted + code * delta, -32768, 32767);
            older = newer;
            newer = value;
            uint8_t nibble = static_cast<uint8_t>(code & 0xF);
            // Large codes widen the next step and small ones narrow it, down to 16 at least: code
            // 7 turns 16 into 614 * 16 / 256 = 38.
            delta = std::max(16, kMsAdapt[nibble] * delta / 256);
            // Here the earlier sample takes the high nibble, unlike in IMA. Samples start at 2, so
            // even positions open a byte.
            if (i % 2 == 0)
                pending = static_cast<uint8_t>(nibble << 4);
            else
                data.push_back(pending | nibble);
        }
    }
    std::vector<uint8_t> extra;
    Put16(extra, static_cast<uint16_t>(perBlock));
    Put16(extra, 7);
    for (const auto& pair : kMsCoefficients) {
        Put16(extra, static_cast<uint16_t>(pair[0]));
        Put16(extra, static_cast<uint16_t>(pair[1]));
    }
    uint32_t bytesPerSecond = static_cast<uint32_t>(rate * blockAlign / perBlock);
    return Riff(
        {{"fmt ", Format(2, 1, static_cast<uint32_t>(rate), bytesPerSecond, blockAlign, 4, extra)},
         {"data", data}});
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testwaves
