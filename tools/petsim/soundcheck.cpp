// soundcheck: checks a recording of `petsim --audio` against the sounds it printed. Each
// sound must lie in the recording within 100 ms of its frame (frames are 30 ms from the
// moment the output opened, which is where the recording starts) and at the level its
// volume asks for (within 2 dB); across every purr sound, from the first to the end of the
// last, no gap of silence may be longer than 60 ms.
//
//   soundcheck RECORDING.wav PETSIM_OUTPUT.txt [--root FOLDER]
//
// The recording is 16-bit stereo at the output rate (sox turns the disk driver's raw file
// into it); each sound's wave is read from the sound libraries as the program reads it.
// A sound is found by correlating its wave, at its playback rate, with the recording near
// its frame; its level is the least-squares gain of the wave in the recording there, which
// sounds that overlap it (uncorrelated) barely move.

#include "platform/Mixer.h"
#include "platform/WaveFile.h"
#include "tools/common/SoundLists.h"
#include "tools/common/ToolSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kFrameSeconds = 0.030;
constexpr double kMostOffsetSeconds = 0.100;
constexpr double kLevelToleranceDb = 2.0;
constexpr double kLongestPurrGapSeconds = 0.060;
constexpr double kSilenceDbfs = -60.0;
constexpr double kGapWindowSeconds = 0.005;
constexpr double kMatchSeconds = 0.25; // how much of a wave's start is correlated
constexpr double kLeastCorrelation = 0.5;
constexpr int kRate = platform::kAudioRate;

struct Played {
    int frame = 0;
    unsigned sound = 0;
    std::string wave; // its program path
    int volume = 100;
    int frequency = 0; // tens of hertz; 0 is the wave's own rate
};

struct Output {
    int firstFrame = 0;
    std::vector<Played> sounds;
};

std::optional<Output> ReadOutput(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    const std::regex opens(R"(^f(\d+) The output opens$)");
    const std::regex plays(
        R"re(^f(\d+) Plays sound (\d+) "([^"]+)" at volume (-?\d+), pan (-?\d+), (-?\d+) tens )re"
        R"re(of hertz$)re");
    Output output;
    bool opened = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, opens)) {
            output.firstFrame = std::stoi(m[1]);
            opened = true;
        } else if (std::regex_match(line, m, plays)) {
            output.sounds.push_back({std::stoi(m[1]), static_cast<unsigned>(std::stoul(m[2])), m[3],
                                     std::stoi(m[4]), std::stoi(m[6])});
        }
    }
    if (!opened)
        return std::nullopt;
    return output;
}

// The recording as mono (the mean of both sides), in full-scale units.
std::optional<std::vector<float>> ReadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string problem;
    const auto wave = platform::ReadRiffWave(bytes, &problem);
    if (!wave || wave->format.tag != platform::WaveTag::Pcm || wave->format.bitsPerSample != 16 ||
        wave->format.channels != 2 || wave->format.samplesPerSecond != kRate) {
        std::fprintf(stderr, "soundcheck: %s is not 16-bit stereo at %d Hz%s%s\n", path.c_str(),
                     kRate, problem.empty() ? "" : ": ", problem.c_str());
        return std::nullopt;
    }
    std::vector<float> mono(wave->data.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        const uint8_t* frame = wave->data.data() + i * 4;
        const auto left = static_cast<int16_t>(frame[0] | frame[1] << 8);
        const auto right = static_cast<int16_t>(frame[2] | frame[3] << 8);
        mono[i] = (left + right) / 65536.0f;
    }
    return mono;
}

// The wave as the mixer plays it at a frequency: stepped through at that rate, linearly.
std::optional<std::vector<float>> PlayedWave(const Played& played) {
    const auto bytes = ProgramFileBytes(played.wave);
    if (!bytes)
        return std::nullopt;
    std::string problem;
    const auto wave = platform::ReadRiffWave(*bytes, &problem);
    const auto samples = wave ? platform::DecodeWave(*wave, &problem) : std::nullopt;
    if (!samples)
        return std::nullopt;
    const double step =
        played.frequency > 0 ? played.frequency * 10.0 / wave->format.samplesPerSecond : 1.0;
    std::vector<float> out;
    for (double at = 0; at + 1 < static_cast<double>(samples->size()); at += step) {
        const auto i = static_cast<size_t>(at);
        const double f = at - static_cast<double>(i);
        out.push_back(
            static_cast<float>(((1 - f) * (*samples)[i] + f * (*samples)[i + 1]) / 32768));
    }
    return out;
}

struct Found {
    double offset = 0;      // seconds from the sound's frame to where it lies
    double correlation = 0; // of the wave's start with the recording there
    double levelDb = 0;     // the wave's gain in the recording
};

Found Find(const std::vector<float>& recording, const std::vector<float>& wave, double expected) {
    const long span = static_cast<long>(kMostOffsetSeconds * kRate);
    const long at = static_cast<long>(std::lround(expected * kRate));
    const size_t match = std::min(wave.size(), static_cast<size_t>(kMatchSeconds * kRate));
    double waveEnergy = 0;
    for (size_t i = 0; i < match; ++i)
        waveEnergy += wave[i] * wave[i];
    Found best{0, -1, -200};
    long bestLag = 0;
    for (long lag = -span; lag <= span; ++lag) {
        const long start = at + lag;
        if (start < 0 || static_cast<size_t>(start) + match > recording.size())
            continue;
        double product = 0;
        double energy = 0;
        for (size_t i = 0; i < match; ++i) {
            const float r = recording[static_cast<size_t>(start) + i];
            product += r * wave[i];
            energy += r * r;
        }
        const double c =
            energy > 0 && waveEnergy > 0 ? product / std::sqrt(energy * waveEnergy) : 0;
        if (c > best.correlation) {
            best.correlation = c;
            best.offset = static_cast<double>(lag) / kRate;
            bestLag = lag;
        }
    }
    // The gain over the whole wave where it was found.
    const long start = at + bestLag;
    double product = 0;
    double energy = 0;
    for (size_t i = 0;
         i < wave.size() && start >= 0 && static_cast<size_t>(start) + i < recording.size(); ++i) {
        product += recording[static_cast<size_t>(start) + i] * wave[i];
        energy += wave[i] * wave[i];
    }
    best.levelDb = product > 0 && energy > 0 ? 20 * std::log10(product / energy) : -200;
    return best;
}

// The longest run of silent windows between two times of the recording: its start and its
// length, in seconds.
std::pair<double, double> LongestGap(const std::vector<float>& recording, double from, double to) {
    const auto window = static_cast<size_t>(kGapWindowSeconds * kRate);
    const double silent = std::pow(10.0, kSilenceDbfs / 20);
    size_t run = 0;
    size_t longest = 0;
    size_t longestEnd = 0;
    for (auto at = static_cast<size_t>(std::max(0.0, from) * kRate);
         at + window <= recording.size() && at < static_cast<size_t>(to * kRate); at += window) {
        double energy = 0;
        for (size_t i = at; i < at + window; ++i)
            energy += recording[i] * recording[i];
        run = std::sqrt(energy / static_cast<double>(window)) < silent ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            longestEnd = at + window;
        }
    }
    return {static_cast<double>(longestEnd - longest * window) / kRate,
            static_cast<double>(longest * window) / kRate};
}

int Check(const std::string& recordingPath, const std::string& outputPath) {
    const auto output = ReadOutput(outputPath);
    if (!output) {
        std::fprintf(stderr, "soundcheck: %s is not the output of petsim --audio\n",
                     outputPath.c_str());
        return 1;
    }
    const auto recording = ReadRecording(recordingPath);
    if (!recording)
        return 1;
    std::printf("recording: %.2f s, %zu sounds played\n",
                static_cast<double>(recording->size()) / kRate, output->sounds.size());
    int failures = 0;
    double purrFrom = -1;
    double purrTo = -1;
    for (const Played& played : output->sounds) {
        const double expected = (played.frame - output->firstFrame) * kFrameSeconds;
        const auto wave = PlayedWave(played);
        if (!wave) {
            std::printf("f%d %s: the wave can't be read\n", played.frame, played.wave.c_str());
            ++failures;
            continue;
        }
        const double seconds = static_cast<double>(wave->size()) / kRate;
        if (expected + seconds > static_cast<double>(recording->size()) / kRate) {
            std::printf("f%d %s: ends after the recording; not checked\n", played.frame,
                        WaveBaseName(played.wave).c_str());
            continue;
        }
        const Found found = Find(*recording, *wave, expected);
        const double wantDb = played.volume - 100.0;
        const bool ok = found.correlation >= kLeastCorrelation &&
                        std::fabs(found.offset) <= kMostOffsetSeconds &&
                        std::fabs(found.levelDb - wantDb) <= kLevelToleranceDb;
        std::printf("f%-5d %-16s at %7.3f s: %+5.0f ms, correlation %.2f, level %+6.1f dB "
                    "(volume %d: %+.0f dB)%s\n",
                    played.frame, WaveBaseName(played.wave).c_str(), expected, found.offset * 1000,
                    found.correlation, found.levelDb, played.volume, wantDb, ok ? "" : "  FAILS");
        failures += ok ? 0 : 1;
        if (WaveBaseName(played.wave).find("PURR") != std::string::npos) {
            const double start = expected + found.offset;
            purrFrom = purrFrom < 0 ? start : std::min(purrFrom, start);
            purrTo = std::max(purrTo, start + seconds);
        }
    }
    if (purrFrom >= 0) {
        const auto [at, gap] = LongestGap(*recording, purrFrom, purrTo);
        const bool ok = gap <= kLongestPurrGapSeconds;
        std::printf("purring from %.3f s to %.3f s: longest silence %.0f ms at %.3f s%s\n",
                    purrFrom, purrTo, gap * 1000, at, ok ? "" : "  FAILS");
        failures += ok ? 0 : 1;
    }
    std::printf("%s\n", failures ? "NOT as expected" : "as expected");
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> root;
    if (argc == 5 && std::string(argv[3]) == "--root")
        root = argv[4];
    else if (argc != 3) {
        std::fprintf(stderr, "usage: soundcheck RECORDING.wav PETSIM_OUTPUT.txt [--root FOLDER]\n");
        return 2;
    }
    ToolSession session("soundcheck", root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Check(argv[1], argv[2]); });
}
