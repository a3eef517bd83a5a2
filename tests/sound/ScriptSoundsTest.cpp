// The sounds of the dog's and cat's scripts: the lint's sound checks catch what they are
// there for; the built scripts pass them against both of the species' lists; every sound a
// script may play names a wave the sound libraries hold; and, played by the interpreter,
// every vocal overlay sounds as it starts and lasts as long as its longest wave, while the
// purr's re-pushed cycles join without a gap.

#include "creature/Cordix.h"
#include "creature/ScriptFile.h"
#include "creature/ScriptSprite.h"
#include "creature/ScriptVerbs.h"
#include "engine/CShlGlobals.h"
#include "platform/Mixer.h"
#include "platform/ResourcePack.h"
#include "platform/WaveFile.h"
#include "tests/support/PaletteWorld.h"
#include "tools/scriptasm/ScriptAsm.h"
#include "tools/scriptasm/ScriptLintSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 0.030; // the pet's pace
// 2205 * 0.97 is 2138.85, cut to 2138. A wave played at this pitch lasts 2205 / 2138 = 1.031 times
// its own length, which is the stretch allowed for in the overlay length check below.
constexpr int kLowestPitch = 2138;      // the voices' centre 2205 less 3 %
constexpr int kOwnRate = 2205;

// Read as binary so that the line ends stay as they are in the file. A file that cannot be opened
// fails the test but still returns an empty text, and the caller goes on.
std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// ---- the lint's sound checks on small scripts ----------------------------------------------

const char* const kHeader = "neutrals 3\ndefault 0\nany 1\nextra 0\n";

// Wraps the script as script 0 of action 1, after a plain action 0, so findings speak of "action 1
// script 0" and an overlay list of {1} means the script under test. The sound count is 10, which
// makes 0 to 9 the valid sounds.
scriptasm::LintReport LintOne(const std::string& script, std::vector<int32_t> overlays = {}) {
    const std::string source = std::string(kHeader) + "action 0 from 2 to 2\nscript 1 end\n" +
                               "action 1 from 1 to 1\nscript " + script + " end\n";
    return scriptasm::LintSounds(scriptasm::Assemble(source).image, {10, std::move(overlays)});
}

TEST(ScriptSoundLint, PassesSoundsThatSetTheirEffectsFirstWithinTheLists) {
    for (const char* script :
         {"soundSetPitch1 rand2 2138 2272 soundSetVolume1 100 1 soundPlay3 7 8 9 2",
          "soundSetVolume1 92 soundSetDefltVocPitch1 0 soundQueue1 0 1",
          "soundSetPitch1 0 soundSetVolume1 100 soundPlay1 rand2 -10 9 soundLoop1 0 1",
          "startLoopChance1 50 soundSetPitch1 0 soundSetVolume1 90 soundPlay2 3 4 endLoop0 1"}) {
        // Action 1 is named as an overlay here, so each script must also play a sound. The random
        // range -10 to 9 passes: its top is still in the list, and negative values play nothing.
        const scriptasm::LintReport report = LintOne(script, {1});
        EXPECT_TRUE(report.errors.empty()) << script << ":\n" << Joined(report.errors);
    }
    // A sound of -1 plays nothing, so it needs no effects (but sounds no overlay).
    EXPECT_TRUE(LintOne("soundPlay1 -1 1").errors.empty());
}

TEST(ScriptSoundLint, FindsSoundsOutOfTheListsUnsetEffectsLoopsAndSilentOverlays) {
    struct Case {
        const char* script;
        std::vector<int32_t> overlays;
        const char* finding;
    };
    // Sound 10 is the first one past a list of 10, and a random range is judged by its far end, so
    // 5 to 12 is reported as 12. Setting pitch and volume after the sound does not help, as the
    // fifth case shows. Overlay 7 is reported because the small script file has no such action.
    const Case cases[] = {
        {"soundSetPitch1 0 soundSetVolume1 100 soundPlay2 3 10 1", {}, "may play sound 10"},
        {"soundSetPitch1 0 soundSetVolume1 100 soundQueue1 rand2 5 12 1", {}, "sound 12"},
        {"soundSetVolume1 100 soundPlay1 2 1", {}, "soundPlay1 before soundSetPitch1"},
        {"soundSetPitch1 0 soundPlay1 2 1", {}, "soundPlay1 before soundSetVolume1"},
        {"1 soundPlay1 2 soundSetPitch1 0 soundSetVolume1 100", {}, "before soundSetPitch1"},
        {"soundLoop1 1 1", {}, "soundLoop1 other than 0"},
        {"soundLoop1 rand2 0 1 1", {}, "soundLoop1 other than 0"},
        {"1 2 3", {1}, "action 1 script 0: a vocal overlay that plays no sound"},
        {"soundSetPitch1 0 soundSetVolume1 100 soundPlay1 -1 1", {1}, "plays no sound"},
        {"soundSetPitch1 0 soundSetVolume1 100 soundPlay1 1 1", {1, 7}, "overlay 7 is not"},
    };
    for (const Case& c : cases) {
        const scriptasm::LintReport report = LintOne(c.script, c.overlays);
        // The finding need only be a part of the report, so other errors in the same script do not
        // matter.
        EXPECT_NE(Joined(report.errors).find(c.finding), std::string::npos)
            << c.finding << " not in:\n"
            << Joined(report.errors);
    }
}

TEST(ScriptSoundLint, ReadsOverlaysAndCountsListsAsTheProgramDoes) {
    // Only lines that begin with the word overlay count, in their order in the text. The commented
    // 9 and the sound line's 343 are left out.
    EXPECT_EQ(scriptasm::ParseOverlays("lists A B\n# overlay 9 X\noverlay 458 BARK  # t21\n"
                                       "sound 343 LAP at ateFood\noverlay 12 MEW join\n"),
              (std::vector<int32_t>{458, 12}));
    EXPECT_THROW(scriptasm::ParseOverlays("overlay BARK\n"), scriptasm::SourceError);
    // The heading must begin with "Sounds", or the count is -1. A blank line ends the list, so
    // c.wav after it is not counted. Both kinds of line end are accepted.
    EXPECT_EQ(scriptasm::CountListSounds("Sounds root path=X\r\na.wav\r\nb.wav\r\n"), 2);
    EXPECT_EQ(scriptasm::CountListSounds("Sounds root path=X\na.wav\n\nc.wav\n"), 1);
    EXPECT_EQ(scriptasm::CountListSounds("Sound root path=X\na.wav\n"), -1);
}

// ---- the built scripts ---------------------------------------------------------------------

struct Species {
    const char* name;   // content/scripts/<name>.sounds
    const char* folder; // KboFiles/<folder>
    // The same script is checked against both lists, so a sound number has to be a valid slot in
    // each.
    const char* lists[2];
};

const Species kSpecies[] = {
    {"dog", "Dog", {"DogSnd.txt", "PuppySnd.txt"}},
    {"cat", "Cat", {"CatSnd.txt", "KittenSnd.txt"}},
};

// GoogleTest finds this by the parameter's type and uses it to print the species in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const Species& species, std::ostream* out) {
    *out << species.name;
}

// Each list's waves (base names, slot order) and every wave's length in seconds.
struct SoundWorld {
    // In the order of Species::lists, so one index gives both a list and the file name to show in
    // a failure.
    std::vector<std::vector<std::string>> lists;
    // Keyed by the library's entry name, which has to equal the base name in the lists. A wave
    // that could not be read has no entry.
    std::map<std::string, double> seconds;
};

// The first line is the heading and is skipped. Reading stops at the first blank line, with or
// without a carriage return. Cutting at the last dot removes the extension and a trailing carriage
// return together, so "a.wav\r" becomes "a".
std::vector<std::string> ListWaves(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> waves;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty() && line != "\r")
        waves.push_back(line.substr(0, line.rfind('.')));
    return waves;
}

SoundWorld ReadSounds(const Species& species) {
    SoundWorld world;
    const fs::path root = fs::path(KIBO_BUILD_ROOT_DIR);
    for (const char* list : species.lists)
        world.lists.push_back(ListWaves(Text(root / "KboFiles" / species.folder / list)));
    // The libraries share one map, so a wave may lie in any of the three. A library that does not
    // open fails the test but the others are still read, which keeps later failures to the waves
    // really affected.
    for (const char* library : {"Kibo II Snd", "Barko II Snd", "Mewo II Snd"}) {
        std::string error;
        auto pack = platform::ResourcePack::OpenFile(
            root / "Resource" / (std::string(library) + ".pack"), &error);
        EXPECT_TRUE(pack) << error;
        if (!pack)
            continue;
        for (const auto& entry : pack->List()) {
            if (entry.type != "WAV")
                continue;
            const auto bytes = pack->Find("WAV", entry.name);
            std::string problem;
            const auto wave = bytes ? platform::ReadRiffWave(*bytes, &problem) : std::nullopt;
            // The block size is divided by next, so it must not be 0. A wave left out here is
            // found later, when a script's sound has no length.
            if (wave && wave->format.blockAlign)
                world.seconds[entry.name] =
                    static_cast<double>(wave->data.size() / wave->format.blockAlign) /
                    wave->format.samplesPerSecond;
        }
    }
    return world;
}

// Every value each sound verb of a script may play.
std::vector<int32_t> PlayableSounds(std::span<const int32_t> body) {
    std::vector<int32_t> sounds;
    for (size_t at = 0; at < body.size();) {
        const int32_t word = body[at];
        // A frame number is not a verb and is stepped over as one word, as is anything SkipVerb
        // does not accept. For a verb, next is the index after its last argument, so arguments are
        // not taken for verbs themselves.
        const long next = ScriptWords::IsFrame(word) ? -1 : ScriptWords::SkipVerb(body, at);
        if (next < 0) {
            ++at;
            continue;
        }
        // This relies on the play and queue verbs standing together in the enum, from soundPlay1
        // to soundQueue5. A sound verb added outside that range would go unseen here.
        if (word >= static_cast<int32_t>(EScriptVerb::soundPlay1) &&
            word <= static_cast<int32_t>(EScriptVerb::soundQueue5))
            for (size_t w = at + 1; w < static_cast<size_t>(next); ++w) {
                if (ScriptWords::Is(body[w], EScriptVerb::rand2)) {
                    // The two words after rand2 are its bounds, in either order and both included:
                    // rand2 5 8 adds 5, 6, 7 and 8. The step of 2 below passes over them so that
                    // they are not added again as plain sounds.
                    for (int32_t v = std::min(body[w + 1], body[w + 2]);
                         v <= std::max(body[w + 1], body[w + 2]); ++v)
                        sounds.push_back(v);
                    w += 2;
                } else {
                    // Negative numbers are added too, so a caller that uses the result as a list
                    // index must deal with them.
                    sounds.push_back(body[w]);
                }
            }
        at = static_cast<size_t>(next);
    }
    return sounds;
}

// Loads a species' built script file and its sounds text for the tests that read the scripts
// without playing them.
class SpeciesSounds : public ::testing::TestWithParam<Species> {
protected:
    void SetUp() override {
        const fs::path folder = fs::path(KIBO_BUILD_ROOT_DIR) / "KboFiles" / GetParam().folder;
        // Kept in a member because the reader is handed only a view of these bytes.
        itsBytes = Text(folder / (std::string(GetParam().folder) + ".scp"));
        itsFile = ScriptFile::Read(
            std::span(reinterpret_cast<const unsigned char*>(itsBytes.data()), itsBytes.size()),
            "scripts");
        itsSoundsText = Text(fs::path(KIBO_CONTENT_DIR) / "scripts" /
                             (std::string(GetParam().name) + ".sounds"));
    }
    std::string itsBytes;
    ScriptFileImage itsFile;
    std::string itsSoundsText;
};

TEST_P(SpeciesSounds, PassTheSoundLintAgainstBothLists) {
    const SoundWorld sounds = ReadSounds(GetParam());
    scriptasm::SoundNeeds needs;
    needs.overlays = scriptasm::ParseOverlays(itsSoundsText);
    // The shorter list sets the limit, so a sound that passes the lint has a slot in both.
    needs.soundCount =
        static_cast<int32_t>(std::min(sounds.lists[0].size(), sounds.lists[1].size()));
    // With few or no overlays read, the lint would have little to check and could pass for that
    // reason alone.
    EXPECT_GT(needs.overlays.size(), 30u);
    const scriptasm::LintReport report = scriptasm::LintSounds(itsFile, needs);
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
}

TEST_P(SpeciesSounds, EverySoundTheScriptsMayPlayResolvesInBothLists) {
    const SoundWorld sounds = ReadSounds(GetParam());
    int checked = 0;
    for (const ActionRecord& record : itsFile.actions)
        for (int s = 0; s < record.scriptCount; ++s) {
            std::span<const int32_t> script = ScriptFile::FindScript(record, itsFile.words, s);
            // The first and last words of a script are not part of the body that is searched,
            // hence size - 2; the script must have at least those two words.
            for (int32_t sound : PlayableSounds(script.subspan(1, script.size() - 2))) {
                if (sound < 0)
                    continue;
                ++checked;
                for (size_t l = 0; l < sounds.lists.size(); ++l) {
                    const auto& list = sounds.lists[l];
                    // An assertion that stops the test, because the next check uses the number as
                    // an index. The slot being in range is not enough: the wave it names must also
                    // have been read from a library.
                    ASSERT_LT(static_cast<size_t>(sound), list.size())
                        << "action " << record.id << ": sound " << sound << " in "
                        << GetParam().lists[l];
                    EXPECT_TRUE(sounds.seconds.contains(list[static_cast<size_t>(sound)]))
                        << "action " << record.id << ": " << list[static_cast<size_t>(sound)]
                        << " is in no sound library";
                }
            }
        }
    // Guards against a search that finds hardly any sounds and so passes without testing much.
    EXPECT_GT(checked, 200);
}

// A purr cycle is pushed again once its overlay ends, 100 ms before the wave does; a cycle
// whose sound ended sooner would leave the purr silent in between.
TEST(PurrCycles, SoundUntilTheirTail) {
    const fs::path pack = fs::path(KIBO_BUILD_ROOT_DIR) / "Resource" / "Mewo II Snd.pack";
    std::string error;
    auto library = platform::ResourcePack::OpenFile(pack, &error);
    ASSERT_TRUE(library) << error;
    int checked = 0;
    for (const auto& entry : library->List()) {
        if (entry.type != "WAV" || entry.name.find("_PURR_") == std::string::npos)
            continue;
        const auto bytes = library->Find("WAV", entry.name);
        std::string problem;
        const auto wave = bytes ? platform::ReadRiffWave(*bytes, &problem) : std::nullopt;
        const auto samples = wave ? platform::DecodeWave(*wave, &problem) : std::nullopt;
        // A purr wave that cannot be decoded stops the test, since the samples are used right
        // after.
        ASSERT_TRUE(samples) << entry.name << ": " << problem;
        // Every 50 ms window up to the tail holds sound (above -60 dBFS).
        const size_t window = platform::kAudioRate / 20;
        // A tenth of the rate is 100 ms, and the window above is 50 ms.
        const size_t tail = platform::kAudioRate / 10;
        // The windows follow each other without overlap and stop where one would reach into the
        // tail: for one second of sound they start at 0, 50 and so on up to 850 ms. A sound
        // shorter than 150 ms would have no window at all.
        for (size_t at = 0; at + window + tail <= samples->size(); at += window) {
            double energy = 0;
            for (size_t i = at; i < at + window; ++i)
                energy += static_cast<double>((*samples)[i]) * (*samples)[i];
            // Root mean square as a share of the full 16-bit scale. The limit 0.001 is 20 *
            // log10(0.001) = -60 dB, about 33 in sample units.
            const double rms = std::sqrt(energy / static_cast<double>(window)) / 32768;
            EXPECT_GT(rms, 0.001) << entry.name << " is silent at "
                                  << at * 1000 / platform::kAudioRate << " ms";
        }
        ++checked;
    }
    // An exact count, so a cycle that is lost or renamed out of the _PURR_ pattern is noticed as
    // well.
    EXPECT_EQ(checked, 8); // four cycles in each voice
}

// ---- the overlays on the interpreter -------------------------------------------------------

// The species' creature running its built scripts, noting the frame of each sound.
class Voice : public ScriptSprite {
public:
    // Counted up by the fixture's Step, not by the sprite, and not set back between overlays;
    // times are therefore taken as differences.
    int frame = 0;
    std::vector<std::pair<int, unsigned>> sounds; // frame, sound

protected:
    // Takes the place of real playback. The number arrives after any random choice has been made,
    // so it is the slot really played.
    void PlayScriptSound(unsigned sound, vlbool) override { sounds.emplace_back(frame, sound); }
};

// PaletteWorld already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class SpeciesVoice : public PaletteWorld, public ::testing::WithParamInterface<Species> {
protected:
    void SetUp() override {
        const fs::path from = fs::path(KIBO_BUILD_ROOT_DIR) / "KboFiles" / GetParam().folder;
        const fs::path to = world.Roots().program / "KboFiles" / GetParam().folder;
        fs::create_directories(to);
        // The creature's files are copied from the build into the test world's program folder, as
        // the loaders below are given paths that begin at KboFiles.
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, 640, 480);
        const std::string folder = std::string("\\KboFiles\\") + GetParam().folder + "\\";
        try {
            // The sprite comes first because the model is loaded with the sprite's own GetGloobs
            // result. The scripts are loaded last, onto a creature that has its model and ball
            // states.
            itsVoice.InitScriptSprite(folder.c_str(), &itsModel, GetParam().folder, 100, nullptr,
                                      kScriptSpriteFull);
            itsModel.LoadCordixFile((folder + GetParam().folder + ".crd").c_str(),
                                    itsVoice.GetGloobs(), 1);
            itsVoice.GetGloobs()->ReloadCordixFile(&itsModel);
            itsVoice.InitBallStates();
            itsVoice.LoadScripts((folder + GetParam().folder + ".scp").c_str(), nullptr);
        } catch (ErrorType error) {
            // The loaders throw an ErrorType, which is not a standard exception, so it is caught
            // here to show its number and the species.
            FAIL() << "error " << static_cast<int>(error) << " loading the " << GetParam().name;
        }
        XTRect<int> rect;
        itsVoice.GetGloobs()->CenterFrameOnBall(rect, itsVoice.GetNextBallState(),
                                                XTPoint<int>(320, 320));
        // Gives the creature a place inside the 640 x 480 stage, centred on the point 320, 320.
        itsVoice.SetDrawRect(rect);
    }

    // A negative base frame means that layer 0 has nothing left to show.
    bool LayerIdle() { return itsVoice.GetLayer(0).baseFrame < 0; }

    void Step() {
        // Counted before the script runs, so a sound played in this step is noted under this
        // step's number. An overlay pushed at frame 10 can sound at 11 at the earliest.
        ++itsVoice.frame;
        itsVoice.PopScript();
    }

    // The overlay lines: action, join, and whether the action is animated (its length is
    // then its clip's, the sound placed as it starts) rather than written by the sounds file.
    struct Overlay {
        int32_t action;
        bool join;
        bool animated;
    };
    std::vector<Overlay> Overlays() {
        std::vector<Overlay> overlays;
        const fs::path scripts = fs::path(KIBO_CONTENT_DIR) / "scripts";
        const std::string animatedText = Text(scripts / (std::string(GetParam().name) + ".scp.in"));
        std::istringstream in(Text(scripts / (std::string(GetParam().name) + ".sounds")));
        for (std::string line; std::getline(in, line);) {
            // Cuts off a comment; without a # the find gives npos and the whole line stays.
            std::istringstream words(line.substr(0, line.find('#')));
            std::string kind, family, word;
            int32_t action = 0;
            // Passes over lines of another kind and those without a number and a family name.
            if (!(words >> kind >> action >> family) || kind != "overlay")
                continue;
            bool join = false;
            while (words >> word)
                join = join || word == "join";
            // The line break in front and " from" behind make the number match whole: a search for
            // action 45 does not stop at action 458, nor at a number in the middle of a line.
            const std::string head = "\naction " + std::to_string(action) + " from";
            overlays.push_back({action, join, animatedText.find(head) != std::string::npos});
        }
        return overlays;
    }

    // Declared before the voice, which is given its address, so that it is destroyed after the
    // voice.
    Cordix itsModel{nullptr};
    Voice itsVoice;
};

TEST_P(SpeciesVoice, EachOverlaySoundsAsItStartsAndAWrittenOneLastsAsLongAsItsLongestWave) {
    const SoundWorld sounds = ReadSounds(GetParam());
    for (const Overlay& overlay : Overlays()) {
        itsVoice.sounds.clear();
        // Clears what the overlay before left on layer 0, so that each one is measured from an
        // empty layer.
        itsVoice.ResetLayeredAction(0);
        itsVoice.PushLayeredAction(overlay.action, -1, 1, 0, -1);
        const int pushed = itsVoice.frame;
        // 200 frames are 6 seconds at the pet's pace. The limit keeps an overlay that does not end
        // from hanging the test; the next line reports it.
        for (int i = 0; i < 200 && !LayerIdle(); ++i)
            Step();
        ASSERT_TRUE(LayerIdle()) << "overlay " << overlay.action << " never ends";
        // Exactly one sound: none would be a silent overlay, and with two the length measured
        // below would not belong to a single wave.
        ASSERT_EQ(itsVoice.sounds.size(), 1u) << "overlay " << overlay.action;
        const auto [frame, sound] = itsVoice.sounds[0];
        EXPECT_LE(frame - pushed, 2) << "overlay " << overlay.action << " sounds late";
        // An animated overlay takes its length from its clip, so it is not held to the length of
        // its wave.
        if (overlay.animated)
            continue;
        // The frames it holds layer 0 from its sound on (the last one finds it used up).
        const double held = (itsVoice.frame - 1 - frame + 1) * kFrameSeconds;
        // Over every wave it may play, in either list.
        double longest = 0;
        // Starts far above any wave's length, as the longest starts at 0, so the first wave found
        // replaces both.
        double shortest = 1e9;
        std::span<const int32_t> script = itsVoice.GetActions().GetScript(overlay.action, 0);
        for (int32_t slot : PlayableSounds(script.subspan(1, script.size() - 2)))
            for (const auto& list : sounds.lists) {
                // Both lookups throw when the slot or the wave is missing, so a gap in the lists
                // fails the test instead of giving a length of 0.
                const double seconds = sounds.seconds.at(list.at(static_cast<size_t>(slot)));
                longest = std::max(longest, seconds);
                shortest = std::min(shortest, seconds);
            }
        if (overlay.join) {
            // Pushed again a frame after it ends, the next cycle sounds into this one's tail.
            EXPECT_LT(held + 2 * kFrameSeconds, shortest) << "overlay " << overlay.action;
            // The other limit of the join: the next cycle may come at most 0.2 seconds before the
            // shortest wave ends. With a shortest wave of 1 second, the overlay must hold for more
            // than 0.74 and less than 0.94 seconds.
            EXPECT_GT(held + 2 * kFrameSeconds, shortest - 0.2) << "overlay " << overlay.action;
        } else {
            // As long as a variant at the lowest pitch, within a frame; never shorter than
            // the wave, or the next sound would cut into it.
            EXPECT_GE(held + 1e-9, longest) << "overlay " << overlay.action;
            // For a longest wave of 1 second this allows 1.031 + 0.045 = 1.076 seconds. In whole
            // frames that leaves 34 or 35, which are 1.02 and 1.05 seconds; 33 would end before
            // the wave and 36 would be too long.
            EXPECT_LE(held, longest * kOwnRate / kLowestPitch + 1.5 * kFrameSeconds)
                << "overlay " << overlay.action << " outstays its sound " << sound;
        }
    }
}

// The cat purrs as the pet's layering purrs it: a cycle pushed whenever layer 0 is idle.
TEST_P(SpeciesVoice, RePushedPurrCyclesJoinWithoutAGap) {
    if (std::string(GetParam().name) != "cat")
        GTEST_SKIP() << "dogs never purr";
    const SoundWorld sounds = ReadSounds(GetParam());
    // Each cycle is run by itself from a cleared layer, so a gap can be traced to one action.
    for (const int32_t cycle : {642, 643}) {
        itsVoice.sounds.clear();
        itsVoice.ResetLayeredAction(0);
        // Goes ahead of the cycles. If it sounds, the step from that sound to the first cycle is
        // checked like the others.
        itsVoice.PushLayeredAction(489, -1, 1, 0, -1);
        // 600 frames are 18 seconds, enough for the cycle to be pushed many times over.
        for (int i = 0; i < 600; ++i) {
            // Looked at before the step, so a cycle that ended in one frame is followed by the
            // next push in the frame after, with no idle frame added.
            if (LayerIdle())
                itsVoice.PushLayeredAction(cycle, -1, 1, 0, -1);
            Step();
        }
        // With few sounds there would be few joins to check. This also makes sure that the cycle
        // was pushed again and again.
        ASSERT_GT(itsVoice.sounds.size(), 10u);
        // A slot names a different wave in each list, with its own length, so the same run is
        // checked once for each list.
        for (size_t l = 0; l < sounds.lists.size(); ++l)
            for (size_t i = 0; i + 1 < itsVoice.sounds.size(); ++i) {
                const auto [start, sound] = itsVoice.sounds[i];
                // The wave runs at its own length from the frame it started in. A sound at frame
                // 20 starts at 0.60 seconds; if it lasts 1.6 it ends at 2.20, so the next must
                // start by frame 73, at 2.19 seconds.
                const double ends =
                    start * kFrameSeconds + sounds.seconds.at(sounds.lists[l].at(sound));
                const double next = itsVoice.sounds[i + 1].first * kFrameSeconds;
                EXPECT_LE(next, ends) << "a gap after sound " << i << " of action " << cycle
                                      << " in " << GetParam().lists[l];
            }
    }
}

} // namespace

// The species' name becomes the end of each test's name, so it must be unique and made of letters,
// digits or underscores. A species added to kSpecies joins both suites.
INSTANTIATE_TEST_SUITE_P(Species, SpeciesSounds, ::testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Species, SpeciesVoice, ::testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.name); });
