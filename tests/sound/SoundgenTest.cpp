// The synthesiser's recipe reader, its determinism and its measurements on known signals.

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Checks.h"
#include "tools/soundgen/Measure.h"
#include "tools/soundgen/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace soundgen;

// The puppy is defined relative to the dog; its pitch, tract and pace factors are the ones the
// bounds test multiplies and divides by.
const char kVoices[] = "voice dog prefix DOG pack \"Barko II Snd\" species dog\n"
                       "voice puppy prefix PUP pack \"Barko II Snd\" species dog adult dog "
                       "pitch 1.6..1.9 tract 0.75 pace 0.85\n";

// Two variants fill slots 0 and 1 of DOG, and PUPPY takes the same layout through "like DOG",
// which makes four waves in all. The tests below repeat the level, length, centroid and pitch
// numbers, so change them together.
const char kBark[] = "family BARK dog voice  # a bark\n"
                     "  level -18\n  length 0.1 0.4\n  centroid 500 3000\n  pitch 250 600\n"
                     "  variants 2\n"
                     "  layer call dur 0.15..0.2 f0 380 > 500 > 350 formants 700 1600 2600 3600\n"
                     "end\n"
                     "list DOG \"\\KboFiles\\Dog\\DogSnd.txt\" root \"KboFiles\\Dog\\Sounds\" "
                     "voice dog count 2\n  0-1 BARK\nend\n"
                     "list PUPPY \"\\KboFiles\\Dog\\PuppySnd.txt\" root \"KboFiles\\Dog\\Sounds\" "
                     "voice puppy count 2 like DOG\nend\n";

// The voices are read as a text of their own, so line numbers in "test.txt" start at 1 with the
// caller's text. The check comes last, when both texts are in. A RecipeError passes through to the
// caller.
Recipes Parse(const std::string& text) {
    Recipes recipes;
    ParseRecipeText(kVoices, "voices.txt", recipes);
    ParseRecipeText(text, "test.txt", recipes);
    CheckRecipes(recipes);
    return recipes;
}

TEST(SoundgenRecipes, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected text need only be part of the message. In the first case "wobble" stands on the
    // fifth line, hence "test.txt:5". In the last, the list asks for 3 slots but "0-1" fills two,
    // so slot 2 is empty; the list also names a family that is defined after it.
    const Case cases[] = {
        {"family X dog voice\n  level -18\n  length 0.1 0.2\n  centroid 1 2\n"
         "  layer call wobble 3\nend\n",
         "test.txt:5: \"wobble\" is not a parameter of call"},
        {"family X dog voice\n  length 0.2 0.1\nend\n", "test.txt:2: the bounds are the wrong way"},
        {"family X dog voice\n  length 0.1 0.2\n  centroid 1 2\n  layer call f0 3 >\nend\n",
         "test.txt:4: \"f0\" needs a value"},
        {"family X dog voice\n  length 0.1 0.2\n  centroid 1 2\n  layer noise dur 0.1\n",
         "family X has no \"end\""},
        {"family X cow voice\nend\n", "no voice cow"},
        {"list L \"\\a.txt\" root \"a\" voice dog count 3\n  0-1 BARK\nend\n"
         "family BARK dog voice\n  length 0.1 0.2\n  centroid 1 2\n  variants 2\n"
         "  layer noise dur 0.1\nend\n",
         "slot 2 of list L is empty"},
    };
    for (const Case& c : cases) {
        try {
            // A throw skips the next line, so reaching it means the faulty recipe was accepted.
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

TEST(SoundgenRecipes, ARecipeAlwaysGivesTheSameBytesAndVariantsDiffer) {
    const Recipes recipes = Parse(kBark);
    const Family& bark = recipes.FamilyOf("dog", "BARK");
    const Voice& dog = recipes.VoiceNamed("dog");
    const std::vector<int16_t> first = RenderWave(recipes, bark, dog, 0);
    EXPECT_EQ(first, RenderWave(recipes, bark, dog, 0));
    EXPECT_NE(first, RenderWave(recipes, bark, dog, 1));
    // Works on a copy because bark and dog refer into the original recipes. The seed is then the
    // only difference from the first rendering.
    Recipes reseeded = recipes;
    reseeded.seed += 1;
    EXPECT_NE(first, RenderWave(reseeded, bark, dog, 0));
}

TEST(SoundgenRecipes, ListsNameEachWaveOnceAndLayOutTheirSlots) {
    const Recipes recipes = Parse(kBark);
    const std::vector<WaveEntry> waves = CatalogueWaves(recipes);
    // Two variants for each of two voices. The assertion guards the indexing below, where the
    // dog's waves come before the puppy's.
    ASSERT_EQ(waves.size(), 4u);
    EXPECT_EQ(waves[0].baseName, "DOG_BARK_00");
    EXPECT_EQ(waves[3].baseName, "PUP_BARK_01");
    // Lists keep the order of the recipe text, so index 1 is PUPPY: DOG's slots with the puppy's
    // prefix.
    EXPECT_EQ(ListText(recipes, recipes.lists[1]),
              "Sounds root path=KboFiles\\Dog\\Sounds\nPUP_BARK_00.wav\nPUP_BARK_01.wav\n");
    // The young voice's bounds widen by its pitch, tract and pace.
    const Bounds bounds =
        BoundsIn(recipes, recipes.FamilyOf("dog", "BARK"), recipes.VoiceNamed("puppy"));
    // The lower bound takes the smaller pitch factor and the upper bound the larger one: 250 * 1.6
    // = 400 and 600 * 1.9 = 1140.
    EXPECT_NEAR(bounds.pitch->lo, 250 * 1.6, 1e-9);
    EXPECT_NEAR(bounds.pitch->hi, 600 * 1.9, 1e-9);
    // The centroid is divided by the tract factor, so a shorter tract raises the limit: 3000 /
    // 0.75 = 4000. Length is multiplied by pace: 0.1 * 0.85 = 0.085 seconds.
    EXPECT_NEAR(bounds.centroid.hi, 3000 / 0.75, 1e-9);
    EXPECT_NEAR(bounds.length.lo, 0.1 * 0.85, 1e-9);
}

TEST(SoundgenRecipes, FinishedWavesKeepTheirLevelPeakAndEnds) {
    const Recipes recipes = Parse(kBark);
    const Family& bark = recipes.FamilyOf("dog", "BARK");
    for (const char* voice : {"dog", "puppy"}) {
        const std::vector<double> samples =
            ToUnit(RenderWave(recipes, bark, recipes.VoiceNamed(voice), 0));
        // The two flags ask for the pitch and the pulse rate, in that order; the tests on known
        // signals below read each result with its flag set.
        const Measurement m = MeasureWave(samples, true, false);
        EXPECT_LE(m.peakDb, -1.0) << voice;
        // The target is the "level -18" of the recipe, so -19.2 to -16.8 passes. The puppy has to
        // meet the same level, as its voice line sets no other.
        EXPECT_NEAR(m.loudnessDb, -18, 1.2) << voice;
        EXPECT_LE(m.onsetMs, 10) << voice;
        EXPECT_LE(m.tailDb, -50) << voice;
        EXPECT_LT(std::fabs(m.offset), 0.002) << voice;
    }
}

// The length is cut down to whole samples, and the phase starts at zero, so the first sample is
// always 0.
std::vector<double> Tone(double hertz, double seconds, double amplitude) {
    std::vector<double> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(2 * kPi * hertz * static_cast<double>(i) / kRate);
    return out;
}

TEST(SoundgenMeasure, KnownSignalsMeasureAsTheyAre) {
    // A half-scale sine: peak -6 dB, power -9 dB, centroid and pitch at its frequency.
    const Measurement sine = MeasureWave(Tone(440, 0.5, 0.5), true, false);
    // The peak is 20 * log10(0.5) = -6.02 dB. The mean power is 0.5 * 0.5 / 2 = 0.125, which is
    // -9.03 dB.
    EXPECT_NEAR(sine.peakDb, -6.02, 0.05);
    EXPECT_NEAR(sine.loudnessDb, -9.03, 0.1);
    EXPECT_NEAR(sine.centroid, 440, 25);
    ASSERT_TRUE(sine.pitch);
    EXPECT_NEAR(*sine.pitch, 440, 3);
    EXPECT_NEAR(sine.seconds, 0.5, 1e-3);

    // A 1200 Hz tone whose harmonics are weak still measures 1200, not an octave off.
    std::vector<double> rich = Tone(1200, 0.3, 0.3);
    // The octave is stronger than the fundamental, 0.4 against 0.3, so taking the loudest partial
    // as the pitch would give 2400. The sum stays below full scale, at 0.7 or less.
    const std::vector<double> second = Tone(2400, 0.3, 0.4);
    for (size_t i = 0; i < rich.size(); ++i)
        rich[i] += second[i];
    ASSERT_TRUE(MeasureWave(rich, true, false).pitch);
    EXPECT_NEAR(*MeasureWave(rich, true, false).pitch, 1200, 15);

    // Noise bursts 25 times a second: that is their pulse rate; silence is below the gate.
    std::vector<double> pulses(kRate, 0.0);
    // A fixed seed gives the same noise on every run, so the tolerance below can't fail by chance.
    Rng rng(7);
    // At 22050 samples a second one period is 882 samples: 300 of noise, then 582 of silence.
    for (size_t i = 0; i < pulses.size(); ++i)
        if (i % (kRate / 25) < 300)
            pulses[i] = 0.3 * rng.Signed();
    const Measurement purr = MeasureWave(pulses, false, true);
    ASSERT_TRUE(purr.pulseRate);
    EXPECT_NEAR(*purr.pulseRate, 25, 0.5);
    // A steady 0.001 is -60 dB by itself, so a result below -150 shows that the gate dropped it.
    EXPECT_LT(GatedLoudness(std::vector<double>(2000, 0.001)), -150);
}

TEST(SoundgenMeasure, WaveFilesAreTheProgramsFormat) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767};
    const std::vector<uint8_t> bytes = WaveFileBytes(samples);
    // A 44-byte header, then four samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[22], 1);    // mono
    // The rate is stored low byte first: 22050 is 0x5622, so 0x22 comes before 0x56.
    EXPECT_EQ(bytes[24], 0x22); // 22050 Hz
    EXPECT_EQ(bytes[25], 0x56);
    EXPECT_EQ(bytes[34], 16); // bits
    // The last sample starts at 44 + 3 * 2 = 50, and 32767 is 0x7fff, again low byte first.
    EXPECT_EQ(bytes[50], 0xff);
    EXPECT_EQ(bytes[51], 0x7f);
}

} // namespace
