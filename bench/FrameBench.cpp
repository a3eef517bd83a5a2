// What a frame of the empty playpen costs beside the 30 ms tick that runs it: the frame
// driver's whole tick (input history, stage rectangle, the application module's frame, the
// stage's redraw and the presenter's showing into a window framebuffer in memory) in the
// default 624 x 440 window, still and after the window was uncovered.

#include "bench/BenchRoots.h"
#include "bench/MicrosecondsPerCall.h"
#include "engine/CDlgGlobals.h"
#include "engine/XStage.h"
#include "platform/FramebufferPresenter.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "platform/testing/FakeWindowSurface.h"
#include "shell/PetModule.h"
#include "shell/ShellState.h"
#include "shell/ShlFrame.h"
#include "shell/ShlWndProc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 624;
constexpr int kHeight = 440;
constexpr double kTickMicroseconds = kFramePeriod * 1000.0;

struct Playpen {
    BenchRoots roots{"frame"};
    platform::testing::FakeClock windowClock; // only the fake window's own script reads it
    platform::testing::FakeMainWindow window{windowClock, {"Kibo II", {0, 0, kWidth, kHeight}}};
    platform::testing::FakeWindowSurface surface{kWidth, kHeight};
    platform::FramebufferPresenter presenter{surface};
    std::unique_ptr<PetModule> module;

    Playpen() {
        platform::SetClock(nullptr); // frames run on the real clock
        g_SSvGlobals = new CSSvGlobals;
        g_DlgGlobals = new CDlgGlobals;
        platform::SetPresenter(&presenter);
        CShlGlobals& shell = *g_ShlGlobals;
        shell.mainWindow = shell.currentWindow = &window;
        shell.windowActive = true;
        shell.stageOrigin = XTPoint<int>(0, 20);
        shell.stageRect = XTRect<int>(0, 0, kWidth, kHeight - 20);
        ResetShellState();
        XDrawPort::OpenScreenDrawPort();
        InitEngine();
        XDrawPort::CloseScreenDrawPort();
        module = std::make_unique<PetModule>();
        g_PetModule = module.get();
        g_PetModule->InitPetModule();
        ShlTimerTick(); // the first frame paints everything
    }
    ~Playpen() {
        g_PetModule = nullptr;
        module.reset();
        ShutdownEngine();
        platform::SetPresenter(nullptr);
        g_ShlGlobals->mainWindow = g_ShlGlobals->currentWindow = nullptr;
        delete g_DlgGlobals;
        delete g_SSvGlobals;
        g_DlgGlobals = nullptr;
        g_SSvGlobals = nullptr;
    }
    void StillFrame() { ShlTimerTick(); }
    void UncoveredFrame() {
        ShlWndProc({platform::WM_PAINT, 0, 0});
        presenter.RepaintWhole();
        ShlTimerTick();
    }
};

Playpen& ThePlaypen() {
    static Playpen playpen;
    return playpen;
}

void BM_StillFrame(benchmark::State& state) {
    for (auto _ : state)
        ThePlaypen().StillFrame();
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

void BM_UncoveredFrame(benchmark::State& state) {
    for (auto _ : state)
        ThePlaypen().UncoveredFrame();
}
BENCHMARK(BM_UncoveredFrame)->Unit(benchmark::kMicrosecond);

constexpr int kFramesTimed = 300;

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Playpen& playpen = ThePlaypen();
    // Every tick must have run a frame, or the figures time a tick that was held.
    const int framesBefore = g_ShlGlobals->frameCount;
    const double still = MicrosecondsPerCall(kFramesTimed, [&] { playpen.StillFrame(); });
    const double uncovered = MicrosecondsPerCall(kFramesTimed, [&] { playpen.UncoveredFrame(); });
    std::printf("\nthe empty playpen, %d x %d: a still frame %.1f us = %.4f of the 30 ms tick; "
                "a frame after uncovering %.0f us = %.3f of the tick\n",
                kWidth, kHeight, still, still / kTickMicroseconds, uncovered,
                uncovered / kTickMicroseconds);
    const int frames = g_ShlGlobals->frameCount - framesBefore;
    if (frames != 2 * kFramesTimed) {
        std::fprintf(stderr, "bench_frame: %d of %d ticks ran a frame\n", frames, 2 * kFramesTimed);
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
