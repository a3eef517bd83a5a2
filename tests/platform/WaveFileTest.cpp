/*
 * Builds waves in memory, sends them through the RIFF reader and then the decoder, and checks the
 * 16-bit mono samples at 22050 Hz that come out. Good waves are judged by length, pitch and
 * loudness, since resampling and ADPCM don't return the exact input. Bad ones must fail with a
 * text that gives the reason. A last group damages good waves at random and accepts either result,
 * as long as a refusal is explained and a decoded wave stays within the length limit.
 */
#include "platform/WaveFile.h"
#include "tests/support/TestWaves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace platform;
namespace tw = testwaves;

namespace {

// Runs both stages as one. Either can refuse the wave, and both write to the same problem text, so
// a caller needn't know which one failed.
std::optional<std::vector<int16_t>> Decode(const std::vector<uint8_t>& bytes,
                                           std::string* problem) {
    std::optional<RiffWave> wave = ReadRiffWave(bytes, problem);
    if (!wave)
        return std::nullopt;
    return DecodeWave(*wave, problem);
}

// Upward zero crossings: a sine's frequency times its length in seconds.
int Crossings(const std::vector<int16_t>& samples) {
    int count = 0;
    // Starts at 1 because each sample is compared with the one before. Zero counts as the upper
    // side, so -5, 0, 5 is one crossing and not two.
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++count;
    return count;
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    // An empty vector would give 0 / 0, which is not a number, so callers pass at least one
    // sample.
    return std::sqrt(sum / double(samples.size()));
}

// The extra bytes hold the samples per block, low byte first: 1017 is 0x03F9, stored as F9 03. The
// defaults agree with each other: a mono block of 512 bytes has a 4-byte header carrying one
// sample, and 508 bytes of two samples each, so 1 + 1016 = 1017.
std::vector<uint8_t> ImaFormat(uint16_t blockAlign = 512, uint16_t perBlock = 1017) {
    return tw::Format(0x11, 1, 22050, 11100, blockAlign, 4,
                      {static_cast<uint8_t>(perBlock), static_cast<uint8_t>(perBlock >> 8)});
}

std::vector<uint8_t> PcmFormat(uint16_t channels = 1, uint32_t rate = 22050,
                               uint16_t blockAlign = 2) {
    // The byte rate follows from the other two, 22050 * 2 = 44100 by default, so a case that
    // passes a rate or alignment of 0 also gets a byte rate of 0. The last argument leaves out the
    // extra size field, which makes the record 16 bytes.
    return tw::Format(1, channels, rate, rate * blockAlign, blockAlign, 16, {}, false);
}

} // namespace

TEST(WaveFile, SixteenBitMonoAtTheOutputRateDecodesUnchanged) {
    std::vector<int16_t> sine = tw::Sine(440, 0.25, 22050);
    std::string problem;
    std::optional<std::vector<int16_t>> samples = Decode(tw::Pcm16(sine, 22050), &problem);
    ASSERT_TRUE(samples) << problem;
    EXPECT_EQ(*samples, sine);
}

TEST(WaveFile, EveryFormBecomesMonoAtTheOutputRate) {
    // Half a second of 441 Hz at a quarter of full scale, in each form the program may meet.
    struct Case {
        const char* form;
        std::vector<uint8_t> bytes;
        double rmsTolerance;
    };
    auto at = [](int rate) { return tw::Sine(441, 0.5, rate, 0.25); };
    std::vector<int16_t> stereo;
    // Writing each sample twice gives equal left and right channels, so mixing down to mono should
    // leave the loudness as it was.
    for (int16_t s : at(44100)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    const Case cases[] = {
        {"16-bit stereo 44100", tw::Pcm16(stereo, 44100, 2), 0.03},
        {"8-bit mono 11025", tw::Pcm8(at(11025), 11025), 0.05},
        {"IMA ADPCM 22050", tw::ImaAdpcm(at(22050), 22050), 0.08},
        {"IMA ADPCM 11025", tw::ImaAdpcm(at(11025), 11025, 256), 0.08},
        {"MS ADPCM 22050", tw::MsAdpcm(at(22050), 22050), 0.08},
    };
    // A sine's RMS is its peak divided by the square root of 2: 0.25 * 32767 is about 8192, which
    // gives about 5792.
    const double expectedRms = 0.25 * 32767 / std::sqrt(2.0);
    for (const Case& c : cases) {
        std::string problem;
        std::optional<std::vector<int16_t>> samples = Decode(c.bytes, &problem);
        ASSERT_TRUE(samples) << c.form << ": " << problem;
        // ADPCM pads its last block with silence, so the length is at least half a second.
        EXPECT_GE(samples->size(), 11025u - 32) << c.form;
        // The room above covers a padded last block; a 512-byte mono IMA block, for example, holds
        // 1017 samples.
        EXPECT_LE(samples->size(), 11025u + 1024) << c.form;
        std::vector<int16_t> sound(samples->begin(), samples->begin() + 11000);
        // 11000 samples at 22050 Hz last 0.4989 seconds, and 441 Hz over that time crosses upward
        // 220 times. The padding at the end is cut off first, as its silence would lower the RMS
        // below.
        EXPECT_NEAR(Crossings(sound), 220, 3) << c.form; // still 441 Hz
        // Dividing by the expected value makes the tolerance relative: 0.05 allows about 290
        // either way.
        EXPECT_NEAR(Rms(sound) / expectedRms, 1.0, c.rmsTolerance) << c.form;
    }
}

TEST(WaveFile, ChunkPaddingAndOrderAreFollowed) {
    std::vector<uint8_t> data = {1, 0, 2, 0, 3, 0};
    // An odd-length chunk before the format, and the data before the format.
    std::vector<uint8_t> bytes =
        tw::Riff({{"LIST", {'a', 'b', 'c'}}, {"data", data}, {"fmt ", PcmFormat()}});
    std::string problem;
    std::optional<RiffWave> wave = ReadRiffWave(bytes, &problem);
    ASSERT_TRUE(wave) << problem;
    // The 3-byte LIST chunk takes up 4 bytes with its pad. A reader that skipped only 3 would look
    // for the next chunk's name one byte too early and find neither data nor format.
    EXPECT_EQ(wave->data.size(), 6u);
    EXPECT_EQ(wave->formatRecord.size(), 16u);
    EXPECT_EQ(wave->format.samplesPerSecond, 22050u);

    // An odd data chunk that ends the file may lack its pad byte.
    bytes = tw::Riff(
        {{"fmt ", tw::Format(1, 1, 8000, 8000, 1, 8, {}, false)}, {"data", {128, 129, 130}}});
    bytes.pop_back();
    // The RIFF length must shrink with the file, or the wave would be refused for a length past
    // its end. It falls from 40 to 39, so changing the lowest byte is enough. The data chunk's own
    // length stays 3.
    bytes[4] -= 1;
    wave = ReadRiffWave(bytes, &problem);
    ASSERT_TRUE(wave) << problem;
    EXPECT_EQ(wave->data.size(), 3u);

    // A compressed format's record is 18 bytes plus its extra size, whatever follows it.
    std::vector<uint8_t> format = ImaFormat();
    format.push_back(0xAA);
    format.push_back(0xBB);
    wave =
        ReadRiffWave(tw::Riff({{"fmt ", format}, {"data", std::vector<uint8_t>(512)}}), &problem);
    ASSERT_TRUE(wave) << problem;
    // The chunk is 22 bytes: 18 up to and including the extra size, the 2 extra bytes it
    // announces, and the 2 added above, which must not reach the decoder.
    EXPECT_EQ(wave->formatRecord.size(), 20u);
    EXPECT_EQ(wave->format.extraSize, 2u);
}

TEST(WaveFile, MalformedWavesAreRefusedWithTheReason) {
    std::vector<uint8_t> good = tw::Pcm16(tw::Sine(440, 0.01, 22050), 22050);
    std::vector<uint8_t> pcmData(400, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason; // a part of the problem text
    };
    std::vector<uint8_t> notRiff = good;
    notRiff[3] = 'X';
    std::vector<uint8_t> notWave = good;
    notWave[8] = 'A';
    // The lengths in the header stay as they were, so the RIFF length now points 10 bytes past the
    // end.
    std::vector<uint8_t> cutShort(good.begin(), good.end() - 10);
    // Says 1017 extra bytes, holds 2.
    std::vector<uint8_t> hugeExtra = tw::Format(0x11, 1, 22050, 11100, 512, 4, {}, false);
    // The record made above stops at 16 bytes, so the first pair becomes the extra size, 0x03F9 =
    // 1017, and the second pair is all that follows it.
    hugeExtra.insert(hugeExtra.end(), {0xF9, 0x03, 0xF9, 0x03});
    // Each case breaks one rule, and the reason shows that the intended check refused it. A number
    // after a chunk's bytes replaces its true length: 401 over 400 bytes is just one too many,
    // while 0xFFFFFFFF would wrap a 32-bit sum of position and length. The long wave has 60001
    // samples at 100 Hz, about 600 seconds. At 4 MHz one sample is worth 22050 / 4000000 of an
    // output sample, which rounds down to none.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, "too short"},
        {"not RIFF", notRiff, "not a RIFF"},
        {"not WAVE", notWave, "not a RIFF"},
        {"RIFF length past the end", cutShort, "RIFF length"},
        {"RIFF length below 4", tw::Riff({{"fmt ", PcmFormat()}, {"data", pcmData}}, 3),
         "RIFF length"},
        {"chunk longer than the file", tw::Riff({{"fmt ", PcmFormat()}, {"data", pcmData, 401}}),
         "chunk \"data\""},
        {"chunk length at the limit",
         tw::Riff({{"fmt ", PcmFormat()}, {"data", pcmData, 0xFFFFFFFF}}), "chunk \"data\""},
        {"format chunk of 14",
         tw::Riff(
             {{"fmt ", {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0}}, {"data", pcmData}}),
         "16 needed"},
        {"compressed format without extra size",
         tw::Riff(
             {{"fmt ", tw::Format(0x11, 1, 22050, 11100, 512, 4, {}, false)}, {"data", pcmData}}),
         "no extra size"},
        {"extra size past the chunk", tw::Riff({{"fmt ", hugeExtra}, {"data", pcmData}}),
         "extra size"},
        {"no format", tw::Riff({{"data", pcmData}}), "no format"},
        {"no data", tw::Riff({{"fmt ", PcmFormat()}}), "no data"},
        {"no channels", tw::Riff({{"fmt ", PcmFormat(0)}, {"data", pcmData}}), "no channels"},
        {"rate 0", tw::Riff({{"fmt ", PcmFormat(1, 0)}, {"data", pcmData}}), "sample rate of 0"},
        {"block alignment 0", tw::Riff({{"fmt ", PcmFormat(1, 22050, 0)}, {"data", pcmData}}),
         "block alignment of 0"},
        {"unknown format",
         tw::Riff({{"fmt ", tw::Format(0x55, 1, 22050, 4000, 1, 0)}, {"data", pcmData}}),
         "0x0055 can't be decoded"},
        {"longer than five minutes",
         tw::Riff({{"fmt ", tw::Format(1, 1, 100, 100, 1, 8, {}, false)},
                   {"data", std::vector<uint8_t>(60001, 128)}}),
         "seconds long"},
        {"empty data", tw::Riff({{"fmt ", PcmFormat()}, {"data", {}}}), ""},
        // 46 bytes: resampled to the output rate, one sample at 4 MHz leaves none.
        {"one sample at 4 MHz", tw::Riff({{"fmt ", PcmFormat(1, 4000000)}, {"data", {0x10, 0}}}),
         "no samples"},
        {"IMA blocks smaller than their header",
         tw::Riff({{"fmt ", ImaFormat(2, 1)}, {"data", pcmData}}), ""},
    };
    for (const Case& c : cases) {
        // A fresh text for each case, so one left by an earlier case can't pass for this one's
        // reason.
        std::string problem;
        EXPECT_FALSE(Decode(c.bytes, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(WaveFile, DamagedWavesNeverReadOutsideTheirBytes) {
    // Seeded damage to good waves of every kind: flipped bytes, cut ends, rewritten lengths.
    // Under the sanitizers any read past the bytes fails the test.
    const std::vector<std::vector<uint8_t>> originals = {
        tw::Pcm16(tw::Sine(300, 0.05, 22050), 22050),
        tw::Pcm8(tw::Sine(300, 0.05, 8000), 8000, 2),
        tw::ImaAdpcm(tw::Sine(300, 0.1, 22050), 22050, 256),
        tw::MsAdpcm(tw::Sine(300, 0.1, 22050), 22050, 256),
    };
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    int decoded = 0;
    for (int round = 0; round < 2000; ++round) {
        // The rounds take the originals in turn, 500 each, and damage a copy.
        std::vector<uint8_t> bytes = originals[static_cast<size_t>(round) % originals.size()];
        int damage = std::uniform_int_distribution<int>(0, 2)(random);
        if (damage == 0) {
            int flips = std::uniform_int_distribution<int>(1, 8)(random);
            for (int i = 0; i < flips; ++i) {
                // Most flips land in the headers, where lengths and formats live.
                size_t limit = std::min<size_t>(bytes.size(), i % 2 ? bytes.size() : 64);
                // Even-numbered flips stay within the first 64 bytes and odd ones go anywhere. The
                // distribution includes both ends, hence limit - 1.
                bytes[std::uniform_int_distribution<size_t>(0, limit - 1)(random)] =
                    static_cast<uint8_t>(random());
            }
        } else if (damage == 1) {
            // The new size can be anything from 0, an empty file, to the full size, which leaves
            // the wave whole.
            bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
        } else {
            // One of the length fields: RIFF, format chunk, its extra size, data chunk.
            const size_t fields[] = {4, 16, 36, 40};
            size_t at = fields[std::uniform_int_distribution<size_t>(0, 3)(random)];
            uint32_t value = static_cast<uint32_t>(random());
            // About half the values are below 600, close enough to real lengths to get past the
            // coarse checks. The rest are mostly far too large.
            if (random() % 2)
                value %= 600;
            // Written low byte first, as RIFF stores numbers. The bound is tested for each byte so
            // that a short wave isn't written past its end.
            for (int b = 0; b < 4 && at + static_cast<size_t>(b) < bytes.size(); ++b)
                bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * b));
        }
        std::string problem;
        std::optional<std::vector<int16_t>> samples = Decode(bytes, &problem);
        if (samples) {
            ++decoded;
            EXPECT_LE(samples->size(), size_t{kMaxWaveSeconds} * 22050);
        } else {
            EXPECT_FALSE(problem.empty());
        }
    }
    // Without this, a decoder that refused everything would pass the whole test.
    EXPECT_GT(decoded, 0); // some damage leaves a playable wave
}

TEST(WaveFile, TheDecoderHandlesTheProgramsCompressedSounds) {
    std::string problem;
    EXPECT_EQ(CheckWaveDecoder(&problem), DecoderCheck::Ready) << problem;
    EXPECT_TRUE(WaveTagDecodable(WaveTag::ImaAdpcm));
    EXPECT_TRUE(WaveTagDecodable(WaveTag::MsAdpcm));
    // The same tag that the malformed waves above expect to be refused, so this query and the
    // decoder must agree.
    EXPECT_FALSE(WaveTagDecodable(0x55));
}
