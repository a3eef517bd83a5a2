// What showing a frame costs beyond the work it can't avoid. Each frame copies rectangles
// of an 8-bit 1024 x 768 stage to the screen port and shows them through the presenter,
// which converts them through the palette into the window's framebuffer and sends them;
// beside it the same rectangles are copied to a plain 8-bit port and converted through the
// palette into plain memory. For a whole frame and for 5 % of one, the ratio of the two is
// printed.
//
// Run it on an X display (xvfb-run -a build/bench/bench_present) to count what the X
// server is sent; with SDL_VIDEODRIVER=dummy the sending costs nothing.

#include "bench/BenchRoots.h"
#include "engine/XDrawPort.h"
#include "platform/ImGuiMenus.h"
#include "platform/Menus.h"
#include "platform/SdlPresenter.h"
#include "shell/ShellMenus.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Stage {
    std::unique_ptr<platform::SdlPresenter> presenter;
    BenchRoots roots{"present"};
    XDrawPort screen;
    XDrawPort mix;
    XDrawPort plain; // where the copy without showing goes
    std::vector<uint32_t> colours = std::vector<uint32_t>(kWidth * kHeight);

    Stage() {
        std::string error;
        presenter = platform::SdlPresenter::Create("bench", kWidth, kHeight, &error);
        if (!presenter)
            std::fprintf(stderr, "bench_present: no window (%s)\n", error.c_str());
        platform::SetPresenter(presenter.get());
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        screen.XInitScreenPort();
        mix.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, false, true, false);
        plain.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, false, true, false);
        for (int y = 0; y < kHeight; ++y)
            std::memset(mix.PixelRow(y), y & 0xFF, kWidth);
        Show({}); // the first showing is whole
    }
    ~Stage() { platform::SetPresenter(nullptr); }

    void Show(const std::vector<XTRect<int>>& rects) {
        XDrawPort::OpenScreenDrawPort();
        for (const XTRect<int>& rect : rects)
            mix.XCopyBits(&screen, rect, rect);
        XDrawPort::CloseScreenDrawPort();
    }
    void CopyAndConvert(const std::vector<XTRect<int>>& rects) {
        const uint32_t* palette = XDrawPort::GetScreenColors();
        for (const XTRect<int>& rect : rects) {
            mix.XCopyBits(&plain, rect, rect);
            for (int y = rect.top; y < rect.bottom; ++y) {
                const unsigned char* from = plain.PixelRow(y);
                uint32_t* to = colours.data() + static_cast<size_t>(y) * kWidth;
                for (int x = rect.left; x < rect.right; ++x)
                    to[x] = palette[from[x]];
            }
        }
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// 5 % of the stage in 20 sprite-sized rectangles spread over it.
std::vector<XTRect<int>> FivePercent() {
    std::vector<XTRect<int>> rects;
    int area = kWidth * kHeight / 20 / 20;
    int side = 1;
    while ((side + 1) * (side + 1) <= area)
        ++side;
    for (int i = 0; i < 20; ++i) {
        int x = (i * 197) % (kWidth - side);
        int y = (i * 131) % (kHeight - side);
        rects.emplace_back(x, y, x + side, y + side);
    }
    return rects;
}

int64_t Pixels(const std::vector<XTRect<int>>& rects) {
    int64_t pixels = 0;
    for (const XTRect<int>& r : rects)
        pixels += static_cast<int64_t>(r.Width()) * r.Height();
    return pixels;
}

const std::vector<XTRect<int>> kWhole = {XTRect<int>(0, 0, kWidth, kHeight)};

void ShowRects(benchmark::State& state, const std::vector<XTRect<int>>& rects) {
    Stage& stage = TheStage();
    if (!stage.presenter) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        stage.Show(rects);
    state.SetBytesProcessed(state.iterations() * Pixels(rects));
}

void CopyRects(benchmark::State& state, const std::vector<XTRect<int>>& rects) {
    Stage& stage = TheStage();
    for (auto _ : state)
        stage.CopyAndConvert(rects);
    state.SetBytesProcessed(state.iterations() * Pixels(rects));
}

// The main window's menu bar, as the shell gives it, drawn over the top of the stage.
class BarOnly final : public platform::MenuHost {
public:
    platform::MenuItem* MenuBar() override { return &itsBar; }
    void MenuOpening(platform::MenuItem&) override {}
    void MenusOpen(bool) override {}
    void MenuChosen(uint32_t) override {}

private:
    platform::MenuItem itsBar = MakeMainMenu();
};

// The same showing with the menu bar over the picture: its ImGui frame is built every
// frame, and it is drawn and sent again only when it or the stage beneath it changed.
void ShowRectsUnderMenuBar(benchmark::State& state, const std::vector<XTRect<int>>& rects) {
    Stage& stage = TheStage();
    if (!stage.presenter) {
        state.SkipWithError("no window");
        return;
    }
    BarOnly bar;
    platform::SetMenuHost(&bar);
    for (auto _ : state) {
        if (stage.presenter->BeginOverlay())
            platform::DrawMenus();
        stage.Show(rects);
    }
    platform::SetMenuHost(nullptr);
    stage.Show(kWhole); // the bar's area painted back from the picture
    state.SetBytesProcessed(state.iterations() * Pixels(rects));
}

void BM_ShowWholeFrame(benchmark::State& state) {
    ShowRects(state, kWhole);
}
void BM_CopyWholeFrame(benchmark::State& state) {
    CopyRects(state, kWhole);
}
void BM_ShowFivePercent(benchmark::State& state) {
    ShowRects(state, FivePercent());
}
void BM_CopyFivePercent(benchmark::State& state) {
    CopyRects(state, FivePercent());
}

void BM_ShowFivePercentUnderMenuBar(benchmark::State& state) {
    ShowRectsUnderMenuBar(state, FivePercent());
}
void BM_ShowStillFrameUnderMenuBar(benchmark::State& state) {
    ShowRectsUnderMenuBar(state, {});
}
void BM_ShowStillFrame(benchmark::State& state) {
    ShowRects(state, {});
}

BENCHMARK(BM_ShowWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowStillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowStillFrameUnderMenuBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowFivePercentUnderMenuBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowFivePercent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFivePercent)->Unit(benchmark::kMicrosecond);

// Prints the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            itsTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* show, const char* copy) {
            if (itsTimes.count(show) && itsTimes.count(copy) && itsTimes[copy] > 0)
                std::printf("%-20s %6.2f x converting and copying the same pixels\n", show,
                            itsTimes[show] / itsTimes[copy]);
        };
        ratio("BM_ShowWholeFrame", "BM_CopyWholeFrame");
        ratio("BM_ShowFivePercent", "BM_CopyFivePercent");
    }

private:
    std::map<std::string, double> itsTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
