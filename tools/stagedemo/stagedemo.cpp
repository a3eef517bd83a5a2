// Runs the real stage in a window: balls drawn from filmstrips bounce over the tiled
// wallpaper, redrawn by changed rectangles every 30 ms, while the hand cursor plays its
// animations. Meant for looking at, for screenshots on a virtual display, and for measuring
// what the stage costs an idle machine (--still: nothing moves, not even the hand); toyview
// shows toys to grab and throw.
//
//   stagedemo [--root FOLDER] [--seconds N] [--sprites N] [--size WxH] [--still]

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XCursor.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XSprite.h"
#include "engine/XStage.h"
#include "engine/Xdib.h"
#include "engine/Xflmstrp.h"
#include "platform/Cursor.h"
#include "platform/PathMapper.h"
#include "platform/Roots.h"
#include "platform/SdlPresenter.h"
#include "tools/common/ToolSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Width and height of a ball's picture in pixels.
constexpr int kBall = 40;
constexpr int kFrames = 6;

// Six frames of a ball squashing as it lands, written as BMPs and read back as filmstrips.
// They go in the user root's Art folder, where the program's path lookup finds them.
std::vector<std::unique_ptr<Filmstrip>> MakeBallFrames(int fill) {
    std::vector<std::unique_ptr<Filmstrip>> frames;
    fs::path folder = platform::TheRoots().user / "Art" / "StageDemo";
    fs::create_directories(folder);
    for (int i = 0; i < kFrames; ++i) {
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, kBall, kBall), 8, true, true, false);
        port.XFillRect(port.GetBounds(), XDrawPort::kTransparentIndex);
        // Gives 0, 3, 6, 6, 3, 0 over the six frames, so the cycle joins up without a jump. At 6
        // the circle spans (3, 6) to (37, 40): the top sinks and the bottom stays at 40.
        int squash = (i < kFrames / 2 ? i : kFrames - 1 - i) * 3;
        port.XFillSystemCircle(XTRect<int>(squash / 2, squash, kBall - squash / 2, kBall), fill,
                               244);
        // The highlight sinks by the same amount as the top of the ball.
        port.XFillSystemCircle(XTRect<int>(10, 6 + squash, 18, 14 + squash), 245, 245);
        std::string name = "ball" + std::to_string(fill) + "_" + std::to_string(i) + ".bmp";
        std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
        if (!picture || !WriteBMPFile((folder / name).c_str(), picture.get()))
            continue;
        // The lookup by program path comes next and must notice the file just written.
        platform::ForgetMappedPaths();
        auto strip = std::make_unique<Filmstrip>();
        strip->LoadBMPFilmstrip(("\\Art\\StageDemo\\" + name).c_str(), -1);
        frames.push_back(std::move(strip));
    }
    return frames;
}

// A ball that owns its strips and its velocity. Step changes position and frame, and Draw only
// paints the current state, so it can be called for several clip rectangles in one frame without
// speeding up the animation.
class BallSprite : public XSprite {
public:
    BallSprite(std::vector<std::unique_ptr<Filmstrip>> frames, int dx, int dy)
        : itsFrames(std::move(frames)), itsDx(dx), itsDy(dy) {}
    // Bounces off the edges of a stage of that size.
    void Step(int width, int height) {
        // The direction turns before the move, so a ball that starts inside the stage doesn't
        // cross its edge. With width 640, right edge 638 and a step of 3, 641 would be too far, so
        // the step becomes -3 and the edge lands on 635.
        XTRect<int> r = GetDrawRect();
        if (r.left + itsDx < 0 || r.right + itsDx > width)
            itsDx = -itsDx;
        if (r.top + itsDy < 0 || r.bottom + itsDy > height)
            itsDy = -itsDy;
        // Counts to kFrames even if fewer strips were made; Draw wraps it to the number present.
        itsFrame = (itsFrame + 1) % kFrames;
        SetDrawPoint(XTPoint<int>(GetDrawPoint().x + itsDx, GetDrawPoint().y + itsDy));
    }
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        if (itsFrames.empty())
            return;
        // The remainder keeps the index in range when some strips are missing; the empty case has
        // returned already, so it never divides by zero.
        Filmstrip& strip = *itsFrames[static_cast<size_t>(itsFrame) % itsFrames.size()];
        strip.DrawFilmstripImage(0, port, spriteRect, &clip, XDrawPort::kTransparentIndex,
                                 itsDx < 0);
    }

private:
    std::vector<std::unique_ptr<Filmstrip>> itsFrames;
    // Pixels moved per Step; the sign is the direction.
    int itsDx;
    int itsDy;
    int itsFrame = 0;
};

// The defaults hold for each option not given. With seconds at zero or below, the loop in Run ends
// before its first frame.
struct DemoOptions {
    int seconds = 10;
    int sprites = 12;
    int width = 640;
    int height = 480;
    bool still = false;
};

// Returns 1 if no window can be made, otherwise 0, whether the time ran out or the event wait
// ended the loop.
int Run(const DemoOptions& options) {
    const int width = options.width;
    const int height = options.height;
    std::string error;
    auto presenter = platform::SdlPresenter::Create("Kibo II stage", width, height, &error);
    if (!presenter) {
        std::fprintf(stderr, "stagedemo: no window: %s\n", error.c_str());
        return 1;
    }
    // The platform layer is given plain pointers to objects that live in this function, so both
    // are withdrawn again before it returns.
    platform::SetPresenter(presenter.get());
    platform::SdlCursorService cursors(presenter->Window());
    platform::SetCursorService(&cursors);
    // The screen size, active state and pointer position are filled in before the stage and cursor
    // are created.
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, width, height);
    g_ShlGlobals->screenWidth = width;
    g_ShlGlobals->screenHeight = height;
    g_ShlGlobals->windowActive = true;
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(width / 2, height / 2);
    XDrawPort screen;
    screen.XInitScreenPort();

    {
        // The inner block makes the stage, cursor and balls end while the presenter and cursor
        // service are still registered.
        XStage stage;
        XStage::theirStage = &stage;
        XTRect<int> r = GetTheScreenRect();
        stage.InitStage(&r);
        // Paired with DeleteMixBuffer at the end of this block.
        XStage::InitMixBuffer(nullptr);
        XCursor cursor;
        cursor.InitCursor();
        cursor.JumpCutToCursor(0, false);

        std::vector<std::unique_ptr<BallSprite>> balls;
        for (int i = 0; i < options.sprites; ++i) {
            // Thirteen colours, from index 16 for ball 0 to 136 for ball 12; ball 13 starts again
            // at 16.
            int fill = 12 + 10 * (i % 13) + 4;
            // Steps run from 2 to 5 across and 1 to 3 down. The two cycles have lengths 4 and 3,
            // so twelve balls in a row all differ in speed.
            auto ball = std::make_unique<BallSprite>(MakeBallFrames(fill), 2 + i % 4, 1 + i % 3);
            ball->InitSprite(-1, "ball", nullptr);
            int x = 20 + (i * 97) % (width - 80);
            int y = 20 + (i * 61) % (height - 80);
            ball->SetDrawRect(XTRect<int>(x, y, x + kBall, y + kBall));
            ball->SetVisible(true);
            balls.push_back(std::move(ball));
        }
        stage.ZOrderSprites(true);

        const int actions[] = {15, 16, 17};
        using Clock = std::chrono::steady_clock;
        // A steady clock, so setting the system time doesn't lengthen or shorten the run.
        const auto end = Clock::now() + std::chrono::seconds(options.seconds);
        // Due at once, so the first frame isn't delayed by 30 ms.
        auto next = Clock::now();
        for (int frame = 0; Clock::now() < end; ++frame) {
            if (!presenter->WaitEvents(next))
                break;
            // A late frame moves the schedule instead of being caught up with a burst. If one was
            // due at 100 ms and it is now 175, the next is due at 175, not 130; at 110 it would be
            // 130.
            next = std::max(next + std::chrono::milliseconds(30), Clock::now());
            // A new action waits until the cursor's stack is empty, so actions don't pile up. The
            // choice moves on every 60 frames: 15 for frames 0 to 59, then 16, then 17, then 15
            // again.
            if (!options.still && cursor.IsCursorStackEmpty())
                cursor.PushStoredAction(actions[(frame / 60) % 3], 2);
            cursor.Update();
            // Balls move before the stage updates, so the new positions are drawn in this same
            // frame.
            if (!options.still)
                for (auto& ball : balls)
                    ball->Step(width, height);
            // Opened and closed around each frame's update, so the drawing falls between the two
            // calls.
            XDrawPort::OpenScreenDrawPort();
            stage.ZOrderSprites(false);
            stage.UpdateSprites();
            XDrawPort::CloseScreenDrawPort();
        }
        // Cleared by hand, because the vector would otherwise outlive the mix buffer deleted next.
        balls.clear();
        XStage::DeleteMixBuffer();
    }
    // Withdrawn before the cursor service and the presenter are destroyed on return.
    platform::SetCursorService(nullptr);
    platform::SetPresenter(nullptr);
    return 0;
}

} // namespace

// Exits with 2 for a bad command line and 1 if the session doesn't start.
int main(int argc, char** argv) {
    std::optional<fs::path> root;
    DemoOptions options;
    bool good = true;
    for (int i = 1; i < argc && good; ++i) {
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage text.
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--root") == 0 && valued)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && valued)
            options.seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--sprites") == 0 && valued)
            options.sprites = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && valued)
            good = std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width >= 2 * kBall && options.height >= 2 * kBall &&
                   options.width <= 8192 && options.height <= 8192;
        else if (std::strcmp(argv[i], "--still") == 0)
            options.still = true;
        else
            good = false;
    }
    // Zero sprites is accepted and shows the stage with the hand alone.
    if (!good || options.sprites < 0) {
        std::fprintf(stderr, "usage: stagedemo [--root FOLDER] [--seconds N] [--sprites N] "
                             "[--size WxH] [--still]\n");
        return 2;
    }
    // Run uses the shell globals and the user root, so it is entered only after the session has
    // started.
    ToolSession session("stagedemo", root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Run(options); });
}
