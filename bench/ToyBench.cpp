// What toys cost a frame: 30 balls rolling and bouncing on a 1024 x 768 stage, each frame run
// as the frame driver runs it (every sprite's PreUpdate and Update, then the redraw by changed
// rectangles), beside the same stage without toys. Both are printed as a share of the 30 ms
// tick after the benchmark's own table.

#include "engine/Xflmstrp.h"
#include "playpen/Sprite_Ball.h"
#include "tools/common/ToyArt.h"
#include "tools/petworld/PetWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kToys = 30;
constexpr double kTickMicroseconds = 30000;

// A ball that never slows down and keeps all its speed at a bounce, so it rolls for ever.
class BenchBall : public Sprite_Ball {
public:
    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        InitOrboSprite(uniqueID, "Ball", parent, kTypeToy);
        SetVisible(true);
        SetGrabable(true);
        auto* strip = new Filmstrip(GetLibraryList());
        SetFilmstrip(strip);
        strip->LoadFilmstrip("\\Art\\Bench\\Ball.flm", true);
        strip->JumpCut("RestingA");
        SetDrawRect(strip->GetBounds("RestingA"), false);
        SetFriction(1.0);
        SetAdjValue(kAdjKind, 0);
        SetAdjValue(kAdjBounce, 100);
    }
};

std::unique_ptr<PetWorld> MakeWorld(int toys) {
    PetWorldOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.keepTrace = false;
    auto world = std::make_unique<PetWorld>(options);
    const auto folder = world->UserRoot() / "Art" / "Bench";
    toyart::WriteFilmstrip(toyart::Kind::Ball, folder / "Ball.FLH", folder / "Ball.flm");
    for (int i = 0; i < toys; ++i) {
        const int x = 60 + (i * 197) % (kWidth - 120);
        const int y = 60 + (i * 131) % (kHeight - 120);
        BenchBall* ball = world->AddToy<BenchBall>(
            "Ball", XTRect<int>(x - 20, y - 20, x + 20, y + 20), {{kAdjBounce, 100}});
        ball->SetVelocity(4.0 + i % 9, 0.37 * i);
    }
    world->Step(2); // every sprite drawn once
    return world;
}

double MicrosecondsPerFrame(PetWorld& world) {
    constexpr int kFrames = 600;
    const auto start = std::chrono::steady_clock::now();
    world.Step(kFrames);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / kFrames;
}

void BM_StageWithoutToys(benchmark::State& state) {
    auto world = MakeWorld(0);
    for (auto _ : state)
        world->Step(1);
}
BENCHMARK(BM_StageWithoutToys)->Unit(benchmark::kMicrosecond);

void BM_ThirtyRollingToys(benchmark::State& state) {
    auto world = MakeWorld(kToys);
    for (auto _ : state)
        world->Step(1);
}
BENCHMARK(BM_ThirtyRollingToys)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double empty = 0;
    double toys = 0;
    {
        auto world = MakeWorld(0);
        empty = MicrosecondsPerFrame(*world);
    }
    {
        auto world = MakeWorld(kToys);
        toys = MicrosecondsPerFrame(*world);
    }
    std::printf("\n%d x %d stage: without toys %.1f us a frame (%.2f %% of the 30 ms tick), "
                "with %d toys rolling and bouncing %.0f us (%.2f %%)\n",
                kWidth, kHeight, empty, 100 * empty / kTickMicroseconds, kToys, toys,
                100 * toys / kTickMicroseconds);
    benchmark::Shutdown();
    return 0;
}
