// What entering the adoption centre costs: the thumbnails of the eight breeds made from their
// modules (each module checked and its picture read and turned into a bitmap), then the
// breed menu built from them, beside the 30 ms tick that the switch to the centre holds up.
#include "bench/MicrosecondsPerCall.h"
#include "engine/CShlGlobals.h"
#include "playpen/AdoptSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFrameMicroseconds = 30000;

struct CentreWorld {
    CentreWorld() {
        world.CatalogueBreeds();
        world.adoption->SetParent(world.limbo);
        centre = new AdoptSprite;
        centre->InitAdoptSprite(GetNewUniqueID(1000), "Adoption Center", world.desktop);
        world.Adopt(centre->GetDoorSprite());
        world.Adopt(centre->GetLockSprite());
        world.Adopt(centre);
    }
    void Enter() {
        centre->LoadKiboInfo();
        centre->PickPet(0);
        g_ShlGlobals->pendingShellAction = -1;
    }

    PetWorld world{PetWorldOptions::Quiet(1)};
    AdoptSprite* centre = nullptr;
};

void BM_EnterTheAdoptionCentre(benchmark::State& state) {
    CentreWorld world;
    for (auto _ : state)
        world.Enter();
    state.counters["breeds"] = g_ShlGlobals->breedList.GetSize();
}
BENCHMARK(BM_EnterTheAdoptionCentre)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CentreWorld world;
    const double spent = MicrosecondsPerCall(20, [&] { world.Enter(); });
    int made = 0;
    for (int i = 0; i < world.centre->GetThumbnailCount(); ++i)
        made += world.centre->GetThumbnail(i) != nullptr;
    int props = 0;
    for (int i = 0; i < AdoptSprite::kPropCount; ++i)
        props += world.centre->GetProp(i) != nullptr;
    std::printf("\nentering the adoption centre (%d breeds, %d thumbnails, the breed menu; %d of "
                "%d props made from their modules): %.1f us (%.1f %% of the 30 ms tick)\n",
                g_ShlGlobals->breedList.GetSize(), made, props, AdoptSprite::kPropCount, spent,
                100.0 * spent / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
