/*
 * Feeds short known waves to a Mixer, renders them into memory and compares the samples. A sound
 * is loaded into a numbered voice, given its controls and then started; each Render moves the
 * playing voices and the stream on by the frames asked for, so successive calls continue where the
 * last one ended. The output is interleaved stereo: frame n has its left sample at index 2n and
 * its right one at 2n + 1.
 */
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

VoiceSound SoundOf(std::vector<int16_t> samples, int nominalRate = kAudioRate) {
    return {std::make_shared<const std::vector<int16_t>>(std::move(samples)), nominalRate};
}

std::vector<int16_t> Render(Mixer& mixer, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

// Frames the voice plays before it stops.
int FramesPlayed(Mixer& mixer, int voice) {
    int frames = 0;
    // The limit ends the count for a voice that never stops, so the test fails with a wrong number
    // instead of hanging.
    while (mixer.Playing(voice) && frames < 100000) {
        Render(mixer, 1);
        ++frames;
    }
    return frames;
}

// A source of a fixed number of frames. It returns fewer than asked once it runs short, which is
// how the mixer learns of the end. The channels have opposite signs so that a swap shows.
class CountingStream : public AudioStreamSource {
public:
    explicit CountingStream(int frames) : itsLeft(frames) {}
    int Fill(int16_t* stereo, int frames) override {
        int given = std::min(frames, itsLeft);
        for (int i = 0; i < given; ++i) {
            stereo[2 * i] = 1000;
            stereo[2 * i + 1] = -1000;
        }
        itsLeft -= given;
        return given;
    }

private:
    int itsLeft;
};

} // namespace

TEST(Mixer, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int volume;
        int pan;
        int left;
        int right;
    };
    // A setting of -600 is -6 dB, a factor of 0.501, so 10000 becomes 5012. Pan lowers only the
    // side it moves away from and adds to the volume: -2000 with pan -1000 leaves the left at -20
    // dB, 1000, and puts the right at -30 dB, 316.
    const Case cases[] = {
        {0, 0, 10000, 10000},   {-600, 0, 5012, 5012},  {-2000, 0, 1000, 1000},
        {-10000, 0, 0, 0},      {-20000, 0, 0, 0},      {0, -10000, 10000, 0},
        {0, 10000, 0, 10000},   {0, 2000, 1000, 10000}, {-2000, -1000, 1000, 316},
        {0, 1250, 2371, 10000},
    };
    for (const Case& c : cases) {
        Mixer mixer;
        mixer.Load(3, SoundOf(std::vector<int16_t>(100, 10000)));
        mixer.SetControls(3, {c.volume, c.pan, 0});
        ASSERT_TRUE(mixer.Start(3, false));
        std::vector<int16_t> out = Render(mixer, 10);
        // Indices 10 and 11 are the left and right samples of frame 5.
        EXPECT_NEAR(out[10], c.left, 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[11], c.right, 1) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, VoicesEndLoopAndRestart) {
    Mixer mixer;
    EXPECT_FALSE(mixer.Start(0, false)); // nothing loaded
    std::vector<int16_t> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 100);
    mixer.Load(0, SoundOf(ramp));
    ASSERT_TRUE(mixer.Start(0, false));
    EXPECT_EQ(FramesPlayed(mixer, 0), 101); // the frame after the last sample finds the end
    EXPECT_EQ(Render(mixer, 4), std::vector<int16_t>(8, 0));

    ASSERT_TRUE(mixer.Start(0, false)); // from the start again
    EXPECT_EQ(Render(mixer, 1)[0], 0);
    EXPECT_EQ(Render(mixer, 1)[0], 100);

    mixer.Start(0, true);
    std::vector<int16_t> out = Render(mixer, 250);
    EXPECT_TRUE(mixer.Playing(0));
    EXPECT_EQ(out[2 * 99], 9900);
    EXPECT_EQ(out[2 * 100], 0); // wrapped
    // Frame 249 is in the third pass over 100 samples, at sample 49.
    EXPECT_EQ(out[2 * 249], 4900);
    mixer.Stop(0);
    EXPECT_FALSE(mixer.Playing(0));

    mixer.Start(0, true);
    mixer.Load(0, SoundOf({5}));
    EXPECT_FALSE(mixer.Playing(0)); // loading stops the voice
    // A sound without samples counts as nothing loaded, so the voice cannot be started.
    mixer.Load(0, {});
    EXPECT_FALSE(mixer.Start(0, false));

    // Numbers outside the table are ignored.
    mixer.Load(-1, SoundOf({1}));
    mixer.Load(Mixer::kVoices, SoundOf({1}));
    EXPECT_FALSE(mixer.Start(Mixer::kVoices, false));
    EXPECT_FALSE(mixer.Playing(-1));
}

TEST(Mixer, FrequencyIsTheRateOfTheWavesOwnSamples) {
    // A wave recorded at 11025 Hz (resampled to the output rate): 200 output samples.
    struct Case {
        int frequency;
        int frames;
    };
    // The length is 200 * 11025 / frequency, and 0 stands for the wave's own rate. A frequency of
    // 50 is raised to 100, which gives 22050 frames and not 44100.
    const Case cases[] = {
        {0, 200}, {11025, 200}, {22050, 100}, {5512, 400}, {50, 200 * 11025 / 100}};
    for (const Case& c : cases) {
        Mixer mixer;
        mixer.Load(1, SoundOf(std::vector<int16_t>(200, 1), 11025));
        mixer.SetControls(1, {0, 0, c.frequency});
        mixer.Start(1, false);
        EXPECT_NEAR(FramesPlayed(mixer, 1), c.frames + 1, 2) << c.frequency;
    }

    // Half speed falls between samples.
    Mixer mixer;
    mixer.Load(0, SoundOf({0, 100, 200}));
    mixer.SetControls(0, {0, 0, kAudioRate / 2});
    mixer.Start(0, false);
    std::vector<int16_t> out = Render(mixer, 4);
    // Each frame moves half a sample, so frame 1 lies midway between 0 and 100, and frame 3 midway
    // between 100 and 200.
    EXPECT_EQ(out[2], 50);
    EXPECT_EQ(out[6], 150);
}

TEST(Mixer, VoicesAddUpAndClip) {
    Mixer mixer;
    for (int voice : {0, 1, 79}) {
        mixer.Load(voice, SoundOf(std::vector<int16_t>(10, 12000)));
        mixer.Start(voice, false);
    }
    // Three voices add up to 36000, which must stop at the 16-bit limit instead of wrapping to a
    // negative sample. Two make 24000 and fit.
    EXPECT_EQ(Render(mixer, 1)[0], 32767);
    mixer.Stop(79);
    EXPECT_EQ(Render(mixer, 1)[1], 24000);
}

TEST(Mixer, TheStreamPlaysUntilItsSourceRunsDry) {
    Mixer mixer;
    mixer.StartStream(std::make_shared<CountingStream>(5), -2000);
    EXPECT_TRUE(mixer.StreamPlaying());
    // Eight frames are asked of a source with five: frame 4, at index 8, is the last with sound,
    // and frame 5 on is silence. The volume of -2000 makes a tenth of 1000.
    std::vector<int16_t> out = Render(mixer, 8);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], -100);
    EXPECT_EQ(out[8], 100);
    EXPECT_EQ(out[10], 0);
    EXPECT_FALSE(mixer.StreamPlaying());

    mixer.StartStream(std::make_shared<CountingStream>(1000), 0);
    mixer.StopStream();
    EXPECT_EQ(Render(mixer, 2), std::vector<int16_t>(4, 0));
}
