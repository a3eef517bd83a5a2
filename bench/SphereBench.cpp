// What a sphere costs: plain, highlight-stacked and textured spheres of diameters 8 to 127
// (the largest the circle tables draw) filled into an 8-bit port, in pixels per second,
// beside memset filling as many bytes of the same buffer. A table of both and their ratio
// follows the benchmark's own.

#include "bench/BenchRoots.h"
#include "engine/CShlGlobals.h"
#include "engine/XCircle.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "engine/Xtexture.h"
#include "platform/PathMapper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fills one sphere over and over at the same place in a small port and turns the count of disc
// pixels into a rate. Spheres and BM_Memset share the World that TheWorld builds at first use, and
// both take their pixel count from DiscPixels, which is what makes their rates comparable. The
// reporter picks these rates out of the finished runs by counter name and benchmark name, gathers
// them by diameter, and prints its table once all runs are over.
constexpr int kSide = 160;
const std::vector<int64_t> kDiameters = {8, 16, 32, 64, 127};

struct World {
    BenchRoots roots{"spheres"};
    XDrawPort port;
    std::unique_ptr<XTexture> texture;

    World() {
        port.XInitPort(XTRect<int>(0, 0, kSide, kSide), 8, true, true, false);
        WriteTexture(roots.User() / "Art" / "Bench" / "Fur.bmp");
        texture = std::make_unique<XTexture>("\\Art\\Bench\\Fur.bmp", 256, 256);
        // Asks for the picture during set-up, so that loading it doesn't fall into the timed loop.
        texture->VerifyActualLoad();
    }
    ~World() { texture.reset(); }

    // A 32 x 32 picture of group-0 shades.
    static void WriteTexture(const fs::path& file) {
        XDrawPort picture;
        picture.XInitPort(XTRect<int>(0, 0, 32, 32), 8, false, true, false);
        // The shades run from 10 to 19: x = 2, y = 1 gives 10 + 17 % 10 = 17.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                picture.PixelRow(y)[x] = static_cast<unsigned char>(10 + (x * 7 + y * 3) % 10);
        std::error_code ignored;
        fs::create_directories(file.parent_path(), ignored);
        // The picture made from the buffer belongs to the caller, and the unique_ptr frees it
        // after the file is written.
        std::unique_ptr<XMemory> bmp(picture.MakePictureFromBuffer(picture.GetBounds()));
        WriteBMPFile(file.c_str(), bmp.get());
        platform::ForgetMappedPaths();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// The pixels a disc of the diameter covers.
int64_t DiscPixels(int diameter) {
    // The table holds row widths for many diameters one after another. CircleTableOffset finds
    // where this diameter's rows begin, and one byte per row is added up: eight entries for
    // diameter 8. The diameter must be one the table covers.
    const unsigned char* widths = GetCircleWidths();
    int64_t pixels = 0;
    for (int j = 0; j < diameter; ++j)
        pixels += widths[CircleTableOffset(diameter) + j];
    return pixels;
}

void Spheres(benchmark::State& state, int outline, bool textured) {
    World& world = TheWorld();
    int diameter = static_cast<int>(state.range(0));
    CircleRenderBlock block(kSoftwareRender);
    block.colour = 47;
    block.secondColour = 49;
    block.outlineType = outline;
    if (textured)
        XTexture::SetTextureOffsetAndRemap(block, world.texture.get(), true);
    // The rectangle is one wider and higher than the diameter. For 127 it runs from 4 to 132,
    // which still fits the port's side of 160.
    XTRect<int> square(4, 4, 5 + diameter, 5 + diameter);
    for (auto _ : state) {
        // Set anew before each call, so that each fill starts from the same rectangle even if the
        // last one altered the block.
        block.rect = square;
        benchmark::DoNotOptimize(XFillCircleEx(world.port, block));
        // Makes the compiler treat the pixels as read, so the writes can't be dropped.
        benchmark::ClobberMemory();
    }
    // kIsRate divides the total by the elapsed time. ReportRuns looks the counter up by this exact
    // name, as it does the one in BM_Memset.
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(DiscPixels(diameter)) * state.iterations(),
                           benchmark::Counter::kIsRate);
}

void BM_PlainSphere(benchmark::State& state) {
    Spheres(state, kOutlinePlain, false);
}
void BM_HighlightSphere(benchmark::State& state) {
    Spheres(state, kOutlineHighlight, false);
}
void BM_TexturedSphere(benchmark::State& state) {
    Spheres(state, 2, true);
}
void BM_Memset(benchmark::State& state) {
    World& world = TheWorld();
    int64_t pixels = DiscPixels(static_cast<int>(state.range(0)));
    // Writes one unbroken run from the start of the buffer, not rows of a disc. The largest disc
    // has under 13,000 pixels, well within the 25,600 of the port.
    unsigned char* bits = world.port.GetBits();
    for (auto _ : state) {
        std::memset(bits, 47, static_cast<size_t>(pixels));
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(pixels) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlainSphere)->ArgsProduct({kDiameters});
BENCHMARK(BM_HighlightSphere)->ArgsProduct({kDiameters});
BENCHMARK(BM_TexturedSphere)->ArgsProduct({kDiameters});
BENCHMARK(BM_Memset)->ArgsProduct({kDiameters});

// Prints pixels per second of each kind of sphere beside memset's, per diameter.
class PixelRateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto counter = run.counters.find("pixels/s");
            // Runs without the rate are passed over, and so are aggregates such as mean and
            // median, which repetitions add.
            if (counter == run.counters.end() || run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.benchmark_name();
            size_t slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            // "BM_PlainSphere/64" is filed under 64, then "BM_PlainSphere". Renaming a benchmark
            // means changing the names in Finalize too. With repetitions the last run's rate
            // stays.
            itsRates[std::stoi(name.substr(slash + 1))][name.substr(0, slash)] =
                counter->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %14s %14s %14s %14s\n", "diameter", "plain Mpx/s", "highlight",
                    "textured", "memset Mpx/s");
        for (auto& [diameter, rates] : itsRates) {
            // A benchmark left out by a filter has no entry; the lookup then yields 0, and the
            // test below avoids dividing by it. A sphere rate of 2e9 beside a memset rate of 4e10
            // prints as 2000 (5%).
            double memset = rates["BM_Memset"];
            std::printf("%8d", diameter);
            for (const char* kind : {"BM_PlainSphere", "BM_HighlightSphere", "BM_TexturedSphere"}) {
                double rate = rates[kind];
                std::printf(" %7.0f (%3.0f%%)", rate / 1e6, memset > 0 ? 100 * rate / memset : 0);
            }
            std::printf(" %14.0f\n", memset / 1e6);
        }
    }

private:
    std::map<int, std::map<std::string, double>> itsRates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PixelRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
