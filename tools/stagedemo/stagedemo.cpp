// Runs the real stage in a window: balls drawn from filmstrips bounce over the tiled
// wallpaper, redrawn by changed rectangles every 30 ms, while the hand cursor plays its
// animations. Meant for looking at, and for screenshots on a virtual display; toyview shows
// toys to grab and throw.
//
//   stagedemo [--root FOLDER] [--seconds N] [--sprites N]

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
#include "platform/Presenter.h"
#include "platform/Roots.h"
#include "tools/common/ToolSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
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
        int squash = (i < kFrames / 2 ? i : kFrames - 1 - i) * 3;
        port.XFillSystemCircle(XTRect<int>(squash / 2, squash, kBall - squash / 2, kBall), fill,
                               244);
        port.XFillSystemCircle(XTRect<int>(10, 6 + squash, 18, 14 + squash), 245, 245);
        std::string name = "ball" + std::to_string(fill) + "_" + std::to_string(i) + ".bmp";
        std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
        if (!picture || !WriteBMPFile((folder / name).c_str(), picture.get()))
            continue;
        platform::ForgetMappedPaths();
        auto strip = std::make_unique<Filmstrip>();
        strip->LoadBMPFilmstrip(("\\Art\\StageDemo\\" + name).c_str(), -1);
        frames.push_back(std::move(strip));
    }
    return frames;
}

class BallSprite : public XSprite {
public:
    BallSprite(std::vector<std::unique_ptr<Filmstrip>> frames, int dx, int dy)
        : itsFrames(std::move(frames)), itsDx(dx), itsDy(dy) {}
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        if (itsFrames.empty())
            return;
        Filmstrip& strip = *itsFrames[static_cast<size_t>(itsFrame) % itsFrames.size()];
        strip.DrawFilmstripImage(0, port, spriteRect, &clip, XDrawPort::kTransparentIndex,
                                 itsDx < 0);
    }
    void Step() {
        XTRect<int> r = GetDrawRect();
        if (r.left + itsDx < 0 || r.right + itsDx > kWidth)
            itsDx = -itsDx;
        if (r.top + itsDy < 0 || r.bottom + itsDy > kHeight)
            itsDy = -itsDy;
        itsFrame = (itsFrame + 1) % kFrames;
        SetDrawPoint(XTPoint<int>(GetDrawPoint().x + itsDx, GetDrawPoint().y + itsDy));
    }

private:
    std::vector<std::unique_ptr<Filmstrip>> itsFrames;
    int itsDx;
    int itsDy;
    int itsFrame = 0;
};

int Run(int seconds, int count) {
    std::string error;
    auto presenter = platform::SdlPresenter::Create("Kibo II stage", kWidth, kHeight, &error);
    if (!presenter) {
        std::fprintf(stderr, "stagedemo: no window: %s\n", error.c_str());
        return 1;
    }
    platform::SetPresenter(presenter.get());
    platform::SdlCursorService cursors(presenter->Window());
    platform::SetCursorService(&cursors);
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
    g_ShlGlobals->screenWidth = kWidth;
    g_ShlGlobals->screenHeight = kHeight;
    g_ShlGlobals->windowActive = true;
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(kWidth / 2, kHeight / 2);
    XDrawPort screen;
    screen.XInitScreenPort();

    {
        XStage stage;
        XStage::theirStage = &stage;
        XTRect<int> r = GetTheScreenRect();
        stage.InitStage(&r);
        XStage::InitMixBuffer(nullptr);
        XCursor cursor;
        cursor.InitCursor();
        cursor.JumpCutToCursor(0, false);

        std::vector<std::unique_ptr<BallSprite>> balls;
        for (int i = 0; i < count; ++i) {
            int fill = 12 + 10 * (i % 13) + 4;
            auto ball = std::make_unique<BallSprite>(MakeBallFrames(fill), 2 + i % 4, 1 + i % 3);
            ball->InitSprite(-1, "ball", nullptr);
            int x = 20 + (i * 97) % (kWidth - 80);
            int y = 20 + (i * 61) % (kHeight - 80);
            ball->SetDrawRect(XTRect<int>(x, y, x + kBall, y + kBall));
            ball->SetVisible(true);
            balls.push_back(std::move(ball));
        }
        stage.ZOrderSprites(true);

        const int actions[] = {15, 16, 17};
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
            if (!presenter->PumpEvents())
                break;
            if (cursor.IsCursorStackEmpty())
                cursor.PushStoredAction(actions[(frame / 60) % 3], 2);
            cursor.Update();
            for (auto& ball : balls)
                ball->Step();
            XDrawPort::OpenScreenDrawPort();
            stage.ZOrderSprites(false);
            stage.UpdateSprites();
            XDrawPort::CloseScreenDrawPort();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        balls.clear();
        XStage::DeleteMixBuffer();
    }
    platform::SetCursorService(nullptr);
    platform::SetPresenter(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> root;
    int seconds = 10;
    int count = 12;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: stagedemo [--root FOLDER] [--seconds N] [--sprites N]\n");
            return 2;
        }
    }
    ToolSession session("stagedemo", root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Run(seconds, count); });
}
