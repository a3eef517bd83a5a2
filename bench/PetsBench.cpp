// Two pets walking among 40 toys: one whole frame of the headless world (both pets' minds,
// their walks with the step chooser, the toys they kick, the stage drawn), as a share of the
// 30 ms frame; and beside it one blend-align probe, which plays a standing-up in a saved copy
// of the scripts.

#include "bench/MicrosecondsPerCall.h"
#include "engine/XMath.h"
#include "pet/PetSprite.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/Soak.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kToys = 40;
constexpr int kFrameMicroseconds = 30000;

// One headless world at a time: a world takes over the program's globals (the stage, the pen
// areas, the cursor, the shell's state) as it is made, so a world made while another lives
// runs on the newer one's stage and measures nothing true. Asking for a world of another kind
// ends the one alive first.
class OneWorld {
public:
    template <class World>
    static World& Get() {
        if (!dynamic_cast<Held<World>*>(itsHeld.get())) {
            itsHeld.reset();
            itsHeld = std::make_unique<Held<World>>();
        }
        return static_cast<Held<World>*>(itsHeld.get())->world;
    }
    static void End() { itsHeld.reset(); }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class World>
    struct Held : Base {
        World world;
    };
    static inline std::unique_ptr<Base> itsHeld;
};

struct WalkWorld {
    PetWorld world{PetWorldOptions::Quiet(1)};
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
    return OneWorld::Get<WalkWorld>();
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

// ---- docking, carrying, eating ----
// Two pets at their bowls among 40 toys: each bounces its mouth to its bowl and eats, again
// and again (the bowls refill when empty); beside it one dock-point probe, which poses the
// dock action's first frame in a saved copy of the scripts.

class BenchBowl : public WorldFoodBowl {
public:
    void Refill() {
        itsSize = kFull;
        itsStage = 0;
    }
};

struct EatWorld {
    PetWorld world{PetWorldOptions::Quiet(2)};
    TestBreedSprite* pets[2] = {};
    BenchBowl* bowls[2] = {};

    EatWorld() {
        pets[0] = world.AddPet(kTypeDog, "Rex", XTPoint<int>(300, 330));
        pets[1] = world.AddPet(kTypeCat, "Kit", XTPoint<int>(700, 530));
        bowls[0] = world.AddToy<BenchBowl>("Bowl", XTRect<int>(320, 360, 380, 390),
                                           {{0, 3}, {1, 3}, {5, 20}});
        bowls[1] = world.AddToy<BenchBowl>("Bowl", XTRect<int>(720, 560, 780, 590),
                                           {{0, 3}, {1, 3}, {5, 21}});
        for (int i = 2; i < kToys; ++i) {
            const int x = 150 + (i % 10) * 75;
            const int y = 150 + (i / 10) * 150;
            world.AddToy("Toy", XTRect<int>(x, y, x + 20, y + 20), {{0, 3}, {1, 2}});
        }
        for (TestBreedSprite* pet : pets) {
            pet->goalProcessing = false;
            pet->drives[kDriveFood].SetVal(0);
        }
    }

    // A pet that is neither docking nor eating docks at its bowl; one that docked eats.
    void Frame() {
        for (int i = 0; i < 2; ++i) {
            TestBreedSprite* pet = pets[i];
            BenchBowl* bowl = bowls[i];
            const int state = pet->GetCurState();
            if (bowl->GetFullyEatenSize() >= bowl->GetSize())
                bowl->Refill();
            pet->drives[kDriveFood].SetVal(0);
            if (state == kStateBounceDock && pet->goals[0].plan.control != kPlanRunning) {
                pet->goals[0].plan.control = kPlanRunning;
                pet->EatDrinkFromBowl1(bowl);
            } else if (state != kStateBounceDock && state != kStateEatDrinkFromBowl) {
                Dock(pet, bowl);
            } else if (state == kStateEatDrinkFromBowl &&
                       pet->goals[0].plan.control != kPlanRunning) {
                Dock(pet, bowl);
            }
        }
        world.Step();
    }

    void Dock(TestBreedSprite* pet, BenchBowl* bowl) {
        pet->goals[0].plan.control = kPlanRunning;
        pet->ResetDockingVariables0();
        pet->dockOffset = bowl->GetEatOffset(pet->DirectionTo(bowl->GetDrawPoint()));
        pet->BounceDockToSprite2(bowl, -1);
    }

    XTPoint<int> Probe() {
        TestBreedSprite* dog = pets[0];
        return dog->GetBallPointIfBallAlignsAt(dog->MapFromUBall(3), dog->MapFromUBall(6),
                                               bowls[0]->GetDrawPoint(), 1, 32);
    }
};

EatWorld& TheEatWorld() {
    return OneWorld::Get<EatWorld>();
}

void BM_TwoPetsEatingFrame(benchmark::State& state) {
    for (auto _ : state)
        TheEatWorld().Frame();
}
BENCHMARK(BM_TwoPetsEatingFrame)->Unit(benchmark::kMicrosecond);

void BM_DockPointProbe(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheEatWorld().Probe());
}
BENCHMARK(BM_DockPointProbe)->Unit(benchmark::kMicrosecond);

// ---- paired fights and tugging ----
// A dog and a cat wrestling among 40 toys: the pair starts again whenever it breaks up.

struct WrestleWorld {
    PetWorld world{PetWorldOptions::Quiet(3)};
    TestBreedSprite* dog = nullptr;
    TestBreedSprite* cat = nullptr;

    WrestleWorld() {
        dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(450, 420));
        cat = world.AddPet(kTypeCat, "Kit", XTPoint<int>(530, 420));
        for (int i = 0; i < kToys; ++i) {
            const int x = 150 + (i % 10) * 75;
            const int y = 150 + (i / 10) * 150;
            world.AddToy("Toy", XTRect<int>(x, y, x + 20, y + 20), {{0, 3}, {1, 2}});
        }
        dog->goalProcessing = cat->goalProcessing = false;
    }

    void Frame() {
        const auto wrestling = [](PetSprite* pet) {
            const int state = pet->GetCurState();
            return pet->wrestleEngaged && (state == kStateWrestler || state == kStateWrestlee ||
                                           state == kStateWrestleSwitch);
        };
        if (!wrestling(dog) || !wrestling(cat)) {
            dog->targetSprite = cat;
            cat->targetSprite = dog;
            dog->stateLatch = cat->stateLatch = 0;
            dog->NewState(kStateWrestler);
            cat->NewState(kStateWrestlee);
        }
        world.Step();
    }
};

WrestleWorld& TheWrestleWorld() {
    return OneWorld::Get<WrestleWorld>();
}

void BM_WrestlingPairFrame(benchmark::State& state) {
    for (auto _ : state)
        TheWrestleWorld().Frame();
}
BENCHMARK(BM_WrestlingPairFrame)->Unit(benchmark::kMicrosecond);

// ---- soak ----
// The soak's mix: two pets out among thirty toys, the seeded user at work, the pets taking
// turns through the door. Each frame is timed alone: the median and the slowest frame in a
// thousand, as shares of the 30 ms tick.

struct SoakFrames {
    double median = 0;
    double slowest = 0; // the 99.9th percentile
    int frames = 0;
};

SoakFrames TimeSoakFrames(int frames) {
    OneWorld::End();
    SoakOptions options;
    options.seed = 1;
    options.frames = frames;
    options.toyFolder = KIBO_BENCH_TOYS_DIR;
    Soak soak(options);
    std::vector<double> spent;
    spent.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        soak.Frame();
        spent.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(spent.begin(), spent.end());
    return {spent[spent.size() / 2], spent[std::min(spent.size() - 1, spent.size() * 999 / 1000)],
            frames};
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Each world is made afresh here (the benchmarks above ended it): a few hundred frames
    // first, so that the figures are of pets well into their lives, as the table's are.
    const auto warmUp = [](auto frame) {
        for (int i = 0; i < 300; ++i)
            frame();
    };
    warmUp([] { TheWorld().Frame(); });
    const double frame = MicrosecondsPerCall(40, [] { TheWorld().Frame(); });
    const double probe = MicrosecondsPerCall(40, [] { TheWorld().Probe(); });
    std::printf("\ntwo pets walking among %d toys: %.1f us a frame, %.2f %% of a 30 ms frame\n"
                "one blend-align probe: %.1f us, %.3f %% of a 30 ms frame\n",
                kToys, frame, 100.0 * frame / kFrameMicroseconds, probe,
                100.0 * probe / kFrameMicroseconds);
    // ---- docking, carrying, eating ----
    warmUp([] { TheEatWorld().Frame(); });
    const double eating = MicrosecondsPerCall(40, [] { TheEatWorld().Frame(); });
    const double dockProbe = MicrosecondsPerCall(40, [] { TheEatWorld().Probe(); });
    std::printf("two pets eating and docking among %d toys: %.1f us a frame, %.2f %% of a "
                "30 ms frame\n"
                "one dock-point probe (GetBallPointIfBallAlignsAt): %.1f us, %.3f %% of a 30 ms "
                "frame\n",
                kToys, eating, 100.0 * eating / kFrameMicroseconds, dockProbe,
                100.0 * dockProbe / kFrameMicroseconds);
    // ---- paired fights and tugging ----
    warmUp([] { TheWrestleWorld().Frame(); });
    const double wrestling = MicrosecondsPerCall(40, [] { TheWrestleWorld().Frame(); });
    std::printf("a dog and a cat wrestling among %d toys: %.1f us a frame, %.2f %% of a 30 ms "
                "frame\n",
                kToys, wrestling, 100.0 * wrestling / kFrameMicroseconds);
    // ---- soak ----
    const SoakFrames soak = TimeSoakFrames(6000);
    std::printf("the soak's mix (two pets, 30 toys, the user), %d frames: median %.1f us, "
                "%.2f %% of the 30 ms tick; 99.9th percentile %.1f us, %.2f %% of the tick\n",
                soak.frames, soak.median, 100.0 * soak.median / kFrameMicroseconds, soak.slowest,
                100.0 * soak.slowest / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
