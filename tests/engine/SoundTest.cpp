/*
 * Tests sound effects, sound lists, wave parsing, playback channels and the timed sound queue
 * against a fake audio device. The fixture writes generated waves and a list naming them into a
 * test world, and resets the process-wide sound flags before each test. Its scheduler is served by
 * hand, so a queued sound starts only when a test calls ServeDue, at the time shown by the fake
 * clock. What played is read back from the device's record of starts, where a sound is known by
 * its sample count, while failures show up as captured trace lines or recorded dialogs. One test
 * switches to the program's own scheduler thread and runs in real time.
 */
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/SoundScheduler.h"
#include "engine/WaveData.h"
#include "engine/XMemory.h"
#include "engine/XSound.h"
#include "platform/Trace.h"
#include "platform/testing/FakeAudioDevice.h"
#include "platform/testing/FakeClock.h"
#include "tests/support/TestWaves.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace tw = testwaves;
using platform::testing::FakeAudioDevice;

namespace {

// Waves told apart by their lengths in samples (all at the output rate).
constexpr double kLongSeconds = 2.0;
constexpr double kShortSeconds = 0.5;
// 2.0 s at 22050 samples a second is 44100, and 0.5 s is 11025. The two must stay different,
// because a recorded start is matched to its wave by length alone.
constexpr size_t kLongSamples = 44100;
constexpr size_t kShortSamples = 11025;

std::vector<uint8_t> Wave(double seconds) {
    return tw::Pcm16(tw::Sine(440, seconds, 22050), 22050);
}

// A short wave that is sound in all but its header. Bytes 32 and 33 hold the block alignment in a
// plain PCM WAV header, so the file is found and loaded but its format is refused.
std::vector<uint8_t> Corrupt() {
    std::vector<uint8_t> bytes = Wave(kShortSeconds);
    bytes[32] = 0; // block alignment 0
    bytes[33] = 0;
    return bytes;
}

// Shared setup for the tests that play or queue. Time, mixing and queue service stand still
// between calls, so a test decides exactly what has happened by the time it looks. The members are
// built before the constructor body runs, which is why the scheduler can be installed there.
class Sound : public ::testing::Test {
protected:
    Sound() {
        world.InstallProgramStrings();
        world.CreateGlobals();
        // These flags are static or global and outlive a test. Left set, a warning already given
        // in one test would keep the dialog from appearing in the next.
        XSound::s_WarnedSoundInit = false;
        XSound::s_Warned8BitSound = false;
        g_SoundOffThisRun = false;
        SoundScheduler::Install(&scheduler);
        world.WriteProgramFile("Sounds/Test/Long.wav", tw::AsText(Wave(kLongSeconds)));
        world.WriteProgramFile("Sounds/Test/Short.wav", tw::AsText(Wave(kShortSeconds)));
        world.WriteProgramFile("Sounds/Test/Corrupt.wav", tw::AsText(Corrupt()));
        // The list order gives the sound numbers used throughout: 0 is long, 1 short, 2 corrupt
        // and 3 missing. Missing.wav is named here but never written, so looking it up fails.
        world.WriteProgramFile("Art/Sounds_Test.txt",
                               "Sounds root path=Sounds\\Test\r\nLong.wav\r\nShort.wav\r\n"
                               "Corrupt.wav\r\nMissing.wav\r\n");
        platform::SetTraceSink([this](platform::TraceCategory, std::string_view line) {
            // A trace line may come from a thread other than the test's own, so appending to the
            // text and copying it in Trace both take this lock.
            std::lock_guard lock(itsTraceLock);
            itsTrace += std::string(line) + "\n";
        });
    }
    ~Sound() override {
        // The sink holds a pointer to this fixture, so it has to go before the members it writes
        // to are destroyed.
        platform::SetTraceSink({});
        g_SoundOffThisRun = false;
    }

    // Expects initialisation to succeed, and hands back the player even when it doesn't. Tests
    // that want a failing XSoundInit build their own XSound instead.
    std::unique_ptr<XSound> MakeSound(const char* list = "\\Art\\Sounds_Test.txt") {
        auto sound = std::make_unique<XSound>();
        EXPECT_TRUE(sound->XSoundInit(list));
        return sound;
    }

    // Moves the clock on a millisecond at a time, mixing as it goes and serving the queues.
    void RunFor(uint32_t milliseconds) {
        // The clock moves before the queues are served, so a sound due at 1100 ms starts in the
        // step that brings the clock to 1100. One millisecond at 22050 Hz is 22.05 samples;
        // rendering 22 leaves the mixing slightly behind, about 3 ms after 1200 steps. Start times
        // are taken from the clock and don't drift with it.
        for (uint32_t i = 0; i < milliseconds; ++i) {
            clock.Advance(1);
            device.Render(22);
            scheduler.ServeDue();
        }
    }

    // The lengths in samples of the sounds started, in order, with their start times.
    std::vector<std::pair<size_t, uint32_t>> Started() const {
        std::vector<std::pair<size_t, uint32_t>> started;
        for (const auto& start : device.Starts())
            started.emplace_back(start.samples->size(), start.milliseconds);
        return started;
    }

    // Returns a copy made under the lock, so the caller can search it while further lines arrive.
    std::string Trace() {
        std::lock_guard lock(itsTraceLock);
        return itsTrace;
    }

    TestWorld world;
    platform::testing::FakeClock clock;
    FakeAudioDevice device;
    SoundScheduler scheduler{SoundScheduler::Mode::Manual};

private:
    std::mutex itsTraceLock;
    std::string itsTrace;
};

} // namespace

TEST(SoundEffects, ConvertToThePlayersUnits) {
    struct Case {
        XSoundFX fx;
        SoundPlayerFX player;
    };
    // Volume maps to (volume - 100) * 100, so 90 gives -1000 and 0 gives -10000. Pan is cubed and
    // divided by 100: -50 gives -125000 / 100 = -1250, which keeps small values near the centre.
    // Frequency is multiplied by 10, and any nonzero loop, even a negative one, becomes 1.
    const Case cases[] = {
        {{100, 0, 0, 0}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {-10000, 0, 0, 0}},
        {{90, -50, 0, 0}, {-1000, -1250, 0, 0}},
        {{100, 100, 0, 0}, {0, 10000, 0, 0}},
        {{100, -100, 0, 0}, {0, -10000, 0, 0}},
        {{100, 4, 0, 0}, {0, 0, 0, 0}},        // 64 / 100 truncates to 0
        {{100, -10, 0, 0}, {0, -10, 0, 0}},    // -1000 / 100
        {{100, 0, 2205, 0}, {0, 0, 22050, 0}}, // plays at 22050 Hz
        {{100, 0, 0, 7}, {0, 0, 0, 1}},
        {{150, 300, -5, -1}, {0, 10000, 0, 1}}, // out of range: the nearest end
        {{-20, -300, 0, 0}, {-10000, -10000, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fx.PlayerEffects(), c.player)
            << c.fx.volume << " " << c.fx.pan << " " << c.fx.frequency << " " << c.fx.loop;
}

// Each case rewrites the same list file and loads it into a new player. Starts are cleared first,
// so the lengths compared belong to that case alone.
TEST_F(Sound, SoundListsNameTheirWavesFromTheSecondLine) {
    struct Case {
        const char* name;
        std::string list;
        bool initialised;
        unsigned count;
        std::vector<size_t> played; // the lengths of the sounds 0 to count - 1 that play
    };
    // 304 characters of name behind the 13 of "\Sounds\Test\" make the 317 that the trace reports
    // below. The overlong entry fails to play but still takes number 1, so Short.wav keeps number
    // 2.
    const std::string longName = std::string(300, 'x') + ".wav";
    const Case cases[] = {
        {"plain",
         "Sounds root path=Sounds\\Test\nLong.wav\nShort.wav\n",
         true,
         2,
         {kLongSamples, kShortSamples}},
        {"no final line end",
         "Sounds root path=Sounds\\Test\nShort.wav\nLong.wav",
         true,
         2,
         {kShortSamples, kLongSamples}},
        {"an empty line ends it",
         "Sounds root path=Sounds\\Test\nLong.wav\n\nShort.wav\n",
         true,
         1,
         {kLongSamples}},
        {"a long line is one name",
         "Sounds root path=Sounds\\Test\nLong.wav\n" + longName + "\nShort.wav\n",
         true,
         3,
         {kLongSamples, kShortSamples}},
        {"first line wrong", "Sound root path=Sounds\\Test\nLong.wav\n", false, 0, {}},
        {"first line missing", "Long.wav\nShort.wav\n", false, 0, {}},
        {"empty", "", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.WriteProgramFile("Art/List.txt", c.list);
        device.ClearStarts();
        XSound sound;
        EXPECT_EQ(sound.XSoundInit("\\Art\\List.txt"), c.initialised);
        EXPECT_EQ(sound.InitOK(), c.initialised);
        // Results are not checked here because an entry may fail on purpose; the list of starts
        // shows which ones played.
        for (unsigned i = 0; i < c.count; ++i)
            sound.XSoundPlay(i, {});
        EXPECT_FALSE(sound.XSoundPlay(c.count, {})); // one past the end fails quietly
        std::vector<size_t> played;
        for (const auto& start : device.Starts())
            played.push_back(start.samples->size());
        EXPECT_EQ(played, c.played);
    }
    // A faulty list or entry is only traced and never interrupts the user with a dialog. The
    // traces of all cases are still in the one captured text.
    EXPECT_TRUE(world.dialogs.shown.empty());
    EXPECT_NE(Trace().find("Bad sound number?!: 2 (2 nsounds)"), std::string::npos);
    EXPECT_NE(Trace().find("Sound name too long?!: 317 characters"), std::string::npos);
    EXPECT_NE(Trace().find("Unable to parse sound list \"\\Art\\List.txt\" expected \"Sounds "
                           "root path=\" found \"Long.wav\""),
              std::string::npos);

    // A list file that isn't there gives its own message, different from that of a list that can't
    // be parsed.
    XSound missing;
    EXPECT_FALSE(missing.XSoundInit("\\Art\\NoSuchList.txt"));
    EXPECT_NE(Trace().find("Unable to load sound list \"\\Art\\NoSuchList.txt\""),
              std::string::npos);
}

TEST_F(Sound, AWavePathLongerThanAResourceNameIsJustNotFound) {
    // The resource lookup copies the file name into fixed buffers; a longer one must not.
    XMemory block;
    // 8 characters of folder, 300 of name and 4 of extension make a path of 312. The expected
    // answer is the ordinary one for a missing asset.
    std::string path = "\\Sounds\\" + std::string(300, 'x') + ".wav";
    EXPECT_EQ(block.XLoadFromFile(path.c_str(), "rb", 0, false), ErrAssetNotFound);
}

// Loads counts how often wave data went to the device, which separates a replay from a fresh load.
// A replay needs an idle channel with the same sound and the same effects.
TEST_F(Sound, PlayingReplaysAnIdleChannelThatHoldsTheSameSound) {
    std::unique_ptr<XSound> sound = MakeSound();
    XSoundFX fx{90, -50, 0, 0};
    ASSERT_TRUE(sound->XSoundPlay(1, fx));
    ASSERT_TRUE(sound->XSoundPlay(1, fx)); // the first still plays: a second channel
    EXPECT_EQ(device.Loads(), 2);
    std::vector<FakeAudioDevice::Start> starts = device.Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].voice, 0);
    EXPECT_EQ(starts[1].voice, 1);
    EXPECT_EQ(starts[0].controls.volume, -1000);
    EXPECT_EQ(starts[0].controls.pan, -1250);

    // One sample more than the wave is long, so both copies have ended and their channels are idle
    // but still hold the sound.
    device.Render(int(kShortSamples) + 1);
    ASSERT_TRUE(sound->XSoundPlay(1, fx));
    EXPECT_EQ(device.Loads(), 2); // replayed, not read again
    EXPECT_EQ(device.Starts().back().voice, 0);
    ASSERT_TRUE(sound->XSoundPlay(1, {90, 50, 0, 0})); // other effects: read again
    EXPECT_EQ(device.Loads(), 3);

    // Both failures are reported through the return value and the trace. The corrupt file fails
    // when its format is read, the missing one when it is looked up.
    EXPECT_FALSE(sound->XSoundPlay(2, fx)); // corrupt
    EXPECT_FALSE(sound->XSoundPlay(3, fx)); // missing
    EXPECT_NE(Trace().find("Sound \"\\Sounds\\Test\\Corrupt.wav\" can't be read: a block "
                           "alignment of 0"),
              std::string::npos);
    EXPECT_NE(Trace().find("Unable to find sound file: \"\\Sounds\\Test\\Missing.wav\""),
              std::string::npos);
    EXPECT_TRUE(world.dialogs.shown.empty());
}

TEST_F(Sound, TheSettingsDecideWhetherSoundPlays) {
    struct Case {
        bool effects;
        bool saverRunning;
        bool saverSound;
        bool onlyInFront;
        bool active;
        int mode;
        bool plays;
    };
    // While the screen saver runs, its own sound setting decides and playSoundEffects is ignored;
    // otherwise it is the other way round. With onlySoundInFront set, the window must also be
    // active and the mode must not be ActiveBackground. The last row shows that this second
    // condition holds for the screen saver too.
    const Case cases[] = {
        {true, false, false, false, false, ShellMode::Playpen, true},
        {false, false, true, false, true, ShellMode::Playpen, false},
        {false, true, true, false, true, ShellMode::ScreenSaver, true},
        {true, true, false, false, true, ShellMode::ScreenSaver, false},
        {true, false, false, true, true, ShellMode::Playpen, true},
        {true, false, false, true, false, ShellMode::Playpen, false},
        {true, false, false, true, true, ShellMode::ActiveBackground, false},
        {true, false, false, false, true, ShellMode::ActiveBackground, true},
        {false, true, true, true, false, ShellMode::ScreenSaver, false},
    };
    std::unique_ptr<XSound> sound = MakeSound();
    for (const Case& c : cases) {
        g_ShlGlobals->playSoundEffects = c.effects;
        g_ShlGlobals->screenSaverRunning = c.saverRunning;
        g_SSvGlobals->playSound = c.saverSound;
        g_ShlGlobals->onlySoundInFront = c.onlyInFront;
        g_ShlGlobals->windowActive = c.active;
        g_ShlGlobals->shellMode = c.mode;
        size_t before = device.Starts().size();
        EXPECT_EQ(sound->XSoundPlay(0, {}), c.plays) << &c - cases;
        // Queueing obeys the same settings as playing, and refuses at the time of the call.
        EXPECT_EQ(sound->XSoundQueue(0, {}), c.plays) << &c - cases;
        scheduler.ServeDue();
        // Two starts are expected when sound is on: the direct play at once, and the queued one as
        // soon as the scheduler is served.
        EXPECT_EQ(device.Starts().size(), before + (c.plays ? 2 : 0)) << &c - cases;
        sound->XSoundEmptyQueue();
        // The queued 2000 ms sound holds back its successor until 1100 ms. Running for 1200 ms
        // gets past that, so the next case's queued sound can start in its first ServeDue.
        RunFor(1200);
    }

    // These settings would let sound play, so the refusal that follows can only come from
    // g_SoundOffThisRun.
    g_ShlGlobals->screenSaverRunning = false;
    g_ShlGlobals->onlySoundInFront = false;
    g_ShlGlobals->playSoundEffects = true;
    g_SoundOffThisRun = true;
    EXPECT_FALSE(sound->XSoundPlay(0, {}));
    g_SoundOffThisRun = false;
    // The pointer is kept and put back for the rest of the program. The checks in between are
    // EXPECT, which carry on after a failure; an ASSERT would return with the global still null.
    CShlGlobals* shell = g_ShlGlobals;
    g_ShlGlobals = nullptr; // no settings, no sound
    EXPECT_FALSE(sound->XSoundPlay(0, {}));
    EXPECT_FALSE(sound->XSoundQueue(0, {}));
    g_ShlGlobals = shell;
}

TEST_F(Sound, WithoutOutputTheUserIsToldOnceAndNothingPlays) {
    // The players are built by hand here because MakeSound would count the failed initialisation
    // as an error. Playing and queueing on such a player must simply return false, with nothing
    // left in its queue.
    device.plays = false;
    XSound first;
    EXPECT_FALSE(first.XSoundInit("\\Art\\Sounds_Test.txt"));
    EXPECT_FALSE(first.XSoundPlay(0, {}));
    EXPECT_FALSE(first.XSoundQueue(0, {}));
    EXPECT_EQ(first.XSoundQueueSize(), 0u);
    // A second player fails just like the first, but the static flag set by the first keeps the
    // dialog count at one.
    XSound second;
    EXPECT_FALSE(second.XSoundInit("\\Art\\Sounds_Test.txt"));
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Sound Error");
    EXPECT_NE(world.dialogs.shown[0].text.find("did not initialize"), std::string::npos);
    EXPECT_NE(Trace().find("XSound class failed to init because: SoundManager class was unable "
                           "to initialize."),
              std::string::npos);
}

TEST_F(Sound, EightBitOutputIsWarnedAboutOnce) {
    // 8-bit output is only a reason to warn: MakeSound still expects each player to initialise.
    device.outputBits = 8;
    std::unique_ptr<XSound> first = MakeSound();
    std::unique_ptr<XSound> second = MakeSound();
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("8-bit sound card"), std::string::npos);

    // Clearing the once-per-run flag leaves the user's saved choice as the only thing that can
    // hold back a second dialog.
    XSound::s_Warned8BitSound = false;
    g_DlgGlobals->warnAbout8BitSound = false; // "Don't Show this Message Again"
    std::unique_ptr<XSound> third = MakeSound();
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
}

// Drives XSoundManager directly to see which channel it picks. Every sound has a name of its own,
// so no channel can be replayed and each call has to choose one: idle before busy, then least
// used, then lowest number.
TEST_F(Sound, AFullTableReusesTheLeastUsedChannel) {
    XSound::XSoundManager player;
    ASSERT_TRUE(player.Init());
    std::vector<uint8_t> wave = Wave(0.1);
    auto play = [&](const std::string& name, int loop) {
        // -2 is neither a channel nor the -1 of a failure, so a call that left the value unwritten
        // would show. The lambda returns a value, so it has to use EXPECT rather than ASSERT.
        int channel = -2;
        EXPECT_TRUE(
            player.Play(name.c_str(), wave.data(), int(wave.size()), {0, 0, 0, loop}, &channel));
        return channel;
    };
    for (int i = 0; i < CDxSound::kChannels; ++i)
        ASSERT_EQ(play("loop" + std::to_string(i), 1), i); // every channel busy, used once
    EXPECT_EQ(play("a", 0), 0);                            // all busy and used alike: the lowest
    EXPECT_EQ(play("b", 0), 1);                            // channel 0 is now used twice
    // The wave is 0.1 * 22050 = 2205 samples long, so 3000 are enough to finish a and b.
    device.Render(3000);                                   // a and b end; the loops go on
    // Channels 0 and 1 have now been used twice each, the looping ones once. Going by use alone,
    // channel 2 would have been taken and its loop cut off.
    EXPECT_EQ(play("c", 0), 0);                            // idle beats busy, though used more
    EXPECT_EQ(play("d", 0), 1);                            // the other idle one
    EXPECT_EQ(play("e", 0), 2);                            // all busy again: the least used

    // A wave that can't be read takes no channel and stops nothing.
    int channel = -2;
    std::vector<uint8_t> corrupt = Corrupt();
    EXPECT_FALSE(player.Play("bad", corrupt.data(), int(corrupt.size()), {}, &channel));
    EXPECT_EQ(channel, -1);
    // After c, d and e every channel is busy, so one stopped by the failed play would be found
    // here.
    for (int i = 0; i < CDxSound::kChannels; ++i)
        EXPECT_TRUE(device.VoicePlaying(i)) << i;

    player.StopAll();
    for (int i = 0; i < CDxSound::kChannels; ++i)
        EXPECT_FALSE(device.VoicePlaying(i)) << i;
}

TEST_F(Sound, QueuedSoundsStartWhenTheOneBeforeHasLessThanAWhileToGo) {
    // Each starts 900 ms before the one before it ends, or 1 ms after a shorter one starts.
    std::unique_ptr<XSound> sound = MakeSound();
    // The waves last 2000 ms and 500 ms. The first starts at 0, the second at 2000 - 900 = 1100.
    // 500 - 900 is negative, so each short one is followed after 1 ms, at 1101 and 1102. The last
    // comes 1100 ms after the long one at 1102, which is 2202.
    for (unsigned index : {0u, 1u, 1u, 0u, 0u})
        ASSERT_TRUE(sound->XSoundQueue(index, {}));
    EXPECT_EQ(sound->XSoundQueueSize(), 5u);
    // Serves the queue before the clock has moved, which puts the first start at 0.
    scheduler.ServeDue();
    RunFor(6000);
    std::vector<std::pair<size_t, uint32_t>> expected = {{kLongSamples, 0},
                                                         {kShortSamples, 1100},
                                                         {kShortSamples, 1101},
                                                         {kLongSamples, 1102},
                                                         {kLongSamples, 2202}};
    EXPECT_EQ(Started(), expected);
    EXPECT_EQ(sound->XSoundQueueSize(), 0u);
}

TEST_F(Sound, CancellingKeepsOnlyTheNewestWaitingSound) {
    std::unique_ptr<XSound> sound = MakeSound();
    // Before the queue is served: only the newest of three plays.
    sound->XSoundQueue(1, {});
    sound->XSoundQueue(1, {});
    sound->XSoundQueue(0, {});
    // Cancelling only marks the waiting sounds. They are still counted until the scheduler reaches
    // them, then the two older ones are dropped and the long one starts.
    sound->XSoundEmptyQueue();
    EXPECT_EQ(sound->XSoundQueueSize(), 3u); // dropped when the scheduler comes to them
    scheduler.ServeDue();
    EXPECT_EQ(Started(), (std::vector<std::pair<size_t, uint32_t>>{{kLongSamples, 0}}));
    // The sound now playing still counts as one entry, since it decides when the next may start.
    EXPECT_EQ(sound->XSoundQueueSize(), 1u);

    // While one plays: the waiting ones but the newest are dropped; the newest keeps its
    // time, 900 ms before the playing one ends.
    RunFor(100);
    sound->XSoundQueue(0, {});
    sound->XSoundQueue(0, {});
    sound->XSoundQueue(1, {});
    sound->XSoundEmptyQueue();
    RunFor(3000);
    EXPECT_EQ(Started(),
              (std::vector<std::pair<size_t, uint32_t>>{{kLongSamples, 0}, {kShortSamples, 1100}}));
}

TEST_F(Sound, ACorruptQueuedWaveIsDroppedAndTheNextPlays) {
    std::unique_ptr<XSound> sound = MakeSound();
    // Queueing looks the file up but leaves its format unread, so a corrupt wave is accepted.
    // Dropping it takes no time: the short wave behind it starts in the same ServeDue, at 0.
    EXPECT_TRUE(sound->XSoundQueue(2, {}));  // read only when its turn comes
    EXPECT_FALSE(sound->XSoundQueue(3, {})); // missing: refused at once
    EXPECT_TRUE(sound->XSoundQueue(1, {}));
    scheduler.ServeDue();
    EXPECT_EQ(Started(), (std::vector<std::pair<size_t, uint32_t>>{{kShortSamples, 0}}));
    EXPECT_NE(Trace().find("Unable to find sound file: \"\\Sounds\\Test\\Missing.wav\""),
              std::string::npos);
}

TEST_F(Sound, QueueSaysWhenTheRequestCouldNotBeMade) {
    std::vector<uint8_t> wave = Wave(kShortSeconds);
    XSound::XSoundManager idle; // never joined the scheduler
    // The arguments are good here; it is the absent Init that makes the call fail. The calls on
    // the second player fail for a null pointer and then for a length of 0.
    EXPECT_FALSE(idle.Queue("x", wave.data(), int(wave.size()), {}));
    XSound::XSoundManager player;
    ASSERT_TRUE(player.Init());
    EXPECT_FALSE(player.Queue("x", nullptr, 100, {}));
    EXPECT_FALSE(player.Queue("x", wave.data(), 0, {}));
    EXPECT_TRUE(player.Queue("x", wave.data(), int(wave.size()), {}));
    // Refused requests leave nothing behind, so only the last one is counted.
    EXPECT_EQ(player.QueueSize(), 1);
}

// Each player has its own queue and timing, which is why both first sounds start at 0 instead of
// one waiting for the other.
TEST_F(Sound, APlayerDeletedWithQueuedSoundsTakesThemAlong) {
    auto sound = MakeSound();
    auto other = MakeSound();
    for (int i = 0; i < 3; ++i)
        sound->XSoundQueue(0, {});
    other->XSoundQueue(1, {});
    scheduler.ServeDue();
    sound.reset();
    // Long enough for the two remaining long sounds to have started at 1100 and 2200 ms, had they
    // outlived their player.
    RunFor(5000);
    EXPECT_EQ(Started(),
              (std::vector<std::pair<size_t, uint32_t>>{{kLongSamples, 0}, {kShortSamples, 0}}));
    other.reset(); // the last player empties the channel table
    std::unique_ptr<XSound> fresh = MakeSound();
    ASSERT_TRUE(fresh->XSoundPlay(1, {}));
    EXPECT_EQ(device.Starts().back().voice, 0);
}

TEST_F(Sound, TheSchedulerThreadNeverKeepsTheWindowThreadWaiting) {
    // A sound a minute long makes the scheduler wait 59 seconds before the next; queueing,
    // cancelling and deleting the player meanwhile must all return at once.
    SoundScheduler::Install(nullptr); // the program's own thread
    // 60000 samples at 1000 Hz last 60 s, so the next sound is not due until 59100 ms after the
    // start.
    world.WriteProgramFile("Sounds/Test/Minute.wav",
                           tw::AsText(tw::Pcm8(tw::Constant(0, 60 * 1000), 1000)));
    world.WriteProgramFile("Art/Minute.txt",
                           "Sounds root path=Sounds\\Test\nMinute.wav\nShort.wav\n");
    std::unique_ptr<XSound> sound = MakeSound("\\Art\\Minute.txt");
    ASSERT_TRUE(sound->XSoundQueue(0, {}));
    auto started = [&] { return device.Starts().size(); };
    // The start happens on another thread in real time, so it is polled for, up to 500 * 10 ms = 5
    // s.
    for (int i = 0; i < 500 && started() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(started(), 1u);

    // The calls run on a worker so that a stalled one can't hang the test's own wait. The player
    // is declared before the future and so outlives it: the future of std::async waits for its
    // task when destroyed. Until the worker is done, this thread leaves the player alone.
    auto work = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3; ++i)
            sound->XSoundQueue(1, {});
        sound->XSoundEmptyQueue();
        // The sound playing and the three behind it; the cancelled ones stay counted because the
        // scheduler is still waiting.
        EXPECT_EQ(sound->XSoundQueueSize(), 4u);
        sound.reset();
    });
    // Far below the 59-second wait: a stall shows as a timeout, not as a slow pass.
    ASSERT_EQ(work.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    work.get();
    EXPECT_EQ(started(), 1u);
}

TEST_F(Sound, WaveDurationsComeFromTheirBytesPerSecond) {
    struct Case {
        const char* form;
        std::vector<uint8_t> bytes;
        uint32_t milliseconds;
        int nominalRate;
    };
    // Duration follows from the bytes played each second, so channel count and sample width both
    // matter. For ADPCM, 22050 samples need 22 blocks of 1017, which is 22374 samples or 1014.69
    // ms, cut to 1014.
    const Case cases[] = {
        {"16-bit mono 22050", Wave(1.0), 1000, 22050},
        {"8-bit stereo 11025", tw::Pcm8(tw::Sine(440, 1.5, 11025), 11025, 2), 750, 11025},
        {"16-bit stereo 44100", tw::Pcm16(tw::Sine(440, 0.5, 44100), 44100, 2), 250, 44100},
        // Compressed waves are timed by what they become: whole 1017-sample blocks.
        {"IMA ADPCM", tw::ImaAdpcm(tw::Sine(440, 1.0, 22050), 22050), 1014, 22050},
    };
    for (const Case& c : cases) {
        CWave wave;
        std::string problem;
        ASSERT_TRUE(wave.Load(c.bytes.data(), int(c.bytes.size()), "x", &problem))
            << c.form << ": " << problem;
        EXPECT_EQ(wave.DurationMs(), c.milliseconds) << c.form;
        EXPECT_EQ(wave.NominalRate(), c.nominalRate) << c.form;
        EXPECT_EQ(wave.Name(), "x");
    }

    // A zero rate would divide by zero: the wave is unreadable instead.
    std::vector<uint8_t> noRate = Wave(0.1);
    // Bytes 24 to 27 hold the sample rate in the WAV header.
    std::fill_n(noRate.begin() + 24, 4, 0);
    CWave wave;
    std::string problem;
    EXPECT_FALSE(wave.Load(noRate.data(), int(noRate.size()), "x", &problem));
    EXPECT_EQ(problem, "a sample rate of 0");
    // A failed Load must leave no samples that a caller might go on to play.
    EXPECT_FALSE(wave.Samples());
}

TEST_F(Sound, TheDecoderCheckLetsTheUserChoose) {
    // The result says whether the program goes on, and soundOff whether it does so silently. Only
    // an unticked dialog answered with 6 makes it quit; ticking the box goes on silently even with
    // that same button. With the warning switched off, sound is turned off without asking.
    struct Case {
        const char* name;
        int answer;
        bool warnNoConverter;
        int pressed; // 0: no dialog expected
        bool checked;
        bool result;
        bool soundOff;
    };
    const Case cases[] = {
        {"ready", 0, true, 0, false, true, false},
        {"no converter, OK quits", 6, true, 6, false, false, false},
        {"no converter, Cancel goes on silently", 6, true, 7, false, true, true},
        {"no converter, never again", 6, true, 6, true, true, true},
        {"no converter, silenced", 6, false, 0, false, true, true},
        {"unexpected failure", 1, true, 1, false, true, true},
    };
    for (const Case& c : cases) {
        // Dialogs and the sound flag are cleared for each case, because both would otherwise carry
        // over from the one before.
        world.dialogs.shown.clear();
        g_SoundOffThisRun = false;
        g_DlgGlobals->warnAboutNoACM = c.warnNoConverter;
        if (c.pressed)
            world.dialogs.AnswerNext(c.pressed, c.checked);
        EXPECT_EQ(CheckACMAnswer(c.answer), c.result) << c.name;
        EXPECT_EQ(g_SoundOffThisRun, c.soundOff) << c.name;
        EXPECT_EQ(world.dialogs.shown.size(), c.pressed ? 1u : 0u) << c.name;
        if (c.pressed) {
            EXPECT_EQ(world.dialogs.shown[0].caption, "Unable To Decompress Wave Files");
        }
    }
    world.dialogs.shown.clear();
    g_SoundOffThisRun = false;
    // The real query, as opposed to the canned answers above, must find a usable decoder and so
    // neither ask nor silence anything.
    EXPECT_TRUE(CheckACMAvail());
    EXPECT_FALSE(g_SoundOffThisRun);
    EXPECT_TRUE(world.dialogs.shown.empty());
}
