// petsim: runs pets in the headless world from a scenario file and prints the behaviour
// trace, a line per body-state, goal and plan change and the mind's own notes.
//
//   petsim --scenario FILE [--seed N] [--frames N] [--root FOLDER] [--picture OUT.bmp]
//          [--sheet OUT.bmp --every N] [--window] [--toys FOLDER] [--audio]
//          [--poses FILE] [--jumps N]
//
// --window shows the stage in a window while the scenario runs, one frame every 30 ms as
// the frame driver's tick; the run ends with its frames or when the window is closed.
//
// --sheet draws the stage every N frames into one picture, each a quarter of its size, four
// to a row, so that a walk or a climb can be seen at a glance.
//
// --poses writes where every sphere of each pet is after each frame, a line a pet and frame
// ("FRAME PET STATE ACTION MODELFRAME x0 y0 x1 y1 ..."); --jumps prints each pet's N largest
// moves of a sphere between two frames after the trace, with the actions and frames either
// side, so that a pop can be found and placed.
//
// --toys names the folder whose toy modules (Resource/Plunx/*.toy) a scenario's module toys
// come from; the build's test toys unless given.
//
// --audio plays the pets' sounds through the system's output, one frame every 30 ms of
// the output's clock from the moment it opens (each pet's scripts advancing every frame,
// whether or not its body state pops them), and prints a line per sound as it starts
// ("f<frame> Plays sound ..."), so that a recording (SDL_AUDIODRIVER=disk) can be checked
// against it: tools/petsim/check-sounds.sh.

#include "tools/petsim/PoseTrack.h"
#include "tools/petsim/Scenario.h"

#include "engine/XSoundPlayer.h"
#include "platform/AudioDevice.h"
#include "platform/SdlPresenter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: petsim --scenario FILE [--seed N] [--frames N] [--root FOLDER] "
                 "[--picture OUT.bmp] [--sheet OUT.bmp --every N] [--window] [--toys FOLDER] "
                 "[--audio] [--poses FILE] [--jumps N]\n");
    return 2;
}

// The stage every few frames, a quarter of its size, four pictures to a row.
class Sheet {
public:
    static constexpr int kScale = 4;
    static constexpr int kColumns = 4;
    explicit Sheet(int every) : itsEvery(std::max(every, 1)) {}

    void Take(XDrawPort& screen, int frame) {
        if (frame % itsEvery != 0)
            return;
        const XTRect<int> r = screen.GetBounds();
        const unsigned char* bits = screen.GetBits();
        if (!bits)
            return;
        itsWidth = r.Width() / kScale;
        itsHeight = r.Height() / kScale;
        std::vector<unsigned char> tile(static_cast<size_t>(itsWidth) * itsHeight);
        for (int y = 0; y < itsHeight; ++y)
            for (int x = 0; x < itsWidth; ++x)
                tile[static_cast<size_t>(y) * itsWidth + x] =
                    bits[static_cast<size_t>(y * kScale) * screen.GetRowBytes() + x * kScale];
        itsTiles.push_back(std::move(tile));
    }

    bool Write(PetWorld& world, const std::string& file) {
        if (itsTiles.empty())
            return true;
        const int columns = std::min<int>(kColumns, static_cast<int>(itsTiles.size()));
        const int rows = (static_cast<int>(itsTiles.size()) + kColumns - 1) / kColumns;
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, columns * itsWidth, rows * itsHeight), 8, false, false,
                       false);
        unsigned char* bits = port.GetBits();
        if (!bits)
            return false;
        for (size_t i = 0; i < itsTiles.size(); ++i) {
            const int left = static_cast<int>(i % kColumns) * itsWidth;
            // The port's rows run bottom-up in the picture: the first row of pictures goes last.
            const int top = (rows - 1 - static_cast<int>(i / kColumns)) * itsHeight;
            for (int y = 0; y < itsHeight; ++y)
                std::copy_n(&itsTiles[i][static_cast<size_t>(y) * itsWidth], itsWidth,
                            bits + static_cast<size_t>(top + y) * port.GetRowBytes() + left);
        }
        return world.WritePort(port, file);
    }

private:
    int itsEvery;
    int itsWidth = 0;
    int itsHeight = 0;
    std::vector<std::vector<unsigned char>> itsTiles;
};

// Runs the frames, the scenario's cues before each. With audio, frame n starts once the
// output has taken n times 30 ms of sound: paced by the output's own clock, which is the
// recording's (a disk driver need not keep pace with the system's clock); the sounds are
// printed as they start.
// With a window, each frame is drawn onto the screen port while it is open and shown when it
// closes, on the frame driver's tick; the run stops early once the user closes the window.
void Run(PetWorld& world, const Scenario& scenario, const ScenarioPets& pets, int frames,
         bool audio, Sheet* sheet, platform::SdlPresenter* window, PoseTrack* poses) {
    const platform::AudioDevice& output = platform::TheAudioDevice();
    if (audio)
        std::printf("f%d The output opens\n", world.Frame());
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        const uint64_t due = static_cast<uint64_t>(frame) * PetWorld::kFrameMilliseconds *
                             platform::kAudioRate / 1000;
        while (audio && output.FramesRendered() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (window) {
            if (!window->WaitEvents(next))
                break;
            next = std::max(next + std::chrono::milliseconds(PetWorld::kFrameMilliseconds),
                            Clock::now());
            XDrawPort::OpenScreenDrawPort();
        }
        RunScenarioCues(scenario, pets, world.Frame());
        world.Step(1);
        if (window)
            XDrawPort::CloseScreenDrawPort();
        if (sheet)
            sheet->Take(world.Screen(), frame);
        if (poses)
            poses->Take(world.Frame(), pets);
        for (const std::string& line : world.TakeSoundLines())
            std::printf("%s\n", line.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    std::optional<unsigned> seed;
    std::optional<int> frames;
    std::optional<std::string> picture;
    std::optional<std::string> sheetFile;
    int every = 0;
    std::optional<std::string> posesFile;
    int jumps = 0;
    bool showWindow = false;
    std::filesystem::path toys = KIBO_PETSIM_TOYS_DIR;
    PetWorldOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scenario" && hasValue)
            file = argv[++i];
        else if (arg == "--seed" && hasValue)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--frames" && hasValue)
            frames = std::atoi(argv[++i]);
        else if (arg == "--picture" && hasValue)
            picture = argv[++i];
        else if (arg == "--sheet" && hasValue)
            sheetFile = argv[++i];
        else if (arg == "--every" && hasValue)
            every = std::atoi(argv[++i]);
        else if (arg == "--root" && hasValue)
            options.programRoot = argv[++i];
        else if (arg == "--toys" && hasValue)
            toys = argv[++i];
        else if (arg == "--poses" && hasValue)
            posesFile = argv[++i];
        else if (arg == "--jumps" && hasValue)
            jumps = std::atoi(argv[++i]);
        else if (arg == "--window")
            showWindow = true;
        else if (arg == "--audio")
            options.keepSounds = options.popScripts = true;
        else
            return Usage();
    }
    if (!file || (sheetFile && every < 1))
        return Usage();
    std::ifstream in(*file);
    if (!in) {
        std::fprintf(stderr, "petsim: can't read %s\n", file->c_str());
        return 1;
    }
    std::string error;
    std::optional<Scenario> scenario = ReadScenario(in, &error);
    if (!scenario) {
        std::fprintf(stderr, "petsim: %s: %s\n", file->c_str(), error.c_str());
        return 1;
    }
    options.seed = seed.value_or(scenario->seed);
    options.width = scenario->width;
    options.height = scenario->height;
    // The window comes first: the stage shows through whichever presenter is current.
    std::unique_ptr<platform::SdlPresenter> window;
    if (showWindow) {
        window =
            platform::SdlPresenter::Create("Kibo II petsim", options.width, options.height, &error);
        if (!window) {
            std::fprintf(stderr, "petsim: no window: %s\n", error.c_str());
            return 1;
        }
        platform::SetPresenter(window.get());
    }
    const struct PresenterReset {
        ~PresenterReset() { platform::SetPresenter(nullptr); }
    } presenterReset;
    try {
        PetWorld world(options);
        const ScenarioPets pets = SetUpScenario(*scenario, world, toys);
        // The recording starts as the output opens, and the first frame with it.
        if (options.keepSounds && !XSoundOpenAudio()) {
            std::fprintf(stderr, "petsim: no sound output (KIBO_TRACE=sound says why)\n");
            return 1;
        }
        std::optional<Sheet> sheet;
        if (sheetFile)
            sheet.emplace(every);
        std::optional<PoseTrack> poses;
        if (posesFile || jumps > 0)
            poses.emplace();
        Run(world, *scenario, pets, frames.value_or(scenario->frames), options.keepSounds,
            sheet ? &*sheet : nullptr, window.get(), poses ? &*poses : nullptr);
        XSoundCloseAudio();
        std::fputs(world.TraceText().c_str(), stdout);
        if (poses && jumps > 0)
            for (const auto& [name, pet] : pets)
                for (const SphereJump& jump : poses->LargestJumps(name, jumps))
                    std::printf("jump %s\n", DescribeJump(jump).c_str());
        if (posesFile) {
            std::ofstream out(*posesFile);
            poses->Write(out);
            if (!out) {
                std::fprintf(stderr, "petsim: can't write %s\n", posesFile->c_str());
                return 1;
            }
        }
        for (const std::string& violation : world.Violations())
            std::fprintf(stderr, "petsim: broken rule of the mind: %s\n", violation.c_str());
        if (!world.Violations().empty())
            return 1;
        if (picture && !world.WriteScreen(*picture))
            return 1;
        if (sheet && !sheet->Write(world, *sheetFile))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "petsim: %s\n", e.what());
        return 1;
    } catch (ErrorType error) {
        std::fprintf(stderr, "petsim: the program's error %d\n", static_cast<int>(error));
        return 1;
    }
    return 0;
}
