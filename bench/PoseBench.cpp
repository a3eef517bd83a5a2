// What a pose costs: a 67-sphere frame blended with a second frame, with 40 added spheres,
// turned, tilted, scaled and with the head turned, projected anew each time (the frame
// counter changes, so the cache never answers). Prints poses per second.

#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "platform/PathMapper.h"
#include "platform/Roots.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct World {
    fs::path scratch = fs::temp_directory_path() / "kibo-bench-poses";
    Cordix model{nullptr};
    std::unique_ptr<XGloobs> gloobs;

    World() {
        platform::Roots roots = platform::FindRoots(fs::path(KIBO_BUILD_ROOT));
        roots.config = scratch / "settings";
        roots.user = scratch / "user";
        platform::SetRoots(roots);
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
        fs::path folder = roots.user / "KboFiles" / "Bench";
        fs::create_directories(folder);
        Write(folder / "Bench.bhd", BallFrameFile::WriteHeader(set));
        Write(folder / "Bench0.bdt", BallFrameFile::WriteGroup(set, 0));
        platform::ForgetMappedPaths();

        auto& growth = model.Growth();
        growth.addCount = 40;
        for (int i = 0; i < 40; ++i) {
            growth.added[i].base = i;
            growth.added[i].x = 5;
            growth.added[i].y = -3;
            growth.added[i].ballSize = 8;
        }
        for (int s = 40; s < 67; ++s)
            model.Look().bodyParts[9][s] = true;
        model.Look().keyBalls[1] = 1;
        model.Look().keyBalls[2] = 40;
        gloobs = std::make_unique<XGloobs>(nullptr);
        gloobs->InitGloobs("\\KboFiles\\Bench\\", &model, "Bench");
    }
    ~World() {
        gloobs.reset();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    static void Write(const fs::path& path, const std::vector<unsigned char>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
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
    pose.blendPercent = state.range(0);
    pose.secondFrame = 1;
    for (auto _ : state) {
        ++pose.frameCounter;
        benchmark::DoNotOptimize(&world.gloobs->GetCartesianCoordinates(pose));
    }
    state.counters["poses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Project)->Arg(0)->Arg(50)->ArgName("blend");

} // namespace

BENCHMARK_MAIN();
