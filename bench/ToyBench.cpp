// What toys cost a frame: 30 balls rolling and bouncing on a 1024 x 768 stage, the same with
// four toys drawn as sphere models (bone, stick, bottle, tug toy) tumbling and a wand sliding
// about with its pom-pom swinging added to the 30, and a basket of 20 toys that the hand drags
// round every frame, each frame run as the frame driver runs it (every sprite's PreUpdate and
// Update, then the redraw by changed rectangles), beside the same stage without toys. All are
// printed as a share of the 30 ms tick after the benchmark's own table.
// ---- paint and spray ----
// A paint brush held over a still dog (its stage walk and colour-group test every frame: the tip
// lies where no sphere is, so no stroke starts a delay), and a frame in which a spray's mist
// acts on 30 toys lying under it.
// ---- toy modules ----
// With --modules: the shipped toy modules' figures (ToyModuleFigures.cpp) in place of these.

#include "engine/Xflmstrp.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Ball.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_Spra.h"
#include "tools/common/ToyArt.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/StillPet.h"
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
constexpr int kInBasket = 20;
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

// A basket on generated art with room for its contents.
class BenchBasket : public Sprite_Bask {
public:
    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        InitOrboSprite(uniqueID, "Basket", parent, kTypeToy);
        SetVisible(true);
        SetGrabable(true);
        auto* strip = new Filmstrip(GetLibraryList());
        SetFilmstrip(strip);
        strip->LoadFilmstrip("\\Art\\Bench\\Basket.flm", true);
        strip->JumpCut("RestingA");
        SetDrawRect(strip->GetBounds("RestingA"), false);
        SetAdjValue(kAdjKind, 1);
        MakeRoom();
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

// The hand grips the basket's rim; each frame then moves it a step round a circle.
struct DraggedBasket {
    std::unique_ptr<PetWorld> world;
    XTPoint<int> grip;
    int frame = 0;

    void Step() {
        const double angle = 0.15 * ++frame;
        world->SetMouse({XTPoint<int>(grip.x + static_cast<int>(120 * std::cos(angle)),
                                      grip.y + static_cast<int>(80 * std::sin(angle))),
                         true});
        world->Step(1);
    }
};

DraggedBasket MakeBasketWorld() {
    DraggedBasket dragged{MakeWorld(0), {}, 0};
    PetWorld& world = *dragged.world;
    const auto folder = world.UserRoot() / "Art" / "Bench";
    toyart::WriteFilmstrip(toyart::Kind::Basket, folder / "Basket.FLH", folder / "Basket.flm");
    auto* basket = world.AddToy<BenchBasket>("Basket", XTRect<int>(), {});
    XTRect<int> r = basket->GetDrawRect();
    r.Offset(XTPoint<int>(kWidth / 2 - r.Center().x, kHeight / 2 - r.Center().y));
    basket->SetDrawRect(r, false);
    world.Step(1);
    for (int i = 0; i < kInBasket; ++i) {
        const XTPoint<int> at(r.left + 10 + (i * 23) % (r.Width() - 20), r.top + 60 + i % 3 * 8);
        BenchBall* ball = world.AddToy<BenchBall>(
            "Ball", XTRect<int>(at.x - 20, at.y - 20, at.x + 20, at.y + 20), {});
        ball->SetSpeed(0);
        basket->AddSprite(ball, nullptr);
    }
    dragged.grip = XTPoint<int>(r.Center().x, r.top + 20);
    world.SetMouse({dragged.grip, true});
    world.Step(2); // gripped and drawn once
    if (OrboSprite::GetGrabbingSprite() != basket || basket->GetAddSize() != kInBasket)
        std::fprintf(stderr, "bench_toys: the hand does not hold the basket of %d toys\n",
                     kInBasket);
    return dragged;
}

template <class StepOnce>
double MicrosecondsPerFrame(StepOnce step) {
    constexpr int kFrames = 600;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        step();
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

void BM_BasketOfTwentyDragged(benchmark::State& state) {
    DraggedBasket dragged = MakeBasketWorld();
    for (auto _ : state)
        dragged.Step();
}
BENCHMARK(BM_BasketOfTwentyDragged)->Unit(benchmark::kMicrosecond);

void BM_ThirtyRollingToysWithModelToysAndAWand(benchmark::State& state) {
    auto world = MakeWorld(kToys, true);
    for (auto _ : state)
        world->Step(1);
}
BENCHMARK(BM_ThirtyRollingToysWithModelToysAndAWand)->Unit(benchmark::kMicrosecond);

// ---- paint and spray ----

// A toy of a kind on generated art, as a module's set-up makes it.
template <class Kind>
class BenchArtToy : public Kind {
public:
    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        this->InitOrboSprite(uniqueID, "Toy", parent, kTypeToy);
        this->SetVisible(true);
        this->SetGrabable(true);
        auto* strip = new Filmstrip(this->GetLibraryList());
        this->SetFilmstrip(strip);
        strip->LoadFilmstrip(path.c_str(), true);
        strip->JumpCut("RestingA");
        this->SetDrawRect(strip->GetBounds("RestingA"), false);
    }
    static inline std::string path;
};

std::string WriteBenchArt(PetWorld& world, toyart::Kind kind, const std::string& name) {
    const auto folder = world.UserRoot() / "Art" / "Bench";
    toyart::WriteFilmstrip(kind, folder / (name + ".FLH"), folder / (name + ".flm"));
    return "\\Art\\Bench\\" + name + ".flm";
}

template <class T>
void CentreOn(T* toy, XTPoint<int> at) {
    XTRect<int> r = toy->GetDrawRect();
    r.Offset(XTPoint<int>(at.x - r.Center().x, at.y - r.Center().y));
    toy->SetDrawRect(r, false);
}

// The hand holds a brush whose tip lies inside the dog's rectangle, on no sphere.
std::unique_ptr<PetWorld> MakeBrushWorld() {
    auto world = MakeWorld(0);
    auto* dog = world->AddPet<StillPet>(kTypeDog, "Rex", XTPoint<int>(kWidth / 2, kHeight / 2));
    BenchArtToy<Sprite_PBru>::path = WriteBenchArt(*world, toyart::Kind::PaintBrush, "Brush");
    auto* brush = world->AddToy<BenchArtToy<Sprite_PBru>>("Brush", XTRect<int>(), {});
    world->Step(1);
    const XTRect<int> r = dog->GetDrawRect();
    const XTPoint<int> tip(r.left + 1, r.top + 1);
    const XTPoint<int> hand(tip.x + 18, tip.y + 10);
    CentreOn(brush, hand);
    world->SetMouse({hand, false});
    world->Step(1);
    world->SetMouse({hand, true});
    world->Step(2);
    if (brush->GetGrabbing() == nullptr)
        std::fprintf(stderr, "bench_toys: the hand does not hold the brush\n");
    return world;
}

// A bottle whose mist sprays over 30 toys: each round the puff starts again and its third
// frame, the one that acts, is the frame measured.
struct MistOverToys {
    std::unique_ptr<PetWorld> world;
    Sprite_Spra* bottle = nullptr;
    XTPoint<int> at;

    // Sprays and runs the frames before the one in which the mist acts.
    void ActingFrame() {
        Sprite_Mist* mist = bottle->GetMist();
        mist->Spray(at, nullptr);
        for (int i = 0;
             i < 5 && mist->GetFilmstrip()->GetCurIndex() != Sprite_Mist::kActingFrame - 1; ++i)
            world->Step(1);
    }
};

MistOverToys MakeMistWorld() {
    MistOverToys made{MakeWorld(0), nullptr, XTPoint<int>(kWidth / 2, kHeight / 2)};
    PetWorld& world = *made.world;
    BenchArtToy<Sprite_Spra>::path = WriteBenchArt(world, toyart::Kind::SprayBottle, "Bottle");
    BenchArtToy<Sprite_Mist>::path = WriteBenchArt(world, toyart::Kind::Mist, "Mist");
    auto* bottle = world.AddToy<BenchArtToy<Sprite_Spra>>("Bottle", XTRect<int>(), {});
    CentreOn(bottle, made.at);
    auto* mist = new BenchArtToy<Sprite_Mist>;
    mist->InitToy(GetNewUniqueID(bottle->GetUniqueID()), "Mist", bottle);
    mist->SetVisible(false);
    mist->SetGrabable(false);
    mist->SetShuffleSprite(bottle, kShuffleAbove);
    bottle->SetMist(mist);
    made.bottle = bottle;
    for (int i = 0; i < kToys; ++i) {
        const XTPoint<int> p(made.at.x - 40 + (i * 7) % 50, made.at.y - 20 + (i * 11) % 40);
        BenchBall* ball = world.AddToy<BenchBall>(
            "Ball", XTRect<int>(p.x - 20, p.y - 20, p.x + 20, p.y + 20), {});
        ball->SetSpeed(0);
    }
    world.Step(2);
    return made;
}

// The cost of the mist's acting frame alone.
double MicrosecondsPerActingFrame(MistOverToys& mist) {
    constexpr int kRounds = 300;
    std::chrono::duration<double, std::micro> spent{0};
    for (int i = 0; i < kRounds; ++i) {
        mist.ActingFrame();
        const auto start = std::chrono::steady_clock::now();
        mist.world->Step(1);
        spent += std::chrono::steady_clock::now() - start;
    }
    return spent.count() / kRounds;
}

void BM_BrushHeldOverTheDog(benchmark::State& state) {
    auto world = MakeBrushWorld();
    for (auto _ : state)
        world->Step(1);
}
// As many frames as the share printed below is measured over.
BENCHMARK(BM_BrushHeldOverTheDog)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_MistActingOverThirtyToys(benchmark::State& state) {
    MistOverToys mist = MakeMistWorld();
    for (auto _ : state) {
        state.PauseTiming();
        mist.ActingFrame();
        state.ResumeTiming();
        mist.world->Step(1);
    }
}
BENCHMARK(BM_MistActingOverThirtyToys)->Unit(benchmark::kMicrosecond);

} // namespace

int RunModuleFigures();

int main(int argc, char** argv) {
    // ---- toy modules ----
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--modules")
            return RunModuleFigures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double empty = 0;
    double toys = 0;
    double models = 0;
    double basket = 0;
    {
        auto world = MakeWorld(0);
        empty = MicrosecondsPerFrame([&] { world->Step(1); });
    }
    {
        auto world = MakeWorld(kToys);
        toys = MicrosecondsPerFrame([&] { world->Step(1); });
    }
    {
        auto world = MakeWorld(kToys, true);
        models = MicrosecondsPerFrame([&] { world->Step(1); });
    }
    {
        DraggedBasket dragged = MakeBasketWorld();
        basket = MicrosecondsPerFrame([&] { dragged.Step(); });
    }
    double brush = 0;
    double mistFrame = 0;
    double stillDog = 0;
    {
        auto world = MakeBrushWorld();
        brush = MicrosecondsPerFrame([&] { world->Step(1); });
    }
    {
        auto world = MakeWorld(0);
        world->AddPet<StillPet>(kTypeDog, "Rex", XTPoint<int>(kWidth / 2, kHeight / 2));
        world->Step(2);
        stillDog = MicrosecondsPerFrame([&] { world->Step(1); });
    }
    {
        MistOverToys mist = MakeMistWorld();
        mistFrame = MicrosecondsPerActingFrame(mist);
    }
    std::printf("\n%d x %d stage: without toys %.1f us a frame (%.2f %% of the 30 ms tick), "
                "with %d toys rolling and bouncing %.0f us (%.2f %%), with four model toys "
                "tumbling and a swinging wand besides %.0f us (%.2f %%), with a basket of %d toys "
                "dragged every frame %.0f us (%.2f %%)\n",
                kWidth, kHeight, empty, 100 * empty / kTickMicroseconds, kToys, toys,
                100 * toys / kTickMicroseconds, models, 100 * models / kTickMicroseconds, kInBasket,
                basket, 100 * basket / kTickMicroseconds);
    std::printf("a still dog %.0f us a frame (%.2f %%), with a paint brush held over it %.0f us "
                "(%.2f %%); a frame in which a mist acts over %d toys %.0f us (%.2f %%)\n",
                stillDog, 100 * stillDog / kTickMicroseconds, brush,
                100 * brush / kTickMicroseconds, kToys, mistFrame,
                100 * mistFrame / kTickMicroseconds);
    benchmark::Shutdown();
    return 0;
}
