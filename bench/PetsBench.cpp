// Two pets walking among 40 toys: one whole frame of the headless world (both pets' minds,
// their walks with the step chooser, the toys they kick, the stage drawn), as a share of the
// 30 ms frame; and beside it one blend-align probe, which plays a standing-up in a saved copy
// of the scripts.

#include "bench/MicrosecondsPerCall.h"
#include "engine/XMath.h"
#include "pet/PetSprite.h"
#include "tools/petworld/PetWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kToys = 40;
constexpr int kFrameMicroseconds = 30000;

struct WalkWorld {
    PetWorld world{PetWorldOptions{std::nullopt, 1, 1024, 768, false, false}};
    TestBreedSprite* dog = nullptr;
    TestBreedSprite* cat = nullptr;
    OrboSprite* left = nullptr;
    OrboSprite* right = nullptr;
    int frame = 0;

    WalkWorld() {
        dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(300, 300));
        cat = world.AddPet(kTypeCat, "Kit", XTPoint<int>(700, 500));
        for (int i = 0; i < kToys; ++i) {
            const int x = 150 + (i % 10) * 75;
            const int y = 250 + (i / 10) * 80;
            OrboSprite* toy =
                world.AddToy("Toy", XTRect<int>(x, y, x + 20, y + 20), {{0, 3}, {1, 2}});
            if (i == 0)
                left = toy;
            if (i == kToys - 1)
                right = toy;
        }
        dog->goalProcessing = cat->goalProcessing = false;
    }

    // Keeps both pets walking, from one end of the toys to the other.
    void Frame() {
        for (TestBreedSprite* pet : {dog, cat})
            if (pet->GetCurState() != kStatePerformLocomote &&
                pet->GetCurState() != kStateLocomote && pet->GetCurState() != kStateSpinOnAFoot &&
                pet->GetCurState() != kStateTripAndSkid) {
                pet->ResetLocomoteVariables0();
                pet->LocomoteToSprite1((frame / 200) % 2 ? left : right);
            }
        if (++frame % 200 == 0)
            for (TestBreedSprite* pet : {dog, cat})
                pet->NewState(kStateNone);
        world.Step();
    }

    void Probe() {
        dog->gait = 1;
        dog->alignSeen = dog->stateLatch = dog->blendAlignDone = 0;
        dog->alignBestDist = dog->alignBestMouthDist = 10000;
        dog->locoTarget = left;
        // The toy lies 40 pixels ahead of the dog, where a probe is made.
        XTPoint<int> ahead = dog->GetSpriteLocation1(dog);
        ProjectPoint(ahead, dog->MyRotation(), 40);
        left->SetDrawPoint(ahead, false);
        dog->CheckForBlendAlign();
    }
};

WalkWorld& TheWorld() {
    static WalkWorld world;
    return world;
}

void BM_TwoPetsWalkingFrame(benchmark::State& state) {
    for (auto _ : state)
        TheWorld().Frame();
}
BENCHMARK(BM_TwoPetsWalkingFrame)->Unit(benchmark::kMicrosecond);

void BM_BlendAlignProbe(benchmark::State& state) {
    for (auto _ : state)
        TheWorld().Probe();
}
BENCHMARK(BM_BlendAlignProbe)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double frame = MicrosecondsPerCall(40, [] { TheWorld().Frame(); });
    const double probe = MicrosecondsPerCall(40, [] { TheWorld().Probe(); });
    std::printf("\ntwo pets walking among %d toys: %.1f us a frame, %.2f %% of a 30 ms frame\n"
                "one blend-align probe: %.1f us, %.3f %% of a 30 ms frame\n",
                kToys, frame, 100.0 * frame / kFrameMicroseconds, probe,
                100.0 * probe / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
