// What the supply shelf costs a frame: one dog walking to and fro in front of the full shelf
// with its yard, buttons, name tags, mouse hole, pet door and lock, the pointer moving over
// the buttons, each frame run as the frame driver runs it (every sprite's PreUpdate and
// Update, then the redraw by changed rectangles); beside it the same dog without the shelf.
// Both are printed as a share of the 30 ms tick after the benchmark's own table.
#include "bench/MicrosecondsPerCall.h"
#include "pet/PetSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/ShelfSprite.h"
#include "tools/petworld/PetWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFrameMicroseconds = 30000;

struct PenWorld {
    explicit PenWorld(bool withShelf) {
        // The world's own shelf is a plain stand-in; the real one replaces it.
        world.shelf->SetVisible(false);
        world.shelf->SetParent(world.limbo);
        if (withShelf) {
            shelf = new ShelfSprite;
            shelf->InitShelfSprite(GetNewUniqueID(1000), "Supply Shelf", world.desktop);
            shelf->SetSize(ShelfSprite::kShelfC);
            shelf->SetDrawPoint(XTPoint<int>(250, 200), true);
            world.Adopt(shelf);
            world.Adopt(shelf->GetDoorSprite());
            world.Adopt(shelf->GetLockSprite());
        }
        dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(300, 600));
        left = world.AddToy("Left", XTRect<int>(100, 620, 120, 640), {{0, 3}, {1, 2}});
        right = world.AddToy("Right", XTRect<int>(900, 620, 920, 640), {{0, 3}, {1, 2}});
        dog->goalProcessing = false;
        world.Step(2);
    }
    void Frame() {
        if (dog->GetCurState() != kStatePerformLocomote && dog->GetCurState() != kStateLocomote &&
            dog->GetCurState() != kStateSpinOnAFoot && dog->GetCurState() != kStateTripAndSkid) {
            dog->ResetLocomoteVariables0();
            dog->LocomoteToSprite1((frame / 200) % 2 ? left : right);
        }
        if (++frame % 200 == 0)
            dog->NewState(kStateNone);
        // The pointer sweeps over the shelf's buttons without pressing them.
        world.SetMouse({XTPoint<int>(100 + (frame * 7) % 300, 250), false});
        world.Step();
    }

    PetWorld world{PetWorldOptions::Quiet(1)};
    ShelfSprite* shelf = nullptr;
    TestBreedSprite* dog = nullptr;
    OrboSprite* left = nullptr;
    OrboSprite* right = nullptr;
    int frame = 0;
};

void BM_DogBesideTheShelf(benchmark::State& state) {
    PenWorld pen(true);
    for (auto _ : state)
        pen.Frame();
}
BENCHMARK(BM_DogBesideTheShelf)->Unit(benchmark::kMicrosecond);

void BM_DogWithoutTheShelf(benchmark::State& state) {
    PenWorld pen(false);
    for (auto _ : state)
        pen.Frame();
}
BENCHMARK(BM_DogWithoutTheShelf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double with = 0;
    double without = 0;
    int toys = 0;
    {
        PenWorld pen(true);
        // A first run's shelf: the default toys from the build's own toy modules.
        for (int spot = 0; spot < ShelfSprite::kSpots; ++spot)
            toys += pen.shelf->GetSpotToy(spot) != nullptr;
        with = MicrosecondsPerCall(400, [&] { pen.Frame(); });
    }
    {
        PenWorld pen(false);
        without = MicrosecondsPerCall(400, [&] { pen.Frame(); });
    }
    std::printf("\none dog walking in front of the supply shelf with its door, lock and %d toys: "
                "%.1f us a frame (%.2f %% of the 30 ms tick); the same dog without the shelf: "
                "%.1f us (%.2f %%)\n",
                toys, with, 100.0 * with / kFrameMicroseconds, without,
                100.0 * without / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
