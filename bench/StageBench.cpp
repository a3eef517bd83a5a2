// What a frame of the stage costs: 50 sprites moving over a 1024 x 768 stage, redrawn by
// changed rectangles and, for comparison, by a full redraw of the screen every frame. The
// cost of each and their ratio follow the benchmark's own table.

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XSprite.h"
#include "engine/XStage.h"
#include "platform/Roots.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs a real XStage with bouncing blocks and times whole frames of it. A frame moves every block,
// then has the stage order and update its sprites; the full redraw differs only in invalidating
// all sprites before that. Both benchmarks and MicrosecondsPerFrame work on the one World from
// TheWorld, so the blocks carry on from wherever the last measurement left them. World also
// installs the global shell and stage pointers that the engine uses, so its set-up and tear-down
// follow a fixed order.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 50;

// A 40 x 32 block of stripes with a transparent lattice, like a small toy.
class BlockSprite : public XSprite {
public:
    BlockSprite(int colour, int dx, int dy) : itsColour(colour), itsDx(dx), itsDy(dy) {}
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        // Only the part of the sprite inside the clip is painted; the loops then narrow it to the
        // port's bounds, shifted by the origin into the sprite's coordinates.
        XTRect<int> area = stagerect::Sect(clip, spriteRect);
        XTPoint<int> origin = port->GetOrigin();
        XTRect<int> bounds = port->GetBounds();
        for (int y = std::max(area.top, bounds.top - origin.y);
             y < std::min(area.bottom, bounds.bottom - origin.y); ++y) {
            // Shifts the row pointer so that it can be indexed by the sprite's own x. With
            // bounds.left 0 and origin.x -100, x = 105 lands on byte 5 of the row. The pointer may
            // lie outside the row, so it is valid only with an x from the loop's limits.
            unsigned char* row = port->PixelRow(y + origin.y) - bounds.left + origin.x;
            // A pixel is left untouched where both offsets are 1 modulo 4, which is 80 of the
            // 1280. The colour steps through three neighbouring values in bands of four rows.
            for (int x = std::max(area.left, bounds.left - origin.x);
                 x < std::min(area.right, bounds.right - origin.x); ++x)
                if ((x - spriteRect.left) % 4 != 1 || (y - spriteRect.top) % 4 != 1)
                    row[x] = static_cast<unsigned char>(itsColour + (y - spriteRect.top) / 4 % 3);
        }
    }
    void Step() {
        XTRect<int> r = GetDrawRect();
        // Turns round before a move that would cross an edge. With right at 1022 and a step of 5,
        // 1027 is past 1024, so the block goes back to 1017. The vertical direction is tested on
        // its own.
        if (r.left + itsDx < 0 || r.right + itsDx > kWidth)
            itsDx = -itsDx;
        if (r.top + itsDy < 0 || r.bottom + itsDy > kHeight)
            itsDy = -itsDy;
        SetDrawPoint(XTPoint<int>(GetDrawPoint().x + itsDx, GetDrawPoint().y + itsDy));
    }

private:
    int itsColour;
    int itsDx;
    int itsDy;
};

struct World {
    fs::path scratch = fs::temp_directory_path() / "kibo-bench-stage";
    std::unique_ptr<CShlGlobals> shell;
    XDrawPort screen;
    std::unique_ptr<XStage> stage;
    std::vector<std::unique_ptr<BlockSprite>> sprites;

    World() {
        platform::Roots roots = platform::FindRoots(fs::path(KIBO_BUILD_ROOT));
        // Settings and user files go to the scratch folder, so a run leaves the user's own alone.
        roots.config = scratch / "settings";
        roots.user = scratch / "user";
        platform::SetRoots(roots);
        shell = std::make_unique<CShlGlobals>();
        // The global must be set before LoadGlobals is called through it. The stage size follows
        // the load, so loaded values can't replace it, and precedes the screen port and stage.
        g_ShlGlobals = shell.get();
        g_ShlGlobals->LoadGlobals();
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        g_ShlGlobals->screenWidth = kWidth;
        g_ShlGlobals->screenHeight = kHeight;
        screen.XInitScreenPort();
        stage = std::make_unique<XStage>();
        XStage::theirStage = stage.get();
        XTRect<int> r = GetTheScreenRect();
        stage->InitStage(&r);
        XStage::InitMixBuffer(nullptr);
        for (int i = 0; i < kSprites; ++i) {
            // Colours and speeds come from the index, so each run starts alike: sprite 3 gets
            // colour 40, 4 pixels across and 2 down.
            sprites.push_back(
                std::make_unique<BlockSprite>(10 + 10 * (i % 13), 1 + i % 5, 1 + (i * 7) % 4));
            BlockSprite* s = sprites.back().get();
            s->InitSprite(-1, "block", nullptr);
            // Taking the remainder by the stage less the sprite keeps each block inside: sprite 6
            // starts at x = 1182 % 984 = 198.
            int x = (i * 197) % (kWidth - 40);
            int y = (i * 131) % (kHeight - 32);
            s->SetDrawRect(XTRect<int>(x, y, x + 40, y + 32));
            s->SetVisible(true);
        }
        // Draws the first picture here, so that later frames start from a stage already shown.
        stage->ZOrderSprites(true);
        stage->UpdateSprites();
    }
    ~World() {
        // Sprites go before the stage they were shown on, and the globals pointer is cleared only
        // after the stage and mix buffer are gone.
        sprites.clear();
        stage.reset();
        XStage::DeleteMixBuffer();
        g_ShlGlobals = nullptr;
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    void Frame(bool full) {
        for (auto& s : sprites)
            s->Step();
        // Must come before UpdateSprites, which does the redrawing.
        if (full)
            stage->InvalidateAllSprites();
        stage->ZOrderSprites(false);
        stage->UpdateSprites();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_ChangedRectangles(benchmark::State& state) {
    for (auto _ : state)
        TheWorld().Frame(false);
}
BENCHMARK(BM_ChangedRectangles)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw(benchmark::State& state) {
    for (auto _ : state)
        TheWorld().Frame(true);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

double MicrosecondsPerFrame(bool full) {
    constexpr int kFrames = 300;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        TheWorld().Frame(full);
    // The mean over all frames: 90,000 us for 300 frames gives 300 us.
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFrames;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Measured again here, apart from the library's runs, so the closing line has both figures
    // even when a filter leaves a benchmark out.
    double changed = MicrosecondsPerFrame(false);
    double full = MicrosecondsPerFrame(true);
    std::printf("\n%d sprites on %d x %d: changed rectangles %.0f us a frame, full redraw %.0f "
                "us a frame, full / changed = %.1f\n",
                kSprites, kWidth, kHeight, changed, full, changed > 0 ? full / changed : 0.0);
    benchmark::Shutdown();
    return 0;
}
