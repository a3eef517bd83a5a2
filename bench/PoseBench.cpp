// What a pose costs: a 67-sphere frame blended with a second frame, with 40 added spheres,
// turned, tilted, scaled and with the head turned, projected anew each time (the frame
// counter changes, so the cache never answers). Prints poses per second.

#include "bench/BenchRoots.h"
#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "platform/PathMapper.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Writes a small creature of one frame group to scratch files, loads it back through XGloobs and
// times GetCartesianCoordinates on it. World does the set-up once per run, outside the timed loop:
// files first, then the model's added spheres and head list, then the XGloobs that reads both.
// Project fills in one BallState and changes only its frame counter between calls, so every
// iteration does the same work on the same pose.
struct World {
    BenchRoots roots{"poses"};
    Cordix model{nullptr};
    std::unique_ptr<XGloobs> gloobs;

    World() {
        FrameSetImage set;
        set.sphereCount = 67;
        std::vector<FrameImage> group(2);
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 67; ++s)
                group[f].spheres.push_back({static_cast<int16_t>(s * 3 - 100 + f * 5),
                                            static_cast<int16_t>(-s * 2), static_cast<int16_t>(s),
                                            static_cast<int8_t>(s), static_cast<int8_t>(-s),
                                            static_cast<int8_t>(2 * s), 0});
        group[0].sizeChanges = {{3, 4}, {10, -2}};
        set.groups.push_back(group);
        for (int s = 0; s < 67; ++s)
            set.baseSizes[s] = static_cast<int16_t>(10 + s % 20);
        fs::path folder = roots.User() / "KboFiles" / "Bench";
        fs::create_directories(folder);
        BenchRoots::Write(folder / "Bench.bhd", BallFrameFile::WriteHeader(set));
        BenchRoots::Write(folder / "Bench0.bdt", BallFrameFile::WriteGroup(set, 0));
        // Comes after the writes and before InitGloobs opens the files by their backslash path, so
        // that no earlier path lookup stands in for the new files.
        platform::ForgetMappedPaths();

        auto& growth = model.Growth();
        growth.addCount = 40;
        // One added sphere on each of the bases 0 to 39, which leaves the head spheres, 40 to 66,
        // without any. The loop must fill as many entries as addCount states.
        for (int i = 0; i < 40; ++i) {
            growth.added[i].base = i;
            growth.added[i].x = 5;
            growth.added[i].y = -3;
            growth.added[i].ballSize = 8;
        }
        for (int s = 40; s < 67; ++s)
            model.Look().bodyParts[CordixLimits::kHeadList][s] = true;
        model.Look().keyBalls[1] = 1;
        model.Look().keyBalls[2] = 40;
        gloobs = std::make_unique<XGloobs>(nullptr);
        gloobs->InitGloobs("\\KboFiles\\Bench\\", &model, "Bench");
    }
    // XGloobs was handed a pointer to model, so it must go while model still lives.
    ~World() { gloobs.reset(); }
};

void Project(benchmark::State& state) {
    World world;
    BallState pose;
    pose.masterScale = 256;
    pose.scaleX = 20;
    pose.ballScale = 300;
    pose.rotation = 30;
    pose.tilt = 5;
    pose.roll = -3;
    pose.headTrack.headRotation = 20;
    pose.headTrack.headTilt = 8;
    pose.bodyPartSizeOffsets[9] = 2;
    // 0 or 50, from the Arg calls below; the two rows of the table differ in nothing else.
    pose.blendPercent = state.range(0);
    pose.secondFrame = 1;
    for (auto _ : state) {
        ++pose.frameCounter;
        // Only the address of the returned result is taken, so no copy of it is timed.
        benchmark::DoNotOptimize(&world.gloobs->GetCartesianCoordinates(pose));
    }
    state.counters["poses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Project)->Arg(0)->Arg(50)->ArgName("blend");

} // namespace

BENCHMARK_MAIN();
