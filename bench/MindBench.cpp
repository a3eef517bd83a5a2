// What a pet's mind costs each frame: its drives and checks, its layers and blinks, and
// what it notices around it, with 40 toys and two mice in reach of the pet and a table of
// 300 noticed sprites that holds none of them, so that every toy is looked up, reported
// and not recorded (the worst case). The cost follows the benchmark's own table as a
// share of the 30 ms frame.

#include "bench/MicrosecondsPerCall.h"
#include "engine/CShlGlobals.h"
#include "pet/PetSprite.h"
#include "playpen/MouseSprite.h"
#include "tools/petworld/PetWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kToys = 40;
constexpr int kFrameMicroseconds = 30000;

// Answers the sprite locations as the pet's own query does for objects out on the desktop.
class BenchBreed : public TestBreedSprite {
public:
    XTPoint<int> GetSpriteLocation1(OrboSprite* s) override {
        return s ? s->GetDrawPoint() : XTPoint<int>();
    }
};

struct MindWorld {
    PetWorld world{[] {
        PetWorldOptions options;
        options.keepTrace = false;
        return options;
    }()};
    BenchBreed* pet = nullptr;

    MindWorld() {
        pet = world.AddPet<BenchBreed>(kTypeDog, "Rex", XTPoint<int>(500, 400));
        const XTRect<int> me = pet->GetDrawRect();
        for (int i = 0; i < kToys; ++i) {
            const XTPoint<int> at(me.left - 100 + (i % 10) * 30, me.top - 60 + (i / 10) * 40);
            OrboSprite* toy =
                world.AddToy("Toy", XTRect<int>(at.x, at.y, at.x + 20, at.y + 20), {{0, 3}});
            toy->SetDrawPoint(at, false);
        }
        for (int i = 0; i < 2; ++i) {
            MouseSprite* mouse = world.AddMouse(
                i, XTRect<int>(me.right + 50, me.top + 30 * i, me.right + 80, me.top + 30 * i + 20),
                2);
            mouse->SetDrawPoint(XTPoint<int>(me.right + 50, me.top + 30 * i), false);
        }
        for (int16_t id = 5000; id < 5000 + PetSprite::kNoticedSprites; ++id)
            pet->SetFrameLastNoticed(id, 0);
        pet->ResumeSocialDiversion();
    }

    // The mind's handlers of one frame, in the order the frame runs them.
    void Frame() {
        ++pet->frameCounter;
        ++g_ShlGlobals->frameCount;
        pet->HandleMiscEnvironment();
        pet->HandleMiscLayering();
        pet->HandleSocialAwareness();
        pet->HandleUserTugging();
        pet->HandleBiorhythms();
    }
};

MindWorld& TheWorld() {
    static MindWorld world;
    return world;
}

void BM_MindFrame(benchmark::State& state) {
    MindWorld& world = TheWorld();
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_MindFrame)->Unit(benchmark::kMicrosecond);

// Enough frames for whole toy scans and drive checks.
constexpr int kFramesTimed = 42 * 141;

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double us = MicrosecondsPerCall(kFramesTimed, [] { TheWorld().Frame(); });
    std::printf("\na pet's mind with %d toys, 2 mice and %d noticed sprites: %.2f us a frame, "
                "%.3f %% of a 30 ms frame\n",
                kToys, PetSprite::kNoticedSprites, us, 100.0 * us / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
