// The shipped toy modules' figures for bench_toys --modules: 30 module toys (one of each
// module in turn) sliding and bouncing on a 1024 x 768 stage as a share of the 30 ms tick, and
// the time to list every toy module in the program root (loading each one) and make one toy of
// each catalogue entry, beside the 300 ms start-up budget.

#include "bench/MicrosecondsPerCall.h"
#include "engine/CShlGlobals.h"
#include "orbo/ToyMaker.h"
#include "platform/PathMapper.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kToys = 30;
constexpr double kTickMicroseconds = 30000;
constexpr double kStartUpBudgetMilliseconds = 300;

std::unique_ptr<PetWorld> MakeWorld() {
    PetWorldOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.keepTrace = false;
    return std::make_unique<PetWorld>(options);
}

} // namespace

int RunModuleFigures() {
    auto world = MakeWorld();

    // Listing and making, cold: the modules are loaded here for the first time.
    const auto start = std::chrono::steady_clock::now();
    platform::ForgetMappedPaths();
    g_ShlGlobals->LoadDownloadedToy();
    const int entries = g_ShlGlobals->toyList.GetSize();
    int made = 0;
    for (int i = 0; i < entries; ++i) {
        const LoadInfo& entry = g_ShlGlobals->toyList[i];
        if (OrboSprite* toy = MakeModuleToy(entry.modulePath, entry.index, GetNewUniqueID(2000),
                                            nullptr, world->desktop)) {
            world->Adopt(toy);
            ++made;
        }
    }
    const std::chrono::duration<double, std::milli> listed =
        std::chrono::steady_clock::now() - start;
    if (entries == 0) {
        std::fprintf(stderr, "bench_toys: no toy module in the program root\n");
        return 1;
    }

    // Thirty module toys on the stage, kept moving: no friction, every bounce keeping its
    // speed, so that each frame moves and redraws them all.
    auto stage = MakeWorld();
    for (int i = 0; i < kToys; ++i) {
        const LoadInfo& entry = g_ShlGlobals->toyList[i % entries];
        const int x = 60 + (i * 197) % (kWidth - 120);
        const int y = 60 + (i * 131) % (kHeight - 120);
        if (OrboSprite* toy =
                stage->AddModuleToy(entry.modulePath, XTPoint<int>(x, y), entry.index)) {
            toy->SetFriction(1.0);
            toy->SetAdjValue(kAdjBounce, 100);
            toy->SetVelocity(4.0 + i % 9, 0.37 * i);
        }
    }
    stage->Step(2);
    const double frame = MicrosecondsPerCall(300, [&] { stage->Step(1); });

    std::printf("%d module toys on a %d x %d stage: %.0f us a frame (%.2f %% of the 30 ms tick)\n",
                kToys, kWidth, kHeight, frame, 100 * frame / kTickMicroseconds);
    std::printf("listing %d toy entries and making %d toys, modules loaded cold: %.1f ms "
                "(budget for start-up to the first frame: %.0f ms)\n",
                entries, made, listed.count(), kStartUpBudgetMilliseconds);
    return 0;
}
