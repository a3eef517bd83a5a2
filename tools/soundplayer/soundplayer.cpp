// Plays two waves through the program's sound player, the second queued behind the first,
// so that the queue's timing, levels and pans can be heard or recorded. Without files it
// makes its own: two seconds of 440 Hz, then one and a half seconds of 660 Hz, both at
// half of full scale. Effects are given as the sprites give them: volume 0 to 100, pan
// -100 to 100. Or plays one entry of a sound list as a sprite plays it (XSoundPlay), the
// wave found by its base name in the sound libraries of the program root.
//
//   soundplayer [FIRST.wav SECOND.wav] [--fx1 VOLUME,PAN] [--fx2 VOLUME,PAN]
//   soundplayer --list PATH INDEX [--root FOLDER]
//
// PATH is the list's program path ("\KboFiles\Dog\DogSnd.txt"). check-overlap.sh records
// the queue through SDL's disk driver and measures the file with sox.

#include "engine/CShlGlobals.h"
#include "engine/XSound.h"
#include "engine/XSoundPlayer.h"
#include "tools/common/SoundLists.h"
#include "tools/common/ToolSession.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sound {
    std::string name;
    std::vector<uint8_t> bytes;
    XSoundFX fx;
};

std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// A 16-bit mono PCM wave of a sine at 22050 Hz.
std::vector<uint8_t> SineWave(double hertz, double seconds, double amplitude) {
    constexpr uint32_t kRate = 22050;
    uint32_t count = static_cast<uint32_t>(seconds * kRate);
    std::vector<uint8_t> out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto id = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    id("RIFF");
    put(36 + count * 2, 4);
    id("WAVE");
    id("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    id("data");
    put(count * 2, 4);
    for (uint32_t i = 0; i < count; ++i)
        put(static_cast<uint16_t>(
                std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * i / kRate))),
            2);
    return out;
}

bool ReadEffects(const char* text, XSoundFX& fx) {
    int volume = 0;
    int pan = 0;
    if (std::sscanf(text, "%d,%d", &volume, &pan) != 2)
        return false;
    fx.volume = volume;
    fx.pan = pan;
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: soundplayer [FIRST.wav SECOND.wav] [--fx1 VOLUME,PAN] [--fx2 VOLUME,PAN]\n"
                 "       soundplayer --list PATH INDEX [--root FOLDER]\n");
    return 2;
}

// Plays entry index of the list through a sprite's sound, at full volume and the wave's
// own rate, and waits for it to end.
int PlayListEntry(const std::string& list, unsigned index) {
    // The session opened the sound libraries; the player's settings may have sounds off.
    g_ShlGlobals->playSoundEffects = true;
    g_ShlGlobals->onlySoundInFront = false;
    const auto waves = SoundListWaves(list);
    if (!waves) {
        std::fprintf(stderr, "soundplayer: %s is not a sound list of the program root\n",
                     list.c_str());
        return 1;
    }
    if (index >= waves->size()) {
        std::fprintf(stderr, "soundplayer: %s holds %zu sounds\n", list.c_str(), waves->size());
        return 1;
    }
    const std::string& wave = (*waves)[index];
    const std::optional<double> seconds = WaveSeconds(wave);
    if (!seconds) {
        std::fprintf(stderr, "soundplayer: %s: no wave %s in the sound libraries\n", list.c_str(),
                     WaveBaseName(wave).c_str());
        return 1;
    }
    if (!XSoundOpenAudio()) {
        std::fprintf(stderr, "soundplayer: no sound output (KIBO_TRACE=sound says why)\n");
        return 1;
    }
    int result = 0;
    {
        XSound sound;
        if (!sound.XSoundInit(list.c_str())) {
            std::fprintf(stderr, "soundplayer: the list did not load (KIBO_TRACE=sound)\n");
            result = 1;
        } else {
            std::printf("%s %u: %s, %.2f s\n", list.c_str(), index, wave.c_str(), *seconds);
            std::fflush(stdout);
            if (!sound.XSoundPlay(index, XSoundFX{})) {
                std::fprintf(stderr, "soundplayer: not played (KIBO_TRACE=sound says why)\n");
                result = 1;
            } else {
                std::this_thread::sleep_for(std::chrono::duration<double>(*seconds + 0.3));
            }
        }
    }
    XSoundCloseAudio();
    return result;
}

bool Number(const char* text, unsigned& out) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end || text[0] == '-')
        return false;
    out = static_cast<unsigned>(value);
    return true;
}

int ListMain(int argc, char** argv) {
    std::optional<std::filesystem::path> root;
    unsigned index = 0;
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--root") == 0))
        return Usage();
    if (argc == 6)
        root = argv[5];
    if (!Number(argv[3], index))
        return Usage();
    ToolSession session("soundplayer", root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return PlayListEntry(argv[2], index); });
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0)
        return ListMain(argc, argv);
    Sound sounds[2] = {
        {"440 Hz", SineWave(440, 2.0, 0.5), {100, -50, 0, 0}},
        {"660 Hz", SineWave(660, 1.5, 0.5), {90, 50, 0, 0}},
    };
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--fx1") == 0 || std::strcmp(argv[i], "--fx2") == 0) &&
            i + 1 < argc) {
            if (!ReadEffects(argv[i + 1], sounds[argv[i][4] - '1'].fx))
                return Usage();
            ++i;
        } else if (argv[i][0] != '-' && files < 2) {
            std::optional<std::vector<uint8_t>> bytes = ReadFile(argv[i]);
            if (!bytes) {
                std::fprintf(stderr, "soundplayer: can't read %s\n", argv[i]);
                return 1;
            }
            sounds[files].name = argv[i];
            sounds[files].bytes = std::move(*bytes);
            ++files;
        } else {
            return Usage();
        }
    }
    if (files == 1)
        return Usage();

    if (!XSoundOpenAudio()) {
        std::fprintf(stderr, "soundplayer: no sound output (KIBO_TRACE=sound says why)\n");
        return 1;
    }
    int result = 0;
    {
        XSound::XSoundManager player;
        if (!player.Init()) {
            std::fprintf(stderr, "soundplayer: the player did not start\n");
            result = 1;
        }
        for (const Sound& sound : sounds) {
            if (result != 0)
                break;
            SoundPlayerFX fx = sound.fx.PlayerEffects();
            std::printf("%s: volume %d (%d/100 dB), pan %d (%d/100 dB)\n", sound.name.c_str(),
                        sound.fx.volume, fx.volume, sound.fx.pan, fx.pan);
            if (!player.Queue(sound.name.c_str(), sound.bytes.data(),
                              static_cast<int>(sound.bytes.size()), fx)) {
                std::fprintf(stderr, "soundplayer: %s was not queued\n", sound.name.c_str());
                result = 1;
            }
        }
        // The queue empties when the last sound has 0.9 seconds left to play.
        while (result == 0 && player.QueueSize() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    }
    XSoundCloseAudio();
    return result;
}
