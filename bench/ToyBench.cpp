// What toys cost a frame: 30 balls rolling and bouncing on a 1024 x 768 stage, each frame run
// as the frame driver runs it (every sprite's PreUpdate and Update, then the redraw by changed
// rectangles), beside the same stage without toys, and with four toys drawn as sphere models
// (bone, stick, bottle, tug toy) tumbling and a wand sliding about with its pom-pom swinging
// added to the 30. Each is printed as a share of the 30 ms tick after the benchmark's own
// table.

#include "engine/Xflmstrp.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Ball.h"
#include "tools/common/ToyArt.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/WorldToys.h"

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

// Keeps a toy going for ever: no friction, every bounce keeps all its speed.
template <class T>
T* KeepGoing(T* toy, double speed, double angle) {
    toy->SetFriction(1.0);
    toy->SetAdjValue(kAdjBounce, 100);
    toy->SetVelocity(speed, angle);
    return toy;
}

// Four model toys tumbling (faster than a throw, so every bounce kicks their roll) and a wand
// sliding about with its pom-pom swinging behind it.
void AddModelToysAndWand(PetWorld& world) {
    auto add = [&world]<class T>(T* toy, XTPoint<int> at, double angle) {
        toy->PlaceAt(at);
        KeepGoing(toy, 40, angle);
    };
    add(world.AddToy<WorldBone>("Bone", {}, {}), XTPoint<int>(120, 120), 0.3);
    add(world.AddToy<WorldStick>("Stick", {}, {}), XTPoint<int>(820, 140), 2.0);
    add(world.AddToy<WorldBottle>("Bottle", {}, {}), XTPoint<int>(220, 620), 3.6);
    add(world.AddToy<WorldTugToy>("Tug", {}, {}), XTPoint<int>(720, 520), 5.1);
    auto* wand = world.AddToy<WorldWand>("Wand", XTRect<int>(480, 380, 520, 416), {});
    world.desktop->AddSprite(wand, nullptr);
    KeepGoing(wand, 9, 0.8);
}

std::unique_ptr<PetWorld> MakeWorld(int toys, bool models = false) {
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
    if (models)
        AddModelToysAndWand(*world);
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

void BM_ThirtyRollingToysWithModelToysAndAWand(benchmark::State& state) {
    auto world = MakeWorld(kToys, true);
    for (auto _ : state)
        world->Step(1);
}
BENCHMARK(BM_ThirtyRollingToysWithModelToysAndAWand)->Unit(benchmark::kMicrosecond);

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
    double models = 0;
    {
        auto world = MakeWorld(kToys, true);
        models = MicrosecondsPerFrame(*world);
    }
    std::printf("\n%d x %d stage: without toys %.1f us a frame (%.2f %% of the 30 ms tick), "
                "with %d toys rolling and bouncing %.0f us (%.2f %%), with four model toys "
                "tumbling and a swinging wand besides %.0f us (%.2f %%)\n",
                kWidth, kHeight, empty, 100 * empty / kTickMicroseconds, kToys, toys,
                100 * toys / kTickMicroseconds, models, 100 * models / kTickMicroseconds);
    benchmark::Shutdown();
    return 0;
}
