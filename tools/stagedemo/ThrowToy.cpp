/*
 * Writes a three-frame ball filmstrip to disk, loads it back by program path and lets the engine's
 * own sprite code grab, drag and bounce it. The constructor makes the desktop before the cursor
 * and the ball, which are both initialised with it, and writes the filmstrip before the ball loads
 * it. After that, the caller runs Frame once per picture: it puts the pointer into the shared
 * history in g_ShlGlobals, then updates whatever sprites XStage::theirStage lists. Both globals
 * must therefore be set before the first Frame.
 */
#include "tools/stagedemo/ThrowToy.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XStage.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "orbo/OrboSprite.h"
#include "platform/Display.h"
#include "platform/PathMapper.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A frame of the ball within the 200 x 180 placement whose point (100, 90) is held.
struct BallFrame {
    // Group name that JumpCut and GetBounds look the frame up by.
    const char* group;
    XTRect<int> bounds;
};

// Resting and dropped frames share the bottom edge 110, so the 52 x 30 squash stays on the floor
// where the 40 x 40 ball stood.
const BallFrame kFrames[] = {
    {"RestingA", {80, 70, 120, 110}},
    {"GrabbedA", {84, 64, 116, 112}}, // stretched as it hangs from the hand
    {"DroppedA", {74, 80, 126, 110}}, // squashed as it lands
};

// Palette indices, since the ball is drawn into an 8-bit port.
constexpr int kFill = 112;
constexpr int kShine = 245;
constexpr int kOutline = 244;

// Draws the ball into each frame's rectangle and stores the filmstrip as Ball.FLH and
// Ball.flm in folder.
void WriteBallFilmstrip(const fs::path& folder) {
    flm::Header header;
    std::vector<std::vector<unsigned char>> pictures;
    for (size_t i = 0; i < std::size(kFrames); ++i) {
        flm::FrameRecord frame;
        frame.bounds = kFrames[i].bounds;
        frame.placement = XTRect<int>(0, 0, 200, 180);
        frame.SetComment(kFrames[i].group);
        // Each frame is a group of its own, so it carries both the first and last marks; the final
        // one also ends the strip.
        frame.flags = flm::FrameFlag::FirstOfGroup | flm::FrameFlag::LastOfGroup |
                      (i + 1 == std::size(kFrames) ? flm::FrameFlag::LastFrame : 0);
        header.frames.push_back(frame);
    }
    header.UpdateMaxima();
    // Layout has to follow the last push_back: its total sizes the buffer, and the loop below
    // places rows by pixelOffset.
    std::vector<char> pixels(static_cast<size_t>(flm::LayOutPixels(header)));
    for (const flm::FrameRecord& frame : header.frames) {
        const int w = frame.Width();
        const int h = frame.Height();
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, w, h), 8, true, true, false);
        // Whatever the circle leaves uncovered, such as the corners, keeps the transparent index.
        port.XFillRect(port.GetBounds(), XDrawPort::kTransparentIndex);
        port.XFillSystemCircle(XTRect<int>(0, 0, w, h), kFill, kOutline);
        // The highlight scales with the frame: at 40 x 40 it covers (10, 6) to (18, 14).
        port.XFillSystemCircle(XTRect<int>(w / 4, h / 6, w / 4 + w / 5, h / 6 + h / 5), kShine,
                               kShine);
        for (int y = 0; y < h; ++y) // stored bottom row first
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(frame.pixelOffset) +
                       static_cast<size_t>(h - 1 - y) * static_cast<size_t>(frame.RowBytes()) +
                       static_cast<size_t>(x)] = static_cast<char>(port.PixelRow(y)[x]);
    }
    auto bytes = flm::WriteHeader(header, nullptr);
    fs::create_directories(folder);
    std::ofstream(folder / "Ball.FLH", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    std::ofstream(folder / "Ball.flm", std::ios::binary)
        .write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    // The files are new, so paths looked up earlier are dropped before the ball is loaded by its
    // program path.
    platform::ForgetMappedPaths();
}

class DemoDesktop : public DesktopSprite {
public:
    void AddSprite(OrboSprite* s, OrboSprite*) override { s->SetParent(this); }
};

// Plays its filmstrip's queue as a toy does, so that it comes to rest on its resting frame.
class DemoBall : public OrboSprite {
public:
    // When the base class reports false, the filmstrip is left where it is for this frame.
    vlbool Update(vlbool force) override {
        if (!OrboSprite::Update(force))
            return false;
        UpdateFilmstripAndRect();
        return true;
    }
};

} // namespace

ThrowToyPlaypen::ThrowToyPlaypen(const fs::path& artFolder, int x, int y) {
    itsDesktop = std::make_unique<DemoDesktop>();
    itsDesktop->InitOrboSprite(1000, "Desktop", nullptr, kTypeRoot);
    itsLimbo = std::make_unique<LimboSprite>();
    itsLimbo->InitOrboSprite(1001, "Limbo", nullptr, kTypeRoot);
    itsCursor = std::make_unique<CursorSprite>();
    itsCursor->InitOrboSprite(4000, "Cursor", itsDesktop.get(), kTypeCursor);

    WriteBallFilmstrip(artFolder);
    itsBall = std::make_unique<DemoBall>();
    itsBall->InitOrboSprite(2000, "Ball", itsDesktop.get(), kTypeToy);
    auto* strip = new Filmstrip();
    itsBall->SetFilmstrip(strip);
    strip->LoadFilmstrip("\\Art\\StageDemo\\Ball.flm", true);
    strip->JumpCut("RestingA");
    XTRect<int> r = strip->GetBounds("RestingA");
    // Moves the resting rectangle by the distance between centres: for a start at (300, 200), (80,
    // 70, 120, 110) shifts by (200, 110) to (280, 180, 320, 220).
    r.Offset(XTPoint<int>(x, y) - r.Center());
    itsBall->SetDrawRect(r, true);
    itsBall->SetAdjValue(kAdjBounce, 70);
    itsBall->SetGrabable(true);
    itsBall->SetVisible(true);
}

// The ball and cursor were initialised with the desktop, so they go before it.
ThrowToyPlaypen::~ThrowToyPlaypen() {
    itsBall.reset();
    itsCursor.reset();
    itsLimbo.reset();
    itsDesktop.reset();
}

void ThrowToyPlaypen::Frame(const platform::PictureLayout& layout) {
    CShlGlobals& shell = *g_ShlGlobals;
    // Runs from the oldest entry down, so each sample is copied before it is overwritten; entry 0
    // is then free for the new one.
    for (int i = CShlGlobals::kHistory - 1; i > 0; --i) {
        shell.mousePosition[i] = shell.mousePosition[i - 1];
        shell.leftButton[i] = shell.leftButton[i - 1];
        shell.rightButton[i] = shell.rightButton[i - 1];
    }
    const platform::PointerState pointer = platform::WindowPointer();
    shell.mousePosition[0] = XTPoint<int>(layout.PictureX(pointer.x), layout.PictureY(pointer.y));
    shell.leftButton[0] = pointer.left;
    shell.rightButton[0] = pointer.right;

    XStage& stage = *XStage::theirStage;
    // The loops walk a copy, so a change to the stage's own list during an update can't upset
    // them. PreUpdate goes through it back to front, Update front to back.
    std::vector<XSprite*> list(stage.GetSpriteList(), stage.GetSpriteList() + stage.GetSpriteNum());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->PreUpdate();
    for (XSprite* s : list)
        s->Update(false);
    // Cleared last, so that a blocking sprite set in this frame doesn't carry over into the next.
    OrboSprite::SetBlockingSprite(nullptr);
}
