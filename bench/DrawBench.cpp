// What drawing a creature costs: a 67-sphere model at 100 % scale with 40 lines, spots,
// eyes with irises and lids, and whiskers, turning a little every frame so that the depth
// order and shades move, projected and drawn into an 8-bit port. Prints creatures per
// second and the share of one 30 ms frame that one creature takes.

#include "bench/BenchRoots.h"
#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "platform/PathMapper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSpheres = 67;
constexpr double kFrameSeconds = 0.030;

// Members are built in the order declared, so roots sets up the shell globals and the palette
// before the model and the port exist. The constructor then writes a one-frame model to disk,
// fills in the look by hand and only at the end lets gloobs read it all back.
struct World {
    BenchRoots roots{"draw"};
    Cordix model{nullptr};
    std::unique_ptr<XGloobs> gloobs;
    XDrawPort port;

    World() {
        port.XInitPort(XTRect<int>(0, 0, 320, 240), 8, true, true, false);

        // A body of spheres along a spiral, a head cluster at one end: radii 5 to 24.
        FrameSetImage set;
        set.sphereCount = kSpheres;
        std::vector<FrameImage> group(1);
        for (int s = 0; s < kSpheres; ++s) {
            const double a = s * 0.45;
            // The spiral narrows from radius 70 at sphere 0 to 31 at sphere 39; the rest sit at
            // 25. Height climbs by 2 a sphere, from -60 to 72.
            const int radius = s < 40 ? 70 - s : 25;
            group[0].spheres.push_back(
                {static_cast<int16_t>(std::cos(a) * radius), static_cast<int16_t>(s * 2 - 60),
                 static_cast<int16_t>(std::sin(a) * radius), static_cast<int8_t>(s),
                 static_cast<int8_t>(-s), static_cast<int8_t>(2 * s), 0});
            // These are diameters: since 7 and 39 share no factor, the remainders cover 0 to 38
            // and the sizes 10 to 48. Sphere 5 gets 45, sphere 6 gets 13.
            set.baseSizes[static_cast<size_t>(s)] = static_cast<int16_t>(10 + (s * 7) % 39);
        }
        set.groups.push_back(group);
        fs::path folder = roots.User() / "KboFiles" / "Bench";
        fs::create_directories(folder);
        BenchRoots::Write(folder / "Bench.bhd", BallFrameFile::WriteHeader(set));
        BenchRoots::Write(folder / "Bench0.bdt", BallFrameFile::WriteGroup(set, 0));
        platform::ForgetMappedPaths();

        CordixLook& look = model.Look();
        for (int s = 0; s < kSpheres; ++s) {
            // Twelve colours ten apart, 14 to 124, repeating from sphere 12 on.
            look.ballColor[s] = 10 + 10 * (s % 12) + 4;
            look.outlineColor[s] = 244;
            look.outlineType[s] = s % 3 == 0 ? 2 : -1;
        }
        look.keyBalls[0] = 50;
        look.keyBalls[1] = 10;
        look.keyBalls[10] = 50;
        look.eyes[0] = 60;
        look.eyes[1] = 61;
        look.irises[0] = 62;
        look.irises[1] = 63;
        // Eyes and irises override the colours given by the loop above, so these lines must come
        // after it.
        look.ballColor[60] = look.ballColor[61] = 245;
        look.ballColor[62] = look.ballColor[63] = 244;
        for (int s = 50; s < kSpheres; ++s)
            look.bodyParts[8][s] = true;
        // Has to equal the number of flags just set: spheres 50 to 66, which is 17.
        look.bodyPartCounts[8] = kSpheres - 50;
        for (int line = 0; line < 40; ++line) {
            CordixLine& l = look.lines[line];
            l = CordixLine{line, line + 1, 0, 80, 60, -1, -1, -1, 0};
            for (int end : {l.start, l.end}) {
                auto& list = look.ballLines[end];
                list.items[list.count++] = static_cast<unsigned char>(line);
            }
        }
        look.lineCount = 40;
        look.values.drawCordixBeforeGloobs = 0;
        for (int w = 0; w < 6; ++w) {
            look.whiskers[w] = Whisker{64, 40 + w, 244};
            auto& list = look.ballWhiskers[64];
            list.items[list.count++] = static_cast<unsigned char>(w);
        }
        // Five spheres, 0, 8, 16, 24 and 32, get one spot each. The direction has unit length:
        // 0.09 + 0.16 + 0.75 = 1.
        for (int s = 0; s < 40; s += 8) {
            PaintSpot spot;
            spot.direction[0] = 0.3f;
            spot.direction[1] = -0.4f;
            spot.direction[2] = -0.866f;
            spot.diameterPercent = 40;
            spot.color = 125;
            model.GetTextureInfo(s).spots.push_back(spot);
        }
        gloobs = std::make_unique<XGloobs>(nullptr);
        // Both files must be written by now, and the model must outlive gloobs, which is given its
        // address.
        gloobs->InitGloobs("\\KboFiles\\Bench\\", &model, "Bench");
    }
    // Drops gloobs ahead of the port and the model; member order alone would destroy the port
    // first.
    ~World() { gloobs.reset(); }
};

void DrawCreature(benchmark::State& state) {
    World world;
    BallState pose;
    pose.masterScale = 256;
    pose.ballScale = 256;
    pose.afterTiltFixed = 1;
    pose.rightEyelidHeight = pose.leftEyelidHeight = 40;
    pose.eyeTargetMode = 1;
    // Started after the world is built, so that setup stays out of the share worked out below.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++pose.frameCounter;
        // Wraps from 255 to 0, so the poses repeat after 256 frames.
        pose.rotation = (pose.rotation + 1) & 255;
        world.gloobs->GetCartesianCoordinates(pose);
        // Moves the bounds to (10, 10) and keeps their size. They belong to the current rotation,
        // so the coordinates have to be worked out first.
        const XTRect<int> rect(10, 10, 10 + pose.bounds.right - pose.bounds.left,
                               10 + pose.bounds.bottom - pose.bounds.top);
        world.gloobs->DisplayGloobsFrame(world.port, rect, pose);
        // Makes the compiler treat the drawn pixels as read, so the drawing can't be dropped.
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double creatures = static_cast<double>(state.iterations());
    state.counters["creatures/s"] = benchmark::Counter(creatures, benchmark::Counter::kIsRate);
    // Wall time per creature over the frame: 0.3 ms gives 1 %. The rate above is divided by the
    // library's own measured time, so the two need not agree exactly.
    state.counters["% of 30ms frame"] = elapsed.count() / creatures / kFrameSeconds * 100;
}
BENCHMARK(DrawCreature);

} // namespace

BENCHMARK_MAIN();
