// What showing a frame costs: the changed rectangles of an 8-bit 1024 x 768 stage turned
// into screen colours and sent to an SDL window, for a whole frame and for a frame with
// 5 % changed, each beside a plain memcpy of the same 8-bit bytes.
//
// Run with SDL_VIDEODRIVER=dummy where there is no display.

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "platform/SdlPresenter.h"
#include "platform/Roots.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Stage {
    std::unique_ptr<platform::SdlPresenter> presenter;
    std::unique_ptr<CShlGlobals> shell;
    XDrawPort screen;
    XDrawPort mix;

    Stage() {
        std::string error;
        presenter = platform::SdlPresenter::Create("bench", kWidth, kHeight, &error);
        if (presenter)
            platform::SetPresenter(presenter.get());
        // The palette comes from the build's program root.
        platform::Roots roots = platform::FindRoots(std::filesystem::path(KIBO_BUILD_ROOT));
        roots.config = std::filesystem::temp_directory_path() / "kibo-bench-settings";
        platform::SetRoots(roots);
        shell = std::make_unique<CShlGlobals>();
        g_ShlGlobals = shell.get();
        g_ShlGlobals->LoadGlobals();
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        screen.XInitScreenPort();
        mix.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, false, true, false);
        for (int y = 0; y < kHeight; ++y)
            std::memset(mix.PixelRow(y), y & 0xFF, kWidth);
    }
    ~Stage() {
        g_ShlGlobals = nullptr;
        platform::SetPresenter(nullptr);
    }

    // Copies the rectangles to the screen and shows them.
    void Frame(const std::vector<XTRect<int>>& rects) {
        XDrawPort::OpenScreenDrawPort();
        for (const XTRect<int>& rect : rects)
            mix.XCopyBits(&screen, rect, rect);
        XDrawPort::CloseScreenDrawPort();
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

int64_t Bytes(const std::vector<XTRect<int>>& rects) {
    int64_t bytes = 0;
    for (const XTRect<int>& r : rects)
        bytes += static_cast<int64_t>(r.Width()) * r.Height();
    return bytes;
}

void PresentFrame(benchmark::State& state, const std::vector<XTRect<int>>& rects) {
    Stage& stage = TheStage();
    for (auto _ : state)
        stage.Frame(rects);
    state.SetBytesProcessed(state.iterations() * Bytes(rects));
}

void MemcpyFrame(benchmark::State& state, const std::vector<XTRect<int>>& rects) {
    std::vector<unsigned char> from(kWidth * kHeight, 1), to(kWidth * kHeight);
    size_t bytes = static_cast<size_t>(Bytes(rects));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

const std::vector<XTRect<int>> kWhole = {XTRect<int>(0, 0, kWidth, kHeight)};

void BM_PresentWholeFrame(benchmark::State& state) {
    PresentFrame(state, kWhole);
}
void BM_MemcpyWholeFrame(benchmark::State& state) {
    MemcpyFrame(state, kWhole);
}
void BM_PresentFivePercent(benchmark::State& state) {
    PresentFrame(state, FivePercent());
}
void BM_MemcpyFivePercent(benchmark::State& state) {
    MemcpyFrame(state, FivePercent());
}

BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFivePercent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFivePercent)->Unit(benchmark::kMicrosecond);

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
        auto ratio = [&](const char* present, const char* copy) {
            if (itsTimes.count(present) && itsTimes.count(copy) && itsTimes[copy] > 0)
                std::printf("%-24s %8.1f x memcpy\n", present, itsTimes[present] / itsTimes[copy]);
        };
        ratio("BM_PresentWholeFrame", "BM_MemcpyWholeFrame");
        ratio("BM_PresentFivePercent", "BM_MemcpyFivePercent");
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
